// The clock, the software 60 Hz tick and sleeps. The clock counts from program start on the
// monotonic clock; under the test harness it is a virtual clock that waits advance instantly.
#include "platform/timer.h"

#include <chrono>
#include <thread>

#include "platform/input.h"
#include "platform/sdl_backend.h"
#include "platform/testhooks.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point& ProgramStart() {
  static const Clock::time_point start = Clock::now();
  return start;
}
// Taken during static initialisation so the count starts with the program.
[[maybe_unused]] const Clock::time_point& startAnchor = ProgramStart();

struct VirtualState {
  bool on = false;
  int64_t now = 0;
  int flipCost = 0;
  int pollStep = 0;
  bool failTimer = false;
};
VirtualState& V() {
  static VirtualState v;
  return v;
}

// What the awake clock has left out: the time of the gaps, and the last mark and reading it compares with.
struct AwakeState {
  bool marked = false;     // no gap is seen before the first mark
  int64_t lastMark = 0;
  int64_t lastSeen = 0;    // the latest clock value a mark or a reading saw
  int64_t slept = 0;
};
AwakeState& A() {
  static AwakeState a;
  return a;
}

// Takes a stretch since the last mark that is far longer than any frame out of the awake clock,
// but for one frame's time, counted from the last value seen (so the awake clock never goes back).
void TakeGap(int64_t now) {
  AwakeState& a = A();
  if (a.marked && now - a.lastMark > kRunGapMs) {
    const int64_t gap = now - a.lastSeen - kRunGapCountsMs;
    if (gap > 0) a.slept += gap;
    a.lastMark = now;
  }
  if (now > a.lastSeen) a.lastSeen = now;
}

int64_t RealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ProgramStart()).count();
}

// First clock value at which tick k of a timer started at start has come.
int64_t TickTime(const Timer& t, int64_t k) {
  return t.startMs + (k * 1000 + t.hz - 1) / t.hz;
}

int64_t TicksAt(const Timer& t, int64_t now) {
  if (now <= t.startMs) return 0;
  return (now - t.startMs) * t.hz / 1000;
}

}  // namespace

int64_t MilliSecs64() { return V().on ? V().now : RealMs(); }

int MilliSecs() { return static_cast<int>(static_cast<uint32_t>(MilliSecs64())); }

int64_t AwakeMilliSecs64() {
  const int64_t now = MilliSecs64();
  TakeGap(now);
  return now - A().slept;
}

int AwakeMilliSecs() { return static_cast<int>(static_cast<uint32_t>(AwakeMilliSecs64())); }

void MarkRun() {
  const int64_t now = MilliSecs64();
  TakeGap(now);
  A().marked = true;
  A().lastMark = now;
}

void Delay(int ms) {
  if (ms <= 0) return;
  MarkRun();
  // The sleep is the program's own: a stretch without a mark counts from its end.
  AwakeState& a = A();
  a.lastMark += ms;
  if (a.lastSeen < a.lastMark) a.lastSeen = a.lastMark;
  if (V().on) {
    V().now += ms;
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  MarkRun();
}

TimerRef CreateTimer(int hz) {
  if (V().failTimer) return nullptr;
  auto t = std::make_shared<Timer>();
  t->hz = hz > 0 ? hz : 60;
  t->startMs = MilliSecs64();
  return t;
}

int WaitTimer(const TimerRef& t) {
  if (!t || t->stopped) return 0;
  MarkRun();
  int64_t now = MilliSecs64();
  if (now < TickTime(*t, t->consumedTicks)) {
    // The virtual clock was set back: count ticks afresh from here.
    t->startMs = now;
    t->consumedTicks = 0;
  }
  int64_t come = TicksAt(*t, now) - t->consumedTicks;
  if (come < 1) {
    int64_t next = TickTime(*t, t->consumedTicks + 1);
    if (V().on) {
      V().now = next;
      PollSystem();
    } else {
      for (;;) {
        PollSystem();
        int64_t left = next - RealMs();
        if (left <= 0) break;
        // The system's events are taken as they come while we wait.
        detail::WaitForSystemEvent(int(left));
      }
    }
    now = MilliSecs64();
    come = TicksAt(*t, now) - t->consumedTicks;
    if (come < 1) come = 1;
  } else {
    PollSystem();
  }
  t->consumedTicks += come;
  MarkRun();
  return come > INT32_MAX ? INT32_MAX : static_cast<int>(come);
}

void StopTimer(const TimerRef& t) {
  if (t) t->stopped = true;
}

int TimerTicks(const TimerRef& t) {
  if (!t) return 0;
  int64_t n = TicksAt(*t, MilliSecs64());
  return n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
}

namespace test {

// A clock switched or set anew starts the awake clock afresh: equal to the clock, no mark yet.
void UseVirtualClock(bool on) {
  V().on = on;
  A() = {};
}
bool VirtualClock() { return V().on; }
void SetVirtualTime(int64_t ms) {
  V().now = ms;
  A() = {};
}
int64_t VirtualTime() { return V().now; }
void AdvanceVirtualTime(int64_t ms) {
  if (ms > 0) V().now += ms;
}
void SetFlipCost(int ms) { V().flipCost = ms < 0 ? 0 : ms; }
void SetPollStep(int ms) { V().pollStep = ms < 0 ? 0 : ms; }
int FlipCost() { return V().flipCost; }
int PollStep() { return V().pollStep; }
void FailCreateTimer(bool fail) { V().failTimer = fail; }

}  // namespace test
}  // namespace platform
