// The image buttons of the board screens.
#pragma once
#include "platform/types.h"

class Button {
 public:
  static platform::FontRef hintFont;   // font of the buttons' hint texts
};
