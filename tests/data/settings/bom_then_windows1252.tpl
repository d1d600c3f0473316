Grüße
