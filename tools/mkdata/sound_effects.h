// The 24 sound effects of data/sounds, synthesized: clicks and clacks, chimes, wind, petals, fire,
// fireworks, gong, stone sounds. Each recipe returns mono samples; MakeSoundEffects gives the WAV
// members (16-bit PCM, 44.1 kHz, mono) by archive name.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/mkdata/audio_synth.h"

namespace mkdata::audio {

namespace fx {

// Synthesizes short mono effects from decaying sines, filtered noise, bell notes and random pops,
// and packs them as WAV data keyed by archive path. A recipe fills a buffer, often starting from
// Whoosh or adding AddCrackle on top, and passes the whole mix through Finish as its last step.
// Swell supplies the loudness curve for many of the noise sweeps. Noise generators start from
// fixed seeds, so changing a seed, or the number of draws made from it, changes the sound.
inline std::vector<double> Buffer(double seconds) { return std::vector<double>(Samples(seconds), 0.0); }

// Wooden tock: a low resonant knock with a short noise transient.
inline std::vector<double> Click() {
  auto s = Buffer(0.1);
  Noise rng(11);
  BandPass bp;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    // The noise has the shortest decay setting, 0.003 against 0.012 for the 820 Hz tone, so it
    // marks only the strike and the tone carries the rest.
    s[i] = 0.8 * Decay(t, 0.012) * std::sin(2 * kPi * 820 * t) +
           0.3 * Decay(t, 0.008) * std::sin(2 * kPi * 1930 * t) +
           0.5 * Decay(t, 0.003) * bp.run(rng.white(), 2500, 1.2);
  }
  Finish(s, 0.001, 0.02, 0.7);
  return s;
}

// Ceramic clack: bright, quickly damped partials.
inline std::vector<double> TileClack(uint32_t seed = 12, double pitch = 1.0, double len = 0.1) {
  auto s = Buffer(len);
  Noise rng(seed);
  BandPass bp;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    // The pitch factor moves the partials and the noise band together. Clatter passes 0.8 to 1.16,
    // which puts the lowest partial between 1960 and 2842 Hz.
    s[i] = 0.6 * Decay(t, 0.010) * std::sin(2 * kPi * 2450 * pitch * t) +
           0.4 * Decay(t, 0.007) * std::sin(2 * kPi * 3710 * pitch * t) +
           0.25 * Decay(t, 0.005) * std::sin(2 * kPi * 5230 * pitch * t) +
           0.6 * Decay(t, 0.002) * bp.run(rng.white(), 4000 * pitch, 0.9);
  }
  Finish(s, 0.001, 0.02, 0.6);
  return s;
}

// Each note is a pair of start time in seconds and frequency, and all are struck at equal
// strength. The third argument of Finish grows with the length: 0.09 for a chime of 0.3 s.
inline std::vector<double> Chime(double seconds, std::vector<std::pair<double, double>> notes,
                                 double peak) {
  auto s = Buffer(seconds);
  for (auto [start, freq] : notes) AddBell(s, start, freq, 1.0, ChimePartials());
  Finish(s, 0.001, seconds * 0.3, peak);
  return s;
}

// Sparkle chime for an ordinary pair: two bell notes and a few glints.
inline std::vector<double> Sparkle() {
  auto s = Buffer(0.5);
  AddBell(s, 0.0, 1318.5, 1.0, ChimePartials());
  AddBell(s, 0.06, 1975.5, 0.8, ChimePartials());
  Noise rng(21);
  // The glints start 0.05 s apart, from 0.05 to 0.3 s, with pitches drawn from the seeded
  // generator.
  for (int k = 0; k < 6; ++k)
    AddBell(s, 0.05 + 0.05 * k, rng.range(3500, 6000), 0.15, {{1.0, 1.0, 0.03}});
  Finish(s, 0.001, 0.15, 0.6);
  return s;
}

// Band-passed noise whose centre and level follow the given curves: wind, whooshes, swishes.
inline std::vector<double> Whoosh(double seconds, uint32_t seed, double q,
                                  const std::function<double(double)>& centre,
                                  const std::function<double(double)>& level) {
  auto s = Buffer(seconds);
  Noise rng(seed);
  BandPass a, b;
  for (size_t i = 0; i < s.size(); ++i) {
    // u runs from 0 to just below 1 whatever the length, so the curves are written in fractions of
    // the effect, not in seconds.
    double u = double(i) / s.size();
    double c = centre(u);
    // Two filters in series narrow the band more than one would. They keep their state from sample
    // to sample while the centre moves, so the sweep is continuous.
    s[i] = level(u) * b.run(a.run(rng.white(), c, q), c, q);
  }
  return s;
}

// Rises as a quarter sine to 1 at peakAt, then falls as a quarter cosine to 0 at u = 1. With
// peakAt 0.4, both u = 0.2 and u = 0.7 give about 0.71. peakAt must lie between 0 and 1, both
// excluded.
inline double Swell(double u, double peakAt) {
  return u < peakAt ? std::sin(0.5 * kPi * u / peakAt) : std::cos(0.5 * kPi * (u - peakAt) / (1 - peakAt));
}

inline std::vector<double> Wind() {
  // The centre climbs from 350 to 1250 Hz at the middle and returns, while the loudness peaks a
  // little earlier, at 0.4 of the length.
  auto s = Whoosh(0.85, 31, 1.5, [](double u) { return 350 + 900 * std::sin(kPi * u); },
                  [](double u) { return Swell(u, 0.4); });
  Finish(s, 0.01, 0.1, 0.6);
  return s;
}

// Airy season chime: soft wind under a rising pentatonic arpeggio.
inline std::vector<double> SeasonChime() {
  auto s = Whoosh(0.9, 41, 2.0, [](double u) { return 1500 + 1500 * u; },
                  [](double u) { return 0.35 * Swell(u, 0.3); });
  const double notes[] = {1174.7, 1318.5, 1568.0, 1760.0, 2349.3};
  for (int k = 0; k < 5; ++k) AddBell(s, 0.03 + 0.08 * k, notes[k], 0.5, ChimePartials());
  Finish(s, 0.005, 0.2, 0.55);
  return s;
}

// Soft glitter of many tiny pings, thinning out.
inline std::vector<double> Petals() {
  auto s = Whoosh(0.85, 51, 0.8, [](double) { return 5000.0; },
                  [](double u) { return 0.15 * Swell(u, 0.2); });
  Noise rng(52);
  for (int k = 0; k < 40; ++k) {
    // The power above 1 crowds the pings towards the start: a draw of 0.5 becomes 0.33, or 0.23 s,
    // so about half of them begin before that time.
    double at = 0.7 * std::pow(rng.uniform(), 1.6);
    AddBell(s, at, rng.range(2800, 7500), rng.range(0.1, 0.3), {{1.0, 1.0, 0.025}, {2.3, 0.3, 0.01}});
  }
  Finish(s, 0.003, 0.15, 0.5);
  return s;
}

// Random pops: crackle of fire and fireworks.
inline void AddCrackle(std::vector<double>& s, uint32_t seed, int count, double from, double to,
                       double gain, double density) {
  Noise rng(seed);
  for (int k = 0; k < count; ++k) {
    // A density above 1 shifts pops towards from, and 1 spreads them evenly; count alone sets how
    // many there are. from must not be negative, because the loop below checks only the end of the
    // buffer.
    double at = from + (to - from) * std::pow(rng.uniform(), density);
    int i0 = Samples(at);
    double f = rng.range(1500, 5000), g = gain * rng.range(0.3, 1.0);
    // A new filter for each pop keeps the ringing of one from leaking into the next.
    BandPass bp;
    for (int i = 0; i < Samples(0.012) && i0 + i < int(s.size()); ++i) {
      double t = double(i) / kRate;
      s[i0 + i] += g * Decay(t, 0.0025) * bp.run(rng.white() * 4, f, 1.0);
    }
  }
}

inline std::vector<double> Fire() {
  auto s = Whoosh(0.9, 61, 0.7, [](double u) { return 250 + 500 * u; },
                  [](double u) { return Swell(u, 0.25); });
  AddCrackle(s, 62, 30, 0.05, 0.8, 0.8, 1.3);
  Finish(s, 0.01, 0.15, 0.6);
  return s;
}

// Firework burst: low thump, noise burst, hissing tail; the parameters shape the three kinds.
inline std::vector<double> Burst(double seconds, uint32_t seed, double thumpHz, double hissHz,
                                 double hissTau, double hissGain, double crackle) {
  auto s = Buffer(seconds);
  Noise rng(seed);
  OnePole lp;
  BandPass bp;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    // The thump starts above thumpHz and sinks towards it as Decay fades.
    double f = thumpHz * (1 + 1.5 * Decay(t, 0.03));
    s[i] = 0.9 * Decay(t, 0.12) * std::sin(2 * kPi * f * t) +
           0.7 * Decay(t, 0.05) * lp.run(rng.white(), 1200) * 3 +
           hissGain * Ad(t, 0.02, hissTau) * bp.run(rng.white(), hissHz, 0.8);
  }
  // The next seed gives the pops their own noise. Of the bursts in the table only firew2 asks for
  // them: 25 pops between 0.1 and 1.12 s.
  if (crackle > 0) AddCrackle(s, seed + 1, 25, 0.1, seconds * 0.8, crackle, 1.5);
  Finish(s, 0.001, 0.3, 0.8);
  return s;
}

inline std::vector<double> Crackle() {
  auto s = Buffer(1.6);
  AddCrackle(s, 71, 140, 0.0, 1.4, 0.7, 1.8);
  Finish(s, 0.002, 0.3, 0.7);
  return s;
}

// Dull buzz: two short low pulses of a soft square wave.
inline std::vector<double> Buzz() {
  auto s = Buffer(0.3);
  OnePole lp;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    // These are the first three odd harmonics of a square wave at 130 Hz, weighted 1, 1/3 and 1/5.
    double sq = std::sin(2 * kPi * 130 * t) + std::sin(2 * kPi * 390 * t) / 3 + std::sin(2 * kPi * 650 * t) / 5;
    // The gate is open up to 0.12 s and again from 0.15 to 0.28 s. It acts before the low-pass
    // filter, which rounds its hard edges.
    double gate = (t < 0.12) ? 1.0 : (t > 0.15 && t < 0.28) ? 1.0 : 0.0;
    s[i] = lp.run(sq * gate, 900);
  }
  Finish(s, 0.003, 0.02, 0.4);
  return s;
}

inline std::vector<double> Clatter() {
  auto s = Buffer(0.16);
  const double at[] = {0.0, 0.035, 0.06, 0.1};
  // Each clack lasts 0.05 s, so neighbours overlap slightly. They rise in pitch while their gain
  // falls from 1 to 0.55.
  for (int k = 0; k < 4; ++k) {
    auto c = TileClack(81 + k, 0.8 + 0.12 * k, 0.05);
    int i0 = Samples(at[k]);
    for (size_t i = 0; i < c.size() && i0 + i < s.size(); ++i) s[i0 + i] += c[i] * (1.0 - 0.15 * k);
  }
  Finish(s, 0.001, 0.02, 0.6);
  return s;
}

inline std::vector<double> Fall() {
  auto s = Whoosh(0.3, 91, 1.2, [](double u) { return 2500 - 1900 * u; },
                  [](double u) { return Swell(u, 0.3); });
  Finish(s, 0.005, 0.05, 0.5);
  return s;
}

// Card flip: a quick swish and a papery tick.
inline std::vector<double> Flip(uint32_t seed, double pitch, double peak) {
  auto s = Whoosh(0.15, seed, 1.0, [=](double u) { return pitch * (1800 + 2500 * u); },
                  [](double u) { return Swell(u, 0.6); });
  Noise rng(seed + 1);
  BandPass bp;
  // The tick comes at 0.1 s, just after the swish peaks at 0.6 of 0.15 s, which is 0.09 s.
  int i0 = Samples(0.1);
  for (int i = 0; i < Samples(0.02) && i0 + i < int(s.size()); ++i)
    s[i0 + i] += 1.5 * Decay(double(i) / kRate, 0.003) * bp.run(rng.white(), 3000 * pitch, 1.0);
  Finish(s, 0.003, 0.02, peak);
  return s;
}

inline std::vector<double> ReverseWhoosh() {
  // The level grows as u squared up to 0.9, then the second factor takes it from 1 to 0 over the
  // last tenth. Both branches give 1 at u = 0.9, so there is no jump.
  auto s = Whoosh(0.4, 101, 1.5, [](double u) { return 600 + 2400 * u * u; },
                  [](double u) { return std::pow(u, 2.0) * (u < 0.9 ? 1.0 : (1.0 - u) * 10); });
  Finish(s, 0.01, 0.03, 0.5);
  return s;
}

inline std::vector<double> Gong() {
  auto s = Buffer(2.6);
  const std::vector<Partial> p = {{1.0, 1.0, 0.9}, {1.47, 0.7, 0.7}, {2.09, 0.6, 0.55},
                                  {2.56, 0.35, 0.4}, {3.01, 0.3, 0.3}, {4.18, 0.15, 0.2}};
  for (const auto& q : p) {
    for (size_t i = 0; i < s.size(); ++i) {
      double t = double(i) / kRate;
      // The pitch sags by up to one percent as Decay fades, from 98 towards 97 Hz for the lowest
      // partial.
      double f = 98.0 * q.ratio * (1.0 - 0.01 * (1 - Decay(t, 0.5)));
      // The swell adds 30 percent at 0.125 s and is gone by 0.25 s; the min then holds the sine at
      // zero for the rest.
      double swell = 1.0 + 0.3 * std::sin(kPi * std::min(t / 0.25, 1.0));
      s[i] += q.amp * swell * Ad(t, 0.004, q.tau) * std::sin(2 * kPi * f * t);
    }
  }
  Finish(s, 0.001, 0.8, 0.8);
  return s;
}

// Bright fanfare: a rising major pentatonic arpeggio ending on a held octave.
inline std::vector<double> Fanfare() {
  auto s = Buffer(1.0);
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  for (int k = 0; k < 4; ++k) AddBell(s, 0.09 * k, notes[k], k == 3 ? 1.2 : 0.9, ChimePartials());
  // This note starts together with the last one of the arpeggio, at 0.27 s, and lies an octave
  // below it.
  AddBell(s, 0.27, 1046.5, 0.6, ChimePartials());
  Finish(s, 0.001, 0.25, 0.7);
  return s;
}

// Stone grinding: rough low noise with a slow, uneven grain.
inline std::vector<double> Grind() {
  auto s = Buffer(2.2);
  Noise rng(111);
  OnePole lp, grain;
  BandPass bp;
  for (size_t i = 0; i < s.size(); ++i) {
    double u = double(i) / s.size();
    // The slow noise sets the grain, and the fixed 0.5 keeps the sound from dropping out between
    // grains.
    double g = 0.5 + 0.5 * std::fabs(grain.run(rng.white(), 25)) * 6;
    // The last factor fades in over the first 8 percent, 0.176 s, and out over the last 15
    // percent, 0.33 s.
    s[i] = g * (lp.run(rng.white(), 400) * 2 + 0.3 * bp.run(rng.white(), 900, 2)) *
           std::min(1.0, std::min(u / 0.08, (1 - u) / 0.15));
  }
  Finish(s, 0.02, 0.1, 0.6);
  return s;
}

inline std::vector<double> Thud() {
  auto s = Buffer(0.5);
  Noise rng(121);
  OnePole lp;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double f = 45 * (1 + 1.2 * Decay(t, 0.04));
    s[i] = Decay(t, 0.12) * std::sin(2 * kPi * f * t) + 1.5 * Decay(t, 0.03) * lp.run(rng.white(), 500);
  }
  // Eight faint pops, spread evenly up to 0.2 s, add grit to the impact.
  AddCrackle(s, 122, 8, 0.01, 0.2, 0.15, 1.0);
  Finish(s, 0.001, 0.1, 0.85);
  return s;
}

// Rumble with falling rocks, thinning out.
inline std::vector<double> Crumble() {
  auto s = Buffer(3.5);
  Noise rng(131);
  OnePole lp;
  for (size_t i = 0; i < s.size(); ++i) {
    double u = double(i) / s.size();
    s[i] = 1.6 * lp.run(rng.white(), 180) * Swell(u, 0.15);
  }
  // The rocks draw from their own generator, so changing the rumble's length does not change them.
  Noise r2(132);
  for (int k = 0; k < 90; ++k) {
    double at = 3.0 * std::pow(r2.uniform(), 1.7);
    // Later rocks are quieter: one at 3 s keeps about a seventh of its drawn gain.
    double f = r2.range(120, 900), g = r2.range(0.1, 0.5) * (1 - at / 3.5);
    int i0 = Samples(at);
    for (int i = 0; i < Samples(0.08) && i0 + i < int(s.size()); ++i) {
      double t = double(i) / kRate;
      // The phase offset is drawn anew for each sample, which roughens the tone. It also advances
      // r2, so a rock's length affects the ones after it.
      s[i0 + i] += g * Decay(t, 0.015) * std::sin(2 * kPi * f * t + r2.uniform());
    }
  }
  AddCrackle(s, 133, 120, 0.0, 3.0, 0.25, 1.5);
  Finish(s, 0.02, 0.6, 0.8);
  return s;
}

}  // namespace fx

// Every effect by archive member name.
inline std::map<std::string, std::vector<uint8_t>> MakeSoundEffects() {
  using namespace fx;
  // The lambdas bring every recipe to one signature without arguments; TileClack needs this too,
  // since std::function does not apply default arguments.
  const std::vector<std::pair<std::string, std::function<std::vector<double>()>>> recipes = {
      {"click2", [] { return Click(); }},
      {"tileclick", [] { return TileClack(); }},
      {"match", [] { return Chime(0.3, {{0.0, 1568.0}, {0.04, 2093.0}}, 0.55); }},
      {"normal", [] { return Sparkle(); }},
      {"wind2", [] { return SeasonChime(); }},
      {"wind", [] { return Wind(); }},
      {"petals", [] { return Petals(); }},
      {"fire", [] { return Fire(); }},
      {"firew1", [] { return Burst(1.2, 141, 70, 3000, 0.35, 0.35, 0.0); }},
      {"firew2", [] { return Burst(1.4, 151, 90, 5000, 0.5, 0.3, 0.35); }},
      {"firew3", [] { return Burst(1.5, 161, 42, 900, 0.4, 0.08, 0.0); }},
      {"firew4", [] { return Crackle(); }},
      {"error", [] { return Buzz(); }},
      {"shuffle", [] { return Clatter(); }},
      {"fall", [] { return Fall(); }},
      {"turn1", [] { return Flip(171, 1.0, 0.5); }},
      {"turn2", [] { return Flip(181, 0.8, 0.35); }},
      {"undo", [] { return ReverseWhoosh(); }},
      {"gong", [] { return Gong(); }},
      {"unlock", [] { return Fanfare(); }},
      {"select", [] { return Chime(0.3, {{0.0, 1760.0}}, 0.5); }},
      {"slide1", [] { return Grind(); }},
      {"stonedrop", [] { return Thud(); }},
      {"crumble", [] { return Crumble(); }},
  };
  std::map<std::string, std::vector<uint8_t>> out;
  // The map sorts by path rather than table order, and a name listed twice would keep only the
  // later recipe.
  for (const auto& [name, make] : recipes) out["data/sounds/" + name + ".wav"] = MonoWav(make());
  return out;
}

}  // namespace mkdata::audio
