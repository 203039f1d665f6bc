// Scripted steps for the screen fixtures: each step runs in one frame of the screen, in order; a
// waiting step holds the line until its condition holds. Fixtures take it as a base class and run
// the next step from their frame hook.
#pragma once
#include <deque>
#include <functional>
#include <utility>

namespace testsupport {

struct StepScript {
  // Each step runs in one frame, after it is shown and before its clicks are read.
  void Then(std::function<void()> step) { steps.push_back(std::move(step)); }
  // Frames pass until cond holds; then runs in the frame that sees it.
  void WaitUntil(std::function<bool()> cond, std::function<void()> then) {
    steps.push_back(Waiting(std::move(cond), std::move(then)));
  }
  // A step that runs then once cond holds, else puts a fresh copy of itself first in line (a copy
  // and not itself, so no step keeps itself alive).
  std::function<void()> Waiting(std::function<bool()> cond, std::function<void()> then) {
    return [this, cond, then] {
      if (cond()) then();
      else steps.push_front(Waiting(cond, then));
    };
  }
  // Runs the next step, if any is left; whether one was.
  bool RunNextStep() {
    if (steps.empty()) return false;
    auto step = std::move(steps.front());
    steps.pop_front();
    step();
    return true;
  }

  std::deque<std::function<void()>> steps;
};

}  // namespace testsupport
