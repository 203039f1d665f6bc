// The board across a stretch in which the game did not run (the process stopped, the machine
// asleep): the candle and the fast pairs count one frame for it, and play goes on where it was. And
// Ctrl+M as a person presses it on a board: one press minimises, from full screen or a window.
#include "boardloop_fixture.h"

namespace boardloop {
namespace {

class GapTest : public BoardLoopTest {
 protected:
  // Jumps the clock by ms at the next input query (after this frame's flip, before the next
  // frame's burn step), or inside the next frame's wait for its tick.
  void JumpAfterTheFlip(int64_t ms) {
    session.at(T::FrameCount(), [ms] { T::AdvanceVirtualTime(ms); });
  }
  void JumpInTheWait(int64_t ms) {
    session.atTime(platform::MilliSecs64() + 1, [ms] { T::AdvanceVirtualTime(ms); });
  }
};

TEST_F(GapTest, AStretchTheGameDidNotRunBurnsOneFrameOfCandle) {
  struct Case {
    const char* name;
    bool inWait;
    int64_t jumpMs;
    int64_t burnsAtLeast, burnsAtMost;   // over the frame of the jump
  } cases[] = {
      // Ten minutes: longer than the whole candle, which would burn down.
      {"ten minutes before the burn step", false, 600000, 0, 2 * 17},
      {"ten minutes in the wait for the tick", true, 600000, 0, 2 * 17},
      {"half a minute before the burn step", false, 30000, 0, 2 * 17},
      // A slow frame is time the game ran: it burns whole.
      {"a slow frame of 1.5 s", false, 1500, 1500, 1500 + 2 * 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}});
    Frames(60);   // past the candle's lead
    ASSERT_GT(Candle::st.time, 0);
    const int64_t before = Candle::st.time;
    if (c.inWait)
      JumpInTheWait(c.jumpMs);
    else
      JumpAfterTheFlip(c.jumpMs);
    Frames(2);
    const int64_t burnt = Candle::st.time - before;
    EXPECT_GE(burnt, c.burnsAtLeast);
    EXPECT_LE(burnt, c.burnsAtMost);
    // Play goes on where it was: no time-out, no box or menu, the candle burning on frame by frame.
    EXPECT_EQ(board.timeOut, 0);
    EXPECT_EQ(board.ExitGame, 0);
    EXPECT_EQ(gui.Menu->state, MENU_CLOSED);
    EXPECT_EQ(Msgbox::st.state, 0);
    const int64_t after = Candle::st.time;
    Frames(60);
    EXPECT_NEAR(static_cast<double>(Candle::st.time - after), 1000.0, 20.0);
    ReleaseGame(1);
  }
}

// A pair matched after the stretch is as fast as it was for the player.
TEST_F(GapTest, AStretchTheGameDidNotRunKeepsTheNextPairFast) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}});
  Frames(60);
  ClickTileFrame(0);
  ClickTileFrame(1);
  ASSERT_EQ(board.fastCount, 0);
  JumpAfterTheFlip(600000);
  ClickTileFrame(2);
  ClickTileFrame(3);
  EXPECT_EQ(board.fastCount, 1);
}

// Ctrl down, M pressed, Ctrl let go 0.2 s after M: from full screen the display becomes the start-up
// window and is minimised at the same press, as from a window; when it is back the board goes on in
// that window. Restored while the pointer is on the taskbar, it shows no pointer of its own until
// the pointer comes in.
TEST_F(GapTest, CtrlMAsAPersonPressesItMinimisesAtOnePress) {
  struct Case {
    const char* name;
    bool fullScreen;
    bool tap;   // M down and up between two frames, else held for four frames
  } cases[] = {
      {"full screen, M held", true, false},
      {"full screen, M tapped", true, true},
      {"window, M held", false, false},
      {"window, M tapped", false, true},
  };
  // Whether each frame shown drew the game's pointer, and where.
  struct Shown { int64_t ms; bool pointer; float x, y; };
  std::vector<Shown> shown;
  bool watching = false;
  session.onFrame([&](const T::FrameInfo& f) {
    if (!watching) return;
    Shown seen{f.timeMs, false, 0, 0};
    for (const T::DrawRecord& d : T::DrawLog())
      if (d.image == assets.pointer.get()) seen = {f.timeMs, true, d.x, d.y};
    shown.push_back(seen);
    T::ClearDrawLog();
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
    if (!c.fullScreen && bv::video::display.ScreenBpp != 0) bv::video::ResetGraphics(960, 721);
    ASSERT_EQ(bv::video::display.ScreenBpp != 0, c.fullScreen);
    MainGame();
    T::ClearDisplayLog();
    const int f = T::FrameCount();
    const auto ctrlUpLater = [this] {
      session.atTime(platform::MilliSecs64() + 200, [] { T::InjectKey(platform::KEY_LSYS, false); });
    };
    session.at(f + 1, [] { T::InjectKey(platform::KEY_LSYS, true); });
    if (c.tap) {
      session.at(f + 3, [ctrlUpLater] {
        T::InjectKey(platform::KEY_M, true);
        T::InjectKey(platform::KEY_M, false);
        ctrlUpLater();
      });
    } else {
      session.at(f + 3, [] { T::InjectKey(platform::KEY_M, true); });
      session.at(f + 7, [ctrlUpLater] {
        T::InjectKey(platform::KEY_M, false);
        ctrlUpLater();
      });
    }
    int minimised = 0;
    for (int k = 0; k < 40; ++k) {
      MainGame();
      for (const auto& e : T::DisplayLog()) minimised += e.op == "MinimiseDisplay";
      T::ClearDisplayLog();
      if (minimised > 0) break;
    }
    EXPECT_EQ(minimised, 1);
    EXPECT_EQ(bv::video::display.ScreenBpp, 0);
    EXPECT_EQ(bv::video::display.ScreenWidth, 960);
    EXPECT_EQ(bv::video::display.ScreenHeight, 721);

    // Back from the taskbar with the pointer still on it: the suspension's pause menu, with no
    // pointer of the game's drawn until the pointer moves into the window, then drawn where it is.
    // Closed with Escape, and the board goes on in the same window.
    session.pointerOut(T::FrameCount());
    shown.clear();
    T::ClearDrawLog();
    T::RecordDraws(true);
    watching = true;
    const int64_t now = platform::MilliSecs64();
    session.atTime(now + 1000, [] { T::InjectSuspend(false); });
    session.atTime(now + 1250, [] { T::InjectMouseMove(300, 200); });
    session.atTime(now + 1500, [] {
      T::InjectKey(platform::KEY_ESCAPE, true);
      T::InjectKey(platform::KEY_ESCAPE, false);
    });
    EXPECT_EQ(MainGame(), 0);
    EXPECT_EQ(gui.Menu->state, MENU_CLOSED);
    MainGame();
    watching = false;
    T::RecordDraws(false);
    int outside = 0, inside = 0;
    for (const Shown& seen : shown) {
      if (seen.ms > now + 1000 && seen.ms < now + 1250) {   // shown again, the pointer on the taskbar
        outside += 1;
        EXPECT_FALSE(seen.pointer) << seen.ms - now;
      } else if (seen.ms > now + 1250 + 17 && seen.ms < now + 1500) {   // the pointer in the window
        inside += 1;
        EXPECT_TRUE(seen.pointer && seen.x == 300 && seen.y == 200) << seen.ms - now;
      }
    }
    EXPECT_GT(outside, 0);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(program.suspended, 0);
    EXPECT_EQ(board.ExitGame, 0);
    EXPECT_EQ(bv::video::display.ScreenBpp, 0);
    EXPECT_EQ(bv::video::display.ScreenWidth, 960);
    for (const auto& e : T::DisplayLog()) EXPECT_NE(e.op, "MinimiseDisplay");
    T::ClearQueuedEvents();
    ReleaseGame(1);
    if (bv::video::display.ScreenBpp == 0) bv::video::ResetGraphics(-1, -1);   // full screen again
  }
}

// In a window: the pause menu, "Options" hovered, Ctrl+M, then restored from the taskbar with the
// pointer left there: no entry is lit where the pointer last was until it comes back over one.
TEST_F(GapTest, ARestoreWithThePointerOutsideLightsNoMenuEntry) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
  if (bv::video::display.ScreenBpp != 0) bv::video::ResetGraphics(960, 721);
  ASSERT_EQ(bv::video::display.ScreenBpp, 0);
  MainGame();
  struct Seen { int64_t ms; bool lit; };
  std::vector<Seen> seen;
  session.onFrame([&](const T::FrameInfo& f) {
    bool lit = false;
    for (const T::DrawRecord& d : T::DrawLog())
      lit |= d.op == "text" && d.text == gui.Menu->Options[2] && d.r == 255 && d.g == 255 && d.b == 64;
    seen.push_back({f.timeMs, lit});
    T::ClearDrawLog();
  });
  const auto overOptions = [] { T::InjectMouseMove(DX(137), static_cast<int>(gui.Menu->rowY(2)) + 6); };
  const int64_t t0 = platform::MilliSecs64();
  session.atTime(t0 + 1000, overOptions);
  session.atTime(t0 + 1100, [] { T::InjectKey(platform::KEY_LSYS, true); });
  session.atTime(t0 + 1150, [] {
    T::InjectKey(platform::KEY_M, true);
    T::InjectKey(platform::KEY_M, false);
  });
  session.atTime(t0 + 1350, [] { T::InjectKey(platform::KEY_LSYS, false); });
  session.atTime(t0 + 1500, [] { T::InjectPointerLeft(); });   // onto the taskbar
  session.atTime(t0 + 2400, [] { T::InjectSuspend(false); });   // restored from it
  session.atTime(t0 + 2900, overOptions);
  session.atTime(t0 + 3200, [] {
    T::InjectKey(platform::KEY_ESCAPE, true);
    T::InjectKey(platform::KEY_ESCAPE, false);
  });
  T::ClearDisplayLog();
  T::RecordDraws(true);
  ClickDesign(100, 40);   // the menu's tab
  MainGame();
  T::RecordDraws(false);
  int minimised = 0;
  for (const auto& e : T::DisplayLog()) minimised += e.op == "MinimiseDisplay";
  EXPECT_EQ(minimised, 1);
  int litBefore = 0, away = 0, litBack = 0;
  for (const Seen& f : seen) {
    if (f.ms > t0 + 1020 && f.ms < t0 + 1100) litBefore += f.lit;
    if (f.ms > t0 + 2400 && f.ms < t0 + 2900) {
      ++away;
      EXPECT_FALSE(f.lit) << f.ms - t0;
    }
    if (f.ms > t0 + 2920 && f.ms < t0 + 3200) litBack += f.lit;
  }
  EXPECT_GT(litBefore, 0);
  EXPECT_GT(away, 0);
  EXPECT_GT(litBack, 0);
  T::ClearQueuedEvents();
  ReleaseGame(1);
  bv::video::ResetGraphics(-1, -1);
}

}  // namespace
}  // namespace boardloop
