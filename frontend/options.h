// The options dialog.
#pragma once
#include <cstdint>

#include "platform/types.h"

struct TOptions {
  static platform::FontRef diagFont;   // the dialogs' font ("data/fonts/seag.ttf", 18 x YScale px)
  // Loads the dialog's font and images and parks it below the display. Always 0.
  static int32_t Load();
};
