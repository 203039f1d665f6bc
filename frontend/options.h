// The options dialog.
#pragma once
#include <cstdint>

#include "platform/types.h"
#include "shell/sound.h"

struct TOptions {
  static platform::FontRef diagFont;   // the dialogs' font ("data/fonts/seag.ttf", 18 x YScale px)
  // Loads the dialog's font and images and parks it below the display. Always 0.
  static int32_t Load();

  static int32_t state;   // 0 hidden, 1 sliding in, 2 open, 3 sliding out
  // Draws the dialog in every state but 0; a music-volume change applies to music at once. Always 0.
  static int32_t draw(const SoundRef& music);
  // Slides by ms and, when open, takes its own clicks; inGame 1 while a board is paused. Always 0.
  static int32_t update(float ms, int32_t inGame);
};
