// The options dialog.
#pragma once
#include <cstdint>

struct TOptions {
  // Loads the dialog's font and images and parks it below the display. Always 0.
  static int32_t Load();
};
