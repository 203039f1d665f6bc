// The tile-set dialog of the pause menu and the level-select screen.
#pragma once
#include <cstdint>

struct SelectTilesDialog {
  // Loads the dialog's panel and selection frame and lays it out. Always 0.
  static int32_t loadImages();
  // Releases the two images. Always 0.
  static int32_t free();
};
