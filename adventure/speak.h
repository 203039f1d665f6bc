// The campaign's story telling: lines typed word by word into the dialogue box (Speak), the bobbing
// prompt arrow shown once a line is complete (More) and the lady's portrait (doWoman).
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"

// One frame of a line: reveals the next word when due (more than 70 ms since the last, 300 ms more
// after "." or ","), draws the shown part and, once complete with yOffset 0, the arrow. Always 0.
int Speak(int32_t& speakTime, const std::string& text, int32_t& typedPos, int32_t& typing, int32_t yOffset,
          const platform::FontRef& font);

// The prompt arrow: turns about its vertical axis and bobs up and down.
struct More {
  static float triScale, triY;
  static int32_t triDir, triDir2;
  static platform::ImageRef triImg;
  static int Load();
  static int reset();
  static int free();
  static int draw(int32_t dy);
  static int update(float ms);
};

// Animates and draws the lady portrait: blinks at rest (typing 0), moves her mouth while talking.
int doWoman(int32_t typing, int32_t& blinkTime, int32_t& blinkInterval, int32_t& frame,
            const platform::ImageRef& image, float x, float y);
