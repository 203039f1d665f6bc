// Deal cost: every layout of the game's list dealt 100 times with fixed seeds. Reports the median and
// the worst time of one ShuffleMap_new followed by SortMapTiles, and the most restarts one deal needed.
// Without a built data archive the hand-made shapes below stand in for the list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "board/deal.h"
#include "board/model.h"
#include "board/order.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "shell/decrypt.h"
#include "shell/globals.h"
#include "shell/tables.h"

namespace {

// Coordinates are in half-tile steps: tiles side by side differ by 2, so an odd offset places a
// tile across its neighbours below.
struct Place {
  int x, y, layer;
};
using Layout = std::vector<Place>;

// Loads each listed layout through the game's own loader into the global board, then copies the
// positions out. An absent archive or an unopenable list gives an empty result, which makes the
// caller use the hand-made shapes.
std::vector<Layout> ArchiveLayouts() {
  std::vector<Layout> out;
  const std::string archive = std::string(TEST_BUILD_DIR) + "/" + kArchivePath;
  if (!std::filesystem::exists(archive)) return out;
  platform::test::SetAppDir(TEST_BUILD_DIR);
  platform::SetZipStreamPassword(kArchivePath, ArchivePassword());
  program.dataPath = kDataPrefix;
  platform::StreamRef list = platform::ReadStream(program.dataPath + "data/layouts/level_list.txt");
  if (!list) return out;
  while (!platform::Eof(list)) {
    const std::string name = platform::ReadLine(list);
    if (name.empty()) continue;
    ResetBoardArrays();
    // A layout that fails either test is skipped without an error, so the "layouts" counter can be
    // lower than the number of names listed.
    if (!LoadKyodai(program.dataPath + "data/layouts/" + name) || !LayoutCountPlayable()) continue;
    Layout l;
    for (int i = 0; i < board.MAX_TILES; ++i) l.push_back({board.tileMap->map[i]->x, board.tileMap->map[i]->y, board.tileMap->map[i]->layer});
    out.push_back(l);
  }
  platform::CloseStream(list);
  return out;
}

std::vector<Layout> HandMadeLayouts() {
  // Appends cols x rows tiles, two units apart. For example, x0 = 4 with 8 columns gives x = 4, 6,
  // ... 18.
  auto block = [](Layout& l, int layer, int x0, int y0, int cols, int rows) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) l.push_back({x0 + 2 * c, y0 + 2 * r, layer});
  };
  std::vector<Layout> out(3);
  block(out[0], 0, 0, 0, 12, 8);  // 144 tiles in three layers
  block(out[0], 1, 4, 2, 8, 4);
  block(out[0], 2, 8, 4, 4, 4);
  block(out[1], 0, 0, 0, 8, 6);   // pyramid
  block(out[1], 1, 2, 2, 6, 4);
  block(out[1], 2, 4, 4, 4, 2);
  block(out[1], 3, 6, 4, 2, 1);
  // The tile at (1, 1) on layer 1 overlaps those at (0, 0), (2, 0), (0, 2) and (2, 2) on layer 0.
  block(out[2], 0, 0, 0, 6, 4);   // upper tiles straddling four lower ones
  block(out[2], 1, 1, 1, 5, 2);
  block(out[2], 2, 2, 2, 4, 2);
  block(out[2], 3, 3, 3, 2, 1);
  return out;
}

// Rebuilds the board with new tile objects before each deal, so nothing a deal wrote into its
// tiles carries over to the next.
void PutLayout(const Layout& l) {
  ResetBoardArrays();
  board.MAX_TILES = static_cast<int>(l.size());
  for (int i = 0; i < board.MAX_TILES; ++i) {
    auto p = std::make_shared<tilePos>();
    p->x = l[i].x;
    p->y = l[i].y;
    p->layer = l[i].layer;
    p->image = -1;
    p->alpha = 1.0f;
    board.tileMap->map[i] = p;
  }
  board.tileMap->TILEW = board.bkpMap->TILEW = CELL_W;
  board.tileMap->TILEH = board.bkpMap->TILEH = CELL_H;
}

void BM_DealEveryLayout(benchmark::State& state) {
  platform::test::UseVirtualClock(true);
  CreateFaceDeck();
  CreateStartTables();
  play.gameMode = MODE_CLASSIC;
  std::vector<Layout> layouts = ArchiveLayouts();
  const bool fromArchive = !layouts.empty();
  if (!fromArchive) layouts = HandMadeLayouts();

  std::vector<double> ms;
  int worstRestarts = 0, failures = 0;
  for (auto _ : state) {
    ms.clear();
    for (size_t li = 0; li < layouts.size(); ++li) {
      for (int seed = 1; seed <= 100; ++seed) {
        PutLayout(layouts[li]);
        // Layout 0 gets 1009 for seed 1 and 2018 for seed 2, so no two deals share a time while
        // there are fewer than 1009 layouts.
        platform::test::SetVirtualTime(seed * 1009 + static_cast<int64_t>(li));  // the deal's seed
        // The steady clock runs in real time whatever the virtual clock says, and the board's
        // rebuilding above stays outside the measured span.
        const auto t0 = std::chrono::steady_clock::now();
        const int ok = ShuffleMap_new();
        SortMapTiles();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        worstRestarts = std::max(worstRestarts, LastDealRestarts());
        failures += ok ? 0 : 1;
      }
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["layouts"] = static_cast<double>(layouts.size());
  state.counters["from_archive"] = fromArchive ? 1 : 0;
  state.counters["deals"] = static_cast<double>(ms.size());
  // Needs the sort above. With the three hand-made shapes there are 300 times, and index 150 is
  // the upper of the two middle ones.
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  state.counters["worst_restarts"] = worstRestarts;
  state.counters["failed_deals"] = failures;
}

}  // namespace

// One iteration already deals every layout 100 times. The benchmark's own time includes rebuilding
// the boards, while median_ms and worst_ms do not.
BENCHMARK(BM_DealEveryLayout)->MeasureProcessCPUTime()->Iterations(1)->Unit(benchmark::kMillisecond);
