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

// Which displays a screen waits for after a suspension before it goes on.
enum class ReturnWait {
  FullScreenOnly,   // a window is not waited for: the screen goes on while it is still away
  WindowToo,        // a window is waited for as well as a full screen
};

// Waits while the application is suspended (the window away, the game's screen stopped), as `wait`
// asks: until the window is back, then a full-screen display is opened again; or at once on a quit
// request, which stays pending for the loop that ends on it (the display left as it is), so that a
// logout's SIGTERM reaches the normal end while the window is still away.
void WaitForReturn(ReturnWait wait);
