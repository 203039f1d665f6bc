// A screen's music across an application suspension: the edge logic every modal loop shares.
#pragma once
#include "platform/input.h"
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
