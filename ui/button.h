// The image buttons of the board screens and the level-select screen: a picture with a square hit
// area, a hover zoom and glow, a delayed hint text, a grey disabled look, a short pressed look and a
// pulsing blink. Every live button sits in one list; one call a frame updates and draws them all,
// and one call a press names the button under the pointer (the owning screen acts on it).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/list.h"
#include "platform/types.h"

class Button;
using ButtonRef = std::shared_ptr<Button>;

// Button states: what a button shows and whether it reacts to the pointer.
enum ButtonState : uint8_t {
  BTN_DISABLED = 0,   // drawn grey and translucent
  BTN_NORMAL = 1,     // hover zoom, glow and hint
  BTN_HIDDEN = 2,     // not drawn (still found by click)
  BTN_INACTIVE = 3,   // drawn plain, no hover reaction
  BTN_PRESSED = 4,    // drawn small for a moment, then normal again
  BTN_BLINKING = 5    // pulsing glow until blinking is cleared
};

class Button {
 public:
  float x = 0, y = 0;              // top-left corner of the picture at zoom 1, design units
  int32_t radius = 0;              // half the side of the hit square, design units
  float offsetX = 0, offsetY = 0;  // from (x, y) to the hit square's top-left corner
  float bScaleX = 0, bScaleY = 0;  // zoom of the picture (always equal)
  platform::ImageRef Image;
  std::string name;                // what the owning screen compares
  uint8_t state = 0;               // a ButtonState
  int32_t mouseOver = 0;           // pointer over the hit square at this frame's update (state 1 only)
  int64_t timer = 0;               // clock of the first pressed frame; -1 when not timing
  std::string hint;                // "" for none
  int64_t hintTimer = 0;           // clock at which the current hint phase began
  int32_t hintState = 0;           // 0 away, 1 resting, 2 hint showing, 3 hint expired
  int32_t blinking = 0;            // 1 while the blink is wanted
  float blinkAlpha = 0;
  int32_t blinkDir = 1;

  // The buttons' shared state; a fresh State is the state before start-up (the hint font aside).
  struct State {
    platform::ListRef<Button> List = platform::CreateList<Button>();   // every live button, in the order added
    platform::FontRef hintFont;   // font of the hint texts
    int32_t debug = 0;            // non-zero: draw the hit square's centre lines
  };
  static State st;

  // Starts the blink of a normal button; other states ignore it. Always 0.
  int32_t Blink();

  // The first listed button whose hit square holds the display point, or null. States play no part:
  // the caller checks state before acting.
  static ButtonRef click(int32_t mx, int32_t my);
  // The same where the pointer is: null while it is off the window.
  static ButtonRef click();
  // Makes a normal button, lists it and returns it; the caller may set hint.
  static ButtonRef add(const std::string& name, int32_t x, int32_t y, const platform::ImageRef& image,
                       int32_t radius, int32_t offsetX, int32_t offsetY);
  // Advances and draws every listed button, in list order. Always 0.
  static int32_t update();
  // Empties the list; buttons held elsewhere live on unlisted. Always 0.
  static int32_t free();

  // Hit test in display pixels (bounds inclusive); starts the hint wait of a normal button. 1 over.
  int32_t isOver(int32_t mx, int32_t my);
  // One frame of this button: its state's step, then its drawing. Always 0.
  int32_t update_();
  // Draws the picture with zoom and glow, the hint and the debug lines. Always 0.
  int32_t draw();
};
