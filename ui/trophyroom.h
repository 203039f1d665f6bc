// The trophy room: a modal screen of the won trophies, opened from the level-select screen and the
// title screen. The caller's music plays on under it; a quit request seen there sets force_gexit.
#pragma once
#include <cstdint>

#include "shell/sound.h"

// Runs the room until the player leaves it or a quit request comes. Frees every particle emitter
// on entry and on exit. Always 0.
int32_t TrophyRoom(const SoundRef& music);
