// The title birds: the flock's limit, a new bird's place and flight values, the flap cycle, and
// leaving over the top.
#include "frontend/title_birds.h"

#include "platform/draw.h"
#include "platform/random.h"
#include "title_fixture.h"

namespace titletest {
namespace {

class BirdTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    T::SetVirtualTime(50000);
    tBird::Load();
  }
  void TearDown() override {
    tBird::free();
    TitleTest::TearDown();
  }
  static std::vector<std::shared_ptr<tBird>> Birds() { return tBird::st.list->items(); }
};

TEST_F(BirdTest, NewBirdsStartRightOfThePlayAreaAndTheFlockStopsAtFive) {
  Open(1066, 600);   // play area 133..933
  for (int i = 0; i < 3; ++i) tBird::add();
  ASSERT_EQ(tBird::st.list->count(), 3);
  for (int i = 0; i < 4; ++i) tBird::add();
  ASSERT_EQ(tBird::st.list->count(), 5);
  const uint64_t draws = platform::RandomDraws();
  tBird::add();
  EXPECT_EQ(tBird::st.list->count(), 5);
  EXPECT_EQ(platform::RandomDraws(), draws);

  for (const auto& b : Birds()) {
    const float offset = b->x - 933.0f;
    EXPECT_GE(offset, 0.0f);
    EXPECT_LE(offset, 50.0f);
    EXPECT_EQ(offset, static_cast<float>(static_cast<int>(offset)));
    EXPECT_GE(b->y, 0.0f);
    EXPECT_LE(b->y, 150.0f);
    EXPECT_GT(b->xSpeed, -0.8f);
    EXPECT_LE(b->xSpeed, -0.4f);
    EXPECT_GT(b->ySpeed, -0.3f);
    EXPECT_LE(b->ySpeed, -0.2f);
    EXPECT_GE(b->scale, 0.4f);
    EXPECT_LT(b->scale, 0.8f);
    EXPECT_FLOAT_EQ(b->alpha, 0.6f * b->scale);
    EXPECT_GE(b->angle, -15.0f);
    EXPECT_LT(b->angle, 0.0f);
    EXPECT_EQ(b->state, 0);
    EXPECT_GE(b->timer - 50000, 0);
    EXPECT_LE(b->timer - 50000, 3000);
  }
}

TEST_F(BirdTest, ABirdAboveTheTopIsDroppedAndTheNextStillFlies) {
  tBird::add();
  tBird::add();
  auto first = Birds()[0], second = Birds()[1];
  first->y = -16.9f;   // moves past -17 in this call
  first->ySpeed = -0.3f;
  first->x = -500;     // far off to the left: only the height counts
  second->x = 100;
  second->y = 100;
  const float y2 = second->y + second->ySpeed * 0.75f;
  platform::SetAlpha(0.3f);
  tBird::update();
  ASSERT_EQ(tBird::st.list->count(), 1);
  EXPECT_EQ(Birds()[0], second);
  EXPECT_FLOAT_EQ(second->y, y2);
  float sx, sy;
  platform::GetScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(platform::GetAlpha(), 1.0f);
  EXPECT_EQ(platform::GetRotation(), 0.0f);
}

TEST_F(BirdTest, FlapShowsFramesOneTwoOneThenGlides) {
  tBird::add();
  auto b = Birds()[0];
  b->y = 100;
  b->timer = platform::MilliSecs64() - 1;   // the flap is due
  // Milliseconds passed before each call, and the frame and step after it.
  const struct { int ms, curFrame, animFrame, state; } steps[] = {
      {0, 1, 1, 1},                   // the flap begins
      {35, 1, 1, 1}, {1, 1, 2, 1},    // more than 35 ms: step 1 (steers)
      {36, 2, 3, 1},                  // step 2 (steers, and the next wait is 50 ms longer)
      {80, 2, 3, 1}, {6, 1, 4, 1},    // more than 85 ms: step 3
      {36, 0, 4, 0},                  // step 4: gliding again
  };
  for (const auto& s : steps) {
    T::AdvanceVirtualTime(s.ms);
    tBird::update();
    EXPECT_EQ(b->curFrame, s.curFrame) << s.ms;
    EXPECT_EQ(b->animFrame, s.animFrame) << s.ms;
    EXPECT_EQ(b->state, s.state) << s.ms;
  }
  EXPECT_GE(b->timer - platform::MilliSecs64(), 0);
  EXPECT_LE(b->timer - platform::MilliSecs64(), 3000);
  EXPECT_LT(b->xSpeed, 0.0f);
  EXPECT_LT(b->ySpeed, 0.0f);
}

}  // namespace
}  // namespace titletest
