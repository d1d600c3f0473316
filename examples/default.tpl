[size=14][b]Kampfbericht vom §Datum§, §Zeit§ Uhr: §Titel§[/b][/size]

[b]Angreifer:[/b] §Angreifer§
[b]Verteidiger:[/b] §Verteidiger§

[u]Mit diesen Flotten zogen die Angreifer in die Schlacht[/u]
§Angreifer_Flotten_Start§[u]So erwarteten die Verteidiger den Angriff[/u]
§Verteidiger_Flotten_Start§[u]Was nach dem letzten Schuss übrig blieb[/u]
§Endrunde§

[b]§Sieger_der§ hat die Schlacht gewonnen.[/b]§Wenn Sieger Angreifer§
Die Angreifer erbeuten §Beute_Metall§ Metall, §Beute_Kristall§ Kristall und §Beute_Deuterium§ Deuterium.§Wenn Ende§

Verluste der Angreifer: §Verluste_Angreifer§ Units
Verluste der Verteidiger: §Verluste_Verteidiger§ Units
Im Trümmerfeld treiben §TF_Metall§ Metall und §TF_Kristall§ Kristall.
Die Chance auf einen Mond beträgt §Mondchance§§Wenn Mondentstehung§
Aus den Trümmern hat sich ein Mond gebildet!§Wenn Ende§

[spoiler=Der ganze Kampf]
§Startrunde§

=== Knall Bumm Peng ===

§Endrunde§
[/spoiler]
§Wenn Serie§
[b]Die ganze Serie:[/b] Kämpfe: §Kaempfe§, Recyclerberichte: §Recyclerberichte§ – Beute [b]§Serie_Beute_Gesamt§[/b], Verluste §Serie_Verluste_Angreifer§ / §Serie_Verluste_Verteidiger§, Trümmerfeld §Serie_TF_Gesamt§, Gewinn des Angreifers [b]§Serie_Gewinn_Angreifer§[/b]
§Kurzberichte§
§Wenn Ende§