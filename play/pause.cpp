// The pause menu loop over the blurred board snapshot, and the fade to black of its leaving entries.
#include "play/pause.h"

#include <algorithm>
#include <functional>

#include "board/draw.h"
#include "board/model.h"
#include "ui/options.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "ui/candle.h"
#include "play/game.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "ui/selecttiles.h"
#include "play/tutorial.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/tables.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/suspension.h"

using namespace platform;
namespace video = bv::video;

namespace {

constexpr int kSnap = 128;

// The three 128 x 128 pictures of a paused screen: as grabbed, softened and blurred. Each is drawn
// over the whole play area from a scaled copy the size of the play area; they are shown one at a
// time, so only the one shown holds its copy: when another is shown, the last one's copy goes
// (it is made again, the same pixels, when that picture is shown again).
struct Snapshot {
  ImageRef plain, soft, blurred;
  ImageRef shown;   // the picture shown last

  const ImageRef& show(const ImageRef& picture) {
    if (shown && shown != picture) LetCopiesGo(shown);
    shown = picture;
    return picture;
  }
};

// Holds the letter-box globals for the length of a snapshot and puts them back exactly.
class LetterBoxGuard {
 public:
  LetterBoxGuard()
      : xs_(video::display.XScale), ys_(video::display.YScale), w_(video::display.ScreenWidth), h_(video::display.ScreenHeight),
        left_(video::display.ScreenLeft), top_(video::display.ScreenTop) {}
  ~LetterBoxGuard() {
    video::display.XScale = xs_;
    video::display.YScale = ys_;
    video::display.ScreenWidth = w_;
    video::display.ScreenHeight = h_;
    video::display.ScreenLeft = left_;
    video::display.ScreenTop = top_;
    SetScale(video::display.XScale, video::display.YScale);
  }
  LetterBoxGuard(const LetterBoxGuard&) = delete;
  LetterBoxGuard& operator=(const LetterBoxGuard&) = delete;

 private:
  float xs_, ys_;
  int32_t w_, h_, left_, top_;
};

// Draws the screen's scene into the 128 x 128 corner of the back buffer and blurs it in two passes.
Snapshot TakeSnapshot(const std::function<void()>& scene) {
  Snapshot s;
  LetterBoxGuard guard;
  video::display.XScale = static_cast<float>(kSnap) / 800.0f;
  video::display.YScale = static_cast<float>(kSnap) / 600.0f;
  video::display.ScreenWidth = kSnap;
  video::display.ScreenHeight = kSnap;
  video::display.ScreenLeft = 0;
  video::display.ScreenTop = 0;

  scene();

  s.plain = CreateImage(kSnap, kSnap, 1, 2);
  GrabImage(s.plain, 0, 0);

  s.soft = CreateImage(kSnap, kSnap, 1, 2);
  SetScale(1, 1);
  SetAlpha(1.0f);
  SetBlend(SOLIDBLEND);
  DrawImage(s.plain, 0, 0, 0);
  SetBlend(ALPHABLEND);
  SetAlpha(0.5f);
  DrawImage(s.plain, -0.15f, -0.15f, 0);
  DrawImage(s.plain, 0.15f, 0.15f, 0);
  GrabImage(s.soft, 0, 0);

  SetAlpha(1.0f);
  SetBlend(SOLIDBLEND);
  SetScale(1, 1);
  s.blurred = CreateImage(kSnap, kSnap, 1, 2);
  DrawImage(s.soft, 0, 0, 0);
  SetBlend(ALPHABLEND);
  SetAlpha(0.5f);
  DrawImage(s.plain, -0.3f, -0.3f, 0);
  DrawImage(s.plain, 0.3f, 0.3f, 0);
  SetAlpha(1.0f);
  SetBlend(SOLIDBLEND);
  GrabImage(s.blurred, 0, 0);
  return s;
}

void DrawPointer() {
  SetScale(video::display.XScale, video::display.YScale);
  DrawGamePointer();
}

// The play area darkened at alpha, then the menu panel over it.
void DarkenUnderMenu(float alpha) {
  const float left = static_cast<float>(video::display.ScreenLeft), top = static_cast<float>(video::display.ScreenTop);
  SetAlpha(alpha);
  SetColor(0, 0, 0);
  SetScale(1, 1);
  DrawRect(left, top, static_cast<float>(video::display.ScreenWidth), static_cast<float>(video::display.ScreenHeight));
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  if (gui.Menu) gui.Menu->Draw();
}

// Over a paused screen: the warm-tinted snapshot chosen by fadeLevel (250 plain .. 0 blurred), the
// particles, the darkening and the menu panel.
void DrawPauseOverlay(Snapshot& s, int32_t fadeLevel) {
  const float left = static_cast<float>(video::display.ScreenLeft), top = static_cast<float>(video::display.ScreenTop);
  SetColor(255, 200, 100);
  SetBlend(ALPHABLEND);
  SetScale(static_cast<float>(video::display.ScreenWidth) / kSnap, static_cast<float>(video::display.ScreenHeight) / kSnap);
  if (fadeLevel >= 200) {
    SetAlpha(1.0f - static_cast<float>(fadeLevel - 200) / 50.0f);
    DrawImage(s.show(s.plain), left, top, 0);
  } else if (fadeLevel > 150) {
    SetAlpha(1.0f);
    DrawImage(s.show(s.soft), left, top, 0);
  } else {
    SetAlpha(1.0f);
    DrawImage(s.show(s.blurred), left, top, 0);
  }
  tParticleSystem::draw();

  DarkenUnderMenu(1.0f - static_cast<float>(fadeLevel) / 250.0f);
}

// The same during a leaving fade: one picture drawn softly three times, darkened, with the panel.
void DrawPauseFadeOverlay(const ImageRef& picture) {
  const float left = static_cast<float>(video::display.ScreenLeft), top = static_cast<float>(video::display.ScreenTop);
  SetColor(255, 200, 100);
  SetBlend(ALPHABLEND);
  SetScale(static_cast<float>(video::display.ScreenWidth) / kSnap, static_cast<float>(video::display.ScreenHeight) / kSnap);
  SetAlpha(0.45f);
  DrawImage(picture, left, top, 0);
  DrawImage(picture, left - 1.75f * video::display.XScale, top - 1.75f * video::display.YScale, 0);
  DrawImage(picture, left + 1.75f * video::display.XScale, top + 1.75f * video::display.YScale, 0);
  tParticleSystem::draw();

  DarkenUnderMenu(0.6f);
}

// The black cover of a fade-out over the play area, at alpha cover (at most 1); leaves the design
// scale, alpha 1 and white.
void DrawPauseFadeCover(float cover) {
  const float left = static_cast<float>(video::display.ScreenLeft), top = static_cast<float>(video::display.ScreenTop);
  SetScale(1, 1);
  SetColor(0, 0, 0);
  SetAlpha(std::min(cover, 1.0f));
  DrawRect(left, top, 800.0f * video::display.XScale, 600.0f * video::display.YScale);
  SetScale(video::display.XScale, video::display.YScale);
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
}

// Everything below the pointer and the dialogs stays the same from frame to frame while the menu
// rests (or fades out): the backdrop, the paused picture, the darkening and the panel are drawn as a
// resting layer, seen between the display's bars, which are drawn over it every frame: at rest it
// holds its pixels, not the copies of the backdrop and the picture beside them.
void BeginPausedPicture() {
  BeginStillLayer(StillLayer::resting);
  if (video::display.ScreenLeft > 0)
    SetStillLayerSeen(video::display.ScreenLeft, 0, GraphicsWidth() - 2 * video::display.ScreenLeft - 1,
                      GraphicsHeight());
}

// Whether the open menu's lit entry, the one under the pointer as the frame was drawn, leaves it.
bool LeavingEntryLit(const PauseScreen& screen) {
  if (!gui.Menu || gui.Menu->state != MENU_OPEN) return false;
  const int32_t lit = gui.Menu->selOption;
  if (lit < 0 || lit >= gui.Menu->numOptions || lit >= static_cast<int32_t>(screen.entries.size())) return false;
  const PauseEntry entry = screen.entries[static_cast<size_t>(lit)];
  return entry == PauseEntry::Leave || entry == PauseEntry::LeaveClosing || entry == PauseEntry::Release;
}

// One frame of the menu over the snapshot; dialogs only while the menu is open for input.
void MenuFrame(const PauseScreen& screen, Snapshot& s, int32_t fadeLevel, bool dialogs) {
  BeginPausedPicture();
  screen.backdrop(fadeLevel > 150);

  DrawPauseOverlay(s, fadeLevel);
  EndStillLayer();
  if (dialogs) {
    TOptions::draw(assets.gameMusic);
    TTutorial::draw();
    if (screen.tileSets) SelectTilesDialog::draw();
  }
  WidescreenFix(0);
  DrawPointer();
  EndFrame(FramePace::FlipRestTick);
}

// The fade to black of the leaving entries over the paused picture (about 1.2 s).
void FadeOut(const PauseScreen& screen, const ImageRef& picture) {
  // The menu's kept pixels are not the fade's (its picture is drawn three times), which is drawn
  // whole first: they go before its copies are made again.
  DropStillLayer();
  float cover = 0.0f;
  while (true) {
    const int64_t t0 = MilliSecs64();
    // The menu as last shown is kept for a stop met in the black, before the fade's frame draws.
    FadeToBlackFrame();
    BeginPausedPicture();
    screen.backdrop(false);

    DrawPauseFadeOverlay(picture);
    EndStillLayer();
    WidescreenFix(0);
    DrawPointer();

    DrawPauseFadeCover(cover);
    EndFrame(FramePace::FlipRestTick);
    cover += static_cast<float>(MilliSecs64() - t0) * 0.001f;
    if (cover > 1.2f) break;
  }
}

// The board in play: its backdrop behind the overlay, and its menu (campaign, blitz or arcade).
void DrawBoardBackdrop(bool tiles) {
  const float left = static_cast<float>(video::display.ScreenLeft), top = static_cast<float>(video::display.ScreenTop);
  SetScale(video::display.XScale, video::display.YScale);
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  DrawImage(assets.bkg, left, top, 0);
  if (tiles) DrawMap(tileZoom, 1, 0);
  FadingTiles::Update();
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  SetBlend(ALPHABLEND);
  DrawGameGUI(0, 0, 1);
}

PauseScreen BoardScreen() {
  PauseScreen screen;
  screen.scene = [] { DrawBoardScene(0, false); };
  screen.backdrop = DrawBoardBackdrop;
  screen.leave = [] { board.ExitGame = 1; };
  using E = PauseEntry;
  if ((play.gameMode & MODE_QUEST) != 0)
    screen.entries = {E::Leave, E::Release, E::Options, E::TileSets, E::Help};
  else if ((play.gameMode & MODE_BLITZ) != 0)
    screen.entries = {E::LeaveClosing, E::Options, E::TileSets, E::Help};
  else
    screen.entries = {E::LeaveClosing, E::Release, E::Options, E::TileSets, E::Help};
  screen.tileSets = true;
  return screen;
}

}  // namespace

int32_t menu_fade_out(const ImageRef& picture) {
  FadeOut(BoardScreen(), picture);
  return 0;
}

int32_t RunPauseMenu(const PauseScreen& screen, int32_t mode) {
  // The scene burns the candle up to the snapshot; from then until the menu closes it is held (a
  // leaving entry keeps it held unless the screen asks otherwise).
  Snapshot snap = TakeSnapshot(screen.scene);
  // While the menu is open only the snapshot is drawn: the board's still layer lets its kept pixels
  // (a copy of the play area) go, and draws the board whole once on the return.
  DropStillLayer();
  Candle::pause();
  int32_t rememberedTile = play.curTile;
  int32_t fadeLevel = mode == -1 ? 250 : 100;
  int32_t result = PAUSE_CLOSED;

  // What a row does; a leaving entry ends the menu with its result.
  auto choose = [&](PauseEntry entry) -> int32_t {
    switch (entry) {
      case PauseEntry::Leave:
        screen.leave();
        FadeOut(screen, snap.show(snap.blurred));
        gui.Menu->state = MENU_CLOSED;
        return PAUSE_LEAVE;
      case PauseEntry::LeaveClosing:
        gui.Menu->state = MENU_CLOSING;
        screen.leave();
        FadeOut(screen, snap.show(snap.blurred));
        return PAUSE_LEAVE;
      case PauseEntry::Release:
        FadeOut(screen, snap.show(snap.blurred));
        gui.Menu->state = MENU_CLOSED;
        ReleaseGame(1);
        screen.leave();
        return PAUSE_RELEASED;
      case PauseEntry::Options:
        TOptions::st.state = 1;
        gui.Menu->state = MENU_DIALOG;
        break;
      case PauseEntry::TileSets:
        gui.Menu->state = MENU_DIALOG;
        rememberedTile = play.curTile;
        SelectTilesDialog::init();
        SelectTilesDialog::st.state = 1;
        break;
      // Help keeps the panel in state 4 in every menu, so no click or Escape reaches it meanwhile.
      case PauseEntry::Help:
        gui.Menu->state = MENU_DIALOG;
        TTutorial::init(screen.helpPage, 1);
        TTutorial::st.state = 1;
        break;
    }
    return PAUSE_CLOSED;
  };

  bool open = true;
  while (open) {
    const int64_t t0 = MilliSecs64();
    MenuFrame(screen, snap, fadeLevel, true);
    // A click on the leaving entry the pointer lights chooses its fade, which keeps the menu as shown:
    // the menu's update draws over that frame first.
    if (MouseHitsWaiting(1) > 0 && LeavingEntryLit(screen)) KeepScreenShown();
    const float ms = static_cast<float>(MilliSecs64() - t0);

    if (gui.Menu) gui.Menu->update(static_cast<int32_t>(ms));
    TOptions::update(ms, 1);
    TTutorial::update(ms);
    if (screen.tileSets) SelectTilesDialog::update(ms);
    fadeLevel = std::max(fadeLevel - 5, 100);

    if (TOptions::st.state == 0 && TTutorial::st.state == 0 && SelectTilesDialog::st.state == 0 && gui.Menu &&
        gui.Menu->state == MENU_DIALOG) {
      gui.Menu->state = MENU_OPEN;
      if (screen.tileSets && play.curTile != rememberedTile) {
        const int32_t set = SafeSetIndex(play.curTile);
        assets.tileImg = LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[set], 64, 88, 0, 88, 3);
        snap = TakeSnapshot(screen.scene);
        rememberedTile = play.curTile;
      }
    }

    if (MouseHit(1) != 0 && gui.Menu) {
      const int32_t r = gui.Menu->click();
      if (r == gui.Menu->numOptions && gui.Menu->state == MENU_OPEN) {
        gui.Menu->state = MENU_CLOSING;
        open = false;
      } else if (r == 999 && gui.Menu->state == MENU_CLOSING) {
        open = false;
      } else if (r >= 0 && r < gui.Menu->numOptions && r < static_cast<int32_t>(screen.entries.size())) {
        const int32_t left = choose(screen.entries[static_cast<size_t>(r)]);
        if (left != PAUSE_CLOSED) {
          if (screen.resumeOnLeave) Candle::resume();
          return left;
        }
      }
    }

    if (KeyHit(KEY_ESCAPE) != 0 && open && gui.Menu && gui.Menu->state == MENU_OPEN) {
      gui.Menu->state = MENU_CLOSING;
      open = false;
    }

    if (AppTerminate()) {
      open = false;
      if (gui.Menu) gui.Menu->state = MENU_CLOSED;
      fadeLevel = 255;
      result = PAUSE_QUIT;
      program.force_gexit = 1;
    }
  }

  while (result != PAUSE_QUIT && !QuitPending() && (KeyDown(KEY_ESCAPE) || MouseDown(1))) Delay(10);

  while (fadeLevel < 250 || (gui.Menu && gui.Menu->state > 0)) {
    const int64_t t0 = MilliSecs64();
    fadeLevel = std::min(fadeLevel + 8, 250);
    MenuFrame(screen, snap, fadeLevel, false);
    if (gui.Menu) gui.Menu->update(static_cast<int32_t>(MilliSecs64() - t0));
  }

  Candle::resume();
  return result;
}

int32_t renderSmall(int32_t mode) { return RunPauseMenu(BoardScreen(), mode); }

int32_t SuspensionPauseMenu() {
  Candle::pause();
  // A quit request while away ends the wait, and the menu below hears it at once.
  WaitForReturn(ReturnWait::FullScreenOnly);
  SetScale(video::display.XScale, video::display.YScale);
  gui.Menu->scrollY = video::display.ScreenTop + 211.0f * video::display.YScale;
  gui.Menu->state = MENU_OPEN;
  const int32_t r = renderSmall(100);
  Candle::resume();
  return r;
}
