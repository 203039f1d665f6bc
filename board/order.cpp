// Drawing order of a dealt board.
#include "board/order.h"

#include <algorithm>
#include <vector>

#include "board/model.h"

std::vector<int> DrawingOrder(int n) {
  // The sweep visits every cell of layers 0..4 with column + row <= 59 once, in drawing order, and
  // takes the first faced position found there. Sorting the faced positions by the same key, earlier
  // index first, yields the same order in O(n log n).
  struct Key {
    int layer, diag, x, index;
  };
  std::vector<Key> keys;
  keys.reserve(n);
  for (int i = 0; i < n; ++i) {
    const tilePos* p = board.tileMap->map[i].get();
    if (!p || p->image <= -1) continue;
    if (p->layer < 0 || p->layer > 4 || p->x < 0 || p->y < 0 || p->x + p->y > 59) continue;
    keys.push_back({p->layer, p->x + p->y, p->x, i});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.diag != b.diag) return a.diag < b.diag;
    if (a.x != b.x) return a.x < b.x;
    return a.index < b.index;
  });
  std::vector<int> order;
  order.reserve(keys.size());
  for (size_t s = 0; s < keys.size(); ++s) {
    // Two positions on one cell: only the first is met by the sweep.
    if (s > 0 && keys[s].layer == keys[s - 1].layer && keys[s].diag == keys[s - 1].diag &&
        keys[s].x == keys[s - 1].x)
      continue;
    order.push_back(keys[s].index);
  }
  return order;
}

int SortMapTiles() {
  if (!board.tileMap || !board.bkpMap) return 0;
  const int n = std::min<int>(board.MAX_TILES, static_cast<int>(board.tileMap->map.size()));
  if (board.bkpMap->map.size() < static_cast<size_t>(n)) board.bkpMap->map.resize(n);

  std::vector<char> copied(n, 0);
  int k = 0;
  auto put = [&](const tilePos& src, int image) {
    auto q = std::make_shared<tilePos>();
    q->x = src.x;
    q->y = src.y;
    q->layer = src.layer;
    q->image = image;
    q->selected = 0;
    q->counted = 0;
    q->alpha = 1.0f;
    board.bkpMap->map[k++] = q;
  };
  for (int index : DrawingOrder(n)) {
    const tilePos& p = *board.tileMap->map[index];
    put(p, p.image);
    copied[index] = 1;
  }
  // Guard: positions the sweep did not copy keep their place after the faced ones, without a face,
  // so no entry is left empty.
  for (int i = 0; i < n && k < n; ++i) {
    if (copied[i]) continue;
    if (board.tileMap->map[i]) put(*board.tileMap->map[i], -1);
  }

  for (int i = 0; i < k; ++i) {
    TilePosRef& t = board.tileMap->map[i];
    if (!t) {
      t = std::make_shared<tilePos>();
      t->alpha = 1.0f;
    }
    const tilePos& b = *board.bkpMap->map[i];
    t->x = b.x;
    t->y = b.y;
    t->layer = b.layer;
    t->image = b.image;
    t->selected = 0;
    t->counted = 0;
  }
  return 0;
}
