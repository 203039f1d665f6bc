// The candle: the board's time limit, burning down while the board is played.
#pragma once
#include <cstdint>

struct Candle {
  static int64_t time;        // ms of the limit burnt so far
  static int64_t totalTime;   // the board's limit in ms
  static int32_t relaxed;     // non-zero: the player keeps the candle from burning

  static int32_t Load();      // the candle's image, at start-up. Always 0.
};
