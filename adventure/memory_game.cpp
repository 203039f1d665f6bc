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
#include "shell/msgid.h"
#include "ui/button.h"
#include "ui/screenstart.h"
#include "ui/candle.h"
#include "play/game.h"
#include "ui/gui.h"
#include "ui/menu.h"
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
#include "shell/numbers.h"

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

void Burst(float x, float y) {
  auto e = std::make_shared<tEmitter>();
  e->Init(x, y, 1, 200, "", 0, 0);
  e->setImage(imgParticle);
  e->emitterType = 1;
  e->emitterFreq = 50;
  e->partEmitted = 25;
  e->width = static_cast<int32_t>(62.0f * video::XScale * tileZoom);
  e->height = static_cast<int32_t>(86.0f * video::YScale * tileZoom);
  e->gravity = 0;
  e->setEmitterColor(255, 255, 255, 180, 255, 255, 0, 0, 0);
  e->setEmitterAlpha(1.0f, 1.0f, 0.0f);
  e->setEmitterSpeed(-0.1f, -0.1f, 0, 0, 0, 0);
  e->setLife(300, 200, 0);
  e->setSize(0, 0, 0.5f);
  e->rotSpeed = 0;
  e->timeout = 350;
}

// The two picks of an attempt, evaluated when a card finishes turning up.
void Evaluate(Round& r, const MemoryLayout& g) {
  TMemTile& a = *memtiles[static_cast<size_t>(r.picks[1])];
  TMemTile& b = *memtiles[static_cast<size_t>(r.picks[2])];
  if (a.image == b.image) {
    a.paired = 1;
    b.paired = 1;
    TScore::addBonus(10);
    float bx = 0, by = 0;
    for (int k = 1; k <= 2; ++k) {
      const int i = r.picks[k];
      Sound::Play(normalSound);
      bx = g.cardX(i) + 30.0f * g.scaleX;
      by = g.cardY(i) + 44.0f * g.scaleY;
      Burst(bx, by);
    }
    if (r.lastMatchTime != 0 && Since(r.lastMatchTime) < 2000) {
      const float x = bx / video::XScale, y = by / video::YScale;
      GameMessage::add(Msg(msg::Fast) + " 10", x, y, x, y - 400.0f, 0, -0.1f, 1.01f);
      TScore::addBonus(10);
      ++board.fastCount;
    }
    r.lastMatchTime = MilliSecs();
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
  const int n = std::min<int>(maxTilesno, static_cast<int>(memtiles.size()));
  for (int k = 0; k < n; ++k) {
    TMemTile& t = *memtiles[static_cast<size_t>(k)];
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
          Sound::Play(turn2Sound);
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
    if (t.paired == 0) ++tilesFree;
  }
}

// Puts back what the game changed for its length: on every way out.
void Restore(const Round& r) {
  Sound::Stop(gameMusic);
  Candle::stop();
  turnImg = nullptr;
  gameMode = r.savedGameMode;
  if (Menu) Menu->ResetOptions();
}

// The pause menu's result as the game's: true with the game's result when it ends the game.
bool PauseEnds(int32_t pr, const Round& r, int32_t& result) {
  switch (pr) {
    case PAUSE_QUIT: result = r.memoryResult; break;
    case PAUSE_RELEASED: result = MEMORY_LOST; break;
    case PAUSE_LEAVE: result = MEMORY_DONE; break;
    default: return false;
  }
  exitMemGame = 1;
  return true;
}

// The clicked face-down card starts turning.
void CardClick(Round& r, const MemoryLayout& g) {
  const float mx = static_cast<float>(MouseX()), my = static_cast<float>(MouseY());
  const int n = std::min<int>(maxTilesno, static_cast<int>(memtiles.size()));
  for (int i = 0; i < n; ++i) {
    TMemTile& t = *memtiles[static_cast<size_t>(i)];
    if (t.state != MEM_DOWN) continue;
    const float x = g.cardX(i), y = g.cardY(i);
    if (mx < x || mx > x + 64.0f * g.scaleX || my < y || my > y + 88.0f * g.scaleY) continue;
    if (r.pickCount >= 2) continue;
    t.state = MEM_TURNING_UP;
    t.time = MilliSecs();
    t.curFrame = 0;
    ++r.pickCount;
    r.picks[r.pickCount] = i;
    Sound::Play(turn1Sound);
  }
}

}  // namespace

EndSummary MemorySummary() {
  EndSummary s;
  if (board.gameCleared == 0 && board.timeOut == 0) return s;
  const int32_t secs = static_cast<int32_t>((Candle::totalTime - Candle::time) / 1000);
  const std::string unit = " " + Msg(msg::Points);
  // The score already holds the fast and time bonuses: its line shows the points before them, so
  // that the lines add up to the total, which is the score itself.
  const int64_t timePart = board.gameCleared != 0 && Candle::relaxed == 0 ? Product32(secs, 5) : 0;
  const int64_t before = TScore::st.points - timePart - Product32(board.fastCount, 10);
  const std::string score = Msg(msg::Score) + ": " + std::to_string(before) + unit;
  const std::string fast =
      Msg(msg::FastPairs) + ": " + std::to_string(board.fastCount) + " x 10 = + " + std::to_string(Product32(board.fastCount, 10)) +
      unit;
  if (board.gameCleared != 0) {
    const std::string bonus = Candle::relaxed != 0 ? " x 0 = +0" : " x 5 = +" + std::to_string(timePart);
    s.banner = bigFontImage;
    s.bannerShadow = bigFontShadow;
    s.bannerRow = 70;
    s.lines = {{220, score}, {260, Msg(msg::TimeLeft) + ": " + SummaryTime(secs) + bonus + unit}, {300, fast}};
  } else {
    s.banner = timeOutImage;
    s.bannerShadow = timeOutShadow;
    s.bannerRow = 90;
    s.lines = {{260, score}, {300, fast}};
  }
  s.ruleRow = 370;
  s.total = {380, Msg(msg::Total) + ": " + std::to_string(TScore::st.points) + unit};
  return s;
}

int32_t MemoryGame(int32_t memoryType) {
  Round r;
  MemoryBoardSize(memoryType, maxTilesno, tilesPerLine);
  exitMemGame = 0;
  board.fastCount = 0;
  r.savedGameMode = gameMode;
  gameMode = MODE_MEMORY;
  SeedRnd(MilliSecs());
  bkg = LoadImage(dataPath + "data/bgs/" + GetBackground(), -1);
  tileImg = LoadAnimImage(dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
  turnImg = LoadAnimImage(dataPath + "data/tiles/turn.png", 64, 88, 0, 4, 3);
  board.mouseOK = 0;
  board.summaryOkShown = 0;
  GameMessage::init();
  static const char* const kNames[4] = {"Undo", "Hint", "Shuffle", "Restart"};
  const ImageRef images[4] = {imgUndo, imgHint, imgShuffle, imgRestart};
  ButtonRef* const slots[4] = {&btnUndo, &btnHint, &btnShuffle, &btnRestart};
  for (int i = 0; i < 4; ++i) {
    *slots[i] = Button::add(kNames[i], 280 + 65 * i, 1, images[i], 23, 12, 8);
    if (*slots[i]) (*slots[i])->hint = Msg(msg::FirstButtonHint + i);
  }

  // The deal.
  TScore::init(1);
  gameMode = MODE_MEMORY;
  if (Menu) Menu->ResetOptions();
  DealMemoryTiles();
  for (ButtonRef* b : slots)
    if (*b) (*b)->state = BTN_DISABLED;
  board.gameCleared = 0;
  board.timeOut = 0;
  board.endAlpha = 0;
  Sound::Play(gameMusic);
  Candle::start(240);
  Tutorial(1, 0, gameMusic, {[] { DrawMemoryTutorial(); }, [] { DrawMemGUI(0, 0); }});
  if (force_gexit == 1) {
    exitMemGame = 1;
    Terminated = 1;
    Restore(r);
    return MEMORY_DONE;
  }

  while (exitMemGame == 0) {
    board.StartTime = MilliSecs64();

    // A suspension: the candle holds while away, then the pause menu opens fully. The music plays on.
    if (AppSuspended() && board.gameCleared == 0 && board.timeOut == 0 && Menu && Menu->state == MENU_CLOSED) {
      const int64_t pauseStart = MilliSecs64();
      Candle::pause();
      // The game waits for the return in a window too; only a full-screen display is opened again.
      while (AppSuspended()) Delay(250);
      if (video::ScreenBpp != 0) video::ReopenDisplay();
      SetScale(video::XScale, video::YScale);
      Menu->scrollY = video::ScreenTop + static_cast<float>(Menu->bottom) * video::YScale;
      Menu->state = MENU_OPEN;
      const int32_t pr = renderSmall_Memory(100);
      Candle::resume();
      int32_t result = 0;
      if (PauseEnds(pr, r, result)) {
        Restore(r);
        return result;
      }
      board.StartTime += MilliSecs64() - pauseStart;
    }

    if (AppTerminate() || force_gexit != 0) {
      exitMemGame = 1;
      Terminated = 1;
      force_gexit = 1;
      Restore(r);
      return MEMORY_DONE;
    }

    SetScale(video::XScale, video::YScale);
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    DrawImage(bkg, static_cast<float>(video::ScreenLeft), static_cast<float>(video::ScreenTop), 0);
    const MemoryLayout g = MemoryGrid();
    tilesFree = 0;
    CardPass(r, g);

    DrawMemoryTiles();
    SetScale(video::XScale, video::YScale);
    if (tilesFree == 0) {
      if (board.gameCleared == 0) TScore::addBonus(Product32(static_cast<int32_t>((Candle::totalTime - Candle::time) / 1000), 5));
      board.gameCleared = 1;
    }
    DrawMemGUI(0, 1);
    if (Menu) Menu->update(1);
    if (board.gameCleared != 0) {
      Candle::stop();
      EndDim(DIM_FULL);
      SetScale(video::XScale, video::YScale);
      if (board.endAlpha >= 0.6f && board.timeOut == 0) {
        doFireworks(400, 600);
        tParticleSystem::draw();
      }
      board.timeOut = 0;
    }
    if (board.timeOut != 0) {
      Candle::stop();
      EndDim(DIM_TIMEOUT);
      SetScale(video::XScale, video::YScale);
    }
    tParticleSystem::draw();
    GameMessage::draw();
    if (board.gameCleared != 0 || board.timeOut != 0) {
      EndSummaryPanel(MemorySummary());
      r.memoryResult = board.gameCleared != 0 ? MEMORY_DONE : MEMORY_LOST;
    }

    WidescreenFix(0);
    SetScale(video::XScale, video::YScale);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    DrawImage(pointer, static_cast<float>(MouseX()), static_cast<float>(MouseY()), 0);
    Flip(0);
    WaitFrameTick();

    int64_t pauseStart = -1;
    if (MouseHit(1) != 0) {
      if (board.gameCleared != 0 || board.timeOut != 0) {
        if (SummaryOkClicked()) {
          Sound::Play(clickSound);
          exitMemGame = 1;
        }
      } else {
        CardClick(r, g);
        if (Menu && Menu->click(MouseX(), MouseY()) == 0) {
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
  Sign::x = static_cast<float>(Sign::destX);
  Sign::y = static_cast<float>(Sign::destY);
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
  while (board.ExitGame == 0 && force_gexit == 0) {
    // A quit request seen here ends the program like one seen inside the game.
    if (AppTerminate()) {
      force_gexit = 1;
      Terminated = 1;
      r = MEMORY_DONE;
      break;
    }
    r = MemoryGame(type);
    board.ExitGame = r;
  }
  ReleaseGame(1);
  return r;
}
