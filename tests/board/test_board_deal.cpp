// The solvable deal: every Classic, Gold and Addiction deal can be cleared by playing its recorded pairs
// back under the game's own rules; faces per rule set; the bounded restarts; the gold pair choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "board/deal.h"
#include "tests/support/shuffle_seams.h"
#include "board/rules.h"
#include "board_fixture.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "shell/decrypt.h"
#include "shell/campaignsteps.h"
#include "shell/globals.h"

using namespace boardtest;

namespace {

class Deal : public BoardTest {};

// Plays the pairs of the last deal back in removal order (entry 0 first) on tileMap: both tiles must
// hold a face, be free and match when their turn comes, and the board must end empty. Faces are put
// back afterwards.
::testing::AssertionResult ReplayClears() {
  const std::vector<int> faces = Faces();
  auto restore = [&] {
    for (int i = 0; i < board.MAX_TILES; ++i) board.tileMap->map[i]->image = faces[i];
  };
  const std::vector<tPair>& pairs = LastDealPairs();
  if (static_cast<int>(pairs.size()) * 2 != board.MAX_TILES)
    return ::testing::AssertionFailure() << pairs.size() << " pairs for " << board.MAX_TILES << " tiles";
  for (size_t k = 0; k < pairs.size(); ++k) {
    const TilePosRef& a = board.tileMap->map[pairs[k].pos1];
    const TilePosRef& b = board.tileMap->map[pairs[k].pos2];
    if (a->image == -1 || b->image == -1 || !IsFree(a) || !IsFree(b) || !tileMatch(a, b)) {
      restore();
      return ::testing::AssertionFailure() << "pair " << k << " (" << pairs[k].pos1 << ", " << pairs[k].pos2
                                           << ") cannot be taken";
    }
    a->image = -1;
    b->image = -1;
  }
  restore();
  return ::testing::AssertionSuccess();
}

// Checks one dealt board against its rule set.
void CheckFaces(int mode) {
  const std::vector<int> f = Faces();
  int gold = 0;
  for (int face : f) {
    ASSERT_GE(face, 44);
    ASSERT_LE(face, 86);
    gold += face == 86;
    if (mode & MODE_ADDICTION) {
      ASSERT_LE(face, 70);
    }
  }
  if (mode & MODE_GOLD) {
    EXPECT_TRUE(gold == 0 || gold == 2) << gold;
  }
  if (mode & MODE_ADDICTION) {
    for (const tPair& p : LastDealPairs()) {
      const int a = f[p.pos1], b = f[p.pos2];
      EXPECT_EQ((a - 44) / 9, (b - 44) / 9) << "one suit per pair";
    }
  }
  // Deck pairs still match.
  for (int k = 0; k < 72; ++k) ASSERT_EQ(faceGroup(board.allTiles[2 * k]), faceGroup(board.allTiles[2 * k + 1]));
}

std::vector<Tile> Block(int layer, int x0, int y0, int cols, int rows, int step = 2) {
  std::vector<Tile> t;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) t.push_back({x0 + c * step, y0 + r * 2, layer});
  return t;
}

std::vector<Tile> Join(std::initializer_list<std::vector<Tile>> parts) {
  std::vector<Tile> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Hand-made shapes: flat rows, a pyramid, rows offset by half a tile, upper tiles straddling four
// lower ones, and a full 144-tile board.
std::map<std::string, std::vector<Tile>> Shapes() {
  std::map<std::string, std::vector<Tile>> s;
  s["rows"] = Block(0, 0, 0, 12, 3);
  s["pyramid"] = Join({Block(0, 0, 0, 8, 6), Block(1, 2, 2, 6, 4), Block(2, 4, 4, 4, 2), Block(3, 6, 4, 2, 1)});
  std::vector<Tile> stagger;
  for (int i = 0; i < 14; ++i) stagger.push_back({2 * i, i % 2, 0});
  for (int i = 0; i < 14; ++i) stagger.push_back({2 * i, 3 + i % 2, 0});
  s["staggered"] = stagger;
  s["straddle"] = Join({Block(0, 0, 0, 6, 4), Block(1, 1, 1, 5, 2), Block(2, 2, 2, 4, 2), Block(3, 3, 3, 2, 1)});
  s["full"] = Join({Block(0, 0, 0, 12, 8), Block(1, 4, 2, 8, 4), Block(2, 8, 4, 4, 4)});
  for (auto& [name, tiles] : s) EXPECT_EQ(tiles.size() % 2, 0u) << name;
  EXPECT_EQ(s["full"].size(), 144u);
  return s;
}

void LoadShape(const std::vector<Tile>& tiles) {
  std::vector<Tile> faceless = tiles;
  for (Tile& t : faceless) t.face = -1;
  SetBoard(faceless);
}

// The deal written out step by step as the game's rules state it, with the plain free-tile scan and
// position swaps: the fast deal must make the same random draws and the same board.
void LiteralShuffleBoardPos() {
  for (int pass = 0; pass < 1001; ++pass)
    for (int i = 0; i < board.MAX_TILES; ++i) {
      int j;
      do j = platform::Rand(0, board.MAX_TILES - 1);
      while (j == i);
      SwapTiles(*board.tileMap->map[i], *board.tileMap->map[j]);
    }
}

void LiteralDeal() {
  auto& m = board.tileMap->map;
  for (int i = 0; i < board.MAX_TILES; ++i) m[i]->image = -1;
  LiteralShuffleBoardPos();
  for (int s = 0; s < 500; ++s) {
    const int a = 2 * platform::Rand(0, 71);
    platform::Rand(0, 71);
    int b;
    do b = 142 - 2 * platform::Rand(0, 71);
    while (b == a);
    std::swap(board.allTiles[a], board.allTiles[b]);
    std::swap(board.allTiles[a + 1], board.allTiles[b + 1]);
  }
  tPair::init();
  for (int i = 0; i < board.MAX_TILES; ++i) m[i]->image = FIRST_TILE;
  for (;;) {
    int first = -1, second = -1;
    while (first < 0)
      for (int i = 0; i < board.MAX_TILES && first < 0; ++i)
        if (m[i]->image != -1 && IsFree(m[i]) && platform::Rand(0, 100) > 50) first = i;
    while (second < 0)
      for (int i = 0; i < board.MAX_TILES && second < 0; ++i)
        if (m[i]->image != -1 && i != first && IsFree(m[i]) && platform::Rand(0, 100) < 50) second = i;
    tPair::addPos(first, second);
    m[first]->image = m[second]->image = -1;
    int present = 0, free = 0;
    for (int i = 0; i < board.MAX_TILES; ++i)
      if (m[i]->image > -1) {
        ++present;
        free += IsFree(m[i]);
      }
    if (present == 0) break;
    if (free < 2) {
      tPair::count = 0;
      for (int i = 0; i < board.MAX_TILES; ++i) m[i]->image = FIRST_TILE;
      LiteralShuffleBoardPos();
    }
  }
  for (int i = 0; i < board.MAX_TILES; ++i) m[i]->image = -1;
  const int g = GetMaxStack();
  for (int k = 0; k < tPair::count; ++k) {
    tilePos& a = *m[pairList[k]->pos1];
    tilePos& b = *m[pairList[k]->pos2];
    if (play.gameMode & MODE_GOLD) {
      a.image = k == g ? 86 : board.allTiles[2 * k];
      b.image = k == g ? 86 : board.allTiles[2 * k + 1];
    } else if (play.gameMode & MODE_ADDICTION) {
      const int lo = platform::Rand(1, 5);
      const int suit = platform::Rand(0, 2);
      const int base[] = {43, 52, 61};
      a.image = lo + base[suit];
      b.image = 10 - lo + base[suit];
    } else {
      a.image = board.allTiles[2 * k];
      b.image = board.allTiles[2 * k + 1];
    }
  }
  if (play.gameMode & MODE_FREECELL)
    for (int s = 0; s < 6; ++s) {
      const int i = platform::Rand(0, board.MAX_TILES - 1);
      const int j = (board.MAX_TILES - 1) - platform::Rand(0, board.MAX_TILES - 1);
      std::swap(m[i]->image, m[j]->image);
    }
  tPair::free();
}

}  // namespace

TEST_F(Deal, SameDrawsAndBoardAsTheLiteralAlgorithm) {
  int deck[DECK_SIZE];
  std::copy(board.allTiles, board.allTiles + DECK_SIZE, deck);
  int restarts = 0;
  for (const auto& [name, tiles] : Shapes()) {
    for (int mode : {MODE_CLASSIC, MODE_GOLD, MODE_ADDICTION, MODE_FREECELL}) {
      play.gameMode = mode;
      for (int seed = 1; seed <= 4; ++seed) {
        std::vector<Tile> result[2];
        uint64_t draws[2];
        int decks[2][DECK_SIZE];
        for (int way = 0; way < 2; ++way) {
          std::copy(deck, deck + DECK_SIZE, board.allTiles);
          LoadShape(tiles);
          platform::SeedRnd(seed);
          const uint64_t before = platform::RandomDraws();
          if (way == 0) {
            ASSERT_EQ(DealBoard(), 1);
            restarts += LastDealRestarts();
          } else {
            LiteralDeal();
          }
          draws[way] = platform::RandomDraws() - before;
          for (int i = 0; i < board.MAX_TILES; ++i) {
            const tilePos& p = *board.tileMap->map[i];
            result[way].push_back({p.x, p.y, p.layer, p.image});
          }
          std::copy(board.allTiles, board.allTiles + DECK_SIZE, decks[way]);
        }
        EXPECT_EQ(draws[0], draws[1]) << name << " mode " << mode << " seed " << seed;
        EXPECT_EQ(result[0], result[1]) << name << " mode " << mode << " seed " << seed;
        EXPECT_TRUE(std::equal(decks[0], decks[0] + DECK_SIZE, decks[1]));
      }
    }
  }
  EXPECT_GT(restarts, 0) << "the restart path was compared too";
}

TEST_F(Deal, EveryDealOfHandMadeShapesCanBeCleared) {
  for (const auto& [name, tiles] : Shapes()) {
    for (int mode : {MODE_CLASSIC, MODE_GOLD, MODE_ADDICTION, MODE_GOLD | MODE_QUEST, MODE_BLITZ}) {
      play.gameMode = mode;
      LoadShape(tiles);
      for (int seed = 1; seed <= 25; ++seed) {
        platform::SeedRnd(seed * 7919 + mode);
        ASSERT_EQ(DealBoard(), 1) << name << " mode " << mode << " seed " << seed;
        ASSERT_TRUE(ReplayClears()) << name << " mode " << mode << " seed " << seed;
        CheckFaces(mode);
        EXPECT_EQ(tPair::count, board.MAX_TILES / 2);
        EXPECT_TRUE(pairList.empty());
      }
    }
  }
}

TEST_F(Deal, EveryLayoutOfTheGameCanBeCleared) {
  const std::string archive = std::string(TEST_BUILD_DIR) + "/" + kArchivePath;
  if (!std::filesystem::exists(archive)) GTEST_SKIP() << "no data archive built";
  platform::test::SetAppDir(TEST_BUILD_DIR);
  platform::SetZipStreamPassword(kArchivePath, ArchivePassword());
  program.dataPath = kDataPrefix;
  platform::StreamRef list = platform::ReadStream(program.dataPath + "data/layouts/level_list.txt");
  if (!list) GTEST_SKIP() << "the archive holds no layout list yet";
  std::vector<std::string> names;
  while (!platform::Eof(list)) {
    std::string line = platform::ReadLine(list);
    if (!line.empty()) names.push_back(line);
  }
  platform::CloseStream(list);
  EXPECT_GE(names.size(), 1u);
  // The campaign's boards too.
  for (int step = 0; step < NUM_QUEST_STEPS; ++step) {
    const CampaignStep& row = CampaignStepAt(step);
    if (row.kind == QUEST_BOARD && std::find(names.begin(), names.end(), row.layout) == names.end()) names.push_back(row.layout);
  }
  for (const std::string& name : names) {
    ResetBoardArrays();
    ASSERT_EQ(LoadKyodai(program.dataPath + "data/layouts/" + name), 1) << name;
    ASSERT_TRUE(LayoutCountPlayable()) << name << ": " << board.layoutTileCount << " tiles";
    for (int mode : {MODE_CLASSIC, MODE_GOLD, MODE_ADDICTION}) {
      play.gameMode = mode;
      for (int seed = 1; seed <= 8; ++seed) {
        platform::SeedRnd(seed * 104729 + mode);
        ASSERT_EQ(DealBoard(), 1) << name << " mode " << mode << " seed " << seed;
        ASSERT_TRUE(ReplayClears()) << name << " mode " << mode << " seed " << seed;
        CheckFaces(mode);
      }
    }
  }
  platform::test::SetAppDir("");
}

TEST_F(Deal, TwoFreeTilesTakeTheFirstDeckPair) {
  SetBoard({{0, 0, 0, -1}, {4, 0, 0, -1}});
  platform::SeedRnd(42);
  ASSERT_EQ(DealBoard(), 1);
  ASSERT_EQ(LastDealPairs().size(), 1u);
  const tPair p = LastDealPairs()[0];
  EXPECT_EQ(board.tileMap->map[p.pos1]->image, board.allTiles[0]);
  EXPECT_EQ(board.tileMap->map[p.pos2]->image, board.allTiles[1]);
  EXPECT_EQ(LastDealRestarts(), 0);
}

TEST_F(Deal, SeededDealsRepeat) {
  const auto shape = Shapes()["pyramid"];
  int deck[DECK_SIZE];
  std::copy(board.allTiles, board.allTiles + DECK_SIZE, deck);
  std::vector<int> first;
  std::vector<Tile> places;
  for (int round = 0; round < 2; ++round) {
    std::copy(deck, deck + DECK_SIZE, board.allTiles);
    LoadShape(shape);
    platform::test::SetVirtualTime(5555);  // ShuffleMap_new seeds from the clock
    ASSERT_EQ(ShuffleMap_new(), 1);
    std::vector<Tile> now;
    for (int i = 0; i < board.MAX_TILES; ++i) {
      const tilePos& p = *board.tileMap->map[i];
      now.push_back({p.x, p.y, p.layer, p.image});
    }
    if (round == 0) places = now;
    else EXPECT_EQ(now, places);
  }
}

TEST_F(Deal, FreeCellAddsSixUncheckedSwaps) {
  const auto shape = Shapes()["rows"];
  int deck[DECK_SIZE];
  std::copy(board.allTiles, board.allTiles + DECK_SIZE, deck);
  std::vector<int> faces[2];
  uint64_t draws[2];
  for (int round = 0; round < 2; ++round) {
    play.gameMode = round == 0 ? MODE_CLASSIC : MODE_FREECELL;
    std::copy(deck, deck + DECK_SIZE, board.allTiles);
    LoadShape(shape);
    platform::SeedRnd(77);
    const uint64_t before = platform::RandomDraws();
    ASSERT_EQ(DealBoard(), 1);
    draws[round] = platform::RandomDraws() - before;
    faces[round] = Faces();
  }
  EXPECT_EQ(draws[1], draws[0] + 12);  // i and j for each of the six swaps, i == j included
  std::multiset<int> a(faces[0].begin(), faces[0].end()), b(faces[1].begin(), faces[1].end());
  EXPECT_EQ(a, b);
  int moved = 0;
  for (size_t i = 0; i < faces[0].size(); ++i) moved += faces[0][i] != faces[1][i];
  EXPECT_LE(moved, 12);
}

TEST_F(Deal, UnclearableLayoutsFailWithinBounds) {
  // Two stacked tiles: never two free on the full board, refused before any restart.
  SetBoard({{0, 0, 0, -1}, {0, 0, 1, -1}});
  EXPECT_EQ(DealBoard(), 0);
  EXPECT_EQ(LastDealRestarts(), 0);
  // Three stacked plus one: the first step always leaves two stacked tiles; gives up after 1000 restarts.
  SetBoard({{0, 0, 0, -1}, {0, 0, 1, -1}, {0, 0, 2, -1}, {4, 0, 0, -1}});
  EXPECT_EQ(DealBoard(), 0);
  EXPECT_EQ(LastDealRestarts(), DEAL_MAX_RESTARTS);
  // Odd counts and fewer than two positions never reach the removal pass.
  SetBoard({{0, 0, 0, -1}, {4, 0, 0, -1}, {8, 0, 0, -1}});
  EXPECT_EQ(DealBoard(), 0);
  SetBoard({{0, 0, 0, -1}});
  EXPECT_EQ(DealBoard(), 0);
}

TEST_F(Deal, AddictionPairsSumToTenWithoutTheDeck) {
  play.gameMode = MODE_ADDICTION;
  LoadShape(Shapes()["full"]);
  platform::SeedRnd(9);
  ASSERT_EQ(DealBoard(), 1);
  const std::vector<int> f = Faces();
  int fives = 0;
  for (const tPair& p : LastDealPairs()) {
    EXPECT_TRUE(ImageMatch(f[p.pos1], f[p.pos2]));
    fives += f[p.pos1] == f[p.pos2];
  }
  EXPECT_GT(fives, 0);  // lo = 5 gives two equal faces
}

TEST_F(Deal, GoldFacesGoToTheChosenPair) {
  for (int seed = 1; seed <= 20; ++seed) {
    play.gameMode = MODE_GOLD;
    LoadShape(Shapes()["pyramid"]);
    platform::SeedRnd(seed);
    ASSERT_EQ(DealBoard(), 1);
    // Recompute the choice from the recorded pairs.
    tPair::init();
    for (const tPair& p : LastDealPairs()) tPair::addPos(p.pos1, p.pos2);
    const int g = GetMaxStack();
    tPair::free();
    const std::vector<int> f = Faces();
    for (int k = 0; k < static_cast<int>(LastDealPairs().size()); ++k) {
      const tPair& p = LastDealPairs()[k];
      if (k == g) {
        EXPECT_EQ(f[p.pos1], 86);
        EXPECT_EQ(f[p.pos2], 86);
      } else {
        EXPECT_EQ(f[p.pos1], board.allTiles[2 * k]);  // the gold pair's deck entries are skipped, not shifted
        EXPECT_EQ(f[p.pos2], board.allTiles[2 * k + 1]);
      }
    }
  }
}

TEST_F(Deal, GoldPairChoiceRules) {
  struct Case {
    std::vector<int> a, b;
    int expected;
  } cases[] = {
      {{2, 2, 1, 0}, {0, 2, 2, 2}, 1},  // new maximum, then a balanced pair with a higher total
      {{3, 4}, {5, 0}, 1},              // the maximum takes the first count, not the larger
      {{4, 1, 2}, {0, 4, 4}, 2},        // (1, 4) is not balanced; (2, 4) is
      {{0, 0}, {0, 0}, -1},             // no neighbours anywhere
      {{1}, {1}, 0},
      {{1, 1}, {0, 1}, 1},              // equal maximum, balanced, higher total
      {{1, 1}, {1, 0}, 0},              // ties keep the earlier pair
  };
  for (const Case& c : cases) EXPECT_EQ(GoldPairChoice(c.a, c.b), c.expected);
}

TEST_F(Deal, GoldNeighbourCounts) {
  auto choose = [](int mode, const std::vector<Tile>& tiles, const std::vector<std::pair<int, int>>& pairs) {
    play.gameMode = mode;
    SetBoard(tiles);
    tPair::init();
    for (auto [a, b] : pairs) tPair::addPos(a, b);
    const int g = GetMaxStack();
    tPair::free();
    return g;
  };
  // Pair 1's first tile has a tile of pair 0 beside it (two columns off, one row off).
  const std::vector<Tile> side = {{0, 0, 0}, {20, 0, 0}, {2, 1, 0}, {30, 0, 0}};
  EXPECT_EQ(choose(MODE_GOLD, side, {{0, 1}, {2, 3}}), 0);
  EXPECT_EQ(choose(MODE_GOLD | MODE_QUEST, side, {{0, 1}, {2, 3}}), 0);
  for (int mode : {MODE_CLASSIC, MODE_ADDICTION, MODE_FREECELL, MODE_SEARCH, MODE_BLITZ, 0x81})
    EXPECT_EQ(choose(mode, side, {{0, 1}, {2, 3}}), -1) << mode;
  // Nothing within reach: no gold pair. One pair alone: none either.
  EXPECT_EQ(choose(MODE_GOLD, {{0, 0, 0}, {20, 0, 0}, {6, 0, 0}, {30, 0, 0}}, {{0, 1}, {2, 3}}), -1);
  EXPECT_EQ(choose(MODE_GOLD, {{0, 0, 0}, {2, 0, 0}}, {{0, 1}}), -1);
  // A tile two layers up counts for the one below it; the lower tile never counts for the upper one,
  // so the pair holding the lower tile is chosen.
  const std::vector<Tile> stack = {{20, 0, 0}, {5, 5, 0}, {6, 6, 2}, {30, 0, 0}};
  EXPECT_EQ(choose(MODE_GOLD, stack, {{2, 3}, {0, 1}}), 1);
  // Over, but two columns off: not a neighbour.
  EXPECT_EQ(choose(MODE_GOLD, {{20, 0, 0}, {5, 5, 0}, {7, 5, 1}, {30, 0, 0}}, {{2, 3}, {0, 1}}), -1);
}
