// Face tables, matching, the free-tile rule, hit-testing and the open-pair count.
#include <gtest/gtest.h>

#include "adventure/memory.h"
#include "board/freeindex.h"
#include "board/rules.h"
#include "board_fixture.h"
#include "tests/harness/harness.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/campaignsteps.h"
#include "shell/tables.h"
#include "shell/video/video.h"

using namespace boardtest;

namespace {

class Rules : public BoardTest {};

bool Matches(int mode, int a, int b) {
  play.gameMode = mode;
  return ImageMatch(a, b) == 1;
}

}  // namespace

TEST_F(Rules, DeckHoldsEveryFaceAndPairsMatch) {
  std::vector<int> count(90, 0);
  for (int f : board.allTiles) ++count[f];
  for (int f = 44; f <= 85; ++f) {
    const bool single = (f >= 71 && f <= 74) || (f >= 79 && f <= 82);
    EXPECT_EQ(count[f], single ? 1 : 4) << f;
  }
  EXPECT_EQ(count[86], 0);
  for (int k = 0; k < 72; ++k) EXPECT_TRUE(Matches(MODE_CLASSIC, board.allTiles[2 * k], board.allTiles[2 * k + 1])) << k;
}

TEST_F(Rules, StandardAndAddictionMatching) {
  struct Case {
    int mode, a, b;
    bool match;
  } cases[] = {
      {MODE_CLASSIC, 44, 44, true},   {MODE_CLASSIC, 44, 45, false},  {MODE_CLASSIC, 71, 74, true},
      {MODE_CLASSIC, 79, 82, true},   {MODE_CLASSIC, 71, 79, false},  {MODE_CLASSIC, 75, 76, false},
      {MODE_CLASSIC, 75, 75, true},   {MODE_CLASSIC, 83, 85, false},  {MODE_CLASSIC, 86, 86, true},
      {MODE_CLASSIC, 48, 66, false},  {MODE_BLITZ, 71, 72, true},     {MODE_FREECELL, 80, 81, true},
      // Addiction: number values summing to ten, across suits; nothing else pairs.
      {MODE_ADDICTION, 48, 48, true}, {MODE_ADDICTION, 48, 66, true}, {MODE_ADDICTION, 44, 70, true},
      {MODE_ADDICTION, 46, 68, true}, {MODE_ADDICTION, 46, 46, false}, {MODE_ADDICTION, 44, 44, false},
      {MODE_ADDICTION, 53, 61, true}, {MODE_ADDICTION, 71, 71, false}, {MODE_ADDICTION, 71, 72, false},
      {MODE_ADDICTION, 86, 86, false}, {MODE_ADDICTION, 75, 75, false}, {0x88, 47, 67, true},
      {0x88, 47, 47, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Matches(c.mode, c.a, c.b), c.match) << "mode " << c.mode << ": " << c.a << "/" << c.b;
    EXPECT_EQ(Matches(c.mode, c.b, c.a), c.match) << "symmetric";
  }
}

TEST_F(Rules, FaceClassesAndGroups) {
  struct Range {
    int lo, hi, type, group;
  } ranges[] = {{44, 52, 0, 0}, {53, 61, 0, 1}, {62, 70, 0, 2}, {71, 74, 1, 3},
                {75, 78, 2, 4}, {79, 82, 3, 5}, {83, 85, 4, 6}, {86, 86, 0, -1}};
  for (const Range& r : ranges)
    for (int f = r.lo; f <= r.hi; ++f) {
      EXPECT_EQ(GetImageType(f), r.type) << f;
      EXPECT_EQ(faceGroup(f), r.group) << f;
    }
  EXPECT_EQ(GetImageType(-1), 0);
  EXPECT_EQ(faceGroup(-1), -1);
}

TEST_F(Rules, RuleIndexBitsAndLetters) {
  const int bits[] = {1, 0x10, 2, 8, 0x20};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(EstiloBit(i), bits[i]);
  EXPECT_EQ(EstiloBit(7), MODE_CLASSIC);
  EXPECT_EQ(EstiloBit(-1), MODE_CLASSIC);
  EXPECT_EQ(NextEstilo(4), 0);
  EXPECT_EQ(NextEstilo(1), 2);
  EXPECT_EQ(RuleLetter(8), 'T');
  EXPECT_EQ(RuleLetter(0x88), 'T');
  EXPECT_EQ(RuleLetter(0x10), 'F');
  EXPECT_EQ(RuleLetter(0x100), 0);
  const std::set<int> empty = {0, 6, 7, 13, 14, 20, 21, 27, 28, 34, 35, 41, 42, 48, 49, 55, 56, 62, 63, 69, 70};
  for (int i = 0; i < NUM_QUEST_STEPS; ++i) EXPECT_EQ(QuestKindOf(i) != QUEST_BOARD, empty.count(i) == 1) << i;
  EXPECT_STREQ(CampaignStepAt(71).layout, "");
  EXPECT_STREQ(CampaignStepAt(-3).layout, "");
  EXPECT_EQ(pairList.size(), 99u);
  EXPECT_EQ(memGame.memtiles.size(), 72u);
}

TEST_F(Rules, FreeTileRule) {
  struct Case {
    const char* what;
    std::vector<Tile> tiles;  // tile 0 is tested
    int free, reason;
  } cases[] = {
      {"alone", {{4, 2, 0}}, 1, 0},
      {"blocked both sides across rows", {{4, 2, 0}, {2, 3, 0}, {6, 1, 0}}, 0, 2},
      {"blocked on one side", {{4, 2, 0}, {2, 3, 0}}, 1, 0},
      {"side neighbour two rows off", {{4, 2, 0}, {2, 4, 0}, {6, 1, 0}}, 1, 0},
      {"side neighbour three columns off", {{4, 2, 0}, {1, 2, 0}, {6, 2, 0}}, 1, 0},
      {"side neighbours without faces", {{4, 2, 0}, {2, 2, 0, -1}, {6, 2, 0, -1}}, 1, 0},
      {"covered straight", {{5, 3, 1}, {5, 3, 2}}, 0, 1},
      {"covered off by one cell", {{4, 2, 1}, {5, 3, 2}}, 0, 1},
      {"covered off by one cell the other way", {{6, 4, 1}, {5, 3, 2}}, 0, 1},
      {"covered two layers up", {{4, 4, 0}, {5, 3, 2}}, 0, 1},
      {"upper tile two columns off", {{3, 3, 1}, {5, 3, 2}}, 1, 0},
      {"upper tile two columns off right", {{7, 3, 1}, {5, 3, 2}}, 1, 0},
      {"upper tile two rows off", {{5, 1, 1}, {5, 3, 2}}, 1, 0},
      {"tile below does not cover", {{5, 3, 2}, {5, 3, 1}}, 1, 0},
      {"covered and flanked: flanks first", {{4, 2, 0}, {2, 2, 0}, {6, 2, 0}, {4, 2, 1}}, 0, 2},
      {"covered and flanked: cover first", {{4, 2, 0}, {4, 2, 1}, {2, 2, 0}, {6, 2, 0}}, 0, 1},
      {"tested position has no face", {{4, 2, 0, -1}, {4, 2, 1}}, 1, 0},
  };
  for (const Case& c : cases) {
    SetBoard(c.tiles);
    board.blockReason = 9;
    EXPECT_EQ(IsFree(board.tileMap->map[0]), c.free) << c.what;
    EXPECT_EQ(board.blockReason, c.reason) << c.what;
  }
}

TEST_F(Rules, SelectTileKeepsTheHighestLayerAndTheLowerIndex) {
  using namespace bv::video;
  display.XScale = display.YScale = 1.0f;
  display.ScreenLeft = display.ScreenTop = 0;
  board.boardLeft = 40;
  board.boardTop = 50;
  // Two neighbours of one layer whose boxes overlap between x 74.72 and 75.84.
  SetBoard({{0, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(SelectTile(75.0f, 60.0f), 0);
  EXPECT_EQ(SelectTile(80.0f, 60.0f), 1);
  // Beside the board.
  EXPECT_EQ(SelectTile(5.0f, 5.0f), -1);
  EXPECT_EQ(board.blockReason, 0);

  // A layer-1 tile's box reaches over the free layer-0 tile beside it; in that strip the upper tile is
  // chosen, and when it is covered the answer is -1 with its reason.
  SetBoard({{0, 0, 0}, {2, 0, 1}, {3, 0, 2}});
  EXPECT_EQ(IsFree(board.tileMap->map[0]), 1);
  EXPECT_EQ(SelectTile(73.0f, 70.0f), -1);
  EXPECT_EQ(board.blockReason, 1);
  EXPECT_EQ(SelectTile(50.0f, 70.0f), 0);
  EXPECT_EQ(board.blockReason, 0);
  // Edges are inside the box.
  SetBoard({{0, 0, 0}});
  EXPECT_EQ(SelectTile(40.0f, 50.0f), 0);
  EXPECT_EQ(SelectTile(40.0f + 64 * 0.56f, 50.0f + 88 * 0.56f), 0);
  EXPECT_EQ(SelectTile(39.9f, 50.0f), -1);
}

TEST_F(Rules, CountMatchsCountsDisjointFreePairs) {
  // Tiles far apart are all free.
  auto row = [](std::vector<int> faces) {
    std::vector<Tile> t;
    for (size_t i = 0; i < faces.size(); ++i) t.push_back({static_cast<int>(4 * i), 0, 0, faces[i]});
    return t;
  };
  SetBoard(row({50, 50, 50, 50}));
  EXPECT_EQ(CountMatchs(-1), 2);
  SetBoard(row({50, 50, 50}));
  EXPECT_EQ(CountMatchs(-1), 1);
  SetBoard(row({50, 51, 52, 53, 54, 55, 56}));
  EXPECT_EQ(CountMatchs(-1), 0);
  EXPECT_EQ(board.totalPairs, 3);
  // A matching tile that is blocked does not count.
  SetBoard({{0, 0, 0, 60}, {2, 0, 0, 61}, {4, 0, 0, 60}, {8, 0, 0, 60}});
  EXPECT_EQ(CountMatchs(-1), 1);
  EXPECT_EQ(board.tileMap->map[1]->counted, 0);
  // The layer argument limits the first tile of a pair.
  SetBoard({{0, 0, 0, 60}, {4, 0, 1, 60}});
  EXPECT_EQ(CountMatchs(1), 1);
  EXPECT_EQ(CountMatchs(2), 0);
  // Addiction counts ten-sums.
  play.gameMode = MODE_ADDICTION;
  SetBoard(row({46, 68, 46, 46}));
  EXPECT_EQ(CountMatchs(-1), 1);
}

TEST_F(Rules, CountMatchsWithHoldingCells) {
  play.gameMode = MODE_FREECELL;
  board.freeCellSlot[0] = std::make_shared<tFreeCellSlot>();
  board.freeCellSlot[1] = std::make_shared<tFreeCellSlot>();
  SetBoard({{0, 0, 0, 75}, {4, 0, 0, 60}});
  board.freeCellSlot[0]->image = 75;
  board.freeCellSlot[0]->alpha = 0.5f;  // still fading in
  EXPECT_EQ(CountMatchs(-1), 0);
  board.freeCellSlot[0]->alpha = 1.0f;
  EXPECT_EQ(CountMatchs(-1), 1);
  EXPECT_EQ(board.freeCellSlot[0]->counted, 1);

  // The two cells pair with each other whether or not they are settled, unless already counted.
  board.freeCellSlot[1]->image = 75;
  board.freeCellSlot[1]->alpha = 0.2f;
  EXPECT_EQ(CountMatchs(-1), 1);  // tile + cell 0; cell 1 left alone
  board.tileMap->map[0]->image = -1;
  EXPECT_EQ(CountMatchs(-1), 1);  // cell 0 + cell 1

  // An empty board with a face in a cell is not cleared.
  board.tileMap->map[1]->image = -1;
  board.freeCellSlot[1]->image = -1;
  board.gameCleared = 0;
  CountMatchs(-1);
  EXPECT_EQ(board.gameCleared, 0);
  board.freeCellSlot[0]->image = -1;
  CountMatchs(-1);
  EXPECT_EQ(board.gameCleared, 1);

  // Without the FreeCell bit the cells are never looked at.
  play.gameMode = MODE_CLASSIC;
  board.freeCellSlot[0]->image = 60;
  board.gameCleared = 0;
  CountMatchs(-1);
  EXPECT_EQ(board.gameCleared, 1);
}

TEST_F(Rules, ClearingFlushesInputOnce) {
  harness::Session session;
  SetBoard({{0, 0, 0, 50}, {4, 0, 0, -1}});
  board.gameCleared = 0;
  board.endAlpha = 0.5f;
  CountMatchs(-1);
  EXPECT_EQ(board.gameCleared, 0);
  EXPECT_EQ(board.endAlpha, 0.0f);

  board.tileMap->map[0]->image = -1;
  board.endAlpha = 0.5f;
  platform::test::InjectMouseButton(1, true);
  platform::test::InjectMouseButton(1, false);
  CountMatchs(-1);
  EXPECT_EQ(board.gameCleared, 1);
  EXPECT_EQ(board.endAlpha, 0.5f);
  EXPECT_EQ(platform::MouseHit(1), 0);  // dropped when the board became cleared

  platform::test::InjectMouseButton(1, true);
  platform::test::InjectMouseButton(1, false);
  CountMatchs(-1);  // already cleared: no second flush
  EXPECT_EQ(platform::MouseHit(1), 1);
}

TEST_F(Rules, NeighbourListsAgreeWithTheFullScan) {
  // Random crowded boards (cells shared by two positions and negative columns included) with random
  // tiles removed: the deal's neighbour lists must call exactly the same positions free.
  platform::SeedRnd(2024);
  for (int round = 0; round < 200; ++round) {
    std::vector<Tile> tiles;
    const int n = platform::Rand(2, 60);
    const int span = round % 2 ? 6 : 14;
    for (int i = 0; i < n; ++i)
      tiles.push_back({platform::Rand(-2, span), platform::Rand(0, span / 2), platform::Rand(0, 4),
                       platform::Rand(0, 3) == 0 ? -1 : 44});
    SetBoard(tiles);
    FreeIndex index;
    index.build(*board.tileMap, board.MAX_TILES);
    std::vector<int> faces = Faces();
    for (int i = 0; i < board.MAX_TILES; ++i)
      ASSERT_EQ(index.isFree(i, faces.data()), IsFree(board.tileMap->map[i]) == 1) << "round " << round << " tile " << i;
  }
}
