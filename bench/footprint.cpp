// Memory and processor use of the game as a player runs it, on the software path with the real data
// archive at 1280 x 800, 1920 x 1080 and 2560 x 1440: start-up, the title, the level select and ten
// boards, reporting the peak resident memory with where the layer's memory goes; and the processor
// time of 600 frames of the title and of a board, as the share of one core they take at 60 frames a
// second.
//
// Each size runs in a process of its own, so that its peak is its own; the processor and wall time
// reported are that process's (every thread of it). Headless by default (the off-screen driver on a
// desktop of that size). With FOOTPRINT_WINDOW=1 the game opens a real window, full screen, on the
// screen of $DISPLAY that has that size, as a player's would; for all three sizes at once:
//   Xvfb :N -screen 0 1280x800x24 -screen 1 1920x1080x24 -screen 2 2560x1440x24 &
//   DISPLAY=:N FOOTPRINT_WINDOW=1 bench_footprint
// A size that no screen of the display has is skipped.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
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
// The display of the run in progress.
int kW = 1280, kH = 800;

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

bool InWindow() {
  const char* e = std::getenv("FOOTPRINT_WINDOW");
  return e && *e && std::string(e) != "0";
}

// The screen of $DISPLAY as "host:display.screen" (screen left out when `screen` is negative).
std::string ScreenName(const std::string& display, int screen) {
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos) return display;
  const size_t dot = display.find('.', colon);
  const std::string base = dot == std::string::npos ? display : display.substr(0, dot);
  return screen < 0 ? base : base + "." + std::to_string(screen);
}

// In a window: points $DISPLAY at the screen of the run's size. False when no screen has it.
// A display of several screens is seen as one display per screen unless its extension for them is
// left out: then the screen named in $DISPLAY is the only one, as on a player's machine.
bool PickScreen() {
  const char* d = std::getenv("DISPLAY");
  if (!d) return false;
  const std::string display = d;
  for (int screen = -1; screen < 8; ++screen) {
    setenv("DISPLAY", ScreenName(display, screen).c_str(), 1);
    if (screen >= 0) setenv("SDL_VIDEO_X11_XRANDR", "0", 1);
    T::UseRealVideo();
    if (platform::DesktopWidth(0) == kW && platform::DesktopHeight(0) == kH) return true;
  }
  return false;
}

// With FOOTPRINT_DIGEST=path, a digest of every frame shown is written to path-WxH, one a line, so
// that two builds can be shown to draw the same frames.
std::FILE* gDigests = nullptr;

void WriteDigest() {
  const platform::PixmapRef p = T::CaptureFrame();
  if (!p) return;
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < p->height; ++y) {
    const uint8_t* row = p->row(y);
    for (int x = 0; x < p->width * 4; ++x) h = (h ^ row[x]) * 1099511628211ull;
  }
  std::fprintf(gDigests, "%016llx\n", static_cast<unsigned long long>(h));
}

std::unique_ptr<harness::Session> StartGame() {
  auto session = std::make_unique<harness::Session>(99, 0);
  if (!session->linkBundle(TEST_BUILD_DIR)) return nullptr;
  if (const char* d = std::getenv("FOOTPRINT_DIGEST"))
    gDigests = std::fopen((std::string(d) + "-" + std::to_string(kW) + "x" + std::to_string(kH)).c_str(), "w");
  session->onFrame([](const T::FrameInfo& f) {
    if (gDigests) WriteDigest();
    if (gHook) gHook(f);
  });
  T::InterceptEnd(true);
  if (InWindow()) {
    if (!PickScreen()) return nullptr;
  } else {
    T::SetDesktop(kW, kH, 32, 60, {});
  }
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
    if (tScrollMenu::st.scrollH < 155.0f) return;   // the opening is not counted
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
  platform::StreamRef list = platform::ReadStream(program.dataPath + "data/layouts/level_list.txt");
  while (list && !platform::Eof(list)) {
    const std::string n = platform::Trim(platform::ReadLine(list));
    if (!n.empty()) return n;
  }
  return "";
}

void StartBoard(const std::string& name) {
  Button::free();
  Warning::clear();
  if (!assets.tileImg) assets.tileImg = platform::LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
  if (!assets.bkg) assets.bkg = platform::LoadImage(program.dataPath + "data/bgs/bkg01.jpg", -1);
  play.gameMode = MODE_CLASSIC;
  Candle::st.relaxed = 0;
  Load_Selected_Map(name);
  MoveList::free();
  InitGame(1, 0);
  board.ExitGame = 0;
  Msgbox::st.state = 0;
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

// What one run found, handed from its process to the benchmark: counters by name, or an error.
struct Found {
  std::map<std::string, double> counters;
  std::string error;
};

void Report(Found& found, const std::string& at) {
  long rss = 0, peak = 0;
  ReadMemory(rss, peak);
  const T::MemoryUse m = T::MemoryInUse();
  found.counters[at + "_rss_MiB"] = double(rss) / 1024;
  found.counters[at + "_images_MiB"] = double(m.imagePixels) / (1 << 20);
  found.counters[at + "_textures_MiB"] = double(m.textures) / (1 << 20);
  found.counters[at + "_sprites_MiB"] = double(m.spriteCache) / (1 << 20);
  found.counters[at + "_sound_MiB"] = double(m.soundDecoded + m.soundEncoded + m.soundBuffers) / (1 << 20);
}

// Runs `body` at w x h in a child process and gives its counters to the benchmark, with the child's
// wall time (the benchmark's time) and processor time, user and system, of all its threads.
void RunSized(benchmark::State& state, const std::function<void(Found&)>& body) {
  const int w = int(state.range(0)), h = int(state.range(1));
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      kW = w, kH = h;
      Found found;
      try {
        body(found);
      } catch (const std::exception& e) {
        found.error = e.what();
      }
      std::ostringstream out;
      out.precision(10);
      if (!found.error.empty()) out << "error " << found.error << "\n";
      for (const auto& [name, value] : found.counters) out << name << " " << value << "\n";
      const std::string text = out.str();
      for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += size_t(n);
      }
      std::fflush(nullptr);
      _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    rusage use{};
    if (pid > 0) wait4(pid, &status, 0, &use);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the run's process failed");
      return;
    }
    std::istringstream in(text);
    std::string name;
    while (in >> name) {
      if (name == "error") {
        std::string why;
        std::getline(in, why);
        state.SkipWithError(("at " + std::to_string(w) + "x" + std::to_string(h) + ":" + why).c_str());
        return;
      }
      double value = 0;
      in >> value;
      state.counters[name] = value;
    }
    const double cpu = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                       double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = cpu;
  }
}

// The game started at the run's size, or an error in `found`.
std::unique_ptr<harness::Session> Start(Found& found) {
  auto session = StartGame();
  if (!session)
    found.error = InWindow() ? "no screen of that size on $DISPLAY, or no application bundle in the build folder"
                             : "no application bundle in the build folder";
  return session;
}

// Start-up, 120 title frames, the level select's first 30 frames, then ten boards of the first
// listed layout (fall-in, twenty pairs, release). Peak = the process's peak resident memory.
void BM_MemoryTenBoards(benchmark::State& state) {
  RunSized(state, [](Found& found) {
    auto session = Start(found);
    if (!session) return;
    Report(found, "1_startup");
    VisitTitle(120);
    Report(found, "2_title");
    VisitLevelSelect(30);
    Report(found, "3_select");
    const std::string name = FirstLayout();
    long rssFirst = 0, rssLast = 0, unused = 0;
    for (int b = 0; b < 10; ++b) {
      StartBoard(name);
      for (int f = 0; f < 60; ++f) MainGame();
      PlayPairs(20);
      if (b == 0) Report(found, "4_board1");
      ReleaseGame(1);
      Button::free();
      if (b == 0) ReadMemory(rssFirst, unused);
    }
    Report(found, "5_board10");
    long peak = 0;
    ReadMemory(rssLast, peak);
    found.counters["board1_rss_MiB"] = double(rssFirst) / 1024;
    found.counters["board10_rss_MiB"] = double(rssLast) / 1024;
    found.counters["peak_MiB"] = double(peak) / 1024;
  });
}

// 600 frames of the title's open main page: processor time per frame and the share of one core.
void BM_TitleCpuShare(benchmark::State& state) {
  RunSized(state, [](Found& found) {
    auto session = Start(found);
    if (!session) return;
    const double cpu = VisitTitle(600);
    found.counters["cpu_ms_per_frame"] = cpu / 600;
    found.counters["core_share_at_60Hz"] = cpu / 600 * 60 / 1000;
  });
}

// 600 frames of a board in play (the candle burning, the pointer over the board).
void BM_BoardCpuShare(benchmark::State& state) {
  RunSized(state, [](Found& found) {
    auto session = Start(found);
    if (!session) return;
    StartBoard(FirstLayout());
    for (int f = 0; f < 120; ++f) MainGame();   // past the fall-in
    T::InjectMouseMove(kW / 2, kH / 2);
    const double start = CpuMs();
    for (int f = 0; f < 600; ++f) {
      if (Candle::st.time > Candle::st.totalTime / 2) Candle::st.time = 0;
      MainGame();
    }
    const double cpu = CpuMs() - start;
    found.counters["cpu_ms_per_frame"] = cpu / 600;
    found.counters["core_share_at_60Hz"] = cpu / 600 * 60 / 1000;
    ReleaseGame(1);
    Button::free();
  });
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1280, 800})->Args({1920, 1080})->Args({2560, 1440});
  b->ArgNames({"w", "h"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

BENCHMARK(BM_MemoryTenBoards)->Apply(Sizes);
BENCHMARK(BM_TitleCpuShare)->Apply(Sizes);
BENCHMARK(BM_BoardCpuShare)->Apply(Sizes);
