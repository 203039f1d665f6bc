// The logo splash on the virtual clock: its length, a click that cuts the hold short, a click during
// the fade-out left for the caller, a quit request, and its frames.
#include "frontend/intro.h"

#include "platform/graphics.h"
#include "title_fixture.h"

namespace titletest {
namespace {

struct SplashCase {
  const char* name;
  int clickAt, quitAt;   // virtual ms of a click / a quit request, -1 none
  int endFrom, endTo;    // virtual ms at which the splash returns
  bool quit, clickLeft;  // force_gexit after; a click still counted for the caller
};

class SplashTest : public TitleTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashTest, FadesHoldsAndEndsOnTime) {
  const SplashCase c = GetParam();
  if (c.clickAt >= 0) {
    session->atTime(c.clickAt, [] {
      T::InjectMouseButton(1, true);
      T::InjectMouseButton(1, false);
    });
  }
  if (c.quitAt >= 0) session->atTime(c.quitAt, [] { T::InjectQuit(); });
  std::vector<int> syncs;
  otherFlip = [&](const T::FrameInfo& f) { syncs.push_back(f.sync); };
  EXPECT_EQ(Intro(program.dataPath + "data/gui/bvlogo.png", 3000, nullptr), 0);
  const int end = platform::MilliSecs();
  EXPECT_GE(end, c.endFrom);
  EXPECT_LE(end, c.endTo);
  EXPECT_EQ(program.force_gexit, c.quit ? 1 : 0);
  EXPECT_EQ(platform::MouseHit(1), c.clickLeft ? 1 : 0);
  EXPECT_EQ(syncs, std::vector<int>(syncs.size(), 1));   // paced by the vertical sync alone
}

// Fade-in about 500 ms, hold 3000 ms (a click counts from 1500 ms of it), fade-out about 550 ms.
INSTANTIATE_TEST_SUITE_P(
    Runs, SplashTest,
    ::testing::Values(SplashCase{"untouched", -1, -1, 4050, 4120, false, false},
                      SplashCase{"clickInFadeIn", 200, -1, 2550, 2620, false, false},
                      SplashCase{"clickLateInHold", 2600, -1, 3150, 3230, false, false},
                      SplashCase{"clickInFadeOut", 3800, -1, 4050, 4120, false, true},
                      SplashCase{"quitInFadeIn", -1, 200, 200, 240, true, false},
                      SplashCase{"quitInHold", -1, 1000, 1000, 1040, true, false}),
    [](const ::testing::TestParamInfo<SplashCase>& i) { return std::string(i.param.name); });

TEST_F(TitleTest, SplashStartsBlackAndCentresThePicture) {
  Open(1066, 600);
  platform::PixmapRef first, held;
  otherFlip = [&](const T::FrameInfo& f) {
    if (f.index == 1) first = session->frame();
    if (f.timeMs >= 2000 && !held) {
      held = session->frame();
      session->saveFrame(std::string(TEST_BUILD_DIR) + "/title-splash.png");
    }
  };
  Intro(program.dataPath + "data/gui/bvlogo.png", 3000, nullptr);
  ASSERT_TRUE(first && held);
  EXPECT_TRUE(harness::PixelNear(first, 533, 300, 0x000000, 0));
  EXPECT_TRUE(harness::PixelNear(held, 20, 300, 0x000000, 0));   // the bar
  bool lit = false;   // something of the picture shows around the centre of the play area
  for (int dx = -40; dx <= 40 && !lit; dx += 4) lit = !harness::PixelNear(held, 533 + dx, 300, 0x000000, 24);
  EXPECT_TRUE(lit);
}

TEST_F(TitleTest, FirstVisitShowsTheSplashWithTheMusicPlaying) {
  show_Intro = 0;
  int splashFlips = 0;
  platform::ChannelState during = platform::ChannelState::Blank;
  otherFlip = [&](const T::FrameInfo&) {
    if (++splashFlips == 100 && ActiveTitleScreen()) during = ActiveTitleScreen()->music->channel->state;
  };
  int64_t firstFlareTime = 0, setUpEnd = 0;
  Then([&] {
    firstFlareTime = Visit().flareTime;
    setUpEnd = Visit().lastBirdTime;
    T::InjectQuit();
  });
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_GT(splashFlips, 200);
  EXPECT_EQ(during, platform::ChannelState::Playing);
  EXPECT_EQ(show_Intro, 1);
  EXPECT_GT(setUpEnd, 4000);   // counted from the splash's end
  EXPECT_EQ(firstFlareTime, setUpEnd + 3000);

  // The next visit has no splash.
  splashFlips = 0;
  steps.clear();
  Then([] { T::InjectQuit(); });
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_EQ(splashFlips, 0);
  EXPECT_EQ(show_Intro, 1);
}

}  // namespace
}  // namespace titletest
