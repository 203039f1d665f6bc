// Memory and processor use of the game as a player runs it, headless on the software path with the
// real data archive on a 1280 x 800 desktop: start-up, the title, the level select and ten boards,
// reporting the peak resident memory with where the layer's memory goes; and the processor time of
// 600 frames of the title and of a board, as the share of one core they take at 60 frames a second.
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include "board/animshine.h"
#include "board/draw.h"
#include "board/hint.h"
#include "board/model.h"
#include "board/movelist.h"
#include "ui/msgbox.h"
#include "frontend/scrollmenu.h"
#include "frontend/title.h"
#include "frontend/title_birds.h"
#include "platform/memstats.h"
#include "platform/platform.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "ui/gui.h"
#include "play/game.h"
#include "play/levelselect.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "app/program.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "bench/board_clicks.h"

namespace {

namespace T = platform::test;
constexpr int kW = 1280, kH = 800;

struct Leave {};

// The screen hook of the moment (the session's hooks only accumulate).
std::function<void(const T::FrameInfo&)> gHook;

// Resident and peak resident memory of the process, in KiB.
void ReadMemory(long& rss, long& peak) {
  std::ifstream status("/proc/self/status");
  std::string key;
  rss = peak = 0;
  while (status >> key) {
    if (key == "VmRSS:") status >> rss;
    else if (key == "VmHWM:") status >> peak;
  }
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::unique_ptr<harness::Session> StartGame() {
  auto session = std::make_unique<harness::Session>(99, 0);
  if (!session->linkBundle(TEST_BUILD_DIR)) return nullptr;
  session->onFrame([](const T::FrameInfo& f) {
    if (gHook) gHook(f);
  });
  T::InterceptEnd(true);
  T::SetDesktop(kW, kH, 32, 60, {});
  Translation::resetState();
  bv::video::ResetState();
  StartUp();
  return session;
}

// The title until `frames` frames of its open main page were shown; returns the CPU ms they took.
double VisitTitle(int frames) {
  int shown = 0;
  double start = 0;
  gHook = [&](const T::FrameInfo&) {
    if (tScrollMenu::scrollH < 155.0f) return;   // the opening is not counted
    if (shown == 0) start = CpuMs();
    if (++shown > frames) throw Leave{};
  };
  try {
    TitleScreen();
  } catch (const Leave&) {
  }
  const double used = CpuMs() - start;
  gHook = nullptr;
  tScrollMenu::free();
  tBird::free();
  tParticleSystem::freeEmitters();
  return used;
}

void VisitLevelSelect(int frames) {
  int shown = 0;
  gHook = [&](const T::FrameInfo&) {
    if (++shown >= frames) throw Leave{};
  };
  Button::free();
  try {
    SelectLevel(40);
  } catch (const Leave&) {
  }
  gHook = nullptr;
  tParticleSystem::freeEmitters();
  levelList::drop();
  Button::free();
}

std::string FirstLayout() {
  platform::StreamRef list = platform::ReadStream(dataPath + "data/layouts/level_list.txt");
  while (list && !platform::Eof(list)) {
    const std::string n = platform::Trim(platform::ReadLine(list));
    if (!n.empty()) return n;
  }
  return "";
}

void StartBoard(const std::string& name) {
  Button::free();
  Warning::clear();
  if (!tileImg) tileImg = platform::LoadAnimImage(dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
  if (!bkg) bkg = platform::LoadImage(dataPath + "data/bgs/bkg01.jpg", -1);
  gameMode = MODE_CLASSIC;
  Candle::relaxed = 0;
  Load_Selected_Map(name);
  MoveList::free();
  InitGame(1, 0);
  ExitGame = 0;
  Msgbox::state = 0;
}

void ClickTile(int i) {
  benchboard::InjectTileClick(i);
  for (int f = 0; f < 3; ++f) MainGame();
}

void PlayPairs(int pairs) {
  for (int k = 0; k < pairs; ++k) {
    const std::shared_ptr<tPair> p = FindMatch();
    if (!p) break;
    ClickTile(p->pos1);
    ClickTile(p->pos2);
  }
}

void Report(benchmark::State& state, const std::string& at) {
  long rss = 0, peak = 0;
  ReadMemory(rss, peak);
  const T::MemoryUse m = T::MemoryInUse();
  state.counters[at + "_rss_MiB"] = double(rss) / 1024;
  state.counters[at + "_images_MiB"] = double(m.imagePixels) / (1 << 20);
  state.counters[at + "_textures_MiB"] = double(m.textures) / (1 << 20);
  state.counters[at + "_sprites_MiB"] = double(m.spriteCache) / (1 << 20);
  state.counters[at + "_sound_MiB"] =
      double(m.soundDecoded + m.soundEncoded + m.soundBuffers) / (1 << 20);
}

// Start-up, 120 title frames, the level select's first 30 frames, then ten boards of the first
// listed layout (fall-in, twenty pairs, release). Peak = the process's peak resident memory.
void BM_MemoryTenBoards(benchmark::State& state) {
  for (auto _ : state) {
    auto session = StartGame();
    if (!session) {
      state.SkipWithError("no application bundle in the build folder");
      return;
    }
    Report(state, "1_startup");
    VisitTitle(120);
    Report(state, "2_title");
    VisitLevelSelect(30);
    Report(state, "3_select");
    const std::string name = FirstLayout();
    long rssFirst = 0, rssLast = 0, unused = 0;
    for (int b = 0; b < 10; ++b) {
      StartBoard(name);
      for (int f = 0; f < 60; ++f) MainGame();
      PlayPairs(20);
      if (b == 0) Report(state, "4_board1");
      ReleaseGame(1);
      Button::free();
      if (b == 0) ReadMemory(rssFirst, unused);
    }
    Report(state, "5_board10");
    long peak = 0;
    ReadMemory(rssLast, peak);
    state.counters["board1_rss_MiB"] = double(rssFirst) / 1024;
    state.counters["board10_rss_MiB"] = double(rssLast) / 1024;
    state.counters["peak_MiB"] = double(peak) / 1024;
  }
}
BENCHMARK(BM_MemoryTenBoards)->Unit(benchmark::kMillisecond)->Iterations(1);

// 600 frames of the title's open main page: processor time per frame and the share of one core.
void BM_TitleCpuShare(benchmark::State& state) {
  auto session = StartGame();
  if (!session) {
    state.SkipWithError("no application bundle in the build folder");
    return;
  }
  double cpu = 0;
  for (auto _ : state) cpu = VisitTitle(600);
  state.counters["cpu_ms_per_frame"] = cpu / 600;
  state.counters["core_share_at_60Hz"] = cpu / 600 * 60 / 1000;
}
BENCHMARK(BM_TitleCpuShare)->Unit(benchmark::kMillisecond)->Iterations(1);

// 600 frames of a board in play (the candle burning, the pointer over the board).
void BM_BoardCpuShare(benchmark::State& state) {
  auto session = StartGame();
  if (!session) {
    state.SkipWithError("no application bundle in the build folder");
    return;
  }
  StartBoard(FirstLayout());
  for (int f = 0; f < 120; ++f) MainGame();   // past the fall-in
  T::InjectMouseMove(kW / 2, kH / 2);
  double cpu = 0;
  for (auto _ : state) {
    const double start = CpuMs();
    for (int f = 0; f < 600; ++f) {
      if (Candle::time > Candle::totalTime / 2) Candle::time = 0;
      MainGame();
    }
    cpu = CpuMs() - start;
  }
  state.counters["cpu_ms_per_frame"] = cpu / 600;
  state.counters["core_share_at_60Hz"] = cpu / 600 * 60 / 1000;
  ReleaseGame(1);
  Button::free();
}
BENCHMARK(BM_BoardCpuShare)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
