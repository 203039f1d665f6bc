// The clock, the 60 Hz timer and sleeps. Under the test harness the clock is virtual.
// Beside the clock, the awake clock: the same time less the stretches in which the program did not
// run (the process stopped, the machine asleep). Frames, ticks and sleeps mark the program's run; a
// stretch with no mark far longer than any frame counts as one frame's time on the awake clock.
#pragma once
#include "platform/types.h"

namespace platform {

class Timer {
 public:
  virtual ~Timer() = default;
  int hz = 60;
  int64_t startMs = 0;
  int64_t consumedTicks = 0;
  bool stopped = false;
};

TimerRef CreateTimer(int hz);
int WaitTimer(const TimerRef& t);
void StopTimer(const TimerRef& t);
int TimerTicks(const TimerRef& t);
int MilliSecs();          // since program start (monotonic), 32-bit
int64_t MilliSecs64();
// The awake clock (ms): never behind its last reading, equal to the clock while the program runs
// without a gap. Read and marked on the program's own thread only.
int64_t AwakeMilliSecs64();
int AwakeMilliSecs();     // the same, 32-bit
// A mark of the program's run (each flip of a frame; ticks and sleeps mark themselves).
void MarkRun();
// The longest stretch with no mark that still counts whole, and what a longer one counts (ms).
inline constexpr int64_t kRunGapMs = 2000;
inline constexpr int64_t kRunGapCountsMs = 17;
void Delay(int ms);

}  // namespace platform
