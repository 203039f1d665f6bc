// The reshuffle and the drawing order that follows it.
#include "board/reshuffle.h"

#include <algorithm>
#include <utility>

#include "board/animfall.h"
#include "board/animgather.h"
#include "board/deal.h"
#include "board/draw.h"
#include "board/freeindex.h"
#include "board/model.h"
#include "board/movelist.h"
#include "board/order.h"
#include "platform/random.h"
#include "shell/tables.h"

namespace {

int lastRestarts = 0;

// The faces left, sorted and then mixed by whole-pair swaps (see the removal pass for why pairs).
void MixFaces(std::vector<int>& faces) {
  std::sort(faces.begin(), faces.end());
  const int n = static_cast<int>(faces.size());
  const int h = n / 2;
  for (int s = 0; s < 500; ++s) {
    const int a = 2 * platform::Rand(0, h - 1);
    int b = (n - 2) - 2 * platform::Rand(0, h - 1);
    for (int draws = 1; b == a && draws < 11; ++draws) b = (n - 2) - 2 * platform::Rand(0, h - 1);
    std::swap(faces[a], faces[b]);
    std::swap(faces[a + 1], faces[b + 1]);
  }
}

bool CellHoldsFace(int cell) { return freeCellSlot[cell] && freeCellSlot[cell]->image != -1; }

// The removal pass: pairs of free positions are taken off until the board is empty. Leaves the
// removal steps in pairList, every position of a pair at -1 (a lone FreeCell tile at FIRST_TILE).
// True when the last pair emptied the board.
bool TakePairs(int n) {
  std::vector<int> face(n);
  auto readFaces = [&] {
    for (int i = 0; i < n; ++i) face[i] = tileMap->map[i]->image;
  };
  FreeIndex index;
  index.build(*tileMap, n);
  readFaces();
  const bool freeCell = (gameMode & MODE_FREECELL) != 0;

  auto startOver = [&] {
    for (int k = 0; k < tPair::count; ++k) {
      tileMap->map[pairList[k]->pos1]->image = FIRST_TILE;
      if (pairList[k]->pos2 >= 0) tileMap->map[pairList[k]->pos2]->image = FIRST_TILE;
    }
    tPair::free();
    tPair::init();
    ShuffleBoardPos();
    index.build(*tileMap, n);
    readFaces();
    ++lastRestarts;
  };
  // A board on which every order of removal gets stuck: the positions still on it are paired in
  // index order, so the faces still all go out (with no promise that the board can be cleared).
  auto pairTheRest = [&] {
    int pending = -1;
    for (int i = 0; i < n; ++i) {
      if (face[i] != FIRST_TILE) continue;
      if (pending < 0) {
        pending = i;
        continue;
      }
      tPair::addPos(pending, i);
      tileMap->map[pending]->image = -1;
      tileMap->map[i]->image = -1;
      pending = -1;
    }
    if (pending >= 0) tPair::addPos(pending, -1);
  };

  for (;;) {
    int first = -1, second = -1;
    for (int i = 0; i < n && first < 0; ++i)
      if (face[i] == FIRST_TILE && index.isFree(i, face.data())) first = i;
    for (int i = 0; i < n && first >= 0 && second < 0; ++i)
      if (i != first && face[i] == FIRST_TILE && index.isFree(i, face.data())) second = i;
    for (int i = 0; i < n && first >= 0 && second < 0; ++i)
      if (i != first && face[i] == FIRST_TILE) second = i;

    int remaining = 0, freeLeft = 0;
    if (first >= 0 && second >= 0) {
      tPair::addPos(first, second);
      face[first] = face[second] = -1;
      tileMap->map[first]->image = -1;
      tileMap->map[second]->image = -1;
      for (int i = 0; i < n; ++i) {
        if (face[i] != FIRST_TILE) continue;
        ++remaining;
        if (index.isFree(i, face.data())) ++freeLeft;
      }
      if (remaining == 0) return true;
      // FreeCell: the last tile's partner lies in the one cell that holds a face.
      if (freeCell && remaining == 1 && (CellHoldsFace(0) != CellHoldsFace(1))) {
        for (int i = 0; i < n; ++i)
          if (face[i] == FIRST_TILE) tPair::addPos(i, -1);
        return false;
      }
      if (remaining >= 2 && freeLeft >= 2) continue;
    }
    // Stuck: one position left, or fewer than two of them free.
    if (lastRestarts >= RESHUFFLE_MAX_RESTARTS) {
      pairTheRest();
      return false;
    }
    startOver();
  }
}

// Two tiles, one on top of the other: the upper comes down beside the lower one, so both are free.
void RepairTwoTiles() {
  tilePos& t1 = *tileMap->map[pairList[0]->pos1];
  tilePos& t2 = *tileMap->map[pairList[0]->pos2];
  if (t1.layer == t2.layer) return;
  if (t1.layer > t2.layer)
    t1.layer = t2.layer;
  else
    t2.layer = t1.layer;
  t2.x = t1.x > 2 ? t1.x - 2 : t1.x + 2;
}

void GiveFaces(const std::vector<int>& faces, int n) {
  for (int i = 0; i < n; ++i) tileMap->map[i]->image = -1;
  const int gold = GetMaxStack();
  auto put = [](int pos, int face) {
    if (pos >= 0) tileMap->map[pos]->image = face;
  };
  for (int k = 0; k < tPair::count; ++k) {
    const int p1 = pairList[k]->pos1;
    const int p2 = pairList[k]->pos2;
    const int d = 2 * k;
    auto fromList = [&](int i) { return i < static_cast<int>(faces.size()) ? faces[i] : -1; };
    if (gameMode & MODE_FREECELL) {
      put(p1, fromList(d));
      put(p2, fromList(d + 1));
    } else if (gameMode & MODE_GOLD) {
      put(p1, k == gold ? GOLD_TILE : allTiles[d]);
      put(p2, k == gold ? GOLD_TILE : allTiles[d + 1]);
    } else if (gameMode & MODE_ADDICTION) {
      const int lo = platform::Rand(1, 5);
      const int suit = platform::Rand(0, 2);
      put(p1, lo + 43 + 9 * suit);
      put(p2, (10 - lo) + 43 + 9 * suit);
    } else {
      put(p1, fromList(d));
      put(p2, fromList(d + 1));
    }
  }
}

void FreeCellSwaps(int faceCount) {
  const int m = faceCount <= 80 ? 0 : faceCount <= 99 ? 1 : faceCount <= 129 ? 2 : 3;
  if (!(gameMode & MODE_FREECELL) || m == 0) return;
  for (int s = 0; s <= m; ++s) {
    // A swap that meets an empty position is drawn again (the first one just passes); the draws are
    // bounded although a board with this many faces finds a pair almost at once.
    for (int tries = 0; tries < 100000; ++tries) {
      const int a = platform::Rand(0, MAX_TILES - 1);
      const int b = (MAX_TILES - 1) - platform::Rand(0, MAX_TILES - 1);
      tilePos& pa = *tileMap->map[a];
      tilePos& pb = *tileMap->map[b];
      if (pa.image >= 0 && pb.image >= 0) {
        std::swap(pa.image, pb.image);
        break;
      }
      if (s == 0) break;
    }
  }
}

}  // namespace

void (*reshufflePairsTaken)() = nullptr;

int ReShuffle() {
  if (!tileMap) return 0;
  const int n = BoardCount();
  for (int i = 0; i < n; ++i)
    if (!tileMap->map[i]) return 0;

  std::vector<int> faces;
  for (int i = 0; i < n; ++i)
    if (tileMap->map[i]->image >= 0) faces.push_back(tileMap->map[i]->image);
  if (faces.size() < 2) return 0;

  MoveTilesToCenter();

  for (int i = 0; i < n; ++i)
    if (tileMap->map[i]->image >= 0) tileMap->map[i]->image = FIRST_TILE;
  ShuffleBoardPos();
  MixFaces(faces);

  lastRestarts = 0;
  tPair::init();
  if (TakePairs(n) && tPair::count == 1) RepairTwoTiles();
  GiveFaces(faces, n);

  if (reshufflePairsTaken) reshufflePairsTaken();
  tPair::free();

  ResortMapTiles();
  MoveList::free();

  FreeCellSwaps(static_cast<int>(faces.size()));
  ShowIntro(-1);
  return 1;
}

int ResortMapTiles() {
  if (!tileMap) return 0;
  const int n = BoardCount();
  struct Tile {
    int x, y, layer, image;
  };
  std::vector<Tile> sorted;
  for (int index : DrawingOrder(n)) {
    const tilePos& p = *tileMap->map[index];
    sorted.push_back({p.x, p.y, p.layer, p.image});
  }
  for (int i = 0; i < n; ++i) {
    tilePos* t = tileMap->map[i].get();
    if (!t) continue;
    if (i < static_cast<int>(sorted.size())) {
      t->x = sorted[i].x;
      t->y = sorted[i].y;
      t->layer = sorted[i].layer;
      t->image = sorted[i].image;
      t->selected = 0;
      t->counted = 0;
      t->alpha = 1.0f;
    } else {
      t->image = -1;
    }
  }
  return 0;
}

int LastReshuffleRestarts() { return lastRestarts; }
