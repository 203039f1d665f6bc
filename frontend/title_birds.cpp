// The title birds: spawning, flight, the flap cycle with its steering, and drawing.
#include "frontend/title_birds.h"

#include <memory>

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "shell/globals.h"
#include "shell/video/design.h"

using namespace platform;

// Load creates the list that add fills and update walks once per frame, moving, animating, drawing
// and dropping birds in a single pass. Without a list, add does nothing and update only resets the
// drawing state. Movement counts frames, while the flapping follows the millisecond clock.
ImageRef tBird::image;
ListRef<tBird> tBird::list;

int32_t tBird::Load() {
  list = CreateList<tBird>();
  image = LoadAnimImage(program.dataPath + "data/misc/bird.png", 17, 14, 0, 3, 3);
  return 0;
}

int32_t tBird::free() {
  image = nullptr;
  if (list) list->clear();
  list = nullptr;
  return 0;
}

int32_t tBird::add() {
  if (!list || list->count() >= maxBirds) return 0;
  auto b = std::make_shared<tBird>();
  b->x = static_cast<float>(display.ScreenLeft + display.ScreenWidth) + static_cast<float>(Rand(0, 50)) * display.XScale;
  b->y = static_cast<float>(Rand(display.ScreenTop, static_cast<int32_t>(static_cast<float>(display.ScreenTop) + 150.0f * display.YScale)));
  b->xSpeed = -static_cast<float>(Rnd(0.4, 0.8));
  b->ySpeed = -static_cast<float>(Rnd(0.2, 0.3));
  b->curFrame = 0;
  b->scale = static_cast<float>(Rnd(0.4, 0.8));
  // Smaller birds are fainter: scale 0.4 gives alpha 0.24, scale 0.8 gives 0.48.
  b->alpha = b->scale * 0.6f;
  b->state = 0;
  b->angle = static_cast<float>(Rnd(-15, 0));
  b->animFrame = 0;
  // A time in the future: the bird glides until the clock passes it, so birds added together flap
  // at different moments.
  b->timer = MilliSecs64() + Rand(0, 3000);
  list->addLast(b);
  return 0;
}

namespace {

// A small change of course, taken at two steps of every flap: at most one of the two speeds moves.
void Steer(tBird& b) {
  // About half the calls change xSpeed, a quarter ySpeed and a quarter nothing. Past its limit a
  // speed is pushed back by 0.1, so both stay negative: each bird keeps climbing and in the end
  // leaves over the top, the only place where update drops it.
  if (Rand(0, 100) < 50) {
    if (b.xSpeed > -0.8f) b.xSpeed -= 0.1f;
    else b.xSpeed += 0.1f;
    return;
  }
  if (Rand(0, 100) > 50) {
    if (b.ySpeed > -0.5f) {
      b.ySpeed -= 0.1f;
      b.angle -= 0.1f;
    } else {
      b.ySpeed += 0.1f;
      b.angle += 0.1f;
    }
  }
}

// One step of the glide / flap cycle; at most one transition per call.
void Animate(tBird& b, int64_t now) {
  if (b.state == 0) {
    b.curFrame = 0;
    if (now - b.timer > 0) {
      b.state = 1;
      b.animFrame = 1;
      b.curFrame = 1;
      b.timer = now;
    }
    return;
  }
  if (now - b.timer <= 35) return;
  b.timer = now;
  switch (b.animFrame) {
    case 1:
      b.curFrame = 1;
      b.animFrame = 2;
      Steer(b);
      break;
    case 2:
      b.curFrame = 2;
      b.animFrame = 3;
      // Moves the step's start ahead, so the second flap image is held for more than 85 ms instead
      // of 35.
      b.timer += 50;
      Steer(b);
      break;
    case 3:
      b.curFrame = 1;
      b.animFrame = 4;
      break;
    default:
      b.curFrame = 0;
      b.state = 0;
      b.timer = now + Rand(0, 3000);
      break;
  }
}

}  // namespace

int32_t tBird::update() {
  if (list) {
    list->forEach([](const std::shared_ptr<tBird>& b) {
      b->x += b->xSpeed * display.XScale * 0.75f;
      b->y += b->ySpeed * display.YScale * 0.75f;
      Animate(*b, MilliSecs64());
      // The cutoff is measured from display y 0, not from ScreenTop: at YScale 2 a bird goes once
      // y is below -34.
      if (b->y >= -17.0f * display.YScale) {
        SetScale(display.XScale * b->scale, display.YScale * b->scale);
        SetAlpha(b->alpha);
        SetRotation(b->angle);
        DrawImage(image, b->x, b->y, b->curFrame);
      } else {
        list->remove(b);
      }
    });
  }
  SetScale(display.XScale, display.YScale);
  SetAlpha(1.0f);
  SetRotation(0);
  return 0;
}
