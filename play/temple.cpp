// The Search loop: set-up, then one frame after another (suspension, scene, end dimming, summary,
// frame end, clicks, quit) until the board is left.
#include "play/temple.h"

#include "shell/campaign.h"
#include "board/animfall.h"
#include "board/draw.h"
#include "board/gamemessage.h"
#include "board/model.h"
#include "board/rules.h"
#include "board/scoring.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/msgid.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "play/game.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "play/booking.h"
#include "play/pause.h"
#include "play/summary.h"
#include "play/tutorial.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/suspension.h"
#include "shell/drawhelpers.h"

using namespace platform;
namespace video = bv::video;

namespace {

// How a frame phase ends the loop at once.
struct Exit {
  bool now = false;
  int result = 0;
};

// Ends a board through the pause menu's result (the candle stays as the menu left it).
Exit MenuResult(int32_t r) {
  Exit e;
  if (r == PAUSE_QUIT || r == PAUSE_RELEASED || r == PAUSE_LEAVE) {
    board.ExitGame = 1;
    e.now = true;
    e.result = r == PAUSE_LEAVE ? 1 : 0;
  }
  return e;
}

void DisableButtons() {
  for (const ButtonRef& b : {gui.btnUndo, gui.btnHint, gui.btnShuffle, gui.btnRestart})
    if (b) b->state = BTN_DISABLED;
}

// Frame head: music paused once per suspension; a board in play stops for the pause menu.
Exit Suspension() {
  board.StartTime = MilliSecs64();
  if (!FollowSuspension(assets.gameMusic)) return {};
  if (!gui.Menu || gui.Menu->state != MENU_CLOSED || board.gameCleared != 0 || board.timeOut != 0) return {};
  const int64_t pauseStart = MilliSecs64();
  const int32_t r = SuspensionPauseMenu();
  const Exit e = MenuResult(r);
  if (e.now) {
    FlushMouse();
    FlushKeys();
    return e;
  }
  board.StartTime += MilliSecs64() - pauseStart;
  return {};
}

void DrawScene() {
  DrawBoardBackdrop();
  DisableButtons();
  DrawGameGUI(1, 0, 1);
  BoardEndStep();
  if (board.gameCleared != 0) board.timeOut = 0;
  TimeOutDimStep();
  tParticleSystem::draw();
  GameMessage::draw();
}

}  // namespace

EndSummary SearchSummary(const BoardBooking& booked) {
  const BoardTally& t = booked.tally;
  EndSummary s = EndSummaryFor(board.gameCleared != 0);
  if (board.gameCleared != 0)
    s.lines = {{240, ScoreText(t.points)}, {280, TimeLeftText(t)}, {320, FastPairsText(t)}};
  else
    s.lines = {{280, ScoreText(t.points)}, {320, FastPairsText(t)}};
  s.total = {390, TotalText(t.total())};
  return s;
}

int TempleGame(const std::string& layout) {
  int64_t lastMatchTime = AwakeMilliSecs64();   // fast matches are timed on the awake clock
  int done = 0;
  int retval = 0;
  tParticleSystem::freeEmitters();
  searchBoard.TempleTile1 = -1;
  searchBoard.TempleTile2 = -1;
  board.ExitGame = 0;
  if (layout != "0") {
    Load_Selected_Map(layout);
    assets.bkg = LoadBackdrop(program.dataPath + "data/bgs/" + GetBackground());
    assets.tileImg = LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[SafeSetIndex(play.curTile)], 64, 88, 0, 88, 3);
  }
  InitGame(0, 0);
  TScore::clearPoints();
  GetNewTiles(-1, -1);
  DisableButtons();
  board.fastCount = 0;
  ShowIntro(0);
  if (gui.Menu) gui.Menu->ResetOptions();
  board.gameCleared = 0;
  board.timeOut = 0;
  Sound::Play(assets.gameMusic);
  Candle::start(240);
  Tutorial(0, 0, assets.gameMusic);
  board.tile1 = -1;
  FlushMouse();
  FlushKeys();
  if (program.force_gexit == 1) {
    program.Terminated = 1;
    return 1;
  }

  while (done == 0) {
    if (const Exit e = Suspension(); e.now) return e.result;
    DrawScene();
    if (board.gameCleared != 0) board.timeOut = 0;
    if (board.gameCleared != 0 || board.timeOut != 0) {
      // The outcome is booked (and saved) as the board ends, before its summary's first frame.
      EndSummaryPanel(SearchSummary(BookBoard()));
    }
    const ScreenOpening opening(SummaryOpening());
    EndFrameWithPointer();

    if (MouseHit(1) != 0 && done == 0) {
      bool tiles = true;
      if (SummaryOkClicked()) {
        Sound::Play(assets.clickSound);
        done = 1;
        board.ExitGame = 1;
      }
      if (board.timeOut == 0 && board.gameCleared == 0) {
        Warning::click();
        if (gui.Menu && gui.Menu->click() == 0) {
          const int64_t pauseStart = MilliSecs64();
          if (const Exit e = MenuResult(renderSmall(-1)); e.now) return e.result;
          board.StartTime += MilliSecs64() - pauseStart;
          // The click that opened the menu is spent: nothing under the pointer is taken now.
          FlushMouse();
          tiles = false;
        }
        if (tiles && board.tile1 == -1 && board.gameCleared == 0 && done == 0 && board.ExitGame == 0)
          TempleTileClick(lastMatchTime);
      }
    }

    if (AppTerminate()) {
      board.ExitGame = 1;
      done = 1;
      program.force_gexit = 1;
      retval = 1;
    }
    board.FrameTime = MilliSecs64() - board.StartTime;
    tParticleSystem::update(static_cast<float>(board.FrameTime));
    GameMessage::update(board.FrameTime);
  }
  Sound::Stop(assets.gameMusic);
  Candle::stop();
  return retval;
}
