// Cost of one busy board frame on the headless software renderer at 1024 x 768: 144 tiles
// (64 x 88, alpha blend, scale 0.56), 300 additive particles and 20 lines of text, then Flip.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/testhooks.h"

using namespace platform;

namespace {

// Holds the images and font both benchmarks draw with; ok stays false when Graphics fails, and the
// constructor then returns before any image is made.
struct Scene {
  ImageRef tiles, glow;
  FontRef font;
  bool ok = false;

  Scene() {
    test::SetUpHeadless();
    if (!Graphics(1024, 768, 0, 60)) return;
    // A sheet of 42 tile faces: ivory block with a coloured mark and a soft edge.
    tiles = CreateImage(64, 88, 42, MASKEDIMAGE | FILTEREDIMAGE);
    for (int f = 0; f < 42; ++f) {
      PixmapRef p = LockImage(tiles, f);
      for (int y = 0; y < 88; ++y)
        for (int x = 0; x < 64; ++x) {
          bool edge = x < 2 || y < 2 || x > 61 || y > 85;
          // A diamond around (32, 44) whose reach grows from 10 to 17 with f % 8, so faces 0 and 8
          // look alike.
          bool mark = std::abs(x - 32) + std::abs(y - 44) < 10 + f % 8;
          // The red step tops out at 0xE00000 for f % 8 == 7, giving 0xE08040, so it never spills
          // into the alpha byte.
          uint32_t rgb = mark ? (0x200000u * uint32_t(f % 8) + 0x008040u) : 0xF0E8D0u;
          WritePixel(p, x, y, (edge ? 0x80000000u : 0xFF000000u) | rgb);
        }
      UnlockImage(tiles, f);
    }
    glow = CreateImage(32, 32, 1, 0);
    PixmapRef g = LockImage(glow);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
        // Squared falloff: about 232 at the centre, 0 from radius 16 outwards. Without the d >= 1
        // case the square would make the corners glow again.
        uint32_t a = d >= 1 ? 0 : uint32_t(255 * (1 - d) * (1 - d));
        WritePixel(g, x, y, a << 24 | 0xFFD080u);
      }
    UnlockImage(glow);
    font = LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
    ok = true;
  }

  void draw(int n, bool turnParticles) {
    SetClsColor(20, 40, 30);
    Cls();
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetScale(0.56f, 0.56f);
    for (int i = 0; i < 144; ++i) {
      // Two blocks of 72 tiles, 18 by 4, the second shifted by (4, 250). Tile 100 is column 10,
      // row 1 of the second block: x = 60 + 360 + 4 = 424, y = 80 + 49 + 250 = 379.
      float x = 60.0f + float(i % 18) * 36.0f + float(i / 72) * 4.0f;
      float y = 80.0f + float((i / 18) % 4) * 49.0f + float(i / 72) * 250.0f;
      DrawImage(tiles, x, y, i % 42);
    }
    SetBlend(LIGHTBLEND);
    for (int i = 0; i < 300; ++i) {
      float t = float(n + i) * 0.05f;
      SetAlpha(0.3f + 0.7f * float(i % 10) / 10.0f);
      float s = 0.5f + float(i % 7) * 0.15f;
      // The angle depends on i alone, while n moves the positions from frame to frame.
      SetTransform(turnParticles ? float(i * 13 % 360) : 0.0f, s, s);
      SetImageHandle(glow, 16, 16);
      DrawImage(glow, 512.0f + 300.0f * std::cos(t + float(i)), 384.0f + 200.0f * std::sin(t * 1.3f + float(i)));
    }
    // Undoes the last particle's scale and angle for the text, and for the next frame's tiles,
    // which set only a scale.
    SetTransform(0, 1, 1);
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetImageFont(font);
    for (int line = 0; line < 20; ++line)
      DrawText("Score 12345  Tiles left 88  Time 03:21  Level 7", 20.0f, 20.0f + float(line) * 36.0f);
    Flip(0);
  }
};

Scene& TheScene() {
  // Built on the first call and shared by both benchmarks, so setup stays outside the timed loops.
  static Scene s;
  return s;
}

void BM_BoardFrame(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("no headless display");
    return;
  }
  int n = 0;
  for (auto _ : state) s.draw(n++, false);
}
// Process CPU time also counts work done on other threads of the renderer, if it has them.
BENCHMARK(BM_BoardFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame with every particle turned (the particle system rotates its sprites).
void BM_BoardFrameTurnedParticles(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("no headless display");
    return;
  }
  int n = 0;
  // Positions, scales and alphas match the unturned run, so the gap between the two results is the
  // cost of rotation.
  for (auto _ : state) s.draw(n++, true);
}
BENCHMARK(BM_BoardFrameTurnedParticles)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
