// Hand-made boards for tests: positions put straight into tileMap (and, when asked, a copy into
// bkpMap as a deal would leave it).
#pragma once
#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "board/model.h"

namespace testsupport {

struct Tile {
  int x, y, layer;
  int face = 44;
};

inline bool operator==(const Tile& a, const Tile& b) {
  return a.x == b.x && a.y == b.y && a.layer == b.layer && a.face == b.face;
}
inline std::ostream& operator<<(std::ostream& o, const Tile& t) {
  return o << "(" << t.x << "," << t.y << ",L" << t.layer << ",f" << t.face << ")";
}

// tileMap holds exactly these positions, in this index order; withBackup also fills bkpMap.
inline void SetBoard(const std::vector<Tile>& tiles, bool withBackup = false) {
  ResetBoardArrays();
  board.MAX_TILES = static_cast<int>(tiles.size());
  int maxX = 0, maxY = 0;
  for (size_t i = 0; i < tiles.size(); ++i) {
    auto p = std::make_shared<tilePos>();
    p->x = tiles[i].x;
    p->y = tiles[i].y;
    p->layer = tiles[i].layer;
    p->image = tiles[i].face;
    p->alpha = 1.0f;
    board.tileMap->map[i] = p;
    if (withBackup) board.bkpMap->map[i] = std::make_shared<tilePos>(*p);
    maxX = std::max(maxX, p->x);
    maxY = std::max(maxY, p->y);
  }
  std::vector<TMapRef> maps{board.tileMap};
  if (withBackup) maps.push_back(board.bkpMap);
  for (const TMapRef& m : maps) {
    m->TILEW = CELL_W;
    m->TILEH = CELL_H;
    m->Width = maxX + 4;
    m->Height = maxY + 4;
  }
}

// The faces of a board in index order (-2 for a missing position).
inline std::vector<int> Faces(const TMapRef& m = board.tileMap) {
  std::vector<int> f;
  for (int i = 0; i < board.MAX_TILES; ++i) f.push_back(m->map[i] ? m->map[i]->image : -2);
  return f;
}

}  // namespace testsupport
