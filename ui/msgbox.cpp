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

int32_t Msgbox::state = 0;
int32_t Msgbox::done = 0;
int32_t Msgbox::retval = 0;
int32_t Msgbox::justOk = 0;
std::string Msgbox::title, Msgbox::msg1, Msgbox::msg2, Msgbox::msg3;
std::string Msgbox::btn1text, Msgbox::btn2text;
int32_t Msgbox::over1 = 0;
int32_t Msgbox::over2 = 0;
float Msgbox::dx = 0.0f;
float Msgbox::dy = 0.0f;
ImageRef Msgbox::img;

namespace {

// Button rectangles: left edges in design units from the panel corner; all 108 x 28 at y 163.
constexpr float kOkLeft = 200.0f, kFirstLeft = 135.0f, kSecondLeft = 269.0f;
constexpr float kButtonTop = 163.0f, kButtonW = 108.0f, kButtonH = 28.0f;

void PlaceCorner() {
  Msgbox::dx = static_cast<float>(display.ScreenLeft) + 146.5f * display.XScale;
  Msgbox::dy = static_cast<float>(display.ScreenTop) + 194.0f * display.YScale;
}

bool OverButton(float left, int mx, int my) {
  const float x0 = Msgbox::dx + left * display.XScale, x1 = Msgbox::dx + (left + kButtonW) * display.XScale;
  const float y0 = Msgbox::dy + kButtonTop * display.YScale, y1 = Msgbox::dy + (kButtonTop + kButtonH) * display.YScale;
  const float fx = static_cast<float>(mx), fy = static_cast<float>(my);
  return fx >= x0 && fx <= x1 && fy >= y0 && fy <= y1;
}

// Whether the open box has been drawn: a box not yet seen takes no click.
bool drawnSinceInit = false;

// The buttons under the pointer where it is now (for the look and for a click alike).
void TrackPointer() {
  const int mx = MouseX(), my = MouseY();
  Msgbox::over1 = 0;
  Msgbox::over2 = 0;
  if (Msgbox::justOk != 0) {
    Msgbox::over1 = OverButton(kOkLeft, mx, my) ? 1 : 0;
  } else {
    Msgbox::over1 = OverButton(kFirstLeft, mx, my) ? 1 : 0;
    Msgbox::over2 = OverButton(kSecondLeft, mx, my) ? 1 : 0;
  }
}

void DrawButton(float left, int32_t hover) {
  if (hover == 1) SetColor(64, 64, 64);
  else SetColor(0, 0, 0);
  DrawRect(Msgbox::dx + left * display.XScale, Msgbox::dy + kButtonTop * display.YScale, kButtonW * display.XScale, kButtonH * display.YScale);
}

void DrawCaption(const std::string& text, float centre) {
  const float w = static_cast<float>(TextWidth(fixString(text)));
  DrawText(text, Msgbox::dx + centre * display.XScale - w / 2.0f, Msgbox::dy + 165.0f * display.YScale);
}

}  // namespace

int32_t Msgbox::Load() {
  img = nullptr;
  img = LoadImage(program.dataPath + "data/gui/msgbox.png");
  return 0;
}

int32_t Msgbox::init(const std::string& t, const std::string& line1, const std::string& line2,
                     const std::string& line3, int32_t oneButton, const std::string& caption1,
                     const std::string& caption2) {
  DebugLog("messagebox init!");
  if (!img) Load();
  done = 0;
  PlaceCorner();
  title = t;
  msg1 = line1;
  msg2 = line2;
  msg3 = line3;
  state = 1;
  retval = -1;
  justOk = oneButton;
  over1 = 0;
  over2 = 0;
  drawnSinceInit = false;
  btn1text = sMsg[msg::Yes];
  btn2text = sMsg[msg::No];
  if (!caption1.empty()) btn1text = caption1;
  if (!caption2.empty()) btn2text = caption2;
  FlushMouse();
  return 0;
}

int32_t Msgbox::draw() {
  PlaceCorner();
  if (!(state != 0 && done == 0 && retval == -1)) return 0;
  DebugLog("drawing messagebox!");
  drawnSinceInit = true;
  SetImageFont(TOptions::diagFont);
  SetScale(display.XScale, display.YScale);
  DrawImage(img, dx, dy, 0);
  SetScale(1, 1);
  const std::string* lines[4] = {&title, &msg1, &msg2, &msg3};
  const float offsets[4] = {13.0f, 56.0f, 90.0f, 116.0f};
  for (int i = 0; i < 4; ++i) {
    if (lines[i]->empty()) continue;
    const float w = static_cast<float>(TextWidth(fixString(*lines[i])));
    DrawText(*lines[i], static_cast<float>(display.ScreenLeft) + (800.0f * display.XScale - w) / 2.0f, dy + offsets[i] * display.YScale);
  }

  TrackPointer();

  SetAlpha(0.48f);
  if (justOk != 0) {
    DrawButton(kOkLeft, over1);
  } else {
    DrawButton(kFirstLeft, over1);
    DrawButton(kSecondLeft, over2);
  }
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  if (justOk != 0) {
    DrawCaption(sMsg[msg::Ok], 254.0f);
  } else {
    DrawCaption(btn1text, 189.0f);
    DrawCaption(btn2text, 323.0f);
  }
  return 0;
}

int32_t Msgbox::click() {
  DebugLog("messagebox: click!");
  PlaceCorner();
  if (!drawnSinceInit) return 0;
  TrackPointer();
  if (justOk != 0) {
    if (over1 == 1) {
      Sound::Play(assets.clickSound);
      done = 1;
      state = 0;
      retval = 1;
    }
    return 0;
  }
  if (over1 == 1) {
    Sound::Play(assets.clickSound);
    done = 1;
    retval = 1;
  } else if (over2 == 1) {
    Sound::Play(assets.clickSound);
    done = 1;
    retval = 0;
  }
  return 0;
}

int32_t Msgbox::free() {
  img = nullptr;
  state = 0;
  done = 0;
  return 0;
}
