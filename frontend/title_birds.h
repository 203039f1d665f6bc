// The small birds of the title screen: at most five at a time start beyond the right edge of the play
// area in its upper band, glide left and upwards, flap now and then (steering a little at each flap)
// and are dropped once they have flown out over the top. Type-level state: the one bird image and
// the list of living birds.
#pragma once
#include <cstdint>

#include "platform/list.h"
#include "platform/types.h"

class tBird {
 public:
  float x = 0;            // handle position, display pixels
  float y = 0;
  float xSpeed = 0;       // design units per frame before the factor 0.75; negative is leftwards
  float ySpeed = 0;       // negative is upwards
  int32_t curFrame = 0;   // 0 gliding, 1 and 2 flapping
  int32_t animFrame = 0;  // step of the current flap, 1..4
  float alpha = 0;
  float scale = 0;        // on top of the display scale
  float angle = 0;        // degrees
  int32_t state = 0;      // 0 gliding, 1 flapping
  int64_t timer = 0;      // clock: gliding, when the next flap begins; flapping, the last step

  static constexpr int32_t maxBirds = 5;
  // The flock: what every bird shares.
  struct State {
    platform::ImageRef image;                  // 3 frames of 17 x 14
    platform::ListRef<tBird> list;             // the living birds, oldest first
  };
  static State st;

  // A fresh empty flock and the image (dropping any held before). 0.
  static int32_t Load();
  // Releases the image and every bird. 0.
  static int32_t free();
  // Adds one bird at the right edge unless five are living (then draws no random number). 0.
  static int32_t add();
  // Moves, animates and draws every bird, drops those above the top, and leaves the design scale,
  // alpha 1 and rotation 0. 0.
  static int32_t update();
};
