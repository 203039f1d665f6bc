// The trophy shelf and the hint boxes of the trophy room.
#include "ui/trophyroom_shelf.h"

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/drawhelpers.h"
#include "shell/msgid.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

// Trophy 13's picture sits one row higher in the atlas than the others' rule (place less 172, 71).
const std::array<TrophySpot, kTrophies> trophySpots = {{
    {188, 97, 102, 65, 16, 26, 186, 93, 292, 168},
    {325, 74, 151, 96, 153, 3, 324, 73, 475, 164},
    {528, 83, 58, 80, 356, 12, 528, 82, 585, 164},
    {175, 184, 49, 99, 3, 113, 171, 180, 225, 285},
    {250, 216, 101, 70, 78, 145, 248, 214, 351, 287},
    {363, 181, 78, 109, 191, 110, 362, 181, 441, 290},
    {462, 191, 61, 93, 290, 120, 461, 187, 524, 288},
    {563, 189, 80, 97, 391, 118, 561, 190, 643, 287},
    {211, 296, 78, 110, 39, 225, 208, 290, 288, 408},
    {359, 299, 79, 103, 187, 228, 356, 298, 440, 405},
    {532, 300, 59, 107, 360, 229, 528, 299, 594, 408},
    {236, 417, 104, 96, 64, 346, 236, 417, 339, 510},
    {351, 416, 99, 107, 179, 345, 350, 417, 452, 522},
    {477, 416, 87, 104, 305, 344, 474, 416, 567, 519},
}};

namespace {

// With no current player every trophy reads as 0, so neither shelf pass draws one. The index is
// not checked and must stay within 0..kTrophies-1.
uint8_t Flag(int i) { return curPlayer ? curPlayer->achUnlocked[static_cast<size_t>(i)] : 0; }

// Only the place is converted to display pixels. The atlas corner and size go in as design units,
// so scale, blend, colour and alpha must be set by the caller first.
void DrawSpot(const ImageRef& atlas, const TrophySpot& t) {
  DrawImageArea(atlas, static_cast<float>(video::display.ScreenLeft) + static_cast<float>(t.x) * video::display.XScale,
                static_cast<float>(video::display.ScreenTop) + static_cast<float>(t.y) * video::display.YScale,
                static_cast<float>(t.srcX), static_cast<float>(t.srcY), static_cast<float>(t.w),
                static_cast<float>(t.h), 0);
}

}  // namespace

// Takes the box in design units and compares it in display pixels. With ScreenLeft 100 and XScale
// 1.5, the first trophy's 186..292 becomes 379..538, both ends counting as inside.
int32_t MouseOver(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const float mx = static_cast<float>(MouseX()), my = static_cast<float>(MouseY());
  const float left = static_cast<float>(video::display.ScreenLeft), top = static_cast<float>(video::display.ScreenTop);
  if (!(left + static_cast<float>(x1) * video::display.XScale <= mx)) return 0;
  if (!(mx <= left + static_cast<float>(x2) * video::display.XScale)) return 0;
  if (!(top + static_cast<float>(y1) * video::display.YScale <= my)) return 0;
  if (!(my <= top + static_cast<float>(y2) * video::display.YScale)) return 0;
  return 1;
}

int32_t drawTrophies(const ImageRef& atlas) {
  SetBlend(SOLIDBLEND);
  // Flag 1 is left to fadeTrophies, so no trophy is drawn by both passes.
  for (int i = 0; i < kTrophies; ++i)
    if (Flag(i) == 2) DrawSpot(atlas, trophySpots[static_cast<size_t>(i)]);
  return 0;
}

int32_t fadeTrophies(const ImageRef& atlas, const std::array<float, kTrophies>& alphas) {
  SetBlend(ALPHABLEND);
  SetColor(255, 255, 255);
  for (int i = 0; i < kTrophies; ++i) {
    if (Flag(i) != 1) continue;
    // Alphas are indexed by trophy number, not by order of reveal. The last one set stays in force
    // on return, as does the alpha blend.
    SetAlpha(alphas[static_cast<size_t>(i)]);
    DrawSpot(atlas, trophySpots[static_cast<size_t>(i)]);
  }
  return 0;
}

int32_t drawHints(float x, float y, const ImageRef& panel, const FontRef& titleFont, const FontRef& textFont) {
  const float xs = video::display.XScale, ys = video::display.YScale;
  SetAlpha(1.0f);
  // The flags are not consulted here. The hover boxes in trophySpots do not overlap, so at most
  // one hint is drawn per call.
  for (int i = 0; i < kTrophies; ++i) {
    const TrophySpot& t = trophySpots[static_cast<size_t>(i)];
    if (MouseOver(t.left, t.top, t.right, t.bottom) == 0) continue;
    DrawImage(panel, x, y, 0);
    // The panel above uses the caller's scale. From here sizes are already multiplied by xs and
    // ys, so scale 1 keeps them from being scaled twice.
    SetScale(1, 1);
    SetColor(159, 159, 159);
    DrawRect(x + 5 * xs, y + 24 * ys, 252 * xs, 2 * ys);
    SetImageFont(titleFont);
    SetColor(255, 255, 64);
    // Name and hint messages must each lie in a consecutive run, in the same order as trophySpots.
    const std::string& name = sMsg[msg::FirstTrophyName + i];
    DrawText(name, x + 10 * xs, y + 2 * ys);
    // A second copy half a design unit to the right thickens the strokes of the name.
    DrawText(name, x + 10.5f * xs, y + 2 * ys);
    SetImageFont(textFont);
    SetColor(255, 255, 255);
    DrawTextArea(sMsg[msg::FirstTrophyHint + i], x + 10 * xs, y + 30 * ys, 246 * xs, 100 * ys, 20 * ys);
  }
  // Runs with or without a hit, so the caller can rely on this state. The font is not put back:
  // after a hit, textFont stays selected.
  SetScale(xs, ys);
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  return 0;
}
