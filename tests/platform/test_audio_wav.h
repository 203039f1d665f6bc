// Builds small RIFF/WAVE files in memory and serves them to the audio layer as embedded files.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace audiotest {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Chunk(std::vector<uint8_t>& b, const char* id, const std::vector<uint8_t>& body, uint32_t len) {
  b.insert(b.end(), id, id + 4);
  Put32(b, len);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}

// A "fmt " chunk body; format 1 is PCM, 0xFFFE extensible (its sub-format then subFormat).
inline std::vector<uint8_t> Fmt(int format, int channels, int rate, int bits, int subFormat = 1) {
  std::vector<uint8_t> f;
  Put16(f, uint32_t(format));
  Put16(f, uint32_t(channels));
  Put32(f, uint32_t(rate));
  Put32(f, uint32_t(rate * channels * bits / 8));
  Put16(f, uint32_t(channels * bits / 8));
  Put16(f, uint32_t(bits));
  if (format == 0xFFFE) {
    Put16(f, 22);
    Put16(f, uint32_t(bits));
    Put32(f, 0);
    Put16(f, uint32_t(subFormat));
    for (int i = 0; i < 14; ++i) f.push_back(0);
  }
  return f;
}

inline std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  Put32(b, uint32_t(chunks.size() + 4));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

// A plain PCM file: fmt, then data holding the given bytes.
inline std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> c;
  Chunk(c, "fmt ", Fmt(1, channels, rate, bits), 16);
  Chunk(c, "data", data, uint32_t(data.size()));
  return Riff(c);
}

// Silence of ms milliseconds, 16-bit mono at 1000 Hz (one frame per millisecond).
inline std::vector<uint8_t> SilenceMs(int ms) { return Wav(1, 1000, 16, std::vector<uint8_t>(size_t(ms) * 2, 0)); }

// Registers bytes under a fresh name and answers its URL. The bytes stay alive for the process.
inline std::string Serve(const std::vector<uint8_t>& bytes) {
  static std::deque<std::vector<uint8_t>> keep;
  static int n = 0;
  keep.push_back(bytes);
  std::string name = "audiotest/" + std::to_string(n++) + ".snd";
  platform::RegisterEmbeddedFile(name, keep.back().data(), keep.back().size());
  return "incbin::" + name;
}

}  // namespace audiotest
