// Small hand-made boards for the board-core tests: positions put straight into tileMap, and ".lay"
// files written from the same description.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/model.h"
#include "platform/testhooks.h"
#include "shell/tables.h"

namespace boardtest {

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

// tileMap holds exactly these positions, in this index order.
inline void SetBoard(const std::vector<Tile>& tiles) {
  ResetBoardArrays();
  MAX_TILES = static_cast<int>(tiles.size());
  int maxX = 0, maxY = 0;
  for (size_t i = 0; i < tiles.size(); ++i) {
    auto p = std::make_shared<tilePos>();
    p->x = tiles[i].x;
    p->y = tiles[i].y;
    p->layer = tiles[i].layer;
    p->image = tiles[i].face;
    p->alpha = 1.0f;
    tileMap->map[i] = p;
    maxX = std::max(maxX, p->x);
    maxY = std::max(maxY, p->y);
  }
  tileMap->TILEW = CELL_W;
  tileMap->TILEH = CELL_H;
  tileMap->Width = maxX + 4;
  tileMap->Height = maxY + 4;
}

inline std::vector<int> Faces() {
  std::vector<int> f;
  for (int i = 0; i < MAX_TILES; ++i) f.push_back(tileMap->map[i]->image);
  return f;
}

// The 3400 grid bytes of a layout ('0' everywhere, '1' at each tile's top-left cell).
inline std::string Grid(const std::vector<Tile>& tiles) {
  std::string g(LAYOUT_GRID_BYTES, '0');
  for (const Tile& t : tiles) g[t.layer * 680 + t.y * 34 + t.x] = '1';
  return g;
}

inline std::string LayoutText(const std::vector<Tile>& tiles, const std::string& name = "Test layout") {
  return "0001\n" + name + "\n" + Grid(tiles) + "\n";
}

// A scratch folder for layout files, removed with the fixture.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/boardtest-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const std::string& path() const { return dir_; }

 private:
  std::string dir_;
};

// Every test starts from the start tables, Classic rules and empty boards.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::UseVirtualClock(true);
    platform::test::SetVirtualTime(100000);
    CreateFaceDeck();
    CreateStartTables();
    gameMode = MODE_CLASSIC;
    tileMap = std::make_shared<tMap>();
    bkpMap = std::make_shared<tMap>();
    MAX_TILES = MAP_CAPACITY;
  }
};

}  // namespace boardtest
