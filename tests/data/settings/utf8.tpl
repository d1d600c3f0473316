Grüße §Datum§ €
zweite Zeile
CR-ZeileEnde