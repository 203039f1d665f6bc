// Layouts in the archive: the list reads as the level select reads it (104 names, sorted, every
// layout the campaign and the blitz challenges name among them); every layout loads through the
// game's reader from its exact byte format, obeys the board's limits and deals (random removal of
// free pairs empties it, over many seeds). The generator refuses bad layout sources, naming the
// file and the cell.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "board/model.h"
#include "shell/campaignsteps.h"
#include "shell/tables.h"
#include "tests/data/data_archive_fixture.h"

namespace {

using namespace datatest;

// The layout list as the level select keeps it: trimmed lines of at least 5 characters ending in
// ".lay" (any case), sorted by character code.
std::vector<std::string> ReadList(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> names;
  std::string text(bytes.begin(), bytes.end()), line;
  size_t start = 0;
  // With end set to text.size() on the last line, start becomes size + 1 and the loop ends. A text
  // ending in a newline gives one more, empty line, which the length test below drops.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) line.pop_back();
    while (!line.empty() && static_cast<unsigned char>(line.front()) <= 32) line.erase(0, 1);
    // Only the copy is lowered for the suffix test; the name is returned in its own case and in
    // file order, so the sorting checks in the tests judge the list file itself.
    std::string low = line;
    std::transform(low.begin(), low.end(), low.begin(), ::tolower);
    // Five characters means at least one before the suffix. The length is tested first, so
    // low.size() - 4 cannot wrap on a short line.
    if (line.size() >= 5 && low.compare(low.size() - 4, 4, ".lay") == 0) names.push_back(line);
  }
  return names;
}

// Each name is looked up exactly, case and spaces included; the order here does not matter to the
// search.
const char* kNamed[] = {
    "0001-butterfly.lay", "0002-heart.lay", "0003-fish.lay", "0005-layers.lay", "0006-lips.lay", "0007-cup.lay",
    "0008-dna.lay", "0009-saucer.lay", "0010-spider.lay", "0012-blocks.lay", "0013-droid.lay", "0015-@.lay",
    "0018-arena.lay", "0021-ampersand.lay", "0022-crosses.lay", "0023-chess.lay", "0024-note.lay",
    "0028-bat.lay", "0029-ups and downs.lay", "0030-joystick.lay", "0032-cat.lay", "0035-five points.lay",
    "0037-cactus.lay", "0038-money.lay", "0039-unbrella.lay", "0047-ninja star.lay", "0048-dice.lay",
    "0050-fortress.lay", "0051-pyramids.lay", "0054-egypt walk.lay", "0055-outpost.lay", "0057-city.lay",
    "0059-endless.lay", "0061-simple.lay", "0063-poly.lay", "0064-clock.lay", "0065-fortress.lay",
    "0068-boat.lay", "0069-pyramid.lay", "0072-tralha.lay", "0073-gates.lay", "0074-skull.lay",
    "0076-helping hand.lay", "0077-around.lay", "0078-the eye.lay", "0079-tank.lay", "0082-scarab.lay",
    "0083-sword.lay", "0084-turns.lay", "0086-house.lay", "0091-II.lay", "0093-surroundings.lay",
    "0094-vai e vem.lay", "0095-chave.lay", "0096-questao.lay", "0097-temple.lay", "0099-surprises.lay",
    "0100-dents.lay", "0101-hills.lay"};

// A tile is stored by its top left cell and covers two by two cells, x to x + 1 and y to y + 1.
// Layer 0 is the bottom.
struct T { int x, y, layer; };

// Independent of the game's code: the free rule on raw positions.
bool Free(const std::vector<T>& t, const std::vector<char>& present, int i) {
  bool left = false, right = false;
  for (size_t j = 0; j < t.size(); ++j) {
    if (static_cast<int>(j) == i || !present[j]) continue;
    // Offsets of at most 1 both ways mean that the two footprints share a cell. A present tile on
    // any higher layer covers this one, not just one directly above.
    if (t[j].layer > t[i].layer && std::abs(t[j].x - t[i].x) <= 1 && std::abs(t[j].y - t[i].y) <= 1) return false;
    // A side neighbour touches when its x is exactly 2 away and its y at most 1 away. For a tile
    // at (4,2), one at (2,1) closes the left side and one at (6,3) the right.
    if (t[j].layer == t[i].layer && std::abs(t[j].y - t[i].y) <= 1) {
      left |= t[j].x == t[i].x - 2;
      right |= t[j].x == t[i].x + 2;
    }
  }
  // One open side is enough, so a tile is held only when both sides are closed.
  return !(left && right);
}

// One random play-out taking random free pairs; true when the board empties.
bool Empties(const std::vector<T>& t, std::mt19937& rng) {
  // Faces play no part here: any two tiles free at the same moment count as a pair.
  std::vector<char> present(t.size(), 1);
  size_t left = t.size();
  std::vector<int> free;
  while (left) {
    free.clear();
    for (size_t i = 0; i < t.size(); ++i)
      if (present[i] && Free(t, present, static_cast<int>(i))) free.push_back(static_cast<int>(i));
    // Stuck, including the case of a single tile remaining. Past this test two present tiles
    // exist, so left can't wrap below zero.
    if (free.size() < 2) return false;
    std::shuffle(free.begin(), free.end(), rng);
    // Both tiles come from the same free list, so the second was already free before the first was
    // taken.
    present[free[0]] = present[free[1]] = 0;
    left -= 2;
  }
  return true;
}

class Layouts : public ArchiveTest {
 protected:
  std::vector<std::string> List() { return ReadList(Archive().member("data/layouts/level_list.txt")); }
};

TEST_F(Layouts, ListHolds104SortedLayoutsWithEveryNamedOne) {
  auto list = List();
  ASSERT_EQ(list.size(), 104u);
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  // Comparing neighbours finds every duplicate only because equal names sit together in a sorted
  // list; binary_search below depends on the same order.
  EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end()) << "a name appears twice";
  for (const char* n : kNamed) EXPECT_TRUE(std::binary_search(list.begin(), list.end(), n)) << n;
  for (size_t i = 0; i < list.size(); ++i) {
    char num[24];
    // Index 0 gives "0001-", the first five characters of the first name. The buffer has room for
    // the widest 64-bit number, the dash and the terminator.
    std::snprintf(num, sizeof num, "%04zu-", i + 1);
    EXPECT_EQ(list[i].substr(0, 5), num) << "numbers run 0001 to 0104 in order";
  }
}

TEST_F(Layouts, EveryCampaignBoardIsOnTheList) {
  CreateStartTables();
  auto list = List();
  int boards = 0;
  for (int step = 0; step < NUM_QUEST_STEPS; ++step) {
    const CampaignStep& row = CampaignStepAt(step);
    if (row.kind != QUEST_BOARD) continue;
    const std::string name = row.layout;
    ++boards;
    EXPECT_TRUE(std::binary_search(list.begin(), list.end(), name)) << "step " << step << ": " << name;
  }
  // Without the count, a table in which no row matched the kind would pass with nothing checked.
  EXPECT_EQ(boards, 50);
  // The temples' Search boards, which the step table names beside the boards.
  int temples = 0;
  for (int step = 0; step < NUM_QUEST_STEPS; ++step) {
    const CampaignStep& row = CampaignStepAt(step);
    if (row.kind != QUEST_TEMPLE && row.kind != QUEST_LAST_TEMPLE) continue;
    ++temples;
    EXPECT_TRUE(std::binary_search(list.begin(), list.end(), std::string(row.layout))) << "step " << step << ": " << row.layout;
  }
  EXPECT_EQ(temples, 5);
}

TEST_F(Layouts, EveryLayoutHasTheExactFormatAndLoads) {
  for (const std::string& name : List()) {
    SCOPED_TRACE(name);
    auto bytes = Archive().member("data/layouts/" + name);
    std::string s(bytes.begin(), bytes.end());
    // If there is no newline at all, l1 + 1 wraps to 0, the second search fails too, and the
    // assertion below stops the test before the substrings are taken.
    size_t l1 = s.find('\n'), l2 = s.find('\n', l1 + 1);
    ASSERT_NE(l2, std::string::npos);
    EXPECT_EQ(s.substr(0, l1), name.substr(0, 4)) << "line 1 is the number";
    std::string title = s.substr(l1 + 1, l2 - l1 - 1);
    // The 9 characters left out are "0002-" in front and ".lay" behind: "0002-heart.lay" has 14
    // characters, so 5 are taken from position 5, "heart".
    EXPECT_EQ(title, name.substr(5, name.size() - 9)) << "line 2 is the name";
    // The grid is 34 columns by 20 rows by 5 layers, 3400 cells without line breaks.
    ASSERT_EQ(s.size() - l2 - 1, 3400u) << "exactly 3400 grid bytes, nothing after";
    std::string grid = s.substr(l2 + 1);
    EXPECT_EQ(grid.find_first_not_of("01"), std::string::npos) << "only '0' and '1' in the grid";
    EXPECT_EQ(s.find('\r'), std::string::npos);

    // The board checks below read what this load left in the global board, so a failed load must
    // end the test here.
    ASSERT_EQ(LoadKyodai(kDataPath + "data/layouts/" + name), 1);
    EXPECT_EQ(board.tileMap->name, title);
    // Each '1' marks the top left cell of one tile, not every cell that it covers, so the count of
    // ones is the tile count.
    EXPECT_EQ(board.MAX_TILES, static_cast<int>(std::count(grid.begin(), grid.end(), '1')));
  }
}

TEST_F(Layouts, EveryLayoutFitsTheBoardAndDeals) {
  for (const std::string& name : List()) {
    SCOPED_TRACE(name);
    auto bytes = Archive().member("data/layouts/" + name);
    std::string s(bytes.begin(), bytes.end());
    std::string grid = s.substr(s.find('\n', s.find('\n') + 1) + 1);
    // The loop below indexes all 3400 cells, so a shorter grid must stop the test first.
    ASSERT_EQ(grid.size(), 3400u);
    std::vector<T> tiles;
    // Cells run along a row, then down the rows, then up the layers, 680 to a layer. Index 1431 is
    // column 3, row 2, layer 2: 1431 % 34 = 3, 1431 / 34 = 42 and 42 % 20 = 2, 1431 / 680 = 2.
    for (int i = 0; i < 3400; ++i)
      if (grid[i] == '1') tiles.push_back({i % 34, (i / 34) % 20, i / 680});
    const int n = static_cast<int>(tiles.size());
    EXPECT_EQ(n % 2, 0);
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 144);
    for (const T& a : tiles) {
      // A tile reaches one cell further right and down, so 32 and 18 are the last starts that fit
      // in columns 0 to 33 and rows 0 to 19.
      EXPECT_LE(a.x, 32);
      EXPECT_LE(a.y, 18);
      for (const T& b : tiles) {
        // Comparing addresses skips the tile itself yet still catches two entries at the same
        // position. Tiles exactly 2 apart touch without overlapping.
        if (&a != &b && a.layer == b.layer) {
          EXPECT_FALSE(std::abs(a.x - b.x) < 2 && std::abs(a.y - b.y) < 2) << "overlap at " << a.x << "," << a.y;
        }
      }
      if (a.layer == 0) continue;
      // Each of the four cells rests on a tile of the layer below.
      for (int c = 0; c < 4; ++c) {
        // c counts through the cells (0,0), (1,0), (0,1), (1,1) of the tile.
        int cx = a.x + c % 2, cy = a.y + c / 2;
        bool held = std::any_of(tiles.begin(), tiles.end(), [&](const T& b) {
          // Each cell looks for its own support, so a tile shifted by half may rest on two or four
          // tiles together.
          return b.layer == a.layer - 1 && cx - b.x >= 0 && cx - b.x <= 1 && cy - b.y >= 0 && cy - b.y <= 1;
        });
        EXPECT_TRUE(held) << "floating tile at " << a.x << "," << a.y << " layer " << a.layer;
      }
    }
    std::vector<char> all(tiles.size(), 1);
    int freeAtStart = 0;
    for (int i = 0; i < n; ++i) freeAtStart += Free(tiles, all, i);
    // With fewer than two free tiles no first pair exists and every play-out would fail at once.
    EXPECT_GE(freeAtStart, 2);
    // The deal starts over whenever random removal gets stuck: it must empty the board often.
    std::mt19937 rng(std::hash<std::string>{}(name));
    int emptied = 0;
    const int tries = 60;
    // The generator is passed by reference and runs on, so each try shuffles differently, while
    // its seed comes from the name alone.
    for (int k = 0; k < tries; ++k) emptied += Empties(tiles, rng);
    // At least 12 of the 60 play-outs must empty the board.
    EXPECT_GE(emptied, tries / 5) << "random removal empties it in " << emptied << " of " << tries;
  }
}

// Runs the generator's layout step on a scratch source folder; returns its exit status and output.
int RunLayoutCompiler(const std::string& source, std::string& output) {
  namespace fs = std::filesystem;
  std::string mkdata = std::string(TEST_BUILD_DIR) + "/tools/mkdata/mkdata";
  if (!fs::exists(mkdata)) return -1;
  std::string log = source + "/out.txt";
  std::string cmd = "'" + mkdata + "' --source '" + source + "' --work '" + source + "/work' --check --only layouts > '" +
                    log + "' 2>&1";
  // The result is the raw status from std::system; callers should only tell zero from nonzero.
  int rc = std::system(cmd.c_str());
  std::ifstream in(log);
  output.assign(std::istreambuf_iterator<char>(in), {});
  return rc;
}

TEST(LayoutSources, GeneratorRefusesBadLayoutsNamingFileAndCell) {
  namespace fs = std::filesystem;
  if (!fs::exists(std::string(TEST_BUILD_DIR) + "/tools/mkdata/mkdata")) GTEST_SKIP() << "generator not built";
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
  char tmpl[] = "/tmp/layoutsrc-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  fs::create_directories(dir + "/data/layouts");
  // A null expect marks a source that the generator must accept.
  struct Case { const char* what; const char* source; const char* expect; };
  // In "stuck" the count is even, but the upper tile covers the lower one, so only one tile is
  // ever free. In "floating" the first upper tile rests across two tiles and passes; the one at
  // row 2 has nothing beneath it.
  const Case cases[] = {
      {"odd count", "id 0001\nname x\nlayer 0\n#+#+#+\n++++++\n", "layer 0, row 0, column 4: odd tile count 3"},
      {"overlap", "id 0001\nname x\nlayer 0\n#+#+\n+#++\n.++.\n", "layer 0, row 1, column 1: tile overlaps"},
      {"outside", "id 0001\nname x\nlayer 0\n..................................#+\n", "row 0, column 34: tile outside the grid"},
      {"bottom edge", "id 0001\nname x\nlayer 0\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n#+#+\n", "row 19, column 0: tile outside the grid"},
      {"floating", "id 0001\nname x\nlayer 0\n#+#+\n++++\nlayer 1\n.#+.\n.++.\n#+..\n++..\n", "layer 1, row 2, column 0: tile floats"},
      {"stuck", "id 0001\nname x\nlayer 0\n#+..\n++..\nlayer 1\n#+\n++\n", "does not deal"},
      {"good", "id 0001\nname x\nlayer 0\n#+#+\n++++\n", nullptr},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // generator runs. Each case overwrites the same file, leaving one source at a time.
    std::ofstream(dir + "/data/layouts/0001-x.txt", std::ios::binary) << c.source;
    std::string out;
    int rc = RunLayoutCompiler(dir, out);
    if (c.expect) {
      EXPECT_NE(rc, 0) << c.what;
      EXPECT_NE(out.find("data/layouts/0001-x.txt"), std::string::npos) << c.what << ": " << out;
      EXPECT_NE(out.find(c.expect), std::string::npos) << c.what << ": " << out;
    } else {
      EXPECT_EQ(rc, 0) << c.what << ": " << out;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
