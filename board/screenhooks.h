// What the board's own code needs from the board screen above it: the painter of the in-game
// interface that blocking animations draw behind their tiles, the end of the fall-in intro, and the
// notice of a trophy won by scoring. The board screen installs them; unset hooks do nothing.
#pragma once
#include "shell/player.h"

struct BoardScreenHooks {
  // Draws the in-game interface over the board (enable, full, updateCandle as the interface takes them).
  void (*paintInterface)(int enable, int full, int updateCandle) = nullptr;
  // Called when the fall-in intro has ended.
  void (*introEnded)() = nullptr;
  // Shows the notice of a trophy that scoring has just won.
  void (*trophyNotice)(Trophy won) = nullptr;
};
extern BoardScreenHooks boardScreenHooks;

inline void PaintInterface(int enable, int full, int updateCandle) {
  if (boardScreenHooks.paintInterface) boardScreenHooks.paintInterface(enable, full, updateCandle);
}
