// The trophy sparkle emitter shared by the screens with a trophy button.
#include "shell/sparkle.h"

#include <memory>

#include "platform/draw.h"
#include "shell/assets.h"
#include "shell/emitterpreset.h"
#include "shell/video/video.h"

tEmitterRef MakeTrophySparkle(float x, float y) {
  return MakeEmitter(preset::TrophySparkle, x, y, assets.imgParticle);
}
