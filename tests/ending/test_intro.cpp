// The campaign intro: caption card, the office dialogue walked by clicks, the skip bar, quitting,
// and the quest map playing it when a new campaign opens.
#include "adventure/intro.h"
#include "adventure/quest.h"
#include "ending_fixture.h"
#include "platform/random.h"

#include <vector>

namespace endingtest {
namespace {

using IntroTest = SceneTest;

TEST_F(IntroTest, CaptionTimesOutAndTheSkipBarEndsTheScene) {
  bool captionGold = false, bossShown = false;
  int skipAt = 330, endedAt = 0;
  T::InjectMouseMove(600, 500);
  perFlip = [&] {
    const harness::Mapping m = harness::VideoMapping();
    if (flips == 10) {
      Save("ending_intro_caption.png");
      captionGold = harness::PixelNear(session->frame(), harness::DesignX(3, m), harness::DesignY(3, m), 0xFBE055, 12) &&
                    harness::PixelNear(session->frame(), harness::DesignX(400, m), harness::DesignY(300, m), 0, 4);
    }
    if (flips == skipAt - 5) {
      bossShown = Boss::st.image != nullptr;
      Save("ending_intro_office.png");
    }
    if (flips == skipAt) ClickDesign(400, 10);
  };
  EXPECT_EQ(gameIntro(), 0);
  endedAt = flips;
  EXPECT_TRUE(captionGold);
  EXPECT_TRUE(bossShown);
  EXPECT_EQ(program.force_gexit, 0);
  EXPECT_EQ(Boss::st.image, nullptr);
  // About one second of fade-out after the skip.
  EXPECT_GT(endedAt, skipAt + 50);
  EXPECT_LT(endedAt, skipAt + 70);
}

// Hours or days into a session the scene runs frame for frame as at its start: the clock is
// kept in 64 bits, so the caption's wait, the boss's blinks and words and the fades keep their
// times, also across 2^31 and 2^32 ms (where a 32-bit count turns negative, then wraps).
TEST_F(IntroTest, FramesAndFadesAreTheSameLateInALongSession) {
  struct Run {
    int endedAt = 0;
    int64_t fadeOutMs = 0;
    std::vector<int> bossFrames;   // the portrait's frame at every flip
  };
  auto runAt = [&](int64_t base) {
    TearDown();
    SetUp();
    platform::SeedRnd(1357);
    T::SetVirtualTime(base);
    program.timer1 = platform::CreateTimer(60);
    flips = 0;
    Run r;
    int64_t skipMs = 0;
    const int skipAt = 330;
    T::InjectMouseMove(600, 500);
    perFlip = [&] {
      r.bossFrames.push_back(Boss::st.frame);
      if (flips == skipAt) {
        skipMs = T::VirtualTime();
        ClickDesign(400, 10);
      }
    };
    EXPECT_EQ(gameIntro(), 0);
    r.endedAt = flips;
    r.fadeOutMs = T::VirtualTime() - skipMs;
    return r;
  };
  const Run early = runAt(20000);
  EXPECT_GE(early.fadeOutMs, 1000);
  EXPECT_LE(early.fadeOutMs, 1100);
  // 4.7 hours, 2^30 ms (12.4 days); then across 2^31 and 2^32 ms while the caption waits (4 s in)
  // and while the boss speaks (5.2 s in).
  const int64_t k31 = int64_t(1) << 31, k32 = int64_t(1) << 32;
  for (int64_t base : {int64_t(17) * 1000 * 1000, int64_t(1) << 30, k31 - 4000, k31 - 5200, k32 - 4000, k32 - 5200}) {
    const Run late = runAt(base);
    EXPECT_EQ(late.endedAt, early.endedAt) << base;
    EXPECT_EQ(late.fadeOutMs, early.fadeOutMs) << base;
    EXPECT_EQ(late.bossFrames, early.bossFrames) << base;
  }
}

// A player who sees the intro a second time in one session (another new campaign) sees the first
// one again: the portrait left mid-word by a skip starts at rest, and blinks and speaks as before.
TEST_F(IntroTest, ASecondIntroInOneSessionPlaysAsTheFirst) {
  auto play = [&] {
    platform::SeedRnd(1357);
    program.timer1 = platform::CreateTimer(60);
    flips = 0;
    std::vector<int> boss;   // the portrait's state and frame at every flip
    T::InjectMouseMove(600, 500);
    perFlip = [&] {
      boss.push_back(Boss::st.state * 10 + Boss::st.frame);
      if (flips == 330) ClickDesign(400, 10);   // skipped while he speaks
    };
    EXPECT_EQ(gameIntro(), 0);
    return boss;
  };
  const std::vector<int> first = play();
  ASSERT_NE(first.back(), 0) << "the first intro must end with the portrait astir";
  EXPECT_EQ(play(), first);
}

TEST_F(IntroTest, ClicksBelowTheBarWalkThroughEveryLine) {
  int bossDuringLadyLine = -1, bossDuringHisLine = -1;
  perFlip = [&] {
    if (flips % 70 == 0) ClickDesign(400, 450);
    // Step 1 starts at flip 140; the lady settles by herself 48 frames later and speaks (step 2)
    // until the click at 210 hands the word to the boss (step 3).
    if (flips == 200) bossDuringLadyLine = Boss::st.state;
    if (flips == 205) Save("ending_intro_lady.png");
    if (flips == 215) bossDuringHisLine = Boss::st.state;
  };
  EXPECT_EQ(gameIntro(), 0);
  EXPECT_EQ(bossDuringLadyLine, 0);
  EXPECT_EQ(bossDuringHisLine, 1);
  // Caption, fade-in, steps 1 and 3..9 one click each (70 frames apart), then the fade-out.
  EXPECT_GT(flips, 650);
  EXPECT_LT(flips, 750);
  EXPECT_EQ(Boss::st.image, nullptr);
}

TEST_F(IntroTest, QuitRequestLeavesAtOnce) {
  session->quit(5);
  EXPECT_EQ(gameIntro(), 0);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_LT(flips, 10);
  EXPECT_EQ(Boss::st.image, nullptr);
}

TEST_F(IntroTest, ANewCampaignOpensWithTheIntro) {
  campaign.questLevel = 0;
  bool introSeen = false;
  perFlip = [&] {
    if (Boss::st.image) introSeen = true;
  };
  session->quit(20);
  DoQuest();
  EXPECT_TRUE(introSeen);
  EXPECT_EQ(program.Terminated, 1);
}

}  // namespace
}  // namespace endingtest
