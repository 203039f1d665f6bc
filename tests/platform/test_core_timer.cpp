// The clock and the 60 Hz tick on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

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

// The awake clock leaves out a stretch with no frame, tick or sleep far longer than any frame, but
// for one frame's time; it never goes back, and the program's own waits count whole.
TEST_F(VirtualTimer, AwakeClockLeavesOutStretchesTheProgramDidNotRun) {
  enum Op { Mark, Jump, Sleep, Read };
  struct Step {
    Op op;
    int64_t ms = 0;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int64_t awake;   // awake ms from the start to the last read
  } cases[] = {
      {"no mark yet: a jump counts whole", {{Jump, 600000}, {Read}}, 600000},
      {"a jump after a frame counts one frame", {{Mark}, {Jump, 600000}, {Read}}, kRunGapCountsMs},
      {"the longest whole stretch", {{Mark}, {Jump, kRunGapMs}, {Read}}, kRunGapMs},
      {"seen at the next frame", {{Mark}, {Jump, 40000}, {Mark}, {Jump, 10}, {Read}}, kRunGapCountsMs + 10},
      {"taken out once", {{Mark}, {Jump, 40000}, {Read}, {Jump, 10}, {Read}, {Mark}, {Read}},
       kRunGapCountsMs + 10},
      // Read 1.5 s into a frame, then stopped: the clock goes on from the last reading.
      {"never back", {{Mark}, {Jump, 1500}, {Read}, {Jump, 40000}, {Read}}, 1500 + kRunGapCountsMs},
      {"sleeps of the program's own", {{Mark}, {Sleep, 250}, {Sleep, 250}, {Sleep, 250}, {Sleep, 250},
                                       {Sleep, 250}, {Sleep, 250}, {Sleep, 250}, {Sleep, 250}, {Sleep, 250},
                                       {Read}},
       2250},
      {"one long sleep of its own", {{Mark}, {Sleep, 5000}, {Read}}, 5000},
      {"stopped in a sleep", {{Mark}, {Sleep, 100}, {Jump, 40000}, {Read}}, 100 + kRunGapCountsMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SetVirtualTime(1000);
    const int64_t start = AwakeMilliSecs64();
    int64_t last = start;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Mark: MarkRun(); break;
        case Jump: test::AdvanceVirtualTime(s.ms); break;
        case Sleep: Delay(static_cast<int>(s.ms)); break;
        case Read: {
          const int64_t now = AwakeMilliSecs64();
          EXPECT_GE(now, last);
          last = now;
          break;
        }
      }
    }
    EXPECT_EQ(last - start, c.awake);
  }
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
