// The window sent away and brought back in the middle of a board: the game is suspended now, the
// window returns after a while of the virtual clock, and a moment later Escape is tapped, which
// closes the pause menu the return opens.
#pragma once
#include <cstdint>

#include "platform/input.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

namespace testsupport {

// Suspends at once (now: the virtual time it happens); the window is back at now + away and Escape
// goes down and up at now + away + escapeAfter.
inline void AwayThenEscape(harness::Session& session, int64_t now, int64_t away, int64_t escapeAfter) {
  namespace T = platform::test;
  T::InjectSuspend(true);
  session.atTime(now + away, [] { T::InjectSuspend(false); });
  session.atTime(now + away + escapeAfter, [] {
    T::InjectKey(platform::KEY_ESCAPE, true);
    T::InjectKey(platform::KEY_ESCAPE, false);
  });
}

}  // namespace testsupport
