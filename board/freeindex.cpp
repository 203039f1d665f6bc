// Neighbour lists for the free-tile rule.
#include "board/freeindex.h"

#include <cstdlib>

void FreeIndex::build(const tMap& board, int n) {
  start_.assign(1, 0);
  other_.clear();
  kind_.clear();
  for (int i = 0; i < n; ++i) {
    const tilePos* p = i < static_cast<int>(board.map.size()) ? board.map[i].get() : nullptr;
    for (int j = 0; p && j < n; ++j) {
      const tilePos* q = j < static_cast<int>(board.map.size()) ? board.map[j].get() : nullptr;
      if (!q || q == p) continue;
      if (q->layer > p->layer) {
        if (std::abs(q->x - p->x) <= 1 && std::abs(q->y - p->y) <= 1) {
          other_.push_back(j);
          kind_.push_back(0);
        }
      } else if (q->layer == p->layer && std::abs(q->y - p->y) <= 1) {
        if (q->x == p->x - 2) {
          other_.push_back(j);
          kind_.push_back(1);
        } else if (q->x == p->x + 2) {
          other_.push_back(j);
          kind_.push_back(2);
        }
      }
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
