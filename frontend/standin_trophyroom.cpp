// Stand-in until the trophy room lands: returns at once, taking a pending quit request as the room
// would.
#include "frontend/trophyroom.h"

#include "platform/input.h"
#include "shell/globals.h"
#include "shell/particles.h"

int32_t TrophyRoom(const SoundRef&) {
  tParticleSystem::freeEmitters();
  if (platform::AppTerminate()) force_gexit = 1;
  return 0;
}
