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
#include "bench/cputime.h"

namespace {

namespace T = platform::test;
using Clock = std::chrono::steady_clock;

// The time column is the wall time of the span; cpu_ms the process's processor time over it.
void RunStartUp(benchmark::State& state, bool toFirstFrame) {
  double cpuMs = 0;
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
    double cpuAtFirstFlip = 0;
    session.onFrame([&](const T::FrameInfo&) {
      if (firstFlip != Clock::time_point{}) return;
      firstFlip = Clock::now();
      cpuAtFirstFlip = benchcpu::ProcessSeconds();
    });
    const double cpuStart = benchcpu::ProcessSeconds();
    const Clock::time_point start = Clock::now();
    StartUp();
    const Clock::time_point done = Clock::now();
    const double cpuDone = benchcpu::ProcessSeconds();
    const Clock::time_point end = toFirstFrame ? firstFlip : done;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    cpuMs += ((toFirstFrame ? cpuAtFirstFlip : cpuDone) - cpuStart) * 1e3;
    try {
      ShutDown();
    } catch (const T::ProgramEnded&) {
    }
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

void BM_StartUpToFirstFrame(benchmark::State& state) { RunStartUp(state, true); }
void BM_StartUpWhole(benchmark::State& state) { RunStartUp(state, false); }

BENCHMARK(BM_StartUpToFirstFrame)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUpWhole)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
