// The trophy sparkle: still glints that flash and fade, a burst every 350 ms, shown over a trophy
// button while a trophy waits to be seen (title, level select and quest map share it).
#pragma once
#include "shell/particles.h"

// A new emitter at (x, y) in display pixels, not yet started.
tEmitterRef MakeTrophySparkle(float x, float y);
