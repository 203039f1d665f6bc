// The solvable deal and the gold pair.
#include "board/deal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "board/freeindex.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "shell/tables.h"

namespace {

int lastRestarts = 0;

int boardCount() {
  if (!board.tileMap) return 0;
  return std::min<int>(board.MAX_TILES, static_cast<int>(board.tileMap->map.size()));
}

// Picks a free present position by the deal's scan: ascending indices, one Rand(0, 100) per free
// candidate, taken when the draw passes the test; the scan repeats from 0 until one is taken.
template <class Take>
int pickPosition(const FreeIndex& index, const std::vector<int>& face, int n, int exclude, Take take) {
  for (;;) {
    for (int i = 0; i < n; ++i) {
      if (face[i] == -1 || i == exclude) continue;
      if (!index.isFree(i, face.data())) continue;
      if (take(platform::Rand(0, 100))) return i;
    }
  }
}

}  // namespace

std::vector<tPair>* dealPairsOut = nullptr;

void SwapTiles(tilePos& a, tilePos& b) {
  std::swap(a.x, b.x);
  std::swap(a.y, b.y);
  std::swap(a.layer, b.layer);
  std::swap(a.image, b.image);
}

void ShuffleBoardPos() {
  const int n = boardCount();
  if (n < 2) return;  // no other index to swap with
  for (int i = 0; i < n; ++i)
    if (!board.tileMap->map[i]) return;

  // Shuffle a permutation of indices, then move the places once; the result equals swapping the
  // position objects directly, draw for draw, at a fraction of the memory traffic.
  struct Place {
    int x, y, layer, image;
  };
  std::vector<Place> places(n);
  for (int i = 0; i < n; ++i) {
    const tilePos& p = *board.tileMap->map[i];
    places[i] = {p.x, p.y, p.layer, p.image};
  }
  std::vector<uint16_t> from(n);
  for (int i = 0; i < n; ++i) from[i] = static_cast<uint16_t>(i);
  uint16_t* const f = from.data();
  for (int pass = 0; pass < 1001; ++pass) {
    for (int i = 0; i < n; ++i) {
      int j;
      do {
        j = platform::Rand(0, n - 1);
      } while (j == i);
      std::swap(f[i], f[j]);
    }
  }
  for (int i = 0; i < n; ++i) {
    tilePos& p = *board.tileMap->map[i];
    const Place& q = places[from[i]];
    p.x = q.x;
    p.y = q.y;
    p.layer = q.layer;
    p.image = q.image;
  }
}

void ShuffleDeck() {
  for (int s = 0; s < 500; ++s) {
    const int a = 2 * platform::Rand(0, 71);
    platform::Rand(0, 71);  // drawn and discarded
    int b;
    do {
      b = 142 - 2 * platform::Rand(0, 71);
    } while (b == a);
    std::swap(board.allTiles[a], board.allTiles[b]);
    std::swap(board.allTiles[a + 1], board.allTiles[b + 1]);
  }
}

int ForwardSolve() {
  if (dealPairsOut) dealPairsOut->clear();
  lastRestarts = 0;
  const int n = boardCount();
  bool ok = n >= 2 && n % 2 == 0;
  for (int i = 0; ok && i < n; ++i)
    if (!board.tileMap->map[i]) ok = false;

  tPair::init();
  std::vector<int> face(n, FIRST_TILE);
  FreeIndex index;
  if (ok) {
    index.build(*board.tileMap, n);
    int freeCount = 0;
    for (int i = 0; i < n; ++i) freeCount += index.isFree(i, face.data()) ? 1 : 0;
    ok = freeCount >= 2;  // nothing can ever be removed otherwise
  }

  // Removal pass.
  int present = n;
  while (ok && present > 0) {
    const int first = pickPosition(index, face, n, -1, [](int r) { return r > 50; });
    const int second = pickPosition(index, face, n, first, [](int r) { return r < 50; });
    tPair::addPos(first, second);
    face[first] = -1;
    face[second] = -1;
    present -= 2;

    int freeCount = 0;
    for (int i = 0; i < n && freeCount < 2; ++i)
      if (face[i] != -1 && index.isFree(i, face.data())) ++freeCount;
    if (present > 0 && freeCount < 2) {
      if (lastRestarts >= DEAL_MAX_RESTARTS) {
        ok = false;
        break;
      }
      ++lastRestarts;
      tPair::count = 0;
      for (int i = 0; i < n; ++i) board.tileMap->map[i]->image = FIRST_TILE;
      ShuffleBoardPos();
      index.build(*board.tileMap, n);
      std::fill(face.begin(), face.end(), FIRST_TILE);
      present = n;
    }
  }

  if (!ok) {
    tPair::free();
    return 0;
  }

  // Face phase: every position is removed now.
  for (int i = 0; i < n; ++i) board.tileMap->map[i]->image = -1;
  const int gold = GetMaxStack();
  for (int k = 0; k < tPair::count; ++k) {
    const int d = 2 * k;
    tilePos& p1 = *board.tileMap->map[pairList[k]->pos1];
    tilePos& p2 = *board.tileMap->map[pairList[k]->pos2];
    if (play.gameMode & MODE_GOLD) {
      if (k == gold) {
        p1.image = GOLD_TILE;
        p2.image = GOLD_TILE;
      } else {
        p1.image = board.allTiles[d];
        p2.image = board.allTiles[d + 1];
      }
    } else if (play.gameMode & MODE_ADDICTION) {
      const int lo = platform::Rand(1, 5);
      const int hi = 10 - lo;
      const int base = 43 + 9 * platform::Rand(0, 2);
      p1.image = lo + base;
      p2.image = hi + base;
    } else {
      p1.image = board.allTiles[d];
      p2.image = board.allTiles[d + 1];
    }
  }
  if (play.gameMode & MODE_FREECELL) {
    for (int s = 0; s < 6; ++s) {
      const int i = platform::Rand(0, n - 1);
      const int j = (n - 1) - platform::Rand(0, n - 1);
      std::swap(board.tileMap->map[i]->image, board.tileMap->map[j]->image);
    }
  }
  if (dealPairsOut)
    for (int k = 0; k < tPair::count; ++k) dealPairsOut->push_back(*pairList[k]);
  tPair::free();
  return 1;
}

int DealBoard() {
  const int n = boardCount();
  for (int i = 0; i < n; ++i)
    if (board.tileMap->map[i]) board.tileMap->map[i]->image = -1;
  ShuffleBoardPos();
  ShuffleDeck();
  return ForwardSolve();
}

int ShuffleMap_new() {
  platform::SeedRnd(platform::MilliSecs());
  return DealBoard();
}

int GetMaxStack() {
  if ((play.gameMode & MODE_GOLD) == 0) return -1;
  const int pairs = std::min<int>(tPair::count, static_cast<int>(pairList.size()));
  const int n = boardCount();
  auto place = [&](int index) -> const tilePos* {
    if (index < 0 || index >= n) return nullptr;
    return board.tileMap->map[index].get();
  };
  // 1 when tile t stands beside p (same layer, within two columns and one row) or over it (any higher
  // layer, within one column and one row).
  auto neighbour = [](const tilePos* p, const tilePos* t) {
    if (!p || !t) return 0;
    const int dx = t->x - p->x, dy = t->y - p->y;
    if (dy < -1 || dy > 1) return 0;
    if (t->layer == p->layer) return (dx >= -2 && dx <= 2) ? 1 : 0;
    if (t->layer > p->layer) return (dx >= -1 && dx <= 1) ? 1 : 0;
    return 0;
  };

  std::vector<int> countA(pairs, 0), countB(pairs, 0);
  for (int i = 0; i < pairs; ++i) {
    if (!pairList[i]) continue;
    const tilePos* a = place(pairList[i]->pos1);
    const tilePos* b = place(pairList[i]->pos2);
    for (int j = 0; j < pairs; ++j) {
      if (j == i || !pairList[j]) continue;
      for (int t : {pairList[j]->pos1, pairList[j]->pos2}) {
        const tilePos* q = place(t);
        countA[i] += neighbour(a, q);
        countB[i] += neighbour(b, q);
      }
    }
  }
  return GoldPairChoice(countA, countB);
}

int GoldPairChoice(const std::vector<int>& countA, const std::vector<int>& countB) {
  int result = -1, best = 0, bestSum = -1;
  const size_t pairs = std::min(countA.size(), countB.size());
  for (size_t i = 0; i < pairs; ++i) {
    const int nA = countA[i], nB = countB[i];
    const int sum = nA + nB;
    const bool balanced = ((nA == 1 || nB == 1) && std::abs(nA - nB) <= 2) || (nA > 1 && nB > 1);
    if ((nA == best || nB == best) && balanced && sum > bestSum) {
      result = static_cast<int>(i);
      bestSum = sum;
    }
    if (nA > best) {
      best = nA;
      result = static_cast<int>(i);
      bestSum = sum;
    } else if (nB > best) {
      best = nB;
      result = static_cast<int>(i);
      bestSum = sum;
    }
  }
  return result;
}

int LastDealRestarts() { return lastRestarts; }
