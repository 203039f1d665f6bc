// The finale after the chamber collapse, run whole: the phases in order, the trophy, the campaign
// recorded as finished, and quit requests at several points.
#include "adventure/credits.h"
#include "adventure/ending.h"
#include "adventure/intro.h"
#include "ending_fixture.h"
#include "platform/font.h"

namespace endingtest {
namespace {

class FinaleTest : public SceneTest {
 public:
  void SetUp() override {
    SceneTest::SetUp();
    h.music = Sound::Load(dataPath + "data/music/song01.ogg", 3, 1, 0.8f, 1.0f);
    h.chamberImage = platform::LoadImage(dataPath + "data/bgs/ringpuzzle.png", 3);
    platform::SetImageHandle(h.chamberImage, 400, 300);
    h.holeImage = platform::LoadImage(dataPath + "data/bgs/ringhole.png", 3);
    platform::SetImageHandle(h.holeImage, 202, 202);
    h.dialogImage = platform::LoadImage(dataPath + "data/gui/questDialog1.png", -1);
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
    mark(seen.credits, !Credits::list.empty());
    mark(seen.boss, Boss::image != nullptr);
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
      Press(400, 300);
      Escape();
    }
  };
  EXPECT_EQ(RunFinaleEnding(h), 1);
  ASSERT_GE(seen.white, 0);
  EXPECT_LT(seen.white, seen.trophy);
  EXPECT_LT(seen.trophy, seen.credits);
  EXPECT_LT(seen.credits, seen.boss);
  EXPECT_EQ(curPlayer->curQuest, 999);
  EXPECT_GE(curPlayer->achUnlocked[5], 1);
  EXPECT_EQ(force_gexit, 0);
  EXPECT_EQ(Boss::image, nullptr);
  EXPECT_EQ(platform::GetImageFont(), h.dialogFont);
  // The last frame shown is black.
  EXPECT_TRUE(harness::PixelNear(session->frame(), 400, 300, 0x000000, 4));
}

TEST_F(FinaleTest, QuitDuringTheZoomLeavesWithoutTheTrophy) {
  session->quit(30);
  EXPECT_EQ(RunFinaleEnding(h), 1);
  EXPECT_EQ(force_gexit, 1);
  EXPECT_EQ(curPlayer->achUnlocked[5], 0);
  EXPECT_EQ(curPlayer->curQuest, 0);   // the quest map records the finish from the result
  EXPECT_LT(flips, 40);
}

TEST_F(FinaleTest, QuitInsideTheTrophyRoomEndsTheFinale) {
  Seen seen;
  bool quitSent = false;
  perFlip = [&] {
    Watch(seen);
    if (seen.trophy < 0 && flips % 80 == 0) Press(400, 300);
    if (seen.trophy >= 0 && !quitSent) {
      quitSent = true;
      T::InjectQuit();
    }
  };
  EXPECT_EQ(RunFinaleEnding(h), 1);
  EXPECT_TRUE(quitSent);
  EXPECT_EQ(force_gexit, 1);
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
      Press(400, 300);
      Escape();
    }
  };
  EXPECT_EQ(RunFinaleEnding(h), 1);
  ASSERT_GE(seen.boss, 0);
  EXPECT_EQ(force_gexit, 1);
  EXPECT_EQ(Boss::image, nullptr);
}

}  // namespace
}  // namespace endingtest
