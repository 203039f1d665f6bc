// The boss portrait and his typed lines.
#include <cstdlib>

#include "adventure/intro.h"
#include "adventure/speak.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/video/design.h"

using namespace platform;

ImageRef Boss::image;
int32_t Boss::state = 0;
int32_t Boss::frame = 0;
int64_t Boss::blinkTime = 0;
int32_t Boss::blinkInterval = 0;
int32_t Boss::speakInterval = 0;
float Boss::x = 0.0f;
float Boss::y = 0.0f;
int64_t Boss::speakTime = 0;
int32_t Boss::curPos = 0;

int Boss::Load() {
  image = LoadAnimImage(program.dataPath + "data/misc/boss.png", 205, 247, 0, 3, -1);
  blinkTime = MilliSecs64();
  blinkInterval = Rand(150, 200);
  speakInterval = Rand(75, 100);
  speakTime = MilliSecs64();
  curPos = 0;
  x = static_cast<float>(display.ScreenLeft) + 307.0f * display.XScale;
  y = static_cast<float>(display.ScreenTop) + 156.0f * display.YScale;
  return 0;
}

int Boss::reset() {
  blinkTime = MilliSecs64() - 200;
  blinkInterval = Rand(150, 200);
  speakInterval = Rand(75, 100);
  speakTime = MilliSecs64() - 200;
  curPos = 0;
  frame = 0;
  state = 0;
  return 0;
}

int Boss::free() {
  image = nullptr;
  return 0;
}

int Boss::draw() {
  const int64_t elapsed = std::llabs(MilliSecs64() - blinkTime);
  if (state == 0) {
    if (elapsed > blinkInterval && frame == 0) {
      blinkInterval = Rand(2000, 4000);
      blinkTime = MilliSecs64();
      frame = 1;
    } else if (elapsed > Rand(200, 300) && frame == 1) {
      blinkTime = MilliSecs64();
      frame = 0;
    }
    if (frame > 1) frame = 0;
    DrawImage(image, x, y, frame);
  } else if (state == 1) {
    if (elapsed > speakInterval && frame != 2) {
      speakInterval = Rand(75, 100);
      blinkInterval = Rand(150, 200);
      blinkTime = MilliSecs64();
      frame = 2;
    } else if (elapsed > Rand(200, 300) && frame == 2) {
      blinkTime = MilliSecs64();
      speakInterval = Rand(150, 200);
      blinkInterval = Rand(150, 200);
      frame = Rand(0, 1000) > 900 ? 1 : 0;
    }
    DrawImage(image, x, y, frame);
  }
  return 0;
}

int Boss::speak(const std::string& text, const ImageRef& dialog, int32_t yOffset) {
  if (MilliSecs64() - speakTime > 70) {
    curPos = Instr(text, " ", curPos + 1);
    if (curPos < 1) {
      curPos = static_cast<int32_t>(text.size());
      state = 0;
      frame = 0;
    } else {
      state = 1;
    }
    speakTime = MilliSecs64();
    const std::string shown = Trim(Left(text, curPos));
    if (!shown.empty() && (shown.back() == '.' || shown.back() == ',')) speakTime += 300;
  }
  DrawImage(dialog, static_cast<float>(display.ScreenLeft) + 142.0f * display.XScale, static_cast<float>(display.ScreenTop) + 315.0f * display.YScale,
            0);
  DrawTextArea(Left(text, curPos), static_cast<float>(display.ScreenLeft) + 150.0f * display.XScale,
               static_cast<float>(display.ScreenTop) + static_cast<float>(325 + yOffset) * display.YScale, 584.0f * display.XScale,
               71.0f * display.YScale, 20.0f * display.YScale);
  if (curPos >= static_cast<int32_t>(text.size()) && yOffset == 0) More::draw(185);
  return 0;
}
