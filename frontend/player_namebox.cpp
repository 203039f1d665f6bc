// The name entry box: opening, key reading, drawing with the blinking caret, OK and Cancel.
#include "frontend/player_namebox.h"

#include <cstdlib>

#include "shell/msgid.h"
#include "ui/options.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/sound.h"
#include "shell/textentry.h"
#include "shell/translation.h"
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

std::string InputBox::texto;
int32_t InputBox::maxSize = 0;
platform::ImageRef InputBox::image;
int32_t InputBox::state = 0;
int32_t InputBox::blink = 0;
int64_t InputBox::blinkTime = 0;
float InputBox::dx = 0.0f;
float InputBox::dy = 0.0f;
std::string InputBox::titleTxt;
int32_t InputBox::over1 = 0;
int32_t InputBox::over2 = 0;

namespace {

// The accented letters and the space that a name may hold besides digits and plain letters.
constexpr int kExtra[] = {32,  225, 233, 237, 243, 250, 227, 245, 226, 234, 238, 244, 251, 193,
                          201, 205, 211, 218, 195, 213, 194, 202, 206, 212, 219, 231, 199};

bool PlainAlnum(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool Extra(int c) {
  for (int e : kExtra)
    if (c == e) return true;
  return false;
}

// The plain letter under an accented Latin letter (Latin-1 and Latin Extended-A), or 0. Each range
// starts on a capital; Latin-1 capitals and small letters lie 32 apart, the extended ones alternate.
int BaseLetter(int c) {
  struct Range {
    int first, last;
    char base;
  };
  static constexpr Range kLatin1[] = {{0xC0, 0xC5, 'A'}, {0xC8, 0xCB, 'E'}, {0xCC, 0xCF, 'I'}, {0xD0, 0xD0, 'D'},
                                      {0xD1, 0xD1, 'N'}, {0xD2, 0xD6, 'O'}, {0xD8, 0xD8, 'O'}, {0xD9, 0xDC, 'U'},
                                      {0xDD, 0xDD, 'Y'}};
  static constexpr Range kExtended[] = {
      {0x100, 0x105, 'A'}, {0x106, 0x10D, 'C'}, {0x10E, 0x111, 'D'}, {0x112, 0x11B, 'E'}, {0x11C, 0x123, 'G'},
      {0x124, 0x127, 'H'}, {0x128, 0x131, 'I'}, {0x134, 0x135, 'J'}, {0x136, 0x137, 'K'}, {0x139, 0x142, 'L'},
      {0x143, 0x148, 'N'}, {0x14C, 0x151, 'O'}, {0x154, 0x159, 'R'}, {0x15A, 0x161, 'S'}, {0x162, 0x167, 'T'},
      {0x168, 0x173, 'U'}, {0x174, 0x175, 'W'}, {0x176, 0x177, 'Y'}, {0x179, 0x17E, 'Z'}};
  if (c == 0xFF) return 'y';
  if (c == 0x178) return 'Y';
  for (const Range& r : kLatin1) {
    if (c >= r.first && c <= r.last) return r.base;
    if (c >= r.first + 32 && c <= r.last + 32) return r.base + 32;
  }
  for (const Range& r : kExtended)
    if (c >= r.first && c <= r.last) return (c - r.first) % 2 == 0 ? r.base : r.base + 32;
  return 0;
}

std::string TrimSpaces(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// Confirms the text when it is not blank.
void Confirm() {
  const std::string name = TrimSpaces(InputBox::texto);
  if (name.empty()) return;
  InputBox::texto = name;
  InputBox::state = 4;
}

float BX(float u) { return InputBox::dx + u * video::display.XScale; }
float BY(float v) { return InputBox::dy + v * video::display.YScale; }

// OK and Cancel under the pointer where it is now (for the look and for a click alike).
void TrackPointer() {
  InputBox::over1 = 0;
  InputBox::over2 = 0;
  const float mx = static_cast<float>(MouseX()), my = static_cast<float>(MouseY());
  if (my >= BY(163) && my <= BY(191)) {
    if (mx >= BX(135) && mx <= BX(243)) InputBox::over1 = 1;
    if (mx >= BX(269) && mx <= BX(377)) InputBox::over2 = 1;
  }
}

void DrawButton(float left, int32_t hover) {
  if (hover == 1) SetColor(64, 64, 64);
  else SetColor(0, 0, 0);
  DrawRect(BX(left), BY(163), 108 * video::display.XScale, 28 * video::display.YScale);
}

void DrawCaption(const std::string& text, float centre) {
  const float w = static_cast<float>(TextWidth(fixString(text)));
  DrawText(text, BX(centre) - w / 2.0f, BY(165));
}

}  // namespace

bool InputBox::admits(int code) { return PlainAlnum(code) || Extra(code); }

int32_t InputBox::Load() {
  image = nullptr;
  image = LoadImage(program.dataPath + "data/gui/msgbox.png", -1);
  return 0;
}

int32_t InputBox::free() {
  image = nullptr;
  return 0;
}

int32_t InputBox::init(const std::string& caption, int32_t size) {
  texto.clear();
  // Letters typed before the box opened, and a dead key left pending, belong to no name.
  FlushChars();
  read_again = 0;
  if (!image) Load();
  maxSize = size;
  blink = 0;
  blinkTime = MilliSecs64();
  dx = static_cast<float>(video::display.ScreenLeft) + 146.5f * video::display.XScale;
  dy = static_cast<float>(video::display.ScreenTop) + 194.0f * video::display.YScale;
  titleTxt = caption;
  state = 2;
  return 0;
}

int32_t InputBox::update(float /*ms*/) {
  if (state == 2) readkey();
  return 0;
}

int32_t InputBox::readkey() {
  // Every character typed since the last frame, in order, before this frame's Enter: a slow frame,
  // a paste or an input method can bring a whole name at once. One clack for the frame's letters.
  bool took = false;
  do {
    int c = GetChar_Linux();
    // A letter the desktop composed that the box refuses falls back to its plain letter, as the
    // box's own dead-key rule gives (dead tilde, then n: n).
    if (!admits(c) && admits(BaseLetter(c))) c = BaseLetter(c);
    if (static_cast<int64_t>(texto.size()) < maxSize && admits(c)) {
      texto += static_cast<char>(c);
      took = true;
    }
  } while (QueuedChars() > 0);
  if (took) Sound::Play(assets.tileSound);
  if (KeyHit(KEY_BACKSPACE) != 0) {
    if (!texto.empty()) texto.pop_back();
    Sound::Play(assets.tileSound);
  }
  if (KeyHit(KEY_ENTER) != 0) {
    Sound::Play(assets.clickSound);
    Confirm();
  }
  return 0;
}

int32_t InputBox::draw() {
  if (state != 2) return 0;
  SetScale(video::display.XScale, video::display.YScale);
  DrawImage(image, dx, dy, 0);
  SetScale(1, 1);
  SetImageFont(TOptions::diagFont);
  DrawText(titleTxt, BX(80), BY(62));

  SetColor(0, 0, 0);
  SetAlpha(0.6f);
  DrawRect(BX(80), BY(89), 353 * video::display.XScale, 34 * video::display.YScale);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);

  const int64_t now = MilliSecs64();
  if (std::llabs(now - blinkTime) > 50) {
    blink = blink == 0 ? 1 : 0;
    blinkTime = now;
  }
  DrawText(blink == 0 ? texto + "|" : texto, BX(92), BY(93));

  TrackPointer();

  SetAlpha(0.48f);
  DrawButton(135, over1);
  DrawButton(269, over2);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  DrawCaption(sMsg[msg::Ok], 189);
  DrawCaption(sMsg[msg::Cancel], 323);
  return 0;
}

int32_t InputBox::click() {
  DebugLog("tamanho do texto:" + std::to_string(TrimSpaces(texto).size()));
  TrackPointer();
  if (over2 == 1) {
    texto.clear();
    state = 0;
    return 0;
  }
  if (over1 == 1) Confirm();
  return 0;
}
