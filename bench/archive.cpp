// Opening and decoding 100 PNG members of an encrypted archive (the loaders' hot path at start-up
// and in the level-select screens). Reports the median over repetitions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"
#include "tools/mkzip/zipwriter.h"

namespace {

// Shared by the fixture, which writes pic0 to pic99, and by the loops that read those names back,
// so the two sides agree on the count.
constexpr int kMembers = 100;
const char* const kPassword = "bench-password-of-some-length-0123456789";

// A 128 x 128 picture with gradients and noise, so it compresses like real art.
std::vector<uint8_t> Picture(int seed) {
  const int w = 128, h = 128;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // The xorshift state must not be zero or it stays zero; seeds 0 to 99 added to this constant
  // neither wrap nor reach it.
  uint32_t r = 2463534242u + static_cast<uint32_t>(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      r ^= r << 13, r ^= r >> 17, r ^= r << 5;
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The cast keeps the low byte: x = 127 with seed 99 gives 353, stored as 97. The seed makes
      // the pictures differ.
      p[0] = static_cast<uint8_t>(x * 2 + seed);
      p[1] = static_cast<uint8_t>(y * 2);
      // Only the low four bits of the noise are added, 0 to 15, so the gradient still shows
      // through.
      p[2] = static_cast<uint8_t>((x + y) + (r & 15));
      p[3] = static_cast<uint8_t>(x < 8 || y < 8 ? 0 : 255);
    }
  return rgba;
}

struct Fixture {
  std::string dir;
  Fixture() {
    dir = harness::MakeTempDir("tsr-bench");
    tools::ZipWriter zip;
    zip.open(dir + "/game.dat");
    for (int i = 0; i < kMembers; ++i)
      zip.add("data/gui/pic" + std::to_string(i) + ".png", harness::EncodePNG(128, 128, Picture(i)), kPassword);
    // The archive has to be finished before a benchmark opens it, since a zip's directory is
    // written at its end.
    zip.close();
    platform::test::SetAppDir(dir);
    platform::SetZipStreamPassword("game.dat", kPassword);
  }
  ~Fixture() {
    platform::test::SetAppDir("");
    harness::RemoveTree(dir);
  }
};

void BM_OpenAndDecode100Members(benchmark::State& state) {
  // Built on the first call and kept until exit, so encoding and encrypting the pictures stays
  // outside the timed loop and is not redone for each repetition.
  static Fixture fixture;
  for (auto _ : state) {
    int decoded = 0;
    for (int i = 0; i < kMembers; ++i) {
      platform::PixmapRef p =
          platform::LoadPixmap("zip::game.dat//data/gui/pic" + std::to_string(i) + ".png");
      decoded += p != nullptr;
    }
    if (decoded != kMembers) state.SkipWithError("a member did not decode");
  }
}
BENCHMARK(BM_OpenAndDecode100Members)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same through the image loader the game uses (pixels kept, textures made when drawn).
void BM_LoadImage100Members(benchmark::State& state) {
  static Fixture fixture;
  for (auto _ : state) {
    int loaded = 0;
    for (int i = 0; i < kMembers; ++i)
      loaded += platform::LoadImage("zip::game.dat//data/gui/pic" + std::to_string(i) + ".png") != nullptr;
    if (loaded != kMembers) state.SkipWithError("a member did not load");
  }
}
BENCHMARK(BM_LoadImage100Members)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Reads the same members without decoding the PNG data, so the gap to BM_OpenAndDecode100Members
// approximates the cost of decoding.
void BM_ReadMembersOnly(benchmark::State& state) {
  static Fixture fixture;
  for (auto _ : state) {
    size_t bytes = 0;
    std::vector<uint8_t> out;
    for (int i = 0; i < kMembers; ++i) {
      platform::LoadBytes("zip::game.dat//data/gui/pic" + std::to_string(i) + ".png", out);
      bytes += out.size();
    }
    // Keeps the byte total observable, so the compiler cannot drop the summing as unused.
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadMembersOnly)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
