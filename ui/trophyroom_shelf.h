// What the trophy room draws: the shelf of shown trophies, the trophies fading in during a
// reveal, and the hint box of the trophy under the pointer.
#pragma once
#include <array>
#include <cstdint>

#include "platform/types.h"

constexpr int kTrophies = 14;

// One trophy: its place in the room and its picture in the awards atlas (design units; the picture
// is drawn one atlas pixel per design unit), and the hover box of its hint (edges included).
struct TrophySpot {
  int32_t x, y, w, h;          // place and size
  int32_t srcX, srcY;          // corner in the atlas
  int32_t left, top, right, bottom;   // hint hover box
};
extern const std::array<TrophySpot, kTrophies> trophySpots;

// Draws every trophy of the current player that has been shown (flag 2), in the solid blend at the
// caller's scale and colour. Always 0.
int32_t drawTrophies(const platform::ImageRef& atlas);
// Draws every trophy won and not yet shown (flag 1) at its reveal alpha, in the alpha blend and
// white. Always 0.
int32_t fadeTrophies(const platform::ImageRef& atlas, const std::array<float, kTrophies>& alphas);
// Draws the hint box (name and word-wrapped hint) of the trophy under the pointer, won or not, with
// its corner at (x, y) in display pixels; nothing when the pointer is on no trophy. Leaves scale
// (XScale, YScale), alpha 1 and white. Always 0.
int32_t drawHints(float x, float y, const platform::ImageRef& panel, const platform::FontRef& titleFont,
                  const platform::FontRef& textFont);
