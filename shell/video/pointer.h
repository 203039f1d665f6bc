// The pointer against a box of display pixels, the one test every screen's hover and click use.
#pragma once
#include "platform/input.h"

// Whether the pointer lies in the display box l..r by t..b, edges included. A pointer that is not
// over the window (on a panel, another window, a box) is in no box: nothing stays lit where it left.
inline bool PointerInPixels(double l, double t, double r, double b) {
  const double mx = platform::MouseX(), my = platform::MouseY();
  return platform::PointerInWindow() && mx >= l && mx <= r && my >= t && my <= b;
}
