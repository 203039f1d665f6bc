// Emitter presets: how a kind of emitter's particles are born, move, fade and are drawn, written as
// one table row instead of a run of setters. A preset sets only the fields it names; the rest keep
// what Init (or an earlier preset) gave them. Presets draw no random numbers, so a screen's random
// draws keep their order around them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/draw.h"
#include "platform/types.h"
#include "shell/particles.h"

struct EmitterPreset {
  std::optional<int32_t> timeout{};
  std::optional<int32_t> destroyTimeOut{};
  std::optional<int32_t> emitterType{};
  std::optional<int32_t> emitterFreq{};
  std::optional<int32_t> partEmitted{};
  // The emission box: design units times the display scale and the zoom given (display pixels
  // when pixelBox), truncated.
  std::optional<float> width{};
  std::optional<float> height{};
  bool pixelBox = false;
  std::optional<float> gravity{};
  std::optional<std::array<int32_t, 9>> color{};   // start, delta, end (r, g, b)
  std::optional<std::array<float, 3>> alpha{};     // start, delta, end
  std::optional<std::array<float, 6>> speed{};     // start, delta, end (x, y)
  std::optional<std::array<int32_t, 3>> life{};    // start, delta, end
  std::optional<std::array<float, 3>> size{};      // start, delta, end
  std::optional<float> rotSpeed{};
  std::optional<int32_t> rotParticle{};
  std::optional<int32_t> blendMode{};
  std::optional<int32_t> changeSize{};
  std::optional<int32_t> ownaxis{};
  std::optional<float> frictionX{};
  std::optional<float> frictionY{};
  std::optional<int32_t> flicker{};
  std::optional<int32_t> sway{};
  std::optional<float> swaySpeed{};
  std::optional<float> swayRadius{};
};

// The presets, one per kind of emitter.
namespace preset {

using C9 = std::array<int32_t, 9>;
using F3 = std::array<float, 3>;
using F6 = std::array<float, 6>;
using I3 = std::array<int32_t, 3>;

// Still glints that flash and fade over a trophy button, a burst every 350 ms.
inline const EmitterPreset TrophySparkle{
    .timeout = 10000000, .destroyTimeOut = 0, .emitterType = 0, .emitterFreq = 350, .partEmitted = 5,
    .width = 40.0f, .height = 40.0f, .gravity = 0.0f, .color = C9{255, 255, 255, 180, 255, 255, 0, 0, 0},
    .alpha = F3{0.001f, 0.0015f, 1.0f}, .speed = F6{0, 0, 0, 0, 0, 0}, .life = I3{500, 1000, 2000},
    .size = F3{0, 0.001f, 0.35f}, .rotSpeed = 0.0f, .rotParticle = 0, .blendMode = platform::LIGHTBLEND};

// The title's flare: a box of still glints, brighter and busier with the flare (set by the title).
inline const EmitterPreset TitleFlare{
    .timeout = 21000, .emitterType = 1, .emitterFreq = 10000, .partEmitted = 1, .width = 260.0f,
    .height = 120.0f, .gravity = 0.0f, .color = C9{255, 255, 255, 180, 255, 255, 0, 0, 0},
    .alpha = F3{0.001f, 0.0015f, 1.0f}, .speed = F6{0, 0, 0, 0, 0, 0}, .life = I3{500, 1000, 2000},
    .size = F3{0, 0.001f, 0.45f}, .rotSpeed = 0.0f, .rotParticle = 0, .blendMode = platform::ALPHABLEND};

// The candle's flame: one particle every 2 ms rising from a 5-pixel box.
inline const EmitterPreset CandleFlame{
    .timeout = 0, .emitterType = 0, .emitterFreq = 2, .partEmitted = 1, .width = 5.0f, .height = 5.0f,
    .pixelBox = true, .gravity = 0.0f, .color = C9{255, 0, 0, 255, 100, 0, 0, 0, 0},
    .alpha = F3{1.0f, 0.9f, 0.0f}, .speed = F6{0, 0, 0, 0, 0, -0.015f}, .life = I3{500, 400, 0},
    .size = F3{0.7f, 0.6f, 0.0f}, .rotSpeed = 0.0f};

// The candle's smoke when it is blown out: grey, swaying, for three seconds.
inline const EmitterPreset CandleSmoke{
    .timeout = 3000, .emitterType = 0, .emitterFreq = 3, .partEmitted = 3, .width = 3.0f, .height = 2.0f,
    .pixelBox = true, .gravity = 0.0f, .color = C9{75, 75, 75, 50, 50, 50, 0, 0, 0},
    .alpha = F3{1.0f, 1.0f, 0.0f}, .speed = F6{0, -0.001f, 0, -0.001f, 0, -0.01f}, .life = I3{1500, 1400, 0},
    .size = F3{0.2f, 0.1f, 0.0f}, .rotSpeed = 0.0f, .sway = 1, .swaySpeed = 20.0f, .swayRadius = 0.025f};

// Sparkles rising from a trophy in the trophy room for two seconds (the box is the trophy's own).
inline const EmitterPreset TrophyRoomBurst{
    .timeout = 2000, .emitterType = 1, .emitterFreq = 5, .partEmitted = 5, .gravity = 0.005f,
    .color = C9{255, 255, 255, 192, 255, 255, 0, 0, 0}, .alpha = F3{1, 1, 0}, .speed = F6{0, -0.1f, 0, 0, 0, 0},
    .life = I3{600, 400, 0}, .size = F3{0, 0.01f, 0.8f}, .rotSpeed = 0.0f};

// The trail behind a tile going back on undo (box times the tile zoom).
inline const EmitterPreset UndoTrail{
    .timeout = 3000, .emitterType = 1, .emitterFreq = 25, .partEmitted = 20, .width = 60.0f, .height = 84.0f,
    .gravity = 0.0f, .color = C9{255, 255, 255, 192, 255, 255, 0, 0, 0}, .alpha = F3{1.0f, 1.0f, 0.0f},
    .speed = F6{-0.1f, -0.1f, 0.0f, 0.0f, 0.0f, 0.0f}, .life = I3{500, 400, 0}, .size = F3{0.0f, 0.0f, 0.25f},
    .rotSpeed = 0.0f};

// A matched pair of the memory game (box times the tile zoom).
inline const EmitterPreset MemoryMatch{
    .timeout = 350, .emitterType = 1, .emitterFreq = 50, .partEmitted = 25, .width = 62.0f, .height = 86.0f,
    .gravity = 0.0f, .color = C9{255, 255, 255, 180, 255, 255, 0, 0, 0}, .alpha = F3{1.0f, 1.0f, 0.0f},
    .speed = F6{-0.1f, -0.1f, 0, 0, 0, 0}, .life = I3{300, 200, 0}, .size = F3{0, 0, 0.5f}, .rotSpeed = 0.0f};

// Dust falling in the ring puzzle's chamber (the box is drawn at random by the puzzle).
inline const EmitterPreset FinaleDust{
    .timeout = 100, .emitterType = 0, .emitterFreq = 10, .partEmitted = 5, .gravity = 0.01f,
    .color = C9{255, 255, 255, 192, 255, 255, 0, 0, 0}, .alpha = F3{1, 0.8f, 0}, .speed = F6{0, 0.005f, 0, 0.002f, 0, 0},
    .life = I3{60000, 80000, 0}, .size = F3{0.1f, 0.05f, 0}, .rotSpeed = 0.0f, .blendMode = platform::ALPHABLEND,
    .changeSize = 0, .frictionX = 0.0f, .frictionY = 0.0f};

// The level select's choice: a glow that swells and fades ...
inline const EmitterPreset ChoiceGlow{
    .timeout = 10, .emitterType = 2, .emitterFreq = 10000, .partEmitted = 2, .width = 0.001f, .height = 0.001f,
    .gravity = 0.0f, .color = C9{255, 255, 255, 255, 255, 255, 0, 0, 0}, .alpha = F3{0.8f, 0.6f, 0.0f},
    .speed = F6{0, 0, 0, 0, 0, 0}, .life = I3{1000, 900, 0}, .size = F3{1.0f, 1.0f, 20.0f}, .rotParticle = 1,
    .blendMode = platform::LIGHTBLEND};

// ... and fifteen spinning stars (the spin's direction is drawn at random).
inline const EmitterPreset ChoiceStars{
    .timeout = 1000, .emitterType = 0, .emitterFreq = 10000, .partEmitted = 15, .width = 6.0f, .height = 6.0f,
    .gravity = 0.005f, .color = C9{255, 255, 255, 255, 255, 255, 0, 0, 0}, .alpha = F3{1.0f, 1.0f, 0.0f},
    .speed = F6{0.25f, 0.25f, 0.0f, 0.0f, 0.0001f, 0.0001f}, .life = I3{1000, 900, 0},
    .size = F3{0.05f, 0.0f, 0.5f}, .rotSpeed = 0.5f, .rotParticle = 1, .blendMode = platform::LIGHTBLEND};

// A firework's sparks, before the burst's colours and style (the style presets below follow).
inline const EmitterPreset FireworkSpark{
    .timeout = 0, .emitterType = 2, .emitterFreq = 10000, .partEmitted = 50, .width = 0.1f, .height = 0.1f,
    .rotParticle = 1, .blendMode = 4};

// The four styles of a burst's sparks, by the style drawn (1 to 4); the sprite and the sizes
// drawn at random are set by the burst.
inline const EmitterPreset FireworkStyle[4]{
    // 1: a wide glowing ring that slows and falls
    {.partEmitted = 150, .gravity = 0.0025f, .alpha = F3{0.8f, 0.5f, 1},
     .speed = F6{0.15f, 0.15f, 0.025f, 0.025f, 0.000001f, 0.00001f}, .life = I3{800, 1200, 0},
     .frictionX = 0.985f, .frictionY = 0.985f, .flicker = 0},
    // 2: small bright shines that hang in the air
    {.partEmitted = 50, .width = 2.0f, .height = 2.0f, .gravity = 0.0f, .alpha = F3{0.1f, 0.2f, 1},
     .speed = F6{0.1f, 0.1f, 0.08f, 0.08f, 0.00001f, 0.00001f}, .life = I3{700, 900, 0}, .size = F3{2, 0.1f, 0.7f},
     .frictionX = 0.99f, .frictionY = 0.995f, .flicker = 0},
    // 3: a glowing ring with glitter above it
    {.partEmitted = 50, .gravity = 0.0025f, .alpha = F3{0.8f, 0.5f, 0},
     .speed = F6{0.1f, 0.1f, 0.02f, 0.02f, 0.000001f, 0.00001f}, .life = I3{500, 900, 0}, .flicker = 0},
    // 4: twinkling stars
    {.partEmitted = 75, .width = 4.0f, .height = 4.0f, .gravity = 0.0025f, .alpha = F3{0.01f, 0.01f, 1.2f},
     .speed = F6{0.1f, 0.1f, 0.1f, 0.1f, 0.00001f, 0.00001f}, .life = I3{700, 1400, 0}, .size = F3{2, 2, 1},
     .flicker = 1},
};

// Style 3's glitter: slowly falling, twinkling, swaying stars (colours shared with the sparks).
inline const EmitterPreset FireworkGlitter{
    .timeout = -1, .emitterType = 1, .emitterFreq = 1000, .partEmitted = 30, .width = 60.0f, .height = 30.0f,
    .gravity = 0.00025f, .alpha = F3{0.1f, 0.2f, 0}, .speed = F6{0.015f, 0.15f, 0.02f, 0.08f, 0.000001f, 0.00001f},
    .life = I3{2000, 2500, 0}, .size = F3{1.8f, 0.8f, 0}, .rotSpeed = 0.1f, .rotParticle = 1, .blendMode = 4,
    .flicker = 1, .sway = 1, .swaySpeed = 20.0f, .swayRadius = 0.025f};

// A burst's flash: one glow particle that grows while it fades (colours shared with the sparks).
inline const EmitterPreset FireworkFlash{
    .timeout = -1, .emitterType = 0, .emitterFreq = 1000, .partEmitted = 1, .width = 0.0f, .height = 0.0f,
    .gravity = 0.0f, .speed = F6{0, 0, 0, 0, 0, 0}, .life = I3{1000, 1000, 1000}, .size = F3{0, 0, 20},
    .rotParticle = 0, .blendMode = 4};

}  // namespace preset

// Sets the fields p names on e; zoom scales the emission box on top of the display scale.
void ApplyPreset(tEmitter& e, const EmitterPreset& p, float zoom = 1.0f);

// A new emitter at (x, y) in display pixels with a pool of 200 particles, registered, with image as
// its sprite (none when null) and set up from p; not yet started.
tEmitterRef MakeEmitter(const EmitterPreset& p, float x, float y, const platform::ImageRef& image,
                        float zoom = 1.0f);
