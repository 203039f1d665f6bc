// Polled input: counters consumed by reading, flushes, typed characters, suspension and quit
// requests, and scripted events delivered at pump points.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl_backend.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

class Input : public ::testing::Test {
 protected:
  harness::Session s;
};

TEST_F(Input, HitsCountPressesUntilReadAndEachKeyOrButtonIsSeparate) {
  for (int i = 0; i < 3; ++i) {
    test::InjectMouseButton(1, true);
    test::InjectMouseButton(1, false);
  }
  test::InjectKey(KEY_ESCAPE, true);
  test::InjectKey(KEY_ESCAPE, true);  // a second down without an up: still counted per event
  test::InjectKey(KEY_ENTER, true);
  EXPECT_EQ(MouseHit(2), 0);
  EXPECT_EQ(MouseHit(1), 3);
  EXPECT_EQ(MouseHit(1), 0) << "reading consumes";
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 2);
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 0);
  EXPECT_TRUE(KeyDown(KEY_ENTER));
  EXPECT_EQ(KeyHit(KEY_ENTER), 1);
  EXPECT_TRUE(KeyDown(KEY_ENTER)) << "reading the hit leaves the held state";
  test::InjectKey(KEY_ENTER, false);
  EXPECT_FALSE(KeyDown(KEY_ENTER));
  for (int bad : {0, -1, 99999}) {
    EXPECT_EQ(KeyHit(bad), 0);
    EXPECT_FALSE(KeyDown(bad));
    EXPECT_EQ(MouseHit(bad), 0);
    EXPECT_FALSE(MouseDown(bad));
  }
}

TEST_F(Input, FlushesDropCountsHeldStatesAndTypedCharacters) {
  test::InjectMouseButton(1, true);
  test::InjectKey(KEY_A, true);
  test::InjectChar('a');
  FlushMouse();
  EXPECT_EQ(MouseHit(1), 0);
  EXPECT_FALSE(MouseDown(1));
  EXPECT_TRUE(KeyDown(KEY_A)) << "a mouse flush leaves the keys";
  FlushKeys();
  EXPECT_EQ(KeyHit(KEY_A), 0);
  EXPECT_FALSE(KeyDown(KEY_A));
  EXPECT_EQ(GetChar(), 0);
  // A key held over a flush and released afterwards stays up.
  test::InjectKey(KEY_A, false);
  EXPECT_FALSE(KeyDown(KEY_A));
  test::InjectKey(KEY_A, true);
  EXPECT_TRUE(KeyDown(KEY_A));
  // A chord tapped and let go before the flush (Ctrl+M, which minimises) is dropped with the keys.
  test::InjectKey(KEY_LSYS, true);
  test::InjectKey(KEY_M, true);
  test::InjectKey(KEY_M, false);
  test::InjectKey(KEY_LSYS, false);
  FlushKeys();
  EXPECT_EQ(ChordHit(KEY_M), 0);
}

TEST_F(Input, TypedCharactersQueueUpTo256InOrder) {
  test::InjectChar(0xE9);
  test::InjectChar(0x20AC);
  test::InjectChar(-23);
  EXPECT_EQ(GetChar(), 0xE9);
  EXPECT_EQ(GetChar(), 0x20AC);
  EXPECT_EQ(GetChar(), -23);
  EXPECT_EQ(GetChar(), 0);
  for (int i = 1; i <= 300; ++i) test::InjectChar(i);
  for (int i = 1; i <= 256; ++i) ASSERT_EQ(GetChar(), i);
  EXPECT_EQ(GetChar(), 0) << "characters beyond 256 are dropped";
}

TEST_F(Input, SuspendingOrResumingFlushesInputButKeepsQuitRequests) {
  test::InjectKey(KEY_M, true);
  test::InjectMouseButton(1, true);
  test::InjectChar('x');
  test::InjectQuit();
  test::InjectSuspend(true);
  EXPECT_TRUE(AppSuspended());
  EXPECT_TRUE(AppSuspended()) << "a state, not an edge";
  EXPECT_FALSE(KeyDown(KEY_M));
  EXPECT_EQ(MouseHit(1), 0);
  EXPECT_EQ(GetChar(), 0);
  test::InjectKey(KEY_M, true);
  test::InjectSuspend(false);
  EXPECT_FALSE(AppSuspended());
  EXPECT_EQ(KeyHit(KEY_M), 0);
  EXPECT_TRUE(AppTerminate());

  // Minimising the display suspends until the window comes back.
  ASSERT_TRUE(s.openDisplay(64, 64));
  MinimiseDisplay();
  EXPECT_TRUE(AppSuspended());
  test::InjectSuspend(false);
  EXPECT_FALSE(AppSuspended());
}

TEST_F(Input, QuitRequestIsTakenByTheFirstReaderButTheHeldChordRepeats) {
  EXPECT_FALSE(AppTerminate());
  test::InjectQuit();
  FlushKeys();
  FlushMouse();
  EXPECT_TRUE(AppTerminate()) << "flushes keep the request";
  EXPECT_FALSE(AppTerminate());
  test::InjectQuitChord(true);
  EXPECT_TRUE(AppTerminate());
  EXPECT_TRUE(AppTerminate());
  test::InjectQuitChord(false);
  EXPECT_FALSE(AppTerminate());
  // The chord from keys: Ctrl or Super (91/92) with Q.
  test::InjectKey(KEY_RSYS, true);
  test::InjectKey(KEY_Q, true);
  EXPECT_TRUE(AppTerminate());
  EXPECT_TRUE(AppTerminate());
  test::InjectKey(KEY_Q, false);
  EXPECT_FALSE(AppTerminate());
  // A quick press and release between two polls still asks once.
  test::InjectKey(KEY_Q, true);
  test::InjectKey(KEY_Q, false);
  EXPECT_TRUE(AppTerminate());
  EXPECT_FALSE(AppTerminate());
}

TEST_F(Input, ScriptedEventsArriveAtTheFirstQueryDueAndQueriesAdvanceThePollStep) {
  test::QueueEvent(100, -1, [] { test::InjectKey(KEY_ESCAPE, true); });
  test::QueueEvent(0, 2, [] { test::InjectMouseMove(33, 44); });
  EXPECT_FALSE(KeyDown(KEY_ESCAPE));
  Delay(99);
  EXPECT_FALSE(KeyDown(KEY_ESCAPE));
  Delay(1);
  EXPECT_TRUE(KeyDown(KEY_ESCAPE));
  EXPECT_EQ(MouseX(), 0);
  Flip(0);
  Flip(0);
  EXPECT_EQ(MouseX(), 33);
  EXPECT_EQ(MouseY(), 44);

  // A busy wait on KeyDown and the clock ends: each query moves the clock on.
  test::SetPollStep(5);
  test::QueueEvent(300, -1, [] { test::InjectKey(KEY_ESCAPE, false); });
  int64_t start = test::VirtualTime();
  int polls = 0;
  while (KeyDown(KEY_ESCAPE) && polls < 1000) ++polls;
  EXPECT_LT(polls, 1000);
  EXPECT_GE(test::VirtualTime(), 300);
  EXPECT_EQ(test::VirtualTime() - start, int64_t(polls + 1) * 5);
  test::SetPollStep(0);

  // Events that queue events are delivered in order; cleared events never come.
  std::vector<int> order;
  test::QueueEvent(0, -1, [&] {
    order.push_back(1);
    test::QueueEvent(0, -1, [&] { order.push_back(3); });
  });
  test::QueueEvent(0, -1, [&] { order.push_back(2); });
  test::QueueEvent(1 << 30, -1, [&] { order.push_back(99); });
  PollSystem();
  test::ClearQueuedEvents();
  test::SetVirtualTime(int64_t(1) << 31);
  PollSystem();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Input, PointerAndCursorVisibility) {
  ASSERT_TRUE(s.openDisplay(320, 200));
  MoveMouse(160, 100);
  EXPECT_EQ(MouseX(), 160);
  EXPECT_EQ(MouseY(), 100);
  HideMouse();
  EXPECT_FALSE(MouseVisible());
  ShowMouse();
  EXPECT_TRUE(MouseVisible());
}

}  // namespace

namespace {

// The system's own events, as the real clock path reads them.
class SystemEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.openDisplay(320, 200));
    test::UseVirtualClock(false);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { test::UseVirtualClock(true); }
  static void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  static void Key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    Push(e);
  }
  static void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  harness::Session s;
};

TEST_F(SystemEvents, KeysMapToTheGameCodesAndRepeatsDoNotCount) {
  Key(SDLK_m, true);
  Key(SDLK_m, true, true);
  Key(SDLK_RETURN, true);
  Key(SDLK_LCTRL, true);
  Key(SDLK_RGUI, true);
  EXPECT_EQ(KeyHit(KEY_M), 1);
  EXPECT_EQ(KeyHit(KEY_ENTER), 1);
  EXPECT_TRUE(KeyDown(KEY_LSYS));
  EXPECT_TRUE(KeyDown(KEY_RSYS));
  Key(SDLK_q, true);
  EXPECT_TRUE(AppTerminate()) << "Ctrl+Q";
  Key(SDLK_q, false);
  Key(SDLK_LCTRL, false);
  EXPECT_FALSE(KeyDown(KEY_LSYS));
  EXPECT_FALSE(AppTerminate());
}

TEST_F(SystemEvents, TextInputIsDecodedFromUtf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC\xFFz");  // a, e-acute, euro sign, a stray byte, z
  Push(e);
  std::vector<int> got;
  for (int c; (c = GetChar()) != 0;) got.push_back(c);
  EXPECT_EQ(got, (std::vector<int>{'a', 0xE9, 0x20AC, 'z'}));
}

TEST_F(SystemEvents, WindowEventsDriveSuspensionAndQuit) {
  Key(SDLK_a, true);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(AppSuspended());
  EXPECT_EQ(KeyHit(KEY_A), 0) << "suspending flushes";
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(AppSuspended());
  Window(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(AppTerminate());
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  EXPECT_TRUE(AppTerminate());
  EXPECT_FALSE(AppTerminate());
}

// The pointer is over the window only where the system sees it: the window holds the mouse's
// focus, and the pointer stood inside it when the window said it was entered (a window mapped again
// under a pointer left on the panel says so too) or, after that, where it last moved. The test
// stands in for the system's view of its pointer.
TEST_F(SystemEvents, ThePointerIsOverTheWindowOnlyWhereTheSystemSeesIt) {
  SDL_Window* window = detail::D().window;
  ASSERT_NE(window, nullptr);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  int px = 0, py = 0;
  bool focus = true;
  test::SetSystemPointer([&](int& x, int& y) {
    x = px, y = py;
    return focus;
  });
  const auto placed = [&](int x, int y) { px = wx + x, py = wy + y; };
  placed(100, 100);
  Window(SDL_WINDOWEVENT_ENTER);
  PollSystem();
  EXPECT_TRUE(PointerInWindow()) << "entered with the pointer inside";
  struct Step { const char* what; std::function<void()> event; bool over; };
  const auto motion = [](int x, int y) {
    return [x, y] {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.x = x;
      e.motion.y = y;
      Push(e);
    };
  };
  const Step steps[] = {
      {"entered with the pointer on the panel below", [&] { placed(100, 260); Window(SDL_WINDOWEVENT_ENTER); }, false},
      {"moved into the window", motion(40, 30), true},
      {"dragged out past its left edge", motion(-5, 30), false},
      {"back in", motion(319, 199), true},
      {"entered with the pointer just right of it", [&] { placed(320, 50); Window(SDL_WINDOWEVENT_ENTER); }, false},
      {"entered with the pointer at its corner", [&] { placed(0, 0); Window(SDL_WINDOWEVENT_ENTER); }, true},
      {"the mouse's focus gone (a window hidden under it)", [&] { focus = false; }, false},
      {"the focus back, the pointer where it was", [&] { focus = true; }, true},
  };
  for (const Step& step : steps) {
    step.event();
    PollSystem();
    EXPECT_EQ(PointerInWindow(), step.over) << step.what;
  }
  test::SetSystemPointer(nullptr);
}

TEST_F(SystemEvents, ButtonsAndPointerComeInDisplayPixels) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 120;
  e.button.y = 80;
  Push(e);
  EXPECT_EQ(MouseHit(2), 1);
  EXPECT_TRUE(MouseDown(2));
  EXPECT_EQ(MouseX(), 120);
  EXPECT_EQ(MouseY(), 80);
  e.type = SDL_MOUSEBUTTONUP;
  Push(e);
  EXPECT_FALSE(MouseDown(2));
}

}  // namespace
