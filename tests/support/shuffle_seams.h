// The removal steps of the last deal and the last reshuffle as the board tests read them, gathered
// through the seams board/deal.h and board/reshuffle.h leave for tests (installed before main).
#pragma once
#include <utility>
#include <vector>

#include "board/deal.h"
#include "board/draw.h"
#include "board/model.h"
#include "board/reshuffle.h"
#include "shell/pair.h"

namespace shuffle_seams {

struct Place {
  int x, y, layer;
};

inline std::vector<tPair> dealPairs;
inline std::vector<std::pair<Place, Place>> reshuffleSteps;

// The reshuffle's pairs by place (a missing second tile has layer -1), to be named again once the
// board is in drawing order.
inline void RecordReshuffleSteps() {
  reshuffleSteps.clear();
  for (int k = 0; k < tPair::count; ++k) {
    const tilePos& a = *board.tileMap->map[pairList[k]->pos1];
    Place pb{-1, -1, -1};
    if (pairList[k]->pos2 >= 0) {
      const tilePos& b = *board.tileMap->map[pairList[k]->pos2];
      pb = {b.x, b.y, b.layer};
    }
    reshuffleSteps.push_back({{a.x, a.y, a.layer}, pb});
  }
}

struct Install {
  Install() {
    dealPairsOut = &dealPairs;
    reshufflePairsTaken = RecordReshuffleSteps;
  }
};
inline Install install;

}  // namespace shuffle_seams

// The removal steps of the last deal, in removal order.
inline const std::vector<tPair>& LastDealPairs() { return shuffle_seams::dealPairs; }

// The pairs of the last reshuffle in the order they were taken off the board, named by their indices
// on the board as it is now (a second position of -1 marks the lone tile of a FreeCell board).
inline std::vector<tPair> LastReshufflePairs() {
  const int n = BoardCount();
  auto indexOf = [n](const shuffle_seams::Place& p) {
    if (p.layer < 0) return -1;
    for (int i = 0; i < n; ++i) {
      const tilePos& t = *board.tileMap->map[i];
      if (t.image >= 0 && t.x == p.x && t.y == p.y && t.layer == p.layer) return i;
    }
    return -1;
  };
  std::vector<tPair> pairs;
  for (const auto& s : shuffle_seams::reshuffleSteps) {
    tPair p;
    p.pos1 = indexOf(s.first);
    p.pos2 = indexOf(s.second);
    pairs.push_back(p);
  }
  return pairs;
}
