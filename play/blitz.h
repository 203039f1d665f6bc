// The blitz challenges: four fixed layouts played in a row on one candle.
#pragma once

// Plays challenge n (0..2); 1 when all four boards were cleared, else 0.
int doBlitzGame(int n);
