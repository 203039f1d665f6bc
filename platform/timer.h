// The clock, the 60 Hz timer and sleeps. Under the test harness the clock is virtual.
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
void Delay(int ms);

}  // namespace platform
