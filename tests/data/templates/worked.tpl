§Sieger_der§ hat die Schlacht gewonnen.
§Wenn Sieger Angreifer§Beute: §Beute_Metall§ Metall
§Wenn Ende§§Wenn Mondentstehung§Ein Mond ist entstanden!§Wenn Ende§
Ende