// The reshuffle's gather-and-drop animation.
#include "board/animgather.h"

#include <cmath>

#include "board/animfall.h"
#include "board/draw.h"
#include "board/model.h"
#include "board/rules.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "board/playstate.h"
#include "board/screenhooks.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/tables.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/video/design.h"

using namespace platform;

// Animates the reshuffle with display-pixel copies of the board's tiles, held in one shared list.
// MoveTilesToCenter adds a copy per visible tile, then alternates GatherFrame, which draws, with
// Update, which moves, until the heap is complete. BeforeFall then rearms the same entries for
// UpdateFall, which drops them off the screen. free must close each run, since it also restores
// the base speed that add and BeforeFall change.
MovingTiles::State MovingTiles::st;

int MovingTiles::add(int index) {
  // A bad index or an empty position is skipped quietly, with the same 0 as a successful add.
  if (!board.tileMap || index < 0 || index >= static_cast<int>(board.tileMap->map.size()) || !board.tileMap->map[index]) return 0;
  const tilePos& t = *board.tileMap->map[index];
  const float s = tileZoom;
  auto m = std::make_shared<MovingTiles>();
  m->x = static_cast<int>(FaceLeft(t));
  m->y = static_cast<int>(FaceTop(t));

  const float w = static_cast<float>(GraphicsWidth());
  const float h = static_cast<float>(GraphicsHeight());
  // The tile's own size is taken off first so that its middle, not its corner, is centred. With a
  // width of 1280, TILEW 60, both scales 1 and a random offset of 10, the target is 1220 / 2 + 10
  // = 620.
  m->centerX = (w - static_cast<float>(board.tileMap->TILEW) * display.XScale * s) / 2.0f +
               static_cast<float>(Rand(-20, 20)) * display.XScale * s;
  m->centerY = (h - static_cast<float>(board.tileMap->TILEH) * display.YScale * s) / 2.0f +
               static_cast<float>(Rand(-20, 20)) * display.YScale * s;

  // Tiles far from the heap travel faster; the limits are display pixels.
  m->speed = static_cast<float>((static_cast<double>(st.baseSpeed) + Rnd(0.5f, 0.8f)) * display.XScale * s);
  if (std::fabs(static_cast<float>(m->x) - m->centerX) > 200.0f)
    m->speed = static_cast<float>(m->speed * Rnd(1.5f, 2.0f));
  // Both boosts can apply to one tile: a speed of 1.6 raised by 1.5 and then by 1.2 becomes 2.88.
  if (std::fabs(static_cast<float>(m->y) - m->centerY) > 100.0f)
    m->speed = static_cast<float>(m->speed * Rnd(1.2f, 1.5f));
  // Each added tile starts from a slightly higher base, so tiles later in the board order tend to
  // set off faster.
  st.baseSpeed = st.baseSpeed + 0.01f;

  m->angle = 0.0f;
  m->dangle = static_cast<float>(Rnd(-20.0f, 20.0f));
  m->layer = t.layer;
  m->image = t.image;
  m->index = index;
  m->alpha = 1.0f;
  m->done = 0;
  m->soundPlayed = 0;
  st.List.push_back(m);
  // BeforeFall leaves this at 1 and free does not clear it, so a new gathering has to reset it
  // here or its shadows would be faint from the start.
  st.falling = 0;
  st.lastSound = MilliSecs64();
  return 0;
}

int MovingTiles::draw(int index) {
  for (const Ref& m : st.List) {
    if (m->index != index) continue;
    const int g = LayerTint(m->layer);
    // A negative tint sets nothing, so the drawing colour already in force stays.
    if (g >= 0) SetColor(g, g, g);
    SetRotation(m->angle);
    // Shadows nearly vanish in the heap and during the drop, where many overlapping ones at 0.8
    // would add up to a dark patch.
    SetAlpha((m->done == 1 || st.falling == 1) ? 0.1f * m->alpha : 0.8f * m->alpha);
    DrawImage(assets.tileShadow, static_cast<float>(m->x), static_cast<float>(m->y), 0);
    SetAlpha(m->alpha);
    DrawImage(assets.tileImg, static_cast<float>(m->x), static_cast<float>(m->y), faceFrame(m->image));
    SetAlpha(1.0f);
    SetRotation(0.0f);
  }
  return 0;
}

int MovingTiles::Update() {
  bool moving = false;
  for (auto it = st.List.rbegin(); it != st.List.rend(); ++it) {
    MovingTiles& m = **it;
    if (m.done != 0) continue;
    moving = true;
    const float x = static_cast<float>(m.x);
    const float y = static_cast<float>(m.y);
    // Steps toward the target without passing it, then cuts the fraction. At speed 1.6, x 100 goes
    // right to 101 but x 1000 goes left to 998; a rightward speed below 1 does not move the tile
    // until growth brings it to 1.
    m.x = static_cast<int>(x - m.speed > m.centerX ? x - m.speed : x + m.speed < m.centerX ? x + m.speed : m.centerX);
    m.y = static_cast<int>(y - m.speed > m.centerY ? y - m.speed : y + m.speed < m.centerY ? y + m.speed : m.centerY);
    // Arrival needs both axes within one step, and the tile rests where it is: going from 560 to
    // 590 at speed 30 toward 620, it stops 30 short.
    if (std::fabs(static_cast<float>(m.x) - m.centerX) <= m.speed &&
        std::fabs(static_cast<float>(m.y) - m.centerY) <= m.speed) {
      // Arrivals within 40 ms of the last sound stay silent, so a crowd of them gives one sound.
      if (MilliSecs64() - st.lastSound > 40) {
        Sound::Play(assets.sndShuffle);
        st.lastSound = MilliSecs64();
      }
      m.done = 1;
    }
    // Turns one degree a frame until dangle is met. An arrived tile is skipped from the next frame
    // on, so it keeps whatever tilt it had reached, through the drop as well.
    if (m.angle + 1.0f < m.dangle)
      m.angle = m.angle + 1.0f;
    else if (m.angle - 1.0f > m.dangle)
      m.angle = m.angle - 1.0f;
    else
      m.angle = m.dangle;
  }
  for (const Ref& m : st.List)
    if (m->done == 0) m->speed = m->speed * 1.1f;
  // The frame of the last arrival still returns 0, so the finished heap is drawn once more before
  // the drop.
  return moving ? 0 : 1;
}

int MovingTiles::BeforeFall() {
  const float step = 0.02f * display.XScale * tileZoom;
  st.baseSpeed = step;
  st.falling = 1;
  // Walks from the last added to the first, so speeds rise toward the bottom of the drawing order:
  // at scale 1 with 100 tiles, the last gets 0.02 and the first 2.0.
  for (auto it = st.List.rbegin(); it != st.List.rend(); ++it) {
    MovingTiles& m = **it;
    m.speed = st.baseSpeed;
    m.done = 0;
    m.soundPlayed = 0;
    st.baseSpeed = st.baseSpeed + step;
  }
  return 0;
}

int MovingTiles::UpdateFall() {
  bool moved = false;
  for (auto it = st.List.rbegin(); it != st.List.rend(); ++it) {
    MovingTiles& m = **it;
    if (m.done != 0) continue;
    moved = true;
    // The cut fraction holds slow tiles in place: one starting at 0.02 and growing by a tenth each
    // frame stays put for 42 frames, then begins to fall.
    m.y = static_cast<int>(static_cast<float>(m.y) + m.speed);
    m.done = static_cast<float>(m.y) > 1.25f * static_cast<float>(display.ScreenHeight) ? 1 : 0;
    m.speed = m.speed * 1.1f;
    if (m.speed > 8.0f && m.soundPlayed == 0) {
      if (MilliSecs64() - st.lastSound > 80) {
        Sound::Play(assets.fallSound);
        st.lastSound = MilliSecs64();
      }
      // Set even when the 80 ms gap kept the tile silent, so each tile gets a single chance at the
      // sound.
      m.soundPlayed = 1;
    }
  }
  return moved ? 0 : 1;
}

int MovingTiles::free() {
  st.List.clear();
  st.baseSpeed = 1.0f;
  return 0;
}

namespace {

void GatherFrame() {
  board.StartTime = MilliSecs64();
  SetScale(display.XScale, display.YScale);
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  DrawImage(assets.bkg, static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), 0);
  SetBlend(ALPHABLEND);
  SetScale(display.XScale * tileZoom, display.YScale * tileZoom);
  const int n = BoardCount();
  // Drawing by ascending board index keeps the overlaps of the board, whatever the order of the
  // list.
  for (int i = 0; i < n; ++i) MovingTiles::draw(i);
  SetScale(display.XScale, display.YScale);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  PaintInterface(1, 0, 1);
  ParticleSystem.draw();
  WidescreenFix(0);
  EndFrame(FramePace::TickPointerFlip);
  board.FrameTime = MilliSecs64() - board.StartTime;
  ParticleSystem.update(static_cast<float>(board.FrameTime));
}

}  // namespace

int MoveTilesToCenter() {
  const int n = BoardCount();
  for (int i = 0; i < n; ++i)
    if (board.tileMap->map[i] && board.tileMap->map[i]->image != -1) MovingTiles::add(i);

  int frames = 0;
  do GatherFrame();
  while (MovingTiles::Update() == 0 && ++frames < kMaxAnimationFrames);

  SetScale(display.XScale, display.YScale);
  SetAlpha(1.0f);
  SetBlend(ALPHABLEND);
  MovingTiles::BeforeFall();

  // The drop gets a full frame allowance of its own, even if the gathering used up its cap.
  frames = 0;
  do GatherFrame();
  while (MovingTiles::UpdateFall() == 0 && ++frames < kMaxAnimationFrames);

  MovingTiles::free();
  FallingTile::free();
  board.numMatchs = CountMatchs(-1);
  return 0;
}
