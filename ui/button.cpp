// The image buttons: hit test, per-frame state steps and drawing.
#include "ui/button.h"

#include <cmath>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "shell/video/design.h"
#include "shell/video/pointer.h"

using namespace platform;

Button::State Button::st;

namespace {

constexpr float kHoverZoom = 1.15f;
constexpr float kPressedZoom = 0.8f;   // the pressed look, held for the press's 250 ms

}  // namespace

int32_t Button::Blink() {
  if (state != BTN_NORMAL) return 0;
  blinking = 1;
  blinkAlpha = 0;
  blinkDir = 1;
  state = BTN_BLINKING;
  return 0;
}

ButtonRef Button::click(int32_t mx, int32_t my) {
  if (!st.List) return nullptr;
  for (const ButtonRef& b : st.List->items())
    if (b->isOver(mx, my) == 1) return b;
  return nullptr;
}

ButtonRef Button::click() {
  const std::optional<PointerSpot> at = PointerPlace();
  return at ? click(at->x, at->y) : nullptr;
}

ButtonRef Button::add(const std::string& name, int32_t x, int32_t y, const ImageRef& image, int32_t radius,
                      int32_t offsetX, int32_t offsetY) {
  auto b = std::make_shared<Button>();
  b->name = name;
  b->x = static_cast<float>(x);
  b->y = static_cast<float>(y);
  b->Image = image;
  b->radius = radius;
  b->offsetX = static_cast<float>(offsetX);
  b->offsetY = static_cast<float>(offsetY);
  b->mouseOver = 0;
  b->state = BTN_NORMAL;
  b->bScaleX = b->bScaleY = 1.0f;
  b->timer = -1;
  b->hint = "";
  b->hintState = 0;
  b->blinking = 0;
  b->blinkAlpha = 0;
  b->blinkDir = 1;
  if (!st.List) st.List = CreateList<Button>();
  st.List->addLast(b);
  return b;
}

int32_t Button::update() {
  if (!st.List) return 0;
  st.List->forEach([](const ButtonRef& b) { b->update_(); });
  return 0;
}

int32_t Button::free() {
  if (st.List) st.List->clear();
  return 0;
}

int32_t Button::isOver(int32_t mx, int32_t my) {
  const float r = static_cast<float>(radius);
  const float cx = (x + offsetX + r) * display.XScale;
  const float cy = (y + offsetY + r) * display.YScale;
  const bool over = std::fabs(cx - static_cast<float>(mx - display.ScreenLeft)) <= r * display.XScale &&
                    std::fabs(cy - static_cast<float>(my - display.ScreenTop)) <= r * display.YScale;
  if (!over) {
    hintState = 0;
    return 0;
  }
  if (!hint.empty() && state == BTN_NORMAL && hintState == 0) {
    hintState = 1;
    hintTimer = MilliSecs64();
  }
  return 1;
}

int32_t Button::update_() {
  mouseOver = 0;
  const int64_t now = MilliSecs64();
  switch (state) {
    case BTN_DISABLED:
      blinking = 0;
      SetColor(160, 160, 160);
      SetAlpha(0.85f);
      draw();
      SetColor(255, 255, 255);
      SetAlpha(1.0f);
      break;
    case BTN_NORMAL:
      timer = -1;
      if (const std::optional<PointerSpot> at = PointerPlace()) mouseOver = isOver(at->x, at->y);
      else hintState = 0;   // as off its square
      if (!hint.empty() && mouseOver == 1) {
        if (now - hintTimer > 500 && hintState == 1) {
          hintState = 2;
          hintTimer = now;
        }
        if (now - hintTimer > 5000 && hintState == 2) hintState = 3;
      }
      SetColor(255, 255, 255);
      SetAlpha(1.0f);
      draw();
      break;
    case BTN_HIDDEN:
      blinking = 0;
      break;
    case BTN_INACTIVE:
      blinking = 0;
      SetColor(255, 255, 255);
      SetAlpha(1.0f);
      draw();
      break;
    case BTN_PRESSED:
      blinking = 0;
      if (timer == -1) {
        timer = now;
      } else if (now - timer > 250) {
        state = BTN_NORMAL;
      }
      if (state == BTN_PRESSED) bScaleX = bScaleY = kPressedZoom;
      SetColor(255, 255, 255);
      SetAlpha(1.0f);
      draw();
      break;
    case BTN_BLINKING:
      if (blinking == 0) {
        state = BTN_NORMAL;
        break;
      }
      SetColor(255, 255, 255);
      SetAlpha(1.0f);
      draw();
      SetBlend(LIGHTBLEND);
      SetAlpha(blinkAlpha);
      draw();
      SetAlpha(1.0f);
      SetBlend(ALPHABLEND);
      blinkAlpha += 0.05f * static_cast<float>(blinkDir);
      if (blinkAlpha > 1.0f || blinkAlpha < 0.0f) {
        blinkDir = -blinkDir;
        blinkAlpha += 0.01f * static_cast<float>(blinkDir);
      }
      break;
    default:
      break;
  }
  return 0;
}

int32_t Button::draw() {
  const float step = 0.025f * display.XScale;
  const bool hovered = mouseOver == 1 && state < BTN_PRESSED;
  if (state == BTN_PRESSED) {
    // Held small while pressed; the zoom steps back from there afterwards.
  } else if (hovered) {
    bScaleX = (bScaleX + step >= kHoverZoom) ? kHoverZoom : bScaleX + step;
    bScaleY = (bScaleY + step >= kHoverZoom) ? kHoverZoom : bScaleY + step;
  } else {
    auto towardOne = [step](float f) {
      if (f > 1.0f) return (f - step <= 1.0f) ? 1.0f : f - step;
      if (f < 1.0f) return (f + step >= 1.0f) ? 1.0f : f + step;
      return f;
    };
    bScaleX = towardOne(bScaleX);
    bScaleY = towardOne(bScaleY);
  }

  const float s = bScaleX;
  const float r = static_cast<float>(radius);
  const float dx = x - 1.5f * r * (s - 1.0f) * s;
  const float dy = y - 0.5f * r * (s - 1.0f) * s;
  const float px = DX(dx);
  const float py = DY(dy);
  SetScale(display.XScale * bScaleX, display.YScale * bScaleY);
  DrawImage(Image, px, py, 0);

  if (hovered) {
    SetBlend(LIGHTBLEND);
    SetAlpha(0.25f);
    DrawImage(Image, px, py, 0);
    SetAlpha(1.0f);
    SetBlend(ALPHABLEND);
    if (hintState == 2) {
      SetImageFont(st.hintFont);
      SetScale(1, 1);
      SetAlpha(0.8f);
      const float hx = DX(x + offsetX + r) - static_cast<float>(TextWidth(hint)) / 2.0f;
      DrawText(hint, hx, DY(y + 60.0f));
      SetAlpha(1.0f);
      SetScale(display.XScale, display.YScale);
    }
  }

  if (st.debug != 0) {
    SetScale(1, 1);
    DrawLine(DX(x + offsetX + r), DY(y + offsetY), DX(x + offsetX + r), DY(y + offsetY + 2 * r));
    DrawLine(DX(x + offsetX), DY(y + offsetY + r), DX(x + offsetX + 2 * r), DY(y + offsetY + r));
    SetScale(display.XScale, display.YScale);
  }
  return 0;
}
