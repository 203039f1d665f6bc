// The memory game's modal loop: set-up and deal, then frames of card turning and matching, the end
// dimming and panels, clicks and the pause menu, until the game ends; and the launcher the quest map
// uses on a memory step.
#include <string>

#include "adventure/memory.h"
#include "adventure/quest.h"
#include "board/gamemessage.h"
#include "board/model.h"
#include "board/scoring.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "shell/emitterpreset.h"
#include "shell/msgid.h"
#include "ui/button.h"
#include "ui/screenstart.h"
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
#include "shell/fireworks.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/suspension.h"
#include "shell/drawhelpers.h"

using namespace platform;
namespace video = bv::video;

namespace {

// State of the game in play.
struct Round {
  int32_t memoryResult = 0;
  int32_t picks[3] = {0, 0, 0};
  int32_t pickCount = 0;
  int32_t lastMatchTime = 0;
  int32_t savedGameMode = 0;
};

int32_t Since(int32_t t) { return static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) - static_cast<uint32_t>(t)); }
// The same on the awake clock, which times fast matches: a gap in which the program did not run
// counts one frame.
int32_t AwakeSince(int32_t t) {
  return static_cast<int32_t>(static_cast<uint32_t>(AwakeMilliSecs()) - static_cast<uint32_t>(t));
}

void Burst(float x, float y) {
  MakeEmitter(preset::MemoryMatch, x, y, assets.imgParticle, tileZoom);
}

// The two picks of an attempt, evaluated when a card finishes turning up.
void Evaluate(Round& r, const MemoryLayout& g) {
  TMemTile& a = *memGame.memtiles[static_cast<size_t>(r.picks[1])];
  TMemTile& b = *memGame.memtiles[static_cast<size_t>(r.picks[2])];
  if (a.image == b.image) {
    a.paired = 1;
    b.paired = 1;
    TScore::addBonus(10);
    float bx = 0, by = 0;
    for (int k = 1; k <= 2; ++k) {
      const int i = r.picks[k];
      Sound::Play(assets.normalSound);
      bx = g.cardX(i) + 30.0f * g.scaleX;
      by = g.cardY(i) + 44.0f * g.scaleY;
      Burst(bx, by);
    }
    if (r.lastMatchTime != 0 && AwakeSince(r.lastMatchTime) < 2000) {
      const float x = bx / video::display.XScale, y = by / video::display.YScale;
      GameMessage::add(Msg(msg::Fast) + " 10", x, y, x, y - 400.0f, 0, -0.1f, 1.01f);
      TScore::addBonus(10);
      ++board.fastCount;
    }
    r.lastMatchTime = AwakeMilliSecs();
  } else {
    for (TMemTile* t : {&a, &b}) {
      t->state = MEM_MISMATCH;
      t->curFrame = 3;
      t->time = MilliSecs();
    }
  }
  r.pickCount = 0;
}

// One pass over the cards: turning steps, the pair test, and the count of unpaired cards.
void CardPass(Round& r, const MemoryLayout& g) {
  const int n = std::min<int>(memGame.maxTilesno, static_cast<int>(memGame.memtiles.size()));
  for (int k = 0; k < n; ++k) {
    TMemTile& t = *memGame.memtiles[static_cast<size_t>(k)];
    switch (t.state) {
      case MEM_TURNING_UP:
        if (Since(t.time) > 100) {
          ++t.curFrame;
          if (t.curFrame > 3) {
            t.curFrame = 3;
            t.state = MEM_UP;
            if (r.pickCount == 2) Evaluate(r, g);
          }
        }
        break;
      case MEM_MISMATCH:
        if (Since(t.time) > 1000) {
          t.state = MEM_TURNING_DOWN;
          t.time = MilliSecs();
          Sound::Play(assets.turn2Sound);
        }
        break;
      case MEM_TURNING_DOWN:
        if (Since(t.time) > 100) {
          --t.curFrame;
          if (t.curFrame <= 0) {
            t.curFrame = 0;
            t.state = MEM_DOWN;
          }
        }
        break;
      default: break;
    }
    if (t.paired == 0) ++memGame.tilesFree;
  }
}

// Puts back what the game changed for its length: on every way out.
void Restore(const Round& r) {
  Sound::Stop(assets.gameMusic);
  Candle::stop();
  memGame.turnImg = nullptr;
  play.gameMode = r.savedGameMode;
  if (gui.Menu) gui.Menu->ResetOptions();
}

// The pause menu's result as the game's: true with the game's result when it ends the game.
bool PauseEnds(int32_t pr, const Round& r, int32_t& result) {
  switch (pr) {
    case PAUSE_QUIT: result = r.memoryResult; break;
    case PAUSE_RELEASED: result = MEMORY_LOST; break;
    case PAUSE_LEAVE: result = MEMORY_DONE; break;
    default: return false;
  }
  memGame.exitMemGame = 1;
  return true;
}

// The clicked face-down card starts turning.
void CardClick(Round& r, const MemoryLayout& g) {
  const std::optional<PointerSpot> at = PointerPlace();
  if (!at) return;   // a press off the window turns no card
  const float mx = static_cast<float>(at->x), my = static_cast<float>(at->y);
  const int n = std::min<int>(memGame.maxTilesno, static_cast<int>(memGame.memtiles.size()));
  for (int i = 0; i < n; ++i) {
    TMemTile& t = *memGame.memtiles[static_cast<size_t>(i)];
    if (t.state != MEM_DOWN) continue;
    const float x = g.cardX(i), y = g.cardY(i);
    if (mx < x || mx > x + 64.0f * g.scaleX || my < y || my > y + 88.0f * g.scaleY) continue;
    if (r.pickCount >= 2) continue;
    t.state = MEM_TURNING_UP;
    t.time = MilliSecs();
    t.curFrame = 0;
    ++r.pickCount;
    r.picks[r.pickCount] = i;
    Sound::Play(assets.turn1Sound);
  }
}

}  // namespace

EndSummary MemorySummary(const BoardBooking& booked) {
  if (board.gameCleared == 0 && board.timeOut == 0) return {};
  // The score already holds the bonus (each fast pair as it came, the seconds left at the clear): its
  // line shows the points before it, so that the lines add up to the total, which is the score itself.
  BoardTally t = booked.tally;
  t.points -= t.bonus.sum();
  EndSummary s = EndSummaryFor(board.gameCleared != 0);
  if (board.gameCleared != 0)
    s.lines = {{220, ScoreText(t.points)}, {260, TimeLeftText(t)}, {300, FastPairsText(t)}};
  else
    s.lines = {{260, ScoreText(t.points)}, {300, FastPairsText(t)}};
  s.ruleRow = 370;
  s.ruleSpan = 400;
  s.total = {380, TotalText(t.total())};
  return s;
}

int32_t MemoryGame(int32_t memoryType) {
  Round r;
  MemoryBoardSize(memoryType, memGame.maxTilesno, memGame.tilesPerLine);
  memGame.exitMemGame = 0;
  // A memory game has fast pairs only, and its figures come from the live candle.
  board.fastCount = 0;
  board.doubleCount = 0;
  ForgetEndTime();
  r.savedGameMode = play.gameMode;
  play.gameMode = MODE_MEMORY;
  SeedRnd(MilliSecs());
  assets.bkg = LoadBackdrop(program.dataPath + "data/bgs/" + GetBackground());
  assets.tileImg = LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
  memGame.turnImg = LoadAnimImage(program.dataPath + "data/tiles/turn.png", 64, 88, 0, 4, 3);
  board.mouseOK = 0;
  board.summaryOkShown = 0;
  GameMessage::init();
  static const char* const kNames[4] = {"Undo", "Hint", "Shuffle", "Restart"};
  const ImageRef images[4] = {assets.imgUndo, assets.imgHint, assets.imgShuffle, assets.imgRestart};
  ButtonRef* const slots[4] = {&gui.btnUndo, &gui.btnHint, &gui.btnShuffle, &gui.btnRestart};
  for (int i = 0; i < 4; ++i) {
    *slots[i] = Button::add(kNames[i], 280 + 65 * i, 1, images[i], 23, 12, 8);
    if (*slots[i]) (*slots[i])->hint = Msg(msg::FirstButtonHint + i);
  }

  // The deal.
  TScore::init(1);
  play.gameMode = MODE_MEMORY;
  if (gui.Menu) gui.Menu->ResetOptions();
  DealMemoryTiles();
  // The bottom bar counts the cards from the first frame, the tutorial's included.
  memGame.tilesFree = 0;
  const int dealt = std::min<int>(memGame.maxTilesno, static_cast<int>(memGame.memtiles.size()));
  for (int k = 0; k < dealt; ++k)
    if (memGame.memtiles[static_cast<size_t>(k)]->paired == 0) ++memGame.tilesFree;
  for (ButtonRef* b : slots)
    if (*b) (*b)->state = BTN_DISABLED;
  board.gameCleared = 0;
  board.timeOut = 0;
  board.endAlpha = 0;
  Sound::Play(assets.gameMusic);
  Candle::start(240);
  Tutorial(1, 0, assets.gameMusic, {[] { DrawMemoryTutorial(); }, [] { DrawMemGUI(0, 0); }});
  if (program.force_gexit == 1) {
    memGame.exitMemGame = 1;
    program.Terminated = 1;
    Restore(r);
    return MEMORY_DONE;
  }

  while (memGame.exitMemGame == 0) {
    board.StartTime = MilliSecs64();

    // A suspension: the candle holds while away, then the pause menu opens fully. The music plays on.
    if (AppSuspended() && board.gameCleared == 0 && board.timeOut == 0 && gui.Menu && gui.Menu->state == MENU_CLOSED) {
      const int64_t pauseStart = MilliSecs64();
      Candle::pause();
      // The game waits for the return in a window too. A quit request ends the wait, and the pause
      // menu hears it at once.
      WaitForReturn(ReturnWait::WindowToo);
      SetScale(video::display.XScale, video::display.YScale);
      gui.Menu->scrollY = video::display.ScreenTop + static_cast<float>(gui.Menu->bottom) * video::display.YScale;
      gui.Menu->state = MENU_OPEN;
      const int32_t pr = renderSmall_Memory(100);
      Candle::resume();
      int32_t result = 0;
      if (PauseEnds(pr, r, result)) {
        Restore(r);
        return result;
      }
      board.StartTime += MilliSecs64() - pauseStart;
    }

    if (AppTerminate() || program.force_gexit != 0) {
      memGame.exitMemGame = 1;
      program.Terminated = 1;
      program.force_gexit = 1;
      Restore(r);
      return MEMORY_DONE;
    }

    SetScale(video::display.XScale, video::display.YScale);
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    DrawImage(assets.bkg, static_cast<float>(video::display.ScreenLeft), static_cast<float>(video::display.ScreenTop), 0);
    const MemoryLayout g = MemoryGrid();
    memGame.tilesFree = 0;
    CardPass(r, g);

    DrawMemoryTiles();
    SetScale(video::display.XScale, video::display.YScale);
    if (memGame.tilesFree == 0 && board.gameCleared == 0) {
      // The time bonus joins the score at the clear (the fast pairs scored as they came).
      board.gameCleared = 1;
      TScore::addBonus(TallyBoard().bonus.timePart);
    }
    DrawMemGUI(0, 1);
    if (gui.Menu) gui.Menu->update(1);
    if (board.gameCleared != 0) {
      Candle::stop();
      EndDim(DIM_FULL);
      SetScale(video::display.XScale, video::display.YScale);
      if (board.endAlpha >= 0.6f && board.timeOut == 0) {
        doFireworks(400, 600);
        tParticleSystem::draw();
      }
      board.timeOut = 0;
    }
    TimeOutDimStep();
    tParticleSystem::draw();
    GameMessage::draw();
    if (board.gameCleared != 0 || board.timeOut != 0) {
      // The step won or lost is booked (and saved) as the game ends, before its summary's first frame.
      EndSummaryPanel(MemorySummary(BookBoard()));
      r.memoryResult = board.gameCleared != 0 ? MEMORY_DONE : MEMORY_LOST;
    }

    WidescreenFix(0);
    SetScale(video::display.XScale, video::display.YScale);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    DrawGamePointer();
    {
      // A failed save's box waits for the end panel to stand whole, as on the tile boards.
      const ScreenOpening opening(SummaryOpening());
      EndFrame(FramePace::FlipTick);
    }

    int64_t pauseStart = -1;
    if (MouseHit(1) != 0) {
      if (board.gameCleared != 0 || board.timeOut != 0) {
        if (SummaryOkClicked()) {
          Sound::Play(assets.clickSound);
          memGame.exitMemGame = 1;
        }
      } else {
        CardClick(r, g);
        if (gui.Menu && gui.Menu->click() == 0) {
          pauseStart = MilliSecs64();
          int32_t result = 0;
          if (PauseEnds(renderSmall_Memory(-1), r, result)) {
            Restore(r);
            return result;
          }
        }
      }
    }
    if (pauseStart >= 0) board.StartTime += MilliSecs64() - pauseStart;
    board.FrameTime = MilliSecs64() - board.StartTime;
    tParticleSystem::update(static_cast<float>(board.FrameTime));
    GameMessage::update(board.FrameTime);
  }
  Restore(r);
  return r.memoryResult;
}

int32_t PlayMemoryGame(int32_t type) {
  // The sign stands on its spot while the game runs, so the map comes back without it walking.
  Sign::st.x = static_cast<float>(Sign::st.destX);
  Sign::st.y = static_cast<float>(Sign::st.destY);
  tParticleSystem::freeEmitters();
  StartScreenAfresh();
  board.ExitGame = 0;
  // Flags of an earlier board are no result of this game (a quit may end it before it starts).
  board.gameCleared = 0;
  board.timeOut = 0;
  FlushMouse();
  FlushKeys();
  int32_t r = 0;
  // A quit answered inside the pause menu ends here too: no second game is set up only to leave.
  while (board.ExitGame == 0 && program.force_gexit == 0) {
    // A quit request seen here ends the program like one seen inside the game.
    if (AppTerminate()) {
      program.force_gexit = 1;
      program.Terminated = 1;
      r = MEMORY_DONE;
      break;
    }
    r = MemoryGame(type);
    board.ExitGame = r;
  }
  ReleaseGame(1);
  return r;
}
