// Composes and renders the six music loops: calm pentatonic pieces for plucked string, flute, pad,
// bass and light percussion, with a soft reverb. A loop is rendered into a circular buffer (note
// tails and the reverb wrap from the end into the start), so the last sample flows into the first
// and the loop repeats without a click.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/mkdata/audio_synth.h"

namespace mkdata::audio {

struct SongRecipe {
  std::string name;   // archive member
  uint32_t seed;      // composition and voice seed
  double bpm;
  int bars;           // loop length in 4/4 bars (a multiple of 8)
  double tonicHz;     // tonic of the melody's middle octave
  bool minor;         // minor or major pentatonic
  int lead;           // 0 plucked string, 1 flute
  bool arpeggio;      // eighth-note plucked accompaniment
  bool drums;         // hand drum and wood block
  bool bells;         // low bells on phrase starts
  double density;     // 0..1: how busy the melody is
  std::array<int, 4> roots;  // chord roots per two bars, in scale steps
};

inline const std::vector<SongRecipe>& Songs() {
  static const std::vector<SongRecipe> songs = {
      // title: calm plucked-string theme
      {"data/music/song01.ogg", 101, 72, 16, 293.66, false, 0, false, false, false, 0.45, {0, 3, 4, 0}},
      // level select: light and rhythmic
      {"data/music/song02.ogg", 202, 100, 24, 392.00, false, 0, true, true, false, 0.6, {0, 4, 3, 1}},
      // boards: focused, unobtrusive
      {"data/music/song03.ogg", 303, 76, 16, 220.00, true, 1, true, false, false, 0.3, {0, 3, 0, 4}},
      // quest map: travelling
      {"data/music/song04.ogg", 404, 104, 24, 329.63, true, 1, true, true, false, 0.65, {0, 2, 3, 4}},
      // finale: solemn and bright
      {"data/music/song05.ogg", 505, 66, 16, 261.63, false, 1, false, false, true, 0.4, {0, 3, 4, 0}},
      // intro in the office: quiet intrigue
      {"data/music/song06.ogg", 606, 70, 16, 196.00, true, 0, true, false, false, 0.35, {0, 4, 2, 0}},
  };
  return songs;
}

// Stereo circular mix of one loop.
class LoopMix {
 public:
  explicit LoopMix(int length) : l_(length, 0.0), r_(length, 0.0) {}
  int length() const { return static_cast<int>(l_.size()); }
  void add(int start, const std::vector<double>& v, double gain, double pan) {
    const double gl = gain * std::cos((pan + 1) * kPi / 4), gr = gain * std::sin((pan + 1) * kPi / 4);
    const int n = length();
    int idx = ((start % n) + n) % n;
    for (double x : v) {
      l_[idx] += gl * x;
      r_[idx] += gr * x;
      if (++idx == n) idx = 0;
    }
  }
  std::vector<double>& left() { return l_; }
  std::vector<double>& right() { return r_; }

 private:
  std::vector<double> l_, r_;
};

// Schroeder reverb run twice round the loop so that its tail wraps; returns the wet signal.
inline std::vector<double> LoopReverb(const std::vector<double>& in, int spread) {
  struct Comb { std::vector<double> buf; int pos = 0; double store = 0; };
  struct Allpass { std::vector<double> buf; int pos = 0; };
  const int combLen[4] = {1557, 1617, 1491, 1422}, apLen[2] = {225, 556};
  Comb combs[4];
  Allpass aps[2];
  for (int k = 0; k < 4; ++k) combs[k].buf.assign(combLen[k] + spread, 0.0);
  for (int k = 0; k < 2; ++k) aps[k].buf.assign(apLen[k] + spread / 2, 0.0);
  const int n = static_cast<int>(in.size());
  std::vector<double> out(n, 0.0);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      double x = in[i] * 0.2, y = 0;
      for (auto& c : combs) {
        double o = c.buf[c.pos];
        c.store = o * 0.7 + c.store * 0.3;  // damping
        c.buf[c.pos] = x + c.store * 0.82;
        if (++c.pos == int(c.buf.size())) c.pos = 0;
        y += o;
      }
      for (auto& a : aps) {
        double b = a.buf[a.pos];
        a.buf[a.pos] = y + b * 0.5;
        y = b - y * 0.5;
        if (++a.pos == int(a.buf.size())) a.pos = 0;
      }
      if (pass == 1) out[i] = y;
    }
  }
  return out;
}

namespace voice {

inline std::vector<double> Flute(double freq, double seconds, uint32_t seed) {
  Noise rng(seed);
  OnePole breath;
  std::vector<double> v(Samples(seconds + 0.25));
  const double rel = seconds;
  double phase = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = double(i) / kRate;
    double vib = t > 0.25 ? 0.004 * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, (t - 0.25) * 3) : 0.0;
    phase += 2 * kPi * freq * (1 + vib) / kRate;
    double env = t < 0.07 ? t / 0.07 : (t < rel ? 1.0 - 0.15 * (t - 0.07) / std::max(0.01, rel) : 0.85 * std::exp(-(t - rel) / 0.06));
    double tone = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
    v[i] = env * (tone + 0.08 * breath.run(rng.white(), 2500));
  }
  return v;
}

inline std::vector<double> Pad(const std::vector<double>& freqs, double seconds) {
  std::vector<double> v(Samples(seconds + 1.0));
  for (size_t k = 0; k < freqs.size(); ++k)
    for (double det : {-0.003, 0.003}) {
      double f = freqs[k] * (1 + det);
      for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        double env = t < 0.8 ? t / 0.8 : (t < seconds ? 1.0 : std::max(0.0, 1.0 - (t - seconds)));
        v[i] += env * std::sin(2 * kPi * f * t + k) / freqs.size();
      }
    }
  return v;
}

inline std::vector<double> HandDrum(bool high) {
  std::vector<double> v(Samples(0.3));
  for (size_t i = 0; i < v.size(); ++i) {
    double t = double(i) / kRate;
    double f = (high ? 190 : 110) * (1 + 0.6 * Decay(t, 0.02));
    v[i] = Decay(t, high ? 0.06 : 0.1) * std::sin(2 * kPi * f * t);
  }
  return v;
}

inline std::vector<double> WoodBlock() {
  std::vector<double> v(Samples(0.12));
  for (size_t i = 0; i < v.size(); ++i) {
    double t = double(i) / kRate;
    v[i] = Decay(t, 0.018) * (std::sin(2 * kPi * 1050 * t) + 0.4 * std::sin(2 * kPi * 2480 * t));
  }
  return v;
}

inline std::vector<double> LowBell(double freq) {
  std::vector<double> v(Samples(4.0), 0.0);
  AddBell(v, 0, freq, 1.0, {{1.0, 1.0, 1.2}, {2.0, 0.4, 0.8}, {2.76, 0.25, 0.5}, {5.4, 0.1, 0.2}}, 0.005);
  return v;
}

}  // namespace voice

// Renders one loop; returns interleaved stereo samples in [-1, 1].
inline std::vector<double> RenderSong(const SongRecipe& s) {
  static const int kMajor[5] = {0, 2, 4, 7, 9}, kMinor[5] = {0, 3, 5, 7, 10};
  const int* scale = s.minor ? kMinor : kMajor;
  auto freqOf = [&](int step) {  // step: scale index, 5 per octave, 0 = tonic
    int oct = step >= 0 ? step / 5 : -((-step + 4) / 5);
    int deg = step - oct * 5;
    return s.tonicHz * std::pow(2.0, (scale[deg] + 12 * oct) / 12.0);
  };
  const double beat = 60.0 / s.bpm;
  const int eighth = Samples(beat / 2);
  const int barLen = eighth * 8;
  LoopMix mix(barLen * s.bars);
  Noise rng(s.seed);

  // melody: phrases of four bars (A A' B A''), each bar a rhythm from a small set
  static const std::vector<std::vector<int>> rhythms = {
      {2, 2, 2, 2}, {3, 1, 2, 2}, {4, 2, 2}, {2, 2, 4}, {6, 2}, {8}, {1, 1, 2, 2, 2}, {2, 1, 1, 4}, {4, 4}};
  struct Note { int at, len, step; bool rest; };
  auto makeBar = [&](int startStep, bool endOnTonic) {
    std::vector<Note> bar;
    int pick = static_cast<int>(rng.uniform() * (s.density > 0.5 ? rhythms.size() : 6));
    if (s.density < 0.4 && rng.uniform() < 0.5) pick = rng.uniform() < 0.5 ? 4 : 8;
    int at = 0, step = startStep;
    for (int len : rhythms[pick]) {
      int move = static_cast<int>(rng.range(-2.0, 3.0));
      step = std::clamp(step + move, -2, 7);
      bool rest = at > 0 && rng.uniform() < 0.12;
      bar.push_back({at, len, step, rest});
      at += len;
    }
    if (endOnTonic) { bar.back().step = rng.uniform() < 0.5 ? 0 : 5; bar.back().rest = false; }
    return bar;
  };
  std::vector<std::vector<Note>> bars;
  for (int section = 0; section < s.bars / 16 + (s.bars % 16 ? 1 : 0); ++section) {
    std::vector<std::vector<Note>> a, b;
    int st = 2;
    for (int k = 0; k < 4; ++k) { a.push_back(makeBar(st, k == 3)); st = a.back().back().step; }
    st = 4;
    for (int k = 0; k < 4; ++k) { b.push_back(makeBar(st, false)); st = b.back().back().step; }
    std::vector<std::vector<Note>> sec = a;
    auto a2 = a; a2[3] = makeBar(a[2].back().step, false);
    sec.insert(sec.end(), a2.begin(), a2.end());
    sec.insert(sec.end(), b.begin(), b.end());
    auto a3 = a; a3[3] = makeBar(a[2].back().step, true);
    sec.insert(sec.end(), a3.begin(), a3.end());
    bars.insert(bars.end(), sec.begin(), sec.end());
  }
  bars.resize(s.bars);
  bars.back().back().step = 0;  // the loop closes on the tonic

  uint32_t vseed = s.seed * 7919u;
  for (int bi = 0; bi < s.bars; ++bi) {
    for (const Note& n : bars[bi]) {
      if (n.rest) continue;
      int start = bi * barLen + n.at * eighth;
      double dur = n.len * beat / 2;
      if (s.lead == 0)
        mix.add(start, Pluck(freqOf(n.step), std::max(1.2, dur * 1.5), 0.5, 0.996, ++vseed), 0.55, -0.15);
      else
        mix.add(start, voice::Flute(freqOf(n.step), dur * 0.95, ++vseed), 0.22, 0.1);
    }
  }

  // harmony: a root per two bars; pad chord, bass, optional arpeggio
  for (int bi = 0; bi < s.bars; bi += 2) {
    int root = s.roots[(bi / 2) % 4];
    int start = bi * barLen;
    double twoBars = 2 * barLen / double(kRate);
    mix.add(start, voice::Pad({freqOf(root - 5), freqOf(root - 3), freqOf(root)}, twoBars - 0.5), 0.09, 0.0);
    for (int half = 0; half < 4; ++half)
      mix.add(start + half * eighth * 4, Pluck(freqOf(root - 10), 1.6, 0.3, 0.995, ++vseed),
              half % 2 ? 0.25 : 0.4, 0.0);
    if (s.arpeggio) {
      const int pattern[8] = {0, 2, 3, 5, 3, 2, 0, 2};
      for (int e = 0; e < 16; ++e) {
        if (s.density < 0.4 && e % 2) continue;
        int step = root - 5 + pattern[e % 8];
        mix.add(start + e * eighth, Pluck(freqOf(step), 0.8, 0.4, 0.993, ++vseed), 0.16, e % 2 ? 0.45 : -0.45);
      }
    }
    if (s.bells && bi % 4 == 0) mix.add(start, voice::LowBell(freqOf(root - 10)), 0.25, 0.0);
  }
  if (s.drums) {
    auto lo = voice::HandDrum(false), hi = voice::HandDrum(true), wb = voice::WoodBlock();
    for (int bi = 0; bi < s.bars; ++bi) {
      int start = bi * barLen;
      mix.add(start, lo, 0.35, 0.0);
      mix.add(start + 3 * eighth, hi, 0.2, 0.2);
      mix.add(start + 4 * eighth, lo, 0.25, 0.0);
      mix.add(start + 6 * eighth, hi, 0.2, 0.2);
      if (bi % 2) mix.add(start + 7 * eighth, wb, 0.08, -0.5);
    }
  }

  auto wetL = LoopReverb(mix.left(), 0), wetR = LoopReverb(mix.right(), 23);
  const int n = mix.length();
  std::vector<double> out(2 * static_cast<size_t>(n));
  double energy = 0;
  for (int i = 0; i < n; ++i) {
    out[2 * i] = mix.left()[i] + 0.35 * wetL[i];
    out[2 * i + 1] = mix.right()[i] + 0.35 * wetR[i];
    energy += out[2 * i] * out[2 * i] + out[2 * i + 1] * out[2 * i + 1];
  }
  // Same loudness for every loop: scale to one RMS level, then round off the few pluck
  // transients that would pass 0.6 with a soft knee (never above 0.95).
  const double rms = std::sqrt(energy / std::max<size_t>(1, out.size()));
  const double gain = rms > 0 ? 0.12 / rms : 0.0;
  for (double& v : out) {
    double a = std::fabs(v * gain);
    if (a > 0.6) a = 0.6 + 0.35 * std::tanh((a - 0.6) / 0.35);
    v = std::copysign(a, v);
  }
  return out;
}

}  // namespace mkdata::audio
