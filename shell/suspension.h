// A screen's music across an application suspension (the edge logic every modal loop shares), and
// the wait for the window's return.
#pragma once
#include "platform/input.h"
#include "platform/timer.h"
#include "shell/globals.h"
#include "shell/sound.h"

// Follows the application's suspension for a screen's music: paused when a suspension begins (with
// everyFrame, in every suspended frame), resumed once when it ends; keeps `suspended` in step.
// True while the application is suspended.
inline bool FollowSuspension(const SoundRef& music, bool everyFrame = false) {
  if (platform::AppSuspended()) {
    if (program.suspended == 0 || everyFrame) Sound::Pause(music);
    program.suspended = 1;
    return true;
  }
  if (program.suspended != 0) Sound::Resume(music);
  program.suspended = 0;
  return false;
}

// Waits while the application is suspended (the window away, the game's screen stopped): until the
// window is back (true), or at once on a quit request (false), which stays pending for the loop that
// ends on it, so that a logout's SIGTERM reaches the normal end while the window is still away.
inline bool WaitForReturn() {
  while (platform::AppSuspended()) {
    if (platform::QuitPending()) return false;
    platform::Delay(250);
  }
  return true;
}
