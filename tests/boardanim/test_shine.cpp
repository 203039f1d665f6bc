// Removal sparkles: the face kind picks the sound and the emitters, the centre comes from the tile or
// the caller, only a centre from the tile queues the fading copy, and a pair's second tile stays quiet
// while the first one's sound plays.
#include "boardanim_fixture.h"

#include <cmath>
#include <set>

#include "board/animshine.h"
#include "platform/random.h"

using namespace animtest;

namespace {

class Sparkles : public AnimTest {
 protected:
  static std::vector<tEmitterRef> Emitters() { return tParticleSystem::List->items(); }
  static int LiveParticles(const tEmitterRef& e) {
    int n = 0;
    for (const auto& p : e->particles) n += p.life > 0 ? 1 : 0;
    return n;
  }
};

TEST_F(Sparkles, FaceKindPicksTheSoundAndTheEmitters) {
  struct Case {
    int face, group;
    SoundRef* sound;
    size_t emitters;
    platform::ImageRef* firstImage;
    int firstBlend;
  };
  const Case cases[] = {
      {44, -1, &assets.normalSound, 1, &assets.imgParticle, 4},   {71, -1, &assets.seasonSound, 2, &assets.imgParticle, 4},
      {75, -1, &assets.windSound, 2, &assets.imgParticle2, 3},    {79, -1, &assets.flowerSound, 2, &assets.imgParticle3, 3},
      {83, -1, &assets.fireSound, 2, &assets.imgParticle4, 3},    {86, -1, &assets.normalSound, 1, &assets.imgParticle, 4},
      {71, 0, &assets.normalSound, 1, &assets.imgParticle, 4},    {44, 3, &assets.flowerSound, 2, &assets.imgParticle3, 3},
      {44, 9, &assets.normalSound, 1, &assets.imgParticle, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "face " << c.face << " group " << c.group);
    SetBoard({{4, 2, 1, c.face}});
    tParticleSystem::freeEmitters();
    FadingTiles::free();
    const void* before = (*c.sound)->channel.get();
    AddShineFX(0, c.group, -1.0f, -1.0f, 1);

    EXPECT_NE((*c.sound)->channel.get(), before);
    const auto emitters = Emitters();
    ASSERT_EQ(emitters.size(), c.emitters);
    const tEmitter& e = *emitters[0];
    EXPECT_EQ(e.image, *c.firstImage);
    EXPECT_EQ(e.blendMode, c.firstBlend);
    // Centred on the tile's face as the board draws it.
    EXPECT_FLOAT_EQ(e.pos->x, FaceX(0) + 32 * tileZoom);
    EXPECT_FLOAT_EQ(e.pos->y, FaceY(0) + 44 * tileZoom);
    EXPECT_EQ(e.width, static_cast<int>(60 * tileZoom));
    EXPECT_EQ(e.height, static_cast<int>(84 * tileZoom));
    // The plain sparks wait for their first update; every other effect bursts at once.
    if (c.emitters == 1)
      EXPECT_EQ(LiveParticles(emitters[0]), 0);
    else
      EXPECT_GT(LiveParticles(emitters[0]) + LiveParticles(emitters[1]), 0);
    ASSERT_EQ(FadingTiles::List.size(), 1u);
    EXPECT_EQ(FadingTiles::List.front()->image, c.face);
  }
}

TEST_F(Sparkles, GivenCentreKeepsTheTilesKindButQueuesNoFadingCopy) {
  SetBoard({{0, 0, 0, 76}});
  AddShineFX(0, -1, 100.0f, 200.0f, 1);
  const auto emitters = Emitters();
  ASSERT_EQ(emitters.size(), 2u) << "the wind effect of face 76";
  EXPECT_FLOAT_EQ(emitters[0]->pos->x, 100.0f);
  EXPECT_FLOAT_EQ(emitters[0]->pos->y, 200.0f);
  EXPECT_TRUE(FadingTiles::List.empty());

  // A cell's point: no tile at all.
  tParticleSystem::freeEmitters();
  AddShineFX(-1, 4, 300.0f, 20.0f, 1);
  EXPECT_EQ(Emitters().size(), 2u);
  EXPECT_FLOAT_EQ(Emitters()[0]->pos->x, 300.0f);
  EXPECT_TRUE(FadingTiles::List.empty());
}

TEST_F(Sparkles, SecondTileOfAPairStaysQuietWhileTheFirstOnesSoundPlays) {
  SetBoard({{0, 0, 0, 80}, {6, 0, 0, 81}});
  AddShineFX(0, -1, -1.0f, -1.0f, 1);
  const void* first = assets.flowerSound->channel.get();
  ASSERT_EQ(Sound::isPlaying(assets.flowerSound), 1);
  AddShineFX(1, -1, -1.0f, -1.0f, 0);
  EXPECT_EQ(assets.flowerSound->channel.get(), first);
  AddShineFX(1, -1, -1.0f, -1.0f, 1);
  EXPECT_NE(assets.flowerSound->channel.get(), first) << "forced";
  EXPECT_EQ(FadingTiles::List.size(), 3u);
}

TEST_F(Sparkles, SeasonStarsSpinEitherWay) {
  SetBoard({{0, 0, 0, 72}});
  std::set<float> spins;
  for (int seed = 1; seed <= 20; ++seed) {
    platform::SeedRnd(seed);
    tParticleSystem::freeEmitters();
    AddShineFX(0, -1, -1.0f, -1.0f, 1);
    const float spin = Emitters()[0]->rotSpeed;
    EXPECT_FLOAT_EQ(std::fabs(spin), 0.025f);
    spins.insert(spin);
    EXPECT_FLOAT_EQ(Emitters()[1]->rotSpeed, 0.02f);
  }
  EXPECT_EQ(spins.size(), 2u);
}

}  // namespace
