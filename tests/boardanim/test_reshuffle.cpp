// The reshuffle: the faces left on a board dealt again so that playing the recorded pairs back clears
// it, under each rule set's faces; the drawing order afterwards; and the boards that need care: fewer
// than two faces, two stacked tiles, a stack no order can clear, a FreeCell tile whose partner is in a
// cell that is still fading.
#include "boardanim_fixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <tuple>

#include "board/reshuffle.h"
#include "platform/random.h"
#include "tests/support/shuffle_seams.h"
#include "board/rules.h"
#include "platform/stream.h"

using namespace animtest;

namespace {

class Reshuffle : public AnimTest {
 protected:
  void TearDown() override {
    board.freeCellSlot[0] = std::make_shared<tFreeCellSlot>();
    board.freeCellSlot[1] = std::make_shared<tFreeCellSlot>();
    AnimTest::TearDown();
  }

  // A three-layer pyramid of 34 positions with deck faces, four of them already cleared.
  static void MidGameBoard() {
    std::vector<Tile> tiles;
    for (int y = 0; y <= 6; y += 2)
      for (int x = 0; x <= 10; x += 2) tiles.push_back({x, y, 0});
    for (int y = 2; y <= 4; y += 2)
      for (int x = 2; x <= 8; x += 2) tiles.push_back({x, y, 1});
    tiles.push_back({4, 3, 2});
    tiles.push_back({6, 3, 2});
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i].face = board.allTiles[i];
    // Two pairs gone: the two top tiles and the first two tiles of the bottom row.
    tiles[32].face = tiles[33].face = -1;
    tiles[0].face = tiles[1].face = -1;
    SetBoard(tiles);
  }

  static std::vector<int> SortedFaces() {
    std::vector<int> f;
    for (int i = 0; i < board.MAX_TILES; ++i)
      if (board.tileMap->map[i]->image >= 0) f.push_back(board.tileMap->map[i]->image);
    std::sort(f.begin(), f.end());
    return f;
  }

  // Plays the recorded pairs back on a copy of the board; true when each pair was free and matching
  // at its turn and the board ends empty. check sees each pair's faces.
  template <class Check>
  static bool Replay(Check check) {
    std::vector<int> saved;
    for (int i = 0; i < board.MAX_TILES; ++i) saved.push_back(board.tileMap->map[i]->image);
    bool ok = true;
    for (const tPair& p : LastReshufflePairs()) {
      if (p.pos1 < 0 || p.pos2 < 0) return false;
      tilePos& a = *board.tileMap->map[p.pos1];
      tilePos& b = *board.tileMap->map[p.pos2];
      ok = ok && a.image >= 0 && b.image >= 0 && IsFree(&a) && IsFree(&b) && ImageMatch(a.image, b.image);
      check(a.image, b.image);
      a.image = b.image = -1;
    }
    for (int i = 0; i < board.MAX_TILES; ++i) ok = ok && board.tileMap->map[i]->image == -1;
    for (int i = 0; i < board.MAX_TILES; ++i) board.tileMap->map[i]->image = saved[i];
    return ok;
  }

  static bool InDrawingOrder(int faces) {
    for (int i = 0; i < board.MAX_TILES; ++i) {
      const tilePos& t = *board.tileMap->map[i];
      if ((i < faces) != (t.image >= 0)) return false;
      if (i == 0 || i >= faces) continue;
      const tilePos& p = *board.tileMap->map[i - 1];
      const auto key = [](const tilePos& q) { return std::make_tuple(q.layer, q.x + q.y, q.x); };
      if (!(key(p) < key(t))) return false;
    }
    return true;
  }
};

TEST_F(Reshuffle, ClassicKeepsTheFacesInDrawingOrderAndCanBeClearedByReplay) {
  MidGameBoard();
  board.tileMap->map[5]->selected = 1;
  board.tileMap->map[6]->alpha = 0.3f;
  MoveList::add(1, 2, -1, -1, 0);
  auto dealt = std::make_shared<tMap>();
  board.bkpMap = dealt;
  const auto faces = SortedFaces();
  const TilePosRef entry7 = board.tileMap->map[7];
  RecordFrames();

  EXPECT_EQ(ReShuffle(), 1);
  EXPECT_GT(frames.size(), 10u) << "the gather-and-drop and the fall-in";
  EXPECT_EQ(SortedFaces(), faces);
  EXPECT_TRUE(InDrawingOrder(static_cast<int>(faces.size())));
  EXPECT_EQ(board.tileMap->map[7], entry7) << "entries are rewritten in place";
  for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
    EXPECT_EQ(board.tileMap->map[i]->selected, 0);
    EXPECT_FLOAT_EQ(board.tileMap->map[i]->alpha, 1.0f);
  }
  EXPECT_EQ(MoveList::hasMoves(), 0);
  EXPECT_EQ(board.bkpMap, dealt);
  EXPECT_EQ(LastReshufflePairs().size(), faces.size() / 2);
  EXPECT_TRUE(Replay([](int, int) {}));
}

TEST_F(Reshuffle, LayoutsOfTheGameStayClearableAfterAReshuffleMidGame) {
  platform::StreamRef list = platform::ReadStream(program.dataPath + "data/layouts/level_list.txt");
  if (!list) GTEST_SKIP() << "the archive holds no layout list yet";
  std::vector<std::string> names;
  while (!platform::Eof(list) && names.size() < 3) {
    const std::string line = platform::ReadLine(list);
    if (!line.empty()) names.push_back(line);
  }
  platform::CloseStream(list);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_EQ(PrepareLayout(name), 1);
    // Ten open pairs taken off, as a player would.
    for (int taken = 0; taken < 10; ++taken) {
      bool found = false;
      for (int i = 0; i < board.MAX_TILES && !found; ++i)
        for (int j = i + 1; j < board.MAX_TILES && !found; ++j) {
          tilePos& a = *board.tileMap->map[i];
          tilePos& b = *board.tileMap->map[j];
          if (a.image < 0 || b.image < 0 || !IsFree(&a) || !IsFree(&b) || !ImageMatch(a.image, b.image)) continue;
          a.image = b.image = -1;
          found = true;
        }
      ASSERT_TRUE(found);
    }
    const auto faces = SortedFaces();
    ASSERT_EQ(ReShuffle(), 1);
    EXPECT_EQ(SortedFaces(), faces);
    EXPECT_TRUE(InDrawingOrder(static_cast<int>(faces.size())));
    EXPECT_TRUE(Replay([](int, int) {}));
  }
}

TEST_F(Reshuffle, EachRuleSetsFacesReplayClear) {
  // Gold and Addiction deal fresh faces; FreeCell keeps the board's, and below 81 faces swaps none.
  for (int mode : {MODE_GOLD, MODE_ADDICTION, MODE_FREECELL}) {
    SCOPED_TRACE(mode);
    play.gameMode = mode;
    MidGameBoard();
    const auto faces = SortedFaces();
    EXPECT_EQ(ReShuffle(), 1);
    int gold = 0;
    bool sumsOfTen = true;
    EXPECT_TRUE(Replay([&](int a, int b) {
      gold += (a == GOLD_TILE) + (b == GOLD_TILE);
      const int suitA = (a - 44) / 9, suitB = (b - 44) / 9;
      sumsOfTen = sumsOfTen && suitA == suitB && (a - 43 - 9 * suitA) + (b - 43 - 9 * suitB) == 10;
    }));
    if (mode == MODE_GOLD) {
      EXPECT_EQ(gold, 2) << "one gold pair on a board with neighbours";
    } else if (mode == MODE_ADDICTION) {
      EXPECT_TRUE(sumsOfTen);
    } else {
      EXPECT_EQ(SortedFaces(), faces);
    }
  }
}

TEST_F(Reshuffle, FewerThanTwoFacesChangeNothingAndAreNotToBeCharged) {
  for (const auto& board : std::vector<std::vector<Tile>>{{{0, 0, 0, -1}, {2, 0, 0, -1}},
                                                         {{0, 0, 0, 50}, {2, 0, 0, -1}}}) {
    SetBoard(board);
    const auto before = Snapshot();
    RecordFrames();
    EXPECT_EQ(ReShuffle(), 0);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(Reshuffle, TwoStackedTilesEndSideBySideOnTheLowerLayer) {
  struct Case {
    int x;
    int secondX;
  };
  for (const Case c : {Case{4, 2}, Case{2, 4}}) {
    SCOPED_TRACE(c.x);
    SetBoard({{c.x, 2, 0, 60}, {c.x, 2, 1, 60}});
    EXPECT_EQ(ReShuffle(), 1);
    std::vector<std::vector<int>> places;
    for (int i = 0; i < 2; ++i) places.push_back({board.tileMap->map[i]->x, board.tileMap->map[i]->y, board.tileMap->map[i]->layer});
    std::sort(places.begin(), places.end());
    std::vector<std::vector<int>> expected{{c.x, 2, 0}, {c.secondX, 2, 0}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(places, expected);
    EXPECT_TRUE(IsFree(board.tileMap->map[0]) && IsFree(board.tileMap->map[1]));
  }
  // Under Gold the last pair has no neighbours to be chosen by, so no gold face comes back.
  play.gameMode = MODE_GOLD;
  SetBoard({{0, 0, 0, 86}, {6, 0, 0, 86}});
  ReShuffle();
  EXPECT_EQ(SortedFaces(), (std::vector<int>{board.allTiles[0], board.allTiles[1]}));
  play.gameMode = MODE_CLASSIC;

  // Side by side already: they stay.
  SetBoard({{6, 2, 0, 60}, {0, 4, 0, 60}});
  ReShuffle();
  EXPECT_EQ(board.tileMap->map[0]->x, 0);
  EXPECT_EQ(board.tileMap->map[1]->x, 6);
}

TEST_F(Reshuffle, AStackNoOrderCanClearIsLeftAloneExceptUnderFreeCell) {
  // No order of removal frees two of these together: the reshuffle cannot help and changes nothing.
  const std::vector<Tile> stack{{4, 4, 0, 44}, {4, 4, 1, 44}, {4, 4, 2, 45}, {4, 4, 3, 45}};
  SetBoard(stack);
  EXPECT_EQ(ReshuffleCanHelp(), 0);
  EXPECT_EQ(ReShuffle(), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(board.tileMap->map[i]->layer, i);
    EXPECT_EQ(board.tileMap->map[i]->image, stack[static_cast<size_t>(i)].face);
  }
  // Three stacked beside one more: the lone tile can take only one of the three.
  SetBoard({{4, 4, 0, 44}, {4, 4, 1, 44}, {4, 4, 2, 45}, {10, 4, 0, 45}});
  EXPECT_EQ(ReShuffle(), 0);
  // Two columns of two pair off top with top: that one can be cleared.
  SetBoard({{4, 4, 0, 44}, {4, 4, 1, 44}, {10, 4, 0, 45}, {10, 4, 1, 45}});
  EXPECT_EQ(ReshuffleCanHelp(), 1);
  // The verdict follows the board as it changes in place: a tile moved onto the other column, then
  // one taken off, then put back.
  board.tileMap->map[3]->x = 4;
  board.tileMap->map[3]->layer = 2;
  EXPECT_EQ(ReshuffleCanHelp(), 0);
  board.tileMap->map[0]->image = -1;
  EXPECT_EQ(ReshuffleCanHelp(), 1);
  board.tileMap->map[0]->image = 44;
  EXPECT_EQ(ReshuffleCanHelp(), 0);

  // Under FreeCell the cells can dig the stack out: the faces are dealt again, every one kept, with no
  // random start spent on a pairing that cannot exist.
  play.gameMode = MODE_FREECELL;
  SetBoard(stack);
  const auto faces = SortedFaces();
  EXPECT_EQ(ReShuffle(), 1);
  EXPECT_EQ(LastReshuffleRestarts(), 0);
  EXPECT_EQ(SortedFaces(), faces);
  EXPECT_TRUE(InDrawingOrder(4));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(board.tileMap->map[i]->layer, i);
}

// Whether any shuffle can help is whether some order of removal empties the positions: on small
// boards of stacks and rows, the verdict equals trying every order.
TEST_F(Reshuffle, VerdictMatchesEveryOrderTriedOnSmallBoards) {
  std::mt19937 rng(11);
  int never = 0, clearable = 0;
  for (int round = 0; round < 2000; ++round) {
    // Stacks of up to four tiles on a few cells of one or two rows, some upper tiles half a cell
    // aside (covering two stacks): rows block sideways, stacks from above.
    std::vector<Tile> tiles;
    const int columns = 2 + static_cast<int>(rng() % 4), rows = 1 + static_cast<int>(rng() % 2);
    for (int y = 0; y < 2 * rows; y += 2)
      for (int x = 0; x < 2 * columns; x += 2)
        for (int layer = 0, h = static_cast<int>(rng() % 5); layer < h; ++layer)
          tiles.push_back({layer > 0 && rng() % 4 == 0 ? x + 1 : x, y, layer, 44});
    if (tiles.size() < 3 || tiles.size() > 12) continue;
    SCOPED_TRACE(round);
    SetBoard(tiles);
    const int n = static_cast<int>(tiles.size()), target = n % 2;
    std::map<unsigned, bool> seen;
    std::function<bool(unsigned, int)> empties = [&](unsigned gone, int left) {
      if (left <= target) return true;
      if (auto it = seen.find(gone); it != seen.end()) return it->second;
      std::vector<int> free;
      for (int i = 0; i < n; ++i)
        if (!(gone >> i & 1) && IsFree(board.tileMap->map[i])) free.push_back(i);
      bool ok = false;
      for (size_t a = 0; a < free.size() && !ok; ++a)
        for (size_t b = a + 1; b < free.size() && !ok; ++b) {
          board.tileMap->map[free[a]]->image = board.tileMap->map[free[b]]->image = -1;
          ok = empties(gone | 1u << free[a] | 1u << free[b], left - 2);
          board.tileMap->map[free[a]]->image = board.tileMap->map[free[b]]->image = 44;
        }
      return seen[gone] = ok;
    };
    const bool expected = empties(0, n);
    (expected ? clearable : never) += 1;
    EXPECT_EQ(ReshuffleCanHelp(), expected ? 1 : 0);
  }
  EXPECT_GT(never, 10);
  EXPECT_GT(clearable, 10);
}

// A column of three needs a partner from outside for each of its tiles: whether the random starts
// find such an order or the search does, the board is dealt so that playing the pairs back clears it.
TEST_F(Reshuffle, TallColumnRemainderIsDealtSoThatItCanBeCleared) {
  int searched = 0;
  for (int seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    platform::SeedRnd(seed);
    SetBoard({{4, 4, 0, 44}, {4, 4, 1, 44}, {4, 4, 2, 45}, {10, 4, 0, 45}, {16, 4, 0, 46}, {16, 4, 1, 46}});
    ASSERT_EQ(ReShuffle(), 1);
    EXPECT_LE(LastReshuffleRestarts(), RESHUFFLE_MAX_RESTARTS);
    if (LastReshuffleRestarts() == RESHUFFLE_MAX_RESTARTS) ++searched;
    EXPECT_TRUE(Replay([](int, int) {}));
  }
  RecordProperty("searched", searched);
}

TEST_F(Reshuffle, FreeCellLoneTileWhosePartnerIsStillFadingIntoACell) {
  play.gameMode = MODE_FREECELL;
  board.freeCellSlot[0] = std::make_shared<tFreeCellSlot>();
  board.freeCellSlot[1] = std::make_shared<tFreeCellSlot>();
  board.freeCellSlot[0]->image = 51;
  board.freeCellSlot[0]->alpha = 0.5f;   // not settled yet
  board.freeCellSlot[0]->alphaSpd = 1;
  SetBoard({{0, 0, 0, 50}, {4, 0, 0, 51}, {8, 0, 0, 50}});
  EXPECT_EQ(ReShuffle(), 1);
  EXPECT_EQ(LastReshuffleRestarts(), 0);
  EXPECT_EQ(SortedFaces(), (std::vector<int>{50, 50, 51}));
  ASSERT_EQ(LastReshufflePairs().size(), 2u);
  EXPECT_EQ(LastReshufflePairs()[1].pos2, -1);
  EXPECT_EQ(board.freeCellSlot[0]->image, 51) << "the cells are not touched";
}

TEST_F(Reshuffle, ResortPutsFacesFirstByLayerDiagonalAndColumn) {
  SetBoard({{6, 0, 1, 50}, {0, 2, 0, 51}, {4, 0, 0, -1}, {2, 0, 0, 52}, {0, 0, 0, 53}, {2, 4, 0, 54}});
  board.tileMap->map[0]->selected = 1;
  ResortMapTiles();
  const std::vector<std::vector<int>> expected{{0, 0, 0, 53}, {0, 2, 0, 51}, {2, 0, 0, 52},
                                               {2, 4, 0, 54}, {6, 0, 1, 50}};
  for (int i = 0; i < 5; ++i) {
    const tilePos& t = *board.tileMap->map[i];
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.layer, t.image}), expected[i]) << i;
    EXPECT_EQ(t.selected, 0);
  }
  EXPECT_EQ(board.tileMap->map[5]->image, -1);
}

}  // namespace
