// Start-up cost, headless, with the real data archive: from the program body's entry to the first
// presented frame (the display's first flip), and to the hand-over to the top-level loop (every
// shared font, image and sound loaded), whose first title frame follows at once.
#include <benchmark/benchmark.h>
#include <chrono>
#include "platform/platform.h"
#include "shell/globals.h"
#include "app/program.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"

namespace {

namespace T = platform::test;
using Clock = std::chrono::steady_clock;

void RunStartUp(benchmark::State& state, bool toFirstFrame) {
  for (auto _ : state) {
    harness::Session session;
    if (!session.linkBundle(TEST_BUILD_DIR)) {
      state.SkipWithError("no application bundle in the build folder");
      return;
    }
    T::InterceptEnd(true);
    T::SetDesktop(1920, 1080, 32, 60, {});
    Translation::resetState();
    bv::video::ResetState();
    Clock::time_point firstFlip{};
    session.onFrame([&](const T::FrameInfo&) {
      if (firstFlip == Clock::time_point{}) firstFlip = Clock::now();
    });
    const Clock::time_point start = Clock::now();
    StartUp();
    const Clock::time_point done = Clock::now();
    const Clock::time_point end = toFirstFrame ? firstFlip : done;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    try {
      ShutDown();
    } catch (const T::ProgramEnded&) {
    }
  }
}

void BM_StartUpToFirstFrame(benchmark::State& state) { RunStartUp(state, true); }
void BM_StartUpWhole(benchmark::State& state) { RunStartUp(state, false); }

BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUpWhole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
