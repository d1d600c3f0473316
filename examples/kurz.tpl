[b]Raid vom §Datum§ um §Zeit§: §Titel§[/b] – §Sieger_der§ gewinnt.
Angreifer: §Angreifer§
Verteidiger: §Verteidiger§
§Wenn Sieger Angreifer§Beute: §Beute_Metall§ Metall · §Beute_Kristall§ Kristall · §Beute_Deuterium§ Deuterium
§Wenn Ende§Verluste: §Verluste_Angreifer§ (Angreifer) · §Verluste_Verteidiger§ (Verteidiger)
Trümmerfeld: §TF_Metall§ Metall · §TF_Kristall§ Kristall · Mondchance §Mondchance§§Wenn Mondentstehung§ [b]Mond![/b]§Wenn Ende§
§Wenn Serie§
[b]Die ganze Serie:[/b] Kämpfe: §Kaempfe§, Recyclerberichte: §Recyclerberichte§ – Beute [b]§Serie_Beute_Gesamt§[/b], Verluste §Serie_Verluste_Angreifer§ / §Serie_Verluste_Verteidiger§, Trümmerfeld §Serie_TF_Gesamt§, Gewinn des Angreifers [b]§Serie_Gewinn_Angreifer§[/b]
§Kurzberichte§
§Wenn Ende§