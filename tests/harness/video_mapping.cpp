// Design-space input through the game's own letter-box (kept apart so tests of the platform
// layer alone do not pull in the game).
#include "shell/video/video.h"
#include "tests/harness/harness.h"

namespace harness {

namespace T = platform::test;

Mapping VideoMapping() {
  return Mapping{static_cast<float>(bv::video::display.ScreenLeft), static_cast<float>(bv::video::display.ScreenTop),
                 bv::video::display.XScale, bv::video::display.YScale};
}

void Session::moveDesign(int frame, float x, float y) {
  at(frame, [x, y] {
    Mapping m = VideoMapping();
    T::InjectMouseMove(DesignX(x, m), DesignY(y, m));
  });
}

void Session::clickDesign(int frame, float x, float y, int button) {
  moveDesign(frame, x, y);
  buttonAt(frame, button, true);
  buttonAt(frame + 1, button, false);
}

}  // namespace harness
