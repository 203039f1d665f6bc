// The finale after the chamber collapse, run whole: the phases in order, the trophy, the campaign
// recorded as finished, and quit requests at several points.
#include "adventure/credits.h"
#include "adventure/ending.h"
#include "adventure/intro.h"
#include "ending_fixture.h"
#include "platform/font.h"
#include "platform/random.h"

namespace endingtest {
namespace {

class FinaleTest : public SceneTest {
 public:
  void SetUp() override {
    SceneTest::SetUp();
    h.music = Sound::Load(program.dataPath + "data/music/song01.ogg", 3, 1, 0.8f, 1.0f);
    h.chamberImage = platform::LoadImage(program.dataPath + "data/bgs/ringpuzzle.png", 3);
    platform::SetImageHandle(h.chamberImage, 400, 300);
    h.holeImage = platform::LoadImage(program.dataPath + "data/bgs/ringhole.png", 3);
    platform::SetImageHandle(h.holeImage, 202, 202);
    h.dialogImage = platform::LoadImage(program.dataPath + "data/gui/questDialog1.png", -1);
    h.dialogFont = platform::LoadImageFont("incbin::data/fonts/seag.ttf", 18, 4);
    platform::SetImageFont(h.dialogFont);
    T::InjectMouseMove(700, 100);
  }
  void TearDown() override {
    Credits::clear();
    SceneTest::TearDown();
  }

  // First flip at which each stage was seen (-1: never).
  struct Seen {
    int white = -1, trophy = -1, credits = -1, boss = -1;
  };
  void Watch(Seen& seen) {
    const int now = flips;
    auto mark = [now](int& at, bool cond) {
      if (at < 0 && cond) at = now;
    };
    mark(seen.white, harness::PixelNear(session->frame(), 400, 300, 0xFFFFFF, 6));
    mark(seen.trophy, curPlayer->achUnlocked[5] != 0);
    mark(seen.credits, !Credits::st.list.empty());
    mark(seen.boss, Boss::st.image != nullptr);
  }

  FinaleHandover h;
};

TEST_F(FinaleTest, PhasesRunInOrderAndRecordTheCampaignAsFinished) {
  Seen seen;
  int lastClick = 0;
  perFlip = [&] {
    Watch(seen);
    if (seen.credits >= 0 && flips == seen.credits + 290) Save("ending_credits.png");
    if (seen.boss >= 0 && flips == seen.boss + 30) Save("ending_office.png");
    // Leave the credits rolling for a while; elsewhere click (and press Escape for the trophy
    // room) every 80 frames, more than a fade's length apart.
    const bool rolling = seen.credits >= 0 && seen.boss < 0 && flips < seen.credits + 300;
    if (!rolling && flips - lastClick >= 80) {
      lastClick = flips;
      ClickDesign(400, 300);
      TapKey(platform::KEY_ESCAPE);
    }
  };
  EXPECT_EQ(RunFinaleEnding(h), 1);
  ASSERT_GE(seen.white, 0);
  EXPECT_LT(seen.white, seen.trophy);
  EXPECT_LT(seen.trophy, seen.credits);
  EXPECT_LT(seen.credits, seen.boss);
  EXPECT_EQ(curPlayer->curQuest, 999);
  EXPECT_GE(curPlayer->achUnlocked[5], 1);
  EXPECT_EQ(program.force_gexit, 0);
  EXPECT_EQ(Boss::st.image, nullptr);
  EXPECT_EQ(platform::GetImageFont(), h.dialogFont);
  // The last frame shown is black.
  EXPECT_TRUE(harness::PixelNear(session->frame(), 400, 300, 0x000000, 4));
}

// Started 2^30 ms (12.4 days) into a session, or crossing 2^31 or 2^32 ms, the ending runs frame
// for frame as early in one: each stage comes at the same flip, and the whole takes the same time.
TEST_F(FinaleTest, FramesAndFadesAreTheSameLateInALongSession) {
  struct Run {
    Seen seen;
    int flipsTotal = 0;
    int64_t ms = 0;
  };
  auto runAt = [&](int64_t base) {
    TearDown();
    SetUp();
    platform::SeedRnd(1357);
    curPlayer = tPlayer::New();
    T::SetVirtualTime(base);
    program.timer1 = platform::CreateTimer(60);
    flips = 0;
    Run r;
    int lastClick = 0;
    perFlip = [&] {
      Watch(r.seen);
      if (flips - lastClick >= 80) {
        lastClick = flips;
        ClickDesign(400, 300);
        TapKey(platform::KEY_ESCAPE);
      }
    };
    EXPECT_EQ(RunFinaleEnding(h), 1);
    r.flipsTotal = flips;
    r.ms = T::VirtualTime() - base;
    return r;
  };
  const Run early = runAt(20000);
  ASSERT_GT(early.seen.boss, 0);
  // The trophy room's vertical-sync flips tick on a 60 Hz grid from time 0: the late start lies on
  // that grid (a multiple of 50 ms) as the early one does. Besides 2^30 ms, runs that cross 2^31
  // and 2^32 ms (where a 32-bit count turns negative, then wraps) half-way through.
  const int64_t half = early.ms / 2;
  for (int64_t base : {(int64_t(1) << 30) / 50 * 50, ((int64_t(1) << 31) - half) / 50 * 50,
                       ((int64_t(1) << 32) - half) / 50 * 50}) {
    const Run late = runAt(base);
    EXPECT_EQ(late.seen.white, early.seen.white) << base;
    EXPECT_EQ(late.seen.trophy, early.seen.trophy) << base;
    EXPECT_EQ(late.seen.credits, early.seen.credits) << base;
    EXPECT_EQ(late.seen.boss, early.seen.boss) << base;
    EXPECT_EQ(late.flipsTotal, early.flipsTotal) << base;
    EXPECT_EQ(late.ms, early.ms) << base;
  }
}

TEST_F(FinaleTest, QuitDuringTheZoomLeavesWithoutTheTrophy) {
  session->quit(30);
  EXPECT_EQ(RunFinaleEnding(h), 1);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(curPlayer->achUnlocked[5], 0);
  EXPECT_EQ(curPlayer->curQuest, 0);   // the quest map records the finish from the result
  EXPECT_LT(flips, 40);
}

TEST_F(FinaleTest, QuitInsideTheTrophyRoomEndsTheFinale) {
  Seen seen;
  bool quitSent = false;
  perFlip = [&] {
    Watch(seen);
    if (seen.trophy < 0 && flips % 80 == 0) ClickDesign(400, 300);
    if (seen.trophy >= 0 && !quitSent) {
      quitSent = true;
      T::InjectQuit();
    }
  };
  EXPECT_EQ(RunFinaleEnding(h), 1);
  EXPECT_TRUE(quitSent);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(seen.credits, -1);
  EXPECT_GE(curPlayer->achUnlocked[5], 1);
}

TEST_F(FinaleTest, QuitInTheOfficeReleasesTheBoss) {
  Seen seen;
  int lastClick = 0;
  perFlip = [&] {
    Watch(seen);
    if (seen.boss >= 0 && flips == seen.boss + 20) T::InjectQuit();
    if (seen.boss < 0 && flips - lastClick >= 80) {
      lastClick = flips;
      ClickDesign(400, 300);
      TapKey(platform::KEY_ESCAPE);
    }
  };
  EXPECT_EQ(RunFinaleEnding(h), 1);
  ASSERT_GE(seen.boss, 0);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(Boss::st.image, nullptr);
}

}  // namespace
}  // namespace endingtest
