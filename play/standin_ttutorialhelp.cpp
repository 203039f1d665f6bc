// Stand-in until the tutorial overlay lands: the help opened from the pause menu shows nothing and
// closes at once.
#include "play/tutorial.h"

int32_t TTutorial::state = 0;
int32_t TTutorial::init(int32_t /*kind*/, int32_t /*force*/) { return 0; }
int32_t TTutorial::draw() { return 0; }
int32_t TTutorial::update(float /*ms*/) {
  state = 0;
  return 0;
}
