[b]KB §Datum§ · §Zeit§ · §Titel§[/b]
[b]Angreifer:[/b] §Angreifer§
[b]Verteidiger:[/b] §Verteidiger§
[b]Sieger:[/b] §Sieger_der§
[b]Beute[/b] (M | K | D): §Wenn Sieger Angreifer§§Beute_Metall§ | §Beute_Kristall§ | §Beute_Deuterium§§Wenn Ende§
[b]Verluste[/b] (A | V): §Verluste_Angreifer§ | §Verluste_Verteidiger§
[b]Trümmerfeld[/b] (M | K): §TF_Metall§ | §TF_Kristall§
[b]Mond:[/b] §Mondchance§§Wenn Mondentstehung§ entstanden§Wenn Ende§
[spoiler=Flotten]
[u]Start[/u]
§Startrunde§

[u]Ende[/u]
§Endrunde§
[/spoiler]
§Wenn Serie§
[b]Die ganze Serie:[/b] Kämpfe: §Kaempfe§, Recyclerberichte: §Recyclerberichte§ – Beute [b]§Serie_Beute_Gesamt§[/b], Verluste §Serie_Verluste_Angreifer§ / §Serie_Verluste_Verteidiger§, Trümmerfeld §Serie_TF_Gesamt§, Gewinn des Angreifers [b]§Serie_Gewinn_Angreifer§[/b]
§Kurzberichte§
§Wenn Ende§