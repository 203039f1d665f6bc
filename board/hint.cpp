// Hint search.
#include "board/hint.h"

#include <vector>

#include "board/model.h"
#include "board/rules.h"
#include "shell/tables.h"

// Works in three passes, and a later one runs only when those before it found nothing: board
// pairs, then a tile with a cell, then cell with cell.
std::shared_ptr<tPair> FindMatch() {
  const int n = board.tileMap ? std::min<int>(board.MAX_TILES, static_cast<int>(board.tileMap->map.size())) : 0;
  // An empty entry and a position without a face both give -1, so one test skips either.
  auto face = [&](int i) { return board.tileMap->map[i] ? board.tileMap->map[i]->image : -1; };
  // Free-ness does not change during the search: ask once per position.
  std::vector<signed char> freeFlag(n, -1);
  // -1 in freeFlag means not asked yet.
  auto isFree = [&](int i) {
    if (freeFlag[i] < 0) freeFlag[i] = static_cast<signed char>(IsFree(board.tileMap->map[i]));
    return freeFlag[i] == 1;
  };
  auto result = [](int a, int b) {
    auto p = std::make_shared<tPair>();
    p->pos1 = a;
    p->pos2 = b;
    return p;
  };

  for (int i = 0; i < n; ++i) {
    if (face(i) == -1) continue;
    for (int j = 0; j < n; ++j) {
      if (j == i || face(j) == -1) continue;
      // Faces are compared first, so IsFree runs only for tiles that have a partner.
      if (ImageMatch(face(i), face(j)) && isFree(i) && isFree(j)) return result(i, j);
    }
  }

  if ((play.gameMode & MODE_FREECELL) == 0) return nullptr;
  // Undo starts its fades at 0.99 or 0.001, so a cell it has just begun to fade is not offered.
  auto settled = [](const std::shared_ptr<tFreeCellSlot>& c) { return c && c->alpha == 1.0f; };
  for (int i = 0; i < n; ++i) {
    if (face(i) == -1) continue;
    for (int c = 0; c < 2; ++c) {
      // Both cells give pos2 = -1, so only the selected flag tells which one was meant.
      if (settled(board.freeCellSlot[c]) && ImageMatch(face(i), board.freeCellSlot[c]->image) && isFree(i)) {
        board.freeCellSlot[c]->selected = 1;
        return result(i, -1);
      }
    }
  }
  if (settled(board.freeCellSlot[0]) && settled(board.freeCellSlot[1]) &&
      ImageMatch(board.freeCellSlot[0]->image, board.freeCellSlot[1]->image)) {
    board.freeCellSlot[0]->selected = 1;
    board.freeCellSlot[1]->selected = 1;
    return result(-1, -1);
  }
  return nullptr;
}
