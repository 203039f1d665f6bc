// The board loop: level choice and load, board start, one frame of play with its fixed order of
// drawing and click handling, and the release of a board.
#include "play/game.h"

#include <cstdio>

#include "board/animfall.h"
#include "board/deal.h"
#include "board/draw.h"
#include "board/gamemessage.h"
#include "board/model.h"
#include "board/movelist.h"
#include "board/scoring.h"
#include "shell/msgid.h"
#include "ui/msgbox.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "ui/button.h"
#include "ui/screenstart.h"
#include "ui/candle.h"
#include "ui/cells.h"
#include "ui/gui.h"
#include "play/blitz.h"
#include "play/levelselect.h"
#include "ui/menu.h"
#include "play/booking.h"
#include "play/pause.h"
#include "play/summary.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/fatalstop.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/suspension.h"
#include "shell/drawhelpers.h"

using namespace platform;
namespace video = bv::video;

namespace {

// A layout name is a bare file name below the layouts folder.
bool SafeLayoutName(const std::string& name) {
  return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
}

[[noreturn]] void LevelNotFound(const std::string& name) {
  // The game's archive holds every layout it names, each a playable board: one it lacks, or one
  // cut or emptied, is the damaged archive.
  NeededMemberUnusable();
  SaveBeforeEnd();
  EndGraphics();
  Notify("Error loading level " + name + ": level not found!", false);
  End();
}

}  // namespace

int Load_Selected_Map(const std::string& name) {
  if (name.empty()) return 0;
  if (!SafeLayoutName(name) || PrepareLayout(name) == 0) LevelNotFound(name);
  if ((play.gameMode & MODE_FREECELL) != 0) {
    for (int k = 0; k < 6; ++k) {
      const int a = Rand(0, board.MAX_TILES - 1);
      const int b = (board.MAX_TILES - 1) - Rand(0, board.MAX_TILES - 1);
      tilePos& pa = *board.tileMap->map[a];
      if (pa.image > -1) {
        tilePos& pb = *board.tileMap->map[b];
        if (pb.image > -1) std::swap(pa.image, pb.image);
      }
    }
  }
  return 0;
}

int ChooseLevel() {
  StartScreenAfresh();
  // A key or click left over from the board just played belongs to no choice on this screen.
  FlushKeys();
  FlushMouse();
  const std::string name = SelectLevel(board.curMap);
  if (name.empty()) return 0;
  assets.tileImg = LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[SafeSetIndex(play.curTile)], 64, 88, 0, 88, 3);
  const int bg = (curPlayer ? curPlayer->curBG : 0) + 1;
  char n[16];
  std::snprintf(n, sizeof n, "%02d", bg);
  assets.bkg = LoadBackdrop(program.dataPath + "data/bgs/bkg" + n + ".jpg");
  Load_Selected_Map(name);
  tParticleSystem::update(0);
  return 1;
}

int InitGame(int newGame, int intro) {
  InstallBoardScreenHooks();
  ForgetEndTime();
  Msgbox::st.done = 0;
  // A box left open by the previous board would take this board's clicks.
  Msgbox::st.state = 0;
  gui.btnUndo = Button::add("Undo", 280, 1, assets.imgUndo, 23, 12, 8);
  gui.btnHint = Button::add("Hint", 345, 1, assets.imgHint, 23, 12, 8);
  gui.btnShuffle = Button::add("Shuffle", 410, 1, assets.imgShuffle, 23, 12, 8);
  gui.btnRestart = Button::add("Restart", 475, 1, assets.imgRestart, 23, 12, 8);
  SetButtonHints();
  if (MoveList::hasMoves() == 0) gui.btnUndo->state = BTN_DISABLED;
  InitFreeCell();
  board.numMatchs = CountMatchs(-1);
  TScore::init(newGame);
  GameMessage::init();
  if (newGame != 0) {
    if (intro != 0) ShowIntro(0);
    gui.ShuffleCount = 0;
    gui.hintCount = 0;
    gui.undoCount = 0;
  } else if (intro != 0) {
    ShowIntro(-1);
  }
  board.fastCount = 0;
  board.doubleCount = 0;
  board.mouseOK = 0;
  board.summaryOkShown = 0;
  board.textZoom = 2.0f;
  SetClsColor(128, 128, 128);
  board.tile1 = -1;
  board.tile2 = -1;
  board.alphaGlow = 0.0f;
  board.alphaDir = 0.04f;
  board.FrameTime = 0;
  board.gameCleared = 0;
  board.timeOut = 0;
  board.endAlpha = 0.0f;
  if (newGame != 0) Candle::start(240);
  board.timeOut = 0;
  return 0;
}

int ReleaseGame(int stop) {
  if (stop != 0) {
    Candle::stop();
    Candle::reset();
  }
  // The no-moves box belongs to the board: it never outlives it.
  Msgbox::st.state = 0;
  Msgbox::st.done = 0;
  InitFreeCell();
  MoveList::free();
  ReleaseMap();
  FadingTiles::free();
  FallingTile::free();
  if (stop == 1) {
    tParticleSystem::freeEmitters();
    Sound::Stop(assets.gameMusic);
    // The board's kept backdrop is never put back: another board draws its own.
    DropStillLayer();
  }
  return 0;
}

namespace {

// The suspension path of a frame; returns true when the frame must return result 1 at once.
bool HandleSuspension() {
  if (!FollowSuspension(assets.gameMusic)) return false;
  if (gui.Menu) gui.Menu->ResetOptions();
  if (!gui.Menu || gui.Menu->state != MENU_CLOSED || board.gameCleared != 0 || board.timeOut != 0) return false;

  const int64_t t0 = MilliSecs64();
  const int32_t r = SuspensionPauseMenu();
  if (r == PAUSE_QUIT || r == PAUSE_LEAVE) {
    board.ExitGame = 1;
    return true;
  }
  board.StartTime += MilliSecs64() - t0;
  return false;
}

bool LastBlitzBoard() { return (play.gameMode & MODE_BLITZ) == 0 || blitzSeries.curBlitzMap >= blitzSeries.maxBlitzMaps; }

}  // namespace

void DrawBoardBackdrop() {
  // The backdrop and the board mostly stay the same from frame to frame: drawn as a still layer.
  BeginStillLayer();
  SetScale(video::display.XScale, video::display.YScale);
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  DrawImage(assets.bkg, static_cast<float>(video::display.ScreenLeft), static_cast<float>(video::display.ScreenTop), 0);
  DrawMap(tileZoom, 1, 0);
  FadingTiles::Update();
  SetAlpha(1.0f);
  EndStillLayer();
}

void DrawBoardScene(int32_t guiFull, bool withParticles) {
  DrawBoardBackdrop();
  if (withParticles) tParticleSystem::draw();
  DrawGameGUI(guiFull, 0, 1);
}

int MainGame() {
  int result = 0;
  board.StartTime = MilliSecs64();

  if (HandleSuspension()) return 1;

  DrawBoardScene(1, false);

  if (BoardEndStep() != 0) result = 1;
  if (board.gameCleared == 1) board.timeOut = 0;
  TimeOutDimStep();

  tParticleSystem::draw();
  GameMessage::draw();

  bool summary = false;
  if (board.gameCleared == 1 && LastBlitzBoard()) {
    summary = true;
  } else {
    if (board.gameCleared == 1) board.timeOut = 0;
    summary = board.timeOut == 1 && board.gameCleared == 0;
  }
  // The board's outcome is booked (and saved) as it ends, before its summary's first frame.
  if (summary) EndSummaryPanel(BoardSummary(BookBoard()));

  const ScreenOpening opening(SummaryOpening());
  EndFrameWithPointer();

  if (MouseHit(1) != 0) {
    if (Msgbox::st.state != 0) {
      NoMovesBoxClick();
    } else {
      bool tail = false;
      if (SummaryOkClicked()) {
        Sound::Play(assets.clickSound);
        board.ExitGame = 1;
        if ((play.gameMode & MODE_BLITZ) != 0 && (blitzSeries.curBlitzMap >= blitzSeries.maxBlitzMaps || board.timeOut == 1)) result = 1;
      }
      if (board.timeOut == 1) tail = true;
      if (!tail) {
        Warning::click();
        if (gui.Menu && gui.Menu->click() == 0) {
          const int64_t t0 = MilliSecs64();
          const int32_t r = renderSmall(-1);
          if (r == PAUSE_LEAVE || r == PAUSE_QUIT) {
            board.ExitGame = 1;
            return 1;
          }
          board.StartTime += MilliSecs64() - t0;
          return result;
        }
        if (!BoardButtonClick()) {
          if ((play.gameMode & MODE_FREECELL) != 0) {
            if (!CellStageClick()) TileStageClick();
          } else {
            TileStageClick();
          }
        }
      }
    }
  }

  if (AppTerminate()) {
    board.ExitGame = 1;
    program.force_gexit = 1;
    result = 1;
  }
  board.FrameTime = MilliSecs64() - board.StartTime;
  tParticleSystem::update(static_cast<float>(board.FrameTime));
  GameMessage::update(board.FrameTime);
  return result;
}
