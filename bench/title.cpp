// Cost of the title screen with the real data archive on the software path, at 1280 x 800,
// 1920 x 1080 and 2560 x 1440: a visit's set-up to its first presented frame (pictures, fonts,
// music, the three baked menu pages), and the frames of the open main page (scenery with its 151
// ripple strips, flare, birds, logo, menu rows, plate) over a whole cycle of the light flare.
// Each reports the wall time and, beside it, the processor time of the whole process; the frames
// also as the share of one core they take at 60 frames a second. With DISPLAY set the display is a
// real window on that screen (presenting included; one size per process, as the video system does
// not start again on a real screen), else headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "archive_password_for_tests.h"
#include "ui/options.h"
#include "frontend/scrollmenu.h"
#include "frontend/title.h"
#include "frontend/title_birds.h"
#include "platform/platform.h"
#include "app/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "app/program.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"

namespace {

namespace T = platform::test;
using Clock = std::chrono::steady_clock;

struct LeaveTitle {};

// Frames of the open main page timed: a little more than one rise, fall and rest of the flare.
constexpr int kOpenFrames = 2400;

bool RealWindow() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

bool Prepare(harness::Session& session, benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
  // The session sets up the off-screen driver; a real screen takes its place before video starts.
  if (RealWindow()) setenv("SDL_VIDEODRIVER", "x11", 1);
  if (!session.openDisplay(w, h)) {
    // The video system does not come back on a real screen once a session has closed it.
    state.SkipWithError(RealWindow() ? "no window: with DISPLAY set, run one size per process "
                                       "(--benchmark_filter=/w:1920)"
                                     : "no display of that size");
    return false;
  }
  bv::video::ComputePlayArea(w, h);
  RegisterEmbeddedFonts();
  if (!platform::FileExists(archive)) {
    state.SkipWithError("no data archive in the build folder");
    return false;
  }
  platform::SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
  program.dataPath = "zip::" + archive + "//";
  Translation::init(program.dataPath + "lang.def");
  Translation::loadLanguage("en");
  curPlayer = std::make_shared<tPlayer>();
  program.timer1 = platform::CreateTimer(60);
  assets.pointer = platform::LoadImage(program.dataPath + "data/gui/pointer.png", 3);
  assets.imgParticle = platform::LoadImage(program.dataPath + "data/fx/part.png", -1);
  TOptions::Load();
  show_Intro = 1;
  state.SetLabel(RealWindow() ? "window" : "headless");
  return true;
}

// Leaves a visit that a hook interrupted.
void Unwind() {
  tScrollMenu::free();
  tBird::free();
  tParticleSystem::freeEmitters();
}

// With BENCH_TITLE_SHOTS naming a folder and DISPLAY set, a few frames of the open page (the
// opening, the flare rising, at its height, falling) are taken from the screen as fN.png, so two
// builds' windows can be compared pixel for pixel: the frames follow the session's virtual clock.
void WindowShot(int frame) {
  const char* dir = std::getenv("BENCH_TITLE_SHOTS");
  if (!dir || !*dir || !RealWindow()) return;
  if (frame != 150 && frame != 700 && frame != 1300 && frame != 2000) return;
  const std::string cmd = std::string("import -window root ") + dir + "/f" + std::to_string(frame) + ".png";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "no shot of frame %d\n", frame);
}

void Release() {
  assets.pointer = nullptr;
  assets.imgParticle = nullptr;
  program.timer1 = nullptr;
}

void BM_TitleToFirstFrame(benchmark::State& state) {
  harness::Session session;
  if (!Prepare(session, state)) return;
  Clock::time_point shown{};
  double cpuShown = 0, cpu = 0;
  session.onFrame([&](const T::FrameInfo&) {
    shown = Clock::now();
    cpuShown = CpuMs();
    throw LeaveTitle{};
  });
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = CpuMs();
    try {
      TitleScreen();
    } catch (const LeaveTitle&) {
    }
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    cpu += cpuShown - cpuStart;
    Unwind();
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  Release();
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h"})->Args({1280, 800})->Args({1920, 1080})->Args({2560, 1440});
}

BENCHMARK(BM_TitleToFirstFrame)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)
    ->Repetitions(3)->ReportAggregatesOnly(true);

// Frames of the open main page, timed from one presented frame to the next.
void BM_TitleOpenFrame(benchmark::State& state) {
  harness::Session session(12345, 0);
  if (!Prepare(session, state)) return;
  Clock::time_point last{};
  bool timing = false;
  double cpuStart = 0, cpuEnd = 0;
  auto st = &state;
  int frames = 0;
  session.onFrame([&](const T::FrameInfo&) {
    ++frames;
    WindowShot(frames);
    if (tScrollMenu::st.scrollH < 155.0f) return;   // the opening is not timed
    const Clock::time_point now = Clock::now();
    if (!timing) {
      timing = true;
      cpuStart = CpuMs();
    } else {
      st->SetIterationTime(std::chrono::duration<double>(now - last).count());
    }
    if (!st->KeepRunning()) {
      cpuEnd = CpuMs();
      throw LeaveTitle{};
    }
    last = Clock::now();
  });
  try {
    TitleScreen();
  } catch (const LeaveTitle&) {
  }
  const double perFrame = (cpuEnd - cpuStart) / kOpenFrames;
  state.counters["cpu_ms"] = perFrame;
  state.counters["core_pct_60Hz"] = perFrame * 60 / 1000 * 100;
  Unwind();
  Release();
}

BENCHMARK(BM_TitleOpenFrame)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kOpenFrames);

}  // namespace
