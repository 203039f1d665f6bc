// Stand-in until the options dialog lands: opened from the pause menu, it closes at once.
#include "frontend/options.h"

int32_t TOptions::state = 0;
int32_t TOptions::draw(const SoundRef& /*music*/) { return 0; }
int32_t TOptions::update(float /*ms*/, int32_t /*inGame*/) {
  state = 0;
  return 0;
}
