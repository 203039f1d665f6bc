// The memory game's pause menu: a modal loop over a small blurred snapshot of the cards, with the
// menu panel, the options dialog and the memory help it opens. The candle is held while it runs.
#include <algorithm>

#include "adventure/memory.h"
#include "ui/options.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "ui/candle.h"
#include "play/game.h"
#include "ui/menu.h"
#include "play/pause.h"
#include "play/tutorial.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/video/video.h"
#include "shell/pacing.h"

using namespace platform;
namespace video = bv::video;

namespace {

constexpr int kSnap = 128;

using Snapshot = PauseSnapshot;

// Draws the cards and interface into the 128 x 128 corner with the letter-box narrowed for it,
// then blurs the picture in two passes. The letter-box is put back exactly.
Snapshot TakeSnapshot() {
  Snapshot s;
  const float xs = video::display.XScale, ys = video::display.YScale;
  const int32_t w = video::display.ScreenWidth, h = video::display.ScreenHeight;
  video::display.XScale = static_cast<float>(kSnap) / 800.0f;
  video::display.YScale = static_cast<float>(kSnap) / 600.0f;
  video::display.ScreenWidth = kSnap;
  video::display.ScreenHeight = kSnap;
  const int32_t left = video::display.ScreenLeft, top = video::display.ScreenTop;
  video::display.ScreenLeft = 0;
  video::display.ScreenTop = 0;
  SetScale(video::display.XScale, video::display.YScale);
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  DrawImage(assets.bkg, 0, 0, 0);
  DrawMemoryTiles();
  DrawMemGUI(0, 1);
  Candle::pause();
  s.plain = CreateImage(kSnap, kSnap, 1, 2);
  GrabImage(s.plain, 0, 0);

  SetScale(1, 1);
  auto blur = [&](const ImageRef& base, float off) {
    ImageRef out = CreateImage(kSnap, kSnap, 1, 2);
    SetAlpha(1.0f);
    SetBlend(SOLIDBLEND);
    DrawImage(base, 0, 0, 0);
    SetBlend(ALPHABLEND);
    SetAlpha(0.5f);
    DrawImage(s.plain, -off, -off, 0);
    DrawImage(s.plain, off, off, 0);
    SetAlpha(1.0f);
    GrabImage(out, 0, 0);
    return out;
  };
  s.soft = blur(s.plain, 0.15f);
  s.blurred = blur(s.soft, 0.3f);

  video::display.XScale = xs;
  video::display.YScale = ys;
  video::display.ScreenWidth = w;
  video::display.ScreenHeight = h;
  video::display.ScreenLeft = left;
  video::display.ScreenTop = top;
  SetScale(xs, ys);
  SetBlend(SOLIDBLEND);
  return s;
}

// The board picture over the play area, solid, at the design scale.
void DrawBoardPicture() {
  const float left = static_cast<float>(video::display.ScreenLeft), top = static_cast<float>(video::display.ScreenTop);
  SetScale(video::display.XScale, video::display.YScale);
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  DrawImage(assets.bkg, left, top, 0);
}

void Frame(const Snapshot& s, int32_t fadeLevel, bool dialogs) {
  DrawBoardPicture();
  if (fadeLevel > 150) DrawMemoryTiles();
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  SetBlend(ALPHABLEND);
  DrawMemGUI(0, 0);

  DrawPauseOverlay(s, fadeLevel);
  if (dialogs) {
    TOptions::draw(assets.gameMusic);
    TTutorial::draw();
  }
  WidescreenFix(0);
  SetScale(video::display.XScale, video::display.YScale);
  DrawImage(assets.pointer, static_cast<float>(MouseX()), static_cast<float>(MouseY()), 0);
  Flip(0);
  Delay(1);
  WaitFrameTick();
}

// The fade to black of the leaving entries over the paused picture (about 1.2 s).
void FadeOut(const ImageRef& picture) {
  float cover = 0.0f;
  while (cover <= 1.2f) {
    const int64_t t0 = MilliSecs64();
    DrawBoardPicture();
    SetBlend(ALPHABLEND);
    DrawMemGUI(0, 0);
    DrawPauseFadeOverlay(picture);
    WidescreenFix(0);
    SetScale(video::display.XScale, video::display.YScale);
    DrawImage(assets.pointer, static_cast<float>(MouseX()), static_cast<float>(MouseY()), 0);
    DrawPauseFadeCover(cover);
    Flip(0);
    Delay(1);
    WaitFrameTick();
    cover += static_cast<float>(MilliSecs64() - t0) * 0.001f;
  }
}

}  // namespace

int32_t renderSmall_Memory(int32_t openMode) {
  const Snapshot snap = TakeSnapshot();
  int32_t fadeLevel = openMode == -1 ? 250 : 100;
  int32_t result = 0;
  bool open = true;
  while (open) {
    const int64_t t0 = MilliSecs64();
    Frame(snap, fadeLevel, true);
    const float ms = static_cast<float>(MilliSecs64() - t0);
    if (Menu) Menu->update(static_cast<int32_t>(ms));
    TOptions::update(ms, 1);
    TTutorial::update(ms);
    fadeLevel = std::max(fadeLevel - 5, 100);
    if (TOptions::state == 0 && TTutorial::state == 0 && Menu && Menu->state == MENU_DIALOG)
      Menu->state = MENU_OPEN;

    if (MouseHit(1) != 0 && Menu) {
      const int32_t r = Menu->click(MouseX(), MouseY());
      if ((r == Menu->numOptions && Menu->state == MENU_OPEN) || (r == 999 && Menu->state == MENU_CLOSING)) {
        Menu->state = MENU_CLOSING;
        open = false;
      } else if (r == 0) {
        exitMemGame = 1;
        FadeOut(snap.blurred);
        Menu->state = MENU_CLOSED;
        Candle::resume();
        return PAUSE_LEAVE;
      } else if (r == 1) {
        FadeOut(snap.blurred);
        Menu->state = MENU_CLOSED;
        ReleaseGame(1);
        exitMemGame = 1;
        Candle::resume();
        return PAUSE_RELEASED;
      } else if (r == 2) {
        TOptions::state = 1;
        Menu->state = MENU_DIALOG;
      } else if (r == 3) {
        Menu->state = MENU_DIALOG;
        TTutorial::init(1, 1);
        TTutorial::state = 1;
      }
    }
    if (open && KeyHit(KEY_ESCAPE) != 0 && Menu && Menu->state == MENU_OPEN) {
      Menu->state = MENU_CLOSING;
      open = false;
    }
    if (AppTerminate()) {
      if (Menu) Menu->state = MENU_CLOSED;
      program.force_gexit = 1;
      Candle::resume();
      return PAUSE_QUIT;
    }
  }
  while (KeyDown(KEY_ESCAPE) || MouseDown(1)) Delay(10);
  while (fadeLevel < 250 || (Menu && Menu->state > 0)) {
    const int64_t t0 = MilliSecs64();
    fadeLevel = std::min(fadeLevel + 8, 250);
    Frame(snap, fadeLevel, false);
    if (Menu) Menu->update(static_cast<int32_t>(MilliSecs64() - t0));
  }
  Candle::resume();
  return result;
}
