// Cost of a fade frame, headless on the software renderer with the real data archive, at 1024 x 768,
// 1920 x 1080 and 2560 x 1440: the title's fade to black once Arcade is chosen (counted in frames,
// so a dear frame makes it last longer), the level select's fade in from black, and the fade to
// black over a paused board as its menu leaves it. Each reports the processor time of the whole
// process per fade frame (cpu_ms, the first fade frame of each run left out) and how many frames
// were timed. Frames are paced by the harness's virtual clock, so waiting costs nothing.
//
// The title's fade also reports its length (fade_s, on the virtual clock, from its first frame to
// its last) with each fade frame lasting `slow` times the processor time it took, at least a tick
// of the 60 Hz timer (slow 0: a tick, as the virtual clock paces it): how long it lasts where
// frames come slower than the timer's ticks, as on a machine under a load of 5 (slow 5).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/board_session.h"
#include "bench/cputime.h"
#include "frontend/scrollmenu.h"
#include "frontend/title.h"
#include "play/levelselect.h"
#include "play/pause.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/video/design.h"
#include "ui/gui.h"
#include "ui/menu.h"

namespace {

namespace T = platform::test;

// Processor time of the frames presented while a fade runs, each from the flip before it: a frame
// counts when the fade ran both at its own flip and at the one before.
struct FadeFrames {
  bool was = false;
  double last = 0, seconds = 0;
  int frames = 0;
  double slow = 0;                 // each fade frame lasts this many times its processor time
  int64_t firstMs = -1, lastMs = 0;  // the fade's first and last frame on the virtual clock
  void flipped(bool fading) {
    const double now = benchcpu::ProcessSeconds();
    if (fading && was) {
      seconds += now - last;
      ++frames;
      if (slow > 0) T::AdvanceVirtualTime(int64_t((now - last) * 1e3 * slow));
    }
    if (fading && firstMs < 0) firstMs = T::VirtualTime();
    if (fading) lastMs = T::VirtualTime();
    was = fading;
    last = now;
  }
  void report(benchmark::State& state) const {
    state.counters["cpu_ms"] = frames > 0 ? seconds * 1e3 / frames : 0.0;
    state.counters["frames"] = frames;
  }
};

void Press(float x, float y) {
  T::InjectMouseMove(static_cast<int>(x), static_cast<int>(y));
  T::InjectMouseButton(1, true);
  T::InjectMouseButton(1, false);
}

// One title visit per iteration: the opening, Play, Arcade, and the fade to black that follows.
// Arguments: the display's size, and `slow` (see above).
void BM_TitleFadeOut(benchmark::State& state) {
  auto session = benchboard::StartGame(int(state.range(0)), int(state.range(1)));
  if (!session) {
    state.SkipWithError("no application bundle in the build folder");
    return;
  }
  show_Intro = 1;
  FadeFrames fade;
  fade.slow = double(state.range(2));
  int lastFrame = -1;
  session->onFrame([&](const T::FrameInfo&) {
    const TitleVisit* v = ActiveTitleScreen();
    if (!v || v->stage != 1) return;
    fade.flipped(v->fadingOut == 1 && v->titleReady == 1);
    if (v->frames == lastFrame || tScrollMenu::st.scrollH < 155.0f) return;
    lastFrame = v->frames;
    // The rows of the open page, as the player clicks them.
    const float row = (tScrollMenu::st.state == PAGE_MAIN) ? 0.0f : 1.0f;
    if (tScrollMenu::st.state == PAGE_MAIN || tScrollMenu::st.state == PAGE_PLAY)
      Press(DX(386), DY(254.0f + 40.0f * row + 12.0f));
  });
  double fadeSeconds = 0;
  for (auto _ : state) {
    lastFrame = -1;
    fade.was = false;
    fade.firstMs = -1;
    if (TitleScreen() != TITLE_ARCADE) state.SkipWithError("the title did not end on Arcade");
    fadeSeconds += double(fade.lastMs - fade.firstMs) / 1e3;
  }
  fade.report(state);
  state.counters["fade_s"] = fadeSeconds / double(state.iterations());
}

// One level select visit per iteration: the fade in, a few frames, Escape and the fade out.
void BM_SelectFadeIn(benchmark::State& state) {
  auto session = benchboard::StartGame(int(state.range(0)), int(state.range(1)));
  if (!session) {
    state.SkipWithError("no application bundle in the build folder");
    return;
  }
  FadeFrames fade;
  int mainFrames = 0;
  session->onFrame([&](const T::FrameInfo&) {
    const SelectScreenState* s = ActiveSelectScreen();
    if (!s) return;
    fade.flipped(s->stage == STAGE_FADEIN);
    if (s->stage == STAGE_MAIN && ++mainFrames == 10) {
      T::InjectKey(platform::KEY_ESCAPE, true);
      T::InjectKey(platform::KEY_ESCAPE, false);
    }
  });
  for (auto _ : state) {
    mainFrames = 0;
    fade.was = false;
    SelectLevel(0);
  }
  fade.report(state);
  Button::free();
}

// One paused board per iteration: the menu open at rest, its first entry chosen, and the fade to
// black over the paused picture that leaves the board.
void BM_BoardFade(benchmark::State& state) {
  auto session = benchboard::StartGame(int(state.range(0)), int(state.range(1)));
  if (!session) {
    state.SkipWithError("no application bundle in the build folder");
    return;
  }
  const std::string name = benchboard::LargestLayout();
  FadeFrames fade;
  int menuFrames = 0;
  session->onFrame([&](const T::FrameInfo&) {
    if (!gui.Menu) return;
    fade.flipped(board.ExitGame == 1 && gui.Menu->state == MENU_CLOSING);
    if (gui.Menu->state == MENU_OPEN && ++menuFrames == 10)
      Press(DX(45 + 92), (gui.Menu->rowY(0) + gui.Menu->rowY(1)) / 2);
  });
  for (auto _ : state) {
    benchboard::StartBoard(name);
    for (int k = 0; k < 3; ++k) MainGame();
    menuFrames = 0;
    fade.was = false;
    gui.Menu->ResetOptions();
    gui.Menu->state = MENU_OPEN;
    T::InjectMouseMove(display.ScreenLeft + display.ScreenWidth / 2, display.ScreenTop + display.ScreenHeight / 2);
    if (renderSmall(100) != PAUSE_LEAVE) state.SkipWithError("the menu did not leave the board");
    gui.Menu->state = MENU_CLOSED;
    ReleaseGame(1);
  }
  fade.report(state);
  Button::free();
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h"})->Args({1024, 768})->Args({1920, 1080})->Args({2560, 1440});
}

}  // namespace

BENCHMARK(BM_TitleFadeOut)
    ->ArgNames({"w", "h", "slow"})
    ->ArgsProduct({{1024}, {768}, {0, 5}})
    ->ArgsProduct({{1920}, {1080}, {0, 5}})
    ->ArgsProduct({{2560}, {1440}, {0, 5}})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_SelectFadeIn)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);
BENCHMARK(BM_BoardFade)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
