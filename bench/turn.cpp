// Cost of making turned copies on the headless software renderer: a large tree with see-through
// parts (600 x 900, scaled) swaying between 0 and 2 degrees, and a mostly black light (1280 x 800,
// added) turning slowly between 0.25 and 5 degrees. Every timed draw is at a new angle step next to
// the one before, so its copy is made then; the viewport is a pixel away from the picture, so what
// is timed is the turn, not the blit. Reported per pixel of the turned copy's covering rectangle.
//
// Each sweep of angles starts on pixels handed over again (their copies gone) with one untimed draw,
// which is sampled straight (a picture seen at one angle only); the timed draws then follow it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/testhooks.h"

using namespace platform;

namespace {

// Time-stamp counter ticks (the processor's nominal clock), 0 where there is none.
uint64_t Ticks() {
#if defined(__x86_64__)
  return __rdtsc();
#else
  return 0;
#endif
}

constexpr int kSweep = 8;   // timed angle steps after each untimed first draw

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// A canopy of soft-edged leaf blobs over a trunk: clear around it, see-through at its edges.
void PaintTree(const PixmapRef& p, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double cx = x - w / 2.0, cy = y - h * 0.38;
      const double canopy = std::hypot(cx / (w * 0.46), cy / (h * 0.36));
      const double leaves = 0.08 * std::sin(x * 0.21) * std::cos(y * 0.17);
      double a = std::clamp((1.0 - canopy + leaves) * 6.0, 0.0, 1.0);
      uint32_t r = 30 + uint32_t(40 * (1 + std::sin(x * 0.05))), g = 90 + uint32_t(y % 97), b = 40;
      if (std::fabs(cx) < w * 0.06 && y > h * 0.6) a = 1.0, r = 90, g = 60, b = 30;   // trunk
      WritePixel(p, x, y, Argb(uint32_t(a * 255 + 0.5), r, g, b));
    }
}

// Black but for a soft beam and a glow: opaque, added onto the scene.
void PaintLight(const PixmapRef& p, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x - w * 0.5, y - h * 0.5) / (h * 0.25);
      const double beam = std::fabs((x - w * 0.5) * 0.3 - (y - h * 0.5)) < 30 ? 0.4 : 0.0;
      const double v = std::clamp(std::max(1.0 - d, 0.0) + beam * std::max(1.0 - d / 3, 0.0), 0.0, 1.0);
      WritePixel(p, x, y, Argb(255, uint32_t(255 * v), uint32_t(230 * v), uint32_t(180 * v)));
    }
}

struct Scene {
  ImageRef tree, light;
  bool ok = false;
  Scene() {
    test::SetUpHeadless();
    if (!Graphics(1280, 800, 0, 60)) return;
    tree = CreateImage(600, 900, 1, FILTEREDIMAGE);
    PaintTree(LockImage(tree), 600, 900);
    UnlockImage(tree);
    SetImageHandle(tree, 300, 900);   // sways about the foot of its trunk
    light = CreateImage(1280, 800, 1, FILTEREDIMAGE);
    PaintLight(LockImage(light), 1280, 800);
    UnlockImage(light);
    MidHandleImage(light);
    ok = true;
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

// range(0): 0 tree, 1 light; range(1): scale in hundredths.
void BM_TurnedCopy(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("no headless display");
    return;
  }
  const bool tree = state.range(0) == 0;
  const ImageRef& img = tree ? s.tree : s.light;
  const float scale = float(state.range(1)) / 100.0f;
  // The first angles of the sweeps, then steps of 0.25 degrees; never 0 within a sweep (an unturned
  // draw is no neighbour of a turned one).
  const float tree0[] = {0.25f, 357.75f}, light0[] = {0.25f, 1.75f, 3.0f};
  const float* first = tree ? tree0 : light0;
  const int sweeps = tree ? 2 : 3;
  const double w = (tree ? 600 : 1280) * scale, h = (tree ? 900 : 800) * scale;
  double pixels = 0, ticks = 0;
  int sweep = 0, at = kSweep;
  float angle = 0;
  ResetDrawState();
  SetViewport(0, 0, 1, 1);
  SetBlend(tree ? ALPHABLEND : LIGHTBLEND);
  for (auto _ : state) {
    if (at == kSweep) {
      state.PauseTiming();
      LockImage(img);
      UnlockImage(img);   // handed over again: the copies go
      angle = first[sweep++ % sweeps];
      SetTransform(angle, scale, scale);
      DrawImage(img, 640.0f, 700.0f);
      at = 0;
      state.ResumeTiming();
    }
    angle += 0.25f;
    ++at;
    SetTransform(angle, scale, scale);
    const uint64_t start = Ticks();
    DrawImage(img, 640.0f, 700.0f);
    ticks += double(Ticks() - start);
    const double rad = double(angle) * M_PI / 180.0, c = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    pixels += (w * c + h * sn) * (w * sn + h * c);
  }
  state.counters["px"] = benchmark::Counter(pixels / double(state.iterations()));
  // Processor time per pixel (shown in seconds: read them as nanoseconds), and time-stamp ticks.
  state.counters["ns/px"] = benchmark::Counter(pixels * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["ticks/px"] = benchmark::Counter(ticks / pixels);
}
BENCHMARK(BM_TurnedCopy)
    ->ArgNames({"light", "scale"})
    ->Args({0, 160})
    ->Args({0, 230})
    ->Args({1, 100})
    ->Args({1, 200})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace
