// The candle timer: limits, burn steps, pauses, drawing, flame and smoke.
#include "ui/candle.h"

#include <cstdio>

#include "shell/campaign.h"
#include "board/scoring.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "board/playstate.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "shell/video/design.h"

using namespace platform;

ImageRef Candle::image;
int64_t Candle::startTime = 0;
int64_t Candle::time = 0;
int64_t Candle::totalTime = 0;
int32_t Candle::state = 0;
int64_t Candle::lastTime = 0;
tEmitterRef Candle::emitter;
tEmitterRef Candle::emitter2;
int32_t Candle::penalty = 0;
int32_t Candle::relaxed = 0;
int32_t Candle::pauseDepth = 0;
int32_t Candle::lit = 0;

namespace {

constexpr int32_t kFullHeight = 404;   // body rows that follow the time left
constexpr float kFlameX = 47.0f;

int64_t Clock() { return MilliSecs64(); }

float DisplayX(float x) { return static_cast<float>(ScreenLeft) + x * XScale; }
float DisplayY(float y) { return static_cast<float>(ScreenTop) + y * YScale; }

// The share of the limit still left, 0..1; a limit not yet set counts as a whole candle.
float LeftFraction() {
  if (Candle::totalTime <= 0) return 1.0f;
  float f = 1.0f - static_cast<float>(Candle::time) / static_cast<float>(Candle::totalTime);
  if (f > 1.0f) f = 1.0f;
  if (f < 0.0f) f = 0.0f;
  return f;
}

void DropEmitter(tEmitterRef& e, bool freeIt) {
  if (!e) return;
  e->stop();
  if (freeIt) e->free();
  e.reset();
}

tEmitterRef MakeFlame(float x, float y) {
  auto e = std::make_shared<tEmitter>();
  e->Init(x, y, 0, 200, "", 0, 0);
  e->setImage(imgParticle);
  e->timeout = 0;
  e->emitterType = 0;
  e->emitterFreq = 2;
  e->partEmitted = 1;
  e->width = 5;
  e->height = 5;
  e->gravity = 0;
  e->setEmitterColor(255, 0, 0, 255, 100, 0, 0, 0, 0);
  e->setEmitterAlpha(1.0f, 0.9f, 0.0f);
  e->setEmitterSpeed(0, 0, 0, 0, 0, -0.015f);
  e->setLife(500, 400, 0);
  e->setSize(0.7f, 0.6f, 0.0f);
  e->rotSpeed = 0;
  return e;
}

tEmitterRef MakeSmoke(float x, float y) {
  auto e = std::make_shared<tEmitter>();
  e->Init(x, y, 0, 200, "", 0, 0);
  e->setImage(imgParticle5);
  e->timeout = 3000;
  e->emitterType = 0;
  e->emitterFreq = 3;
  e->partEmitted = 3;
  e->width = 3;
  e->height = 2;
  e->gravity = 0;
  e->setEmitterColor(75, 75, 75, 50, 50, 50, 0, 0, 0);
  e->setEmitterAlpha(1.0f, 1.0f, 0.0f);
  e->setEmitterSpeed(0, -0.001f, 0, -0.001f, 0, -0.01f);
  e->setLife(1500, 1400, 0);
  e->setSize(0.2f, 0.1f, 0.0f);
  e->rotSpeed = 0;
  e->sway = 1;
  e->swaySpeed = 20.0f;
  e->swayRadius = 0.025f;
  return e;
}

std::string TwoDigits(int64_t n) {
  std::string s = std::to_string(n);
  if (s.size() < 2) s = "0" + s;
  return s;
}

}  // namespace

int32_t Candle::Load() {
  image = nullptr;
  image = LoadImage(dataPath + "data/misc/candle.png");
  return 0;
}

int32_t Candle::free() {
  if (emitter) emitter->stop();
  if (emitter2) emitter2->stop();
  emitter.reset();
  emitter2.reset();
  image = nullptr;
  lit = 0;
  pauseDepth = 0;
  return 0;
}

int32_t Candle::reset() {
  DropEmitter(emitter, true);
  DropEmitter(emitter2, true);
  startTime = Clock() + 500;
  time = 0;
  state = 1;
  penalty = 0;
  pauseDepth = 0;
  lit = 0;
  return 0;
}

int32_t Candle::limitSeconds(int32_t extra) {
  int32_t s = extra + 180;
  if ((gameMode & MODE_GOLD) != 0) s -= 60;
  if ((gameMode & MODE_ADDICTION) != 0) s -= 50;
  if ((gameMode & MODE_SEARCH) != 0) s += 40;
  if ((gameMode & MODE_QUEST) != 0 && (gameMode & MODE_CLASSIC) != 0 && questLevel > 25) s -= 20;
  return s;
}

int32_t Candle::start(int32_t extra) {
  const int32_t s = limitSeconds(extra);
  // The no-burn toggle of the select screen belongs to the arcade.
  if ((gameMode & (MODE_QUEST | MODE_BLITZ | MODE_MEMORY)) != 0) relaxed = 0;
  TScore::st.idleTime = MilliSecs64();
  DropEmitter(emitter, true);
  DropEmitter(emitter2, true);
  const float bodyTop = static_cast<float>(static_cast<int32_t>(DisplayY(520.0f - kFullHeight)));
  emitter = MakeFlame(DisplayX(kFlameX), bodyTop - 17.0f * YScale);
  startTime = Clock() + 500;
  totalTime = static_cast<int64_t>(s) * 1000;
  state = 0;
  time = 0;
  penalty = 0;
  pauseDepth = 0;
  lit = 1;
  return 0;
}

int32_t Candle::pause() {
  if (lit == 0) return 0;
  if (pauseDepth++ > 0) return 0;
  lastTime = Clock();
  TScore::st.idleTime = MilliSecs64();
  if (emitter) emitter->paused = 1;
  if (emitter2) emitter2->paused = 1;
  state = 1;
  return 0;
}

int32_t Candle::fixpos() {
  const int32_t h = burnHeight();
  const float fy = DisplayY(static_cast<float>(503 - h));
  if (emitter) emitter->reposition(DisplayX(kFlameX), fy);
  if (emitter2) emitter2->reposition(DisplayX(kFlameX), fy);
  tParticleSystem::update(0.0001f);
  return 0;
}

int32_t Candle::resume() {
  if (lit == 0 || pauseDepth <= 0) return 0;
  if (--pauseDepth > 0) return 0;
  if (emitter) emitter->paused = 0;
  if (emitter2) emitter2->paused = 0;
  const int64_t held = Clock() - lastTime;
  startTime += held;
  TScore::st.idleTime = static_cast<int>(static_cast<int64_t>(TScore::st.idleTime) + held);
  state = 0;
  return 0;
}

int32_t Candle::stop() {
  state = 1;
  pauseDepth = 0;
  lit = 0;
  if (emitter) emitter->stop();
  emitter.reset();
  if (emitter2) emitter2->stop();
  emitter2.reset();
  return 0;
}

int32_t Candle::update() {
  if (state != 0 || relaxed != 0) return 0;
  const int64_t now = Clock();
  time += now - startTime;
  if (penalty > 0) {
    time += 1000;
    penalty -= 1;
  } else {
    penalty = 0;
  }
  if (time > totalTime) time = totalTime;
  startTime = now;
  return 0;
}

int32_t Candle::burnHeight() {
  return static_cast<int32_t>(LeftFraction() * static_cast<float>(kFullHeight));
}

int32_t Candle::draw(int32_t full) {
  const float f = LeftFraction();
  int32_t h = static_cast<int32_t>(f * static_cast<float>(kFullHeight));
  if (full != 0) h = kFullHeight;

  if (totalTime > 0 && f == 0.0f && emitter) {
    // Burn-out: the flame turns into a puff of smoke and the board is lost by time.
    emitter->stop();
    emitter.reset();
    lit = 0;
    pauseDepth = 0;
    const float sx = DisplayX(kFlameX);
    const float sy = DisplayY(static_cast<float>(503 - h));
    emitter2 = MakeSmoke(sx, sy);
    emitter2->start();
    emitter2->update(0);
    if (board.timeOut == 0) {
      FlushMouse();
      FlushKeys();
    }
    board.timeOut = 1;
    Sound::Play(gongSound);
  }

  SetScale(XScale, YScale);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetBlend(ALPHABLEND);
  DrawImageArea(image, DisplayX(6.0f), DisplayY(static_cast<float>(520 - h)), 0,
                static_cast<float>(429 - h), 86, static_cast<float>(h + 79), 0);
  DrawImageArea(image, DisplayX(6.0f), DisplayY(static_cast<float>(496 - h)), 0, 0, 86, 24, 0);
  if (emitter && emitter->pos) emitter->pos->Set(DisplayX(kFlameX), DisplayY(static_cast<float>(503 - h)));
  SetScale(XScale, YScale);
  return 0;
}

std::string Candle::getTime() {
  const int64_t n = time / 1000;
  return TwoDigits(n / 3600) + ":" + TwoDigits((n % 3600) / 60) + ":" + TwoDigits(n % 60);
}
