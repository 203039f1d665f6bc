// Cost of a frame of the pause menu resting open over a board, headless on the software renderer
// with the real data archive, at 1024 x 768, 1920 x 1080 and 2560 x 1440: the backdrop, the blurred
// picture of the board, the darkening, the panel with its entries, the pointer and the flip (the
// frame timer's wait is virtual and costs nothing). A still screen: compare with a board frame of
// bench_boardloop at the same size. Reports the processor time of the whole process per frame.
// BM_PauseMenuOpenClose times the frames of the menu's opening and closing the same way;
// BM_PauseMenuOverGlowingHint checks the menu at rest over a board whose hint glows against the board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/board_session.h"
#include "bench/cputime.h"
#include "bench/goals.h"
#include "play/pause.h"
#include "shell/video/design.h"
#include "ui/gui.h"
#include "platform/input.h"
#include "ui/menu.h"
#include "board/scoring.h"
#include "platform/timer.h"
#include "platform/memstats.h"
#include "platform/testhooks.h"

namespace {

namespace T = platform::test;
using Clock = std::chrono::steady_clock;

struct LeaveMenu {};

// A game at the benchmark's display size on the largest layout, three board frames in; null (the
// benchmark skipped) without the application bundle.
decltype(benchboard::StartGame(0, 0)) StartLargestBoard(benchmark::State& state) {
  auto session = benchboard::StartGame(int(state.range(0)), int(state.range(1)));
  if (!session) {
    state.SkipWithError("no application bundle in the build folder");
    return session;
  }
  benchboard::StartBoard(benchboard::LargestLayout());
  for (int k = 0; k < 3; ++k) MainGame();
  return session;
}

void BM_PauseMenuFrame(benchmark::State& state) {
  auto session = StartLargestBoard(state);
  if (!session) return;
  // The first frames of the menu take the snapshot and make its scaled copies; timed are the
  // frames that follow, timed from one presented frame to the next.
  constexpr int kSettle = 10;
  int frames = 0;
  bool done = false;
  double cpuStart = 0, cpuEnd = 0;
  Clock::time_point last{};
  auto st = &state;
  session->onFrame([&](const T::FrameInfo&) {
    if (done || ++frames <= kSettle) {
      if (frames == kSettle) cpuStart = benchcpu::ProcessSeconds();
      last = Clock::now();
      return;
    }
    st->SetIterationTime(std::chrono::duration<double>(Clock::now() - last).count());
    if (!st->KeepRunning()) {
      cpuEnd = benchcpu::ProcessSeconds();
      done = true;
      throw LeaveMenu{};
    }
    last = Clock::now();
  });
  gui.Menu->ResetOptions();
  gui.Menu->state = MENU_OPEN;
  T::InjectMouseMove(display.ScreenLeft + display.ScreenWidth / 2, display.ScreenTop + display.ScreenHeight / 2);
  try {
    renderSmall(100);
  } catch (const LeaveMenu&) {
  }
  state.counters["cpu_ms"] = (cpuEnd - cpuStart) * 1e3 / double(frames - kSettle);
  state.counters["restores"] = double(T::StillLayerRestores());
  gui.Menu->state = MENU_CLOSED;
  ReleaseGame(1);
  Button::free();
}

// The menu opened from its tab and closed again by Escape: the 30 frames of its opening (the board's
// picture blurring in, each of the snapshot's three pictures shown in turn and its scaled copy made),
// a few frames at rest and the closing (the three shown in turn back). Each iteration is one opening
// and closing; reports the processor time of the whole process and the wall time per frame.
//
// Beside the time, what a cycle holds beyond the board, in buffers of the play area's size, from
// cycles before the timed ones: the sprite cache's copies at their most at any frame of it
// (held_copies_most; the three pictures are shown one at a time, and only the one shown holds its
// copy) and once the board is drawn again after it (held_copies_after: none of the menu's), each
// beside the board after a cycle before it. The program fails (status 1) when either passes its
// bound; a cycle measured with the shown pictures' copies kept (not let go) must pass the first
// bound, or the check could not tell, and the program fails too. BENCH_SHORT=1: one cycle timed
// and no repetitions, for the test command:
//   BENCH_SHORT=1 bench_pause '--benchmark_filter=BM_PauseMenuOpenClose|BM_PauseMenuOverGlowingHint'
constexpr double kMostHeld = 1.25, kAfterHeld = 0.25;

// Within both bounds: at most kMostHeld play areas at once over a cycle, kAfterHeld after it.
bool HeldWithinBounds(double most, double after) { return most <= kMostHeld && after <= kAfterHeld; }

void BM_PauseMenuOpenClose(benchmark::State& state) {
  auto session = StartLargestBoard(state);
  if (!session) {
    benchgoals::Miss("the pause menu's cycle did not run: no application bundle in the build folder");
    return;
  }
  constexpr int kRest = 40;   // frames after the panel is open: the picture has settled (30 frames)
  int frames = 0, open = 0;
  bool sampling = false;
  int64_t boardHeld = 0, mostHeld = 0;
  session->onFrame([&](const T::FrameInfo&) {
    ++frames;
    if (sampling) mostHeld = std::max(mostHeld, T::SpriteCacheHeldBytes() - boardHeld);
    if (!gui.Menu || gui.Menu->state != MENU_OPEN) return;
    if (++open != kRest) return;
    T::InjectKey(platform::KEY_ESCAPE, true);
    T::InjectKey(platform::KEY_ESCAPE, false);
  });
  T::InjectMouseMove(display.ScreenLeft + display.ScreenWidth / 2, display.ScreenTop + display.ScreenHeight / 2);
  auto cycle = [&] {
    frames = open = 0;
    gui.Menu->ResetOptions();
    gui.Menu->state = MENU_OPENING;
    renderSmall(-1);
  };
  const double area = double(display.ScreenWidth) * double(display.ScreenHeight) * 4;
  // A first cycle makes the copies of the menu's panel and of the board as the menu draws it, which
  // stay with the board's own; the next one is measured against them.
  cycle();
  MainGame();
  // A cycle measured against the board as it stands before it: the copies held at its most, and
  // after it once the board is drawn again, in play areas.
  auto measured = [&] {
    boardHeld = T::SpriteCacheHeldBytes();
    mostHeld = 0;
    sampling = true;
    cycle();
    sampling = false;
    MainGame();
    return std::make_pair(double(mostHeld) / area, double(T::SpriteCacheHeldBytes() - boardHeld) / area);
  };
  const auto [most, after] = measured();
  // The same with the shown pictures' copies kept: about three play areas at once.
  T::HonourLetCopiesGo(false);
  const auto [keptMost, keptAfter] = measured();
  T::HonourLetCopiesGo(true);
  cycle();   // the kept copies go with their pictures; the timed cycles start as the first did
  MainGame();
  double cpu = 0;
  int timed = 0;
  for (auto _ : state) {
    const double c0 = benchcpu::ProcessSeconds();
    const auto t0 = Clock::now();
    cycle();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count() / double(std::max(frames, 1)));
    cpu += benchcpu::ProcessSeconds() - c0;
    timed += frames;
    MainGame();   // the board drawn whole once on the return
  }
  state.counters["cpu_ms"] = cpu * 1e3 / double(std::max(timed, 1));
  state.counters["frames_per_cycle"] = double(timed) / double(state.iterations());
  state.counters["held_copies_most"] = most;
  state.counters["held_copies_after"] = after;
  state.counters["held_copies_most_kept"] = keptMost;
  const std::string at = "at " + std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) + ": ";
  if (!HeldWithinBounds(most, after)) {
    const std::string why = at + "the menu's copies held " + std::to_string(most) + " play areas at once (at most " +
                            std::to_string(kMostHeld) + ") and " + std::to_string(after) +
                            " after it closed (at most " + std::to_string(kAfterHeld) + ")";
    benchgoals::Miss(why);
    state.SkipWithError(why.c_str());
  }
  if (HeldWithinBounds(keptMost, keptAfter) || keptMost <= kMostHeld)
    benchgoals::Miss(at + "with the shown pictures' copies kept the menu held " + std::to_string(keptMost) +
                     " play areas at once and " + std::to_string(keptAfter) +
                     " after it, and the check let it pass");
  gui.Menu->state = MENU_CLOSED;
  ReleaseGame(1);
  Button::free();
}

// The menu opened over a board whose Hint button glows, as it does after 30 seconds without a move:
// the board's frames, the menu's opening, a rest in it and its closing, then the board again. The
// menu at rest and the board after Resume are each timed against the board before it, in processor
// time of the whole process per frame; the program fails (status 1) when either costs more than
// kMostPerBoard times the board. Reported too as a share of a core at 60 frames a second
// (board_core, menu_core, resumed_core). FOOTPRINT_WINDOW=1: in a real window on the screen of
// $DISPLAY of the run's size (scripts/bench-window.sh starts one). BENCH_SHORT=1: one cycle.
constexpr double kMostPerBoard = 1.5;

bool InWindow() {
  const char* e = std::getenv("FOOTPRINT_WINDOW");
  return e && *e && std::string(e) != "0";
}

void BM_PauseMenuOverGlowingHint(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const std::string at = "at " + std::to_string(w) + "x" + std::to_string(h) + ": ";
  auto session = benchboard::StartGame(w, h, InWindow());
  if (!session) {
    const std::string why = at + "the menu over a glowing hint did not run: " +
                            (InWindow() ? "no screen of that size on $DISPLAY, or no application bundle"
                                        : "no application bundle in the build folder");
    benchgoals::Miss(why);
    state.SkipWithError(why.c_str());
    return;
  }
  benchboard::StartBoard(benchboard::LargestLayout());
  for (int k = 0; k < 3; ++k) MainGame();
  // No move for 30 seconds: the hint starts to glow.
  TScore::st.idleTime = platform::AwakeMilliSecs64() - 31000;
  for (int k = 0; k < 10 && !(gui.btnHint && gui.btnHint->state == BTN_BLINKING); ++k) MainGame();
  if (!gui.btnHint || gui.btnHint->state != BTN_BLINKING) {
    benchgoals::Miss(at + "the hint did not start to glow");
    state.SkipWithError("the hint did not glow");
    return;
  }
  constexpr int kBoardFrames = 240;   // timed board frames before the menu and after Resume, 4 seconds
  constexpr int kSettle = 40;         // frames after the panel is open: the picture has settled
  constexpr int kRest = 180;          // timed frames of the menu at rest, 3 seconds
  auto boardFrames = [&] {
    for (int k = 0; k < 10; ++k) MainGame();   // the board drawn whole again, its layer kept
    const double c0 = benchcpu::ProcessSeconds();
    for (int k = 0; k < kBoardFrames; ++k) MainGame();
    return (benchcpu::ProcessSeconds() - c0) * 1e3 / kBoardFrames;
  };
  int open = 0;
  double restStart = 0, restMs = 0;
  session->onFrame([&](const T::FrameInfo&) {
    if (!gui.Menu || gui.Menu->state != MENU_OPEN) return;
    ++open;
    if (open == kSettle) restStart = benchcpu::ProcessSeconds();
    if (open != kSettle + kRest) return;
    restMs = (benchcpu::ProcessSeconds() - restStart) * 1e3 / kRest;
    T::InjectKey(platform::KEY_ESCAPE, true);
    T::InjectKey(platform::KEY_ESCAPE, false);
  });
  T::InjectMouseMove(display.ScreenLeft + display.ScreenWidth / 2, display.ScreenTop + display.ScreenHeight / 2);
  double board = 0, menu = 0, resumed = 0;
  for (auto _ : state) {
    const double boardMs = boardFrames();
    open = 0;
    gui.Menu->ResetOptions();
    gui.Menu->state = MENU_OPENING;
    const auto t0 = Clock::now();
    renderSmall(-1);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    const double resumedMs = boardFrames();
    board += boardMs, menu += restMs, resumed += resumedMs;
  }
  const double n = double(state.iterations());
  board /= n, menu /= n, resumed /= n;
  state.counters["board_cpu_ms"] = board;
  state.counters["menu_cpu_ms"] = menu;
  state.counters["resumed_cpu_ms"] = resumed;
  state.counters["board_core"] = board * 60 / 1e3;
  state.counters["menu_core"] = menu * 60 / 1e3;
  state.counters["resumed_core"] = resumed * 60 / 1e3;
  state.counters["menu_per_board"] = menu / board;
  state.counters["resumed_per_board"] = resumed / board;
  if (!gui.btnHint || gui.btnHint->state != BTN_BLINKING) benchgoals::Miss(at + "the hint stopped glowing");
  if (menu > kMostPerBoard * board)
    benchgoals::Miss(at + "the menu over a glowing hint took " + std::to_string(menu) + " ms a frame, " +
                     std::to_string(menu / board) + " times the board's " + std::to_string(board) + " (at most " +
                     std::to_string(kMostPerBoard) + ")");
  if (resumed > kMostPerBoard * board)
    benchgoals::Miss(at + "the board after Resume took " + std::to_string(resumed) + " ms a frame, " +
                     std::to_string(resumed / board) + " times its " + std::to_string(board) +
                     " before the menu (at most " + std::to_string(kMostPerBoard) + ")");
  gui.Menu->state = MENU_CLOSED;
  ReleaseGame(1);
  Button::free();
}

}  // namespace

BENCHMARK(BM_PauseMenuOverGlowingHint)->ArgNames({"w", "h"})->Args({1024, 768})->Args({1920, 1080})
    ->Args({2560, 1440})->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(benchgoals::ShortRun() ? 1 : 3)->Repetitions(benchgoals::ShortRun() ? 1 : 3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PauseMenuOpenClose)->ArgNames({"w", "h"})->Args({1024, 768})->Args({1920, 1080})->Args({2560, 1440})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchgoals::ShortRun() ? 1 : 10)
    ->Repetitions(benchgoals::ShortRun() ? 1 : 3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PauseMenuFrame)->ArgNames({"w", "h"})->Args({1024, 768})->Args({1920, 1080})->Args({2560, 1440})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return benchgoals::Main(argc, argv); }
