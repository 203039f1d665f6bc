// The audio layer: decoding WAV samples, and channel state on the null device, where a channel
// finishes by the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "archive_password_for_tests.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/testhooks.h"
#include "test_audio_wav.h"

using namespace platform;
using namespace audiotest;
namespace T = platform::test;

namespace {

class Audio : public ::testing::Test {
 protected:
  void SetUp() override { T::SetUpHeadless(); }
  void TearDown() override { T::UseNullAudio(true); }
  static SampleRef Silence(int ms, int flags = 0) { return LoadSound(Serve(SilenceMs(ms)), flags); }
};

TEST_F(Audio, DecodesPcmWavFiles) {
  // 8-bit is unsigned around 128; 16-bit little-endian signed; stereo interleaved.
  auto s8 = LoadSound(Serve(Wav(1, 8000, 8, {0x80, 0xFF, 0x00, 0x81})));
  ASSERT_TRUE(s8);
  EXPECT_EQ(s8->rate, 8000);
  EXPECT_EQ(s8->channels, 1);
  EXPECT_EQ(s8->pcm, (std::vector<int16_t>{0, 32512, -32768, 256}));
  EXPECT_FALSE(s8->loop);

  auto s16 = LoadSound(Serve(Wav(2, 44100, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F})), SOUND_LOOP | 2);
  ASSERT_TRUE(s16);
  EXPECT_EQ(s16->channels, 2);
  EXPECT_EQ(s16->pcm, (std::vector<int16_t>{1, -1, -32768, 32767}));
  EXPECT_TRUE(s16->loop);
  EXPECT_NEAR(s16->lengthMs(), 2000.0 / 44100, 1e-9);
}

TEST_F(Audio, WavChunkLayouts) {
  // An odd-sized chunk before the data is padded to an even size.
  std::vector<uint8_t> c;
  Chunk(c, "fmt ", Fmt(1, 1, 1000, 16), 16);
  Chunk(c, "LIST", {1, 2, 3}, 3);
  Chunk(c, "data", {0x10, 0x00, 0x20, 0x00}, 4);
  auto padded = LoadSound(Serve(Riff(c)));
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->pcm, (std::vector<int16_t>{16, 32}));

  // Extensible format with a PCM sub-format.
  c.clear();
  Chunk(c, "fmt ", Fmt(0xFFFE, 2, 1000, 16, 1), 40);
  Chunk(c, "data", {1, 0, 2, 0}, 4);
  auto ext = LoadSound(Serve(Riff(c)));
  ASSERT_TRUE(ext);
  EXPECT_EQ(ext->channels, 2);

  // A data chunk is taken in whole frames; one the file ends inside of is refused.
  c.clear();
  Chunk(c, "fmt ", Fmt(1, 2, 1000, 16), 16);
  std::vector<uint8_t> odd = Riff(c);
  odd.insert(odd.end(), {'d', 'a', 't', 'a', 6, 0, 0, 0, 1, 0, 2, 0, 3, 0});
  auto wholeFrames = LoadSound(Serve(odd));
  ASSERT_TRUE(wholeFrames);
  EXPECT_EQ(wholeFrames->pcm, (std::vector<int16_t>{1, 2}));
  std::vector<uint8_t> cut = odd;
  cut[cut.size() - 10] = 100;
  EXPECT_FALSE(LoadSound(Serve(cut)));
}

TEST_F(Audio, RefusesWhatItCannotDecode) {
  std::vector<uint8_t> c;
  Chunk(c, "data", {0, 0}, 2);   // data before any fmt
  const std::vector<std::vector<uint8_t>> bad = {
      Wav(1, 1000, 24, {0, 0, 0}),                        // 24-bit
      Wav(3, 1000, 16, {0, 0, 0, 0, 0, 0}),               // three channels
      Wav(1, 0, 16, {0, 0}),                              // no rate
      Riff(c),
      {'R', 'I', 'F', 'F', 0, 0},                         // cut inside the header
      {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8},       // Ogg page that is not Vorbis
      {'h', 'e', 'l', 'l', 'o'},
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(LoadSound(Serve(bad[i]))) << "case " << i;
  std::vector<uint8_t> c3;
  Chunk(c3, "fmt ", Fmt(3, 1, 1000, 32), 16);   // IEEE float
  Chunk(c3, "data", {0, 0, 0, 0}, 4);
  EXPECT_FALSE(LoadSound(Serve(Riff(c3))));
  EXPECT_FALSE(LoadSound("incbin::audiotest/none.wav"));
}

TEST_F(Audio, CuedChannelWaitsThenPlaysToItsEndByTheClock) {
  ASSERT_FALSE(AudioDeviceOpen());
  auto s = Silence(1000);
  auto ch = CueSound(s);
  ASSERT_TRUE(ch);
  EXPECT_EQ(ch->state, ChannelState::Cued);
  T::AdvanceVirtualTime(5000);   // a cued channel does not run
  EXPECT_FALSE(ChannelPlaying(ch));
  SetPaused(ch, false);
  EXPECT_TRUE(ChannelPlaying(ch));
  T::AdvanceVirtualTime(999);
  EXPECT_TRUE(ChannelPlaying(ch));
  T::AdvanceVirtualTime(1);
  EXPECT_FALSE(ChannelPlaying(ch));
  EXPECT_EQ(ch->state, ChannelState::Finished);
  ResumeChannel(ch);   // a finished channel stays silent
  EXPECT_FALSE(ChannelPlaying(ch));
}

TEST_F(Audio, PauseKeepsThePositionAndRateScalesTheClock) {
  auto ch = PlaySound(Silence(1000));
  T::AdvanceVirtualTime(400);
  SetPaused(ch, true);
  EXPECT_EQ(ch->state, ChannelState::Paused);
  T::AdvanceVirtualTime(10000);
  EXPECT_FALSE(ChannelPlaying(ch));
  ResumeChannel(ch);
  T::AdvanceVirtualTime(599);
  EXPECT_TRUE(ChannelPlaying(ch));
  T::AdvanceVirtualTime(1);
  EXPECT_FALSE(ChannelPlaying(ch));

  // Twice the rate halves the time; a change of rate midway counts from where it happens.
  auto fast = PlaySound(Silence(1000));
  SetRate(fast, 2.0f);
  T::AdvanceVirtualTime(499);
  EXPECT_TRUE(ChannelPlaying(fast));
  T::AdvanceVirtualTime(1);
  EXPECT_FALSE(ChannelPlaying(fast));
  auto mixed = PlaySound(Silence(1000));
  T::AdvanceVirtualTime(500);
  SetRate(mixed, 0.5f);
  T::AdvanceVirtualTime(999);
  EXPECT_TRUE(ChannelPlaying(mixed));
  T::AdvanceVirtualTime(1);
  EXPECT_FALSE(ChannelPlaying(mixed));
}

TEST_F(Audio, LoopingNeverFinishesStopIsFinal) {
  auto ch = PlaySound(Silence(10, SOUND_LOOP | 2));
  T::AdvanceVirtualTime(1000000);
  EXPECT_TRUE(ChannelPlaying(ch));
  StopChannel(ch);
  EXPECT_EQ(ch->state, ChannelState::Stopped);
  ResumeChannel(ch);
  SetPaused(ch, false);
  EXPECT_FALSE(ChannelPlaying(ch));
}

TEST_F(Audio, VolumeIsClampedAndKept) {
  auto ch = CueSound(Silence(100));
  SetVolume(ch, 0.25f);
  EXPECT_FLOAT_EQ(ch->volume, 0.25f);
  SetVolume(ch, -1.0f);
  EXPECT_FLOAT_EQ(ch->volume, 0.0f);
  SetVolume(ch, 3.0f);
  EXPECT_FLOAT_EQ(ch->volume, 1.0f);
  SetRate(ch, 1.5f);
  EXPECT_FLOAT_EQ(ch->rate, 1.5f);
}

TEST_F(Audio, BlankAndNullChannelsDoNothing) {
  auto blank = BlankChannel();
  ASSERT_TRUE(blank);
  SetVolume(blank, 0.5f);
  SetPaused(blank, false);
  ResumeChannel(blank);
  StopChannel(blank);
  EXPECT_FALSE(ChannelPlaying(blank));
  EXPECT_EQ(blank->state, ChannelState::Blank);
  EXPECT_FLOAT_EQ(blank->volume, 1.0f);

  ChannelRef none;
  SetVolume(none, 0.5f);
  SetPaused(none, true);
  StopChannel(none);
  ResumeChannel(none);
  SetRate(none, 2);
  EXPECT_FALSE(ChannelPlaying(none));
  EXPECT_FALSE(CueSound(nullptr));
  EXPECT_FALSE(PlaySound(nullptr));

  // A blank channel handed to CueSound is not taken over: a new channel comes back.
  auto s = Silence(100);
  auto ch = CueSound(s, blank);
  EXPECT_NE(ch, blank);
  EXPECT_EQ(blank->state, ChannelState::Blank);
}

TEST_F(Audio, CueOnAChannelRestartsIt) {
  auto a = Silence(1000), b = Silence(50);
  auto ch = PlaySound(a);
  SetVolume(ch, 0.5f);
  T::AdvanceVirtualTime(900);
  auto again = PlaySound(b, ch);
  EXPECT_EQ(again, ch);
  EXPECT_EQ(ch->sample, b);
  EXPECT_FLOAT_EQ(ch->volume, 0.5f);
  T::AdvanceVirtualTime(49);
  EXPECT_TRUE(ChannelPlaying(ch));
  T::AdvanceVirtualTime(1);
  EXPECT_FALSE(ChannelPlaying(ch));
}

TEST_F(Audio, FinishedUnheldChannelsAreRecycledSoundingOnesKept) {
  auto count = [](const SampleRef& s) {
    auto live = T::LiveChannels();
    return std::count_if(live.begin(), live.end(), [&](const ChannelRef& c) { return c->sample == s; });
  };
  auto shortS = Silence(100);
  for (int i = 0; i < 1000; ++i) PlaySound(shortS);   // let go of at once, still sounding
  EXPECT_EQ(count(shortS), 1000);
  auto held = PlaySound(shortS);
  auto loop = Silence(100, SOUND_LOOP);
  PlaySound(loop);
  T::AdvanceVirtualTime(100);
  EXPECT_EQ(count(shortS), 1);      // only the held one remains
  EXPECT_EQ(count(loop), 1);        // an unheld loop sounds on
  EXPECT_EQ(held->state, ChannelState::Finished);

  auto paused = PlaySound(shortS);
  SetPaused(paused, true);
  paused.reset();                   // paused and unreachable: nothing can resume it
  EXPECT_EQ(count(shortS), 1);
}

// With a device (OpenAL's null back end under the test runner) the same calls keep the same states;
// many voices sound at once.
TEST_F(Audio, DeviceKeepsChannelStates) {
  T::UseNullAudio(false);
  if (!AudioDeviceOpen()) GTEST_SKIP() << "no audio device";
  auto loop = Silence(200, SOUND_LOOP);
  std::vector<ChannelRef> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(PlaySound(loop));
  for (auto& v : voices) EXPECT_TRUE(ChannelPlaying(v));
  SetPaused(voices[0], true);
  EXPECT_EQ(voices[0]->state, ChannelState::Paused);
  ResumeChannel(voices[0]);
  EXPECT_TRUE(ChannelPlaying(voices[0]));
  StopChannel(voices[1]);
  EXPECT_FALSE(ChannelPlaying(voices[1]));
  auto cued = CueSound(loop);
  EXPECT_EQ(cued->state, ChannelState::Cued);
  EXPECT_FALSE(ChannelPlaying(cued));

  // Going silent midway: the channels carry on by the clock.
  T::UseNullAudio(true);
  EXPECT_TRUE(ChannelPlaying(voices[2]));
  T::AdvanceVirtualTime(100000);
  EXPECT_TRUE(ChannelPlaying(voices[2]));
  for (auto& v : voices) StopChannel(v);
}

// Music from the built archive: Ogg Vorbis stays encoded and is decoded as it plays.
class StreamedMusic : public Audio {
 protected:
  SampleRef Song(int flags) {
    const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
    if (!FileExists(archive)) return nullptr;
    SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
    return LoadSound("zip::" + archive + "//data/music/song02.ogg", flags);
  }
};

TEST_F(StreamedMusic, ChunksJoinTheLoopSampleExactly) {
  auto song = Song(SOUND_LOOP | 2);
  if (!song) GTEST_SKIP() << "no data archive";
  EXPECT_TRUE(song->pcm.empty());
  ASSERT_TRUE(song->encoded);
  const std::vector<int16_t> whole = T::DecodeWhole(song);
  const size_t ch = size_t(song->channels), frames = whole.size() / ch;
  ASSERT_EQ(frames, size_t(song->frames));
  // Two passes and a bit, read in chunk sizes that do and do not divide the length.
  std::vector<int16_t> twice(whole);
  twice.insert(twice.end(), whole.begin(), whole.end());
  twice.insert(twice.end(), whole.begin(), whole.begin() + long(777 * ch));
  for (size_t chunk : {size_t(4096), size_t(1000), size_t(1)}) {
    if (chunk == 1) {   // one frame at a time only around the join
      auto around = T::StreamedPcm(song, frames + 64, 1);
      ASSERT_EQ(around.size(), (frames + 64) * ch);
      EXPECT_TRUE(std::equal(around.begin(), around.end(), twice.begin()));
      continue;
    }
    auto streamed = T::StreamedPcm(song, 2 * frames + 777, chunk);
    ASSERT_EQ(streamed.size(), twice.size()) << chunk;
    EXPECT_TRUE(streamed == twice) << "chunk " << chunk;
  }
  // Without the loop flag the stream ends with the sample.
  auto once = Song(2);
  EXPECT_EQ(T::StreamedPcm(once, 3 * frames, 4096), whole);
}

TEST_F(StreamedMusic, SilentChannelsKeepTheirStateByTheClock) {
  auto once = Song(2);
  if (!once) GTEST_SKIP() << "no data archive";
  auto ch = CueSound(once);
  EXPECT_EQ(ch->state, ChannelState::Cued);
  SetPaused(ch, false);
  const int64_t length = int64_t(once->lengthMs());
  T::AdvanceVirtualTime(length / 2);
  SetPaused(ch, true);
  T::AdvanceVirtualTime(100000);
  ResumeChannel(ch);
  T::AdvanceVirtualTime(length - length / 2 - 1);
  EXPECT_TRUE(ChannelPlaying(ch));
  T::AdvanceVirtualTime(2);
  EXPECT_FALSE(ChannelPlaying(ch));
  auto loop = PlaySound(Song(SOUND_LOOP | 2));
  T::AdvanceVirtualTime(10 * length);
  EXPECT_TRUE(ChannelPlaying(loop));
  EXPECT_DOUBLE_EQ(T::QueuedAheadMs(loop), 0.0);
}

// A tune that stops decoding partway (one of its pages gone, the pages around it whole, so it loads)
// ends there instead of looping on, and on a device its channel finishes and it is named once.
TEST_F(StreamedMusic, ATuneThatFailsPartwayStopsCleanlyAndIsNamedOnce) {
  auto song = Song(SOUND_LOOP | 2);
  if (!song) GTEST_SKIP() << "no data archive";
  std::vector<uint8_t> bytes(song->encoded->begin(), song->encoded->end());
  // Page starts; the sixth page (well into the sound) is taken out.
  std::vector<size_t> pages;
  for (size_t p = 0; p + 27 <= bytes.size();) {
    pages.push_back(p);
    size_t len = 27 + bytes[p + 26];
    for (size_t k = 0; k < bytes[p + 26]; ++k) len += bytes[p + 27 + k];
    p += len;
  }
  ASSERT_GT(pages.size(), 8u);
  bytes.erase(bytes.begin() + long(pages[5]), bytes.begin() + long(pages[6]));
  const std::string url = Serve(bytes);
  auto gap = LoadSound(url, SOUND_LOOP | 2);
  ASSERT_TRUE(gap);
  const std::vector<int16_t> streamed = T::StreamedPcm(gap, size_t(2 * gap->frames), 4096);
  EXPECT_GT(streamed.size(), 0u);
  EXPECT_LT(streamed.size(), size_t(gap->frames) * size_t(gap->channels));

  T::UseNullAudio(false);
  if (!AudioDeviceOpen()) GTEST_SKIP() << "no audio device";
  T::ClearOutputs();
  auto ch = PlaySound(gap);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ChannelPlaying(ch) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(ChannelPlaying(ch));
  EXPECT_EQ(T::ErrorOutput(), "Tessaroon: the built-in " + url.substr(8) +
                                  " is damaged or cannot be read (its sound stops decoding partway through); it "
                                  "stops there\n");
}

// Each sound that is there and does not serve is named once on stderr with what is wrong with it:
// damaged headers and data of a WAV, and Ogg files zeroed, cut or random.
TEST_F(StreamedMusic, EveryRefusedSoundIsNamedOnceWithItsReason) {
  auto song = Song(SOUND_LOOP | 2);
  if (!song) GTEST_SKIP() << "no data archive";
  const std::vector<uint8_t> ogg(song->encoded->begin(), song->encoded->end());
  const std::vector<uint8_t> wav = Wav(2, 22050, 16, std::vector<uint8_t>(4000, 7));
  std::vector<uint8_t> random(ogg.size());
  uint32_t x = 12345;
  for (uint8_t& b : random) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
  std::vector<uint8_t> randomOgg = random;
  std::copy_n("OggS", 4, randomOgg.begin());
  struct Case { const char* what; std::vector<uint8_t> bytes; const char* why; };
  const Case cases[] = {
      {"wav of 0 channels", Wav(0, 22050, 16, {1, 2, 3, 4}), "format 1, channels 0, bits 16, rate 22050"},
      {"wav of 0 bits", Wav(1, 22050, 0, {1, 2, 3, 4}), "format 1, channels 1, bits 0, rate 22050"},
      {"wav cut to 44 bytes", std::vector<uint8_t>(wav.begin(), wav.begin() + 44),
       "its data chunk states 4000 bytes and the file holds 0 of them"},
      {"ogg zeroed", std::vector<uint8_t>(ogg.size(), 0), "it is neither a WAV nor an Ogg Vorbis file"},
      {"ogg random", random, "it is neither a WAV nor an Ogg Vorbis file"},
      {"ogg random after its signature", randomOgg, "page 1"},
      {"ogg cut", std::vector<uint8_t>(ogg.begin(), ogg.begin() + long(ogg.size() / 2)), "it is cut short inside page "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T::ClearOutputs();
    const std::string url = Serve(c.bytes);
    EXPECT_FALSE(LoadSound(url));
    EXPECT_FALSE(LoadSound(url, SOUND_LOOP | 2));
    const std::string err = T::ErrorOutput();
    EXPECT_EQ(err.rfind("Tessaroon: the built-in " + url.substr(8) + " is damaged or cannot be read (", 0), 0u)
        << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_NE(err.find("); the sound is left out\n"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "once: " << err;
  }
}

// On a device a playing tune keeps a few hundred ms queued, refilled while it plays; pausing,
// stopping, volume and a new cue on the channel behave as with a decoded sample.
TEST_F(StreamedMusic, DeviceQueuesAFewHundredMsAhead) {
  auto song = Song(SOUND_LOOP | 2);
  if (!song) GTEST_SKIP() << "no data archive";
  T::UseNullAudio(false);
  if (!AudioDeviceOpen()) GTEST_SKIP() << "no audio device";
  auto ch = CueSound(song);
  EXPECT_EQ(ch->state, ChannelState::Cued);
  const double ahead = T::QueuedAheadMs(ch);
  EXPECT_GE(ahead, 200.0);
  EXPECT_LE(ahead, 500.0);
  SetVolume(ch, 0.3f);
  SetPaused(ch, false);
  EXPECT_TRUE(ChannelPlaying(ch));
  // Playing on past its first queue, the streaming thread refills it: every first buffer is queued
  // again, with more than 100 ms ahead. A loaded machine may take its time; 30 s is far beyond.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool refilled = false;
  while (!refilled && std::chrono::steady_clock::now() < deadline) {
    refilled = T::StreamRefills(ch) >= 4 && T::QueuedAheadMs(ch) > 100.0;
    if (!refilled) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(refilled);
  EXPECT_TRUE(ChannelPlaying(ch));
  SetPaused(ch, true);
  EXPECT_EQ(ch->state, ChannelState::Paused);
  ResumeChannel(ch);
  EXPECT_TRUE(ChannelPlaying(ch));
  StopChannel(ch);
  EXPECT_FALSE(ChannelPlaying(ch));
  ResumeChannel(ch);
  EXPECT_FALSE(ChannelPlaying(ch));
  // A decoded sample cued on the same channel takes over from the stream.
  auto effect = Silence(50);
  EXPECT_EQ(PlaySound(effect, ch), ch);
  EXPECT_DOUBLE_EQ(T::QueuedAheadMs(ch), 0.0);
  EXPECT_FLOAT_EQ(ch->volume, 0.3f);
  StopChannel(ch);
}

}  // namespace
