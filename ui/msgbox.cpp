// The shared message box: opening, drawing with hover tracking, answering, closing.
#include "ui/msgbox.h"

#include "shell/msgid.h"
#include "ui/options.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/system.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/sound.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

// Keeps a single message box in one static state, so opening another overwrites the first. init
// fills and opens it, draw shows it while it is unanswered, and click records the answer in done
// and retval for the caller to read. A click counts only after the box has been drawn once since
// init. A one-button box closes itself when answered; a two-button box keeps state 1 until the
// caller clears it, as CloseNoMovesBox does.
Msgbox::State Msgbox::st;

namespace {

// Button rectangles: left edges in design units from the panel corner; all 108 x 28 at y 163.
constexpr float kOkLeft = 200.0f, kFirstLeft = 135.0f, kSecondLeft = 269.0f;
constexpr float kButtonTop = 163.0f, kButtonW = 108.0f, kButtonH = 28.0f;

// Run by init, draw and click alike, so the hit areas follow a changed display size or position.
void PlaceCorner() {
  Msgbox::st.dx = static_cast<float>(display.ScreenLeft) + 146.5f * display.XScale;
  Msgbox::st.dy = static_cast<float>(display.ScreenTop) + 194.0f * display.YScale;
}

// Reads the corner from st, so PlaceCorner must have run. With XScale 1 and dx 146.5 the single
// button spans 346.5 to 454.5, edges included.
bool OverButton(float left, const std::optional<PointerSpot>& at) {
  if (!at) return false;
  const int mx = at->x, my = at->y;
  const float x0 = Msgbox::st.dx + left * display.XScale, x1 = Msgbox::st.dx + (left + kButtonW) * display.XScale;
  const float y0 = Msgbox::st.dy + kButtonTop * display.YScale, y1 = Msgbox::st.dy + (kButtonTop + kButtonH) * display.YScale;
  const float fx = static_cast<float>(mx), fy = static_cast<float>(my);
  return fx >= x0 && fx <= x1 && fy >= y0 && fy <= y1;
}

// The buttons under the pointer where it is now (for the look and for a click alike).
void TrackPointer() {
  const std::optional<PointerSpot> at = PointerPlace();
  Msgbox::st.over1 = 0;
  Msgbox::st.over2 = 0;
  if (Msgbox::st.justOk != 0) {
    Msgbox::st.over1 = OverButton(kOkLeft, at) ? 1 : 0;
  } else {
    Msgbox::st.over1 = OverButton(kFirstLeft, at) ? 1 : 0;
    Msgbox::st.over2 = OverButton(kSecondLeft, at) ? 1 : 0;
  }
}

void DrawButton(float left, int32_t hover) {
  if (hover == 1) SetColor(64, 64, 64);
  else SetColor(0, 0, 0);
  DrawRect(Msgbox::st.dx + left * display.XScale, Msgbox::st.dy + kButtonTop * display.YScale, kButtonW * display.XScale, kButtonH * display.YScale);
}

// centre is the button's left edge plus half its width of 108: 200 + 54 = 254 for the single
// button, 189 and 323 for the pair.
void DrawCaption(const std::string& text, float centre) {
  const float w = static_cast<float>(TextWidth(fixString(text)));
  DrawText(text, Msgbox::st.dx + centre * display.XScale - w / 2.0f, Msgbox::st.dy + 165.0f * display.YScale);
}

}  // namespace

int32_t Msgbox::Load() {
  st.img = nullptr;
  st.img = LoadImage(program.dataPath + "data/gui/msgbox.png");
  return 0;
}

int32_t Msgbox::init(const std::string& t, const std::string& line1, const std::string& line2,
                     const std::string& line3, int32_t oneButton, const std::string& caption1,
                     const std::string& caption2) {
  DebugLog("messagebox init!");
  // Loads the picture on first use, and again when a box is opened after free.
  if (!st.img) Load();
  st.done = 0;
  PlaceCorner();
  st.title = t;
  st.msg1 = line1;
  st.msg2 = line2;
  st.msg3 = line3;
  st.state = 1;
  // -1 stands for unanswered; click later stores 1 for the first or only button and 0 for the
  // second.
  st.retval = -1;
  st.justOk = oneButton;
  st.over1 = 0;
  st.over2 = 0;
  Msgbox::st.drawnSinceInit = false;
  st.btn1text = sMsg[msg::Yes];
  st.btn2text = sMsg[msg::No];
  if (!caption1.empty()) st.btn1text = caption1;
  if (!caption2.empty()) st.btn2text = caption2;
  // A one-button box shows OK unless it names its button.
  if (oneButton != 0) st.btn1text = caption1;
  FlushMouse();
  return 0;
}

int32_t Msgbox::draw() {
  PlaceCorner();
  // An answered two-button box still has state 1; done and retval are what stop it from being
  // drawn.
  if (!(st.state != 0 && st.done == 0 && st.retval == -1)) return 0;
  DebugLog("drawing messagebox!");
  Msgbox::st.drawnSinceInit = true;
  SetImageFont(TOptions::st.diagFont);
  SetScale(display.XScale, display.YScale);
  DrawImage(st.img, st.dx, st.dy, 0);
  SetScale(1, 1);
  const std::string* lines[4] = {&st.title, &st.msg1, &st.msg2, &st.msg3};
  const float offsets[4] = {13.0f, 56.0f, 90.0f, 116.0f};
  for (int i = 0; i < 4; ++i) {
    // An empty line keeps its place, so the lines after it do not move up.
    if (lines[i]->empty()) continue;
    const float w = static_cast<float>(TextWidth(fixString(*lines[i])));
    // Centred on the 800-unit screen width: at XScale 1 a text 200 pixels wide starts 300 from the
    // left.
    DrawText(*lines[i], static_cast<float>(display.ScreenLeft) + (800.0f * display.XScale - w) / 2.0f, st.dy + offsets[i] * display.YScale);
  }

  // Has to come before the buttons are drawn, as their colour depends on over1 and over2.
  TrackPointer();

  SetAlpha(0.48f);
  if (st.justOk != 0) {
    DrawButton(kOkLeft, st.over1);
  } else {
    DrawButton(kFirstLeft, st.over1);
    DrawButton(kSecondLeft, st.over2);
  }
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  if (st.justOk != 0) {
    // init leaves this caption empty when a one-button box names none, and the Ok text is filled
    // in here.
    DrawCaption(st.btn1text.empty() ? sMsg[msg::Ok] : st.btn1text, 254.0f);
  } else {
    DrawCaption(st.btn1text, 189.0f);
    DrawCaption(st.btn2text, 323.0f);
  }
  return 0;
}

int32_t Msgbox::click(bool withSound) {
  DebugLog("messagebox: click!");
  PlaceCorner();
  if (!Msgbox::st.drawnSinceInit) return 0;
  // The pointer is looked up again, so the answer depends on where it is now and not on the last
  // drawing.
  TrackPointer();
  const auto answer = [&](int32_t value) {
    if (withSound) Sound::Play(assets.clickSound);
    st.done = 1;
    st.retval = value;
  };
  if (st.justOk != 0) {
    if (st.over1 == 1) {
      answer(1);
      // Only this branch closes the box; a press beside the buttons leaves done and retval
      // untouched.
      st.state = 0;
    }
    return 0;
  }
  if (st.over1 == 1) answer(1);
  else if (st.over2 == 1) answer(0);
  return 0;
}

int32_t Msgbox::free() {
  st.img = nullptr;
  st.state = 0;
  st.done = 0;
  return 0;
}
