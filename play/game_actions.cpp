// The helps of a board and their prices: the Undo, Hint, Shuffle and Restart buttons, the answers to
// the no-moves box, the restart animation and the Gold finale.
#include "play/game.h"

#include "play/undoanim.h"
#include "board/animfall.h"
#include "board/draw.h"
#include "board/gamemessage.h"
#include "board/hint.h"
#include "board/model.h"
#include "board/movelist.h"
#include "board/reshuffle.h"
#include "board/scoring.h"
#include "board/animshine.h"
#include "ui/msgbox.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "ui/candle.h"
#include "ui/cells.h"
#include "ui/gui.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/tables.h"
#include "shell/video/video.h"
#include "shell/pacing.h"

using namespace platform;
namespace video = bv::video;

namespace {

// Gives null for an index outside the board or an empty slot, so callers may loop up to MAX_TILES
// or pass the -1 of an empty pick, as long as they test the result.
tilePos* Tile(int i) {
  if (!board.tileMap || i < 0 || i >= board.MAX_TILES || i >= static_cast<int>(board.tileMap->map.size())) return nullptr;
  return board.tileMap->map[static_cast<size_t>(i)].get();
}

void IdleReset() {
  TScore::noteActivity();
  if (gui.btnHint) gui.btnHint->blinking = 0;
}

void ZeroStreaks() { TScore::endStreaks(); }

void FloatText(const char* text) { GameMessage::add(text, 420.0f, 30.0f, 420.0f, 230.0f, 0.0f, 0.1f, 1.01f); }

// A reshuffle re-deals only with two faces or more on the board, and only where it can help (a
// remainder that no order of removal can clear is left alone and costs nothing).
bool ShuffleWouldAct() {
  // Counting stops at the second face, since image -1 marks a tile already gone and one face alone
  // has nothing to swap with.
  int faces = 0;
  for (int i = 0; i < board.MAX_TILES; ++i) {
    const tilePos* t = Tile(i);
    if (t != nullptr && t->image != -1 && ++faces >= 2) return ReshuffleCanHelp() != 0;
  }
  return false;
}

// The price of a shuffle that will act: points, floating text, use count and candle seconds.
void ChargeShuffle() {
  TScore::subtract(1000);
  FloatText("- 1000");
  ++gui.ShuffleCount;
  // ShuffleCount has just been raised, so the first charged shuffle reads entry 0, the second
  // entry 1, and the third and later ones entry 2.
  Candle::charge(Candle::kShufflePenalty[gui.ShuffleCount == 1 ? 0 : (gui.ShuffleCount == 2 ? 1 : 2)]);
}

void UndoAction() {
  // Nothing to take back: the button does nothing.
  if (MoveList::hasMoves() == 0) return;
  Sound::Play(assets.clickSound);
  TakeBackMove();
  // The matches are counted after the move is taken back, so the returned tiles are included.
  board.numMatchs = CountMatchs(-1);
  DropSelection();
  ++gui.undoCount;
  Candle::charge(Candle::kUndoPenalty[gui.undoCount < 2 ? 0 : 1]);
}

void HintAction() {
  Sound::Play(assets.clickSound);
  const std::shared_ptr<tPair> p = FindMatch();
  // With no pair found the click still sounds, but no hint is counted or charged and the picks
  // stay.
  if (!p) return;
  // The hinted pair replaces an earlier pick, glow included.
  if (p->pos1 != -1 && board.tile1 != -1)
    if (tilePos* t = Tile(board.tile1)) t->selected = 0;
  if (p->pos2 != -1 && board.tile2 != -1)
    if (tilePos* t = Tile(board.tile2)) t->selected = 0;
  // Old glows go out before the new ones are lit. With tile 7 picked and the pair 3 and 7 hinted,
  // 7 is cleared and then lit again; the other order would leave it dark.
  if (p->pos1 > -1)
    if (tilePos* t = Tile(p->pos1)) t->selected = 1;
  if (p->pos2 > -1)
    if (tilePos* t = Tile(p->pos2)) t->selected = 1;
  if (p->pos1 > -1) board.tile1 = p->pos1;
  if (p->pos2 > -1) board.tile2 = p->pos2;
  ++gui.hintCount;
  Candle::charge(Candle::kHintPenalty[gui.hintCount == 1 ? 0 : 1]);
  if (gui.btnHint) gui.btnHint->blinking = 0;
}

void ShuffleAction() {
  Sound::Play(assets.clickSound);
  // The price is settled on the board as it stands before the re-deal. ReShuffle runs either way,
  // and a free one does not raise ShuffleCount.
  if (ShuffleWouldAct()) ChargeShuffle();
  ReShuffle();
  board.numMatchs = CountMatchs(-1);
  board.StartTime = MilliSecs64();
  DropSelection();
}

void RestartAction() {
  Sound::Play(assets.clickSound);
  TScore::subtract(2000);
  ZeroStreaks();
  FloatText("- 2000");
  // This recounts the matches itself, so only the clock and the picks are left to reset.
  ResetGameAnim();
  board.StartTime = MilliSecs64();
  DropSelection();
}

}  // namespace

void DropSelection() {
  if (board.tile1 != -1)
    if (tilePos* t = Tile(board.tile1)) t->selected = 0;
  if (board.tile2 != -1)
    if (tilePos* t = Tile(board.tile2)) t->selected = 0;
  // The indices go last, because they lead to the tiles whose glow is cleared above.
  board.tile1 = -1;
  board.tile2 = -1;
}

bool BoardButtonClick() {
  const ButtonRef b = Button::click();
  if (!b) return false;
  IdleReset();
  if (b->state != BTN_DISABLED) b->state = BTN_PRESSED;
  // A disabled button keeps its state and does nothing, yet the function still returns true, so
  // the click counts as taken by the interface.
  const bool guard = board.gameCleared == 0 && b->state != BTN_DISABLED;
  if (b->name == "Undo") {
    if (guard) UndoAction();
  } else if (b->name == "Hint") {
    if (guard) HintAction();
  } else if (b->name == "Shuffle") {
    if (guard) ShuffleAction();
  } else if (b->name == "Restart") {
    if (guard) RestartAction();
  }
  return true;
}

void NoMovesBoxClick() {
  Msgbox::click();
  if (Msgbox::st.done == 0) return;
  // The answer in retval is read after this call and reset only at the end, so closing the box
  // must leave it alone.
  CloseNoMovesBox();
  // The one-button box (no shuffle can help) offers Restart alone.
  if (Msgbox::st.retval == 1 && Msgbox::st.justOk == 0) {
    if (ShuffleWouldAct()) ChargeShuffle();
    ZeroStreaks();
    ReShuffle();
    board.numMatchs = CountMatchs(-1);
    board.StartTime = MilliSecs64();
  } else {
    TScore::subtract(2000);
    ZeroStreaks();
    FloatText("- 2000");
    ResetGameAnim();
    board.numMatchs = CountMatchs(-1);
    board.StartTime = MilliSecs64();
  }
  Msgbox::st.state = 0;
  Msgbox::st.retval = -1;
  IdleReset();
  if (gui.btnHint) gui.btnHint->state = BTN_NORMAL;
  DropSelection();
  Msgbox::st.done = 0;
}

int ResetGameAnim() {
  // The fall shows the board as it was left, so it has to run before the dealt positions and faces
  // are copied back.
  ShowFall(1);
  for (int i = 0; i < board.MAX_TILES; ++i) {
    tilePos* t = Tile(i);
    if (t == nullptr || !board.bkpMap || i >= static_cast<int>(board.bkpMap->map.size()) || !board.bkpMap->map[i]) continue;
    const tilePos& d = *board.bkpMap->map[static_cast<size_t>(i)];
    t->x = d.x;
    t->y = d.y;
    t->layer = d.layer;
    t->image = d.image;
    t->selected = 0;
  }
  // The recorded moves belong to the board just replaced, and undoing one after the restart would
  // spoil the fresh deal.
  MoveList::free();
  InitFreeCell();
  board.numMatchs = CountMatchs(-1);
  for (int i = 0; i < board.MAX_TILES; ++i)
    if (tilePos* t = Tile(i)) t->alpha = 1.0f;
  ShowIntro(-1);
  return 0;
}

// Runs its own frame loop and returns only when the board is empty; the caller then recounts the
// matches and sets gameCleared.
int GoldenEnd() {
  Candle::stop();
  int64_t elapsed = 0;
  int cursor = -1;
  bool done = false;
  while (!done) {
    board.StartTime = MilliSecs64();
    DrawBoardScene(1, true);
    WidescreenFix(0);
    EndFrame(FramePace::TickPointerFlip);
    board.FrameTime = MilliSecs64() - board.StartTime;
    elapsed += board.FrameTime;
    tParticleSystem::update(static_cast<float>(board.FrameTime));

    // With 16 ms frames, the 32nd frame brings elapsed to 512 and sets cursor to 0, and the next
    // frame takes the first tile. After that elapsed restarts at 0, so a tile goes every fourth
    // frame, at 64 ms.
    if (elapsed > 50 && cursor >= 0) {
      // Gaps are skipped within one frame, and the tile removed last time is passed here too,
      // since its image is now -1.
      while (cursor < board.MAX_TILES) {
        const tilePos* t = Tile(cursor);
        if (t != nullptr && t->image != -1) break;
        ++cursor;
      }
      if (cursor >= board.MAX_TILES) {
        done = true;
      } else {
        AddShineFX(cursor, -1, -1.0f, -1.0f, 1);
        TScore::addBonus(125);
        tilePos* t = Tile(cursor);
        t->selected = 0;
        t->image = -1;
        elapsed = 0;
      }
    } else if (elapsed > 500) {
      cursor = 0;
    }
  }
  return 0;
}
