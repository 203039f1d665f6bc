// Removal sparkles: one or two particle emitters per face kind, set up from the table below.
#include "board/animshine.h"

#include "board/draw.h"
#include "board/model.h"
#include "board/rules.h"
#include "platform/random.h"
#include "shell/assets.h"
#include "shell/particles.h"
#include "shell/video/design.h"

namespace {

// The set-up of one emitter of an effect.
struct ShineEmitter {
  platform::ImageRef* image;
  int type, freq, parts, timeout;
  float gravity;
  int blend, rotParticle;
  float rotSpeed;
  int changeSize;   // -1: as Init leaves it
  int ownaxis;      // -1: as Init leaves it
  bool startNow;
  int color[9];
  float alpha[3];
  float speed[6];
  int life[3];
  float size[3];
};

// Effects per face kind, emitters in the order they are made (and drawn).
const ShineEmitter kNormal[] = {
    {&imgParticle, 1, 50, 25, 350, -0.065f, 4, 1, 0.0f, -1, -1, false,
     {255, 255, 255, 180, 255, 255, 0, 0, 0}, {1, 1, 0}, {-0.1f, -0.1f, 0, 0, 0, 0}, {300, 200, 0}, {0, 0, 0.25f}},
};
// Seasons: two spinning yellow stars growing as they fade, over one burst of pale specks.
const ShineEmitter kSeason[] = {
    {&imgParticle, 3, 10000, 2, 350, 0.001f, 4, 1, 0.025f, -1, -1, true,
     {255, 255, 64, 255, 255, 64, 0, 0, 0}, {1, 1, 1}, {0, 0, 0, 0, 0, 0}, {1100, 1100, 0}, {0.001f, 0, 2.75f}},
    {&imgParticle4, 0, 10000, 50, 350, 0.001f, 3, 1, 0.02f, -1, -1, true,
     {255, 255, 255, 200, 235, 235, 0, 0, 0}, {1, 0.8f, 0}, {0.04f, 0.04f, -0.04f, -0.04f, 0.0001f, -0.003f},
     {1200, 1000, 0}, {0.015f, 0.01f, 0.2f}},
};
// Wind: translucent white particles of two sizes.
const ShineEmitter kWind[] = {
    {&imgParticle2, 1, 5, 4, 350, 0.0f, 3, 0, 0.0f, -1, -1, true,
     {255, 255, 255, 200, 200, 200, 0, 0, 0}, {0.5f, 0.3f, 0}, {0.08f, 0, 0, 0, 0.15f, -0.005f}, {500, 300, 0},
     {0.2f, 0.1f, 0}},
    {&imgParticle4, 1, 5, 4, 300, 0.0f, 3, 0, 0.0f, -1, -1, true,
     {255, 255, 255, 200, 200, 200, 0, 0, 0}, {0.5f, 0.3f, 0}, {0.08f, 0, 0, 0, 0.15f, -0.005f}, {500, 300, 0},
     {0.4f, 0.2f, 0}},
};
// Flowers: white and pink petals that keep their size.
const ShineEmitter kFlower[] = {
    {&imgParticle3, 0, 2, 20, 350, 0.0f, 3, 1, -0.3f, 0, 1, true,
     {235, 235, 235, 235, 108, 108, 0, 0, 0}, {1, 0.9f, 0}, {0.04f, 0.04f, -0.04f, -0.04f, 0.0001f, 0.001f},
     {1300, 1200, 0}, {0.04f, 0.02f, 0}},
    {&imgParticle3, 0, 10000, 60, 350, 0.0f, 3, 1, 0.05f, 0, -1, true,
     {255, 255, 255, 255, 128, 128, 0, 0, 0}, {1, 0.9f, 0}, {0.05f, 0.05f, -0.05f, -0.05f, 0.0001f, -0.001f},
     {1000, 500, 0}, {0.08f, 0.05f, 0}},
};
// Fire: a puff of grey smoke and red and orange flames.
const ShineEmitter kFire[] = {
    {&imgParticle4, 0, 1000, 6, 350, 0.0f, 3, 1, 0.0f, -1, -1, true,
     {150, 150, 150, 128, 128, 128, 0, 0, 0}, {1, 0.9f, 0}, {0.1f, 0, -0.1f, 0, 0, -0.01f}, {1200, 1000, 0},
     {0.5f, 0.7f, 0}},
    {&imgParticle, 0, 2, 3, 350, -0.0001f, 4, 1, 0.0f, -1, -1, true,
     {255, 0, 0, 255, 100, 0, 0, 0, 0}, {1, 0.9f, 0}, {0.01f, 0, 0, 0, 0, -0.01f}, {1200, 1000, 0}, {1, 1, 0}},
};

void MakeEmitter(const ShineEmitter& d, float cx, float cy, float rotSpeed) {
  auto e = std::make_shared<tEmitter>();
  e->Init(cx, cy, 1, 200, "", 0, 0);
  e->setImage(*d.image);
  e->width = static_cast<int>(60.0f * XScale * tileZoom);
  e->height = static_cast<int>(84.0f * YScale * tileZoom);
  e->emitterType = d.type;
  e->emitterFreq = d.freq;
  e->partEmitted = d.parts;
  e->timeout = d.timeout;
  e->gravity = d.gravity;
  e->blendMode = d.blend;
  e->rotParticle = d.rotParticle;
  e->rotSpeed = rotSpeed;
  if (d.changeSize >= 0) e->changeSize = d.changeSize;
  if (d.ownaxis >= 0) e->ownaxis = d.ownaxis;
  e->setEmitterColor(d.color[0], d.color[1], d.color[2], d.color[3], d.color[4], d.color[5], d.color[6],
                     d.color[7], d.color[8]);
  e->setEmitterAlpha(d.alpha[0], d.alpha[1], d.alpha[2]);
  e->setEmitterSpeed(d.speed[0], d.speed[1], d.speed[2], d.speed[3], d.speed[4], d.speed[5]);
  e->setLife(d.life[0], d.life[1], d.life[2]);
  e->setSize(d.size[0], d.size[1], d.size[2]);
  if (d.startNow) e->start();
}

}  // namespace

int AddShineFX(int index, int group, float x, float y, int forceSound) {
  const tilePos* t = nullptr;
  if (index > -1 && board.tileMap && index < static_cast<int>(board.tileMap->map.size())) t = board.tileMap->map[index].get();

  float fx = 0.0f, fy = 0.0f;
  if (t) {
    fx = FaceX(*t);
    fy = FaceY(*t);
  }
  float cx = static_cast<float>(ScreenLeft + board.boardLeft) + fx * XScale * tileZoom + 32.0f * XScale * tileZoom;
  float cy = static_cast<float>(ScreenTop + board.boardTop) + fy * YScale * tileZoom + 44.0f * YScale * tileZoom;

  int g = 0;
  if (t) g = GetTileType(index);
  if (group != -1) g = group;
  if (x >= 0.0f) cx = x;
  if (y >= 0.0f) cy = y;

  const SoundRef sound = g == 1 ? seasonSound : g == 2 ? windSound : g == 3 ? flowerSound : g == 4 ? fireSound
                                                                                                   : normalSound;
  if (Sound::isPlaying(sound) == 0 || forceSound != 0) Sound::Play(sound);

  switch (g) {
    case 1: {
      const float spin = platform::Rand(0, 100) > 50 ? -kSeason[0].rotSpeed : kSeason[0].rotSpeed;
      MakeEmitter(kSeason[0], cx, cy, spin);
      MakeEmitter(kSeason[1], cx, cy, kSeason[1].rotSpeed);
      break;
    }
    case 2:
      for (const ShineEmitter& d : kWind) MakeEmitter(d, cx, cy, d.rotSpeed);
      break;
    case 3:
      for (const ShineEmitter& d : kFlower) MakeEmitter(d, cx, cy, d.rotSpeed);
      break;
    case 4:
      for (const ShineEmitter& d : kFire) MakeEmitter(d, cx, cy, d.rotSpeed);
      break;
    default:
      MakeEmitter(kNormal[0], cx, cy, kNormal[0].rotSpeed);
      break;
  }

  if (x < 0.0f) FadingTiles::add(index, -1);
  return 0;
}
