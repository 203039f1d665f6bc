// The sound wrapper over the platform's channels.
#include "shell/sound.h"

#include "platform/audio.h"

using namespace platform;

Sound::State Sound::st;

namespace {
// A looping playback let go of would sound until the process ends, out of everyone's reach.
void StopIfLooping(const Sound& s) {
  // The channel is null after free, and a channel may carry no sample, so both are checked before
  // the loop flag is read.
  if (s.channel && s.channel->sample && s.channel->sample->loop) StopChannel(s.channel);
}
}  // namespace

SoundRef Sound::Load(const std::string& url, int32_t flags, int32_t music, float volume, float rate) {
  auto s = std::make_shared<Sound>();
  s->snd = LoadSound(url, flags);
  s->channel = BlankChannel();
  s->Volume = volume;
  s->Rate = rate;
  s->music = music;
  // Comes after music is set, because effectiveVolume picks the master volume by it: music with a
  // volume of 0.5 gets 0.5 * 0.8 = 0.4 at the starting MusicVolume.
  SetVolume(s, volume);
  return s;
}

int32_t Sound::Play(const SoundRef& s) {
  if (!s || !s->snd) return 0;
  StopIfLooping(*s);
  s->channel = CueSound(s->snd, nullptr);
  // Volume and rate are set before the channel is unpaused, so the playback is heard with them
  // from its start.
  platform::SetVolume(s->channel, s->effectiveVolume());
  SetRate(s->channel, s->Rate);
  SetPaused(s->channel, false);
  return 0;
}

int32_t Sound::isPlaying(const SoundRef& s) {
  if (!s || !s->channel) return 0;
  return ChannelPlaying(s->channel) ? 1 : 0;
}

int32_t Sound::Stop(const SoundRef& s) {
  if (s && s->channel) StopChannel(s->channel);
  return 0;
}

int32_t Sound::Pause(const SoundRef& s) {
  if (isPlaying(s) == 1) SetPaused(s->channel, true);
  return 0;
}

int32_t Sound::Resume(const SoundRef& s) {
  if (s && s->channel && isPlaying(s) == 0) ResumeChannel(s->channel);
  return 0;
}

int32_t Sound::SetVolume(const SoundRef& s, float volume) {
  if (!s) return 0;
  s->Volume = volume;
  if (s->channel) platform::SetVolume(s->channel, s->effectiveVolume());
  return 0;
}

int32_t Sound::free(const SoundRef& s) {
  if (!s) return 0;
  StopIfLooping(*s);
  // With both references null, a Sound still held elsewhere can be called: Play returns at the
  // missing sample, and the channel methods do nothing.
  s->snd = nullptr;
  s->channel = nullptr;
  return 0;
}
