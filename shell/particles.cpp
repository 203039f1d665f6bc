// The particle engine: value objects, emitters and the registry. The order of the random draws is
// fixed (a seeded generator gives the same burst every time), and every float the engine keeps is
// single precision.
#include "shell/particles.h"

#include <cmath>

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/video/video.h"

using namespace platform;

// ---- value objects ------------------------------------------------------------------------------

void tColorRGB::Multiply(float f) {
  // As an example, 200 times 1.5 is 300 and becomes 255, while -3 times 0.5 becomes -1.
  int32_t* ch[3] = {&R, &G, &B};
  for (int32_t* c : ch) {
    *c = int32_t(double(*c) * double(f));
    if (*c > 255) *c = 255;
  }
}

double tVector2D::AngleBetween(const tVector2D& v) const {
  double m = Magnitude() * v.Magnitude();
  if (m == 0) return 0;
  double c = DotProduct(v) / m;
  // Rounding can carry the quotient slightly past 1 or -1 for parallel vectors, where an arc
  // cosine has no value.
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  return ACos(c);
}

// The length is read before x and y are overwritten. The sine is negated because y grows
// downwards: angle 90 on a vector of length 5 gives about (0, -5).
void tVector2D::SetAngle(double a) {
  double m = Magnitude();
  x = float(Cos(a) * m);
  y = float(-Sin(a) * m);
}

// Negating y makes this the inverse of SetAngle: (0, -1), straight up on the screen, gives 90.
double tVector2D::GetAngle() const { return ATan2(-double(y), double(x)); }

double tVector2D::Magnitude() const { return std::sqrt(MagSquared()); }

void tVector2D::Normalize() {
  double m = Magnitude();
  if (m == 0) return;
  x = float(x / m);
  y = float(y / m);
}

// ---- emitter: set-up ----------------------------------------------------------------------------

namespace {
// Friction is a factor on the speed, so 0 would stop a particle dead. Factors up to this threshold
// count as no friction, which is what the 0 set by Init relies on.
constexpr float kNoFriction = 0.0001f;
constexpr float kFlickerStep = 0.2f;
}  // namespace

// Call this before setEmitterColor and setEmitterSpeed: those skip missing value objects, and a
// later Init replaces the objects with zeroed ones. Life, sizes, alphas, gravity, emitterFreq and
// partEmitted are not touched here.
int32_t tEmitter::Init(float x, float y, int32_t, int32_t n, const std::string& file, int32_t w, int32_t h) {
  blendMode = 4;
  changeSize = 1;
  ownaxis = 0;
  pos = std::make_shared<tVector2D>();
  startColor = std::make_shared<tColorRGB>();
  deltaColor = std::make_shared<tColorRGB>();
  endColor = std::make_shared<tColorRGB>();
  startSpeed = std::make_shared<tVector2D>();
  endSpeed = std::make_shared<tVector2D>();
  deltaSpeed = std::make_shared<tVector2D>();
  flicker = 0;
  sway = 0;
  destroyTimeOut = 0;
  pos->Set(x, y);
  timeout = 0;
  emitterTime = 0;
  rotSpeed = 0;
  frictionX = 0;
  frictionY = 0;
  rotParticle = 1;
  width = w;
  height = h;
  emitterType = 0;
  paused = 0;
  if (!file.empty()) {
    image = LoadImage(file, 0);   // a sprite that cannot be loaded leaves the emitter without one
    if (image) SetImageHandle(image, float(ImageWidth(image) / 2), float(ImageHeight(image) / 2));
  }
  particles.assign(size_t(std::max(n, 0)), tParticle{});
  // The slots just assigned hold null references. Each needs objects of its own, since addParticle
  // and update write through them unchecked.
  for (auto& p : particles) {
    p.pos = std::make_shared<tVector2D>();
    p.color = std::make_shared<tColorRGB>();
    p.speed = std::make_shared<tVector2D>();
  }
  count = n;
  freed_ = false;
  tParticleSystem::add(weak_from_this().lock());   // an emitter not made by make_shared stays unregistered
  return 0;
}

int32_t tEmitter::addParticle(float x, float y, float sx, float sy, float rot, int32_t flick) {
  if (freed_) return 0;
  tParticle* p = nullptr;
  // The exact comparison with 0 works because update clamps a spent life to 0. With no free slot
  // the birth is dropped silently.
  for (auto& slot : particles) {
    if (slot.life == 0) { p = &slot; break; }
  }
  if (!p) return 0;
  p->pos->Set(x, y);
  p->visible = 1;
  p->life = float(Rnd(startLife, deltaLife));
  p->flicker = flick;
  // A speed of (0, 0) means "none given": each component is then drawn between half and all of
  // startSpeed, so 4 gives 2 to 4.
  if (sx == 0 && sy == 0) {
    float hx = startSpeed->x / 2, hy = startSpeed->y / 2;
    p->speed->x = float(Rnd(hx, startSpeed->x));
    p->speed->y = float(Rnd(hy, startSpeed->y));
  } else {
    p->speed->Set(sx, sy);
  }
  if (Rand(0, 99) >= 50) p->alpha = float(Rnd(startAlpha / 2, startAlpha));
  else p->alpha = float(Rnd(deltaAlpha / 2, deltaAlpha));
  // One of the two colours is picked, never a mix. Its channels are copied, so a later
  // setEmitterColor affects new births only.
  const tColorRGB& c = Rand(0, 99) >= 50 ? *startColor : *deltaColor;
  p->color->Set(c.R, c.G, c.B);
  p->size = Rand(0, 99) >= 50 ? startSize : deltaSize;
  if (rotParticle != 0) {
    p->rotation = float(Rand(0, 359));
    // A draw of 0 counts as +1, so that every particle given a direction really turns when
    // rotSpeed is set.
    int32_t dir = Rand(-1, 1);
    p->rotdir = float(dir == 0 ? 1 : dir);
  }
  // An angle of 0 means "none given" and leaves the rotation chosen above.
  if (rot > 0) p->rotation = rot;
  if (sway == 1) {
    p->swayAngle = float(Rnd(0, 360));
    p->swayRadius = swayRadius;
    p->swaySpeed = float(Rnd(swaySpeed / 10, swaySpeed));
  } else {
    // update sways only particles whose angle is 0 or more, so -1 switches it off, also in a
    // reused slot.
    p->swayAngle = -1;
  }
  return 0;
}

int32_t tEmitter::reposition(float x, float y) {
  if (freed_) return 0;
  float dx = x - pos->x, dy = y - pos->y;
  for (auto& p : particles) {
    if (p.life > 0) p.pos->Add(dx, dy);
  }
  // No life passes with a step of 0, but this is still a full update: a due burst is born,
  // friction and gravity act once, and particles moved off the display end.
  update(0);
  return 0;
}

int32_t tEmitter::setImage(const ImageRef& img) {
  image = img;
  if (img) SetImageHandle(img, float(ImageWidth(img) / 2), float(ImageHeight(img) / 2));
  return 0;
}

int32_t tEmitter::setSize(float start, float delta, float end) {
  startSize = start;
  deltaSize = delta;
  endSize = end;
  return 0;
}

int32_t tEmitter::setLife(int32_t start, int32_t delta, int32_t end) {
  startLife = start;
  deltaLife = delta;
  endLife = end;
  return 0;
}

int32_t tEmitter::setEmitterAlpha(float start, float delta, float end) {
  startAlpha = start;
  deltaAlpha = delta;
  endAlpha = end;
  return 0;
}

int32_t tEmitter::setEmitterColor(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2,
                                  int32_t r3, int32_t g3, int32_t b3) {
  if (startColor) startColor->Set(r1, g1, b1);
  if (deltaColor) deltaColor->Set(r2, g2, b2);
  if (endColor) endColor->Set(r3, g3, b3);
  return 0;
}

int32_t tEmitter::setEmitterSpeed(float x1, float y1, float x2, float y2, float x3, float y3) {
  if (startSpeed) startSpeed->Set(x1, y1);
  if (deltaSpeed) deltaSpeed->Set(x2, y2);
  if (endSpeed) endSpeed->Set(x3, y3);
  return 0;
}

// ---- emitter: running ---------------------------------------------------------------------------

int32_t tEmitter::start() {
  if (freed_ || !pos || !startSpeed || !deltaSpeed) return 0;
  int32_t now = MilliSecs();
  // Subtracting as unsigned keeps the elapsed time right when the millisecond counter wraps past
  // the largest int32_t. An emitterTime of 0 lets the first burst through at once.
  if (emitterTime != 0 && int32_t(uint32_t(now) - uint32_t(emitterTime)) < emitterFreq) return 0;
  width2 = width / 2;
  height2 = height / 2;
  for (int32_t i = 0; i < partEmitted; ++i) {
    switch (emitterType) {
      case 0: {
        int32_t a = Rand(0, 359);
        int32_t dx = Rand(0, width2);
        int32_t dy = Rand(0, height2);
        float ca = float(Cos(a)), sa = float(Sin(a));
        addParticle(pos->x + ca * float(dx), pos->y + sa * float(dy), ca * startSpeed->x,
                    sa * startSpeed->y, 0, flicker);
        break;
      }
      // The zero speed passed here makes addParticle draw one from startSpeed.
      case 1: {
        int32_t dx = Rand(-width2, width2);
        int32_t dy = Rand(-height2, height2);
        addParticle(pos->x + float(dx), pos->y + float(dy), 0, 0, 0, flicker);
        break;
      }
      // Width and height serve as full radii here, not halves, and the birth angle becomes the
      // particle's rotation.
      case 2: {
        int32_t a = Rand(0, 359);
        double ky = Rnd(startSpeed->y, deltaSpeed->y);
        double kx = Rnd(startSpeed->x, deltaSpeed->x);
        double ca = Cos(a), sa = Sin(a);
        addParticle(float(pos->x + ca * width), float(pos->y + sa * height), float(ca * kx),
                    float(sa * ky), float(a), flicker);
        break;
      }
      // All particles start at pos. Width and height act as percentages of startSpeed: a width of
      // 50 halves the horizontal speed.
      case 3: {
        int32_t a = Rand(0, 359);
        addParticle(pos->x, pos->y, float(Cos(a) * startSpeed->x * width / 100),
                    float(Sin(a) * startSpeed->y * height / 100), 0, flicker);
        break;
      }
      default:
        break;
    }
  }
  emitterTime = MilliSecs();
  return 0;
}

int32_t tEmitter::update(float dt) {
  if (paused != 0) return 1;
  if (freed_) return 0;
  if (timeout >= 0) start();
  if (timeout > 0) {
    timeout = int32_t(float(timeout) - dt);
    // A timed emission must end at -1, since 0 would mean emitting without end: 10 ms left less a
    // step of 16 gives -6, stored as -1.
    if (timeout <= 0) timeout = -1;
  }
  if (timeout < -1) timeout = -1;

  const float left = float(bv::video::display.ScreenLeft), right = float(bv::video::display.ScreenLeft + bv::video::display.ScreenWidth);
  const float top = float(bv::video::display.ScreenTop), bottom = float(bv::video::display.ScreenTop + bv::video::display.ScreenHeight);
  // Noted before lives are reduced, so an emitter whose last particle ends in this step is freed
  // by a later update.
  bool hadLive = false;
  const size_t n = particles.size();
  for (size_t i = 0; i < n; ++i) {
    tParticle& p = particles[i];
    if (!(p.life > 0)) continue;
    hadLive = true;
    p.life = p.life - dt;
    if (p.life < 0) p.life = 0;
    tVector2D& sp = *p.speed;
    // Friction, gravity and the sway angle advance once per call whatever dt is; life, movement
    // and spin scale with dt. Calling update more often therefore changes the motion.
    if (frictionX > kNoFriction) sp.x = sp.x * frictionX;
    if (frictionY > kNoFriction) sp.y = sp.y * frictionY;
    sp.y = sp.y + gravity;
    p.pos->Add(sp.x * dt, sp.y * dt);
    if (p.swayAngle >= 0) {
      p.swayAngle = p.swayAngle + p.swaySpeed;
      p.pos->x = float(p.pos->x + Cos(p.swayAngle) * p.swayRadius * dt);
    }
    if (rotSpeed != 0) p.rotation = p.rotation + rotSpeed * dt * p.rotdir;
    // The share of life left, measured against startLife: 250 ms of 1000 gives 0.25. It drives the
    // speed, alpha and size below.
    float r = startLife > 0 ? p.life / float(startLife) : 0.0f;
    // A nonzero end speed is added in growing portions, not approached: 0.1 at r 0.75 adds 0.025
    // in this step. An end speed of 0 multiplies the speed by r instead.
    if (sp.y != endSpeed->y) sp.y = endSpeed->y != 0 ? sp.y + endSpeed->y * (1 - r) : sp.y * r;
    if (sp.x != endSpeed->x) sp.x = endSpeed->x != 0 ? sp.x + endSpeed->x * (1 - r) : sp.x * r;
    // Replaces the alpha drawn at birth. With r at 0.25, a startAlpha of 1 gives 0.25, or an
    // endAlpha of 0.5 gives 0.125.
    p.alpha = endAlpha > 0 ? r * endAlpha : r * startAlpha;
    // Size grows from nothing as life runs out: at r 0.25 an endSize of 2 gives 1.5. With
    // changeSize 0 the birth size stays.
    if (changeSize != 0) p.size = endSize != 0 ? (1 - r) * endSize : (1 - r) * startSize;
    if (p.pos->x < left || p.pos->x > right) p.life = 0;
    if (p.pos->y < top || p.pos->y > bottom) p.life = 0;
  }
  if (timeout == -1 && !hadLive) {
#ifndef NDEBUG
    DebugLog("particles emitter self destroyed!");
#endif
    free();
    return 0;
  }
  return 1;
}

int32_t tEmitter::draw() {
  if (freed_ || !image) return 0;
  const float xs = bv::video::display.XScale, ys = bv::video::display.YScale;
  for (auto& p : particles) {
    if (!(p.life > 0)) continue;
    bool flick = false;
    if (p.flicker != 0) {
      // Roughly one draw in four flickers. These draws come from the same generator as the births,
      // so drawing a flickering particle also moves the random sequence on.
      int32_t u = Rand(0, 100);
      int32_t v = Rand(0, 50);
      flick = u < v;
    }
    if (flick) {
      float t = float(double(p.life) * std::fmod(double(p.life), double(kFlickerStep)));
      SetAlpha(t / kFlickerStep * p.alpha);
      // The reduced size is stored in the particle: the next update recomputes it when changeSize
      // is set, otherwise it carries over.
      p.size = p.size * float(Rnd(0.1f, 1.0));
    } else {
      SetAlpha(p.alpha);
    }
    SetTransform(p.rotation, xs * p.size, ys * p.size);
    SetColor(p.color->R, p.color->G, p.color->B);
    DrawImage(image, p.pos->x, p.pos->y, 0);
  }
  return 0;
}

// Only births end here; live particles play out, and update then frees the emitter.
int32_t tEmitter::stop() {
  timeout = -1;
  return 0;
}

int32_t tEmitter::free() {
  for (auto& p : particles) p.life = 0;
  pos = nullptr;
  startColor = nullptr;
  deltaColor = nullptr;
  endColor = nullptr;
  startSpeed = nullptr;
  endSpeed = nullptr;
  deltaSpeed = nullptr;
  image = nullptr;
  timeout = -1;
  freed_ = true;
  return 0;
}

// ---- registry -----------------------------------------------------------------------------------

platform::ListRef<tEmitter> tParticleSystem::List = platform::CreateList<tEmitter>();
tParticleSystem ParticleSystem;

void tParticleSystem::add(const tEmitterRef& e) {
  if (!e) return;
  // Makes a new list after free, so emitters can be registered again.
  if (!List) List = CreateList<tEmitter>();
  if (List->contains(e)) return;
  List->addLast(e);
}

void tParticleSystem::update(float dt) {
  if (!List) return;
  auto list = List;   // kept alive through the walk
  list->forEach([dt](const tEmitterRef& e) {
    // A finished emitter has already freed itself; remove takes it off the list and repeats stop
    // and free, which changes nothing more.
    if (e->update(dt) == 0) remove(e);
  });
}

void tParticleSystem::draw() {
  if (List) {
    auto list = List;
    int saved = CurrentBlend();
    list->forEach([](const tEmitterRef& e) {
      if (CurrentBlend() != e->blendMode) SetBlend(e->blendMode);
      e->draw();
    });
    if (CurrentBlend() != saved) SetBlend(saved);
  }
  // Reset even without a list, as the emitters leave their last particle's colour, alpha and
  // transform set.
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetTransform(0, bv::video::display.XScale, bv::video::display.YScale);
}

void tParticleSystem::remove(const tEmitterRef& e) {
  if (!e) return;
  if (List) List->remove(e);
  e->stop();
  e->free();
}

void tParticleSystem::freeEmitters() {
  if (!List) return;
  for (const auto& e : List->items()) remove(e);
}

void tParticleSystem::free() {
  freeEmitters();
  List = nullptr;
}
