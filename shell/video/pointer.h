// The pointer's place in display pixels, the one place every screen's hover and click tests read.
#pragma once
#include <optional>

#include "platform/input.h"

// Where the pointer is, in display pixels; empty while it is not over the window (on a panel,
// another window, a box): nothing stays lit, and nothing is hit, where it left.
struct PointerSpot {
  int x, y;
};
inline std::optional<PointerSpot> PointerPlace() {
  const int x = platform::MouseX(), y = platform::MouseY();   // reads the system's events first
  if (!platform::PointerInWindow()) return std::nullopt;
  return PointerSpot{x, y};
}

// Whether the pointer lies in the display box l..r by t..b, edges included.
inline bool PointerInPixels(double l, double t, double r, double b) {
  const std::optional<PointerSpot> p = PointerPlace();
  if (!p) return false;
  const double mx = p->x, my = p->y;
  return mx >= l && mx <= r && my >= t && my <= b;
}
