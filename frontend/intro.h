// The maker's logo splash: one picture on black that fades in, holds (a click ends the hold once
// half of it has passed) and fades out. The title screen shows it once per run.
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"
#include "shell/sound.h"

// Loads imageFile and runs the splash centred with its fade-out; the picture is released on return.
// sound (the title music, may be null) is paused while the application is suspended. 0.
int32_t Intro(const std::string& imageFile, int32_t holdTime, const SoundRef& sound);

// The splash loop: fade in, hold for holdTime ms, and (fadeOut non-zero) fade out to black. centered
// non-zero centres the picture in the design space, else its corner is the play area's. A quit
// request sets force_gexit and ends the running phase after its frame, skipping the rest. 0.
int32_t IntroImg(const platform::ImageRef& splashImage, int32_t fadeOut, int32_t holdTime,
                 const SoundRef& sound, int32_t centered);
