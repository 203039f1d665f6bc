// The boss portrait that speaks in the office scenes (the campaign intro and the finale's office
// epilogue). gameIntro itself is declared with the quest map (adventure/quest.h).
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"

struct Boss {
  struct State {
    platform::ImageRef image;        // 3 frames of 205 x 247: rest, blink, mouth open
    int32_t state = 0;               // 0 idle, 1 talking; any other value draws nothing
    int32_t frame = 0;
    int64_t blinkTime = 0;           // last frame change
    int32_t blinkInterval = 0;
    int32_t speakInterval = 0;
    float x = 0, y = 0;              // top-left, display pixels (design 307, 156)
    int64_t speakTime = 0;           // last reveal step (+300 after "." or ",")
    int32_t curPos = 0;              // characters of the line shown
  };
  static State st;                   // the one portrait's state

  // Loads the portrait, at rest (idle, frame 0), and arms the timers. Always 0.
  static int Load();
  // Prepares the next line: nothing shown, timers due at once, frame 0, idle. Always 0.
  static int reset();
  // Releases the portrait. Always 0.
  static int free();
  // Animates (blink while idle, mouth while talking) and draws the portrait. Always 0.
  static int draw();
  // Reveals the line word by word, draws the box at design (142, 315), the shown text and, once the
  // line is complete with yOffset 0, the More arrow. Always 0.
  static int speak(const std::string& text, const platform::ImageRef& dialog, int32_t yOffset);
};
