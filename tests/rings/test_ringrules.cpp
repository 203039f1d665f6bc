// The ring puzzle's rules without a screen: wrap, solved test, button hit boxes, turns and presses.
#include <gtest/gtest.h>

#include <cmath>

#include "adventure/finalpuzzle.h"
#include "tests/modes/modes_fixture.h"

namespace {

TEST(RingRules, WrapBringsAnglesIntoRangeOnce) {
  const struct { float in, out; } cases[] = {{630, 270}, {405, 45}, {-45, 315}, {361, 1}, {360, 360}, {0, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(rings::Wrap(c.in), c.out) << c.in;
}

TEST(RingRules, SolvedNeedsEveryRingNearHome) {
  const struct { float a; bool solved; } cases[] = {{0, true},    {360, true},  {359.5f, true}, {9.5f, true},
                                                     {359, false}, {10, false},  {45, false},    {315, false}};
  for (const auto& c : cases) {
    std::array<float, 5> angle{123, 0, 360, 0, 360};
    angle[2] = c.a;
    EXPECT_EQ(rings::Solved(angle), c.solved) << c.a;
  }
  EXPECT_FALSE(rings::Solved({0, 270, 45, 135, 360}));  // the start, though ring 4 is home
}

class RingScreenTest : public modes::ModesTest {};

TEST_F(RingScreenTest, ButtonBandsIncludeTheirEdgesAndNotTheGaps) {
  const struct { float x, y; int button; } cases[] = {
      {676, 201, 1}, {711, 237, 1}, {694, 272, 2}, {694, 308, 2}, {694, 342, 3}, {694, 378, 3},
      {694, 250, 0}, {694, 320, 0}, {675, 219, 0}, {712, 219, 0}, {694, 379, 0}};
  for (const auto& c : cases) {
    const float mx = bv::video::display.ScreenLeft + c.x * bv::video::display.XScale;
    const float my = bv::video::display.ScreenTop + c.y * bv::video::display.YScale;
    EXPECT_EQ(rings::ButtonAt(mx, my), c.button) << c.x << "," << c.y;
  }
}

// Runs one whole press of button k at 17 ms frames: sink, turn, rise; wraps after every frame.
int Press(FinaleState& f, int k, std::array<float, 5>* solvedAt = nullptr) {
  f.ringButtonState[k] = 1;
  int frames = 0;
  do {
    rings::PressStep(f);
    if (f.turningButton != 0) rings::AdvanceTurn(f);
    for (int r = 1; r <= 4; ++r) f.ringAngle[r] = rings::Wrap(f.ringAngle[r]);
    ++frames;
  } while (f.ringButtonState[k] != 0 && frames < 1000);
  if (solvedAt) *solvedAt = f.ringAngle;
  return frames;
}

TEST_F(RingScreenTest, ThreeThreeTwoPressesSolveAndNoPrefixDoes) {
  FinaleState f;
  f.frameMs = 17.0f;
  f.ringAngle = {0, 270, 45, 135, 360};
  f.ringButtonScale = {1, 1, 1, 1};
  const int order[] = {3, 1, 2, 1, 2, 3, 2, 1};
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(rings::Solved(f.ringAngle)) << "after " << i << " presses";
    Press(f, order[i]);
    EXPECT_EQ(f.turningButton, 0);
    EXPECT_FLOAT_EQ(f.ringButtonScale[order[i]], 1.0f);
  }
  EXPECT_TRUE(rings::Solved(f.ringAngle));
  // Eight presses of one button bring every ring back.
  const auto before = f.ringAngle;
  for (int i = 0; i < 8; ++i) Press(f, 2);
  for (int r = 1; r <= 4; ++r) {
    const float d = std::fmod(std::fabs(f.ringAngle[r] - before[r]), 360.0f);
    EXPECT_LT(std::min(d, 360.0f - d), 0.05f) << r;
  }
}

TEST_F(RingScreenTest, ATurnNeverOvershootsAndClosesWithTheRest) {
  FinaleState f;
  f.frameMs = 17.0f;
  f.ringAngle = {0, 100, 100, 100, 100};
  f.turningButton = 2;
  int frames = 0;
  while (f.turningButton != 0 && frames < 500) {
    rings::AdvanceTurn(f);
    EXPECT_GE(f.turnAmount, -45.0f);
    ++frames;
  }
  EXPECT_EQ(frames, 133);  // 132 steps of 0.34 degrees, then the closing frame
  EXPECT_NEAR(f.ringAngle[1], 55.0f, 1e-3);
  EXPECT_NEAR(f.ringAngle[3], 100.0f, 1e-6);  // button 2 leaves ring 3 alone
  // A frame longer than the whole turn closes it at once.
  f.turningButton = 1;
  f.frameMs = 3000.0f;
  rings::AdvanceTurn(f);
  EXPECT_EQ(f.turningButton, 0);
  EXPECT_NEAR(f.ringAngle[4], 100.0f, 1e-3);
}

TEST_F(RingScreenTest, PressSinksInTwelveFramesThenStartsTheTurn) {
  FinaleState f;
  f.frameMs = 17.0f;
  f.ringButtonScale = {1, 1, 1, 1};
  f.ringButtonState[3] = 1;
  for (int i = 0; i < 11; ++i) rings::PressStep(f);
  EXPECT_NEAR(f.ringButtonScale[3], 0.813f, 1e-4);
  EXPECT_EQ(f.ringButtonState[3], 1);
  rings::PressStep(f);
  EXPECT_FLOAT_EQ(f.ringButtonScale[3], 0.8f);
  EXPECT_EQ(f.turningButton, 0);
  rings::PressStep(f);
  EXPECT_EQ(f.turningButton, 3);
}

}  // namespace
