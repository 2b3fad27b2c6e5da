#pragma once

// The curves that experience and prices follow. A level outside a table reads as its nearest end.

// The total experience needed to be at a hero level, 0 to 45.
int experienceTable(int level);
// The base of hire, treatment and equipment prices, for levels 0 to 50.
float levelPriceTable(int level);
// The base of the graveyard's prices, for levels 0 to 45.
float revivePriceTable(int level);
// What a hero's or a piece's quality, 0 to 5, multiplies its price by.
float qualityPriceFactor(int quality);
