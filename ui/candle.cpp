// The candle timer: limits, burn steps, pauses, drawing, flame and smoke.
#include "ui/candle.h"

#include <algorithm>
#include <cstdio>

#include "shell/campaign.h"
#include "shell/campaignsteps.h"
#include "board/scoring.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "board/playstate.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/emitterpreset.h"
#include "shell/globals.h"
#include "shell/numbers.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "shell/video/design.h"

using namespace platform;

Candle::State Candle::st;

namespace {

constexpr int32_t kFullHeight = 404;   // body rows that follow the time left
constexpr float kFlameX = 47.0f;

// The awake clock: a stretch in which the program did not run (stopped, the machine asleep) burns
// no more than a frame.
int64_t Clock() { return AwakeMilliSecs64(); }

// The clock the next burn step counts up to: the outermost pause's start while paused, else now.
int64_t BurnClock() { return Candle::st.pauseDepth > 0 ? Candle::st.lastTime : Clock(); }

// The share of the limit still left, 0..1; a limit not yet set counts as a whole candle.
float LeftFraction() {
  if (Candle::st.totalTime <= 0) return 1.0f;
  float f = 1.0f - static_cast<float>(Candle::st.time) / static_cast<float>(Candle::st.totalTime);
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
  return MakeEmitter(preset::CandleFlame, x, y, assets.imgParticle);
}

tEmitterRef MakeSmoke(float x, float y) {
  return MakeEmitter(preset::CandleSmoke, x, y, assets.imgParticle5);
}

}  // namespace

int32_t Candle::Load() {
  st.image = nullptr;
  st.image = LoadImage(program.dataPath + "data/misc/candle.png");
  return 0;
}

int32_t Candle::free() {
  if (st.emitter) st.emitter->stop();
  if (st.emitter2) st.emitter2->stop();
  st.emitter.reset();
  st.emitter2.reset();
  st.image = nullptr;
  st.lit = 0;
  st.pauseDepth = 0;
  return 0;
}

int32_t Candle::reset() {
  DropEmitter(st.emitter, true);
  DropEmitter(st.emitter2, true);
  st.startTime = Clock() + 500;
  st.time = 0;
  st.state = 1;
  st.penalty = 0;
  st.pauseDepth = 0;
  st.lit = 0;
  return 0;
}

int32_t Candle::limitSeconds(int32_t extra) {
  int32_t s = extra + 180;
  if ((play.gameMode & MODE_GOLD) != 0) s -= 60;
  if ((play.gameMode & MODE_ADDICTION) != 0) s -= 50;
  if ((play.gameMode & MODE_SEARCH) != 0) s += 40;
  if ((play.gameMode & MODE_QUEST) != 0) s -= CampaignStepAt(campaign.questLevel).candleSecondsLess;
  return s;
}

int32_t Candle::start(int32_t extra) {
  const int32_t s = limitSeconds(extra);
  // The no-burn toggle of the select screen belongs to the arcade.
  if ((play.gameMode & (MODE_QUEST | MODE_BLITZ | MODE_MEMORY)) != 0) st.relaxed = 0;
  TScore::noteActivity();
  DropEmitter(st.emitter, true);
  DropEmitter(st.emitter2, true);
  const float bodyTop = static_cast<float>(static_cast<int32_t>(DY(520.0f - kFullHeight)));
  st.emitter = MakeFlame(DX(kFlameX), bodyTop - 17.0f * display.YScale);
  st.startTime = Clock() + 500;
  st.totalTime = static_cast<int64_t>(s) * 1000;
  st.state = 0;
  st.time = 0;
  st.penalty = 0;
  st.pauseDepth = 0;
  st.lit = 1;
  return 0;
}

int32_t Candle::pause() {
  if (st.lit == 0) return 0;
  if (st.pauseDepth++ > 0) return 0;
  st.lastTime = Clock();
  TScore::noteActivity();
  if (st.emitter) st.emitter->paused = 1;
  if (st.emitter2) st.emitter2->paused = 1;
  st.state = 1;
  return 0;
}

int32_t Candle::fixpos() {
  const int32_t h = burnHeight();
  const float fy = DY(static_cast<float>(503 - h));
  if (st.emitter) st.emitter->reposition(DX(kFlameX), fy);
  if (st.emitter2) st.emitter2->reposition(DX(kFlameX), fy);
  tParticleSystem::update(0.0001f);
  return 0;
}

int32_t Candle::resume() {
  if (st.lit == 0 || st.pauseDepth <= 0) return 0;
  if (--st.pauseDepth > 0) return 0;
  if (st.emitter) st.emitter->paused = 0;
  if (st.emitter2) st.emitter2->paused = 0;
  const int64_t held = Clock() - st.lastTime;
  st.startTime += held;
  TScore::holdIdle(held);
  st.state = 0;
  return 0;
}

int32_t Candle::stop() {
  st.state = 1;
  st.pauseDepth = 0;
  st.lit = 0;
  if (st.emitter) st.emitter->stop();
  st.emitter.reset();
  if (st.emitter2) st.emitter2->stop();
  st.emitter2.reset();
  return 0;
}

int32_t Candle::update() {
  if (st.state != 0 || st.relaxed != 0) return 0;
  const int64_t now = Clock();
  st.time += now - st.startTime;
  if (st.penalty > 0) {
    st.time += 1000;
    st.penaltyBurnt += 1000;
    st.penalty -= 1;
  } else {
    st.penalty = 0;
  }
  if (st.time > st.totalTime) st.time = st.totalTime;
  st.startTime = now;
  return 0;
}

Candle::Hold Candle::hold() { return {st.time, Clock(), BurnClock() - st.startTime, st.penaltyBurnt}; }

// Works from what the hold saw, not from the moves made inside it: a pause, resume or burn step in
// the hold has moved startTime already, and a shift by the held time on top would count it twice.
int64_t Candle::giveBack(const Hold& h) {
  const int64_t held = Clock() - h.since;
  st.time = h.burnt;
  if (const int64_t penalty = st.penaltyBurnt - h.penaltyBurnt; penalty > 0)
    st.time = std::min(st.time + penalty, st.totalTime);
  st.startTime = BurnClock() - h.pending;
  return held;
}

int32_t Candle::setLimit(int64_t ms) {
  st.totalTime = ms;
  return 0;
}

int32_t Candle::carryOn() {
  st.state = 0;
  return 0;
}

int32_t Candle::charge(int32_t seconds) {
  st.penalty += seconds;
  return 0;
}

int32_t Candle::setRelaxed(int32_t relaxed) {
  st.relaxed = relaxed;
  return 0;
}

int32_t Candle::burnHeight() {
  return static_cast<int32_t>(LeftFraction() * static_cast<float>(kFullHeight));
}

int32_t Candle::draw(int32_t full) {
  const float f = LeftFraction();
  int32_t h = static_cast<int32_t>(f * static_cast<float>(kFullHeight));
  if (full != 0) h = kFullHeight;

  if (st.totalTime > 0 && f == 0.0f && st.emitter) {
    // Burn-out: the flame turns into a puff of smoke and the board is lost by time.
    st.emitter->stop();
    st.emitter.reset();
    st.lit = 0;
    st.pauseDepth = 0;
    const float sx = DX(kFlameX);
    const float sy = DY(static_cast<float>(503 - h));
    st.emitter2 = MakeSmoke(sx, sy);
    st.emitter2->start();
    st.emitter2->update(0);
    if (board.timeOut == 0) {
      FlushMouse();
      FlushKeys();
    }
    board.timeOut = 1;
    Sound::Play(assets.gongSound);
  }

  SetScale(display.XScale, display.YScale);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetBlend(ALPHABLEND);
  DrawImageArea(st.image, DX(6.0f), DY(static_cast<float>(520 - h)), 0,
                static_cast<float>(429 - h), 86, static_cast<float>(h + 79), 0);
  DrawImageArea(st.image, DX(6.0f), DY(static_cast<float>(496 - h)), 0, 0, 86, 24, 0);
  if (st.emitter && st.emitter->pos) st.emitter->pos->Set(DX(kFlameX), DY(static_cast<float>(503 - h)));
  SetScale(display.XScale, display.YScale);
  return 0;
}

std::string Candle::getTime() {
  const int64_t n = st.time / 1000;
  return TwoDigits(n / 3600) + ":" + TwoDigits((n % 3600) / 60) + ":" + TwoDigits(n % 60);
}
