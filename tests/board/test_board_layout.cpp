// The ".lay" reader, the board loader's checks, the release and the drawing order.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "board/deal.h"
#include "board/model.h"
#include "board/order.h"
#include "board_fixture.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

using namespace boardtest;

namespace {

class Layout : public BoardTest {
 protected:
  TempDir dir;
  int load(const std::string& bytes) {
    ResetBoardArrays();
    return LoadKyodai(dir.write("x.lay", bytes));
  }
  std::vector<Tile> places() const {
    std::vector<Tile> t;
    for (int i = 0; i < board.MAX_TILES; ++i) {
      const tilePos& p = *board.tileMap->map[i];
      t.push_back({p.x, p.y, p.layer, p.image});
    }
    return t;
  }
};

}  // namespace

TEST_F(Layout, SingleTileAndBoundingBox) {
  // A grid without any tile is read (the board loader refuses it).
  ASSERT_EQ(load(LayoutText({}, "None")), 1);
  EXPECT_EQ(board.MAX_TILES, 0);
  EXPECT_EQ(board.tileMap->name, "None");

  ASSERT_EQ(load(LayoutText({{7, 5, 2}}, "One")), 1);
  EXPECT_EQ(board.MAX_TILES, 1);
  EXPECT_EQ(board.layoutTileCount, 1);
  EXPECT_EQ(board.tileMap->name, "One");
  EXPECT_EQ(board.tileMap->Width, 4);
  EXPECT_EQ(board.tileMap->Height, 4);
  const tilePos& p = *board.tileMap->map[0];
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.layer, 2);
  EXPECT_EQ(p.image, -1);
  EXPECT_EQ(p.selected, 0);
  EXPECT_EQ(p.alpha, 1.0f);

  // Top-left cells spanning columns 2..26 and rows 1..15; the leftmost tile lies on layer 3.
  ASSERT_EQ(load(LayoutText({{10, 1, 0}, {26, 15, 0}, {2, 8, 3}})), 1);
  EXPECT_EQ(board.tileMap->Width, 28);
  EXPECT_EQ(board.tileMap->Height, 18);
  // File order: by layer, row, column; every position shifted 2 columns left and 1 row up.
  EXPECT_EQ(places(), (std::vector<Tile>{{8, 0, 0, -1}, {24, 14, 0, -1}, {0, 7, 3, -1}}));

  // Index order is file order, not the order in which the tiles were described.
  ASSERT_EQ(load(LayoutText({{4, 0, 0}, {0, 0, 0}, {2, 0, 1}})), 1);
  EXPECT_EQ(places(), (std::vector<Tile>{{0, 0, 0, -1}, {4, 0, 0, -1}, {2, 0, 1, -1}}));
}

TEST_F(Layout, GridBytesAndLineEnds) {
  // A name line ending in CR LF loses the CR; bytes other than '1' are empty cells.
  std::string grid = Grid({{0, 0, 0}, {6, 0, 0}});
  grid[2] = ' ';
  grid[3] = '\r';
  grid[4] = '2';
  ASSERT_EQ(load("id\r\nName\r\n" + grid), 1);
  EXPECT_EQ(board.tileMap->name, "Name");
  EXPECT_EQ(board.MAX_TILES, 2);

  // A CR LF inside the grid moves every later cell along by two.
  std::string moved = Grid({{0, 0, 0}, {6, 0, 0}});
  moved.insert(2, "\r\n");
  moved.resize(LAYOUT_GRID_BYTES);
  ASSERT_EQ(load("id\nName\n" + moved), 1);
  EXPECT_EQ(places(), (std::vector<Tile>{{0, 0, 0, -1}, {8, 0, 0, -1}}));

  // Bytes after the grid are never read.
  ASSERT_EQ(load(LayoutText({{0, 0, 0}}) + std::string(500, '1')), 1);
  EXPECT_EQ(board.MAX_TILES, 1);
}

TEST_F(Layout, ShortGridCountsMissingCellsAsEmpty) {
  std::string grid = Grid({{4, 3, 0}, {0, 0, 2}});
  ASSERT_EQ(load("id\nShort\n" + grid.substr(0, 1000)), 1);
  EXPECT_EQ(board.MAX_TILES, 1);
  EXPECT_EQ(places(), (std::vector<Tile>{{0, 0, 0, -1}}));
}

TEST_F(Layout, MissingFileChangesNothing) {
  ASSERT_EQ(load(LayoutText({{0, 0, 0}, {4, 0, 0}}, "Kept")), 1);
  EXPECT_EQ(LoadKyodai(dir.path() + "/none.lay"), 0);
  EXPECT_EQ(board.MAX_TILES, 2);
  EXPECT_EQ(board.tileMap->name, "Kept");
}

TEST_F(Layout, TooManyTilesNeverWritePastTheArrays) {
  std::vector<Tile> tiles;
  for (int layer = 0; layer < 2 && tiles.size() < 146; ++layer)
    for (int y = 0; y < 20 && tiles.size() < 146; y += 2)
      for (int x = 0; x < 34 && tiles.size() < 146; x += 2) tiles.push_back({x, y, layer});
  ASSERT_EQ(tiles.size(), 146u);
  ASSERT_EQ(load(LayoutText(tiles)), 1);
  EXPECT_EQ(board.layoutTileCount, 146);
  EXPECT_EQ(board.MAX_TILES, 144);
  EXPECT_EQ(board.tileMap->map.size(), 144u);
  EXPECT_FALSE(LayoutCountPlayable());
}

TEST_F(Layout, LoaderRefusesUnplayableCounts) {
  platform::test::SetAppDir(dir.path());
  std::filesystem::create_directories(dir.path() + "/data/layouts");
  struct Case {
    const char* what;
    std::vector<Tile> tiles;
    int ok;
  } cases[] = {
      {"no tile", {}, 0},
      {"odd count", {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}, 0},
      {"two stacked: never two free", {{0, 0, 0}, {0, 0, 1}}, 0},
      {"two free", {{0, 0, 0}, {4, 0, 0}}, 1},
  };
  for (const Case& c : cases) {
    dir.write("data/layouts/t.lay", LayoutText(c.tiles));
    EXPECT_EQ(PrepareLayout("t.lay"), c.ok) << c.what;
  }
  EXPECT_EQ(PrepareLayout("missing.lay"), 0);
  EXPECT_EQ(PrepareLayout(""), 0);
  // A good one is dealt, sorted and copied with its cell size.
  dir.write("data/layouts/t.lay", LayoutText({{0, 0, 0}, {4, 0, 0}, {2, 0, 1}, {8, 0, 0}}));
  ASSERT_EQ(PrepareLayout("t.lay"), 1);
  EXPECT_EQ(board.tileMap->TILEW, 31);
  EXPECT_EQ(board.bkpMap->TILEH, 41);
  for (int i = 0; i < board.MAX_TILES; ++i) EXPECT_GE(board.tileMap->map[i]->image, 44);
  platform::test::SetAppDir("");
}

TEST_F(Layout, ReleaseMapEmptiesOnlyUsedEntries) {
  ReleaseMap();  // empty arrays: nothing to do
  SetBoard({{0, 0, 0, 50}, {4, 0, 0, 50}});
  board.bkpMap->map[0] = std::make_shared<tilePos>();
  board.tileMap->map[5] = std::make_shared<tilePos>();
  ReleaseMap();
  EXPECT_FALSE(board.tileMap->map[0]);
  EXPECT_FALSE(board.tileMap->map[1]);
  EXPECT_FALSE(board.bkpMap->map[0]);
  EXPECT_TRUE(board.tileMap->map[5]);
  EXPECT_EQ(board.MAX_TILES, 2);
  EXPECT_EQ(board.tileMap->map.size(), 144u);
}

TEST_F(Layout, DrawingOrder) {
  SetBoard({{6, 0, 0, 50}, {4, 0, 0, 51}, {0, 4, 0, 52}, {2, 0, 0, 53}, {0, 0, 1, 54}});
  board.tileMap->map[2]->alpha = 0.25f;
  board.tileMap->map[1]->selected = 1;
  board.tileMap->map[1]->counted = 1;
  SortMapTiles();
  // Layer first, then column + row, then column.
  EXPECT_EQ(places(), (std::vector<Tile>{{2, 0, 0, 53}, {0, 4, 0, 52}, {4, 0, 0, 51}, {6, 0, 0, 50}, {0, 0, 1, 54}}));
  for (int i = 0; i < board.MAX_TILES; ++i) {
    const tilePos& b = *board.bkpMap->map[i];
    const tilePos& t = *board.tileMap->map[i];
    EXPECT_EQ(b.x, t.x);
    EXPECT_EQ(b.image, t.image);
    EXPECT_EQ(b.alpha, 1.0f);
    EXPECT_EQ(t.selected + t.counted + b.selected + b.counted, 0);
    EXPECT_NE(board.tileMap->map[i], board.bkpMap->map[i]);
  }
  EXPECT_EQ(board.tileMap->map[2]->alpha, 0.25f);  // objects keep their alpha
  board.tileMap->map[0]->image = -1;
  EXPECT_EQ(board.bkpMap->map[0]->image, 53);
}

TEST_F(Layout, SortKeepsFacelessPositionsLast) {
  SetBoard({{4, 0, 0, 50}, {0, 0, 0, -1}, {2, 2, 0, 51}});
  SortMapTiles();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(board.bkpMap->map[i]) << i;
  EXPECT_EQ(places(), (std::vector<Tile>{{2, 2, 0, 51}, {4, 0, 0, 50}, {0, 0, 0, -1}}));
}

// A layout member that is there but damaged (its deflate data, or only its checksum, which the grid
// alone never reaches) is the damaged-archive stop, never a layout read from bad bytes.
TEST_F(Layout, DamagedArchiveMemberIsTheDamagedArchiveStop) {
  const std::string zip = dir.path() + "/d.zip";
  std::string grid = LayoutText({{0, 0, 0}, {4, 0, 0}});
  for (size_t i = 20; i < grid.size(); i += 7) grid[i] = static_cast<char>('0' + (i * 31) % 2);
  ASSERT_TRUE(harness::BuildArchive(zip, {{"data/layouts/a.lay", grid}}, ""));
  ASSERT_EQ(LoadKyodai("zip::" + zip + "//data/layouts/a.lay"), 1);  // intact: readable
  const int tiles = board.MAX_TILES;
  std::string intact;
  {
    std::ifstream in(zip, std::ios::binary);
    intact.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t data = 30 + std::string("data/layouts/a.lay").size();  // after the local header
  const size_t entry = intact.rfind("PK\x01\x02");
  ASSERT_NE(entry, std::string::npos);
  struct Case { const char* what; std::function<void(std::string&)> damage; };
  const Case cases[] = {
      {"deflate data", [&](std::string& b) {
         for (size_t i = data + 4; i < data + 40 && i < b.size(); ++i) b[i] = static_cast<char>(0xFF);
       }},
      {"checksum", [&](std::string& b) {
         for (size_t at : {size_t(14), entry + 16}) b[at] = static_cast<char>(b[at] ^ 0x5A);
       }},
  };
  platform::test::InterceptEnd(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = intact;
    c.damage(bytes);
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
    board.tileMap->name = "Kept";
    EXPECT_THROW(LoadKyodai("zip::" + zip + "//data/layouts/a.lay"), platform::test::ProgramEnded);
    EXPECT_EQ(board.MAX_TILES, tiles);
    EXPECT_EQ(board.tileMap->name, "Kept");
  }
  platform::test::InterceptEnd(false);
}
