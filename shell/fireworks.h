// Victory fireworks over the summary of a cleared board: bursts of coloured sparks with a soft flash
// and firework sounds. Each burst is two or three self-removing emitters owned by ParticleSystem.
#pragma once
#include <cstdint>

#include "platform/types.h"

extern int32_t glowsize;              // side of the glow and star images (32)
extern int32_t glowhalf;              // radius of the glow (16)
extern platform::ImageRef glow;       // white radial glow, handle at its centre
extern platform::PixmapRef fwpixmap;  // the glow's pixels as written at start-up
extern platform::ImageRef star;       // four-pointed star drawn from the glow
extern platform::ImageRef fx2;        // the shine sprite "data/fx/partshine.png"
extern int32_t fwTimer;               // MilliSecs at the end of the latest burst

// Builds the glow and the star (drawing into the top-left corner of the back buffer), loads the
// shine sprite and starts the timer. Leaves blend alpha, scale (1, 0.25), rotation 0, full viewport.
int32_t initFireworks();
// Called every frame while a summary celebrates: launches a burst once more than a random
// Rand(min, max) ms have passed since the last one. Always draws that one number first.
int32_t doFireworks(int32_t min, int32_t max);
// Releases the images; bursts in flight keep their own references.
int32_t FreeFireworks();
