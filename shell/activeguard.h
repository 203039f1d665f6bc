// Points a screen's inspection pointer (what tests read of the running screen) at the screen for as
// long as it runs, and clears it however the run ends, an exception included.
#pragma once

template <typename P>
class ActiveGuard {
 public:
  ActiveGuard(P& slot, P screen) : slot_(slot) { slot_ = screen; }
  ~ActiveGuard() { slot_ = nullptr; }
  ActiveGuard(const ActiveGuard&) = delete;
  ActiveGuard& operator=(const ActiveGuard&) = delete;

 private:
  P& slot_;
};
