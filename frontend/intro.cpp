// The logo splash's loop: its frame, the suspension edge, and the three phases.
#include "frontend/intro.h"

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "shell/globals.h"
#include "shell/video/design.h"
#include "shell/suspension.h"

using namespace platform;

namespace {

constexpr float kFadeStep = 0.002f;   // overlay alpha per millisecond

// Pauses the sound when a suspension begins and resumes it when it ends.
void SuspendEdge(const SoundRef& sound) {
  FollowSuspension(sound);
}

// One frame: black over the whole display, the picture, the black overlay while fading, present.
void DrawFrame(const ImageRef& img, int32_t centered, bool overlay, float overlayAlpha) {
  SetScale(1, 1);
  SetBlend(SOLIDBLEND);
  SetColor(0, 0, 0);
  DrawRect(0, 0, static_cast<float>(GraphicsWidth()), static_cast<float>(GraphicsHeight()));

  SetBlend(ALPHABLEND);
  SetScale(display.XScale, display.YScale);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  float x = static_cast<float>(display.ScreenLeft), y = static_cast<float>(display.ScreenTop);
  if (centered != 0) {
    x += static_cast<float>((800 - ImageWidth(img)) / 2) * display.XScale;
    y += static_cast<float>((600 - ImageHeight(img)) / 2) * display.YScale;
  }
  DrawImage(img, x, y, 0);

  if (overlay) {
    SetBlend(ALPHABLEND);
    SetAlpha(overlayAlpha);
    SetColor(0, 0, 0);
    SetScale(1, 1);
    DrawRect(0, 0, static_cast<float>(GraphicsWidth()), static_cast<float>(GraphicsHeight()));
    SetScale(display.XScale, display.YScale);
  }
  WidescreenFix(0);
  Flip(1);
}

bool QuitPoll() {
  if (!AppTerminate()) return false;
  program.force_gexit = 1;
  return true;
}

}  // namespace

int32_t IntroImg(const ImageRef& splashImage, int32_t fadeOut, int32_t holdTime, const SoundRef& sound,
                 int32_t centered) {
  // Fade in: the overlay falls from black by the measured milliseconds.
  program.suspended = 0;
  float overlayAlpha = 1.0f;
  for (bool end = false; !end;) {
    SuspendEdge(sound);
    const int64_t start = MilliSecs64();
    DrawFrame(splashImage, centered, true, overlayAlpha);
    overlayAlpha -= kFadeStep * static_cast<float>(MilliSecs64() - start);
    if (overlayAlpha < 0.0f) end = true;
    if (QuitPoll()) end = true;
  }

  // Hold: a click counts once half of the hold has passed.
  if (program.force_gexit == 0) {
    const int64_t holdStart = MilliSecs64();
    for (bool end = false; !end;) {
      SuspendEdge(sound);
      DrawFrame(splashImage, centered, false, 0.0f);
      if (MilliSecs64() - holdStart > holdTime) end = true;
      if (MilliSecs64() - holdStart > holdTime / 2 && MouseHit(1) != 0) end = true;
      if (QuitPoll()) end = true;
    }
  }

  // Fade out: the overlay rises past black (to 1.1) by the measured milliseconds.
  if (fadeOut != 0 && program.force_gexit == 0) {
    overlayAlpha = 0.0f;
    for (bool end = false; !end;) {
      SuspendEdge(sound);
      const int64_t start = MilliSecs64();
      DrawFrame(splashImage, centered, true, overlayAlpha);
      overlayAlpha += kFadeStep * static_cast<float>(MilliSecs64() - start);
      if (overlayAlpha > 1.1f) end = true;
      if (QuitPoll()) end = true;
    }
  }
  return 0;
}

int32_t Intro(const std::string& imageFile, int32_t holdTime, const SoundRef& sound) {
  const ImageRef picture = LoadImage(imageFile, -1);
  IntroImg(picture, 1, holdTime, sound, 1);
  return 0;
}
