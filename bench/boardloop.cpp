// Cost of one board frame of play, headless on the software renderer with the real data archive: the
// background, the largest listed layout, the interface with its burning candle, removal sparkles kept
// alive, the pointer and the flip (the frame timer's wait is virtual and costs nothing). At the
// display's 1024 x 768 and 1920 x 1080, with no tile picked and with one picked. A second benchmark
// plays ten boards in a row (load, fall-in, twenty pairs, release) and reports the resident memory
// after the first and after the tenth board.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "board/animshine.h"
#include "board/draw.h"
#include "board/hint.h"
#include "board/model.h"
#include "board/movelist.h"
#include "ui/msgbox.h"
#include "platform/platform.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "ui/gui.h"
#include "play/game.h"
#include "ui/warning.h"
#include "app/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "app/program.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "bench/board_clicks.h"
#include "bench/board_session.h"
#include "tests/support/procmemory.h"

namespace {

namespace T = platform::test;

using benchboard::LargestLayout;
using benchboard::StartBoard;
using benchboard::StartGame;
using benchmem::ReadMemory;

void ClickTile(int i) {
  benchboard::InjectTileClick(i);
  MainGame();
}

void BM_BoardFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto session = StartGame(w, h);
  if (!session) {
    state.SkipWithError("no application bundle in the build folder");
    return;
  }
  const std::string name = LargestLayout();
  StartBoard(name);
  // With a third argument of 1, a tile is picked first: its glow pulses every frame.
  if (state.range(2) != 0) {
    MainGame();
    const std::shared_ptr<tPair> p = FindMatch();
    if (p) ClickTile(p->pos1);
  }
  // The first frames of a board make the scaled copies and the kept backdrop; timed is the steady
  // frame that follows.
  for (int k = 0; k < 3; ++k) MainGame();
  T::InjectMouseMove(w / 2, h / 2);
  int frame = 0;
  for (auto _ : state) {
    // Fresh sparkles every twenty frames at a tile's place (the board itself is left alone).
    if (frame++ % 20 == 0) {
      int x = 0, y = 0;
      benchboard::TileCentre(frame % board.MAX_TILES, x, y);
      AddShineFX(frame % board.MAX_TILES, frame % 5, static_cast<float>(x), static_cast<float>(y), 0);
    }
    // Keep the candle burning without ever reaching its end.
    if (Candle::st.time > Candle::st.totalTime / 2) Candle::st.time = 0;
    MainGame();
  }
  state.counters["tiles"] = board.MAX_TILES;
  state.counters["restores"] = static_cast<double>(platform::test::StillLayerRestores());
  ReleaseGame(1);
  Button::free();
}

void BM_TenBoards(benchmark::State& state) {
  auto session = StartGame(1024, 768);
  if (!session) {
    state.SkipWithError("no application bundle in the build folder");
    return;
  }
  const std::string name = LargestLayout();
  long rssFirst = 0, rssLast = 0, peak = 0, unused = 0;
  for (auto _ : state) {
    for (int b = 0; b < 10; ++b) {
      StartBoard(name);
      MainGame();
      for (int k = 0; k < 20; ++k) {
        const std::shared_ptr<tPair> p = FindMatch();
        if (!p) break;
        ClickTile(p->pos1);
        ClickTile(p->pos2);
      }
      ReleaseGame(1);
      Button::free();
      if (b == 0) ReadMemory(rssFirst, unused);
    }
    ReadMemory(rssLast, peak);
  }
  state.counters["rss_after_1_KiB"] = static_cast<double>(rssFirst);
  state.counters["rss_after_10_KiB"] = static_cast<double>(rssLast);
  state.counters["peak_KiB"] = static_cast<double>(peak);
}

}  // namespace

BENCHMARK(BM_BoardFrame)->MeasureProcessCPUTime()->Args({1024, 768, 0})->Args({1920, 1080, 0})->Args({1024, 768, 1})->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TenBoards)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {
// Where a board frame's time goes: each piece of the frame timed on its own, in ms per frame. The
// background and the board are drawn plainly; "backdrop" is both as a frame draws them.
void BM_FramePieces(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto session = StartGame(w, h);
  if (!session) {
    state.SkipWithError("no application bundle in the build folder");
    return;
  }
  StartBoard(LargestLayout());
  MainGame();
  using C = std::chrono::steady_clock;
  double t[7] = {};
  int64_t n = 0;
  for (auto _ : state) {
    // The backdrop as the game draws it: put back whole, since the plain draws below cover it. The
    // tint it leaves is taken back, so the plain draws start as they would without it.
    int tr = 0, tg = 0, tb = 0;
    platform::GetColor(tr, tg, tb);
    C::time_point z = C::now();
    DrawBoardBackdrop();
    t[6] += std::chrono::duration<double, std::milli>(C::now() - z).count();
    platform::SetColor(tr, tg, tb);
    C::time_point a = C::now();
    platform::SetScale(bv::video::display.XScale, bv::video::display.YScale);
    platform::SetBlend(platform::SOLIDBLEND);
    platform::DrawImage(assets.bkg, static_cast<float>(bv::video::display.ScreenLeft), 0, 0);
    C::time_point b = C::now();
    DrawMap(tileZoom, 1, 0);
    C::time_point c = C::now();
    DrawGameGUI(1, 0, 1);
    C::time_point d = C::now();
    tParticleSystem::draw();
    C::time_point e = C::now();
    WidescreenFix(0);
    C::time_point f = C::now();
    platform::Flip(0);
    C::time_point g = C::now();
    const C::time_point p[7] = {a, b, c, d, e, f, g};
    for (int k = 0; k < 6; ++k) t[k] += std::chrono::duration<double, std::milli>(p[k + 1] - p[k]).count();
    ++n;
    if (Candle::st.time > Candle::st.totalTime / 2) Candle::st.time = 0;
  }
  const char* names[7] = {"bkg", "board", "gui", "particles", "bars", "flip", "backdrop"};
  for (int k = 0; k < 7; ++k) state.counters[names[k]] = t[k] / static_cast<double>(n);
  ReleaseGame(1);
  Button::free();
}
}  // namespace
BENCHMARK(BM_FramePieces)->MeasureProcessCPUTime()->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
