// The blitz challenges: four fixed layouts played in a row on one candle.
#pragma once
#include <cstdint>

// Plays challenge n (0..2); 1 when all four boards were cleared, else 0.
int doBlitzGame(int n);

// The layout of the series being played and the series' last layout (a board is the last of its
// series when curBlitzMap >= maxBlitzMaps).
extern int32_t curBlitzMap;
extern int32_t maxBlitzMaps;
