// Drawing and text helpers that every screen shares: clamping, drawing part of an image frame,
// baking a text into a gradient image, word-wrapped text and the text used for measuring.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/types.h"

// Limits v to [low, high]; NaN gives low, and high wins when low > high.
float clampf(float v, float low, float high);

// Loads a picture that a screen draws first to cover its place (a background over the whole 800 x
// 600 design area, unless another size is given). A picture that cannot be had (not there, or
// damaged and named on stderr) is left out, and an opaque black picture of the place's size stands
// in for it: the place is drawn as a plain fill, so each frame still covers what the last one drew
// there, and the still and moving layers see an ordinary first draw.
platform::ImageRef LoadBackdrop(const std::string& url, int flags = -1, int width = 800, int height = 600);
// The stand-in itself: an opaque black picture of the given size.
platform::ImageRef PlainBackdrop(int width = 800, int height = 600, int flags = -1);

// Draws the rectangle (sx, sy, sw, sh) of one frame at (x, y), placed like a whole frame would be
// (handle, scale, rotation, origin, colour, alpha, blend). The rectangle is clipped to the frame on
// all four sides; the part that remains keeps its place and its pixel size.
int DrawImageArea(const platform::ImageRef& image, float x, float y, float sx, float sy, float sw,
                  float sh, int frame = 0);

// Draws a whole frame onto the quadrilateral with corners top-left (x1, y1), top-right (x2, y2),
// bottom-right (x3, y3) and bottom-left (x4, y4). The drawing layer has no free quad, so the frame
// fills the axis-aligned box from corner 1 to corner 3.
int DrawImageStretch(const platform::ImageRef& image, float x1, float y1, float x2, float y2,
                     float x3, float y3, float x4, float y4, int frame = 0);

// Bakes text in font into a new image (height = line height + 10) with a vertical colour gradient
// from (r1, g1, b1) to (r2, g2, b2): over each glyph's own height when mode != 0, else over the
// whole image. The glyphs stand where DrawText lays them out at scale 1; the image is as wide as the
// pen's travel or the ink, whichever reaches further. Characters without a glyph are skipped.
platform::ImageRef DrawTextOnPixmap_SFX1(const std::string& text, const platform::FontRef& font,
                                         int mode, int r1, int g1, int b1, int r2, int g2, int b2);

// The lines DrawTextArea draws, top to bottom, one line step apart; an empty entry draws nothing
// but still takes its line. fits(text) tells whether a text fits the width.
std::vector<std::string> WrapTextArea(const std::string& text,
                                      const std::function<bool(const std::string&)>& fits);

// Draws text word-wrapped to width (screen pixels) from (x, y), one line every step pixels, in the
// current font at scale 1; "|" forces a line break. areaHeight is not used. Leaves the scale at the
// design-space scale (XScale, YScale).
int DrawTextArea(const std::string& text, float x, float y, float width, float areaHeight, float step);

// The text used for measuring layout: common accented letters folded to plain ones, then trimmed.
// Callers measure fixString(text) and draw text itself.
std::string fixString(const std::string& text);

// The text, or its longest head followed by "...", whose width in the current font at the given
// text scale is at most maxWidth (screen pixels). The stored text is never changed: this is what
// a screen draws when a player's name is wider than its box.
std::string CutToWidth(const std::string& text, float maxWidth, float scale = 1.0f);

// A text made to fit maxWidth (screen pixels) in the current font: whole at scale 1 while it fits,
// else shrunk, but not below minScale, and past that cut with "..." at minScale.
struct FittedText {
  std::string text;
  float scale = 1.0f;
};
FittedText FitText(const std::string& text, float maxWidth, float minScale = 0.7f);
