// Clicks on the board: the FreeCell holding cells (parking a tile, selecting a settled face, pairing
// the two cells) and the tiles (picks, matches, the gold pair, pairings with a selected cell, notices).
#include "play/game.h"

#include "board/animshine.h"
#include "board/draw.h"
#include "board/model.h"
#include "board/movelist.h"
#include "board/rules.h"
#include "board/scoring.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "ui/cells.h"
#include "ui/gui.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/tables.h"
#include "shell/video/design.h"

using namespace platform;
namespace video = bv::video;

namespace {

tilePos& TileAt(int i) { return *board.tileMap->map[static_cast<size_t>(i)]; }

void IdleReset() {
  TScore::noteActivity();
  if (gui.btnHint) gui.btnHint->blinking = 0;
}

void RestartGlow() {
  board.alphaGlow = 0.0f;
  board.alphaDir = 0.04f;
}

// Centre of cell k on the display.
float CellCentreX(int k) { return DX(k == 0 ? 660.0f : 710.0f); }

bool CellReady(int k) {
  const tFreeCellSlot* c = board.freeCellSlot[k].get();
  return c != nullptr && c->selected != 0 && c->alpha == 1.0f;
}

void RaiseBlockNotice() {
  if (board.blockReason == 1) Warning::add(WARN_COVERED);
  if (board.blockReason == 2) Warning::add(WARN_BLOCKED);
}

// The selected tile tile1 against the selected settled cell k. Either way nothing stays picked.
void CellPairing(int k) {
  tFreeCellSlot& cell = *board.freeCellSlot[k];
  tilePos& t = TileAt(board.tile1);
  if (ImageMatch(cell.image, t.image) != 0) {
    cell.selected = 0;
    MoveList::add(board.tile1, -1, k == 0 ? cell.image : -1, k == 1 ? cell.image : -1, 2);
    AddShineFX(-1, GetImageType(cell.image), CellCentreX(k), DY(33), 1);
    AddShineFX(board.tile1, -1, -1.0f, -1.0f, 0);
    t.selected = 0;
    t.image = -1;
    board.tile1 = -1;
    cell.alphaSpd = -1;
    cell.alpha = 0.999f;
    RestartGlow();
    board.numMatchs = CountMatchs(-1);
  } else {
    Warning::add(WARN_NO_MATCH);
    cell.selected = 0;
    t.selected = 0;
    board.tile1 = -1;
  }
  // A hinted partner does not stay picked behind the pairing.
  if (board.tile2 != -1) {
    TileAt(board.tile2).selected = 0;
    board.tile2 = -1;
  }
}

// A click on cell k: parks the one selected tile in an empty cell, or toggles a settled cell.
void ClickCell(int k) {
  tFreeCellSlot& cell = *board.freeCellSlot[k];
  if (cell.source == -1 && cell.alpha <= 0.0f) {
    if (board.tile1 == -1 || board.tile2 != -1) return;
    IdleReset();
    tilePos& t = TileAt(board.tile1);
    MoveList::add(board.tile1, -1, k, -1, 0);
    cell.image = t.image;
    cell.source = board.tile1;
    cell.alphaSpd = 1;
    cell.selected = 0;   // a cell emptied by an undo may still carry its old mark
    AddShineFX(board.tile1, 0, -1.0f, -1.0f, 1);
    AddShineFX(board.tile1, 0, CellCentreX(k), DY(33), 0);
    t.selected = 0;
    t.image = -1;
    board.tile1 = -1;
  } else if (cell.alpha >= 1.0f) {
    cell.selected = cell.selected == 0 ? 1 : 0;
  }
}

// The matched pair of tile1 and tile2 leaves the board: a shine on each, faces and selection cleared,
// the pick emptied and the glow started again.
void TakeMatchedPair(tilePos& a, tilePos& b) {
  AddShineFX(board.tile1, -1, -1.0f, -1.0f, 1);
  AddShineFX(board.tile2, -1, -1.0f, -1.0f, 0);
  a.selected = 0;
  a.image = -1;
  b.selected = 0;
  b.image = -1;
  board.tile1 = -1;
  board.tile2 = -1;
  RestartGlow();
}

}  // namespace

bool CellStageClick() {
  if ((play.gameMode & MODE_FREECELL) == 0 || !board.freeCellSlot[0] || !board.freeCellSlot[1]) return false;
  if (PointerIn(644, 11, 676, 55)) ClickCell(0);
  if (PointerIn(694, 11, 726, 55)) ClickCell(1);
  tFreeCellSlot& c0 = *board.freeCellSlot[0];
  tFreeCellSlot& c1 = *board.freeCellSlot[1];
  if (c0.selected != 1 || c1.selected != 1) return false;
  IdleReset();
  if (ImageMatch(c0.image, c1.image) != 0) {
    MoveList::add(-1, -1, c0.image, c1.image, 1);
    c0.selected = 0;
    c1.selected = 0;
    AddShineFX(-1, GetImageType(c0.image), DX(660), DY(33), 1);
    AddShineFX(-1, GetImageType(c1.image), DX(710), DY(33), 0);
    c0.alphaSpd = -1;
    c0.alpha = 0.999f;
    c1.alphaSpd = -1;
    c1.alpha = 0.999f;
    RestartGlow();
    board.numMatchs = CountMatchs(-1);
  } else {
    Warning::add(WARN_NO_MATCH);
    c0.selected = 0;
    c1.selected = 0;
  }
  return true;
}

void TileStageClick() {
  if (!board.tileMap) return;
  const std::optional<PointerSpot> at = PointerPlace();
  if (!at) return;   // a press off the window lands on no tile
  const bool freeCell = (play.gameMode & MODE_FREECELL) != 0;
  const float mx = static_cast<float>(at->x), my = static_cast<float>(at->y);

  if (board.tile1 == -1) {
    board.tile1 = SelectTile(mx, my);
    if (board.tile1 == -1) {
      RaiseBlockNotice();
      return;
    }
    IdleReset();
    Sound::Play(assets.clickSound);
    TileAt(board.tile1).selected = 1;
    if (!freeCell) {
      board.tile2 = -1;
      return;
    }
    if (CellReady(0)) {
      CellPairing(0);
    } else if (CellReady(1)) {
      IdleReset();
      CellPairing(1);
    }
    return;
  }

  if (freeCell) {
    for (int k = 0; k < 2; ++k) {
      if (CellReady(k)) {
        IdleReset();
        CellPairing(k);
        return;
      }
    }
  }
  if (board.tile2 == -1) board.tile2 = SelectTile(mx, my);
  if (board.tile2 == -1) {
    if (freeCell) IdleReset();
    RaiseBlockNotice();
    return;
  }
  IdleReset();
  Sound::Play(assets.clickSound);
  if (board.tile2 == board.tile1) {
    TileAt(board.tile1).selected = 0;
    board.tile1 = -1;
    board.tile2 = -1;
    RestartGlow();
    return;
  }
  const int hit = SelectTile(mx, my);
  tilePos& a = TileAt(board.tile1);
  tilePos& b = TileAt(board.tile2);
  if ((hit == board.tile1 || hit == board.tile2) && tileMatch(board.tileMap->map[board.tile1], board.tileMap->map[board.tile2]) != 0) {
    IdleReset();
    if (!freeCell && (play.gameMode & MODE_GOLD) != 0 && a.image == GOLD_TILE) {
      TakeMatchedPair(a, b);
      GoldenEnd();
      // The counts the interface shows follow the emptied board.
      board.numMatchs = CountMatchs(-1);
      board.gameCleared = 1;
      return;
    }
    MoveList::add(board.tile1, board.tile2, -1, -1, 0);
    TakeMatchedPair(a, b);
    board.numMatchs = CountMatchs(-1);
  } else {
    Warning::add(WARN_NO_MATCH);
    a.selected = 0;
    b.selected = 0;
    board.tile1 = -1;
    board.tile2 = -1;
    RestartGlow();
  }
}
