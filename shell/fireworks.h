// Victory fireworks over the summary of a cleared board: bursts of coloured sparks with a soft flash
// and firework sounds. Each burst is two or three self-removing emitters owned by ParticleSystem.
#pragma once
#include <cstdint>

#include "platform/types.h"

struct FireworksState {
  int32_t glowsize = 32;              // side of the glow and star images (32)
  int32_t glowhalf = 16;              // radius of the glow (16)
  platform::ImageRef glow;            // white radial glow, handle at its centre
  platform::PixmapRef fwpixmap;       // the glow's pixels as written at start-up
  platform::ImageRef star;            // four-pointed star drawn from the glow
  platform::ImageRef fx2;             // the shine sprite "data/fx/partshine.png"
  int32_t fwTimer = 0;                // MilliSecs at the end of the latest burst
};
extern FireworksState fireworks;

// Builds the glow and the star (drawing into the top-left corner of the back buffer), loads the
// shine sprite and starts the timer. Leaves blend alpha, scale (1, 0.25), rotation 0, full viewport.
int32_t initFireworks();
// Called every frame while a summary celebrates: launches a burst once more than a random
// Rand(min, max) ms have passed since the last one. Always draws that one number first.
int32_t doFireworks(int32_t min, int32_t max);
// Releases the images; bursts in flight keep their own references.
int32_t FreeFireworks();
