// The harness itself: a modal loop run headless on the virtual clock, scripted input arriving at
// its frames, the run limit, frame capture and the sandbox.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/platform.h"
#include "platform/testhooks.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

// A screen loop as the game writes them: wait for the tick, read input, draw, flip.
struct Seen {
  int clickFrame = -1, escFrame = -1, quitFrame = -1;
  int clickX = -1, clickY = -1;
  std::string typed;
};

Seen RunLoop(int frames) {
  Seen seen;
  TimerRef timer = CreateTimer(60);
  for (int f = 0; f < frames; ++f) {
    WaitTimer(timer);
    if (MouseHit(1) && seen.clickFrame < 0) seen.clickFrame = f, seen.clickX = MouseX(), seen.clickY = MouseY();
    if (KeyHit(KEY_ESCAPE) && seen.escFrame < 0) seen.escFrame = f;
    for (int c = GetChar(); c != 0; c = GetChar()) seen.typed += static_cast<char>(c);
    if (AppTerminate() && seen.quitFrame < 0) seen.quitFrame = f;
    Cls();
    Flip(0);
  }
  return seen;
}

TEST(Harness, SixHundredFramesAreTenVirtualSeconds) {
  harness::Session s;
  ASSERT_TRUE(s.openDisplay(320, 240));
  int hooked = 0;
  s.onFrame([&](const test::FrameInfo& f) { hooked = f.index; });
  s.clickDesign(5, 50, 25, {20, 10, 2, 2});  // design point (50, 25) at display (120, 60)
  s.key(10, KEY_ESCAPE);
  s.type(12, "Hi\xE9");
  s.quit(20);
  Seen seen = RunLoop(600);
  EXPECT_EQ(test::VirtualTime(), 10000);
  EXPECT_EQ(s.frames(), 600);
  EXPECT_EQ(hooked, 600);
  // An event stamped with frame f arrives in the loop pass after the f-th flip.
  EXPECT_EQ(seen.clickFrame, 5);
  EXPECT_EQ(seen.clickX, 120);
  EXPECT_EQ(seen.clickY, 60);
  EXPECT_EQ(seen.escFrame, 10);
  EXPECT_EQ(seen.typed, "Hi\xE9");
  EXPECT_EQ(seen.quitFrame, 20);
}

// Design points go through the letter-box as it stands when the click is delivered.
TEST(Harness, DesignClicksUseTheGamesLetterBox) {
  harness::Session s;
  s.openDisplay(1280, 720);
  s.clickDesign(3, 400, 300);
  s.at(1, [] {
    bv::video::display.ScreenLeft = 160;
    bv::video::display.ScreenTop = 0;
    bv::video::display.XScale = 1.2f;
    bv::video::display.YScale = 1.2f;
  });
  Seen seen = RunLoop(6);
  EXPECT_EQ(seen.clickFrame, 3);
  EXPECT_EQ(seen.clickX, 640);
  EXPECT_EQ(seen.clickY, 360);
}

TEST(Harness, RunLimitStopsALoopThatNeverEnds) {
  harness::Session s(1, 50);
  s.openDisplay(64, 64);
  EXPECT_THROW(RunLoop(1000), test::RunLimitExceeded);
}

TEST(Harness, CapturesAndProbesFrames) {
  harness::Session s;
  ASSERT_TRUE(s.openDisplay(64, 48));
  SetClsColor(0, 0, 255);
  Cls();
  SetBlend(2);
  SetColor(255, 0, 0);
  DrawRect(10, 10, 20, 5);
  Flip(0);
  EXPECT_TRUE(harness::PixelNear(s.frame(), 12, 12, 0xFF0000));
  EXPECT_TRUE(harness::PixelNear(s.frame(), 40, 40, 0x0000FF));
  EXPECT_FALSE(harness::PixelNear(s.frame(), 64, 0, 0x0000FF));  // outside
  std::string png = s.root() + "/frame.png";
  ASSERT_TRUE(s.saveFrame(png));
  PixmapRef back = LoadPixmap(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 64);
  EXPECT_TRUE(harness::PixelNear(back, 29, 14, 0xFF0000, 0));
  EXPECT_TRUE(harness::PixelNear(back, 30, 15, 0x0000FF, 0));
}

TEST(Harness, SandboxesFilesAndRestoresThem) {
  std::string realAppDir = AppDir();
  std::string root;
  {
    harness::Session s;
    root = s.root();
    EXPECT_EQ(AppDir(), s.appDir());
    EXPECT_EQ(UserSupportFolder(), s.userDir());
    EXPECT_EQ(EnvText("HOME"), root + "/home");
    StreamRef w = WriteStream("trsnlog.txt");
    ASSERT_TRUE(w);
    WriteLine(w, "x");
    CloseStream(w);
    EXPECT_EQ(FileType(s.appDir() + "/trsnlog.txt"), 1);
    ASSERT_TRUE(harness::BuildArchive(s.appDir() + "/fx.zip", {{"a.txt", "fixture"}}, "pw"));
    SetZipStreamPassword("fx.zip", "pw");
    EXPECT_EQ(ReadLine(ReadStream("zip::fx.zip//A.TXT")), "fixture");
  }
  EXPECT_EQ(AppDir(), realAppDir);
  EXPECT_EQ(FileType(root), 0);  // removed
}

}  // namespace
