[b]Bilanz: §Titel§[/b] (§Datum§, §Zeit§)
§Sieger_der§ gewinnt, Runden: §Runden§
§Wenn Sieger Angreifer§Beute: [b]§Beute_Gesamt§[/b] (§Beute_Metall§ Metall · §Beute_Kristall§ Kristall · §Beute_Deuterium§ Deuterium)
§Wenn Ende§Trümmerfeld: [b]§TF_Gesamt§[/b] (§TF_Metall§ Metall · §TF_Kristall§ Kristall), §Recycler§ Recycler
Verluste: §Verluste_Angreifer§ (Angreifer) · §Verluste_Verteidiger§ (Verteidiger)
[u]Gewinn, wenn das Trümmerfeld ganz abgebaut wird[/u]
Angreifer: [b]§Gewinn_Angreifer§[/b] · Verteidiger: [b]§Gewinn_Verteidiger§[/b]
§Wenn Serie§
[b]Die ganze Serie:[/b] Kämpfe: §Kaempfe§, Recyclerberichte: §Recyclerberichte§ – Beute [b]§Serie_Beute_Gesamt§[/b], Verluste §Serie_Verluste_Angreifer§ / §Serie_Verluste_Verteidiger§, Trümmerfeld §Serie_TF_Gesamt§, Gewinn des Angreifers [b]§Serie_Gewinn_Angreifer§[/b]
§Kurzberichte§
§Wenn Ende§