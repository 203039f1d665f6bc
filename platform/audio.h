// Audio: samples (WAV decoded whole, Ogg Vorbis streamed while it plays) and channels. With no
// device every call is a silent no-op that still keeps channel state.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/types.h"

namespace platform {

enum SoundFlags : int { SOUND_LOOP = 1, SOUND_HARDWARE = 2 };

class Sample {
 public:
  virtual ~Sample() = default;
  std::string url;
  bool loop = false;
  int rate = 0, channels = 0;
  std::vector<int16_t> pcm;     // interleaved 16-bit (WAV, decoded whole at load)
  // Ogg Vorbis stays encoded; a playing channel decodes it in small chunks a few hundred ms ahead.
  std::shared_ptr<const std::vector<uint8_t>> encoded;
  int64_t frames = 0;           // length in frames of an encoded sample
  int64_t lengthFrames() const {
    if (encoded) return frames;
    return channels > 0 ? int64_t(pcm.size() / size_t(channels)) : 0;
  }
  double lengthMs() const { return rate > 0 ? 1000.0 * double(lengthFrames()) / rate : 0.0; }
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
// Lets go of the device's copies of the samples no source holds (the first play of a decoded
// sample copies it to the device); each is copied again, the same, when next played.
void LetIdleSoundCopiesGo();

namespace test {
// Every frame of a sample decoded at once (an encoded one from its start to its end).
std::vector<int16_t> DecodeWhole(const SampleRef& sample);
// What a playing channel would queue: `frames` frames of the sample read in chunks of chunkFrames,
// going on from the start at the end of a looping sample.
std::vector<int16_t> StreamedPcm(const SampleRef& sample, size_t frames, size_t chunkFrames);
// Milliseconds of sound a channel has queued ahead of what it has played (0 when silent).
double QueuedAheadMs(const ChannelRef& ch);
// Buffers a streaming channel has played and queued again since it was cued (0 when silent).
int64_t StreamRefills(const ChannelRef& ch);
}  // namespace test

}  // namespace platform
