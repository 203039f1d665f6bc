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

TOptions::State TOptions::st;

namespace {

constexpr float kShownTop = 148.0f;      // design y of the panel's top while shown
constexpr float kSlideSpeed = 0.605f;    // design units per millisecond
constexpr float kTrack = 258.0f;         // knob travel along a slider, design units
constexpr float kKnobLeft = 74.0f;       // knob's handle x at volume 0

// Display pixel of a panel offset.
float PX(float u) { return TOptions::st.posX + u * video::display.XScale; }
float PY(float v) { return TOptions::st.posY + v * video::display.YScale; }

// The pointer inside the panel box (u0, v0)-(u1, v1), both edges included.
bool Over(float u0, float v0, float u1, float v1) {
  return PointerInPixels(PX(u0), PY(v0), PX(u1), PY(v1));
}

// The language line: its label, the name shown for a choice, and the whole line as measured.
std::string LangLabel() { return sMsg[int64_t(Translation::st.numMsg) - Translation::st.numLang - 2]; }
std::string LangName(int32_t choice) {
  return sMsg[int64_t(Translation::st.numMsg) - Translation::st.numLang + choice];
}
std::string LangLine() { return LangLabel() + ":  " + LangName(TOptions::st.curLang); }

// Left x of a text of width w centred on the panel.
float Centred(float w) { return TOptions::st.posX + (400.0f * video::display.XScale - w) / 2.0f; }

// The language line's left x and width in the dialog font.
void LangExtent(float& left, float& width) {
  FontRef saved = GetImageFont();
  SetImageFont(TOptions::st.diagFont);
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
  if (PointerInPixels(left, PY(249), left + width, PY(267))) return Control::Language;
  if (Over(146, 287, 254, 315)) return Control::Close;
  return Control::None;
}

// Window <-> full screen. The panel keeps its pixel top; its left edge follows at the next update.
void SwitchDisplay(int32_t inGame) {
  if (video::display.ScreenBpp != 0) {
    int32_t w = 0, h = 0;
    video::WindowSize(w, h);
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
  TOptions::st.reset = 1;
}

// Loads the chosen language and rebuilds what holds texts of the old one.
void ApplyLanguage(int32_t inGame) {
  gameConfig.language = TOptions::st.curLang;
  Translation::selectLanguage(gameConfig.language);
  if (inGame != 0) {
    if (gui.Menu && gui.Menu->state != 0) gui.Menu->ResetText();
    BakeBanners();
    SetButtonHints();
    RefreshRuleSetNames();
  } else {
    RefreshRuleSetNames();
    if (TOptions::st.titleLanguageChanged) TOptions::st.titleLanguageChanged();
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
      TOptions::st.curLang += 1;
      if (TOptions::st.curLang >= Translation::st.numLang) TOptions::st.curLang = -1;
      break;
    case Control::Close:
      TOptions::st.state = 3;
      if (TOptions::st.curLang != gameConfig.language) ApplyLanguage(inGame);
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
  st.diagFont = nullptr;
  st.diagFont = LoadImageFont(program.dataPath + "data/fonts/seag.ttf", static_cast<int>(18.0f * video::display.YScale), SMOOTHFONT);
  st.dialogImg = nullptr;
  st.dialogImg = LoadImage(program.dataPath + "data/gui/optionsbg.png", 3);
  st.selectImg = nullptr;
  st.selectImg = LoadImage(program.dataPath + "data/gui/selector.png", 3);
  SetImageHandle(st.selectImg, 24, 21);
  st.checkImg = nullptr;
  st.checkImg = LoadImage(program.dataPath + "data/gui/check.png", 3);
  return park();
}

int32_t TOptions::park() {
  st.state = 0;
  st.posX = static_cast<float>(video::display.ScreenLeft) + 200.0f * video::display.XScale;
  st.posY = static_cast<float>(video::display.ScreenHeight);
  return 0;
}

int32_t TOptions::free() {
  st.diagFont = nullptr;
  st.dialogImg = nullptr;
  st.selectImg = nullptr;
  st.checkImg = nullptr;
  return 0;
}

int32_t TOptions::mouse_down() { return 0; }

int32_t TOptions::update(float ms, int32_t inGame) {
  st.reset = 0;
  st.posX = static_cast<float>(video::display.ScreenLeft) + 200.0f * video::display.XScale;
  const float shown = static_cast<float>(video::display.ScreenTop) + kShownTop * video::display.YScale;
  const float hidden = static_cast<float>(video::display.ScreenTop + video::display.ScreenHeight);
  switch (st.state) {
    case 1: {
      st.curLang = gameConfig.language;
      const float top = st.posY - kSlideSpeed * video::display.YScale * ms;
      if (top < shown) {
        st.posY = shown;
        st.state = 2;
      } else {
        st.posY = top;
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
      const float top = st.posY + kSlideSpeed * video::display.YScale * ms;
      if (top > hidden) {
        st.posY = hidden;
        st.state = 0;
        if (TOptions::st.closed) TOptions::st.closed();
        // The settings, and the profile's free-tile choice, as the dialog leaves them.
        SaveProgress();
      } else {
        st.posY = top;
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
  DrawImage(st.dialogImg, st.posX, st.posY, 0);
  SetBlend(ALPHABLEND);
  SetScale(1, 1);

  const bool closeLit = Over(145, 287, 253, 315);
  float km = kTrack * Sound::st.MusicVolume;
  float kf = kTrack * Sound::st.fxVolume;

  if (MouseDown(1)) {
    if (st.draggingMus != 0) {
      Sound::st.MusicVolume = KnobVolume();
      if (music) Sound::SetVolume(music, music->Volume);
      km = kTrack * Sound::st.MusicVolume;
    } else if (st.draggingFx != 0) {
      Sound::st.fxVolume = KnobVolume();
      kf = kTrack * Sound::st.fxVolume;
    } else {
      if (Over(50 + km, 61, 98 + km, 97)) st.draggingMus = 1;
      if (st.draggingMus == 0 && Over(50 + kf, 124, 98 + kf, 160)) st.draggingFx = 1;
    }
  } else {
    if (st.draggingFx != 0) Sound::Play(assets.firew1Sound);
    st.draggingMus = 0;
    st.draggingFx = 0;
  }

  SetAlpha(0.48f);
  if (closeLit) SetColor(64, 64, 64);
  else SetColor(0, 0, 0);
  DrawRect(PX(146), PY(287), 108 * xs, 28 * ys);

  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetImageFont(st.diagFont);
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
  DrawText(LangName(st.curLang), lineLeft + static_cast<float>(TextWidth(label + ":  ")), PY(249));
  SetColor(255, 255, 255);
  centred(sMsg[msg::Ok], 289);

  SetScale(xs, ys);
  DrawImage(st.selectImg, PX(kKnobLeft + km), PY(78), 0);
  DrawImage(st.selectImg, PX(kKnobLeft + kf), PY(142), 0);
  if (video::display.ScreenBpp != 0) DrawImage(st.checkImg, PX(116), PY(173), 0);
  if (curPlayer && curPlayer->showFreeTiles != 0) DrawImage(st.checkImg, PX(116), PY(208), 0);
  return 0;
}
