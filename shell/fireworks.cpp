// Fireworks: the glow and star sprites and the bursts. The random draws of a burst come in a fixed
// order, so the same generator state gives the same fireworks.
#include "shell/fireworks.h"

#include <cmath>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/sound.h"
#include "shell/video/design.h"

using namespace platform;

FireworksState fireworks;

namespace {

// Alpha of the glow at squared distance d2 from its centre.
int32_t GlowAlpha(float d2) {
  if (d2 == 0) return 255;
  float s = float(1.0 - Sqr(d2) / fireworks.glowhalf);
  double v = std::pow(double(s) * double(1.1f), 8) + double(s) * double(0.1f);
  if (!(v >= 0)) v = 0;
  if (v > 1) v = 1;
  return int32_t(v * 255);
}

// Rate drawn for a burst sound; the sound plays unless the application is suspended.
void PlayBurstSound(const SoundRef& s) {
  float rate = float(Rnd(0.8f, 1.2f));
  if (s) s->Rate = rate;
  if (!AppSuspended()) Sound::Play(s);
}

struct ColourSet { int32_t c[9]; };
constexpr ColourSet kColourSets[5] = {
    {{255, 255, 255, 200, 200, 200, 0, 0, 0}},
    {{255, 0, 0, 200, 0, 0, 0, 0, 0}},
    {{0, 255, 0, 0, 0, 0, 0, 0, 0}},
    {{0, 0, 255, 0, 0, 200, 0, 0, 0}},
    {{255, 255, 64, 200, 200, 48, 0, 0, 0}},
};

void ShareColours(tEmitter& to, const tEmitter& from) {
  to.startColor = from.startColor;
  to.endColor = from.endColor;
  to.deltaColor = from.deltaColor;
}

}  // namespace

int32_t initFireworks() {
  fireworks.glow = CreateImage(fireworks.glowsize, fireworks.glowsize, 1, 11);
  fireworks.fwpixmap = LockImage(fireworks.glow, 0, true, true);
  for (float x = 0; x < float(fireworks.glowsize); x += 1) {
    for (float y = 0; y < float(fireworks.glowsize); y += 1) {
      float dx = x - float(fireworks.glowhalf), dy = y - float(fireworks.glowhalf);
      float d2 = dx * dx + dy * dy;
      uint32_t a = uint32_t(GlowAlpha(d2));
      WritePixel(fireworks.fwpixmap, int(x), int(y), (a << 24) | 0x00FFFFFFu);
    }
  }
  UnlockImage(fireworks.glow, 0);
  fireworks.star = CreateImage(fireworks.glowsize, fireworks.glowsize, 1, 11);
  SetBlend(3);
  SetViewport(0, 0, fireworks.glowsize, fireworks.glowsize);
  SetImageHandle(fireworks.glow, float(fireworks.glowsize / 2), float(fireworks.glowsize / 2));
  Cls();
  SetScale(1, 0.25f);
  SetRotation(45);
  DrawImage(fireworks.glow, 16, 16, 0);
  SetRotation(135);
  DrawImage(fireworks.glow, 16, 16, 0);
  SetRotation(0);
  GrabImage(fireworks.star, 0, 0, 0);
  SetViewport(0, 0, GraphicsWidth(), GraphicsHeight());
  fireworks.fwTimer = MilliSecs();
  fireworks.fx2 = LoadImage(program.dataPath + "data/fx/partshine.png", 3);
  return 0;
}

int32_t doFireworks(int32_t min, int32_t max) {
  int32_t e = int32_t(uint32_t(MilliSecs()) - uint32_t(fireworks.fwTimer));
  int32_t r = Rand(min, max);
  if (e <= r) return 0;

  // Burst point, then the spark emitter's common set-up.
  auto spark = std::make_shared<tEmitter>();
  int32_t y = Rand(int32_t(float(display.ScreenTop) + 50 * display.YScale), int32_t(float(GraphicsHeight()) - 150 * display.YScale));
  int32_t x = Rand(int32_t(float(display.ScreenLeft) + 50 * display.XScale),
                   int32_t(float(display.ScreenLeft + display.ScreenWidth) - 50 * display.XScale));
  spark->Init(float(x), float(y), 1, 200, "", 0, 0);
  spark->setImage(fireworks.glow);
  spark->timeout = 0;
  spark->emitterType = 2;
  spark->emitterFreq = 10000;
  spark->partEmitted = 50;
  spark->width = int32_t(0.1f * display.XScale);
  spark->height = int32_t(0.1f * display.YScale);
  spark->rotParticle = 1;
  spark->blendMode = 4;
  const ColourSet& cs = kColourSets[Rand(0, 4)];
  spark->setEmitterColor(cs.c[0], cs.c[1], cs.c[2], cs.c[3], cs.c[4], cs.c[5], cs.c[6], cs.c[7], cs.c[8]);

  // The flash: one glow particle that grows while it fades.
  auto flash = std::make_shared<tEmitter>();
  flash->Init(float(x) - 5 * display.YScale, float(y) - 5 * display.YScale, 1, 200, "", 0, 0);
  flash->setImage(fireworks.glow);
  flash->timeout = -1;
  flash->emitterType = 0;
  flash->emitterFreq = 1000;
  flash->partEmitted = 1;
  flash->width = 0;
  flash->height = 0;
  flash->rotParticle = 0;
  flash->blendMode = 4;
  ShareColours(*flash, *spark);
  flash->setEmitterAlpha(0, 0, float(Rnd(0.15f, 0.35f)));
  flash->setEmitterSpeed(0, 0, 0, 0, 0, 0);
  flash->gravity = 0;
  flash->setSize(0, 0, 20);
  flash->setLife(1000, 1000, 1000);
  flash->timeout = -1;
  flash->start();

  int32_t style = Rand(1, 4);
  switch (style) {
    case 1: {
      spark->setImage(fireworks.glow);
      spark->partEmitted = 150;
      spark->setEmitterSpeed(0.15f, 0.15f, 0.025f, 0.025f, 0.000001f, 0.00001f);
      spark->gravity = 0.0025f;
      spark->frictionX = 0.985f;
      spark->frictionY = 0.985f;
      float delta = float(Rnd(1.2f, 1.4f));
      float start = float(Rnd(0.8f, 1.2f));
      spark->setSize(start, delta, 0.8f);
      spark->setLife(800, 1200, 0);
      spark->setEmitterAlpha(0.8f, 0.5f, 1);
      spark->flicker = 0;
      break;
    }
    case 2:
      spark->setImage(fireworks.fx2);
      spark->partEmitted = 50;
      spark->width = int32_t(2 * display.XScale);
      spark->height = int32_t(2 * display.YScale);
      spark->setEmitterSpeed(0.1f, 0.1f, 0.08f, 0.08f, 0.00001f, 0.00001f);
      spark->gravity = 0;
      spark->frictionX = 0.99f;
      spark->frictionY = 0.995f;
      spark->setSize(2, 0.1f, 0.7f);
      spark->setLife(700, 900, 0);
      spark->setEmitterAlpha(0.1f, 0.2f, 1);
      spark->flicker = 0;
      break;
    case 3: {
      spark->setImage(fireworks.glow);
      spark->partEmitted = 50;
      spark->setEmitterSpeed(0.1f, 0.1f, 0.02f, 0.02f, 0.000001f, 0.00001f);
      spark->gravity = 0.0025f;
      float delta = float(Rnd(1.2f, 1.4f));
      float start = float(Rnd(0.8f, 1.2f));
      spark->setSize(start, delta, 0.7f);
      spark->setLife(500, 900, 0);
      spark->setEmitterAlpha(0.8f, 0.5f, 0);
      spark->flicker = 0;

      // Glitter: slowly falling, twinkling, swaying stars just above the burst, in the sparks'
      // colours brightened (the sparks share the objects, so they brighten too).
      auto glitter = std::make_shared<tEmitter>();
      glitter->Init(float(x) - 5 * display.XScale, float(y) - 15 * display.YScale, 1, 200, "", 0, 0);
      glitter->sway = 1;
      glitter->swayRadius = 0.025f;
      glitter->swaySpeed = 20;
      ShareColours(*glitter, *spark);
      glitter->startColor->Multiply(1.5f);
      glitter->deltaColor->Multiply(1.5f);
      glitter->emitterType = 1;
      glitter->emitterFreq = 1000;
      glitter->rotParticle = 1;
      glitter->blendMode = 4;
      glitter->setEmitterSpeed(0.015f, 0.15f, 0.02f, 0.08f, 0.000001f, 0.00001f);
      glitter->partEmitted = 30;
      glitter->width = int32_t(60 * display.XScale);
      glitter->height = int32_t(30 * display.YScale);
      glitter->gravity = 0.00025f;
      glitter->setSize(1.8f, 0.8f, 0);
      glitter->setImage(fireworks.star);
      glitter->setLife(2000, 2500, 0);
      glitter->setEmitterAlpha(0.1f, 0.2f, 0);
      glitter->rotSpeed = 0.1f;
      glitter->flicker = 1;
      glitter->timeout = -1;
      glitter->start();
      PlayBurstSound(assets.firew4Sound);
      break;
    }
    default:
      spark->setImage(fireworks.star);
      spark->partEmitted = 75;
      spark->width = int32_t(4 * display.XScale);
      spark->height = int32_t(4 * display.YScale);
      spark->setEmitterSpeed(0.1f, 0.1f, 0.1f, 0.1f, 0.00001f, 0.00001f);
      spark->gravity = 0.0025f;
      spark->setSize(2, 2, 1);
      spark->setLife(700, 1400, 0);
      spark->setEmitterAlpha(0.01f, 0.01f, 1.2f);
      spark->flicker = 1;
      break;
  }

  flash->gravity = spark->gravity;
  spark->timeout = -1;
  spark->start();

  if (Rand(0, 100) < 70) PlayBurstSound(assets.firew1Sound);
  else if (Rand(0, 100) > 30) PlayBurstSound(assets.firew2Sound);
  else PlayBurstSound(assets.firew3Sound);

  fireworks.fwTimer = MilliSecs();
  return 0;
}

int32_t FreeFireworks() {
  fireworks.glow = nullptr;
  fireworks.fwpixmap = nullptr;
  fireworks.star = nullptr;
  fireworks.fx2 = nullptr;
  return 0;
}
