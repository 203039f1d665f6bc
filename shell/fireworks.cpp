// Fireworks: the glow and star sprites and the bursts. The random draws of a burst come in a fixed
// order, so the same generator state gives the same fireworks.
#include "shell/emitterpreset.h"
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

// Paints a soft glow pixel by pixel, crosses two flattened copies of it into a star, and launches
// timed bursts that use these images as particle sprites. initFireworks has to run first, because
// doFireworks takes its sprites and its starting time from this shared state. A burst joins a
// spark emitter, a flash and, in one style, glitter, all holding the same colour objects, and then
// restarts the timer.
FireworksState fireworks;

namespace {

// Alpha of the glow at squared distance d2 from its centre.
int32_t GlowAlpha(float d2) {
  if (d2 == 0) return 255;
  // s falls from 1 at the centre to 0 at the radius. The eighth power makes a tight core and the
  // linear term a faint halo: at distance 8, s is 0.5, v about 0.058 and the alpha 14.
  float s = float(1.0 - Sqr(d2) / fireworks.glowhalf);
  double v = std::pow(double(s) * double(1.1f), 8) + double(s) * double(0.1f);
  // The corners lie beyond the radius, where v turns negative. The negated test also turns a NaN
  // into 0.
  if (!(v >= 0)) v = 0;
  if (v > 1) v = 1;
  return int32_t(v * 255);
}

// Rate drawn for a burst sound; the sound plays unless the application is suspended.
void PlayBurstSound(const SoundRef& s) {
  // Drawn even when the sound is null or the application suspended, so the random sequence doesn't
  // depend on either.
  float rate = float(Rnd(0.8f, 1.2f));
  if (s) s->Rate = rate;
  if (!AppSuspended()) Sound::Play(s);
}

struct ColourSet { int32_t c[9]; };
// Each row holds start, delta and end colours as r, g, b, in the order setEmitterColor takes them.
constexpr ColourSet kColourSets[5] = {
    {{255, 255, 255, 200, 200, 200, 0, 0, 0}},
    {{255, 0, 0, 200, 0, 0, 0, 0, 0}},
    {{0, 255, 0, 0, 0, 0, 0, 0, 0}},
    {{0, 0, 255, 0, 0, 200, 0, 0, 0}},
    {{255, 255, 64, 200, 200, 48, 0, 0, 0}},
};

// Shares the objects instead of copying values, so a later change through one emitter shows in the
// other.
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
  // Keeps the drawing to the corner that GrabImage reads back.
  SetViewport(0, 0, fireworks.glowsize, fireworks.glowsize);
  SetImageHandle(fireworks.glow, float(fireworks.glowsize / 2), float(fireworks.glowsize / 2));
  Cls();
  // Flattens the glow into a streak; drawn at 45 and 135 degrees about its centre, it forms the
  // four points.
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
  // Unsigned subtraction stays right when the millisecond counter wraps: from 2147483600 to
  // -2147483600 is 96 ms.
  int32_t e = int32_t(uint32_t(MilliSecs()) - uint32_t(fireworks.fwTimer));
  // The threshold is drawn anew on each call, so a burst can't come until more than min ms have
  // passed and is certain once more than max have.
  int32_t r = Rand(min, max);
  if (e <= r) return 0;

  // Burst point, then the spark emitter's common set-up.
  auto spark = std::make_shared<tEmitter>();
  int32_t y = Rand(int32_t(float(display.ScreenTop) + 50 * display.YScale), int32_t(float(GraphicsHeight()) - 150 * display.YScale));
  int32_t x = Rand(int32_t(float(display.ScreenLeft) + 50 * display.XScale),
                   int32_t(float(display.ScreenLeft + display.ScreenWidth) - 50 * display.XScale));
  spark->Init(float(x), float(y), 1, 200, "", 0, 0);
  spark->setImage(fireworks.glow);
  ApplyPreset(*spark, preset::FireworkSpark);
  const ColourSet& cs = kColourSets[Rand(0, 4)];
  spark->setEmitterColor(cs.c[0], cs.c[1], cs.c[2], cs.c[3], cs.c[4], cs.c[5], cs.c[6], cs.c[7], cs.c[8]);

  // The flash: one glow particle that grows while it fades.
  tEmitterRef flash = MakeEmitter(preset::FireworkFlash, float(x) - 5 * display.YScale, float(y) - 5 * display.YScale, fireworks.glow);
  ShareColours(*flash, *spark);
  flash->setEmitterAlpha(0, 0, float(Rnd(0.15f, 0.35f)));
  flash->start();

  int32_t style = Rand(1, 4);
  switch (style) {
    case 1: {
      spark->setImage(fireworks.glow);
      ApplyPreset(*spark, preset::FireworkStyle[0]);
      // Separate statements fix the order of the two draws; as arguments of one call their order
      // would be unspecified.
      float delta = float(Rnd(1.2f, 1.4f));
      float start = float(Rnd(0.8f, 1.2f));
      spark->setSize(start, delta, 0.8f);
      break;
    }
    case 2:
      spark->setImage(fireworks.fx2);
      ApplyPreset(*spark, preset::FireworkStyle[1]);
      break;
    case 3: {
      spark->setImage(fireworks.glow);
      ApplyPreset(*spark, preset::FireworkStyle[2]);
      float delta = float(Rnd(1.2f, 1.4f));
      float start = float(Rnd(0.8f, 1.2f));
      spark->setSize(start, delta, 0.7f);

      // Glitter: slowly falling, twinkling, swaying stars just above the burst, in the sparks'
      // colours brightened (the sparks share the objects, so they brighten too).
      tEmitterRef glitter =
          MakeEmitter(preset::FireworkGlitter, float(x) - 5 * display.XScale, float(y) - 15 * display.YScale, fireworks.star);
      ShareColours(*glitter, *spark);
      // The flash holds these objects too. The end colour needs no change, being black in all five
      // colour sets.
      glitter->startColor->Multiply(1.5f);
      glitter->deltaColor->Multiply(1.5f);
      glitter->start();
      PlayBurstSound(assets.firew4Sound);
      break;
    }
    default:
      spark->setImage(fireworks.star);
      ApplyPreset(*spark, preset::FireworkStyle[3]);
      break;
  }

  // Waits until here because the style preset decides the sparks' gravity.
  flash->gravity = spark->gravity;
  spark->timeout = -1;
  spark->start();

  // The second number is drawn only when the first is 70 or more, giving roughly 69, 21 and 9
  // percent for the three sounds. Style 3 plays one of these on top of its own.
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
