// The options dialog: resources, sliding, the controls, the display switch and the change of
// language with the rebuilding of every text baked from the old one.
#include "ui/options.h"

#include <cmath>
#include <string>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "shell/msgid.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "shell/assets.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/pointer.h"
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

platform::FontRef TOptions::diagFont;
platform::ImageRef TOptions::dialogImg;
platform::ImageRef TOptions::selectImg;
platform::ImageRef TOptions::checkImg;
int32_t TOptions::reset = 0;
int32_t TOptions::draggingMus = 0;
int32_t TOptions::draggingFx = 0;
float TOptions::posX = 0.0f;
float TOptions::posY = 0.0f;
int32_t TOptions::state = 0;
void (*TOptions::titleLanguageChanged)() = nullptr;
void (*TOptions::closed)() = nullptr;
int32_t TOptions::curLang = 0;

namespace {

constexpr float kShownTop = 148.0f;      // design y of the panel's top while shown
constexpr float kSlideSpeed = 0.605f;    // design units per millisecond
constexpr float kTrack = 258.0f;         // knob travel along a slider, design units
constexpr float kKnobLeft = 74.0f;       // knob's handle x at volume 0

// Display pixel of a panel offset.
float PX(float u) { return TOptions::posX + u * video::display.XScale; }
float PY(float v) { return TOptions::posY + v * video::display.YScale; }

// The pointer inside the panel box (u0, v0)-(u1, v1), both edges included.
bool Over(float u0, float v0, float u1, float v1) {
  return PointerInPixels(PX(u0), PY(v0), PX(u1), PY(v1));
}

// The language line: its label, the name shown for a choice, and the whole line as measured.
std::string LangLabel() { return sMsg[int64_t(Translation::st.numMsg) - Translation::st.numLang - 2]; }
std::string LangName(int32_t choice) {
  return sMsg[int64_t(Translation::st.numMsg) - Translation::st.numLang + choice];
}
std::string LangLine() { return LangLabel() + ":  " + LangName(TOptions::curLang); }

// Left x of a text of width w centred on the panel.
float Centred(float w) { return TOptions::posX + (400.0f * video::display.XScale - w) / 2.0f; }

// The language line's left x and width in the dialog font.
void LangExtent(float& left, float& width) {
  FontRef saved = GetImageFont();
  SetImageFont(TOptions::diagFont);
  width = static_cast<float>(TextWidth(LangLine()));
  SetImageFont(saved);
  left = Centred(width);
}

enum class Control { None, FullScreen, FreeTiles, Language, Close };

Control ControlUnderPointer() {
  if (Over(116, 173, 145, 201)) return Control::FullScreen;
  if (Over(116, 208, 145, 236)) return Control::FreeTiles;
  float left = 0, width = 0;
  LangExtent(left, width);
  const float mx = static_cast<float>(MouseX()), my = static_cast<float>(MouseY());
  if (mx >= left && mx <= left + width && my >= PY(249) && my <= PY(267)) return Control::Language;
  if (Over(146, 287, 254, 315)) return Control::Close;
  return Control::None;
}

// Window <-> full screen. The panel keeps its pixel top; its left edge follows at the next update.
void SwitchDisplay(int32_t inGame) {
  if (video::display.ScreenBpp != 0) {
    int32_t w = 0, h = 0;
    video::WindowSizeFor(DesktopHeight(0), w, h);
    Delay(100);
    video::ResetGraphics(w, h);
  } else {
    CloseGraphics(video::display.MyGraphics);
    EndGraphics();
    video::display.MyGraphics.reset();
    Delay(100);
    video::SetupVideo(-1, -1, -1, -1);
  }
  if (inGame == 0) tParticleSystem::freeEmitters();
  else Candle::fixpos();
  TOptions::reset = 1;
}

// The rule-set names from the loaded table; a name the table lacks keeps its text.
void RefreshRuleSetNames() {
  static const int kNames[NUM_ESTILOS] = {msg::Classic, msg::FreeCells, msg::GoldenPair, msg::MakeTen, msg::Search};
  for (int i = 0; i < NUM_ESTILOS; ++i)
    if (kNames[i] < sMsg.size()) estilos[i] = sMsg[kNames[i]];
}

// Loads the chosen language and rebuilds what holds texts of the old one.
void ApplyLanguage(int32_t inGame) {
  gameConfig.language = TOptions::curLang;
  Translation::selectLanguage(gameConfig.language);
  if (inGame != 0) {
    if (Menu && Menu->state != 0) Menu->ResetText();
    BakeBanners();
    if (btnUndo) btnUndo->hint = sMsg[msg::HintUndo];
    if (btnHint) btnHint->hint = sMsg[msg::HintShowPair];
    if (btnShuffle) btnShuffle->hint = sMsg[msg::HintShuffle];
    if (btnRestart) btnRestart->hint = sMsg[msg::HintRestart];
    RefreshRuleSetNames();
  } else {
    RefreshRuleSetNames();
    if (TOptions::titleLanguageChanged) TOptions::titleLanguageChanged();
  }
}

void Click(Control c, int32_t inGame) {
  switch (c) {
    case Control::FullScreen:
      SwitchDisplay(inGame);
      break;
    case Control::FreeTiles:
      if (curPlayer) curPlayer->showFreeTiles = curPlayer->showFreeTiles == 0 ? 1 : 0;
      break;
    case Control::Language:
      TOptions::curLang += 1;
      if (TOptions::curLang >= Translation::st.numLang) TOptions::curLang = -1;
      break;
    case Control::Close:
      TOptions::state = 3;
      if (TOptions::curLang != gameConfig.language) ApplyLanguage(inGame);
      break;
    case Control::None:
      break;
  }
}

// A knob held by the pointer: the volume under the pointer's x, 0..1.
float KnobVolume() {
  float v = (static_cast<float>(MouseX()) - PX(kKnobLeft)) / video::display.XScale;
  if (!(v >= 0.0f)) v = 0.0f;
  if (v > kTrack) v = kTrack;
  return v / kTrack;
}

}  // namespace

int32_t TOptions::Load() {
  diagFont = nullptr;
  diagFont = LoadImageFont(program.dataPath + "data/fonts/seag.ttf", static_cast<int>(18.0f * video::display.YScale), SMOOTHFONT);
  dialogImg = nullptr;
  dialogImg = LoadImage(program.dataPath + "data/gui/optionsbg.png", 3);
  selectImg = nullptr;
  selectImg = LoadImage(program.dataPath + "data/gui/selector.png", 3);
  SetImageHandle(selectImg, 24, 21);
  checkImg = nullptr;
  checkImg = LoadImage(program.dataPath + "data/gui/check.png", 3);
  state = 0;
  posX = static_cast<float>(video::display.ScreenLeft) + 200.0f * video::display.XScale;
  posY = static_cast<float>(video::display.ScreenHeight);
  return 0;
}

int32_t TOptions::free() {
  diagFont = nullptr;
  dialogImg = nullptr;
  selectImg = nullptr;
  checkImg = nullptr;
  return 0;
}

int32_t TOptions::mouse_down() { return 0; }

int32_t TOptions::update(float ms, int32_t inGame) {
  reset = 0;
  posX = static_cast<float>(video::display.ScreenLeft) + 200.0f * video::display.XScale;
  const float shown = static_cast<float>(video::display.ScreenTop) + kShownTop * video::display.YScale;
  const float hidden = static_cast<float>(video::display.ScreenTop + video::display.ScreenHeight);
  switch (state) {
    case 1: {
      curLang = gameConfig.language;
      const float top = posY - kSlideSpeed * video::display.YScale * ms;
      if (top < shown) {
        posY = shown;
        state = 2;
      } else {
        posY = top;
      }
      break;
    }
    case 2: {
      // The control where the click lands (the pointer read after the press).
      if (MouseHit(1) != 0) {
        const Control over = ControlUnderPointer();
        if (over != Control::None) {
          Sound::Play(assets.clickSound);
          Click(over, inGame);
        }
      }
      break;
    }
    case 3: {
      const float top = posY + kSlideSpeed * video::display.YScale * ms;
      if (top > hidden) {
        posY = hidden;
        state = 0;
        if (TOptions::closed) TOptions::closed();
        gameConfig.save();
      } else {
        posY = top;
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

int32_t TOptions::draw(const SoundRef& music) {
  const float xs = video::display.XScale, ys = video::display.YScale;
  SetScale(xs, ys);
  SetColor(255, 255, 255);
  SetBlend(SOLIDBLEND);
  DrawImage(dialogImg, posX, posY, 0);
  SetBlend(ALPHABLEND);
  SetScale(1, 1);

  const bool closeLit = Over(145, 287, 253, 315);
  float km = kTrack * Sound::st.MusicVolume;
  float kf = kTrack * Sound::st.fxVolume;

  if (MouseDown(1)) {
    if (draggingMus != 0) {
      Sound::st.MusicVolume = KnobVolume();
      if (music) Sound::SetVolume(music, music->Volume);
      km = kTrack * Sound::st.MusicVolume;
    } else if (draggingFx != 0) {
      Sound::st.fxVolume = KnobVolume();
      kf = kTrack * Sound::st.fxVolume;
    } else {
      if (Over(50 + km, 61, 98 + km, 97)) draggingMus = 1;
      if (draggingMus == 0 && Over(50 + kf, 124, 98 + kf, 160)) draggingFx = 1;
    }
  } else {
    if (draggingFx != 0) Sound::Play(assets.firew1Sound);
    draggingMus = 0;
    draggingFx = 0;
  }

  SetAlpha(0.48f);
  if (closeLit) SetColor(64, 64, 64);
  else SetColor(0, 0, 0);
  DrawRect(PX(146), PY(287), 108 * xs, 28 * ys);

  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetImageFont(diagFont);
  auto centred = [](const std::string& text, float v) {
    DrawText(text, Centred(static_cast<float>(TextWidth(text))), PY(v));
  };
  centred(sMsg[msg::MusicVolume], 40);
  centred(sMsg[msg::EffectsVolume], 103);
  DrawText(sMsg[msg::FullScreen], PX(155), PY(177));
  DrawText(sMsg[msg::DimBlocked], PX(155), PY(212));

  const std::string label = LangLabel();
  const float lineLeft = Centred(static_cast<float>(TextWidth(LangLine())));
  DrawText(label + ":", lineLeft, PY(249));
  SetColor(255, 255, 64);
  DrawText(LangName(curLang), lineLeft + static_cast<float>(TextWidth(label + ":  ")), PY(249));
  SetColor(255, 255, 255);
  centred(sMsg[msg::Ok], 289);

  SetScale(xs, ys);
  DrawImage(selectImg, PX(kKnobLeft + km), PY(78), 0);
  DrawImage(selectImg, PX(kKnobLeft + kf), PY(142), 0);
  if (video::display.ScreenBpp != 0) DrawImage(checkImg, PX(116), PY(173), 0);
  if (curPlayer && curPlayer->showFreeTiles != 0) DrawImage(checkImg, PX(116), PY(208), 0);
  return 0;
}
