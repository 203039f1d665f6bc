// The reshuffle and the drawing order that follows it.
#include "board/reshuffle.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <unordered_set>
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

// The search's last verdict and the remainder it was given for (see ReshuffleCanHelp).
struct {
  std::vector<int> key;
  int answer = 0;
} lastVerdict;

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

bool CellHoldsFace(int cell) { return board.freeCellSlot[cell] && board.freeCellSlot[cell]->image != -1; }

// An exhaustive search for an order that takes the positions holding a face (face[i] != -1) off two
// free ones at a time until `target` are left (0, or 1 when their number is odd). It remembers the
// sets already found dead, drops a set at once when one column of stacked positions (of which only
// the top can ever be free) holds more than the rest can pair with, and gives up undecided after a
// fixed number of sets, so that its work is bounded on any board.
class EmptyingSearch {
 public:
  enum Verdict { kNever, kClears, kUndecided };

  EmptyingSearch(const FreeIndex& index, int n) : index_(index), n_(n), column_(n) {
    std::map<std::pair<int, int>, int> ids;
    for (int i = 0; i < n; ++i) {
      const tilePos& t = *board.tileMap->map[i];
      column_[i] = ids.emplace(std::make_pair(t.x, t.y), static_cast<int>(ids.size())).first->second;
    }
    columns_ = static_cast<int>(ids.size());
  }

  // Searches from the faces given (left as they were); the order found goes to `order`.
  Verdict run(std::vector<int> face, std::vector<std::pair<int, int>>& order) {
    order.clear();
    nodes_ = 0;
    dead_.clear();
    std::vector<int> height(columns_, 0);
    int remaining = 0;
    Key key;
    for (int i = 0; i < n_; ++i) {
      if (face[i] == -1) continue;
      ++remaining;
      ++height[column_[i]];
      key.set(i);
    }
    target_ = remaining % 2;
    const int r = search(face, height, remaining, key, order);
    return r == 1 ? kClears : r == 0 ? kNever : kUndecided;
  }

 private:
  using Key = std::bitset<144>;
  static constexpr long kMaxSets = 5000;

  // 1 emptied (order holds the pairs), 0 dead, -1 out of budget.
  int search(std::vector<int>& face, std::vector<int>& height, int remaining, const Key& key,
             std::vector<std::pair<int, int>>& order) {
    if (remaining <= target_) return 1;
    if (dead_.count(key) != 0) return 0;
    if (++nodes_ > kMaxSets) return -1;
    const int tallest = *std::max_element(height.begin(), height.end());
    if (2 * tallest > remaining + target_) {
      dead_.insert(key);
      return 0;
    }
    std::vector<int> free;
    for (int i = 0; i < n_; ++i)
      if (face[i] != -1 && index_.isFree(i, face.data())) free.push_back(i);
    // Tiles of the tallest columns first: they are the ones that run short of partners.
    std::stable_sort(free.begin(), free.end(),
                     [&](int a, int b) { return height[column_[a]] > height[column_[b]]; });
    const int f = static_cast<int>(free.size());
    for (int x = 0; x < f; ++x) {
      for (int y = x + 1; y < f; ++y) {
        const int a = free[x], b = free[y];
        const int fa = face[a], fb = face[b];
        face[a] = face[b] = -1;
        --height[column_[a]];
        --height[column_[b]];
        Key next = key;
        next.reset(a);
        next.reset(b);
        order.push_back({a, b});
        const int r = search(face, height, remaining - 2, next, order);
        face[a] = fa;
        face[b] = fb;
        ++height[column_[a]];
        ++height[column_[b]];
        if (r != 0) return r;   // emptied, or out of budget: the order stays as it is
        order.pop_back();
      }
    }
    dead_.insert(key);
    return 0;
  }

  const FreeIndex& index_;
  int n_;
  std::vector<int> column_;
  int columns_ = 0;
  int target_ = 0;
  long nodes_ = 0;
  std::unordered_set<Key> dead_;
};

// What the first path needs of the positions' places, worked out again only when they change (a new
// board, a reshuffle): who bears on whom, and the column (x, y) of each position.
struct Places {
  std::vector<int> key;                  // x, y, layer of each position
  FreeIndex index;
  std::vector<int> borneStart, borne;    // borne[borneStart[j] ..]: the positions j bears on
  std::vector<int> column;
  int columns = 0;

  void update(int n) {
    std::vector<int> now;
    now.reserve(3 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const tilePos& t = *board.tileMap->map[i];
      now.insert(now.end(), {t.x, t.y, t.layer});
    }
    if (now == key) return;
    key.swap(now);
    index.build(*board.tileMap, n);
    std::map<std::pair<int, int>, int> ids;
    column.assign(n, 0);
    for (int i = 0; i < n; ++i)
      column[i] = ids.emplace(std::make_pair(key[3 * i], key[3 * i + 1]), static_cast<int>(ids.size())).first->second;
    columns = static_cast<int>(ids.size());
    borneStart.assign(n + 1, 0);
    for (int i = 0; i < n; ++i) index.forEachBearing(i, [&](int j) { ++borneStart[j + 1]; });
    for (int j = 0; j < n; ++j) borneStart[j + 1] += borneStart[j];
    borne.assign(borneStart[n], 0);
    std::vector<int> at(borneStart.begin(), borneStart.end() - 1);
    for (int i = 0; i < n; ++i) index.forEachBearing(i, [&](int j) { borne[at[j]++] = i; });
  }
};

// Whether taking off, again and again, the two free tiles of the tallest columns (the search's first
// path) empties the positions of tileMap that hold a face now. Each removal looks again only at the
// positions the two tiles bore on, so a whole board costs about as much as one level of the search;
// when it empties, an order exists and the search is not needed.
bool FirstPathEmpties(int n) {
  static Places& places = *new Places;
  places.update(n);
  const std::vector<int>& column = places.column;
  std::vector<int> face(n), height(places.columns, 0);
  int remaining = 0;
  for (int i = 0; i < n; ++i) {
    face[i] = board.tileMap->map[i]->image;
    if (face[i] == -1) continue;
    ++remaining;
    ++height[column[i]];
  }
  std::vector<char> free(n);
  for (int i = 0; i < n; ++i) free[i] = face[i] != -1 && places.index.isFree(i, face.data());
  const int target = remaining % 2;
  while (remaining > target) {
    if (2 * *std::max_element(height.begin(), height.end()) > remaining + target) return false;
    int a = -1, b = -1;
    for (int i = 0; i < n; ++i) {
      if (!free[i]) continue;
      if (a < 0 || height[column[i]] > height[column[a]]) {
        b = a;
        a = i;
      } else if (b < 0 || height[column[i]] > height[column[b]]) {
        b = i;
      }
    }
    if (b < 0) return false;
    for (const int t : {a, b}) {
      face[t] = -1;
      free[t] = 0;
      --height[column[t]];
    }
    remaining -= 2;
    for (const int t : {a, b})
      for (int e = places.borneStart[t]; e < places.borneStart[t + 1]; ++e) {
        const int i = places.borne[e];
        free[i] = face[i] != -1 && places.index.isFree(i, face.data());
      }
  }
  return true;
}

// The verdict of the search on the positions of tileMap that hold a face now.
EmptyingSearch::Verdict RemainderVerdict(int n) {
  FreeIndex index;
  index.build(*board.tileMap, n);
  std::vector<int> face(n);
  for (int i = 0; i < n; ++i) face[i] = board.tileMap->map[i]->image;
  std::vector<std::pair<int, int>> order;
  return EmptyingSearch(index, n).run(face, order);
}

// The removal pass: pairs of free positions are taken off until the board is empty. Leaves the
// removal steps in pairList, every position of a pair at -1 (a lone FreeCell tile at FIRST_TILE).
// True when the last pair emptied the board.
bool TakePairs(int n) {
  std::vector<int> face(n);
  auto readFaces = [&] {
    for (int i = 0; i < n; ++i) face[i] = board.tileMap->map[i]->image;
  };
  FreeIndex index;
  index.build(*board.tileMap, n);
  readFaces();
  const bool freeCell = (play.gameMode & MODE_FREECELL) != 0;

  auto startOver = [&] {
    for (int k = 0; k < tPair::count; ++k) {
      board.tileMap->map[pairList[k]->pos1]->image = FIRST_TILE;
      if (pairList[k]->pos2 >= 0) board.tileMap->map[pairList[k]->pos2]->image = FIRST_TILE;
    }
    tPair::free();
    tPair::init();
    ShuffleBoardPos();
    index.build(*board.tileMap, n);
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
      board.tileMap->map[pending]->image = -1;
      board.tileMap->map[i]->image = -1;
      pending = -1;
    }
    if (pending >= 0) tPair::addPos(pending, -1);
  };

  // Under FreeCell a remainder may be one that no pairing of the board can empty: it is paired at
  // once, with no random starts spent on it.
  if (freeCell) {
    std::vector<std::pair<int, int>> order;
    if (EmptyingSearch(index, n).run(face, order) == EmptyingSearch::kNever) {
      pairTheRest();
      return false;
    }
  }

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
      board.tileMap->map[first]->image = -1;
      board.tileMap->map[second]->image = -1;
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
    // Stuck: one position left, or fewer than two of them free. After a few random starts the
    // search decides on the positions as they now lie.
    if (lastRestarts >= RESHUFFLE_MAX_RESTARTS) {
      for (int k = 0; k < tPair::count; ++k) {
        face[pairList[k]->pos1] = FIRST_TILE;
        board.tileMap->map[pairList[k]->pos1]->image = FIRST_TILE;
        if (pairList[k]->pos2 >= 0) {
          face[pairList[k]->pos2] = FIRST_TILE;
          board.tileMap->map[pairList[k]->pos2]->image = FIRST_TILE;
        }
      }
      tPair::free();
      tPair::init();
      std::vector<std::pair<int, int>> order;
      if (EmptyingSearch(index, n).run(face, order) == EmptyingSearch::kClears) {
        for (const auto& [a, b] : order) {
          tPair::addPos(a, b);
          face[a] = face[b] = -1;
          board.tileMap->map[a]->image = board.tileMap->map[b]->image = -1;
        }
        int lone = -1;
        for (int i = 0; i < n; ++i)
          if (face[i] == FIRST_TILE) lone = i;
        if (lone < 0) return true;
        tPair::addPos(lone, -1);
        board.tileMap->map[lone]->image = -1;
        return false;
      }
      pairTheRest();
      return false;
    }
    startOver();
  }
}

// Two tiles, one on top of the other: the upper comes down beside the lower one, so both are free.
void RepairTwoTiles() {
  tilePos& t1 = *board.tileMap->map[pairList[0]->pos1];
  tilePos& t2 = *board.tileMap->map[pairList[0]->pos2];
  if (t1.layer == t2.layer) return;
  if (t1.layer > t2.layer)
    t1.layer = t2.layer;
  else
    t2.layer = t1.layer;
  t2.x = t1.x > 2 ? t1.x - 2 : t1.x + 2;
}

void GiveFaces(const std::vector<int>& faces, int n) {
  for (int i = 0; i < n; ++i) board.tileMap->map[i]->image = -1;
  const int gold = GetMaxStack();
  auto put = [](int pos, int face) {
    if (pos >= 0) board.tileMap->map[pos]->image = face;
  };
  for (int k = 0; k < tPair::count; ++k) {
    const int p1 = pairList[k]->pos1;
    const int p2 = pairList[k]->pos2;
    const int d = 2 * k;
    auto fromList = [&](int i) { return i < static_cast<int>(faces.size()) ? faces[i] : -1; };
    if (play.gameMode & MODE_FREECELL) {
      put(p1, fromList(d));
      put(p2, fromList(d + 1));
    } else if (play.gameMode & MODE_GOLD) {
      put(p1, k == gold ? GOLD_TILE : board.allTiles[d]);
      put(p2, k == gold ? GOLD_TILE : board.allTiles[d + 1]);
    } else if (play.gameMode & MODE_ADDICTION) {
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
  if (!(play.gameMode & MODE_FREECELL) || m == 0) return;
  for (int s = 0; s <= m; ++s) {
    // A swap that meets an empty position is drawn again (the first one just passes); the draws are
    // bounded although a board with this many faces finds a pair almost at once.
    for (int tries = 0; tries < 100000; ++tries) {
      const int a = platform::Rand(0, board.MAX_TILES - 1);
      const int b = (board.MAX_TILES - 1) - platform::Rand(0, board.MAX_TILES - 1);
      tilePos& pa = *board.tileMap->map[a];
      tilePos& pb = *board.tileMap->map[b];
      if (pa.image >= 0 && pb.image >= 0) {
        std::swap(pa.image, pb.image);
        break;
      }
      if (s == 0) break;
    }
  }
}

}  // namespace

int ReshuffleCanHelp() {
  if (!board.tileMap) return 0;
  const int n = BoardCount();
  // What the answer depends on: the rule set's cells, and each position's place and whether it holds
  // a tile and a face. The interface asks every frame; the search runs only when these change, and
  // the frame compares them with the last ones where they lie.
  const int cells = (play.gameMode & MODE_FREECELL) != 0 ? 1 : 0;
  const std::vector<int>& last = lastVerdict.key;
  bool same = last.size() == 1 + 4 * static_cast<size_t>(n) && last[0] == cells;
  int faces = 0;
  for (int i = 0; i < n; ++i) {
    const tilePos* t = board.tileMap->map[i].get();
    if (!t) return 0;
    if (t->image >= 0) ++faces;
    if (same) {
      const int* k = &last[1 + 4 * static_cast<size_t>(i)];
      same = k[0] == t->x && k[1] == t->y && k[2] == t->layer && k[3] == std::min(t->image, 0);
    }
  }
  if (faces < 2) return 0;
  // Two tiles are always set side by side; FreeCell's cells can still dig out what no pairing of
  // the board alone could clear.
  if (faces == 2 || cells != 0) return 1;
  if (same) return lastVerdict.answer;
  std::vector<int> key{cells};
  key.reserve(1 + 4 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const tilePos& t = *board.tileMap->map[i];
    key.insert(key.end(), {t.x, t.y, t.layer, std::min(t.image, 0)});
  }
  lastVerdict.answer = FirstPathEmpties(n) || RemainderVerdict(n) != EmptyingSearch::kNever ? 1 : 0;
  lastVerdict.key = std::move(key);
  return lastVerdict.answer;
}

void (*reshufflePairsTaken)() = nullptr;

int ReShuffle() {
  if (ReshuffleCanHelp() == 0) return 0;
  MoveTilesToCenter();
  ReshuffleDeal();
  ShowIntro(-1);
  return 1;
}

int ReshuffleDeal() {
  if (!board.tileMap) return 0;
  const int n = BoardCount();
  for (int i = 0; i < n; ++i)
    if (!board.tileMap->map[i]) return 0;
  std::vector<int> faces;
  for (int i = 0; i < n; ++i)
    if (board.tileMap->map[i]->image >= 0) faces.push_back(board.tileMap->map[i]->image);
  if (faces.size() < 2) return 0;

  for (int i = 0; i < n; ++i)
    if (board.tileMap->map[i]->image >= 0) board.tileMap->map[i]->image = FIRST_TILE;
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
  return 1;
}

int ResortMapTiles() {
  if (!board.tileMap) return 0;
  const int n = BoardCount();
  struct Tile {
    int x, y, layer, image;
  };
  std::vector<Tile> sorted;
  for (int index : DrawingOrder(n)) {
    const tilePos& p = *board.tileMap->map[index];
    sorted.push_back({p.x, p.y, p.layer, p.image});
  }
  for (int i = 0; i < n; ++i) {
    tilePos* t = board.tileMap->map[i].get();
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
