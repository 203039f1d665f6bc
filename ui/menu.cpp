// The pause-menu panel: entries per game mode, drawing by state, hover, slide and clicks.
#include "ui/menu.h"

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/msgid.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

// Runs the pause-menu panel as a small state machine. A press on the tab starts the unrolling,
// update draws and then moves the lower edge until it reaches its end and the state changes, and a
// press on the open panel returns an entry index for the caller to act on. Rows hang from textY,
// which placeLabel sets, and hit tests measure text in the current font, so both must be in place
// before a press or hover is tested.
constexpr float kOpenSpeed = 0.3f;    // display pixels per millisecond
constexpr float kCloseSpeed = 0.4f;

// Edges count as inside. Callers pass bottom 61 for the closed tab but 37 for the open one, which
// keeps it clear of the rows: with a label 20 units high the first row starts at 11 + 38 = 49.
bool InTab(const std::optional<PointerSpot>& at, float bottomY) {
  if (!at) return false;
  const float fx = static_cast<float>(at->x), fy = static_cast<float>(at->y);
  return fx >= DX(7) && fx <= DX(262) && fy >= DY(15) && fy <= DY(bottomY);
}

}  // namespace

// Needs i from 0 to 5, as both arrays are indexed unchecked.
bool tMenu::onEntry(int32_t i, float mx, float my) const {
  if (enabled[static_cast<size_t>(i)] == 0) return false;
  const float top = rowY(i);
  const float tw = static_cast<float>(TextWidth(Options[static_cast<size_t>(i)]));
  // Must stay the same formula as in Draw, or the pressable area drifts away from the visible
  // text.
  const float ix = static_cast<float>(static_cast<int32_t>(DX(45) + (185 * display.XScale - tw) / 2));
  // A point exactly on the line between two rows can match both; the callers' loops then keep the
  // later entry.
  return my >= top && my <= rowY(i + 1) && mx >= ix && mx <= ix + tw;
}

float tMenu::closedY() const { return DY(15); }
float tMenu::openY() const { return DY(static_cast<float>(bottom)); }
// Entry 2, for example, starts 38 + 56 = 94 design units below the label's top.
float tMenu::rowY(int32_t i) const { return textY + static_cast<float>(38 + 28 * i) * display.YScale; }

void tMenu::placeLabel() {
  Text = sMsg[msg::Menu];
  SetImageFont(assets.chiFont);
  SetScale(1, 1);
  // Measured at scale 1 in display pixels, then divided into design units for the centring below:
  // a width of 60 gives (186 - 60) / 2 + 44 = 107.
  const int32_t w = static_cast<int32_t>(static_cast<float>(TextWidth(Text)) / display.XScale);
  const int32_t h = static_cast<int32_t>(static_cast<float>(TextHeight(Text)) / display.YScale);
  // The font ends up null and the scale at the display's, so code that measures or draws text
  // after this call has to set its own font again.
  SetImageFont(nullptr);
  SetScale(display.XScale, display.YScale);
  textX = DX(static_cast<float>((186 - w) / 2 + 44));
  textY = DY(static_cast<float>((23 - h) / 2 + 10));
}

void tMenu::drawLabel() const {
  SetImageFont(assets.chiFont);
  SetScale(1, 1);
  SetAlpha(0.85f);
  SetColor(64, 64, 16);
  DrawText(Text, textX + 2 * display.XScale, textY + 2 * display.YScale);
  SetColor(255, 255, 64);
  DrawText(Text, textX, textY);
}

int32_t tMenu::Load() {
  image = LoadImage(program.dataPath + "data/gui/menu.png", 3);
  bgImage = LoadImage(program.dataPath + "data/gui/menu-bg.png", 3);
  placeLabel();
  state = MENU_CLOSED;
  ResetOptions();
  return 0;
}

int32_t tMenu::ResetText() {
  using namespace msg;
  static constexpr int kCampaign[6] = {MenuTitleScreen, MenuBackToMap, MenuOptions, MenuTileSet, MenuHelp, MenuResume};
  static constexpr int kBlitz[5] = {MenuTitleScreen, MenuOptions, MenuTileSet, MenuHelp, MenuResume};
  static constexpr int kMemory[5] = {MenuTitleScreen, MenuBackToMap, MenuOptions, MenuHelp, MenuResume};
  static constexpr int kArcade[6] = {MenuTitleScreen, MenuChooseBoard, MenuOptions, MenuTileSet, MenuHelp, MenuResume};
  const int* msgs = kArcade;
  // Holds the last index, not the count: the loop below reads numOptions + 1 messages, so 5 goes
  // with the six-entry tables and 4 with the five-entry ones.
  numOptions = 5;
  if ((play.gameMode & MODE_QUEST) != 0) {
    msgs = kCampaign;
  } else if ((play.gameMode & MODE_BLITZ) != 0) {
    msgs = kBlitz;
    numOptions = 4;
    bottom = 187;
  } else if ((play.gameMode & MODE_MEMORY) != 0) {
    msgs = kMemory;
    numOptions = 4;
    bottom = 187;
  }
  for (int i = 0; i <= numOptions; ++i) Options[static_cast<size_t>(i)] = sMsg[msgs[i]];
  return 0;
}

int32_t tMenu::ResetOptions() {
  // Set before openY reads it. ResetText can lower bottom to 187 but does not raise it back to
  // 211.
  bottom = ((play.gameMode & (MODE_BLITZ | MODE_MEMORY)) != 0) ? 187 : 211;
  scrollY = openY();
  ResetText();
  selOption = -1;
  enabled.fill(1);
  return 0;
}

int32_t tMenu::Draw() {
  if (!image || !bgImage) return 0;
  placeLabel();
  selOption = -1;

  SetScale(display.XScale, display.YScale);
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  const bool sliding = state == MENU_OPENING || state == MENU_CLOSING;
  const bool shown = state == MENU_OPEN || state == MENU_DIALOG;
  if (sliding) {
    // Turns the edge's display position back into design units to cut the background there: with
    // ScreenTop 0 and YScale 2, scrollY 200 shows 100 + 17 = 117 rows.
    const float rows = (scrollY - static_cast<float>(display.ScreenTop)) / display.YScale + 17.0f;
    DrawImageArea(bgImage, DX(45), DY(15), 0, 0, 187, rows, 0);
  } else if (shown) {
    scrollY = openY();
    DrawImage(bgImage, DX(45), DY(15), 0);
  }

  if (sliding || shown) {
    SetImageFont(assets.chiFont);
    SetScale(1, 1);
    const std::optional<PointerSpot> at = PointerPlace();
    for (int32_t i = 0; i <= numOptions && i < 6; ++i) {
      const std::string& text = Options[static_cast<size_t>(i)];
      const float top = rowY(i);
      if (sliding && scrollY < top) continue;   // still rolled up
      const float tw = static_cast<float>(TextWidth(text));
      const float ix = static_cast<float>(static_cast<int32_t>(DX(45) + (185 * display.XScale - tw) / 2));
      bool lit = false;
      // Under a dialog the hovered entry is still recorded in selOption, but it is not lit; while
      // the panel slides nothing is hovered.
      if (shown && at && onEntry(i, static_cast<float>(at->x), static_cast<float>(at->y))) {
        selOption = i;
        lit = state == MENU_OPEN;
      }
      SetAlpha(0.85f);
      SetColor(64, 64, 16);
      DrawText(text, ix + 2 * display.XScale, top);
      if (lit) {
        SetColor(255, 255, 64);
        SetAlpha(1.0f);
      } else {
        SetColor(127, 127, 0);
      }
      DrawText(text, ix, top);
    }
  }

  SetScale(display.XScale, display.YScale);
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  // Drawn after the background and the texts, so the roller lies over the edge where they are cut
  // off.
  DrawImage(image, DX(-4), sliding || shown ? scrollY : closedY(), 0);
  DrawImage(image, DX(-5), DY(0), 0);
  drawLabel();

  SetColor(255, 255, 255);
  SetScale(display.XScale, display.YScale);
  SetImageFont(nullptr);
  SetAlpha(1.0f);
  return 0;
}

int32_t tMenu::update(int32_t ms) {
  Draw();
  switch (state) {
    case MENU_OPENING:
      // The distance follows elapsed time, not frames: 20 ms open the panel by 6 pixels and close
      // it by 8. An overshoot is clamped to the end position.
      scrollY += kOpenSpeed * static_cast<float>(ms);
      if (scrollY > openY()) {
        scrollY = openY();
        state = MENU_OPEN;
      }
      break;
    case MENU_OPEN:
      if ((play.gameMode & (MODE_BLITZ | MODE_MEMORY)) != 0) bottom = 187;
      scrollY = openY();
      break;
    case MENU_CLOSING:
      scrollY -= kCloseSpeed * static_cast<float>(ms);
      if (scrollY <= closedY()) {
        scrollY = closedY();
        state = MENU_CLOSED;
      }
      break;
    default:
      break;
  }
  return 0;
}

int32_t tMenu::click(int32_t mx, int32_t my) { return press(PointerSpot{mx, my}); }

int32_t tMenu::click() { return press(PointerPlace()); }

// A result of 0 means either the closed tab or entry 0 of the open panel, so a caller has to know
// the state from before the press.
int32_t tMenu::press(const std::optional<PointerSpot>& at) {
  if (state == MENU_CLOSED) {
    if (InTab(at, 61)) {
      state = MENU_OPENING;
      scrollY = closedY();
      return 0;
    }
    return -1;
  }
  if (state == MENU_OPEN) {
    scrollY = openY();
    // The entry where the press lands, whatever the last drawing saw.
    const FontRef font = GetImageFont();
    // onEntry measures with whatever font is set, so the entries' font is needed during the loop;
    // the caller's font is put back after it.
    SetImageFont(assets.chiFont);
    selOption = -1;
    for (int32_t i = 0; i <= numOptions && i < 6; ++i)
      if (at && onEntry(i, static_cast<float>(at->x), static_cast<float>(at->y))) selOption = i;
    SetImageFont(font);
    if (InTab(at, 37)) {
      state = MENU_CLOSING;
      // The panel starts closing in either case, but an entry hit by the same press wins over 999.
      if (selOption == -1) selOption = 999;
    }
    return selOption;
  }
  return -1;
}

int32_t tMenu::free() {
  // With the pictures gone Draw returns at once, until Load brings them back.
  image = nullptr;
  bgImage = nullptr;
  Text = "";
  return 0;
}
