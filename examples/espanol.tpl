[size=14][b]Informe de batalla del §Datum§ a las §Zeit§: §Titel§[/b][/size]

[b]Bando atacante:[/b] §Angreifer_Namen§
[b]Bando defensor:[/b] §Verteidiger_Namen§

[u]Las flotas que entraron en batalla[/u]
§Angreifer_Flotten_Start§[u]Lo que esperaba al atacante[/u]
§Verteidiger_Flotten_Start§[u]Lo que quedó tras el último disparo[/u]
§Endrunde§

[b]§Sieger_der§ ha ganado la batalla.[/b] Rondas: §Runden§§Wenn Sieger Angreifer§
El atacante captura §Beute_Metall§ de metal, §Beute_Kristall§ de cristal y §Beute_Deuterium§ de deuterio, en total [b]§Beute_Gesamt§[/b] recursos.§Wenn Ende§

Pérdidas del atacante: §Verluste_Angreifer§ unidades
Pérdidas del defensor: §Verluste_Verteidiger§ unidades
Campo de escombros: [b]§TF_Gesamt§[/b] (§TF_Metall§ de metal y §TF_Kristall§ de cristal), recicladores necesarios: §Recycler§
La probabilidad de que se formara una luna era del §Mondchance§§Wenn Mondentstehung§
¡De los escombros se ha formado una luna!§Wenn Ende§

[spoiler=La batalla completa]
§Startrunde§

=== ¡Pum! ¡Bang! ¡Cataplum! ===

§Endrunde§
[/spoiler]
§Wenn Serie§
[b]La serie completa:[/b] batallas: §Kaempfe§, informes de reciclaje: §Recyclerberichte§ – botín [b]§Serie_Beute_Gesamt§[/b], pérdidas §Serie_Verluste_Angreifer§ / §Serie_Verluste_Verteidiger§, escombros §Serie_TF_Gesamt§, beneficio del atacante [b]§Serie_Gewinn_Angreifer§[/b]
§Kurzberichte§
§Wenn Ende§