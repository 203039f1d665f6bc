// What loading a tune costs, headless with the real data archive: as the game loads it now (kept
// encoded, streamed while it plays) and, for comparison, followed by decoding it whole as a
// load once did. Also the cost of cueing it (opening the decoder, the first chunks on a device).
#include <benchmark/benchmark.h>

#include <string>

#include "archive_password_for_tests.h"
#include "platform/audio.h"
#include "platform/stream.h"
#include "platform/testhooks.h"

namespace {

namespace T = platform::test;

std::string Tune(const char* name) {
  const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
  platform::SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
  return "zip::" + archive + "//data/music/" + name;
}

void BM_LoadTuneStreamed(benchmark::State& state) {
  const std::string url = Tune("song02.ogg");
  for (auto _ : state) {
    auto s = platform::LoadSound(url, 3);
    if (!s) state.SkipWithError("no data archive in the build folder");
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_LoadTuneStreamed)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_LoadTuneDecodedWhole(benchmark::State& state) {
  const std::string url = Tune("song02.ogg");
  for (auto _ : state) {
    auto s = platform::LoadSound(url, 3);
    if (!s) state.SkipWithError("no data archive in the build folder");
    auto pcm = T::DecodeWhole(s);
    benchmark::DoNotOptimize(pcm.data());
    state.counters["decoded_MiB"] = double(pcm.size() * 2) / (1 << 20);
  }
}
BENCHMARK(BM_LoadTuneDecodedWhole)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Cue and start on the device when there is one (OpenAL's null back end under the test settings).
void BM_CueTune(benchmark::State& state) {
  T::UseNullAudio(false);
  auto s = platform::LoadSound(Tune("song02.ogg"), 3);
  if (!s) {
    state.SkipWithError("no data archive in the build folder");
    return;
  }
  for (auto _ : state) {
    auto ch = platform::PlaySound(s);
    benchmark::DoNotOptimize(ch);
    platform::StopChannel(ch);
  }
  state.counters["device"] = platform::AudioDeviceOpen() ? 1 : 0;
}
BENCHMARK(BM_CueTune)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
