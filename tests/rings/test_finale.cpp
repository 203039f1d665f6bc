// Step 70 on the quest map and the finale, run headless on the virtual clock with scripted clicks.
#include <gtest/gtest.h>

#include "adventure/finalpuzzle.h"
#include "shell/globals.h"
#include "tests/queststeps/queststeps_fixture.h"
#include "tests/support/archive_screens.h"

namespace {

class FinaleTest : public queststeps::QuestStepsTest {
 protected:
  void SetUp() override {
    QuestStepsTest::SetUp();
    campaign.questLevel = 70;
  }
  // Clicks at design points on frames counted from now; saves named frames as PNG.
  void Script(std::vector<std::tuple<int, float, float>> clicks, std::vector<std::pair<int, std::string>> saves = {}) {
    const int base = session.frames();
    // The pointer comes to each spot a few frames ahead of its click, as a hand does.
    for (auto& [n, x, y] : clicks) {
      session.moveDesign(base + n - 3, x, y);
      session.clickDesign(base + n, x, y);
    }
    hook = [this, base, saves](const platform::test::FrameInfo& fi) {
      for (auto& [n, name] : saves)
        if (fi.index == base + n) session.saveFrame(std::string(TEST_BUILD_DIR) + "/" + name);
    };
  }
  // The narrations end on clicks; the puzzle starts after frame 300.
  static constexpr int kPuzzle = 320;
};

TEST_F(FinaleTest, UncoversThePictureThenSpeaksItsLines) {
  q.stepPhase = 2;
  q.pictureHidden = 239.0f;
  q.pictureAlpha = 0.0f;
  Frames(60);
  EXPECT_EQ(q.stepPhase, 2);
  EXPECT_FLOAT_EQ(q.pictureHidden, -1.0f);
  EXPECT_FLOAT_EQ(q.pictureAlpha, 1.0f);
  Frames(1);
  EXPECT_EQ(q.stepPhase, 3);
  Frames(3);
  EXPECT_GT(q.typedPos, 0);
  Click(300, 300);
  Frames(1);
  EXPECT_EQ(q.stepPhase, 4);
  Click(300, 300);
  Frames(1);
  EXPECT_EQ(q.stepPhase, 5);
  EXPECT_EQ(q.ladyTalking, 0);
  Frames(10);
  EXPECT_FLOAT_EQ(q.pictureHidden, 40.0f);
  Click(300, 300);  // skips the rest of the covering
  Frames(1);
  EXPECT_EQ(q.stepPhase, 6);
  EXPECT_EQ(q.typedPos, 0);
  EXPECT_EQ(q.ladyTalking, 1);
}

TEST_F(FinaleTest, StartSkipsToThePuzzleOnlyInThePictureLines) {
  for (int phase : {3, 4, 5, 6}) {
    q.stepPhase = phase;
    Click(680, 395);
    Frames(1);
    EXPECT_EQ(q.stepPhase, 7) << phase;  // in phase 6 Start is an ordinary click, which also starts it
    EXPECT_EQ(q.exitQuest, 0);
  }
  q.stepPhase = 3;
  Click(680, 440);  // Exit
  Frames(1);
  EXPECT_EQ(q.exitQuest, 1);
  EXPECT_EQ(q.stepPhase, 3);
}

TEST_F(FinaleTest, QuitButtonLeavesWithZeroAndTheMapOffersTheRetryLine) {
  Script({{70, 300, 300}, {300, 300, 300}, {kPuzzle + 10, 100, 540}}, {{kPuzzle, "rings_puzzle.png"}});
  q.stepPhase = 7;
  Frames(1);
  EXPECT_EQ(program.force_gexit, 0);
  EXPECT_EQ(q.exitQuest, 0);
  EXPECT_EQ(campaign.questLevel, 70);
  EXPECT_EQ(q.stepPhase, 8);
  Frames(100);
  EXPECT_EQ(q.stepPhase, 8);
  Frames(1);
  EXPECT_EQ(q.stepPhase, 9);
  EXPECT_EQ(q.typedPos, 0);
  EXPECT_EQ(q.ladyTalking, 1);
  Click(680, 395);  // Start counts as a plain click here: the puzzle starts again
  Frames(1);
  EXPECT_EQ(q.stepPhase, 7);
}

TEST_F(FinaleTest, AQuitRequestBeforeTheSolveKeepsStepSeventy) {
  session.quit(session.frames() + 150);
  q.stepPhase = 7;
  Frames(1);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(q.exitQuest, 1);
  EXPECT_EQ(campaign.questLevel, 70);
}

// The clicks past the chamber's picture and line, then from puzzleFrame the button presses that
// solve the rings; the frame after the last press.
int SolvingClicks(std::vector<std::tuple<int, float, float>>& clicks, int puzzleFrame) {
  clicks = {{70, 300, 300}, {300, 300, 300}};
  const float buttonY[] = {0, 219, 289, 359};
  const int order[] = {1, 1, 1, 2, 2, 2, 3, 3};
  int at = puzzleFrame;
  for (int k : order) {
    clicks.push_back({at, 694, buttonY[k]});
    at += 180;
  }
  return at;
}

TEST_F(FinaleTest, SolvingCrumblesTheChamberAndFinishesTheCampaign) {
  std::vector<std::tuple<int, float, float>> clicks;
  const int at = SolvingClicks(clicks, kPuzzle);
  const int story = at + 360;
  clicks.push_back({story + 20, 300, 300});  // ends the story line; the ending follows
  Script(clicks, {{kPuzzle + 60, "rings_turning.png"}, {at + 120, "rings_crumbling.png"}, {story, "rings_story.png"}});
  session.quit(session.frames() + story + 40);  // leave the ending at once
  q.stepPhase = 7;
  Frames(1);
  EXPECT_EQ(q.exitQuest, 1);
  EXPECT_EQ(campaign.questLevel, 999);
}

// A quit request while the story line waits for its click, after the solve: the finished campaign
// and the trophy that opens the blitz challenges are recorded together.
TEST_F(FinaleTest, AQuitAtTheStoryLineKeepsTheFinishAndTrophyFive) {
  std::vector<std::tuple<int, float, float>> clicks;
  const int at = SolvingClicks(clicks, kPuzzle);
  Script(clicks);
  session.quit(session.frames() + at + 400);   // the story line is up and waits
  curPlayer->achUnlocked[5] = 0;
  q.stepPhase = 7;
  Frames(1);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(q.exitQuest, 1);
  EXPECT_EQ(campaign.questLevel, 999);
  EXPECT_EQ(curPlayer->achUnlocked[5], 1);
}

TEST_F(FinaleTest, SevenPressesNeverSolve) {
  std::vector<std::tuple<int, float, float>> clicks = {{70, 300, 300}, {300, 300, 300}};
  int at = kPuzzle;
  for (int k : {1, 1, 1, 2, 2, 2, 3}) {
    clicks.push_back({at, 694, k == 1 ? 219.0f : k == 2 ? 289.0f : 359.0f});
    at += 180;
  }
  clicks.push_back({at + 100, 100, 540});  // Quit
  Script(clicks);
  EXPECT_EQ(finalPuzzle(q.questMusic), 0);
  EXPECT_EQ(program.force_gexit, 0);
}

// The chamber's picture damaged in the archive: a plain black chamber stands in, with the round
// opening through which the pit and the rings still show; the place beside it that the pointer
// crossed holds nothing of it.
TEST_F(FinaleTest, AChamberLeftOutIsPlainBlackAroundTheOpening) {
  const std::string file = session.root() + "/damaged.dat";
  std::string saved;
  ASSERT_NO_FATAL_FAILURE(testsupport::UseDamagedArchive(file, {"data/bgs/ringpuzzle.png"}, saved));
  platform::test::ClearOutputs();
  Script({{70, 300, 300}, {300, 300, 300}, {kPuzzle + 60, 100, 540}});   // through the narrations; Quit
  const int base = session.frames();
  session.moveDesign(base + kPuzzle + 20, 40, 300);
  session.moveDesign(base + kPuzzle + 30, 100, 470);
  size_t beside = 1, pointer = 0, pit = 0;
  hook = [&](const platform::test::FrameInfo& f) {
    const platform::PixmapRef p = session.frame();
    auto notBlack = [&](float x0, float y0, float x1, float y1) {
      size_t n = 0;
      for (int y = DY(y0); y < DY(y1); ++y)
        for (int x = DX(x0); x < DX(x1); ++x) n += harness::PixelRGB(p, x, y) != 0;
      return n;
    };
    if (f.index == base + kPuzzle + 25) pointer = notBlack(35, 295, 60, 320);
    if (f.index == base + kPuzzle + 35) {
      beside = notBlack(20, 280, 80, 340);
      pit = notBlack(300, 200, 500, 400);
    }
  };
  EXPECT_EQ(finalPuzzle(q.questMusic), 0);
  program.dataPath = saved;
  EXPECT_EQ(platform::test::ErrorOutput(), "Tessaroon: data/bgs/ringpuzzle.png in " + file +
                                  " is damaged or cannot be read; the picture is left out\n");
  EXPECT_GT(pointer, 0u);
  EXPECT_EQ(beside, 0u);
  EXPECT_GT(pit, 1000u);
}

}  // namespace
