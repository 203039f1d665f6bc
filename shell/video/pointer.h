// The pointer against a box of display pixels, the one test every screen's hover and click use.
#pragma once
#include "platform/input.h"

// Whether the pointer lies in the display box l..r by t..b, edges included.
inline bool PointerInPixels(double l, double t, double r, double b) {
  const double mx = platform::MouseX(), my = platform::MouseY();
  return mx >= l && mx <= r && my >= t && my <= b;
}
