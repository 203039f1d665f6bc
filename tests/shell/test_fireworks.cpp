// Fireworks: the glow and star sprites, when a burst comes, and what a burst is made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../platform/test_audio_wav.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "app/assets.h"
#include "shell/fireworks.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "shell/reset.h"

using namespace platform;
namespace T = platform::test;
namespace V = bv::video;

namespace {

// Drives the fireworks and the particle system on a virtual clock with seeded random numbers, so
// that the moment, style and contents of a burst can be checked exactly. SetUp supplies a display,
// a sprite served from memory and silent sounds before the firework sprites are made. Most tests
// force a burst by moving the shared timer into the past, then read the emitters from the global
// registry and count live particles and playing channels. The last test runs whole frames instead
// and measures the light on the screen. Registry, timer and sounds are global, so they are cleared
// around each test.
class Fireworks : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    session = std::make_unique<harness::Session>(3);
    session->openDisplay(1024, 768);
    V::ComputePlayArea(1024, 768);
    // Static, so the image is encoded once and its bytes, handed over by pointer, outlive SetUp.
    // The 64 bytes are 4 x 4 pixels of four channels, all opaque white.
    static std::vector<uint8_t> shine = harness::EncodePNG(4, 4, std::vector<uint8_t>(64, 255));
    RegisterEmbeddedFile("data/fx/partshine.png", shine.data(), shine.size());
    // Makes asset paths resolve to embedded files, so it has to come before initFireworks loads
    // the sprite registered above.
    program.dataPath = "incbin::";
    SoundRef* sounds[] = {&assets.firew1Sound, &assets.firew2Sound, &assets.firew3Sound, &assets.firew4Sound};
    // Silence is enough, since Plays looks at the state of a channel and not at what is heard.
    for (SoundRef* s : sounds) *s = Sound::Load(audiotest::Serve(audiotest::SilenceMs(500)), 2, 0, 1, 1);
    tParticleSystem::freeEmitters();
    // A start well above zero lets Burst set the timer 1000 ms back without going negative.
    T::SetVirtualTime(5000);
    initFireworks();
  }
  void TearDown() override {
    tParticleSystem::freeEmitters();
    FreeFireworks();
    for (SoundRef* s : {&assets.firew1Sound, &assets.firew2Sound, &assets.firew3Sound, &assets.firew4Sound}) s->reset();
    ResetShellState();
  }

  // The emitters of one burst, spark first; empty when no burst came.
  std::vector<tEmitterRef> Burst(int32_t seed) {
    tParticleSystem::freeEmitters();
    // 1000 ms is beyond the longest wait of 600, so one call gives a burst whatever wait is drawn.
    // Seeding comes last, so that the draw for the wait also belongs to the seed.
    fireworks.fwTimer = MilliSecs() - 1000;
    SeedRnd(seed);
    doFireworks(400, 600);
    return tParticleSystem::List ? tParticleSystem::List->items() : std::vector<tEmitterRef>{};
  }
  // The pool keeps its dead slots, so its size says nothing about how many particles are showing.
  static int Live(const tEmitter& e) {
    int n = 0;
    for (auto& p : e.particles) n += p.life > 0;
    return n;
  }
  // Matches channels by their sample, which tells the four sounds apart.
  static int Plays(const SoundRef& s) {
    auto live = T::LiveChannels();
    return int(std::count_if(live.begin(), live.end(), [&](const ChannelRef& c) {
      return c->sample == s->snd && c->state == ChannelState::Playing;
    }));
  }

  std::unique_ptr<harness::Session> session;
};

TEST_F(Fireworks, GlowFallsOffWithDistanceAndStarIsMaskedByBlack) {
  ASSERT_TRUE(fireworks.glow && fireworks.star && fireworks.fx2 && fireworks.fwpixmap);
  EXPECT_EQ(fireworks.glow->handleX, 16);
  // Pairs of distance from the centre in pixels and the alpha expected there.
  const std::pair<int, uint32_t> alongAxis[] = {{0, 255}, {1, 255}, {2, 210}, {3, 124}, {4, 73},
                                                {5, 44}, {6, 28}, {7, 19}, {8, 14}, {10, 9},
                                                {12, 6}, {14, 3}, {15, 1}, {16, 0}};
  for (auto [d, a] : alongAxis) {
    // The sprite is 32 wide with its centre at 16, so the right side ends at distance 15. Distance
    // 16 is therefore read at column 0, on the left.
    EXPECT_EQ(ReadPixelARGB(fireworks.fwpixmap, 16 + d < 32 ? 16 + d : 0, 16) >> 24, d < 16 ? a : 0u) << d;
    EXPECT_EQ(ReadPixelARGB(fireworks.fwpixmap, 16, 16 - d) >> 24, a) << d;
  }
  // The corners lie more than 21 pixels from the centre, outside the radius of 16, and must be
  // fully transparent.
  EXPECT_EQ(ReadPixelARGB(fireworks.fwpixmap, 16, 16), 0xFFFFFFFFu);
  EXPECT_EQ(ReadPixelARGB(fireworks.fwpixmap, 0, 0) >> 24, 0u);
  EXPECT_EQ(ReadPixelARGB(fireworks.fwpixmap, 31, 31) >> 24, 0u);

  // The star: opaque where its strokes cross, transparent where the clear left black.
  auto px = LockImage(fireworks.star, 0, true, false);
  ASSERT_TRUE(px);
  EXPECT_GT(ReadPixelARGB(px, 16, 16) >> 24, 200u);
  // The strokes run diagonally, so points 14 pixels straight above and left of the centre stay
  // clear.
  EXPECT_EQ(ReadPixelARGB(px, 16, 2) >> 24, 0u);
  EXPECT_EQ(ReadPixelARGB(px, 2, 16) >> 24, 0u);
  EXPECT_GT(ReadPixelARGB(px, 20, 20) >> 24, 0u);   // along a diagonal
  UnlockImage(fireworks.star, 0);
}

TEST_F(Fireworks, BurstsOnlyOnceTheDrawnWaitHasPassed) {
  fireworks.fwTimer = MilliSecs();
  uint64_t before = RandomDraws();
  T::AdvanceVirtualTime(400);
  doFireworks(400, 600);   // e never exceeds a draw of at least 400
  // The single draw is the wait itself; a burst would have drawn more for its particles.
  EXPECT_EQ(RandomDraws() - before, 1u);
  EXPECT_EQ(tParticleSystem::List->count(), 0);
  // Brings the elapsed time to 601 ms, one past the longest wait.
  T::AdvanceVirtualTime(201);
  doFireworks(400, 600);   // beyond max: always
  EXPECT_GE(tParticleSystem::List->count(), 2);
  EXPECT_EQ(fireworks.fwTimer, MilliSecs());
  tParticleSystem::freeEmitters();
  doFireworks(400, 600);   // just after a burst: none
  EXPECT_EQ(tParticleSystem::List->count(), 0);

  // min above max draws between them all the same.
  fireworks.fwTimer = MilliSecs() - 601;
  doFireworks(600, 400);
  EXPECT_GE(tParticleSystem::List->count(), 2);

  // Across a wrap of the 32-bit clock the difference still counts.
  tParticleSystem::freeEmitters();
  // The 32-bit clock has wrapped to a negative reading here, yet the wrapped difference is 100 +
  // 1000 = 1100 ms, which is past the maximum.
  fireworks.fwTimer = INT32_MAX - 100;
  T::SetVirtualTime(int64_t(INT32_MAX) + 1000);
  doFireworks(400, 600);
  EXPECT_GE(tParticleSystem::List->count(), 2);
}

TEST_F(Fireworks, EveryStyleFromItsSeedWithItsEmittersAndSounds) {
  std::set<int> styles;
  for (int32_t seed = 1; seed <= 60; ++seed) {
    // The clock stands still between bursts, so sounds of earlier seeds go on playing and only the
    // difference counts.
    int plays = Plays(assets.firew1Sound) + Plays(assets.firew2Sound) + Plays(assets.firew3Sound) + Plays(assets.firew4Sound);
    auto es = Burst(seed);
    ASSERT_GE(es.size(), 2u);
    const tEmitter& spark = *es[0];
    const tEmitter& flash = *es[1];
    // The style is worked out from the emitters: three of them mean style 3, a wave of 150 means
    // 1, the loaded sprite means 2, and what remains is 4.
    int style = es.size() == 3 ? 3 : spark.partEmitted == 150 ? 1 : spark.image == fireworks.fx2 ? 2 : 4;
    styles.insert(style);
    // Indexed by style, with entry 0 as padding, so style 4 expects 75 live sparks.
    const int waves[] = {0, 150, 50, 50, 75};
    EXPECT_EQ(Live(spark), waves[style]) << seed;
    // At -1 the emitter has stopped emitting, so the live count above is that of a single wave.
    EXPECT_EQ(spark.timeout, -1);
    EXPECT_EQ(Live(flash), 1);
    EXPECT_EQ(flash.startColor, spark.startColor);   // shared objects, not copies
    EXPECT_EQ(flash.gravity, spark.gravity);
    EXPECT_EQ(spark.image, style == 2 ? fireworks.fx2 : style == 4 ? fireworks.star : fireworks.glow);
    EXPECT_EQ(spark.flicker, style == 4 ? 1 : 0);
    float x = spark.pos->x, y = spark.pos->y;   // inside the play area's margins
    // At scale 1.28 the margins are 64 pixels left, right and above and 192 below; the lower
    // bounds allow one pixel of slack.
    EXPECT_GE(x, V::display.ScreenLeft + 50 * V::display.XScale - 1);
    EXPECT_LE(x, V::display.ScreenLeft + V::display.ScreenWidth - 50 * V::display.XScale);
    EXPECT_GE(y, 50 * V::display.YScale - 1);
    EXPECT_LE(y, 768 - 150 * V::display.YScale);
    if (style == 3) {
      const tEmitter& glitter = *es[2];
      EXPECT_EQ(Live(glitter), 30);
      EXPECT_EQ(glitter.deltaColor, spark.deltaColor);
      EXPECT_LE(spark.startColor->R, 255);
      EXPECT_EQ(Plays(assets.firew4Sound) > 0, true);
    }
    int now = Plays(assets.firew1Sound) + Plays(assets.firew2Sound) + Plays(assets.firew3Sound) + Plays(assets.firew4Sound);
    EXPECT_EQ(now - plays, style == 3 ? 2 : 1) << seed;
  }
  // Guards the loop itself: sixty seeds must have reached all four styles, or some branches above
  // went unchecked.
  EXPECT_EQ(styles.size(), 4u);
}

TEST_F(Fireworks, ASeedGivesTheSameBurstAlsoWhileSuspended) {
  auto snapshot = [&](int32_t seed) {
    uint64_t before = RandomDraws();
    auto es = Burst(seed);
    std::vector<float> v;
    for (auto& e : es)
      for (auto& p : e->particles)
        if (p.life > 0) v.insert(v.end(), {p.pos->x, p.pos->y, p.speed->x, p.speed->y, p.life, p.size});
    // The number of draws is part of the snapshot, so a change in how many are used shows even
    // when the particles look alike.
    v.push_back(float(RandomDraws() - before));
    return v;
  };
  auto first = snapshot(11);
  EXPECT_EQ(first, snapshot(11));
  // The control: another seed must differ, or the equalities would prove nothing.
  EXPECT_NE(first, snapshot(12));

  T::InjectSuspend(true);
  ASSERT_TRUE(AppSuspended());
  int plays = Plays(assets.firew1Sound) + Plays(assets.firew2Sound) + Plays(assets.firew3Sound) + Plays(assets.firew4Sound);
  // Skipping the sound must not skip a random draw, or the burst would depend on whether the app
  // was suspended.
  EXPECT_EQ(first, snapshot(11));   // the same draws, the sound skipped
  EXPECT_EQ(Plays(assets.firew1Sound) + Plays(assets.firew2Sound) + Plays(assets.firew3Sound) + Plays(assets.firew4Sound), plays);
  T::InjectSuspend(false);
}

TEST_F(Fireworks, BrightenedSparksOfStyleThreeAndBurstsInFlightAfterFree) {
  // Searches for a seed that gives style 3 with the wanted delta colour, checks that one burst and
  // returns.
  for (int32_t seed = 1; seed < 400; ++seed) {
    auto es = Burst(seed);
    if (es.size() != 3 || es[0]->deltaColor->R != 255 || es[0]->deltaColor->G != 0) continue;
    // Colour set 1 brightened: sparks and glitter 255, 0, 0; the flash took its colour before.
    EXPECT_EQ(es[0]->startColor->R, 255);
    EXPECT_EQ(es[0]->startColor->B, 0);
    int flashR = es[1]->particles[0].color->R;
    EXPECT_TRUE(flashR == 255 || flashR == 200) << flashR;
    for (auto& p : es[0]->particles) {
      if (p.life > 0) {
        EXPECT_EQ(p.color->R, 255);
      }
    }

    // Releasing the sprites leaves a burst in flight drawing its own.
    FreeFireworks();
    // The emitter holds its own reference to the sprite, so clearing the globals does not take the
    // image from it.
    EXPECT_TRUE(es[0]->image);
    tParticleSystem::update(16);
    tParticleSystem::draw();
    return;
  }
  FAIL() << "no style-3 burst in colour set 1";
}

}  // namespace

namespace {

// A celebration screen as the board loop runs it: dark cover, fireworks, particles drawn then advanced.
TEST_F(Fireworks, ACelebrationLightsTheScreen) {
  fireworks.fwTimer = MilliSecs();
  int bursts = 0, lastTimer = fireworks.fwTimer, brightest = 0;
  for (int frame = 0; frame < 150; ++frame) {
    // Colour and cover are set anew each frame, because drawing particles leaves the colour white
    // and the last frame's light must not add up.
    SetBlend(2);
    SetColor(10, 10, 30);
    DrawRect(0, 0, 1024, 768);
    doFireworks(400, 600);
    // The timer moves only when a burst comes, so a changed value counts one.
    if (fireworks.fwTimer != lastTimer) ++bursts, lastTimer = fireworks.fwTimer;
    tParticleSystem::draw();
    Flip(0);
    tParticleSystem::update(16);
    T::AdvanceVirtualTime(16);
    if (frame % 10 == 5) {
      auto px = session->frame();
      for (int y = 0; y < 768; y += 4)
        for (int x = 0; x < 1024; x += 4) {
          uint32_t c = harness::PixelRGB(px, x, y);
          brightest = std::max(brightest, int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255));
        }
    }
  }
  // The run lasts 150 x 16 = 2400 ms. Waits of at least 400 allow no more than six bursts, and
  // waits of little over 600 still fit three.
  EXPECT_GE(bursts, 3);   // one every 400..600 ms over 2.4 s
  EXPECT_LE(bursts, 6);
  // The bare cover sums to 10 + 10 + 30 = 50, so a sum above 360 can come only from the fireworks.
  EXPECT_GT(brightest, 3 * 120);
}

}  // namespace
