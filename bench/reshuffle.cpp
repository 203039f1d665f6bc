// Reshuffle cost on a 144-position board: the work a reshuffle does before its animations (the
// verdict whether it can help, then the deal of the faces left), for the remainders that cost the
// most. Each case runs with 50 seeds; reports the median and the worst time of one reshuffle and
// how many of them acted.
//   stack4        only a stack of four left: no order of removal can clear it, nothing is dealt
//   stack3+1      a stack of three and one tile elsewhere: likewise
//   stack4 free   the stack of four under FreeCell, whose cells can dig it out: dealt
//   column5+5     a stack of five and five single tiles: clearable only when every single takes one
//                 tile of the stack, which the random starts often miss
//   full          all 144 positions with a face
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "board/deal.h"
#include "board/model.h"
#include "board/movelist.h"
#include "board/reshuffle.h"
#include "platform/random.h"
#include "platform/testhooks.h"
#include "shell/globals.h"
#include "shell/tables.h"

namespace {

struct Place {
  int x, y, layer;
};

// 140 positions in a 14 x 10 grid, and four more stacked on the grid's position (10, 10).
std::vector<Place> Layout() {
  std::vector<Place> l;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 14; ++c) l.push_back({2 * c, 2 * r, 0});
  for (int layer = 1; layer <= 4; ++layer) l.push_back({10, 10, layer});
  return l;
}

enum Case { kStack4, kStack3Plus1, kStack4FreeCell, kColumn5Plus5, kFull };

// Whether position i (of Layout) holds a face in the case.
bool Faced(Case c, const Place& p, int i) {
  const bool inStack = p.x == 10 && p.y == 10;
  switch (c) {
    case kStack4:
    case kStack4FreeCell: return inStack && p.layer >= 1;
    case kStack3Plus1: return (inStack && p.layer >= 2) || i == 0;
    case kColumn5Plus5: return inStack || (p.layer == 0 && p.y == 0 && p.x <= 8);
    case kFull: return true;
  }
  return false;
}

void PutBoard(Case c) {
  const std::vector<Place> l = Layout();
  ResetBoardArrays();
  board.MAX_TILES = static_cast<int>(l.size());
  int face = 0;
  for (int i = 0; i < board.MAX_TILES; ++i) {
    auto p = std::make_shared<tilePos>();
    p->x = l[i].x;
    p->y = l[i].y;
    p->layer = l[i].layer;
    p->image = Faced(c, l[i], i) ? board.allTiles[face++] : -1;
    p->alpha = 1.0f;
    board.tileMap->map[i] = p;
  }
  board.tileMap->TILEW = board.bkpMap->TILEW = CELL_W;
  board.tileMap->TILEH = board.bkpMap->TILEH = CELL_H;
  MoveList::free();
}

void BM_Reshuffle(benchmark::State& state) {
  platform::test::UseVirtualClock(true);
  CreateFaceDeck();
  CreateStartTables();
  const Case c = static_cast<Case>(state.range(0));
  play.gameMode = c == kStack4FreeCell ? MODE_FREECELL : MODE_CLASSIC;

  std::vector<double> ms;
  int acted = 0, worstRestarts = 0;
  for (auto _ : state) {
    ms.clear();
    acted = 0;
    for (int seed = 1; seed <= 50; ++seed) {
      PutBoard(c);
      platform::SeedRnd(seed);
      const auto t0 = std::chrono::steady_clock::now();
      const bool acts = ReshuffleCanHelp() != 0 && ReshuffleDeal() != 0;
      const auto t1 = std::chrono::steady_clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      acted += acts ? 1 : 0;
      if (acts) worstRestarts = std::max(worstRestarts, LastReshuffleRestarts());
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  state.counters["acted"] = acted;
  state.counters["worst_restarts"] = worstRestarts;
  play.gameMode = MODE_CLASSIC;
}

}  // namespace

BENCHMARK(BM_Reshuffle)->MeasureProcessCPUTime()
    ->ArgName("case")
    ->Arg(kStack4)
    ->Arg(kStack3Plus1)
    ->Arg(kStack4FreeCell)
    ->Arg(kColumn5Plus5)
    ->Arg(kFull)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
