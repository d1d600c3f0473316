[size=14][b]Rapport de combat du §Datum§ à §Zeit§ : §Titel§[/b][/size]

[b]Côté attaquant :[/b] §Angreifer_Namen§
[b]Côté défenseur :[/b] §Verteidiger_Namen§

[u]Les flottes engagées dans la bataille[/u]
§Angreifer_Flotten_Start§[u]Ce qui attendait l'attaquant[/u]
§Verteidiger_Flotten_Start§[u]Ce qui restait après le dernier tir[/u]
§Endrunde§

[b]Vainqueur : §Sieger_der§[/b] · Tours : §Runden§§Wenn Sieger Angreifer§
L'attaquant emporte §Beute_Metall§ métal, §Beute_Kristall§ cristal et §Beute_Deuterium§ deutérium, soit [b]§Beute_Gesamt§[/b] ressources au total.§Wenn Ende§

Pertes de l'attaquant : §Verluste_Angreifer§ unités
Pertes du défenseur : §Verluste_Verteidiger§ unités
Champ de débris : [b]§TF_Gesamt§[/b] (§TF_Metall§ métal et §TF_Kristall§ cristal), recycleurs nécessaires : §Recycler§
La probabilité qu'une lune se forme était de §Mondchance§§Wenn Mondentstehung§
Une lune s'est formée à partir des débris !§Wenn Ende§

[spoiler=Le combat en entier]
§Startrunde§

=== Boum ! Bang ! Crac ! ===

§Endrunde§
[/spoiler]
§Wenn Serie§
[b]Toute la série :[/b] combats : §Kaempfe§, rapports de recyclage : §Recyclerberichte§ – butin [b]§Serie_Beute_Gesamt§[/b], pertes §Serie_Verluste_Angreifer§ / §Serie_Verluste_Verteidiger§, débris §Serie_TF_Gesamt§, bénéfice de l'attaquant [b]§Serie_Gewinn_Angreifer§[/b]
§Kurzberichte§
§Wenn Ende§