// The title's animated scene: the background with its rippling lake, the particle layer, two swaying
// trees at the lower corners (each with a darker copy behind it), the birds, a bobbing fish and the
// light flare with its sparkles. Every motion advances once per frame.
#include "frontend/title_birds.h"
#include "frontend/title_steps.h"

#include <memory>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "shell/drawhelpers.h"
#include "shell/emitterpreset.h"
#include "shell/particles.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

float Left() { return static_cast<float>(display.ScreenLeft); }
float Top() { return static_cast<float>(display.ScreenTop); }
float RightEdge() { return static_cast<float>(display.ScreenLeft + display.ScreenWidth); }

// The lake: 151 strips of the picture from row 370 down, each shifted sideways on a travelling sine
// whose swing and strip height grow towards the bottom.
void Ripple(TitleVisit& v) {
  v.ripplePhase += 4.5f;
  if (v.ripplePhase > 360.0f) v.ripplePhase -= 360.0f;
  float row = 370.0f, height = 1.0f, amplitude = 0.45f * display.XScale, angle = v.ripplePhase;
  for (int i = 0; i <= 150; ++i) {
    const int n = static_cast<int>(height);
    const float x = Left() + amplitude * static_cast<float>(Sin(angle));
    DrawImageArea(v.titleBg, x, Top() + row * display.YScale, 0, row, static_cast<float>(display.ScreenWidth),
                  static_cast<float>(n), 0);
    angle += 36.0f;
    row += static_cast<float>(n);
    amplitude += 0.015f * display.XScale;
    height += 0.025f * display.YScale;
  }
}

// The fish and its move; one that has swum past the display's left edge is replaced.
void Fish(TitleVisit& v) {
  DrawImage(v.fishImg, v.fishX, v.fishY + 10.0f * static_cast<float>(Cos(v.fishAngle)) * display.YScale, 0);
  v.fishX -= v.fishSpeed * display.XScale;
  v.fishAngle += 0.15f;
  if (v.fishX < 0.0f) {
    v.fishX = RightEdge() + static_cast<float>(Rand(-50, 100)) * display.XScale;
    v.fishY = Top() + static_cast<float>(display.ScreenHeight) - static_cast<float>(Rand(90, 220)) * display.YScale;
    v.fishSpeed = static_cast<float>(Rnd(0.1, 0.15));
    v.fishAngle = static_cast<float>(Rnd(0, 360));
  }
}

// The flare's sparkles: a box of still glints on the right, brighter and busier with the flare.
tEmitterRef MakeFlareSparkle(const TitleVisit& v) {
  const float y = Top() + (v.flareSide == -1 ? 400.0f : 480.0f) * display.YScale;
  return MakeEmitter(preset::TitleFlare, Left() + 640.0f * display.XScale, y, v.shineImg);
}

}  // namespace

void TitleFishStart(TitleVisit& v) {
  v.fishX = RightEdge() + static_cast<float>(Rand(-50, 100)) * display.XScale;
  v.fishY = Top() + static_cast<float>(display.ScreenHeight) - static_cast<float>(Rand(90, 180)) * display.YScale;
  v.fishSpeed = static_cast<float>(Rnd(0.1, 0.15));
  v.fishAngle = static_cast<float>(Rnd(0, 360));
}

void TitleSceneryBack(TitleVisit& v) {
  // The scene up to the hosted dialogs is one moving layer: most of it stays from frame to frame
  // while the lake, the birds and the light move, and only what may have changed is drawn again.
  BeginStillLayer(StillLayer::moving);
  // The display's bars cover what the scene draws beside the play area (trees and birds reaching
  // past it), the right bar also its last column: the scene is seen within, and the bars can stand.
  if (display.ScreenLeft > 0)
    SetStillLayerSeen(display.ScreenLeft, 0, GraphicsWidth() - 2 * display.ScreenLeft - 1, GraphicsHeight());
  SetScale(display.XScale, display.YScale);
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  DrawImage(v.titleBg, Left(), Top(), 0);
  Ripple(v);
  tParticleSystem::draw();

  SetScale(0.95f * display.XScale, 0.98f * display.YScale);
  SetBlend(ALPHABLEND);
  SetColor(150, 150, 150);
  SetRotation(255.0f - v.treeAngle);
  DrawImage(v.treeImg, RightEdge() + 80.0f * display.XScale, Top() + 580.0f * display.YScale, 0);

  SetScale(display.XScale, display.YScale);
  SetBlend(ALPHABLEND);
  SetColor(255, 255, 255);
  SetRotation(0);
  tBird::update();
  Fish(v);

  SetColor(240, 255, 240);
  SetRotation(270.0f + v.treeAngle);
  DrawImage(v.treeImg, RightEdge() + 30.0f * display.XScale, Top() + 660.0f * display.YScale, 0);
  SetScale(display.XScale, display.YScale);
}

void TitleSceneryFront(TitleVisit& v) {
  SetAlpha(1.0f);
  SetScale(0.95f * display.XScale, 0.98f * display.YScale);
  SetBlend(ALPHABLEND);
  SetColor(150, 150, 150);
  SetRotation(1.0f - v.treeAngle - 10.0f);
  DrawImage(v.treeImg, Left() - 60.0f * display.XScale, Top() + 620.0f * display.YScale, 0);

  SetScale(display.XScale, display.YScale);
  SetRotation(v.treeAngle);
  SetColor(255, 255, 255);
  DrawImage(v.treeImg, Left(), Top() + 670.0f * display.YScale, 0);

  v.treeAngle += 0.0035f * static_cast<float>(v.treeSwayDir);
  if (v.treeAngle > 0.0f || v.treeAngle < -2.0f) v.treeSwayDir = -v.treeSwayDir;
}

void TitleFlare(TitleVisit& v) {
  if (v.flareActive == 1) {
    if (!v.flareSparkle && v.flareAlpha >= 0.4f) {
      v.flareSparkle = MakeFlareSparkle(v);
    } else if (v.flareSparkle) {
      v.flareSparkle->partEmitted = static_cast<int32_t>(1.0f + 6.0f * v.flareAlpha);
      v.flareSparkle->emitterFreq = static_cast<int32_t>(200.0f - 20.0f * v.flareAlpha);
      v.flareSparkle->endSize = 0.15f + 0.3f * v.flareAlpha;
    }
    v.flareAlpha += 0.001f * static_cast<float>(v.flareDir);
    v.flareAngle += 0.0025f * static_cast<float>(v.flareSide);
    if (v.flareAlpha < 0.0f) {
      v.flareAlpha = 0;
      v.flareDir = -v.flareDir;
      v.flareActive = 0;
      v.flareTime = MilliSecs64() + Rand(3000, 5000);
    }
    if (v.flareAlpha > 1.0f) {
      v.flareAlpha = 1.0f;
      v.flareDir = -v.flareDir;
    }
    SetAlpha(v.flareAlpha);
    SetRotation(v.flareAngle);
    SetBlend(LIGHTBLEND);
    DrawImage(v.flareImg, Left(), Top(), 0);
    SetRotation(0);
  } else {
    if (MilliSecs64() - v.flareTime > 0) {
      v.flareActive = 1;
      v.flareAlpha = 0;
    } else {
      v.flareSparkle = nullptr;
    }
    v.flareAngle = 0;
    v.flareSide = Rand(0, 100) < 50 ? 1 : -1;
  }
  SetAlpha(1.0f);
}
