[center][size=16][b]Die Schlacht vom §Datum§: §Titel§[/b][/size]
[i]Aus dem Logbuch der Flotte[/i][/center]

Es war §Zeit§ Uhr Bordzeit, als die Sensoren Alarm schlugen. Aus dem Hyperraum fiel ein Verband unter dem Befehl von
[b]§Angreifer§[/b]
und nahm Kurs auf die Welten von
[b]§Verteidiger§[/b]

Mit dieser Streitmacht kamen die Angreifer:
§Angreifer_Flotten_Start§So erwartete sie die Verteidigung:
§Verteidiger_Flotten_Start§Die Geschütze sprachen, Schilde flackerten, Rümpfe barsten. Als sich der Rauch verzog, war nur noch dies übrig:
§Endrunde§

[b]§Sieger_der§ behielt das Feld.[/b]§Wenn Sieger Angreifer§ Schwer beladen zogen die Frachter ab, mit §Beute_Metall§ Metall, §Beute_Kristall§ Kristall und §Beute_Deuterium§ Deuterium im Bauch.§Wenn Ende§

Der Preis des Sieges: Die Angreifer verloren Schiffe im Wert von §Verluste_Angreifer§ Einheiten, die Verteidiger solche im Wert von §Verluste_Verteidiger§. Im Orbit treibt nun ein Trümmerfeld aus §TF_Metall§ Metall und §TF_Kristall§ Kristall; die Chance auf einen Mond lag bei §Mondchance§§Wenn Mondentstehung§ Und wahrhaftig: Aus den Trümmern ballte sich ein neuer Mond zusammen.§Wenn Ende§

[i]Ende des Eintrags.[/i]
§Wenn Serie§
[b]Die ganze Serie:[/b] Kämpfe: §Kaempfe§, Recyclerberichte: §Recyclerberichte§ – Beute [b]§Serie_Beute_Gesamt§[/b], Verluste §Serie_Verluste_Angreifer§ / §Serie_Verluste_Verteidiger§, Trümmerfeld §Serie_TF_Gesamt§, Gewinn des Angreifers [b]§Serie_Gewinn_Angreifer§[/b]
§Kurzberichte§
§Wenn Ende§