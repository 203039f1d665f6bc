// Audio: samples (WAV, Ogg Vorbis) and channels. With no device every call is a silent no-op that
// still keeps channel state.
#pragma once
#include <string>
#include "platform/types.h"

namespace platform {

enum SoundFlags : int { SOUND_LOOP = 1, SOUND_HARDWARE = 2 };

class Sample {
 public:
  virtual ~Sample() = default;
  std::string url;
  bool loop = false;
  int rate = 0, channels = 0;
  std::vector<int16_t> pcm;     // interleaved 16-bit
  double lengthMs() const {
    return (rate > 0 && channels > 0) ? 1000.0 * double(pcm.size() / channels) / rate : 0.0;
  }
};

enum class ChannelState { Blank, Cued, Playing, Paused, Stopped, Finished };

class Channel {
 public:
  virtual ~Channel() = default;
  SampleRef sample;
  ChannelState state = ChannelState::Blank;
  float volume = 1.0f;
  float rate = 1.0f;
  std::shared_ptr<void> backend;
};

SampleRef LoadSound(const std::string& url, int flags = 0);
ChannelRef CueSound(const SampleRef& sample, const ChannelRef& channel = nullptr);
ChannelRef PlaySound(const SampleRef& sample, const ChannelRef& channel = nullptr);
void SetPaused(const ChannelRef& ch, bool paused);
void SetVolume(const ChannelRef& ch, float v);
void SetRate(const ChannelRef& ch, float r);
void StopChannel(const ChannelRef& ch);
void ResumeChannel(const ChannelRef& ch);
bool ChannelPlaying(const ChannelRef& ch);
ChannelRef BlankChannel();
bool AudioDeviceOpen();

}  // namespace platform
