// The blitz challenges: four fixed layouts played in a row on one candle.
#pragma once
#include <cstdint>

// Plays challenge n (0..2); 1 when all four boards were cleared, else 0.
int doBlitzGame(int n);

// The series of blitz boards being played; a fresh BlitzSeries is the state before the first series.
struct BlitzSeries {
  // The layout of the series being played and the series' last layout (a board is the last of its
  // series when curBlitzMap >= maxBlitzMaps).
  int32_t curBlitzMap = 0;
  int32_t maxBlitzMaps = 3;
};
extern BlitzSeries blitzSeries;
