[b]Raid vom §Datum§ um §Zeit§: §Titel§[/b] – §Sieger_der§ gewinnt.
Angreifer: §Angreifer§
Verteidiger: §Verteidiger§
§Wenn Sieger Angreifer§Beute: §Beute_Metall§ Metall · §Beute_Kristall§ Kristall · §Beute_Deuterium§ Deuterium
§Wenn Ende§Verluste: §Verluste_Angreifer§ (Angreifer) · §Verluste_Verteidiger§ (Verteidiger)
Trümmerfeld: §TF_Metall§ Metall · §TF_Kristall§ Kristall · Mondchance §Mondchance§§Wenn Mondentstehung§ [b]Mond![/b]§Wenn Ende§
