// Loading the shared fonts, images, banners and sounds at start-up (LoadGraphics, then LoadAudio) and
// releasing them at shut-down (ReleaseAudio, then FreeGraphics).
#pragma once
#include <cstdint>

#include "shell/assets.h"

int32_t LoadGraphics();
int32_t FreeGraphics();
int32_t LoadAudio();
int32_t ReleaseAudio();
