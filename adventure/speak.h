// The campaign's story telling: lines typed word by word into the dialogue box (Speak), the bobbing
// prompt arrow shown once a line is complete (More) and the lady's portrait (doWoman).
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"

// One frame of a line: reveals the next word when due (more than 70 ms since the last, 300 ms more
// after "." or ","), draws the shown part and, once complete with yOffset 0, the arrow. Always 0.
int Speak(int64_t& speakTime, const std::string& text, int32_t& typedPos, int32_t& typing, int32_t yOffset,
          const platform::FontRef& font);

// The prompt arrow: turns about its vertical axis and bobs up and down.
struct More {
  struct State {
    float triScale = 1.0f, triY = 0.0f;
    int32_t triDir = -1, triDir2 = 1;
    platform::ImageRef triImg;
  };
  static State st;   // the one arrow's state
  static int Load();
  static int reset();
  static int free();
  static int draw(int32_t dy);
  static int update(float ms);
};

// The lady's slide in from the left to design x 11, one frame: she moves 4 design units while her
// bob (hop, in degrees) swings; once home the bob dies down. True on the frame she has settled.
bool LadySlideStep(float& ladyX, float& hop);
// The lady drawn bobbing: raised by sin(hop) times 10 design units.
void DrawBobbingLady(const platform::ImageRef& image, float x, float y, float hop, int32_t frame);

// A caption card on a black screen: the text in black on a yellow box in the top-left corner.
void DrawCaptionCard(const std::string& text);

// Animates and draws the lady portrait: blinks at rest (typing 0), moves her mouth while talking.
int doWoman(int32_t typing, int64_t& blinkTime, int32_t& blinkInterval, int32_t& frame,
            const platform::ImageRef& image, float x, float y);
