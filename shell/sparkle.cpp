// The trophy sparkle emitter shared by the screens with a trophy button.
#include "shell/sparkle.h"

#include <memory>

#include "platform/draw.h"
#include "shell/assets.h"
#include "shell/video/video.h"

tEmitterRef MakeTrophySparkle(float x, float y) {
  auto e = std::make_shared<tEmitter>();
  e->Init(x, y, 1, 200, "", 0, 0);
  e->setImage(assets.imgParticle);
  e->timeout = 10000000;
  e->destroyTimeOut = 0;
  e->emitterType = 0;
  e->emitterFreq = 350;
  e->partEmitted = 5;
  // The size follows the display's scale and is cut to whole pixels: at an XScale of 1.28, 51.2
  // becomes 51. x and y are not scaled, being display pixels already.
  e->width = static_cast<int32_t>(40.0f * bv::video::display.XScale);
  e->height = static_cast<int32_t>(40.0f * bv::video::display.YScale);
  e->gravity = 0;
  e->setEmitterColor(255, 255, 255, 180, 255, 255, 0, 0, 0);
  e->setEmitterAlpha(0.001f, 0.0015f, 1.0f);
  // With no speed, gravity or rotation a glint stays where it appears; its life shows only in
  // alpha and size.
  e->setEmitterSpeed(0, 0, 0, 0, 0, 0);
  e->setLife(500, 1000, 2000);
  e->setSize(0, 0.001f, 0.35f);
  e->rotSpeed = 0;
  e->rotParticle = 0;
  e->blendMode = platform::LIGHTBLEND;
  return e;
}
