// Opening cost of the arcade level-select screen, headless, with the real data archive and its 104
// layouts: from the call of SelectLevel to its first presented frame (every picture, font and sound
// loaded, the layout list read and sorted, the glow built and the first page's eight thumbnails made).
// Three cases: the first visit (nothing kept from an earlier one), a visit again (the screen's
// large pictures kept decoded from the visit before), and the way a player first arrives: from the
// title, which starts the large pictures when the arcade is picked and fades out for over three
// seconds (half a second is allowed here) before the screen opens.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "archive_password_for_tests.h"
#include "platform/platform.h"
#include "platform/prefetch.h"
#include "ui/button.h"
#include "play/levelselect.h"
#include "app/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/selectpictures.h"
#include "app/program.h"
#include "shell/tables.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "bench/cputime.h"

namespace {

namespace T = platform::test;
using Clock = std::chrono::steady_clock;

// Thrown from the first frame's hook: the screen is left there.
struct FirstFrameShown {};

void BM_SelectLevelToFirstFrame(benchmark::State& state) {
  const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
  harness::Session session;
  session.openDisplay(1024, 768);
  bv::video::ComputePlayArea(1024, 768);
  RegisterEmbeddedFonts();
  if (!platform::FileExists(archive)) {
    state.SkipWithError("no data archive in the build folder");
    return;
  }
  platform::SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
  program.dataPath = "zip::" + archive + "//";
  CreateStartTables();
  curPlayer = std::make_shared<tPlayer>();
  program.timer1 = platform::CreateTimer(60);
  assets.pointer = platform::LoadImage(program.dataPath + "data/gui/pointer.png", 3);

  Clock::time_point shown{};
  double cpuAtShown = 0, cpuMs = 0;   // cpu_ms: the process's processor time over the timed span
  session.onFrame([&](const T::FrameInfo&) {
    shown = Clock::now();
    cpuAtShown = benchcpu::ProcessSeconds();
    throw FirstFrameShown{};
  });
  const int64_t way = state.range(0);
  state.SetLabel(way == 0 ? "first visit" : way == 1 ? "visit again" : "from the title");
  for (auto _ : state) {
    Button::free();
    if (way != 1) platform::DropKeptPictures();
    if (way == 2) {
      state.PauseTiming();
      {
        platform::Prefetch title;
        for (const std::string& url : LevelSelectPictures(play.curTile)) title.keptPicture(url);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
      state.ResumeTiming();
    }
    const Clock::time_point start = Clock::now();
    const double cpuStart = benchcpu::ProcessSeconds();
    try {
      SelectLevel(40);
    } catch (const FirstFrameShown&) {
    }
    cpuMs += (cpuAtShown - cpuStart) * 1e3;
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    tParticleSystem::freeEmitters();
    levelList::drop();
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
  Button::free();
  assets.pointer = nullptr;
  program.timer1 = nullptr;
}

BENCHMARK(BM_SelectLevelToFirstFrame)->MeasureProcessCPUTime()->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
