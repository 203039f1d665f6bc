// The one frame-pacing routine: 17 ms frames on the 64-bit clock wherever the clock stands, and
// the 60 Hz wait that falls back to the clock when there is no timer; the screen a fade to black keeps.
#include <gtest/gtest.h>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "shell/globals.h"
#include "shell/pacing.h"
#include "shell/reset.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"

namespace T = platform::test;

namespace {

TEST(Pacing, FramesLastSeventeenMillisecondsAtAnyClockReading) {
  harness::Session s;
  // Where a single float can no longer hold the clock (2^24, 2^30) and across 2^31 and 2^32.
  for (int64_t base : {int64_t(20000), int64_t(1) << 24, int64_t(1) << 30, (int64_t(1) << 31) - 5,
                       (int64_t(1) << 32) - 3, int64_t(3) * 24 * 3600 * 1000}) {
    T::SetVirtualTime(base);
    int64_t start = FrameClock();
    EXPECT_EQ(start, base);
    EXPECT_EQ(PaceFrame(start), 17) << base;          // nothing happened in the frame
    start = FrameClock();
    T::AdvanceVirtualTime(5);
    EXPECT_EQ(PaceFrame(start), 17) << base;          // a short frame is held
    start = FrameClock();
    T::AdvanceVirtualTime(40);
    EXPECT_EQ(PaceFrame(start), 40) << base;          // a long one is not
    // A second of frames is about 59 frames, wherever the clock stands.
    start = FrameClock();
    int frames = 0;
    for (int64_t t = FrameClock(); FrameClock() - t < 1000; ++frames) start = FrameClock(), PaceFrame(start);
    EXPECT_EQ(frames, 59) << base;
  }
}

TEST(Pacing, WithoutATimerFramesWaitForTheNextSixtiethOfASecond) {
  harness::Session s;
  T::SetVirtualTime(1000);
  program.timer1 = nullptr;
  std::vector<int64_t> steps;
  for (int i = 0; i < 6; ++i) {
    const int64_t before = platform::MilliSecs64();
    WaitFrameTick();
    steps.push_back(platform::MilliSecs64() - before);
  }
  for (int64_t d : steps) {
    EXPECT_GE(d, 16);
    EXPECT_LE(d, 17);
  }
  // Sixty waits make one second.
  const int64_t before = platform::MilliSecs64();
  for (int i = 0; i < 60; ++i) WaitFrameTick();
  EXPECT_EQ(platform::MilliSecs64() - before, 1000);
  // With a timer, the timer paces.
  program.timer1 = platform::CreateTimer(60);
  const int64_t t0 = platform::MilliSecs64();
  for (int i = 0; i < 60; ++i) WaitFrameTick();
  EXPECT_NEAR(static_cast<double>(platform::MilliSecs64() - t0), 1000.0, 17.0);
  ResetShellState();
}

}  // namespace

namespace {

// The frame-rate count behind the dynamic vertical sync: frames of each whole second, the same
// wherever the clock stands (past what a float holds exactly, and across 2^31 and 2^32 ms).
TEST(Pacing, FrameRateCountIsTheSameAtAnyClockReading) {
  harness::Session s;
  for (int64_t base : {int64_t(20000), (int64_t(1) << 24) + 7, (int64_t(1) << 31) - 1500,
                       (int64_t(1) << 32) - 1500, int64_t(3) * 24 * 3600 * 1000 + 7}) {
    bv::video::ResetState();
    T::SetVirtualTime(base);
    bv::video::display.fpst = base;
    std::vector<float> seen;
    for (int i = 0; i < 200; ++i) {   // 20 ms frames: 50 a second
      seen.push_back(bv::video::CountFPS());
      T::AdvanceVirtualTime(20);
    }
    EXPECT_EQ(seen[49], 0.0f) << base;     // the first second is still being counted
    EXPECT_EQ(seen[50], 51.0f) << base;    // ... until it is whole (its closing frame counted)
    EXPECT_EQ(seen[100], 50.0f) << base;
    EXPECT_EQ(seen[199], 50.0f) << base;
  }
}

void Fill(int x, int y, int w, int h, uint32_t rgb) {
  platform::SetScale(1, 1);
  platform::SetAlpha(1.0f);
  platform::SetBlend(platform::SOLIDBLEND);
  platform::SetColor(int(rgb >> 16), int((rgb >> 8) & 255), int(rgb & 255));
  platform::DrawRect(float(x), float(y), float(w), float(h));
}

// The screen a fade to black keeps for the archive's stop is the frame last shown, with the game's
// pointer taken off it, drawn again between black bars: kept as the fade's frame starts, or between
// frames before a drawing over the one shown; a fade begun once its frame has drawn keeps that
// drawing. Kept between frames for a fade that does not come, it goes with the next frame.
TEST(Pacing, TheScreenAFadeKeepsIsTheFrameLastShown) {
  harness::Session s;
  s.openDisplay(1000, 600);   // bars of 100 columns beside an 800 x 600 play area
  bv::video::ComputePlayArea(1000, 600);
  ASSERT_EQ(bv::video::display.ScreenLeft, 100);
  constexpr uint32_t kShown = 0xC04020, kDrawnOver = 0x2040C0;
  enum class Keep { AsTheFadeStarts, BetweenFrames, AfterTheFadesDrawing };
  const struct Case {
    Keep keep;
    uint32_t kept;
  } cases[] = {{Keep::AsTheFadeStarts, kShown}, {Keep::BetweenFrames, kShown}, {Keep::AfterTheFadesDrawing, kDrawnOver}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.keep));
    // The frame shown: the colour over the whole display, bars too, and the game's pointer.
    Fill(0, 0, 1000, 600, kShown);
    platform::KeepUnderPointer(500, 300, 20, 20);
    Fill(500, 300, 20, 20, 0x00FF00);
    EndFrame(FramePace::FlipTick);
    if (c.keep == Keep::BetweenFrames) KeepScreenShown();
    if (c.keep == Keep::AsTheFadeStarts) FadeToBlackFrame();
    Fill(0, 0, 1000, 600, kDrawnOver);
    if (c.keep != Keep::AsTheFadeStarts) FadeToBlackFrame();
    EndFrame(FramePace::FlipTick);
    ASSERT_TRUE(ShowScreenLeftByFade());
    const platform::PixmapRef f = s.frame();
    for (int x : {0, 99, 899, 999}) EXPECT_TRUE(harness::PixelNear(f, x, 300, 0x000000, 0)) << "bar column " << x;
    for (int x : {100, 300, 509, 898}) EXPECT_TRUE(harness::PixelNear(f, x, 310, c.kept, 8)) << "play area column " << x;
  }
  Fill(0, 0, 1000, 600, kShown);
  EndFrame(FramePace::FlipTick);
  KeepScreenShown();
  EndFrame(FramePace::FlipTick);
  EXPECT_FALSE(ShowScreenLeftByFade());
}

}  // namespace
