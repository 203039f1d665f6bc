// Removal sparkles: one or two particle emitters per face kind, set up from the table below.
#include "board/animshine.h"

#include "board/draw.h"
#include "board/model.h"
#include "board/rules.h"
#include "platform/random.h"
#include "shell/assets.h"
#include "shell/emitterpreset.h"
#include "shell/particles.h"
#include "shell/video/design.h"

namespace {

// One emitter of an effect: its sprite, its preset (the box, 60 x 84 design units, times the tile
// zoom) and whether it bursts at once.
struct ShineEmitter {
  platform::ImageRef* image;
  EmitterPreset preset;
  bool startNow;
};

using preset::C9;
using preset::F3;
using preset::F6;
using preset::I3;

// Effects per face kind, emitters in the order they are made (and drawn).
const ShineEmitter kNormal[] = {
    {&assets.imgParticle,
     {.timeout = 350, .emitterType = 1, .emitterFreq = 50, .partEmitted = 25, .width = 60.0f, .height = 84.0f,
      .gravity = -0.065f, .color = C9{255, 255, 255, 180, 255, 255, 0, 0, 0}, .alpha = F3{1, 1, 0},
      .speed = F6{-0.1f, -0.1f, 0, 0, 0, 0}, .life = I3{300, 200, 0}, .size = F3{0, 0, 0.25f}, .rotSpeed = 0.0f,
      .rotParticle = 1, .blendMode = 4},
     false},
};
// Seasons: two spinning yellow stars growing as they fade, over one burst of pale specks.
const ShineEmitter kSeason[] = {
    {&assets.imgParticle,
     {.timeout = 350, .emitterType = 3, .emitterFreq = 10000, .partEmitted = 2, .width = 60.0f, .height = 84.0f,
      .gravity = 0.001f, .color = C9{255, 255, 64, 255, 255, 64, 0, 0, 0}, .alpha = F3{1, 1, 1},
      .speed = F6{0, 0, 0, 0, 0, 0}, .life = I3{1100, 1100, 0}, .size = F3{0.001f, 0, 2.75f}, .rotSpeed = 0.025f,
      .rotParticle = 1, .blendMode = 4},
     true},
    {&assets.imgParticle4,
     {.timeout = 350, .emitterType = 0, .emitterFreq = 10000, .partEmitted = 50, .width = 60.0f, .height = 84.0f,
      .gravity = 0.001f, .color = C9{255, 255, 255, 200, 235, 235, 0, 0, 0}, .alpha = F3{1, 0.8f, 0},
      .speed = F6{0.04f, 0.04f, -0.04f, -0.04f, 0.0001f, -0.003f}, .life = I3{1200, 1000, 0},
      .size = F3{0.015f, 0.01f, 0.2f}, .rotSpeed = 0.02f, .rotParticle = 1, .blendMode = 3},
     true},
};
// Wind: translucent white particles of two sizes.
const ShineEmitter kWind[] = {
    {&assets.imgParticle2,
     {.timeout = 350, .emitterType = 1, .emitterFreq = 5, .partEmitted = 4, .width = 60.0f, .height = 84.0f,
      .gravity = 0.0f, .color = C9{255, 255, 255, 200, 200, 200, 0, 0, 0}, .alpha = F3{0.5f, 0.3f, 0},
      .speed = F6{0.08f, 0, 0, 0, 0.15f, -0.005f}, .life = I3{500, 300, 0}, .size = F3{0.2f, 0.1f, 0},
      .rotSpeed = 0.0f, .rotParticle = 0, .blendMode = 3},
     true},
    {&assets.imgParticle4,
     {.timeout = 300, .emitterType = 1, .emitterFreq = 5, .partEmitted = 4, .width = 60.0f, .height = 84.0f,
      .gravity = 0.0f, .color = C9{255, 255, 255, 200, 200, 200, 0, 0, 0}, .alpha = F3{0.5f, 0.3f, 0},
      .speed = F6{0.08f, 0, 0, 0, 0.15f, -0.005f}, .life = I3{500, 300, 0}, .size = F3{0.4f, 0.2f, 0},
      .rotSpeed = 0.0f, .rotParticle = 0, .blendMode = 3},
     true},
};
// Flowers: white and pink petals that keep their size.
const ShineEmitter kFlower[] = {
    {&assets.imgParticle3,
     {.timeout = 350, .emitterType = 0, .emitterFreq = 2, .partEmitted = 20, .width = 60.0f, .height = 84.0f,
      .gravity = 0.0f, .color = C9{235, 235, 235, 235, 108, 108, 0, 0, 0}, .alpha = F3{1, 0.9f, 0},
      .speed = F6{0.04f, 0.04f, -0.04f, -0.04f, 0.0001f, 0.001f}, .life = I3{1300, 1200, 0},
      .size = F3{0.04f, 0.02f, 0}, .rotSpeed = -0.3f, .rotParticle = 1, .blendMode = 3, .changeSize = 0,
      .ownaxis = 1},
     true},
    {&assets.imgParticle3,
     {.timeout = 350, .emitterType = 0, .emitterFreq = 10000, .partEmitted = 60, .width = 60.0f, .height = 84.0f,
      .gravity = 0.0f, .color = C9{255, 255, 255, 255, 128, 128, 0, 0, 0}, .alpha = F3{1, 0.9f, 0},
      .speed = F6{0.05f, 0.05f, -0.05f, -0.05f, 0.0001f, -0.001f}, .life = I3{1000, 500, 0},
      .size = F3{0.08f, 0.05f, 0}, .rotSpeed = 0.05f, .rotParticle = 1, .blendMode = 3, .changeSize = 0},
     true},
};
// Fire: a puff of grey smoke and red and orange flames.
const ShineEmitter kFire[] = {
    {&assets.imgParticle4,
     {.timeout = 350, .emitterType = 0, .emitterFreq = 1000, .partEmitted = 6, .width = 60.0f, .height = 84.0f,
      .gravity = 0.0f, .color = C9{150, 150, 150, 128, 128, 128, 0, 0, 0}, .alpha = F3{1, 0.9f, 0},
      .speed = F6{0.1f, 0, -0.1f, 0, 0, -0.01f}, .life = I3{1200, 1000, 0}, .size = F3{0.5f, 0.7f, 0},
      .rotSpeed = 0.0f, .rotParticle = 1, .blendMode = 3},
     true},
    {&assets.imgParticle,
     {.timeout = 350, .emitterType = 0, .emitterFreq = 2, .partEmitted = 3, .width = 60.0f, .height = 84.0f,
      .gravity = -0.0001f, .color = C9{255, 0, 0, 255, 100, 0, 0, 0, 0}, .alpha = F3{1, 0.9f, 0},
      .speed = F6{0.01f, 0, 0, 0, 0, -0.01f}, .life = I3{1200, 1000, 0}, .size = F3{1, 1, 0}, .rotSpeed = 0.0f,
      .rotParticle = 1, .blendMode = 4},
     true},
};

// An emitter of d at (cx, cy), spinning at rotSpeed.
void MakeShine(const ShineEmitter& d, float cx, float cy, float rotSpeed) {
  tEmitterRef e = MakeEmitter(d.preset, cx, cy, *d.image, tileZoom);
  e->rotSpeed = rotSpeed;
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
  float cx = static_cast<float>(display.ScreenLeft + board.boardLeft) + fx * display.XScale * tileZoom + 32.0f * display.XScale * tileZoom;
  float cy = static_cast<float>(display.ScreenTop + board.boardTop) + fy * display.YScale * tileZoom + 44.0f * display.YScale * tileZoom;

  int g = 0;
  if (t) g = GetTileType(index);
  if (group != -1) g = group;
  if (x >= 0.0f) cx = x;
  if (y >= 0.0f) cy = y;

  const SoundRef sound = g == 1 ? assets.seasonSound : g == 2 ? assets.windSound : g == 3 ? assets.flowerSound : g == 4 ? assets.fireSound
                                                                                                   : assets.normalSound;
  if (Sound::isPlaying(sound) == 0 || forceSound != 0) Sound::Play(sound);

  switch (g) {
    case 1: {
      const float spin = platform::Rand(0, 100) > 50 ? -*kSeason[0].preset.rotSpeed : *kSeason[0].preset.rotSpeed;
      MakeShine(kSeason[0], cx, cy, spin);
      MakeShine(kSeason[1], cx, cy, *kSeason[1].preset.rotSpeed);
      break;
    }
    case 2:
      for (const ShineEmitter& d : kWind) MakeShine(d, cx, cy, *d.preset.rotSpeed);
      break;
    case 3:
      for (const ShineEmitter& d : kFlower) MakeShine(d, cx, cy, *d.preset.rotSpeed);
      break;
    case 4:
      for (const ShineEmitter& d : kFire) MakeShine(d, cx, cy, *d.preset.rotSpeed);
      break;
    default:
      MakeShine(kNormal[0], cx, cy, *kNormal[0].preset.rotSpeed);
      break;
  }

  if (x < 0.0f) FadingTiles::add(index, -1);
  return 0;
}
