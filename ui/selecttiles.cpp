// The tile-set dialog: placement, slide, row and OK clicks, drawing with veils and padlocks.
#include "ui/selecttiles.h"

#include "shell/msgid.h"
#include "ui/options.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/design.h"
#include "shell/video/pointer.h"

using namespace platform;

SelectTilesDialog::State SelectTilesDialog::st;

namespace {

// One row per tile set, in design units from the dialog's corner.
struct Row {
  // All values are y offsets. The first two bound the clickable band and the rest place what is
  // drawn. Row 0 leaves its lock offsets at 0 because set 0 is never locked and the drawing loops
  // start at 1.
  float clickTop, clickBottom, indicator, veil, lock, caption, bar, line;
};
constexpr Row kRows[NUM_TILESETS] = {
    {30, 73, 26, 0, 0, 0, 0, 0},
    {82, 125, 78, 82, 82, 91, 113, 114},
    {131, 174, 127, 131, 132, 141, 163, 164},
    {181, 224, 177, 181, 182, 190, 212, 213},
    {231, 274, 227, 231, 232, 241, 263, 264},
};
constexpr float kRowLeft = 22, kRowRight = 256;
constexpr float kOkLeft = 90, kOkTop = 290, kOkW = 108, kOkH = 28;

using D = SelectTilesDialog;

// Design offset to display pixel: with XScale 1.5, PX(22) lies 33 pixels right of xPos.
float PX(float dx) { return D::st.xPos + dx * display.XScale; }
float PY(float dy) { return D::st.yPos + dy * display.YScale; }

bool PointerOverOk(const std::optional<PointerSpot>& at) {
  if (!at) return false;
  const float mx = static_cast<float>(at->x), my = static_cast<float>(at->y);
  return mx >= PX(kOkLeft) && mx <= PX(kOkLeft + kOkW) && my >= PY(kOkTop) && my <= PY(kOkTop + kOkH);
}

}  // namespace

// Set 0 is answered before the player is looked at, so one set can be chosen even with no current
// player. The range test must come before the array index below.
int32_t SelectTilesDialog::selectable(int32_t n) {
  if (n == 0) return 1;
  if (n < 0 || n >= NUM_TILESETS || !curPlayer) return 0;
  return curPlayer->tileset[static_cast<size_t>(n)] != 0 ? 1 : 0;
}

// Works out yTop, where update ends the slide in. Drawing refreshes xPos but not yTop, so after a
// change of display size this has to run again.
int32_t SelectTilesDialog::init() {
  st.state = 0;
  st.xPos = static_cast<float>(display.ScreenLeft) + 251 * display.XScale;
  st.yTop = static_cast<float>(display.ScreenTop) + 130 * display.YScale;
  st.yPos = static_cast<float>(display.ScreenTop + GraphicsHeight());
  return 0;
}

int32_t SelectTilesDialog::loadImages() {
  st.bgImage = LoadImage(program.dataPath + "data/gui/select_tiles.png");
  st.selImage = LoadImage(program.dataPath + "data/gui/current_tileset.png");
  st.lockImg = assets.lockImg ? assets.lockImg : LoadImage(program.dataPath + "data/gui/lock.png");
  init();
  return 0;
}

int32_t SelectTilesDialog::free() {
  st.bgImage = nullptr;
  st.selImage = nullptr;
  st.lockImg = nullptr;
  return 0;
}

int32_t SelectTilesDialog::update(float ms) {
  // Pixels to move this frame, at 0.8 design units per millisecond: 16 ms at YScale 1 gives 12.8
  // pixels.
  const float v = 0.8f * display.YScale * ms;
  const float bottomEdge = static_cast<float>(display.ScreenTop + display.ScreenHeight);
  switch (st.state) {
    case 1:
      // The step is tested before it is taken, so a long frame stops at yTop instead of passing
      // it. Landing exactly on yTop keeps state 1 until the next step.
      if (st.yPos - v < st.yTop) {
        st.yPos = st.yTop;
        st.state = 2;
      } else {
        st.yPos -= v;
      }
      break;
    case 3:
      if (st.yPos + v > bottomEdge) {
        st.yPos = bottomEdge;
        st.state = 0;
      } else {
        st.yPos += v;
      }
      break;
    case 2: {
      // Presses are read only in the shown state; while the panel slides, this dialog leaves them
      // unread.
      if (MouseHit(1) == 0) break;
      const std::optional<PointerSpot> at = PointerPlace();
      if (!at) break;   // a press off the window hits nothing
      const float mx = static_cast<float>(at->x), my = static_cast<float>(at->y);
      // No return is needed after OK: the last row ends at 274 and the button starts at 290, so
      // one press cannot hit both.
      if (PointerOverOk(at)) {
        st.state = 3;
        Sound::Play(assets.clickSound);
      }
      if (mx >= PX(kRowLeft) && mx <= PX(kRowRight)) {
        for (int32_t n = 0; n < NUM_TILESETS; ++n) {
          // A press between rows, such as at offset 76 (row 0 ends at 73, row 1 starts at 82),
          // matches nothing, and neither does one on a locked row.
          if (my >= PY(kRows[n].clickTop) && my <= PY(kRows[n].clickBottom) && selectable(n) != 0) {
            play.curTile = n;
            break;
          }
        }
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

int32_t SelectTilesDialog::draw() {
  if (st.state == 0) return 0;
  st.xPos = static_cast<float>(display.ScreenLeft) + 251 * display.XScale;
  SetScale(display.XScale, display.YScale);
  DrawImage(st.bgImage, st.xPos, st.yPos, 0);
  // curTile indexes kRows, so a value outside the table draws no frame.
  if (play.curTile >= 0 && play.curTile < NUM_TILESETS) DrawImage(st.selImage, PX(18), PY(kRows[play.curTile].indicator), 0);

  // Pictures need the display scale, but the rectangles are already sized in pixels and would be
  // scaled twice without this.
  SetScale(1, 1);
  SetColor(0, 0, 0);
  SetAlpha(0.8f);
  for (int32_t n = 1; n < NUM_TILESETS; ++n)
    if (selectable(n) == 0) DrawRect(PX(22), PY(kRows[n].veil), 235 * display.XScale, 45 * display.YScale);

  const bool overOk = PointerOverOk(PointerPlace());
  if (overOk) SetColor(64, 64, 64);
  else SetColor(0, 0, 0);
  SetAlpha(0.48f);
  DrawRect(PX(kOkLeft), PY(kOkTop), kOkW * display.XScale, kOkH * display.YScale);

  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetImageFont(TOptions::st.diagFont);
  const std::string& ok = sMsg[msg::Ok];
  // The width is measured in the font set just above, so the font has to be chosen first.
  DrawText(ok, PX(143) - static_cast<float>(TextWidth(ok)) / 2.0f, PY(293));

  SetScale(display.XScale, display.YScale);
  // A second pass, so that padlocks and captions lie on top of the veils. The scale switches
  // within each row: display scale for the padlock, 1 for bars and text.
  for (int32_t n = 1; n < NUM_TILESETS; ++n) {
    if (selectable(n) != 0) continue;
    DrawImage(st.lockImg, PX(30), PY(kRows[n].lock), 0);
    SetScale(1, 1);
    SetAlpha(0.5f);
    DrawRect(PX(68), PY(kRows[n].bar), 179 * display.XScale, 3 * display.YScale);
    SetAlpha(1.0f);
    DrawText(sMsg[msg::Locked], PX(72), PY(kRows[n].caption));
    DrawRect(PX(69), PY(kRows[n].line), 177 * display.XScale, 1 * display.YScale);
    SetScale(display.XScale, display.YScale);
  }
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetScale(display.XScale, display.YScale);
  return 0;
}
