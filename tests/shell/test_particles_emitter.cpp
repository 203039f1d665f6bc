// Emitters and the registry: births in their random-draw order, bursts, motion over frames, flicker,
// culling, and how the registry drops and frees emitters.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/testhooks.h"
#include "shell/particles.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"

using namespace platform;
namespace T = platform::test;
namespace V = bv::video;

namespace {

class Emitters : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<harness::Session>(7);
    session->openDisplay(800, 600);
    V::display.ScreenLeft = 0;
    V::display.ScreenTop = 0;
    V::display.ScreenWidth = 800;
    V::display.ScreenHeight = 600;
    V::display.XScale = 1;
    V::display.YScale = 1;
    tParticleSystem::freeEmitters();
    T::SetVirtualTime(1000);
    sprite = CreateImage(8, 8, 1, 3);
  }
  void TearDown() override { tParticleSystem::freeEmitters(); }

  // An emitter as the game sets one up: pool of 200, no area, a sprite.
  tEmitterRef Make(float x = 400, float y = 300, int pool = 200) {
    auto e = std::make_shared<tEmitter>();
    e->Init(x, y, 1, pool, "", 0, 0);
    e->setImage(sprite);
    return e;
  }
  static int Live(const tEmitter& e) {
    int n = 0;
    for (auto& p : e.particles) n += p.life > 0;
    return n;
  }
  static int Registered() { return tParticleSystem::List ? tParticleSystem::List->count() : 0; }

  std::unique_ptr<harness::Session> session;
  ImageRef sprite;
};

TEST_F(Emitters, InitSetsUpAndRegistersOnce) {
  auto e = Make(12, 34, 5);
  EXPECT_EQ(e->blendMode, 4);
  EXPECT_EQ(e->changeSize, 1);
  EXPECT_EQ(e->rotParticle, 1);
  EXPECT_EQ(e->timeout, 0);
  EXPECT_EQ(e->pos->x, 12);
  EXPECT_EQ(e->particles.size(), 5u);
  EXPECT_EQ(e->count, 5);
  EXPECT_EQ(ImageWidth(e->image), 8);
  EXPECT_EQ(sprite->handleX, 4);   // setImage centres the shared sprite
  e->Init(1, 2, 0, 5, "", 0, 0);
  EXPECT_EQ(Registered(), 1);      // registered once, however often Init runs

  auto missing = std::make_shared<tEmitter>();
  missing->Init(0, 0, 1, 3, "incbin::no/such.png", 0, 0);
  EXPECT_FALSE(missing->image);
  missing->setLife(100, 100, 0);
  missing->addParticle(10, 10, 0.1f, 0, 0, 0);
  missing->draw();                 // no sprite: nothing drawn, no fault
  EXPECT_EQ(Live(*missing), 1);
}

TEST_F(Emitters, BirthDrawsComeInTheirOrder) {
  auto e = Make();
  e->setLife(300, 200, 0);
  e->setEmitterSpeed(-0.1f, 0.4f, 0, 0, 0, 0);
  e->setEmitterAlpha(0.8f, 0.4f, 0);
  e->setEmitterColor(1, 2, 3, 4, 5, 6, 7, 8, 9);
  e->setSize(1.5f, 0.5f, 0);
  e->sway = 1;
  e->swaySpeed = 20;
  e->swayRadius = 0.025f;

  SeedRnd(99);
  uint64_t before = RandomDraws();
  e->addParticle(10, 20, 0, 0, 0, 1);
  EXPECT_EQ(RandomDraws() - before, 11u);

  SeedRnd(99);
  float life = float(Rnd(300, 200));
  float sx = float(Rnd(-0.05f, -0.1f));
  float sy = float(Rnd(0.2f, 0.4f));
  float alpha = Rand(0, 99) >= 50 ? float(Rnd(0.4f, 0.8f)) : float(Rnd(0.2f, 0.4f));
  bool startColour = Rand(0, 99) >= 50;
  float size = Rand(0, 99) >= 50 ? 1.5f : 0.5f;
  float rot = float(Rand(0, 359));
  int dir = Rand(-1, 1);
  float swayAngle = float(Rnd(0, 360));
  float swaySpeed = float(Rnd(2, 20));

  const tParticle& p = e->particles[0];
  EXPECT_EQ(p.pos->x, 10);
  EXPECT_EQ(p.pos->y, 20);
  EXPECT_EQ(p.life, life);
  EXPECT_GE(p.life, 200);
  EXPECT_LT(p.life, 300);
  EXPECT_EQ(p.speed->x, sx);
  EXPECT_EQ(p.speed->y, sy);
  EXPECT_EQ(p.alpha, alpha);
  EXPECT_EQ(p.color->R, startColour ? 1 : 4);
  EXPECT_EQ(p.size, size);
  EXPECT_EQ(p.rotation, rot);
  EXPECT_EQ(p.rotdir, dir == 0 ? 1 : dir);
  EXPECT_EQ(p.swayAngle, swayAngle);
  EXPECT_EQ(p.swaySpeed, swaySpeed);
  EXPECT_EQ(p.flicker, 1);

  // A given speed is kept and draws nothing; a rotation above 0 wins; no sway: angle -1.
  e->sway = 2;
  before = RandomDraws();
  e->addParticle(0, 0, 0, 0.5f, 0.5f, 0);
  EXPECT_EQ(RandomDraws() - before, 7u);
  EXPECT_EQ(e->particles[1].speed->x, 0);
  EXPECT_EQ(e->particles[1].speed->y, 0.5f);
  EXPECT_EQ(e->particles[1].rotation, 0.5f);
  EXPECT_EQ(e->particles[1].swayAngle, -1);
}

TEST_F(Emitters, PoolFillsLowestFreeSlotsAndDropsTheRest) {
  auto e = Make(400, 300, 3);
  e->setLife(100, 100, 0);
  for (int i = 0; i < 5; ++i) e->addParticle(float(i), 0, 1, 1, 0, 0);
  EXPECT_EQ(Live(*e), 3);
  EXPECT_EQ(e->particles[2].pos->x, 2);
  e->particles[1].life = 0;
  e->addParticle(42, 0, 1, 1, 0, 0);
  EXPECT_EQ(e->particles[1].pos->x, 42);

  // Without lives set, a placed particle is born dead.
  auto bare = Make(400, 300, 3);
  bare->addParticle(1, 1, 1, 1, 0, 0);
  EXPECT_EQ(Live(*bare), 0);
}

TEST_F(Emitters, BurstShapesRateGateAndPoolCap) {
  // Box: width 7 gives offsets -3..3; the speed is drawn from startSpeed.
  auto box = Make(100, 100);
  box->emitterType = 1;
  box->width = 7;
  box->height = 0;
  box->partEmitted = 200;
  box->setLife(1000, 1000, 0);
  box->setEmitterSpeed(0.2f, 0.2f, 0, 0, 0, 0);
  box->start();
  EXPECT_EQ(box->width2, 3);
  float lo = 1e9f, hi = -1e9f;
  for (auto& p : box->particles) {
    lo = std::min(lo, p.pos->x);
    hi = std::max(hi, p.pos->x);
    EXPECT_EQ(p.pos->y, 100);
    EXPECT_GE(p.speed->x, 0.1f);
    EXPECT_LT(p.speed->x, 0.2f);
  }
  EXPECT_EQ(lo, 97);
  EXPECT_EQ(hi, 103);
  EXPECT_EQ(box->emitterTime, 1000);

  // Radial: inside the half-size ellipse, speed along the angle.
  auto radial = Make(200, 200);
  radial->width = 40;
  radial->height = 20;
  radial->partEmitted = 50;
  radial->setLife(1000, 1000, 0);
  radial->setEmitterSpeed(0.3f, 0.3f, 0, 0, 0, 0);
  radial->start();
  EXPECT_EQ(Live(*radial), 50);
  for (int i = 0; i < 50; ++i) {
    const tParticle& p = radial->particles[i];
    double nx = (p.pos->x - 200) / 20.0, ny = (p.pos->y - 200) / 10.0;
    EXPECT_LE(nx * nx + ny * ny, 1.0001);
    EXPECT_NEAR(std::hypot(p.speed->x, p.speed->y), 0.3, 1e-6);
  }

  // Rate gate: 50 ms between bursts; the pool caps a burst; unknown shapes burst nothing.
  auto gate = Make(300, 300, 10);
  gate->emitterFreq = 50;
  gate->partEmitted = 25;
  gate->setLife(5000, 5000, 0);
  gate->start();
  EXPECT_EQ(Live(*gate), 10);
  EXPECT_EQ(gate->emitterTime, 1000);
  T::SetVirtualTime(1049);
  gate->start();
  EXPECT_EQ(gate->emitterTime, 1000);
  T::SetVirtualTime(1050);
  gate->emitterType = 4;
  uint64_t before = RandomDraws();
  gate->start();
  EXPECT_EQ(gate->emitterTime, 1050);
  EXPECT_EQ(RandomDraws(), before);
}

TEST_F(Emitters, MotionFrictionGravityAndEndSpeedOverFrames) {
  auto e = Make(400, 300, 1);
  e->rotParticle = 0;
  e->frictionX = 0.9f;
  e->frictionY = 0.0001f;   // at the threshold: no friction
  e->gravity = 0.01f;
  e->changeSize = 0;
  e->setLife(1000, 1000, 0);
  e->setEmitterAlpha(1, 1, 0);
  e->setEmitterSpeed(0, 0, 0, 0, 0, 0.02f);
  e->timeout = -1;
  e->addParticle(400, 300, 0.1f, -0.2f, 0, 0);
  tParticle& p = e->particles[0];

  float x = 400, y = 300, vx = 0.1f, vy = -0.2f, life = 1000;
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_EQ(e->update(10), 1);
    life -= 10;
    vx = vx * 0.9f;
    vy = vy + 0.01f;
    x = x + vx * 10;
    y = y + vy * 10;
    float r = life / 1000;
    vy = vy + 0.02f * (1 - r);   // a non-zero end speed is added by the spent fraction
    vx = vx * r;                 // a zero end speed scales by the remaining fraction
    EXPECT_FLOAT_EQ(p.pos->x, x) << frame;
    EXPECT_FLOAT_EQ(p.pos->y, y) << frame;
    EXPECT_FLOAT_EQ(p.speed->x, vx) << frame;
    EXPECT_FLOAT_EQ(p.speed->y, vy) << frame;
    EXPECT_FLOAT_EQ(p.alpha, r) << frame;   // endAlpha 0: the fade follows startAlpha
  }

  // A step of no time moves nothing but applies the per-update rules once.
  float px = p.pos->x, py = p.pos->y, spx = p.speed->x;
  e->update(0);
  EXPECT_EQ(p.pos->x, px);
  EXPECT_EQ(p.pos->y, py);
  EXPECT_FLOAT_EQ(p.speed->x, spx * 0.9f * (life / 1000));
}

TEST_F(Emitters, SwaySpinFadeAndSize) {
  auto e = Make(400, 300, 1);
  e->sway = 1;
  e->swaySpeed = 10;
  e->swayRadius = 0.5f;
  e->rotSpeed = 0.1f;
  e->setLife(500, 1000, 0);   // born with 500..1000 ms against a start of 500: r from 1 to 2
  e->setSize(2, 2, 0.25f);
  e->setEmitterAlpha(1, 1, 0.5f);
  e->setEmitterSpeed(0, 0, 0, 0, 0, 0);
  e->addParticle(400, 300, 0, 0.0f + 1e-30f, 0, 0);
  tParticle& p = e->particles[0];
  float y0 = p.pos->y, angle = p.swayAngle, rot = p.rotation, x0 = p.pos->x;
  e->update(10);
  float r = p.life / 500;
  EXPECT_GT(r, 0.97f);
  EXPECT_FLOAT_EQ(p.swayAngle, angle + p.swaySpeed);
  EXPECT_FLOAT_EQ(p.pos->x, float(x0 + std::cos(p.swayAngle * M_PI / 180) * 0.5 * 10));
  EXPECT_FLOAT_EQ(p.pos->y, y0);   // sway moves sideways only
  EXPECT_FLOAT_EQ(p.rotation, rot + 0.1f * 10 * p.rotdir);
  EXPECT_FLOAT_EQ(p.alpha, r * 0.5f);
  EXPECT_FLOAT_EQ(p.size, (1 - r) * 0.25f);

  // A start life of 0 gives a ratio of 0, not a division by zero.
  e->setLife(0, 0, 0);
  e->update(1);
  EXPECT_FALSE(std::isnan(p.alpha));
  EXPECT_EQ(p.alpha, 0);
}

TEST_F(Emitters, ParticlesLeavingThePlayAreaDie) {
  V::display.ScreenLeft = 112;   // a wide display with side bars
  V::display.ScreenWidth = 800;
  auto e = Make(500, 300, 4);
  e->setLife(1000, 1000, 0);
  e->setEmitterSpeed(0, 0, 0, 0, 0, 0);
  e->timeout = -1;
  e->addParticle(912, 300, 0, 0, 0, 0);      // exactly on the right edge
  e->addParticle(912.01f, 300, 0, 0, 0, 0);  // just beyond
  e->addParticle(111.99f, 300, 0, 0, 0, 0);  // over the left bar
  e->addParticle(500, 600, 0, 0, 0, 0);      // exactly on the bottom edge
  for (auto& p : e->particles) p.speed->Set(0, 0);
  e->update(0);
  EXPECT_GT(e->particles[0].life, 0);
  EXPECT_EQ(e->particles[1].life, 0);
  EXPECT_EQ(e->particles[2].life, 0);
  EXPECT_GT(e->particles[3].life, 0);
}

TEST_F(Emitters, TimeoutCountsDownAndBurstsWhileRunning) {
  auto e = Make();
  e->timeout = 350;
  e->partEmitted = 1;
  e->setLife(5000, 5000, 0);
  const int expected[] = {333, 316, 299, 282};
  for (int v : expected) {
    e->update(16.67f);
    EXPECT_EQ(e->timeout, v);
  }
  e->timeout = 10;
  T::AdvanceVirtualTime(10000);
  int before = Live(*e);
  e->update(9.5f);
  EXPECT_EQ(e->timeout, -1);
  EXPECT_EQ(Live(*e), before + 1);   // the last step still asked for a burst
  e->update(10000);                  // stopped: no burst, and the particles die of age
  EXPECT_EQ(Live(*e), 0);
}

TEST_F(Emitters, FlickerDimsAndShrinksWithItsOwnDraws) {
  auto e = Make(400, 300, 1);
  e->setLife(1000, 1000, 0);
  e->addParticle(400, 300, 1, 1, 0, 1);
  tParticle& p = e->particles[0];
  p.life = 0.5f;
  p.alpha = 0.5f;
  p.size = 1;

  int32_t flickerSeed = -1, steadySeed = -1;
  for (int32_t s = 1; s < 200 && (flickerSeed < 0 || steadySeed < 0); ++s) {
    SeedRnd(s);
    int u = Rand(0, 100), v = Rand(0, 50);
    int32_t& slot = u < v ? flickerSeed : steadySeed;
    if (slot < 0) slot = s;
  }
  ASSERT_GT(flickerSeed, 0);
  ASSERT_GT(steadySeed, 0);

  SeedRnd(steadySeed);
  uint64_t before = RandomDraws();
  e->draw();
  EXPECT_EQ(RandomDraws() - before, 2u);
  EXPECT_EQ(GetAlpha(), 0.5f);
  EXPECT_EQ(p.size, 1);

  SeedRnd(flickerSeed);
  Rand(0, 100);
  Rand(0, 50);
  float factor = float(Rnd(0.1f, 1.0));
  SeedRnd(flickerSeed);
  e->draw();
  EXPECT_NEAR(GetAlpha(), 0.125f, 1e-5);
  EXPECT_FLOAT_EQ(p.size, factor);   // kept: the next flicker shrinks it further
}

TEST_F(Emitters, RegistryDropsFinishedEmittersAndRestoresDrawState) {
  auto a = Make(), b = Make(), c = Make(), d = Make();
  for (auto& e : {a, b, c, d}) e->setLife(100, 100, 0);
  b->stop();   // stopped with nothing live: freed at the next update, even of 0 ms
  c->stop();
  a->timeout = 0;
  a->partEmitted = 1;
  d->paused = 1;
  d->stop();
  d->free();
  tParticleSystem::update(0);
  EXPECT_EQ(Registered(), 2);
  EXPECT_TRUE(b->freed());
  EXPECT_TRUE(c->freed());
  EXPECT_EQ(Live(*a), 1);   // emitted once in the pass
  for (int i = 0; i < 5; ++i) tParticleSystem::update(16);
  EXPECT_EQ(Registered(), 2);   // a paused emitter stays until freeEmitters

  // Blend: caller's 3, emitters 4, 4, 3 -> the caller's blend afterwards; resting state set.
  tParticleSystem::freeEmitters();
  auto e1 = Make(), e2 = Make(), e3 = Make();
  e3->blendMode = 3;
  V::display.XScale = 1.25f;
  V::display.YScale = 1.5f;
  SetBlend(3);
  SetColor(10, 20, 30);
  SetAlpha(0.3f);
  SetTransform(30, 2, 2);
  tParticleSystem::draw();
  int r, g, bl;
  GetColor(r, g, bl);
  float sx, sy;
  GetScale(sx, sy);
  EXPECT_EQ(CurrentBlend(), 3);
  EXPECT_EQ(r + g + bl, 765);
  EXPECT_EQ(GetAlpha(), 1.0f);
  EXPECT_EQ(GetRotation(), 0);
  EXPECT_EQ(sx, 1.25f);
  EXPECT_EQ(sy, 1.5f);
  SetBlend(2);
  tParticleSystem::draw();
  EXPECT_EQ(CurrentBlend(), 2);
}

TEST_F(Emitters, FreeEmittersEndsEffectsInFlight) {
  auto burst = Make();
  burst->partEmitted = 30;
  burst->setLife(1000, 1000, 0);
  burst->setEmitterSpeed(0.1f, 0.1f, 0, 0, 0, 0);
  burst->timeout = -1;
  burst->start();
  auto held = burst;   // a screen still holds it
  tParticleSystem::update(16);
  ASSERT_EQ(Live(*burst), 30);
  tParticleSystem::freeEmitters();
  EXPECT_EQ(Registered(), 0);
  EXPECT_EQ(Live(*held), 0);
  EXPECT_FALSE(held->pos);

  // A freed emitter does nothing and shows nothing, however its holder uses it.
  held->timeout = 0;
  held->start();
  held->reposition(10, 10);
  EXPECT_EQ(held->update(16), 0);
  held->addParticle(1, 1, 1, 1, 0, 0);
  held->setEmitterColor(1, 1, 1, 1, 1, 1, 1, 1, 1);
  held->draw();
  held->free();
  EXPECT_EQ(Live(*held), 0);
  tParticleSystem::remove(held);
  tParticleSystem::remove(nullptr);

  // free leaves no registry until the next emitter registers.
  tParticleSystem::free();
  EXPECT_FALSE(tParticleSystem::List);
  tParticleSystem::update(16);
  tParticleSystem::draw();
  tParticleSystem::freeEmitters();
  Make();
  EXPECT_EQ(Registered(), 1);
}

TEST_F(Emitters, RepositionShiftsLiveParticlesOnly) {
  auto e = Make(100, 100, 3);
  e->setLife(1000, 1000, 0);
  e->timeout = -1;
  e->addParticle(100, 100, 0.001f, 0, 0, 0);
  e->addParticle(120, 100, 0.001f, 0, 0, 0);
  e->reposition(150, 90);
  EXPECT_EQ(e->particles[0].pos->x, 150);
  EXPECT_EQ(e->particles[1].pos->y, 90);
  EXPECT_EQ(e->particles[2].pos->x, 0);   // a free slot stays where it was
  EXPECT_EQ(e->pos->x, 100);              // the emitter itself stays
  e->reposition(150, 90);                 // the same point again moves them again
  EXPECT_EQ(e->particles[0].pos->x, 200);
}

}  // namespace
