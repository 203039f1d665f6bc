// Memory and processor use of the game with the real data archive at 1280 x 800, 1920 x 1080 and
// 2560 x 1440.
//
// BM_MemoryRealPath runs the program as main() does (RunGame) on a fresh, empty settings folder,
// with the renderer left to the program's own choice, and plays it as a player would, by clicks on
// what the screens show: 20 seconds of the title's open menu (past its light's first turns), Play
// then Arcade; the level select with its pictures and thumbnails, and its Play button (board 001,
// Classic rules); the first board's tutorial, closed with its close box; twelve pairs on the board
// and a rest of 4 seconds on it; the pause menu opened by its tab, 3 seconds of it and Resume, 4
// seconds of the board, then the menu again and its "Choose board" back to the level select, the
// next cell and Play again, six boards in all; then the menu's "Title screen", 20 seconds of the
// title seen again, Play then Arcade again, the level select seen again left by Escape, and the
// title's Quit, through the shut-down.
// It reports the process's peak resident memory (VmHWM) and, at start-up, the title, the level
// select and the first and last boards, the last board after Resume, the title seen again (at the
// same frame of its visit as the first) and the level select seen again, the resident and peak
// resident memory with where the layer's memory goes (images, textures, the sprite cache's count
// and what its copies hold now, the still layer's kept pixels, sound). It also reports each step's
// own peak (step_*_peak_MiB, the highest over its visits): the title and its play page, the level
// select, a board in play, the pause menu's opening and rest (menu_opening), its closing after
// Resume (menu_resume), its fade to black (menu_fade), the title seen again, its play page
// (title_again_play: the level select's pictures decoding while the title still stands), the level
// select seen again, the title it leaves to (title_quit); and large_buffer_heap_MiB,
// how much of a buffer of the display's size comes from the allocator's heap (0 while large
// buffers are mapped each on its own, so that a freed copy, picture or layer goes back to the
// system at once).
// The clock is virtual (60
// frames a second whatever the machine) and the random generator seeded, so two runs show the same
// frames.
//
// BM_TitleCpuShare and BM_BoardCpuShare: the processor time of 600 frames of the title and of a
// board, on the software path, as the share of one core they take at 60 frames a second.
//
// The run's goals are checked at 1920 x 1080 and 2560 x 1440: its peak within the memory bound of
// its size (goal_MiB beside peak_MiB; see MemoryGoalMiB), and the title seen again within a bound
// of the first title, resident at the same frame of each visit (title_again_over_first_MiB). The
// program ends with status 1, naming the size and the goal, when a run misses one (or could not
// measure them); the test command runs these two sizes:
//   bench_footprint --benchmark_filter='BM_MemoryRealPath/w:(1920|2560)'

//
// Each size runs in a process of its own, so that its peak is its own; the processor and wall time
// reported are that process's (every thread of it). Headless by default (the off-screen driver on a
// desktop of that size, where the program's choice ends on the software path). With
// FOOTPRINT_WINDOW=1 the game opens a real window, full screen, on the screen of $DISPLAY that has
// that size, as a player's would; for all three sizes at once:
//   Xvfb :N -screen 0 1280x800x24 -screen 1 1920x1080x24 -screen 2 2560x1440x24 &
//   DISPLAY=:N FOOTPRINT_WINDOW=1 bench_footprint
// A size that no screen of the display has is skipped.
//
// With FOOTPRINT_IN_PROCESS=1 a size runs in the benchmark's own process (filter to one size), for
// heap profilers that do not follow a fork: heaptrack bench_footprint --benchmark_filter=...
//
// With FOOTPRINT_DIGEST=path, a digest of every frame shown is written to path-WxH, one a line, so
// that two builds can be compared frame for frame. Reading each frame back is slow and its copies
// raise the peak: take memory figures from runs without it.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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
#include "ui/menu.h"
#include "play/game.h"
#include "play/levelselect.h"
#include "play/tutorial.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "app/program.h"
#include "app/toploop.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/design.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "bench/board_clicks.h"
#include "bench/goals.h"
#include "tests/support/procmemory.h"

namespace {

namespace T = platform::test;
// The display of the run in progress.
int kW = 1280, kH = 800;

struct Leave {};

// The screen hook of the moment (the session's hooks only accumulate).
std::function<void(const T::FrameInfo&)> gHook;

using benchmem::ReadMemory;

// Each step of a run gets its own peak: as a step starts, the kernel's peak figure (VmHWM) is set
// back to the resident size (clear_refs 5), and as it ends it is read. Without that reset (an old
// kernel) every step reports the peak so far.
// The run's own records take no memory while it plays (steps are named by literals, peaks kept in
// place): a record made in play would stay in the heap's pages that play leaves, and the title seen
// again would count it as the game's.
struct StepPeaks {
  struct Peak {
    const char* step = nullptr;
    double mib = 0;                     // the highest over the step's visits
  };
  std::array<Peak, 16> peak{};          // by step, in the order first entered
  const char* at = "";                  // the step in progress
  bool reset = false;                   // the peak figure could be set back
  void note(const char* step, double mib) {
    for (Peak& p : peak) {
      if (!p.step) p.step = step;
      if (std::strcmp(p.step, step) != 0) continue;
      p.mib = std::max(p.mib, mib);
      return;
    }
  }
};
StepPeaks gPeaks;

void ResetPeak() { gPeaks.reset = benchmem::ResetPeak(); }

// How much of a buffer of the display's size the allocator takes from its heap, in MiB: 0 while
// buffers from 256 KB up are mapped each on its own (InitPlatform), so that a freed copy, picture
// or layer goes back to the system at once; the buffer's size when they come from the heap, whose
// holes stay resident after they are freed (the title seen again then holds them).
double LargeBufferFromHeapMiB() {
  const size_t bytes = size_t(kW) * size_t(kH) * 4;
  const size_t mapped = mallinfo2().hblkhd;
  char* large = static_cast<char*>(std::malloc(bytes));
  if (!large) return -1;
  benchmark::DoNotOptimize(large);
  const size_t grew = mallinfo2().hblkhd - mapped;
  std::free(large);
  return grew >= bytes ? 0.0 : double(bytes) / (1 << 20);
}

// The process's peak so far, in KiB: over the steps ended and the one in progress.
long PeakSoFar(long current) {
  double most = double(current) / 1024;
  for (const auto& p : gPeaks.peak) most = std::max(most, p.mib);
  return long(most * 1024);
}

// Ends the step in progress (its peak noted) and starts `name`.
void EnterStep(const char* name) {
  long rss = 0, peak = 0;
  ReadMemory(rss, peak);
  if (*gPeaks.at) gPeaks.note(gPeaks.at, double(peak) / 1024);
  gPeaks.at = name;
  ResetPeak();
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

// FOOTPRINT_IN_PROCESS=1: one size's run in the benchmark's own process, for a heap profiler that
// does not follow a fork (heaptrack); filter the benchmarks to one size.
bool InProcess() {
  const char* e = std::getenv("FOOTPRINT_IN_PROCESS");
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

// The digests' file (FOOTPRINT_DIGEST), or null.
std::FILE* gDigests = nullptr;

void WriteDigest() {
  const platform::PixmapRef p = T::CaptureFrame();
  if (!p) return;
  // Row by row with the library's byte hash, which keeps up with large frames; the rows' hashes
  // chained in order.
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < p->height; ++y) {
    const std::string_view row(reinterpret_cast<const char*>(p->row(y)), size_t(p->width) * 4);
    h = (h ^ std::hash<std::string_view>{}(row)) * 1099511628211ull;
  }
  std::fprintf(gDigests, "%016llx\n", static_cast<unsigned long long>(h));
}

void OpenDigests() {
  if (const char* d = std::getenv("FOOTPRINT_DIGEST"))
    gDigests = std::fopen((std::string(d) + "-" + std::to_string(kW) + "x" + std::to_string(kH)).c_str(), "w");
}

std::unique_ptr<harness::Session> StartGame() {
  auto session = std::make_unique<harness::Session>(99, 0);
  if (!session->linkBundle(TEST_BUILD_DIR)) return nullptr;
  OpenDigests();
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

// The figures taken at points of a run as it plays, in room made before it starts (see StepPeaks).
struct Figures {
  struct Figure {
    char name[48] = {};
    double value = 0;
  };
  std::array<Figure, 128> figure{};
  size_t count = 0;
  // The figure named at + what, taken again at a later visit of the same point or first set.
  void set(const char* at, const char* what, double value) {
    char name[sizeof(Figure::name)];
    std::snprintf(name, sizeof name, "%s%s", at, what);
    size_t i = 0;
    while (i < count && std::strcmp(figure[i].name, name) != 0) ++i;
    if (i == figure.size()) return;
    if (i == count) std::memcpy(figure[count++].name, name, sizeof name);
    figure[i].value = value;
  }
};

// What one run found, handed from its process to the benchmark: counters by name, or an error.
struct Found {
  std::map<std::string, double> counters;
  Figures figures;   // moved to counters once the run is over (MoveFigures)
  std::string error;
};

void Report(Found& found, const char* at) {
  long rss = 0, peak = 0;
  ReadMemory(rss, peak);
  const T::MemoryUse m = T::MemoryInUse();
  Figures& f = found.figures;
  f.set(at, "_rss_MiB", double(rss) / 1024);
  f.set(at, "_peak_MiB", double(PeakSoFar(peak)) / 1024);
  f.set(at, "_layer_MiB", double(T::StillLayerBytes()) / (1 << 20));
  f.set(at, "_images_MiB", double(m.imagePixels) / (1 << 20));
  f.set(at, "_textures_MiB", double(m.textures) / (1 << 20));
  f.set(at, "_sprites_MiB", double(m.spriteCache) / (1 << 20));
  f.set(at, "_sprites_held_MiB", double(T::SpriteCacheHeldBytes()) / (1 << 20));
  f.set(at, "_sound_MiB", double(m.soundDecoded + m.soundEncoded + m.soundBuffers) / (1 << 20));
}

void MoveFigures(Found& found) {
  for (size_t i = 0; i < found.figures.count; ++i)
    found.counters[found.figures.figure[i].name] = found.figures.figure[i].value;
  found.figures.count = 0;
}

// Runs `body` at w x h in a child process and gives its counters to the benchmark, with the child's
// wall time (the benchmark's time) and processor time, user and system, of all its threads.
void RunSized(benchmark::State& state, const std::function<void(Found&)>& body) {
  const int w = int(state.range(0)), h = int(state.range(1));
  if (InProcess()) {
    for (auto _ : state) {
      kW = w, kH = h;
      Found found;
      body(found);
      if (!found.error.empty()) state.SkipWithError(found.error.c_str());
      for (const auto& [name, value] : found.counters) state.counters[name] = value;
      state.SetIterationTime(1);
    }
    return;
  }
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

// --- the real path ---------------------------------------------------------------------------------
// The program runs as main() runs it (RunGame: start-up, the top-level loop, the shut-down); the run
// acts only as a player would, by clicks on what the screens show, placed from the screens' own
// layout. Two of the loop's screens are wrapped to watch them: the title's, to take the start-up
// figures before its first visit, and the board frame's, to click tiles and the menu tab.

constexpr int kBoards = 6;
const std::string kLastBoardFigures = "5_board" + std::to_string(kBoards);
constexpr int kPairs = 12;           // pairs played on each board
// Frames of the title's open main page before a choice, on the first visit and on the visit after
// play alike (20 seconds, past its light's first turns), so that the two are measured alike.
constexpr int kTitleFrames = 1200;
constexpr int kSelectFrames = 20;    // frames of the level select before a click
constexpr int kTutorialFrames = 60;  // frames of the open tutorial before its close box
constexpr int kMenuFrames = 20;      // frames of the open pause menu before a leaving entry
// Frames of the open pause menu before Resume: 3 seconds, past the time its picture settles, as a
// player rests in it.
constexpr int kMenuRestFrames = 180;
constexpr int kBoxFrames = 20;       // frames of the no-moves box before its answer
constexpr int kSettleFrames = 20;    // board frames before the first pair
// Board frames after the last pair, and after Resume, before the menu's tab: 4 seconds, as a player
// looks at the board before pausing (long enough for the copies of the board's backdrop to go idle,
// so that the menu makes them again).
constexpr int kBoardRestFrames = 240;
constexpr int kRunLimit = 20000;     // frames after which a run that lost its way stops

// The level select's Play box, in design units, as its click handler tests it.
constexpr float kPlayBoxX0 = 575, kPlayBoxY0 = 513, kPlayBoxX1 = 704, kPlayBoxY1 = 564;
// Its thumbnail cells: column c's left edge and row r's top, 130 units square.
float CellX(int c) { return 96.0f + 159.0f * static_cast<float>(c); }
float CellY(int r) { return r == 0 ? 92.0f : 239.0f; }
// The message box's buttons, in design units from its corner: the first of two, and the one alone.
constexpr float kBoxFirstLeft = 135, kBoxOkLeft = 200, kBoxButtonTop = 163, kBoxButtonW = 108, kBoxButtonH = 28;
// The pause menu's tab, and its entries that leave the board.
constexpr float kTabX = (7.0f + 262.0f) / 2, kTabY = (15.0f + 61.0f) / 2;
constexpr int kEntryTitle = 0, kEntryChooseBoard = 1;

// Menu: from the tab's press, the menu's opening and its rest; MenuResume: from Resume's press,
// its closing; MenuLeave: from a leaving entry's press, its fade to black, until the next screen.
// TitleAgain, TitleAgainPlayPage, SelectAgain: the title seen again after the boards, its play page
// and the level select once more; TitleQuit: from Escape on that level select, its fade and the
// title, until its Quit.
enum class Step {
  Title, TitlePlayPage, Select, Board, Menu, MenuResume, MenuLeave,
  TitleAgain, TitleAgainPlayPage, SelectAgain, TitleQuit, Quitting
};

const char* StepName(Step s) {
  switch (s) {
    case Step::Title: return "the title's main page";
    case Step::TitlePlayPage: return "the title's play page";
    case Step::Select: return "the level select";
    case Step::Board: return "a board";
    case Step::Menu: return "the pause menu";
    case Step::MenuResume: return "the pause menu's closing";
    case Step::MenuLeave: return "the pause menu's fade";
    case Step::TitleAgain: return "the title seen again";
    case Step::TitleAgainPlayPage: return "the play page of the title seen again";
    case Step::SelectAgain: return "the level select seen again";
    case Step::TitleQuit: return "the title, to quit";
    case Step::Quitting: return "the shut-down";
  }
  return "?";
}

// The step's name in the per-step peaks.
const char* StepKey(Step s) {
  switch (s) {
    case Step::Title: return "title";
    case Step::TitlePlayPage: return "title_play";
    case Step::Select: return "select";
    case Step::Board: return "board";
    case Step::Menu: return "menu_opening";
    case Step::MenuResume: return "menu_resume";
    case Step::MenuLeave: return "menu_fade";
    case Step::TitleAgain: return "title_again";
    case Step::TitleAgainPlayPage: return "title_again_play";
    case Step::SelectAgain: return "select_again";
    case Step::TitleQuit: return "title_quit";
    case Step::Quitting: return "quitting";
  }
  return "other";
}

// Where the player is and what has been done so far.
struct Script {
  Found* found = nullptr;
  Step step = Step::Title;
  int waited = 0;          // frames spent at the current step
  int lastTitleFrame = -1;
  int boards = 0;          // boards started
  int boardFrames = 0;     // frames of the board in play
  int pairs = 0;           // pairs played on it
  int pendingTile = -1;    // second tile of the pair being played
  bool resumed = false;    // the board's menu was opened and resumed once
  int boxFrames = 0;       // frames of the no-moves box shown
  int boxes = 0;           // no-moves boxes answered
  bool tutorialSeen = false, tutorialClosed = false;
  bool cellPicked = false;
  bool started = false, selectFigures = false, boardFigures = false;
  bool firstBoardClassic = false;   // the first board was layout 001 under the Classic rules
};
Script* gScript = nullptr;

void Press(float x, float y) {
  T::InjectMouseMove(static_cast<int>(x), static_cast<int>(y));
  T::InjectMouseButton(1, true);
  T::InjectMouseButton(1, false);
}

// A row of the title's open scroll page, where its hit test looks for it: the row's text is centred
// in the 179-unit parchment 18.5 units right of the roller, its top 38 + 40 * row units below it.
void PressTitleRow(int row) {
  const tScrollMenu::State& m = tScrollMenu::st;
  const platform::FontRef kept = platform::GetImageFont();
  platform::SetImageFont(m.menuFont);
  const float h = static_cast<float>(platform::TextHeight(""));
  platform::SetImageFont(kept);
  Press(m.scrollX + (18.5f + 179.0f / 2) * display.XScale,
        m.scrollY + (38.0f + 40.0f * static_cast<float>(row) + h / 2) * display.YScale);
}

void Goto(Script& s, Step step) {
  if (step != s.step) EnterStep(StepKey(step));
  s.step = step;
  s.waited = 0;
}

// The title frame just shown: wait for the page, then choose on it.
void TitleFrame(Script& s, const TitleVisit& v) {
  if (v.stage != 1 || v.inTrophyRoom != 0 || v.frames == s.lastTitleFrame) return;
  s.lastTitleFrame = v.frames;
  const tScrollMenu::State& m = tScrollMenu::st;
  const bool open = m.scrollH >= 155.0f;
  if (s.step == Step::TitleQuit && m.state == PAGE_MAIN && open) {
    PressTitleRow(2);     // Quit
    Goto(s, Step::Quitting);
  } else if ((s.step == Step::Title || s.step == Step::TitleAgain) && m.state == PAGE_MAIN && open) {
    if (++s.waited < kTitleFrames) return;
    const bool again = s.step == Step::TitleAgain;
    Report(*s.found, again ? "6_title_again" : "2_title");
    PressTitleRow(0);     // Play
    Goto(s, again ? Step::TitleAgainPlayPage : Step::TitlePlayPage);
  } else if ((s.step == Step::TitlePlayPage || s.step == Step::TitleAgainPlayPage) && m.state == PAGE_PLAY && open) {
    PressTitleRow(1);     // Arcade
    Goto(s, s.step == Step::TitleAgainPlayPage ? Step::SelectAgain : Step::Select);
  }
}

// The level select's main loop: board n of the run is the layout in cell n of the first page.
void SelectFrame(Script& s, const SelectScreenState& sel) {
  if ((s.step != Step::Select && s.step != Step::SelectAgain) || sel.stage != STAGE_MAIN) return;
  if (++s.waited < kSelectFrames) return;
  if (s.step == Step::SelectAgain) {
    // Seen again after play: back to the title by Escape, and from there the Quit.
    Report(*s.found, "8_select_again");
    T::InjectKey(platform::KEY_ESCAPE, true);
    T::InjectKey(platform::KEY_ESCAPE, false);
    Goto(s, Step::TitleQuit);
    return;
  }
  const int cell = s.boards;
  if (!s.cellPicked && sel.startMap != cell) {
    Press(DX(CellX(cell % 4) + 65), DY(CellY(cell / 4) + 65));
    s.cellPicked = true;
    s.waited = 0;
    return;
  }
  if (!s.selectFigures) Report(*s.found, "3_select");
  s.selectFigures = true;
  Press(DX((kPlayBoxX0 + kPlayBoxX1) / 2), DY((kPlayBoxY0 + kPlayBoxY1) / 2));
  Goto(s, Step::Board);
  s.boards += 1;
  s.boardFrames = s.pairs = 0;
  s.pendingTile = -1;
  s.cellPicked = false;
  s.boardFigures = false;
  s.resumed = false;
}

// The tutorial over the first board: some frames of it open, then its close box.
void TutorialFrame(Script& s) {
  if (s.step != Step::Board || TTutorial::st.state != SLIDE_OPEN || s.tutorialClosed) return;
  s.tutorialSeen = true;
  if (++s.waited < kTutorialFrames) return;
  Press(TTutorial::st.bigDX + 455.5f * display.XScale, TTutorial::st.bigDY + 39.5f * display.YScale);
  s.tutorialClosed = true;
  s.waited = 0;
}

// The pause menu, open: the first time on a board a rest, then Resume; then "Choose board", or on
// the last board "Title screen".
void MenuFrame(Script& s) {
  if (s.step != Step::Menu || !gui.Menu || gui.Menu->state != MENU_OPEN) return;
  if (++s.waited < (s.resumed ? kMenuFrames : kMenuRestFrames)) return;
  const bool last = s.boards >= kBoards;
  const int entry = !s.resumed ? gui.Menu->numOptions : last ? kEntryTitle : kEntryChooseBoard;
  Press(DX(45.0f + 185.0f / 2), (gui.Menu->rowY(entry) + gui.Menu->rowY(entry + 1)) / 2);
  Goto(s, !s.resumed ? Step::MenuResume : Step::MenuLeave);
  s.resumed = true;
}

void OnFlip() {
  Script& s = *gScript;
  const TitleVisit* v = ActiveTitleScreen();
  const SelectScreenState* sel = v ? nullptr : ActiveSelectScreen();
  // The fade to black is over once the next screen shows.
  if (s.step == Step::MenuLeave && (v || sel)) Goto(s, s.boards >= kBoards ? Step::TitleAgain : Step::Select);
  if (v) TitleFrame(s, *v);
  else if (sel) SelectFrame(s, *sel);
  else if (s.step == Step::Board) TutorialFrame(s);
  else MenuFrame(s);
}

// The title screen's visits; the first comes right after start-up.
int WatchedTitle() {
  if (!gScript->started) {
    Report(*gScript->found, "1_startup");
    EnterStep(StepKey(Step::Title));
  }
  gScript->started = true;
  return TitleScreen();
}

// A board frame: once the board has settled, a tile clicked every third frame (the two of a pair
// that the hint's search finds), then the menu tab; a no-moves box is answered as it comes.
int WatchedBoardFrame() {
  Script& s = *gScript;
  // Still on the board after the tab was pressed: a box that opened in that frame took the press.
  // Back on the board after Resume: some frames of it, then the tab again.
  if (s.step == Step::Menu || s.step == Step::MenuResume) Goto(s, Step::Board);
  if (s.step == Step::Board && s.boards == 1 && s.boardFrames == 0)
    s.firstBoardClassic = board.curMap == 0 && play.gameMode == MODE_CLASSIC;
  if (s.step == Step::Board && Msgbox::st.state != 0) {
    // No moves are left: the box's first button (Shuffle, or Restart when it stands alone).
    if (Msgbox::st.drawnSinceInit && ++s.boxFrames >= kBoxFrames) {
      const float left = Msgbox::st.justOk != 0 ? kBoxOkLeft : kBoxFirstLeft;
      Press(Msgbox::st.dx + (left + kBoxButtonW / 2) * display.XScale,
            Msgbox::st.dy + (kBoxButtonTop + kBoxButtonH / 2) * display.YScale);
      s.boxFrames = 0;
      ++s.boxes;
    }
  } else if (s.step == Step::Board) {
    const int f = s.boardFrames++;
    if (f < kSettleFrames) {
    } else if (s.pairs < kPairs) {
      if (f % 3 != 0) {
      } else if (s.pendingTile >= 0) {
        benchboard::InjectTileClick(s.pendingTile);
        s.pendingTile = -1;
        ++s.pairs;
      } else if (const std::shared_ptr<tPair> p = FindMatch()) {
        // With no pair left the game offers its no-moves box, answered above.
        benchboard::InjectTileClick(p->pos1);
        s.pendingTile = p->pos2;
      }
    } else if (++s.waited >= kBoardRestFrames) {
      if (!s.boardFigures && s.boards == 1) Report(*s.found, "4_board1");
      if (!s.boardFigures && s.boards == kBoards) Report(*s.found, kLastBoardFigures.c_str());
      s.boardFigures = true;
      if (s.resumed) Report(*s.found, "7_resumed");
      Press(DX(kTabX), DY(kTabY));
      Goto(s, Step::Menu);
    }
  }
  return MainGame();
}

// The game started as main() starts it, on a fresh settings folder, the renderer left to its own
// choice (headless the off-screen driver then gets the software path).
std::unique_ptr<harness::Session> OpenRealPath(Found& found) {
  auto session = std::make_unique<harness::Session>(99, kRunLimit);
  if (!session->linkBundle(TEST_BUILD_DIR)) {
    found.error = "no application bundle in the build folder";
    return nullptr;
  }
  session->setEnv("XDG_DATA_HOME", session->userDir());
  OpenDigests();
  session->onFrame([](const T::FrameInfo&) {
    if (gDigests) WriteDigest();
    OnFlip();
  });
  // What the harness sets up for tests and a player's run has not: no kept debug text (unless asked
  // for as a player would), a sound device, and no renderer named to the display library.
  T::KeepDebugLog(std::getenv("TESSAROON_DEBUG") != nullptr && std::string(std::getenv("TESSAROON_DEBUG")) == "1");
  T::UseNullAudio(false);
  T::SetNotifyHook([&found](const std::string& text, bool, bool) {
    if (found.error.empty()) found.error = "a notice was shown: " + text;
    return false;
  });
  T::InterceptEnd(true);
  if (InWindow()) {
    if (!PickScreen()) {
      found.error = "no screen of that size on $DISPLAY";
      return nullptr;
    }
  } else {
    T::UseRealVideo();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    T::SetDesktop(kW, kH, 32, 60, {});
  }
  Translation::resetState();
  bv::video::ResetState();
  return session;
}

// The peak resident memory a run of the whole path may reach, in MiB, by display size; 0: none set.
double MemoryGoalMiB(int w, int h) {
  if (w == 1920 && h == 1080) return 90;
  if (w == 2560 && h == 1440) return 115;
  return 0;
}

// How far the title seen again after play may stand above the first title, resident at the same
// frame of each visit, in MiB. The sprite cache's copies live in a heap of their own and are
// packed once a screen's copies are dropped, so play's churn of copies leaves no holes for the
// title's small objects to spread through; it stands about 1 MiB over the first title now.
constexpr double kTitleAgainOverFirstMiB = 2;

// The run's goals: the whole path's peak within the goal of its size, and the title seen again
// within kTitleAgainOverFirstMiB of the first title. A run that did not finish, or whose figures
// fall below what the process held at start-up (read in a wrong unit), misses them too.
enum class Goal { measured, peak, titleAgain };

using FigureMap = std::map<std::string, double>;

// The goals the figures of a run at w x h miss, each with why.
std::vector<std::pair<Goal, std::string>> MissedGoals(const FigureMap& figures, int w, int h) {
  std::vector<std::pair<Goal, std::string>> missed;
  const double goal = MemoryGoalMiB(w, h);
  const std::string at = "at " + std::to_string(w) + "x" + std::to_string(h) + ": ";
  auto figure = [&](const char* name) {
    const auto it = figures.find(name);
    return it == figures.end() ? -1.0 : it->second;
  };
  const double startup = figure("1_startup_rss_MiB"), peak = figure("peak_MiB");
  const double title = figure("2_title_rss_MiB"), again = figure("6_title_again_rss_MiB");
  if (startup <= 0 || peak < startup || title < startup || again < startup) {
    missed.emplace_back(Goal::measured, at + "the run did not measure the path (see its error, or its figures in MiB)");
    return missed;
  }
  if (peak > goal)
    missed.emplace_back(Goal::peak, at + "peak resident memory " + std::to_string(peak) + " MiB, over the goal of " +
                                        std::to_string(int(goal)) + " MiB");
  if (again - title > kTitleAgainOverFirstMiB)
    missed.emplace_back(Goal::titleAgain, at + "the title seen again holds " + std::to_string(again) + " MiB, " +
                                              std::to_string(again - title) + " MiB over the first title's " +
                                              std::to_string(title) + " (at most " +
                                              std::to_string(kTitleAgainOverFirstMiB) + ")");
  return missed;
}

bool Misses(const std::vector<std::pair<Goal, std::string>>& missed, Goal g) {
  return std::any_of(missed.begin(), missed.end(), [g](const auto& m) { return m.first == g; });
}

// The check asked about the run's own figures with one moved just past a bound, and just inside
// it: it must miss that goal in the first case only. The title seen again is moved against the
// first title and kept well below the peak, so a check that compares it with another figure (the
// peak, the start-up) fails here. Empty when the check tells them apart, else why not.
std::string SelfCheck(const FigureMap& figures, int w, int h) {
  const double goal = MemoryGoalMiB(w, h), title = figures.at("2_title_rss_MiB");
  struct Case {
    const char* what;
    Goal goal;
    double peak, again;   // the figures planted
    bool missed;          // what the check must say of that goal
  };
  const double below = title + kTitleAgainOverFirstMiB + 5;   // a peak far above the title seen again
  const Case cases[] = {
      {"a title seen again 0.5 MiB past its bound", Goal::titleAgain, below, title + kTitleAgainOverFirstMiB + 0.5, true},
      {"a title seen again 0.5 MiB within its bound", Goal::titleAgain, below, title + kTitleAgainOverFirstMiB - 0.5, false},
      {"a peak 0.5 MiB over its goal", Goal::peak, goal + 0.5, title, true},
      {"a peak 0.5 MiB under its goal", Goal::peak, goal - 0.5, title, false},
  };
  for (const Case& c : cases) {
    FigureMap planted = figures;
    planted["peak_MiB"] = std::max(c.peak, planted["1_startup_rss_MiB"]);
    planted["6_title_again_rss_MiB"] = c.again;
    if (Misses(MissedGoals(planted, w, h), c.goal) != c.missed)
      return std::string("the footprint check ") + (c.missed ? "passed " : "failed ") + c.what;
  }
  return "";
}

void CheckMemoryGoals(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  if (MemoryGoalMiB(w, h) <= 0) return;
  state.counters["goal_MiB"] = MemoryGoalMiB(w, h);
  FigureMap figures;
  for (const auto& [name, counter] : state.counters) figures[name] = counter.value;
  const auto missed = MissedGoals(figures, w, h);
  if (state.error_occurred() && !Misses(missed, Goal::measured)) {
    benchgoals::Miss("at " + std::to_string(w) + "x" + std::to_string(h) +
                     ": the run did not measure the path (see its error, or its figures in MiB)");
    return;
  }
  for (const auto& [goal, why] : missed) benchgoals::Miss(why);
  if (Misses(missed, Goal::measured)) return;
  state.counters["title_again_over_first_MiB"] = figures["6_title_again_rss_MiB"] - figures["2_title_rss_MiB"];
  if (const std::string wrong = SelfCheck(figures, w, h); !wrong.empty()) benchgoals::Miss(wrong);
}

// Start-up, the title (its menu open, then Play and Arcade), the level select (its Play button; on
// later visits the next cell first), six boards (the first under its tutorial, closed with its close
// box; on each, twelve pairs, then the menu's "Choose board", on the last its "Title screen"), the
// title's Quit and the shut-down. Peak = the process's peak resident memory over all of it.
void BM_MemoryRealPath(benchmark::State& state) {
  RunSized(state, [](Found& found) {
    Script script;
    script.found = &found;
    gScript = &script;
    gPeaks = StepPeaks{};
    auto session = OpenRealPath(found);
    if (!session) return;
    ModeScreens& screens = modeScreens();
    screens.titleScreen = WatchedTitle;
    screens.mainGame = WatchedBoardFrame;
    int status = -1;
    try {
      char arg0[] = "Tessaroon";
      char* argv[] = {arg0, nullptr};
      platform::InitPlatform(1, argv);
      found.counters["large_buffer_heap_MiB"] = LargeBufferFromHeapMiB();
      RunGame(1, argv);
    } catch (const T::ProgramEnded& e) {
      status = e.status;
    } catch (const T::RunLimitExceeded&) {
      found.error = std::string("no way on from ") + StepName(script.step) + " after " +
                    std::to_string(kRunLimit) + " frames";
    }
    if (found.error.empty() && (status != 0 || script.step != Step::Quitting || script.boards != kBoards))
      found.error = std::string("the run ended at ") + StepName(script.step) + " after " +
                    std::to_string(script.boards) + " boards";
    if (found.error.empty() && !script.firstBoardClassic)
      found.error = "the first board was not layout 001 under the Classic rules";
    if (found.error.empty() && !script.tutorialClosed)
      found.error = "the first board showed no tutorial";
    long rss = 0, peak = 0;
    ReadMemory(rss, peak);
    EnterStep("");
    MoveFigures(found);
    found.counters["peak_MiB"] = double(PeakSoFar(peak)) / 1024;
    // Each step's own peak over its visits: where the peak of the run comes from.
    for (const auto& p : gPeaks.peak)
      if (p.step) found.counters[std::string("step_") + p.step + "_peak_MiB"] = p.mib;
    if (!gPeaks.reset) found.counters["step_peaks_cumulative"] = 1;
    found.counters["frames"] = T::FrameCount();
    found.counters["no_moves_boxes"] = script.boxes;
    gScript = nullptr;
  });
  CheckMemoryGoals(state);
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

BENCHMARK(BM_MemoryRealPath)->Apply(Sizes);
BENCHMARK(BM_TitleCpuShare)->Apply(Sizes);
BENCHMARK(BM_BoardCpuShare)->Apply(Sizes);

// The benchmarks' own main, which fails when a run missed its goals.
int main(int argc, char** argv) { return benchgoals::Main(argc, argv); }
