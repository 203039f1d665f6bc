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
#include "shell/video/pointer.h"
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

InputBox::State InputBox::st;

namespace {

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
  const std::string name = TrimSpaces(InputBox::st.texto);
  if (name.empty()) return;
  InputBox::st.texto = name;
  InputBox::st.state = 4;
}

float BX(float u) { return InputBox::st.dx + u * video::display.XScale; }
float BY(float v) { return InputBox::st.dy + v * video::display.YScale; }

// OK and Cancel under the pointer where it is now (for the look and for a click alike).
void TrackPointer() {
  InputBox::st.over1 = 0;
  InputBox::st.over2 = 0;
  if (PointerInPixels(BX(135), BY(163), BX(243), BY(191))) InputBox::st.over1 = 1;
  if (PointerInPixels(BX(269), BY(163), BX(377), BY(191))) InputBox::st.over2 = 1;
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

bool InputBox::admits(int code) { return NameBoxAdmits(code); }

int32_t InputBox::Load() {
  st.image = nullptr;
  st.image = LoadImage(program.dataPath + "data/gui/msgbox.png", -1);
  return 0;
}

int32_t InputBox::free() {
  st.image = nullptr;
  return 0;
}

int32_t InputBox::init(const std::string& caption, int32_t size) {
  st.texto.clear();
  // Letters typed before the box opened, and a dead key left pending, belong to no name.
  FlushChars();
  read_again = 0;
  if (!st.image) Load();
  st.maxSize = size;
  st.blink = 0;
  st.blinkTime = MilliSecs64();
  st.dx = static_cast<float>(video::display.ScreenLeft) + 146.5f * video::display.XScale;
  st.dy = static_cast<float>(video::display.ScreenTop) + 194.0f * video::display.YScale;
  st.titleTxt = caption;
  st.state = 2;
  return 0;
}

int32_t InputBox::update(float /*ms*/) {
  if (st.state == 2) readkey();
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
    if (static_cast<int64_t>(st.texto.size()) < st.maxSize && admits(c)) {
      st.texto += static_cast<char>(c);
      took = true;
    }
  } while (QueuedChars() > 0);
  if (took) Sound::Play(assets.tileSound);
  if (KeyHit(KEY_BACKSPACE) != 0) {
    if (!st.texto.empty()) st.texto.pop_back();
    Sound::Play(assets.tileSound);
  }
  if (KeyHit(KEY_ENTER) != 0) {
    Sound::Play(assets.clickSound);
    Confirm();
  }
  return 0;
}

int32_t InputBox::draw() {
  if (st.state != 2) return 0;
  SetScale(video::display.XScale, video::display.YScale);
  DrawImage(st.image, st.dx, st.dy, 0);
  SetScale(1, 1);
  SetImageFont(TOptions::st.diagFont);
  DrawText(st.titleTxt, BX(80), BY(62));

  SetColor(0, 0, 0);
  SetAlpha(0.6f);
  DrawRect(BX(80), BY(89), 353 * video::display.XScale, 34 * video::display.YScale);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);

  const int64_t now = MilliSecs64();
  if (std::llabs(now - st.blinkTime) > 50) {
    st.blink = st.blink == 0 ? 1 : 0;
    st.blinkTime = now;
  }
  DrawText(st.blink == 0 ? st.texto + "|" : st.texto, BX(92), BY(93));

  TrackPointer();

  SetAlpha(0.48f);
  DrawButton(135, st.over1);
  DrawButton(269, st.over2);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  DrawCaption(sMsg[msg::Ok], 189);
  DrawCaption(sMsg[msg::Cancel], 323);
  return 0;
}

int32_t InputBox::click() {
  DebugLog("tamanho do texto:" + std::to_string(TrimSpaces(st.texto).size()));
  TrackPointer();
  if (st.over2 == 1) {
    st.texto.clear();
    st.state = 0;
    return 0;
  }
  if (st.over1 == 1) Confirm();
  return 0;
}
