// Building blocks of the synthesized audio: a seeded noise source, filters, envelopes, the WAV
// writer and the instrument voices shared by the sound effects (sounds.cpp) and the music loops
// (music.cpp). Everything is deterministic: the same build gives the same bytes.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace mkdata::audio {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Small seeded generator (xorshift32), so noise never depends on the C library.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double uniform() { return (next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
  double white() { return uniform() * 2.0 - 1.0; }                  // [-1, 1)
  double range(double a, double b) { return a + (b - a) * uniform(); }

 private:
  uint32_t s_;
};

// One-pole low-pass.
struct OnePole {
  double y = 0;
  double run(double x, double cutoffHz) {
    double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
    y += a * (x - y);
    return y;
  }
};

// Band-pass biquad (constant peak gain), retuned per sample where the centre sweeps.
struct BandPass {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double run(double x, double centreHz, double q) {
    double w = 2.0 * kPi * std::clamp(centreHz, 20.0, kRate * 0.45) / kRate;
    double alpha = std::sin(w) / (2.0 * q);
    double a0 = 1 + alpha;
    double b0 = alpha / a0, b2 = -alpha / a0;
    double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  }
};

inline int Samples(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }

// Exponential decay with time constant tau (seconds).
inline double Decay(double t, double tau) { return std::exp(-t / tau); }

// Attack then exponential decay.
inline double Ad(double t, double attack, double tau) {
  return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}

// Raised-cosine fades at both ends, so a sound starts and stops without a click, then scales the
// peak to `peak` (full scale 1.0).
inline void Finish(std::vector<double>& s, double fadeIn, double fadeOut, double peak) {
  const int n = static_cast<int>(s.size());
  const int fi = std::min(n / 2, Samples(fadeIn)), fo = std::min(n / 2, Samples(fadeOut));
  for (int i = 0; i < fi; ++i) s[i] *= 0.5 - 0.5 * std::cos(kPi * i / fi);
  for (int i = 0; i < fo; ++i) s[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / fo);
  if (n) s[0] = 0, s[n - 1] = 0;
  double m = 0;
  for (double v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (double& v : s) v *= peak / m;
}

inline int16_t ToPcm(double v) {
  double c = std::clamp(v, -1.0, 1.0) * 32767.0;
  return static_cast<int16_t>(std::lround(c));
}

// 16-bit PCM RIFF/WAVE file of `channels` interleaved channels.
inline std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm, int channels, int rate) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k))); };
  auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
  auto tag = [&](const char* t) { for (int k = 0; k < 4; ++k) out.push_back(uint8_t(t[k])); };
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
  tag("fmt "); u32(16); u16(1); u16(uint16_t(channels)); u32(uint32_t(rate));
  u32(uint32_t(rate * channels * 2)); u16(uint16_t(channels * 2)); u16(16);
  tag("data"); u32(dataBytes);
  for (int16_t v : pcm) u16(static_cast<uint16_t>(v));
  return out;
}

inline std::vector<uint8_t> MonoWav(const std::vector<double>& s) {
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i) pcm[i] = ToPcm(s[i]);
  return EncodeWav(pcm, 1, kRate);
}

// A struck bell or chime: inharmonic partials, each with its own decay.
struct Partial { double ratio, amp, tau; };
inline void AddBell(std::vector<double>& s, double start, double freq, double gain,
                    const std::vector<Partial>& partials, double attack = 0.002) {
  const int from = Samples(start);
  for (const auto& p : partials) {
    const double f = freq * p.ratio;
    if (f > kRate * 0.45) continue;
    const int len = std::min<int>(static_cast<int>(s.size()) - from, Samples(p.tau * 7));
    for (int i = 0; i < len; ++i) {
      double t = double(i) / kRate;
      s[from + i] += gain * p.amp * Ad(t, attack, p.tau) * std::sin(2 * kPi * f * t);
    }
  }
}

inline const std::vector<Partial>& ChimePartials() {
  static const std::vector<Partial> p = {
      {1.0, 1.0, 0.35}, {2.76, 0.45, 0.18}, {5.40, 0.25, 0.09}, {8.93, 0.12, 0.05}};
  return p;
}

// Karplus-Strong plucked string, `seconds` long, seeded noise burst.
inline std::vector<double> Pluck(double freq, double seconds, double brightness, double damping,
                                 uint32_t seed) {
  Noise rng(seed);
  const int period = std::max(2, static_cast<int>(kRate / freq + 0.5));
  std::vector<double> line(period);
  OnePole lp;
  for (int i = 0; i < period; ++i) line[i] = lp.run(rng.white(), 1000.0 + 9000.0 * brightness);
  double mean = 0;
  for (double v : line) mean += v;
  mean /= period;
  for (double& v : line) v -= mean;
  std::vector<double> out(Samples(seconds));
  int pos = 0;
  double prev = line[period - 1];
  for (size_t i = 0; i < out.size(); ++i) {
    double cur = line[pos];
    out[i] = cur;
    line[pos] = damping * 0.5 * (cur + prev);
    prev = cur;
    pos = (pos + 1) % period;
  }
  // soft attack (the noise burst is harsh) and a release at the end
  const int a = std::min<int>(Samples(0.004), static_cast<int>(out.size()));
  for (int i = 0; i < a; ++i) out[i] *= double(i) / a;
  const int r = std::min<int>(Samples(0.08), static_cast<int>(out.size()));
  for (int i = 0; i < r; ++i) out[out.size() - 1 - i] *= double(i) / r;
  return out;
}

}  // namespace mkdata::audio
