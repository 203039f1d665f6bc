// The tutorial overlay shown once per player and rule set over the board.
#pragma once
#include "shell/sound.h"

// Shows the overlay of the rule set in gameMode when due (or forced); a quit request sets
// force_gexit. Always 0.
int Tutorial(int kind, int force, const SoundRef& music);

// The overlay's resources.
struct TTutorial {
  // Loads the panel, the pictures and the font, and parks the panel below the display. Always 0.
  static int32_t Load();

  static int32_t state;   // 0 hidden, 1 sliding in, 2 shown, 3 sliding out
  // Prepares the help of the current rule set (force: even when the player has seen it). Always 0.
  static int32_t init(int32_t kind, int32_t force);
  static int32_t draw();
  static int32_t update(float ms);
};
