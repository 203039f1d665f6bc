// Typed story lines, the prompt arrow and the lady portrait.
#include "adventure/speak.h"

#include <cstdlib>

#include "adventure/quest.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/video/design.h"

using namespace platform;

// Runs story scenes one frame at a time, with the caller owning the progress: Speak advances
// typedPos and typing, and doWoman takes a typing value of the same meaning to choose between
// resting and talking frames. A finished line brings up the arrow, whose motion advances in
// More::update, apart from its drawing. Positions are design units turned into screen pixels
// through display.
float More::triScale = 1.0f;
float More::triY = 0.0f;
int32_t More::triDir = -1;
int32_t More::triDir2 = 1;
ImageRef More::triImg;

// typedPos counts the characters shown and jumps to the next blank. With "Hi, you" it goes from 0
// to 4; then no blank is left, so it becomes 7 and typing drops to 0 as the last word appears.
int Speak(int64_t& speakTime, const std::string& text, int32_t& typedPos, int32_t& typing, int32_t yOffset,
          const FontRef& font) {
  Sign::maxZoom = 1.2f;
  Sign::minZoom = 0.8f;
  if (MilliSecs64() - speakTime > 70) {
    const int blank = Instr(text, " ", typedPos + 1);
    if (blank > 0) {
      typedPos = blank;
      typing = 1;
    } else {
      typedPos = static_cast<int32_t>(text.size());
      typing = 0;
    }
    speakTime = MilliSecs64();
    const std::string shown = Trim(Left(text, typedPos));
    // Moving the stamp into the future makes the pause. Trim comes first because the typed part
    // ends in its blank, which would hide the punctuation.
    if (!shown.empty() && (shown.back() == '.' || shown.back() == ',')) speakTime += 300;
  }
  if (font) SetImageFont(font);
  DrawTextArea(Left(text, typedPos), static_cast<float>(display.ScreenLeft) + 150.0f * display.XScale,
               static_cast<float>(display.ScreenTop) + static_cast<float>(475 + yOffset) * display.YScale, 595.0f * display.XScale,
               71.0f * display.YScale, 20.0f * display.YScale);
  if (typedPos >= static_cast<int32_t>(text.size()) && yOffset == 0) More::draw(30);
  return 0;
}

int More::Load() {
  // Centres the handle for this one image, so that the horizontal scaling in draw turns it about
  // its middle; switched off again for later loads.
  AutoMidHandle(true);
  if (!triImg) triImg = LoadImage(program.dataPath + "data/gui/more.png");
  AutoMidHandle(false);
  return 0;
}

int More::reset() {
  triScale = 1.0f;
  triY = 0.0f;
  triDir = -1;
  triDir2 = 1;
  return 0;
}

int More::free() {
  triImg = nullptr;
  return 0;
}

int More::draw(int32_t dy) {
  SetScale(display.XScale * triScale, display.YScale);
  DrawImage(triImg, static_cast<float>(display.ScreenLeft) + 723.0f * display.XScale,
            static_cast<float>(display.ScreenTop) + (564.0f + triY - static_cast<float>(dy)) * display.YScale, 0);
  SetScale(display.XScale, display.YScale);
  return 0;
}

int More::update(float ms) {
  triScale += static_cast<float>(triDir) * 0.003f * ms;
  // Clamping before turning back keeps a long frame from leaving the scale out of range. From
  // -0.99 falling, 16 ms gives -1.038, held at -1 and then growing.
  if (triScale > 1.0f || triScale < -1.0f) {
    triScale = triScale > 1.0f ? 1.0f : -1.0f;
    triDir = -triDir;
  }
  triY += static_cast<float>(triDir2) * 0.01f * ms;
  if (triY < -2.0f || triY > 2.0f) {
    triY = triY > 2.0f ? 2.0f : -2.0f;
    triDir2 = -triDir2;
  }
  return 0;
}

int doWoman(int32_t typing, int64_t& blinkTime, int32_t& blinkInterval, int32_t& frame, const ImageRef& image,
            float x, float y) {
  auto elapsed = [&] { return std::llabs(MilliSecs64() - blinkTime); };
  if (typing == 0) {
    if (elapsed() > blinkInterval && frame == 0) {
      blinkInterval = Rand(2000, 4000);
      blinkTime = MilliSecs64();
      frame = 1;
    } else if (elapsed() > Rand(200, 300) && frame == 1) {
      blinkTime = MilliSecs64();
      frame = 0;
    }
    // Neither branch above handles frame 2, left over when talking stops, so it is dropped to the
    // resting frame here.
    if (frame > 1) frame = 0;
    DrawImage(image, x, y, frame);
  } else if (typing == 1) {
    if (elapsed() > blinkInterval && frame != 2) {
      blinkInterval = Rand(150, 200);
      blinkTime = MilliSecs64();
      frame = 2;
    } else if (elapsed() > Rand(200, 300) && frame == 2) {
      blinkTime = MilliSecs64();
      frame = Rand(0, 1000) > 900 ? 1 : 0;
    }
    DrawImage(image, x, y, frame);
  }
  return 0;
}

bool LadySlideStep(float& ladyX, float& hop) {
  const float home = DX(11);
  if (!(ladyX + 4.0f * display.XScale > home)) {
    ladyX += 4.0f * display.XScale;
    hop += 10.0f;
    // Wrapping at 180 keeps sin(hop) from going negative, so the bob stays on one side of y.
    if (hop >= 180.0f) hop = 0.0f;
    return false;
  }
  ladyX = home;
  // At home the bob runs back to zero: from hop 30 two calls return false and the third true.
  hop -= 10.0f;
  if (hop > 0.0f) return false;
  hop = 0.0f;
  return true;
}

void DrawBobbingLady(const ImageRef& image, float x, float y, float hop, int32_t frame) {
  DrawImage(image, x, y + static_cast<float>(Sin(hop)) * 10.0f * display.YScale, frame);
}

void DrawCaptionCard(const std::string& text) {
  SetClsColor(0, 0, 0);
  Cls();
  SetScale(1.0f, 1.0f);
  SetColor(0, 0, 0);
  SetAlpha(1.0f);
  DrawRect(DX(0), DY(0), static_cast<float>(TextWidth(text)) + 22.0f * display.XScale,
           static_cast<float>(TextHeight(text)) + 7.0f * display.YScale);
  SetColor(251, 224, 85);
  DrawRect(DX(1), DY(1), static_cast<float>(TextWidth(text)) + 20.0f * display.XScale,
           static_cast<float>(TextHeight(text)) + 5.0f * display.YScale);
  SetColor(0, 0, 0);
  DrawText(text, DX(5), DY(2));
  // White is restored here, but the scale stays 1, so a caller drawing in display scale must set
  // it again.
  SetColor(255, 255, 255);
}
