// Applying an emitter preset (see emitterpreset.h).
#include "shell/emitterpreset.h"

#include <memory>

#include "shell/video/video.h"

// Lays a table row over an emitter by copying the fields the row names, so rows can be stacked and
// the later one wins. MakeEmitter builds on this: it creates the emitter, runs Init, gives it the
// image and then applies the preset, leaving the start to the caller.
void ApplyPreset(tEmitter& e, const EmitterPreset& p, float zoom) {
  const auto box = [&](float v, float scale) {
    // Truncates toward zero: width 60 at XScale 1.5 and zoom 0.5 gives 45, while 0.1 at the same
    // scales gives 0.
    return p.pixelBox ? static_cast<int32_t>(v) : static_cast<int32_t>(v * scale * zoom);
  };
  // Each test asks whether the field is named, not whether it is nonzero, so a preset's explicit 0
  // still overwrites the old value.
  if (p.timeout) e.timeout = *p.timeout;
  if (p.destroyTimeOut) e.destroyTimeOut = *p.destroyTimeOut;
  if (p.emitterType) e.emitterType = *p.emitterType;
  if (p.emitterFreq) e.emitterFreq = *p.emitterFreq;
  if (p.partEmitted) e.partEmitted = *p.partEmitted;
  if (p.width) e.width = box(*p.width, bv::video::display.XScale);
  if (p.height) e.height = box(*p.height, bv::video::display.YScale);
  if (p.gravity) e.gravity = *p.gravity;
  if (p.color) {
    const auto& c = *p.color;
    e.setEmitterColor(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
  }
  if (p.alpha) e.setEmitterAlpha((*p.alpha)[0], (*p.alpha)[1], (*p.alpha)[2]);
  if (p.speed) {
    const auto& s = *p.speed;
    e.setEmitterSpeed(s[0], s[1], s[2], s[3], s[4], s[5]);
  }
  if (p.life) e.setLife((*p.life)[0], (*p.life)[1], (*p.life)[2]);
  if (p.size) e.setSize((*p.size)[0], (*p.size)[1], (*p.size)[2]);
  if (p.rotSpeed) e.rotSpeed = *p.rotSpeed;
  if (p.rotParticle) e.rotParticle = *p.rotParticle;
  if (p.blendMode) e.blendMode = *p.blendMode;
  if (p.changeSize) e.changeSize = *p.changeSize;
  if (p.ownaxis) e.ownaxis = *p.ownaxis;
  if (p.frictionX) e.frictionX = *p.frictionX;
  if (p.frictionY) e.frictionY = *p.frictionY;
  if (p.flicker) e.flicker = *p.flicker;
  if (p.sway) e.sway = *p.sway;
  if (p.swaySpeed) e.swaySpeed = *p.swaySpeed;
  if (p.swayRadius) e.swayRadius = *p.swayRadius;
}

tEmitterRef MakeEmitter(const EmitterPreset& p, float x, float y, const platform::ImageRef& image, float zoom) {
  auto e = std::make_shared<tEmitter>();
  // Init comes before the preset, which would otherwise lose its values to Init's.
  e->Init(x, y, 1, 200, "", 0, 0);
  e->setImage(image);
  ApplyPreset(*e, p, zoom);
  return e;
}
