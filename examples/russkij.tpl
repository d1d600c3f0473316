[size=14][b]Боевой доклад от §Datum§, §Zeit§: §Titel§[/b][/size]

[b]Атакующая сторона:[/b] §Angreifer_Namen§
[b]Обороняющаяся сторона:[/b] §Verteidiger_Namen§

[u]Флоты, вступившие в бой[/u]
§Angreifer_Flotten_Start§[u]Что ждало атакующего[/u]
§Verteidiger_Flotten_Start§[u]Что осталось после последнего выстрела[/u]
§Endrunde§

[b]Победитель: §Sieger_der§[/b] · Раундов: §Runden§§Wenn Sieger Angreifer§
Атакующий захватил §Beute_Metall§ металла, §Beute_Kristall§ кристалла и §Beute_Deuterium§ дейтерия, всего ресурсов: [b]§Beute_Gesamt§[/b].§Wenn Ende§

Потери атакующего: §Verluste_Angreifer§ единиц
Потери обороняющегося: §Verluste_Verteidiger§ единиц
Поле обломков: [b]§TF_Gesamt§[/b] (§TF_Metall§ металла и §TF_Kristall§ кристалла), нужно переработчиков: §Recycler§
Шанс появления луны составлял §Mondchance§§Wenn Mondentstehung§
Из обломков образовалась луна!§Wenn Ende§

[spoiler=Весь бой]
§Startrunde§

=== Бах! Бум! Бабах! ===

§Endrunde§
[/spoiler]
§Wenn Serie§
[b]Вся серия:[/b] боёв: §Kaempfe§, отчётов о переработке: §Recyclerberichte§ – добыча [b]§Serie_Beute_Gesamt§[/b], потери §Serie_Verluste_Angreifer§ / §Serie_Verluste_Verteidiger§, обломки §Serie_TF_Gesamt§, прибыль атакующего [b]§Serie_Gewinn_Angreifer§[/b]
§Kurzberichte§
§Wenn Ende§