// The clock and the 60 Hz tick on the virtual clock.
#include <gtest/gtest.h>

#include "platform/testhooks.h"
#include "platform/timer.h"

using namespace platform;

namespace {

class VirtualTimer : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseVirtualClock(true);
    test::SetVirtualTime(1000);
  }
  void TearDown() override {
    test::FailCreateTimer(false);
    test::UseVirtualClock(false);
  }
};

TEST_F(VirtualTimer, WaitsStepToTheNextTick) {
  TimerRef t = CreateTimer(60);
  ASSERT_TRUE(t);
  int64_t prev = test::VirtualTime();
  for (int i = 1; i <= 60; ++i) {
    EXPECT_EQ(WaitTimer(t), 1);
    int64_t step = test::VirtualTime() - prev;
    EXPECT_TRUE(step == 16 || step == 17) << "wait " << i << " took " << step;
    prev = test::VirtualTime();
  }
  EXPECT_EQ(test::VirtualTime(), 2000);  // 60 ticks make one second exactly
  EXPECT_EQ(TimerTicks(t), 60);
}

TEST_F(VirtualTimer, MissedTicksComeAtOnceAndAreNotQueued) {
  TimerRef t = CreateTimer(60);
  WaitTimer(t);
  test::AdvanceVirtualTime(250);  // a long reload
  int64_t now = test::VirtualTime();
  EXPECT_EQ(WaitTimer(t), 15);
  EXPECT_EQ(test::VirtualTime(), now);  // no waiting
  EXPECT_EQ(WaitTimer(t), 1);           // one wait consumed them all
  EXPECT_GT(test::VirtualTime(), now);
  StopTimer(t);
  EXPECT_EQ(WaitTimer(t), 0);
}

TEST_F(VirtualTimer, ClockValuesNearWrapPoints) {
  for (int64_t start : {(int64_t{1} << 24) + 3, (int64_t{1} << 30) + 1, (int64_t{1} << 31) - 5}) {
    test::SetVirtualTime(start);
    EXPECT_EQ(MilliSecs64(), start);
    TimerRef t = CreateTimer(60);
    int64_t prev = MilliSecs64();
    for (int i = 0; i < 3; ++i) {
      WaitTimer(t);
      // The 32-bit difference, taken modulo 2^32 as the readings wrap.
      auto frame = static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) - static_cast<uint32_t>(prev));
      EXPECT_TRUE(frame == 16 || frame == 17) << start;
      prev = MilliSecs64();
    }
    Delay(250);
    EXPECT_EQ(MilliSecs64(), prev + 250);
  }
  test::SetVirtualTime((int64_t{1} << 31) + 5);
  EXPECT_EQ(MilliSecs(), INT32_MIN + 5);  // a 32-bit count past 2^31
}

TEST_F(VirtualTimer, NullTimerOnlyWhenAsked) {
  test::FailCreateTimer(true);
  EXPECT_FALSE(CreateTimer(60));
  EXPECT_EQ(WaitTimer(nullptr), 0);
  StopTimer(nullptr);
  EXPECT_EQ(TimerTicks(nullptr), 0);
  test::FailCreateTimer(false);
  EXPECT_TRUE(CreateTimer(60));
}

TEST_F(VirtualTimer, ClockSetBackRestartsTheTick) {
  TimerRef t = CreateTimer(60);
  WaitTimer(t);
  test::SetVirtualTime(10);
  EXPECT_EQ(WaitTimer(t), 1);
  EXPECT_EQ(test::VirtualTime(), 27);
}

TEST(RealClock, MonotonicFromProgramStart) {
  test::UseVirtualClock(false);
  int64_t a = MilliSecs64();
  EXPECT_GE(a, 0);
  EXPECT_LT(a, int64_t{1} << 31);  // counted from program start, not system start
  Delay(2);
  EXPECT_GE(MilliSecs64(), a);
  TimerRef t = CreateTimer(60);
  EXPECT_GE(WaitTimer(t), 1);
}

}  // namespace
