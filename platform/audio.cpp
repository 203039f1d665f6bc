// Audio on OpenAL Soft: a sample is a decoded PCM buffer, a channel is an OpenAL source taken from a
// pool. Channel state is kept here as well as in OpenAL, so that without a device (or under the test
// harness's null audio) every call still moves a channel through cued, playing, paused, stopped and
// finished, a non-looping channel finishing when the clock passes its length.
#include "platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/stream.h"
#include "platform/testhooks.h"
#include "platform/timer.h"

namespace platform {
namespace {

// ---- device -------------------------------------------------------------------------------------

struct Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool tried = false;         // opening was attempted (once per process)
  bool nullAudio = false;     // behave as with no device
  std::vector<ALuint> freeSources;
  std::vector<ChannelRef> channels;   // every channel created and not yet recycled
};

// Never destroyed: samples and channels held by static objects may outlive any ordinary static.
Device& Dev() {
  static Device* d = new Device;
  return *d;
}

void CloseDevice();

bool DeviceOpen() {
  Device& d = Dev();
  if (d.nullAudio) return false;
  if (!d.tried) {
    d.tried = true;
    d.device = alcOpenDevice(nullptr);
    if (d.device) {
      d.context = alcCreateContext(d.device, nullptr);
      if (!d.context || !alcMakeContextCurrent(d.context)) {
        if (d.context) alcDestroyContext(d.context);
        alcCloseDevice(d.device);
        d.context = nullptr;
        d.device = nullptr;
      } else {
        std::atexit(CloseDevice);
      }
    }
  }
  return d.context != nullptr;
}

// ---- samples ------------------------------------------------------------------------------------

class ALSample : public Sample {
 public:
  ALuint buffer = 0;
  ~ALSample() override {
    if (buffer && Dev().context) alDeleteBuffers(1, &buffer);
  }
  // The OpenAL buffer, made on first use (a sample loaded without a device has none).
  ALuint Buffer() {
    if (buffer || !Dev().context) return buffer;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return buffer = 0;
    ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), rate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      buffer = 0;
    }
    return buffer;
  }
};

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// RIFF/WAVE with PCM data of 8 or 16 bits, mono or stereo. A data chunk cut short keeps its whole frames.
bool DecodeWav(const std::vector<uint8_t>& b, Sample& s) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  int format = 0, channels = 0, rate = 0, bits = 0;
  bool haveFmt = false;
  size_t p = 12;
  while (p + 8 <= b.size()) {
    const uint8_t* h = b.data() + p;
    size_t len = U32(h + 4);
    size_t body = p + 8;
    size_t avail = std::min(len, b.size() - body);
    if (std::memcmp(h, "fmt ", 4) == 0 && avail >= 16) {
      format = U16(b.data() + body);
      channels = U16(b.data() + body + 2);
      rate = int(U32(b.data() + body + 4));
      bits = U16(b.data() + body + 14);
      if (format == 0xFFFE && avail >= 26) format = U16(b.data() + body + 24);  // extensible: sub-format
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (!haveFmt || format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
          rate <= 0)
        return false;
      size_t frameBytes = size_t(channels) * (bits / 8);
      size_t frames = avail / frameBytes;
      const uint8_t* d = b.data() + body;
      s.pcm.resize(frames * channels);
      if (bits == 8) {
        for (size_t i = 0; i < s.pcm.size(); ++i) s.pcm[i] = int16_t((int(d[i]) - 128) * 256);
      } else {
        for (size_t i = 0; i < s.pcm.size(); ++i) s.pcm[i] = int16_t(U16(d + 2 * i));
      }
      s.rate = rate;
      s.channels = channels;
      return true;
    }
    if (len > b.size()) break;
    p = body + len + (len & 1);   // chunks are padded to even sizes
  }
  return false;
}

struct MemSource {
  const std::vector<uint8_t>* bytes;
  size_t pos = 0;
};

size_t MemRead(void* out, size_t size, size_t n, void* src) {
  auto* m = static_cast<MemSource*>(src);
  size_t want = size * n;
  size_t left = m->bytes->size() - m->pos;
  size_t got = std::min(want, left);
  std::memcpy(out, m->bytes->data() + m->pos, got);
  m->pos += got;
  return size ? got / size : 0;
}

int MemSeek(void* src, ogg_int64_t off, int whence) {
  auto* m = static_cast<MemSource*>(src);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m->pos) : int64_t(m->bytes->size());
  int64_t to = base + off;
  if (to < 0 || to > int64_t(m->bytes->size())) return -1;
  m->pos = size_t(to);
  return 0;
}

long MemTell(void* src) { return long(static_cast<MemSource*>(src)->pos); }

// Ogg Vorbis, mono or stereo, decoded whole.
bool DecodeVorbis(const std::vector<uint8_t>& b, Sample& s) {
  if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) return false;
  MemSource src{&b, 0};
  ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
  OggVorbis_File vf;
  if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) != 0) return false;
  vorbis_info* info = ov_info(&vf, -1);
  bool ok = info && (info->channels == 1 || info->channels == 2) && info->rate > 0;
  if (ok) {
    s.channels = info->channels;
    s.rate = int(info->rate);
    char buf[16384];
    int section = 0;
    for (;;) {
      long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
      if (got == OV_HOLE) continue;
      if (got < 0) { ok = !s.pcm.empty(); break; }
      if (got == 0) break;
      size_t at = s.pcm.size();
      s.pcm.resize(at + size_t(got) / 2);
      std::memcpy(s.pcm.data() + at, buf, size_t(got) / 2 * 2);
    }
    s.pcm.resize(s.pcm.size() - s.pcm.size() % size_t(s.channels));
  }
  ov_clear(&vf);
  return ok;
}

// ---- channels -----------------------------------------------------------------------------------

// What a channel needs besides its public fields: its source (0 when silent) and, for the clock
// that finishes a silent channel, the position reached before the current run and when that run began.
struct Voice {
  ALuint source = 0;
  double posMs = 0;
  int64_t runStart = 0;
  ~Voice() { ReleaseSource(); }
  void ReleaseSource() {
    if (!source) return;
    if (Dev().context) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
      Dev().freeSources.push_back(source);
    }
    source = 0;
  }
};

Voice* VoiceOf(const ChannelRef& ch) { return ch ? static_cast<Voice*>(ch->backend.get()) : nullptr; }

// Playback speed as applied: a rate must stay positive.
float AppliedRate(float r) { return std::clamp(r, 0.01f, 100.0f); }

int64_t Now() { return MilliSecs64(); }

void Recycle();

ALuint TakeSource() {
  Device& d = Dev();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!d.freeSources.empty()) {
      ALuint s = d.freeSources.back();
      d.freeSources.pop_back();
      return s;
    }
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() == AL_NO_ERROR && s) return s;
    Recycle();
  }
  return 0;
}

// Brings a playing channel's state up to date: it finishes when its source has stopped by itself or,
// when silent, once the clock passes the end of a non-looping sample.
void Refresh(Channel& ch) {
  if (ch.state != ChannelState::Playing) return;
  auto* v = static_cast<Voice*>(ch.backend.get());
  if (!v || !ch.sample) return;
  if (v->source && Dev().context) {
    ALint st = AL_PLAYING;
    alGetSourcei(v->source, AL_SOURCE_STATE, &st);
    if (st == AL_STOPPED) ch.state = ChannelState::Finished;
    return;
  }
  if (ch.sample->loop) return;
  double pos = v->posMs + double(Now() - v->runStart) * AppliedRate(ch.rate);
  if (pos >= ch.sample->lengthMs()) ch.state = ChannelState::Finished;
}

// Frees channels that nobody holds any more and that can no longer be heard.
void Recycle() {
  auto& list = Dev().channels;
  std::vector<ChannelRef> keep, gone;   // the gone ones are destroyed after the list is settled
  keep.reserve(list.size());
  for (auto& ch : list) {
    bool held = ch.use_count() > 1;
    if (!held) Refresh(*ch);
    (held || ch->state == ChannelState::Playing ? keep : gone).push_back(std::move(ch));
  }
  list.swap(keep);
}

// At process end: silences every channel and closes the device. Samples destroyed later find no
// context and leave OpenAL alone.
void CloseDevice() {
  Device& d = Dev();
  if (!d.context) return;
  for (auto& ch : d.channels) {
    if (auto* v = static_cast<Voice*>(ch->backend.get())) v->ReleaseSource();
  }
  if (!d.freeSources.empty()) alDeleteSources(ALsizei(d.freeSources.size()), d.freeSources.data());
  d.freeSources.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(d.context);
  alcCloseDevice(d.device);
  d.context = nullptr;
  d.device = nullptr;
}

void PauseRun(Channel& ch, Voice& v) {
  v.posMs += double(Now() - v.runStart) * AppliedRate(ch.rate);
  if (v.source) alSourcePause(v.source);
}

void StartRun(Channel& ch, Voice& v) {
  v.runStart = Now();
  if (v.source) alSourcePlay(v.source);
  ch.state = ChannelState::Playing;
}

// Puts a sample at the start of a channel, paused, with its volume, rate and loop flag in place.
void Load(Channel& ch, Voice& v, const SampleRef& sample) {
  if (v.source) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
  }
  ch.sample = sample;
  v.posMs = 0;
  v.runStart = Now();
  if (!v.source && DeviceOpen()) v.source = TakeSource();
  if (v.source) {
    auto* al = dynamic_cast<ALSample*>(sample.get());
    ALuint buf = al ? al->Buffer() : 0;
    if (!buf) {
      v.ReleaseSource();
    } else {
      alSourcei(v.source, AL_BUFFER, ALint(buf));
      alSourcei(v.source, AL_LOOPING, sample->loop ? AL_TRUE : AL_FALSE);
      alSourcef(v.source, AL_GAIN, ch.volume);
      alSourcef(v.source, AL_PITCH, AppliedRate(ch.rate));
      alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(v.source, AL_POSITION, 0, 0, 0);
      alSourceRewind(v.source);
    }
  }
  ch.state = ChannelState::Cued;
}

}  // namespace

// Null when the data cannot be read or decoded; nothing thrown (memory running out included).
SampleRef LoadSound(const std::string& url, int flags) {
  try {
    std::vector<uint8_t> bytes;
    if (!LoadBytes(url, bytes)) return nullptr;
    auto s = std::make_shared<ALSample>();
    if (!DecodeWav(bytes, *s)) {
      s->pcm.clear();
      if (!DecodeVorbis(bytes, *s)) return nullptr;
    }
    s->url = url;
    s->loop = (flags & SOUND_LOOP) != 0;
    return s;
  } catch (const std::exception&) {
    return nullptr;
  }
}

ChannelRef CueSound(const SampleRef& sample, const ChannelRef& channel) {
  if (!sample) return nullptr;
  ChannelRef ch = VoiceOf(channel) ? channel : nullptr;
  if (!ch) {
    Recycle();
    ch = std::make_shared<Channel>();
    ch->backend = std::make_shared<Voice>();
    Dev().channels.push_back(ch);
  }
  Load(*ch, *VoiceOf(ch), sample);
  return ch;
}

ChannelRef PlaySound(const SampleRef& sample, const ChannelRef& channel) {
  ChannelRef ch = CueSound(sample, channel);
  if (ch) StartRun(*ch, *VoiceOf(ch));
  return ch;
}

void SetPaused(const ChannelRef& ch, bool paused) {
  Voice* v = VoiceOf(ch);
  if (!v) return;
  Refresh(*ch);
  if (paused) {
    if (ch->state == ChannelState::Playing) {
      PauseRun(*ch, *v);
      ch->state = ChannelState::Paused;
    }
  } else if (ch->state == ChannelState::Cued || ch->state == ChannelState::Paused) {
    StartRun(*ch, *v);
  }
}

void SetVolume(const ChannelRef& ch, float vol) {
  Voice* v = VoiceOf(ch);
  if (!v) return;
  ch->volume = std::clamp(vol, 0.0f, 1.0f);
  if (v->source) alSourcef(v->source, AL_GAIN, ch->volume);
}

void SetRate(const ChannelRef& ch, float r) {
  Voice* v = VoiceOf(ch);
  if (!v) return;
  Refresh(*ch);
  if (ch->state == ChannelState::Playing) {   // the position so far counts at the old rate
    v->posMs += double(Now() - v->runStart) * AppliedRate(ch->rate);
    v->runStart = Now();
  }
  ch->rate = r;
  if (v->source) alSourcef(v->source, AL_PITCH, AppliedRate(r));
}

void StopChannel(const ChannelRef& ch) {
  Voice* v = VoiceOf(ch);
  if (!v) return;
  if (v->source) alSourceStop(v->source);
  ch->state = ChannelState::Stopped;
}

void ResumeChannel(const ChannelRef& ch) {
  Voice* v = VoiceOf(ch);
  if (!v) return;
  Refresh(*ch);
  if (ch->state == ChannelState::Paused || ch->state == ChannelState::Cued) StartRun(*ch, *v);
}

bool ChannelPlaying(const ChannelRef& ch) {
  if (!VoiceOf(ch)) return false;
  Refresh(*ch);
  return ch->state == ChannelState::Playing;
}

ChannelRef BlankChannel() { return std::make_shared<Channel>(); }

bool AudioDeviceOpen() { return DeviceOpen(); }

namespace test {

std::vector<ChannelRef> LiveChannels() {
  Recycle();
  for (auto& ch : Dev().channels) Refresh(*ch);
  return Dev().channels;
}

void UseNullAudio(bool on) {
  Device& d = Dev();
  if (on == d.nullAudio) return;
  if (on) {
    // Channels already sounding go silent and carry on by the clock from where they are.
    for (auto& ch : d.channels) {
      auto* v = static_cast<Voice*>(ch->backend.get());
      if (!v || !v->source) continue;
      if (ch->state == ChannelState::Playing) {
        Refresh(*ch);
        if (ch->state == ChannelState::Playing) {
          PauseRun(*ch, *v);
          v->runStart = Now();
        }
      }
      v->ReleaseSource();
    }
  }
  d.nullAudio = on;
}

}  // namespace test
}  // namespace platform
