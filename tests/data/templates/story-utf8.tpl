⚔ Schlachtbericht vom §Datum§ — §Zeit§ ⚔

Die Flotten von §Angreifer§griffen §Verteidiger§an.
§Startrunde§

» Nach dem Kampf «
§Endrunde§
§Wenn Sieger Angreifer§Beute: §Beute_Metall§ / §Beute_Kristall§ / §Beute_Deuterium§
§Wenn Ende§Verluste: §Verluste_Angreifer§ gegen §Verluste_Verteidiger§, Trümmer §TF_Metall§/§TF_Kristall§, Mond §Mondchance§
