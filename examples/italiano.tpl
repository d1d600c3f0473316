[size=14][b]Rapporto di combattimento: §Datum§, ore §Zeit§ – §Titel§[/b][/size]

[b]In attacco:[/b] §Angreifer_Namen§
[b]In difesa:[/b] §Verteidiger_Namen§

[u]Le flotte scese in battaglia[/u]
§Angreifer_Flotten_Start§[u]Ciò che attendeva l'attaccante[/u]
§Verteidiger_Flotten_Start§[u]Ciò che è rimasto dopo l'ultimo colpo[/u]
§Endrunde§

[b]§Sieger_der§ ha vinto la battaglia.[/b] Round combattuti: §Runden§§Wenn Sieger Angreifer§
L'attaccante cattura §Beute_Metall§ metallo, §Beute_Kristall§ cristallo e §Beute_Deuterium§ deuterio, in tutto [b]§Beute_Gesamt§[/b] risorse.§Wenn Ende§

Perdite dell'attaccante: §Verluste_Angreifer§ unità
Perdite del difensore: §Verluste_Verteidiger§ unità
Campo detriti: [b]§TF_Gesamt§[/b] (§TF_Metall§ metallo e §TF_Kristall§ cristallo), riciclatrici necessarie: §Recycler§
Probabilità di formazione della luna: §Mondchance§§Wenn Mondentstehung§
Dai detriti si è formata una luna!§Wenn Ende§

[spoiler=Tutta la battaglia]
§Startrunde§

=== Bum! Sbam! Crash! ===

§Endrunde§
[/spoiler]
§Wenn Serie§
[b]Tutta la serie:[/b] battaglie: §Kaempfe§, rapporti di raccolta: §Recyclerberichte§ – bottino [b]§Serie_Beute_Gesamt§[/b], perdite §Serie_Verluste_Angreifer§ / §Serie_Verluste_Verteidiger§, detriti §Serie_TF_Gesamt§, profitto dell'attaccante [b]§Serie_Gewinn_Angreifer§[/b]
§Kurzberichte§
§Wenn Ende§