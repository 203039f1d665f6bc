// The Sound wrapper on the null audio device: a new channel per Play, volumes at Play and SetVolume,
// pause and resume, and what free does to a sounding channel.
#include <gtest/gtest.h>

#include "../platform/test_audio_wav.h"
#include "platform/audio.h"
#include "platform/testhooks.h"
#include "shell/sound.h"
#include "shell/reset.h"

using namespace platform;
namespace T = platform::test;

namespace {

class SoundWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    T::SetUpHeadless();
  }
  void TearDown() override { ResetShellState(); }
  static std::string Url(int ms) { return audiotest::Serve(audiotest::SilenceMs(ms)); }
};

TEST_F(SoundWrapper, LoadGivesAnInertSilentSound) {
  auto s = Sound::Load(Url(100), 2, 0, 0.5f, 1.1f);
  ASSERT_TRUE(s && s->snd && s->channel);
  EXPECT_EQ(s->channel->state, ChannelState::Blank);
  EXPECT_FLOAT_EQ(s->Volume, 0.5f);
  EXPECT_FLOAT_EQ(s->Rate, 1.1f);
  EXPECT_EQ(Sound::isPlaying(s), 0);
  Sound::Pause(s);
  Sound::Resume(s);
  Sound::Stop(s);
  EXPECT_EQ(Sound::isPlaying(s), 0);

  // A file that cannot be loaded still gives a Sound, which stays silent.
  auto missing = Sound::Load("incbin::no/such.wav", 2, 0, 1, 1);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->snd);
  Sound::Play(missing);
  EXPECT_EQ(Sound::isPlaying(missing), 0);
  EXPECT_EQ(missing->channel->state, ChannelState::Blank);

  SoundRef none;   // a null Sound is ignored by every operation
  Sound::Play(none);
  Sound::SetVolume(none, 1);
  Sound::free(none);
  EXPECT_EQ(Sound::isPlaying(none), 0);
}

TEST_F(SoundWrapper, EveryPlayIsANewChannelEarlierOnesPlayOn) {
  auto s = Sound::Load(Url(1000), 2, 0, 1, 1);
  Sound::Play(s);
  ChannelRef first = s->channel;
  T::AdvanceVirtualTime(300);
  Sound::Play(s);
  ASSERT_NE(s->channel, first);
  Sound::Stop(s);   // reaches only the newest playback
  EXPECT_EQ(Sound::isPlaying(s), 0);
  EXPECT_TRUE(ChannelPlaying(first));
  T::AdvanceVirtualTime(700);
  EXPECT_FALSE(ChannelPlaying(first));   // the first ran to its own end
}

TEST_F(SoundWrapper, VolumeIsOwnTimesMasterAtPlayAndSetVolume) {
  auto music = Sound::Load(Url(1000), 3, 1, 0.8f, 1.01f);
  auto fx = Sound::Load(Url(1000), 2, 0, 1.0f, 1.0f);
  Sound::Play(music);
  Sound::Play(fx);
  EXPECT_FLOAT_EQ(music->channel->volume, 0.8f * 0.8f);
  EXPECT_FLOAT_EQ(music->channel->rate, 1.01f);
  EXPECT_FLOAT_EQ(fx->channel->volume, 1.0f);

  // A master change reaches a sounding channel only through SetVolume or the next Play.
  Sound::st.MusicVolume = 0.5f;
  EXPECT_FLOAT_EQ(music->channel->volume, 0.64f);
  Sound::SetVolume(music, music->Volume);
  EXPECT_FLOAT_EQ(music->channel->volume, 0.4f);
  Sound::st.fxVolume = 0.25f;
  Sound::SetVolume(fx, 0.5f);
  EXPECT_FLOAT_EQ(fx->Volume, 0.5f);
  EXPECT_FLOAT_EQ(fx->channel->volume, 0.125f);
  Sound::Play(fx);
  EXPECT_FLOAT_EQ(fx->channel->volume, 0.125f);
}

TEST_F(SoundWrapper, PauseAndResumeContinueWhereTheyWere) {
  auto s = Sound::Load(Url(1000), 2, 0, 1, 1);
  Sound::Resume(s);   // never played: nothing to resume
  EXPECT_EQ(Sound::isPlaying(s), 0);
  Sound::Play(s);
  T::AdvanceVirtualTime(600);
  Sound::Pause(s);
  EXPECT_EQ(Sound::isPlaying(s), 0);
  EXPECT_EQ(s->channel->state, ChannelState::Paused);
  T::AdvanceVirtualTime(5000);
  Sound::Pause(s);   // not sounding: nothing changes
  Sound::Resume(s);
  EXPECT_EQ(Sound::isPlaying(s), 1);
  Sound::Resume(s);   // already sounding: nothing changes
  T::AdvanceVirtualTime(399);
  EXPECT_EQ(Sound::isPlaying(s), 1);
  T::AdvanceVirtualTime(1);
  EXPECT_EQ(Sound::isPlaying(s), 0);

  // A stopped playback cannot be resumed.
  Sound::Play(s);
  Sound::Stop(s);
  Sound::Resume(s);
  EXPECT_EQ(Sound::isPlaying(s), 0);
}

TEST_F(SoundWrapper, FreeSilencesOnlyLoopsAndLeavesAValidSound) {
  auto effect = Sound::Load(Url(1000), 2, 0, 1, 1);
  auto music = Sound::Load(Url(1000), 3, 1, 0.8f, 1.01f);
  Sound::Play(effect);
  Sound::Play(music);
  ChannelRef effectCh = effect->channel, musicCh = music->channel;
  Sound::free(effect);
  Sound::free(music);
  EXPECT_TRUE(ChannelPlaying(effectCh));    // an effect plays out to its end
  EXPECT_FALSE(ChannelPlaying(musicCh));    // a loop would never end: it is stopped
  EXPECT_FALSE(effect->snd);
  EXPECT_FALSE(effect->channel);
  Sound::Play(effect);
  Sound::SetVolume(effect, 0.3f);
  EXPECT_FLOAT_EQ(effect->Volume, 0.3f);
  EXPECT_EQ(Sound::isPlaying(effect), 0);
}

TEST_F(SoundWrapper, ReplayingALoopStopsTheEarlierLoop) {
  auto music = Sound::Load(Url(200), 3, 1, 0.8f, 1.0f);
  Sound::Play(music);
  ChannelRef first = music->channel;
  Sound::Play(music);
  EXPECT_FALSE(ChannelPlaying(first));
  EXPECT_EQ(Sound::isPlaying(music), 1);
  T::AdvanceVirtualTime(100000);
  EXPECT_EQ(Sound::isPlaying(music), 1);
  Sound::Stop(music);
}

}  // namespace
