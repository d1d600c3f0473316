[size=14][b]Battle report of §Datum§, §Zeit§: §Titel§[/b][/size]

[b]Attacking side:[/b] §Angreifer_Namen§
[b]Defending side:[/b] §Verteidiger_Namen§

[u]The fleets that went into battle[/u]
§Angreifer_Flotten_Start§[u]What the defence had waiting for them[/u]
§Verteidiger_Flotten_Start§[u]What was left after the last shot[/u]
§Endrunde§

[b]Winner: §Sieger_der§[/b] · Rounds: §Runden§§Wenn Sieger Angreifer§
The attacker captures §Beute_Metall§ metal, §Beute_Kristall§ crystal and §Beute_Deuterium§ deuterium: [b]§Beute_Gesamt§[/b] resources in all.§Wenn Ende§

Attacker's losses: §Verluste_Angreifer§ units
Defender's losses: §Verluste_Verteidiger§ units
Debris field: [b]§TF_Gesamt§[/b] (§TF_Metall§ metal and §TF_Kristall§ crystal), recyclers needed: §Recycler§
The chance of a moon was §Mondchance§§Wenn Mondentstehung§
A moon has formed from the debris!§Wenn Ende§

[spoiler=The whole battle]
§Startrunde§

=== Bang! Crash! Boom! ===

§Endrunde§
[/spoiler]
§Wenn Serie§
[b]The whole series:[/b] battles: §Kaempfe§, harvest reports: §Recyclerberichte§ – loot [b]§Serie_Beute_Gesamt§[/b], losses §Serie_Verluste_Angreifer§ / §Serie_Verluste_Verteidiger§, debris §Serie_TF_Gesamt§, the attacker's profit [b]§Serie_Gewinn_Angreifer§[/b]
§Kurzberichte§
§Wenn Ende§