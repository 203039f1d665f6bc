// Cost of the title screen, headless, with the real data archive at 1024 x 768: a visit's set-up to
// its first presented frame (pictures, fonts, music, the three baked menu pages), and one frame of
// the open main page (scenery with its 151 ripple strips, flare, birds, logo, menu rows, plate).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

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

bool Prepare(harness::Session& session, benchmark::State& state) {
  const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
  session.openDisplay(1024, 768);
  bv::video::ComputePlayArea(1024, 768);
  RegisterEmbeddedFonts();
  if (!platform::FileExists(archive)) {
    state.SkipWithError("no data archive in the build folder");
    return false;
  }
  platform::SetZipStreamPasssword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
  dataPath = "zip::" + archive + "//";
  Translation::init(dataPath + "lang.def");
  Translation::loadLanguage("en");
  curPlayer = std::make_shared<tPlayer>();
  timer1 = platform::CreateTimer(60);
  pointer = platform::LoadImage(dataPath + "data/gui/pointer.png", 3);
  imgParticle = platform::LoadImage(dataPath + "data/fx/part.png", -1);
  TOptions::Load();
  show_Intro = 1;
  return true;
}

// Leaves a visit that a hook interrupted.
void Unwind() {
  tScrollMenu::free();
  tBird::free();
  tParticleSystem::freeEmitters();
}

void Release() {
  pointer = nullptr;
  imgParticle = nullptr;
  timer1 = nullptr;
}

void BM_TitleToFirstFrame(benchmark::State& state) {
  harness::Session session;
  if (!Prepare(session, state)) return;
  Clock::time_point shown{};
  session.onFrame([&](const T::FrameInfo&) {
    shown = Clock::now();
    throw LeaveTitle{};
  });
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    try {
      TitleScreen();
    } catch (const LeaveTitle&) {
    }
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    Unwind();
  }
  Release();
}

BENCHMARK(BM_TitleToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)
    ->Repetitions(3)->ReportAggregatesOnly(true);

// Frames of the open main page, timed from one presented frame to the next.
void BM_TitleOpenFrame(benchmark::State& state) {
  harness::Session session(12345, 0);
  if (!Prepare(session, state)) return;
  Clock::time_point last{};
  bool timing = false;
  auto st = &state;
  session.onFrame([&](const T::FrameInfo&) {
    if (tScrollMenu::scrollH < 155.0f) return;   // the opening is not timed
    const Clock::time_point now = Clock::now();
    if (!timing) {
      timing = true;
      if (!st->KeepRunning()) throw LeaveTitle{};
    } else {
      st->SetIterationTime(std::chrono::duration<double>(now - last).count());
      if (!st->KeepRunning()) throw LeaveTitle{};
    }
    last = Clock::now();
  });
  try {
    TitleScreen();
  } catch (const LeaveTitle&) {
  }
  Unwind();
  Release();
}

BENCHMARK(BM_TitleOpenFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
