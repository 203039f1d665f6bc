// The design space: every screen is laid out in 800 x 600 design units, drawn into the play area
// that shell/video works out. These are the names screens use for it, unqualified.
#pragma once
#include "platform/draw.h"
#include "shell/video/pointer.h"
#include "shell/video/video.h"

using bv::video::display;

// Display position of a design point.
inline float DX(float x) { return static_cast<float>(display.ScreenLeft) + x * display.XScale; }
inline float DY(float y) { return static_cast<float>(display.ScreenTop) + y * display.YScale; }

// Draws in design units from here on.
inline void DesignScale() { platform::SetScale(display.XScale, display.YScale); }

// Whether the pointer lies in the design box l..r by t..b, edges included.
inline bool PointerIn(float l, float t, float r, float b) {
  return PointerInPixels(DX(l), DY(t), DX(r), DY(b));
}
