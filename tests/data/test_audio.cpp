// The synthesized audio: the 24 effects (format, length for their role, clean start and end, same
// bytes on every build), the loop mixing that keeps the music seamless, and the archive copies
// loaded through the game's sound loader (WAV and Ogg Vorbis).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/data/test_lang_archive.h"
#include "tools/mkdata/music_synth.h"
#include "tools/mkdata/sound_effects.h"

namespace au = mkdata::audio;

namespace {

// Member name -> allowed length in seconds, from the role each effect plays.
const std::map<std::string, std::pair<double, double>>& EffectLengths() {
  static const std::map<std::string, std::pair<double, double>> m = {
      {"click2", {0.05, 0.15}},  {"tileclick", {0.05, 0.15}}, {"match", {0.25, 0.35}},
      {"normal", {0.4, 0.6}},    {"wind2", {0.6, 1.0}},       {"wind", {0.6, 1.0}},
      {"petals", {0.6, 1.0}},    {"fire", {0.6, 1.0}},        {"firew1", {1.0, 1.5}},
      {"firew2", {1.0, 1.5}},    {"firew3", {1.0, 1.5}},      {"firew4", {1.0, 2.0}},
      {"error", {0.25, 0.35}},   {"shuffle", {0.1, 0.2}},     {"fall", {0.2, 0.4}},
      {"turn1", {0.1, 0.2}},     {"turn2", {0.1, 0.2}},       {"undo", {0.3, 0.5}},
      {"gong", {2.0, 3.0}},      {"unlock", {0.9, 1.1}},      {"select", {0.25, 0.35}},
      {"slide1", {2.0, 2.4}},    {"stonedrop", {0.4, 0.6}},   {"crumble", {3.0, 4.0}},
  };
  return m;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Samples of a canonical 44-byte-header mono WAV; fails the test on any other layout.
std::vector<int16_t> ParseWav(const std::vector<uint8_t>& b, const std::string& name) {
  std::vector<int16_t> pcm;
  EXPECT_GE(b.size(), 44u) << name;
  if (b.size() < 44) return pcm;
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << name;
  EXPECT_EQ(U32(b, 4), b.size() - 8) << name;
  EXPECT_EQ(U16(b, 20), 1) << name << ": PCM";
  EXPECT_EQ(U16(b, 22), 1) << name << ": mono";
  EXPECT_EQ(U32(b, 24), 44100u) << name;
  EXPECT_EQ(U16(b, 34), 16) << name;
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data") << name;
  EXPECT_EQ(U32(b, 40), b.size() - 44) << name;
  for (size_t i = 44; i + 1 < b.size(); i += 2) pcm.push_back(int16_t(U16(b, i)));
  return pcm;
}

TEST(SoundEffects, EveryEffectFitsItsRoleAndStartsAndEndsClean) {
  const auto effects = au::MakeSoundEffects();
  ASSERT_EQ(effects.size(), EffectLengths().size());
  size_t total = 0;
  for (const auto& [name, range] : EffectLengths()) {
    const std::string member = "data/sounds/" + name + ".wav";
    ASSERT_TRUE(effects.count(member)) << member;
    const auto& bytes = effects.at(member);
    total += bytes.size();
    auto pcm = ParseWav(bytes, name);
    ASSERT_FALSE(pcm.empty()) << name;
    double seconds = pcm.size() / 44100.0;
    EXPECT_GE(seconds, range.first) << name;
    EXPECT_LE(seconds, range.second) << name;
    int peak = 0;
    for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 8000) << name << " is too quiet";
    EXPECT_LT(peak, 32000) << name << " clips";
    // No click: silence at both ends, a ramp into the sound (short for the percussive ones) and a
    // fade out over at least the last millisecond.
    EXPECT_EQ(pcm.front(), 0) << name;
    EXPECT_EQ(pcm.back(), 0) << name;
    for (int i = 1; i < 10; ++i) EXPECT_LT(std::abs(int(pcm[i])), peak / 4) << name << " start " << i;
    for (int i = 1; i < 44; ++i)
      EXPECT_LT(std::abs(int(pcm[pcm.size() - 1 - i])), peak / 2) << name << " end " << i;
  }
  EXPECT_LT(total, 4u << 20) << "effects should stay small";
  EXPECT_EQ(au::MakeSoundEffects(), effects) << "the same build must give the same bytes";
}

TEST(MusicLoops, NotesAndReverbWrapRoundTheLoop) {
  // A note that starts near the end of the loop carries on at its start.
  au::LoopMix mix(100);
  mix.add(95, std::vector<double>(10, 1.0), 1.0, 0.0);
  for (int i : {95, 99, 0, 4}) EXPECT_GT(mix.left()[i], 0.5) << i;
  for (int i : {5, 50, 94}) EXPECT_EQ(mix.left()[i], 0.0) << i;
  // The reverb tail of a click at the very end is heard at the start of the loop.
  std::vector<double> impulse(44100, 0.0);
  impulse[44000] = 1.0;
  auto wet = au::LoopReverb(impulse, 0);
  double head = 0;
  for (int i = 0; i < 4000; ++i) head += std::fabs(wet[i]);
  EXPECT_GT(head, 1e-3);
}

TEST(MusicLoops, SongListNamesTheSixTracks) {
  const auto& songs = au::Songs();
  ASSERT_EQ(songs.size(), 6u);
  for (size_t k = 0; k < songs.size(); ++k) {
    char name[48];
    snprintf(name, sizeof name, "data/music/song%02zu.ogg", k + 1);
    EXPECT_EQ(songs[k].name, name);
    double seconds = songs[k].bars * 4 * 60.0 / songs[k].bpm;
    EXPECT_GE(seconds, 30.0) << name;
    EXPECT_LE(seconds, 120.0) << name;
  }
}

TEST(AudioArchive, EffectsLoadThroughTheSoundLoader) {
  wordstest::BuiltArchive archive;
  if (!archive.ready()) GTEST_SKIP() << archive.why();
  const auto effects = au::MakeSoundEffects();
  for (const auto& [member, bytes] : effects) {
    auto stored = archive.member(member);
    EXPECT_EQ(stored, bytes) << member << ": game.dat is older than the recipes";
    auto sample = platform::LoadSound(wordstest::kDataPath + member, 2);
    ASSERT_NE(sample, nullptr) << member;
    EXPECT_EQ(sample->rate, 44100) << member;
    EXPECT_EQ(sample->channels, 1) << member;
    EXPECT_EQ(sample->pcm.size(), (bytes.size() - 44) / 2) << member;
  }
}

TEST(AudioArchive, MusicDecodesAndLoopsWithoutAJump) {
  wordstest::BuiltArchive archive;
  if (!archive.ready()) GTEST_SKIP() << archive.why();
  for (const auto& song : au::Songs()) {
    auto sample = platform::LoadSound(wordstest::kDataPath + song.name, 3);
    ASSERT_NE(sample, nullptr) << song.name;
    EXPECT_EQ(sample->rate, 44100) << song.name;
    ASSERT_EQ(sample->channels, 2) << song.name;
    const double seconds = sample->lengthMs() / 1000.0;
    EXPECT_NEAR(seconds, song.bars * 4 * 60.0 / song.bpm, 0.01) << song.name;
    // Across the seam (last frame -> first frame) the signal moves no more than it does between
    // neighbouring frames inside the loop.
    const auto p = platform::test::DecodeWhole(sample);
    ASSERT_EQ(p.size(), size_t(sample->frames) * 2) << song.name;
    const size_t frames = p.size() / 2;
    int largestStep = 0, peak = 0;
    for (size_t i = 1; i < frames; ++i)
      for (int c = 0; c < 2; ++c) {
        largestStep = std::max(largestStep, std::abs(p[2 * i + c] - p[2 * (i - 1) + c]));
        peak = std::max(peak, std::abs(int(p[2 * i + c])));
      }
    EXPECT_GT(peak, 8000) << song.name << " is too quiet";
    for (int c = 0; c < 2; ++c)
      EXPECT_LE(std::abs(p[c] - p[2 * (frames - 1) + c]), largestStep) << song.name << " channel " << c;
  }
}

}  // namespace
