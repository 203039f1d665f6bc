// Move history and undo.
#include "board/movelist.h"

#include "board/gamemessage.h"
#include "board/model.h"
#include "board/scoring.h"
#include "shell/tables.h"

// Oldest move first; undo works on the back.
std::shared_ptr<std::list<MoveList::Ref>> MoveList::list = std::make_shared<std::list<MoveList::Ref>>();

namespace {

// Null for -1, an index out of range or an empty entry, so callers need only one test.
tilePos* boardTile(int index) {
  if (!board.tileMap || index < 0 || index >= static_cast<int>(board.tileMap->map.size())) return nullptr;
  return board.tileMap->map[index].get();
}

// The face stays in the cell here; only the opacity and its direction change.
void fadeCellOut(int cell) {
  if (cell < 0 || cell > 1 || !board.freeCellSlot[cell]) return;
  board.freeCellSlot[cell]->alpha = 0.99f;
  board.freeCellSlot[cell]->alphaSpd = -1;
}

void fadeCellIn(int cell, int face) {
  if (cell < 0 || cell > 1) return;
  if (!board.freeCellSlot[cell]) board.freeCellSlot[cell] = std::make_shared<tFreeCellSlot>();
  board.freeCellSlot[cell]->image = face;
  board.freeCellSlot[cell]->alpha = 0.001f;
  board.freeCellSlot[cell]->alphaSpd = 1;
}

void restoreFace(int index, int face) {
  if (tilePos* p = boardTile(index)) p->image = face;
}

}  // namespace

// Reads the faces from the board, so it must run before the caller clears them.
int MoveList::add(int tile1, int tile2, int slot1, int slot2, int moveType) {
  if (!list) list = std::make_shared<std::list<Ref>>();
  auto m = std::make_shared<MoveList>();
  m->tile1 = tile1;
  m->tile2 = tile2;
  m->slot1 = slot1;
  m->slot2 = slot2;
  m->moveType = moveType;
  if (tile1 > -1)
    if (const tilePos* p = boardTile(tile1)) m->img1 = p->image;
  if (tile2 > -1)
    if (const tilePos* p = boardTile(tile2)) m->img2 = p->image;
  list->push_back(m);
  TScore::add(tile1, tile2);
  return 0;
}

MoveList::Ref MoveList::undoBegin() {
  if (!list || list->empty()) return nullptr;
  const Ref m = list->back();
  // Only in kind 0 do the slots hold cell numbers; in the other kinds they hold the faces to put
  // back.
  if (m->moveType == 0) {
    if (m->slot1 != -1) fadeCellOut(m->slot1);
    if (m->slot2 != -1) fadeCellOut(m->slot2);
  } else if (m->moveType == 1) {
    fadeCellIn(0, m->slot1);
    fadeCellIn(1, m->slot2);
  } else {
    // One cell took part, and the slot that is not -1 tells which: slot1 = -1 with slot2 = 50
    // brings face 50 back into cell 1.
    if (m->slot1 != -1)
      fadeCellIn(0, m->slot1);
    else
      fadeCellIn(1, m->slot2);
  }
  return m;
}

int MoveList::undoEnd() {
  if (!list || list->empty()) return 0;
  // Holds its own reference, so the record outlives the pop_back below.
  const Ref m = list->back();
  // Kind 1 took nothing off the board, and kind 2 only its first tile.
  if (m->moveType != 1 && m->tile1 > -1) restoreFace(m->tile1, m->img1);
  if (m->moveType == 0 && m->tile2 > -1) restoreFace(m->tile2, m->img2);
  list->pop_back();
  if (m->tile1 > -1 && m->tile2 > -1) TScore::remove();
  TScore::subtract(200);
  // Falls 200 units at 0.1 per ms, so under two seconds as acc speeds it up.
  GameMessage::add("- 200", 290.0f, 30.0f, 290.0f, 230.0f, 0.0f, 0.1f, 1.01f);
  return 0;
}

int MoveList::goback() {
  if (!undoBegin()) return 0;
  return undoEnd();
}

// Empties the list but keeps the object, so other holders of the pointer see it empty too.
int MoveList::free() {
  if (list) list->clear();
  return 0;
}

int MoveList::hasMoves() { return (list && !list->empty()) ? 1 : 0; }
