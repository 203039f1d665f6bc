// Audio on OpenAL Soft: a WAV sample is a decoded PCM buffer, an Ogg Vorbis sample stays encoded and
// a playing channel decodes it chunk by chunk into a few queued buffers, refilled by one streaming
// thread (the program's own calls and that thread share one lock). A channel is an OpenAL source
// taken from a pool. Channel state is kept here as well as in OpenAL, so that without a device (or under the test
// harness's null audio) every call still moves a channel through cued, playing, paused, stopped and
// finished, a non-looping channel finishing when the clock passes its length.
#include "platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/memstats.h"
#include "platform/stream.h"
#include "platform/streamimpl.h"
#include "platform/testhooks.h"
#include "platform/timer.h"

namespace platform {
namespace {

// ---- device -------------------------------------------------------------------------------------

struct Voice;

struct Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool tried = false;         // opening was attempted (once per process)
  bool nullAudio = false;     // behave as with no device
  std::vector<ALuint> freeSources;
  std::vector<ChannelRef> channels;   // every channel created and not yet recycled
  // Streaming: the voices whose sources play encoded samples, and the thread that refills them.
  std::recursive_mutex lock;
  std::condition_variable_any wake;
  std::vector<Voice*> streaming;
  std::thread streamer;
  bool quit = false;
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

// Bytes held by live samples (platform/memstats.h).
std::atomic<int64_t> gDecodedBytes{0}, gEncodedBytes{0}, gBufferBytes{0};

class ALSample;

// Every live sample, so that the device's copies of those not playing can be let go together.
std::mutex gSamplesLock;
std::vector<ALSample*>& LiveSamples() {
  static auto* samples = new std::vector<ALSample*>;
  return *samples;
}

class ALSample : public Sample {
 public:
  ALuint buffer = 0;
  int64_t tallied = 0, talliedBuffer = 0;
  ALSample() {
    std::lock_guard<std::mutex> g(gSamplesLock);
    LiveSamples().push_back(this);
  }
  void Tally() {
    tallied = int64_t(pcm.size() * sizeof(int16_t));
    gDecodedBytes += tallied;
    if (encoded) gEncodedBytes += int64_t(encoded->size());
  }
  ~ALSample() override {
    gDecodedBytes -= tallied;
    if (encoded) gEncodedBytes -= int64_t(encoded->size());
    gBufferBytes -= talliedBuffer;
    if (buffer && Dev().context) alDeleteBuffers(1, &buffer);
    std::lock_guard<std::mutex> g(gSamplesLock);
    auto& live = LiveSamples();
    live.erase(std::find(live.begin(), live.end(), this));
  }
  // Lets the device's copy go unless a source still holds it (the device refuses then); Buffer()
  // makes it again, from the same samples, when the sample is next played.
  void LetBufferGo() {
    if (!buffer || !Dev().context) return;
    alGetError();
    alDeleteBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return;
    buffer = 0;
    gBufferBytes -= talliedBuffer;
    talliedBuffer = 0;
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
    } else {
      talliedBuffer = int64_t(pcm.size() * sizeof(int16_t));
      gBufferBytes += talliedBuffer;
    }
    return buffer;
  }
};

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// RIFF/WAVE with PCM data of 8 or 16 bits, mono or stereo: "" when it decodes, else what is wrong
// with it (notWav: it is no RIFF/WAVE file at all). A data chunk is taken in whole frames, but one
// that the file ends inside of is damaged.
std::string DecodeWav(const std::vector<uint8_t>& b, Sample& s, bool& notWav) {
  notWav = b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0;
  if (notWav) return "it is neither a WAV nor an Ogg Vorbis file";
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
      if (!haveFmt) return "its data comes before its format";
      if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate <= 0)
        return "its format is not 8- or 16-bit PCM in one or two channels: format " + std::to_string(format) +
               ", channels " + std::to_string(channels) + ", bits " + std::to_string(bits) + ", rate " +
               std::to_string(rate);
      if (avail < len)
        return "its data chunk states " + std::to_string(len) + " bytes and the file holds " +
               std::to_string(avail) + " of them";
      size_t frameBytes = size_t(channels) * (bits / 8);
      size_t frames = avail / frameBytes;
      if (frames == 0) return "it holds no sound";
      const uint8_t* d = b.data() + body;
      s.pcm.resize(frames * channels);
      if (bits == 8) {
        for (size_t i = 0; i < s.pcm.size(); ++i) s.pcm[i] = int16_t((int(d[i]) - 128) * 256);
      } else {
        for (size_t i = 0; i < s.pcm.size(); ++i) s.pcm[i] = int16_t(U16(d + 2 * i));
      }
      s.rate = rate;
      s.channels = channels;
      return "";
    }
    if (len > b.size()) break;
    p = body + len + (len & 1);   // chunks are padded to even sizes
  }
  return haveFmt ? "it has no data chunk" : "it has no format chunk";
}

// Whether an Ogg file's pages follow one another to its end, each whole and matching its checksum,
// the last one closing its stream: "" when they do, else what is wrong. The decoder skips a page
// that fails, and treats a file cut short as a shorter tune, so damage shows only here.
std::string OggPagesWhole(const std::vector<uint8_t>& b) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  size_t p = 0;
  bool closed = false;
  int pages = 0;
  while (p < b.size()) {
    const size_t left = b.size() - p;
    if (left < 27 || std::memcmp(b.data() + p, "OggS", 4) != 0)
      return pages == 0 ? "it is neither a WAV nor an Ogg Vorbis file"
                        : "bytes that are no Ogg page follow page " + std::to_string(pages);
    const size_t segments = b[p + 26];
    size_t len = 27 + segments;
    if (left < len) return "it is cut short inside page " + std::to_string(pages + 1);
    for (size_t k = 0; k < segments; ++k) len += b[p + 27 + k];
    if (left < len) return "it is cut short inside page " + std::to_string(pages + 1);
    uint32_t crc = 0;
    for (size_t k = 0; k < len; ++k) {
      const uint8_t byte = k >= 22 && k < 26 ? 0 : b[p + k];
      crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    if (crc != U32(b.data() + p + 22)) return "page " + std::to_string(pages + 1) + " fails its checksum";
    closed = (b[p + 5] & 4) != 0;
    p += len;
    ++pages;
  }
  if (!closed) return "it ends before its last page";
  return "";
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

// Decodes an encoded sample from its start, in pieces of any size; at the end of a looping sample
// it goes on from the start within the same read, so the join is sample-exact.
class OggReader {
 public:
  OggReader() = default;
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;
  ~OggReader() { Close(); }

  bool Open(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    Close();
    bytes_ = std::move(bytes);
    if (!bytes_ || bytes_->size() < 4 || std::memcmp(bytes_->data(), "OggS", 4) != 0) return false;
    src_ = MemSource{bytes_.get(), 0};
    ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
    if (ov_open_callbacks(&src_, &vf_, nullptr, 0, cb) != 0) return false;
    open_ = true;
    vorbis_info* info = ov_info(&vf_, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0) {
      Close();
      return false;
    }
    channels_ = info->channels;
    rate_ = int(info->rate);
    passHadSound_ = false;
    failed_ = false;
    return true;
  }

  void Close() {
    if (open_) ov_clear(&vf_);
    open_ = false;
  }

  bool Rewind() {
    passHadSound_ = false;
    failed_ = false;
    return open_ && ov_pcm_seek(&vf_, 0) == 0;
  }

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  // Whether a read met data that does not decode (it then ended the sample).
  bool failed() const { return failed_; }
  // Length in frames from the stream's last granule position (no decoding); -1 when unknown.
  int64_t TotalFrames() { return open_ ? int64_t(ov_pcm_total(&vf_, -1)) : -1; }

  // Up to `frames` frames into out; fewer only at the end of a non-looping sample (ended set) or
  // where the data cannot be decoded any further.
  size_t Read(int16_t* out, size_t frames, bool loop, bool& ended) {
    ended = false;
    size_t got = 0;
    int section = 0;
    while (open_ && got < frames) {
      long n = ov_read(&vf_, reinterpret_cast<char*>(out + got * size_t(channels_)),
                       int((frames - got) * size_t(channels_) * 2), 0, 2, 1, &section);
      if (n > 0) {
        got += size_t(n) / (2 * size_t(channels_));
        passHadSound_ = true;
        continue;
      }
      // Data that does not decode (a gap, a damaged packet) ends the sample there, for good.
      if (n < 0) {
        failed_ = true;
        ended = true;
        break;
      }
      if (loop && passHadSound_ && Rewind()) continue;
      ended = true;
      break;
    }
    return got;
  }

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  MemSource src_{nullptr, 0};
  OggVorbis_File vf_{};
  bool open_ = false;
  bool passHadSound_ = false;   // a looping sample that yields nothing in a whole pass ends
  bool failed_ = false;
  int channels_ = 0, rate_ = 0;
};

// Checks an Ogg Vorbis file and takes its format and length; the sample keeps the encoded bytes.
// "" when it serves, else what is wrong with it.
std::string OpenVorbis(std::vector<uint8_t>&& b, Sample& s) {
  const std::string pages = OggPagesWhole(b);
  if (!pages.empty()) return pages;
  auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(b));
  OggReader r;
  if (!r.Open(bytes)) return "it holds no Vorbis sound in one or two channels";
  int64_t total = r.TotalFrames();
  // Check that sound comes out at all (a stub with headers only does not).
  int16_t probe[2 * 64];
  bool ended = false;
  if (total <= 0 || r.Read(probe, 64, false, ended) == 0 || r.failed()) return "no sound decodes from it";
  s.channels = r.channels();
  s.rate = r.rate();
  s.frames = total;
  s.encoded = std::move(bytes);
  return "";
}

// ---- channels -----------------------------------------------------------------------------------

constexpr size_t kChunkFrames = 4096;   // one queued buffer: about 93 ms at 44.1 kHz
constexpr int kStreamBuffers = 4;       // queued ahead: about 370 ms
constexpr auto kStreamPeriod = std::chrono::milliseconds(25);

std::recursive_mutex& Lock() { return Dev().lock; }
using Guard = std::lock_guard<std::recursive_mutex>;

// A channel's playback of an encoded sample: its decoder and the buffers it cycles through.
struct StreamPlay {
  OggReader reader;
  SampleRef sample;
  ALuint buffers[kStreamBuffers] = {};
  bool ended = false;        // the decoder reached the end of a non-looping sample
  int64_t refills = 0;       // buffers queued again after playing (for the tests)
  std::vector<int16_t> scratch;
  ~StreamPlay() {
    if (Dev().context) alDeleteBuffers(kStreamBuffers, buffers);
  }
};

// What a channel needs besides its public fields: its source (0 when silent), its stream when the
// sample is encoded and, for the clock that finishes a silent channel, the position reached before
// the current run and when that run began.
struct Voice {
  Channel* owner = nullptr;
  ALuint source = 0;
  std::unique_ptr<StreamPlay> stream;
  double posMs = 0;
  int64_t runStart = 0;
  ~Voice() {
    Guard g(Lock());
    ReleaseSource();
  }
  void EndStream();
  void ReleaseSource() {
    EndStream();
    if (!source) return;
    if (Dev().context) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
      Dev().freeSources.push_back(source);
    }
    source = 0;
  }
};

void Voice::EndStream() {
  if (!stream) return;
  auto& list = Dev().streaming;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (source && Dev().context) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);   // unqueues every buffer of a stopped source
  }
  stream.reset();
}

Voice* VoiceOf(const ChannelRef& ch) { return ch ? static_cast<Voice*>(ch->backend.get()) : nullptr; }

// Playback speed as applied: a rate must stay positive.
float AppliedRate(float r) { return std::clamp(r, 0.01f, 100.0f); }

int64_t Now() { return MilliSecs64(); }

// Decodes the next chunk into buffer b; false when nothing is left to queue.
bool FillBuffer(StreamPlay& sp, ALuint b) {
  if (sp.ended) return false;
  const int ch = sp.reader.channels();
  sp.scratch.resize(kChunkFrames * size_t(ch));
  size_t got = sp.reader.Read(sp.scratch.data(), kChunkFrames, sp.sample->loop, sp.ended);
  // A tune that stops decoding partway plays what came before and ends there, named once.
  if (sp.reader.failed())
    ReportUnusableFile(sp.sample->url, "it stops there", "its sound stops decoding partway through");
  if (got == 0) return false;
  alBufferData(b, ch == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sp.scratch.data(),
               ALsizei(got * size_t(ch) * sizeof(int16_t)), sp.reader.rate());
  return alGetError() == AL_NO_ERROR;
}

// Refills the buffers a streaming source has played and restarts a source that ran dry early
// (a stall of the process longer than the queue). Called with the lock held.
void ServiceStream(Voice& v) {
  if (!v.stream || !v.source || !v.owner) return;
  ChannelState state = v.owner->state;
  if (state != ChannelState::Playing && state != ChannelState::Paused) return;
  StreamPlay& sp = *v.stream;
  alGetError();
  ALint processed = 0;
  alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint b = 0;
    alSourceUnqueueBuffers(v.source, 1, &b);
    if (alGetError() != AL_NO_ERROR || !b) break;
    if (FillBuffer(sp, b)) {
      alSourceQueueBuffers(v.source, 1, &b);
      ++sp.refills;
    }
  }
  if (state == ChannelState::Playing) {
    ALint st = AL_PLAYING, queued = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &st);
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    if (st == AL_STOPPED && queued > 0) alSourcePlay(v.source);
  }
}

void StreamerLoop() {
  Device& d = Dev();
  std::unique_lock<std::recursive_mutex> lk(d.lock);
  while (!d.quit) {
    if (d.context) {
      for (Voice* v : d.streaming) ServiceStream(*v);
    }
    d.wake.wait_for(lk, kStreamPeriod);
  }
}

void StartStreamer() {
  Device& d = Dev();
  if (!d.streamer.joinable() && !d.quit) d.streamer = std::thread(StreamerLoop);
}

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

// Brings a playing channel's state up to date: it finishes when its source has stopped by itself
// after the last of its sound or, when silent, once the clock passes the end of a non-looping sample.
void Refresh(Channel& ch) {
  if (ch.state != ChannelState::Playing) return;
  auto* v = static_cast<Voice*>(ch.backend.get());
  if (!v || !ch.sample) return;
  if (v->source && Dev().context) {
    if (v->stream) ServiceStream(*v);
    ALint st = AL_PLAYING;
    alGetSourcei(v->source, AL_SOURCE_STATE, &st);
    if (st == AL_STOPPED && (!v->stream || v->stream->ended)) ch.state = ChannelState::Finished;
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

// At process end: stops the streaming thread, silences every channel and closes the device.
// Samples destroyed later find no context and leave OpenAL alone.
void CloseDevice() {
  Device& d = Dev();
  {
    Guard g(d.lock);
    d.quit = true;
  }
  d.wake.notify_all();
  if (d.streamer.joinable()) d.streamer.join();
  Guard g(d.lock);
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

// Queues the first chunks of an encoded sample on the voice's source; false when that fails.
bool StartStream(Voice& v, const SampleRef& sample) {
  if (!v.stream) {
    auto sp = std::make_unique<StreamPlay>();
    alGetError();
    alGenBuffers(kStreamBuffers, sp->buffers);
    if (alGetError() != AL_NO_ERROR) {
      std::fill(std::begin(sp->buffers), std::end(sp->buffers), 0u);
      return false;
    }
    v.stream = std::move(sp);
    Dev().streaming.push_back(&v);
  }
  StreamPlay& sp = *v.stream;
  bool same = sp.sample && sp.sample->encoded == sample->encoded;
  sp.sample = sample;
  sp.ended = false;
  if (!(same ? sp.reader.Rewind() : sp.reader.Open(sample->encoded))) return false;
  alGetError();
  int queued = 0;
  for (ALuint b : sp.buffers) {
    if (!FillBuffer(sp, b)) break;
    alSourceQueueBuffers(v.source, 1, &b);
    ++queued;
  }
  if (queued == 0 || alGetError() != AL_NO_ERROR) return false;
  StartStreamer();
  return true;
}

// Puts a sample at the start of a channel, paused, with its volume, rate and loop flag in place.
void Load(Channel& ch, Voice& v, const SampleRef& sample) {
  v.owner = &ch;
  if (v.source) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
  }
  ch.sample = sample;
  v.posMs = 0;
  v.runStart = Now();
  if (!v.source && DeviceOpen()) v.source = TakeSource();
  if (v.source) {
    bool ok = false;
    if (sample->encoded) {
      ok = StartStream(v, sample);
      alSourcei(v.source, AL_LOOPING, AL_FALSE);   // the stream loops itself
    } else {
      v.EndStream();
      auto* al = dynamic_cast<ALSample*>(sample.get());
      ALuint buf = al ? al->Buffer() : 0;
      ok = buf != 0;
      if (ok) {
        alSourcei(v.source, AL_BUFFER, ALint(buf));
        alSourcei(v.source, AL_LOOPING, sample->loop ? AL_TRUE : AL_FALSE);
      }
    }
    if (!ok) {
      v.ReleaseSource();
    } else {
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

// Null when the data cannot be read or decoded; nothing thrown (memory running out included). A
// file that is there and does not serve is named once on stderr, with what is wrong with it.
SampleRef LoadSound(const std::string& url, int flags) {
  std::shared_ptr<ALSample> s;
  std::string why;
  {
    detail::LoadScope loading;
    try {
      std::vector<uint8_t> bytes;
      if (LoadBytes(url, bytes)) {
        s = std::make_shared<ALSample>();
        bool notWav = false;
        why = DecodeWav(bytes, *s, notWav);
        if (notWav) why = OpenVorbis(std::move(bytes), *s);
        if (!why.empty()) s = nullptr;
      }
    } catch (const std::exception&) {
      s = nullptr;
    }
  }
  detail::ArchiveCheckpoint();
  if (!s) {
    ReportUnusableFile(url, "the sound is left out", why);
    return nullptr;
  }
  s->url = url;
  s->loop = (flags & SOUND_LOOP) != 0;
  s->Tally();
  return s;
}

ChannelRef CueSound(const SampleRef& sample, const ChannelRef& channel) {
  if (!sample) return nullptr;
  Guard g(Lock());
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

void LetIdleSoundCopiesGo() {
  Guard g(Lock());
  // A finished or stopped channel starts again only when cued anew, which takes a source again:
  // its source can hand its sample back now.
  for (const ChannelRef& ch : Dev().channels) {
    Refresh(*ch);
    if (ch->state == ChannelState::Finished || ch->state == ChannelState::Stopped)
      if (Voice* v = VoiceOf(ch)) v->ReleaseSource();
  }
  std::lock_guard<std::mutex> s(gSamplesLock);
  for (ALSample* sample : LiveSamples()) sample->LetBufferGo();
}

ChannelRef PlaySound(const SampleRef& sample, const ChannelRef& channel) {
  Guard g(Lock());
  ChannelRef ch = CueSound(sample, channel);
  if (ch) StartRun(*ch, *VoiceOf(ch));
  return ch;
}

void SetPaused(const ChannelRef& ch, bool paused) {
  Voice* v = VoiceOf(ch);
  if (!v) return;
  Guard g(Lock());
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
  Guard g(Lock());
  ch->volume = std::clamp(vol, 0.0f, 1.0f);
  if (v->source) alSourcef(v->source, AL_GAIN, ch->volume);
}

void SetRate(const ChannelRef& ch, float r) {
  Voice* v = VoiceOf(ch);
  if (!v) return;
  Guard g(Lock());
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
  Guard g(Lock());
  if (v->source) alSourceStop(v->source);
  // A stopped stream is never resumed, only cued again from its start: its decoder and buffers go.
  v->EndStream();
  ch->state = ChannelState::Stopped;
}

void ResumeChannel(const ChannelRef& ch) {
  Voice* v = VoiceOf(ch);
  if (!v) return;
  Guard g(Lock());
  Refresh(*ch);
  if (ch->state == ChannelState::Paused || ch->state == ChannelState::Cued) StartRun(*ch, *v);
}

bool ChannelPlaying(const ChannelRef& ch) {
  if (!VoiceOf(ch)) return false;
  Guard g(Lock());
  Refresh(*ch);
  return ch->state == ChannelState::Playing;
}

ChannelRef BlankChannel() { return std::make_shared<Channel>(); }

bool AudioDeviceOpen() { return DeviceOpen(); }

namespace test {

std::vector<ChannelRef> LiveChannels() {
  Guard g(Lock());
  Recycle();
  for (auto& ch : Dev().channels) Refresh(*ch);
  return Dev().channels;
}

void UseNullAudio(bool on) {
  Device& d = Dev();
  Guard g(d.lock);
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

std::vector<int16_t> DecodeWhole(const SampleRef& sample) {
  if (!sample) return {};
  if (!sample->encoded) return sample->pcm;
  return StreamedPcm(sample, size_t(sample->frames), 1 << 16);
}

std::vector<int16_t> StreamedPcm(const SampleRef& sample, size_t frames, size_t chunkFrames) {
  std::vector<int16_t> out;
  if (!sample || chunkFrames == 0) return out;
  const size_t ch = size_t(std::max(sample->channels, 1));
  if (!sample->encoded) {
    // A decoded sample loops the same way: whole frames from the start again.
    const size_t n = sample->pcm.size() / ch;
    for (size_t f = 0; f < frames && n > 0; ++f) {
      if (!sample->loop && f >= n) break;
      const size_t at = (f % n) * ch;
      out.insert(out.end(), sample->pcm.begin() + long(at), sample->pcm.begin() + long(at + ch));
    }
    return out;
  }
  OggReader r;
  if (!r.Open(sample->encoded)) return out;
  std::vector<int16_t> buf(chunkFrames * ch);
  bool ended = false;
  while (out.size() / ch < frames && !ended) {
    const size_t want = std::min(chunkFrames, frames - out.size() / ch);
    const size_t got = r.Read(buf.data(), want, sample->loop, ended);
    out.insert(out.end(), buf.begin(), buf.begin() + long(got * ch));
    if (got == 0) break;
  }
  return out;
}

void SoundBytes(int64_t& decoded, int64_t& encoded, int64_t& buffers) {
  decoded = gDecodedBytes.load();
  encoded = gEncodedBytes.load();
  buffers = gBufferBytes.load();
}

double QueuedAheadMs(const ChannelRef& ch) {
  Voice* v = VoiceOf(ch);
  if (!v || !v->source || !Dev().context || !ch->sample) return 0;
  Guard g(Lock());
  if (!v->stream) return 0;
  ALint queued = 0, processed = 0, offset = 0;
  alGetSourcei(v->source, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(v->source, AL_BUFFERS_PROCESSED, &processed);
  alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the start of the queue, played buffers included; every buffer is a whole
  // chunk except at the end of a non-looping sample.
  (void)processed;
  const double frames = double(queued) * double(kChunkFrames) - double(offset);
  return std::max(0.0, frames * 1000.0 / ch->sample->rate);
}

int64_t StreamRefills(const ChannelRef& ch) {
  Voice* v = VoiceOf(ch);
  if (!v) return 0;
  Guard g(Lock());
  return v->stream ? v->stream->refills : 0;
}

}  // namespace test
}  // namespace platform
