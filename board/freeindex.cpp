// Neighbour lists for the free-tile rule.
#include "board/freeindex.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Appends to other/kind the positions j that bear on position p: any higher layer within one cell in
// both directions (kind 0), the same layer two columns to the left (1) or right (2) within one row.
void addPair(const tilePos* p, const tilePos* q, int j, std::vector<int>& other, std::vector<unsigned char>& kind) {
  if (q->layer > p->layer) {
    if (std::abs(q->x - p->x) <= 1 && std::abs(q->y - p->y) <= 1) {
      other.push_back(j);
      kind.push_back(0);
    }
  } else if (q->layer == p->layer && std::abs(q->y - p->y) <= 1) {
    if (q->x == p->x - 2) {
      other.push_back(j);
      kind.push_back(1);
    } else if (q->x == p->x + 2) {
      other.push_back(j);
      kind.push_back(2);
    }
  }
}

}  // namespace

void FreeIndex::build(const tMap& board, int n) {
  start_.assign(1, 0);
  other_.clear();
  kind_.clear();
  n = std::max(0, std::min(n, static_cast<int>(board.map.size())));
  std::vector<const tilePos*> pos(n);
  for (int i = 0; i < n; ++i) pos[i] = board.map[i].get();

  // Positions by cell, so each position looks only at the cells that can bear on it.
  int minX = 0, maxX = -1, minY = 0, maxY = -1, minL = 0, maxL = -1;
  bool first = true;
  for (const tilePos* p : pos) {
    if (!p) continue;
    if (first) {
      minX = maxX = p->x;
      minY = maxY = p->y;
      minL = maxL = p->layer;
      first = false;
    }
    minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
    minY = std::min(minY, p->y), maxY = std::max(maxY, p->y);
    minL = std::min(minL, p->layer), maxL = std::max(maxL, p->layer);
  }
  const long w = maxX - minX + 1, h = maxY - minY + 1, layers = maxL - minL + 1;
  const bool gridOk = !first && w * h * layers <= 64 * 1024;
  std::vector<int> cell;
  auto at = [&](int layer, int x, int y) -> int {
    if (layer < minL || layer > maxL || x < minX || x > maxX || y < minY || y > maxY) return -1;
    return cell[((layer - minL) * h + (y - minY)) * w + (x - minX)];
  };
  bool unique = gridOk;
  if (gridOk) {
    cell.assign(w * h * layers, -1);
    for (int i = 0; i < n && unique; ++i) {
      const tilePos* p = pos[i];
      if (!p) continue;
      int& c = cell[((p->layer - minL) * h + (p->y - minY)) * w + (p->x - minX)];
      if (c >= 0) unique = false;  // two positions on one cell: use the plain pairwise build
      c = i;
    }
  }

  for (int i = 0; i < n; ++i) {
    const tilePos* p = pos[i];
    if (p && unique) {
      for (int layer = p->layer + 1; layer <= maxL; ++layer)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int j = at(layer, p->x + dx, p->y + dy);
            if (j >= 0) addPair(p, pos[j], j, other_, kind_);
          }
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx : {-2, 2}) {
          const int j = at(p->layer, p->x + dx, p->y + dy);
          if (j >= 0) addPair(p, pos[j], j, other_, kind_);
        }
    } else if (p) {
      for (int j = 0; j < n; ++j)
        if (pos[j] && pos[j] != p) addPair(p, pos[j], j, other_, kind_);
    }
    start_.push_back(static_cast<int>(other_.size()));
  }
}

bool FreeIndex::isFree(int i, const int* face) const {
  if (face[i] == -1) return true;
  bool left = false, right = false;
  for (int e = start_[i]; e < start_[i + 1]; ++e) {
    if (face[other_[e]] == -1) continue;
    switch (kind_[e]) {
      case 0: return false;
      case 1: left = true; break;
      default: right = true; break;
    }
  }
  return !(left && right);
}
