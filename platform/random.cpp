// The program's one random generator (xoshiro256**, seeded through splitmix64). Every Rand and
// Rnd call takes exactly one 64-bit draw, so a seeded sequence of calls is reproducible.
#include "platform/random.h"

namespace platform {
namespace {

struct Generator {
  uint64_t s[4];
  int32_t seed = 0;
  uint64_t draws = 0;

  void reseed(int32_t v) {
    seed = v;
    uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(v));
    for (auto& w : s) {
      x += 0x9E3779B97F4A7C15ull;
      uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      w = z ^ (z >> 31);
    }
  }
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t next() {
    ++draws;
    uint64_t r = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return r;
  }
};

Generator& G() {
  static Generator g = [] {
    Generator x;
    x.reseed(0);  // a fixed seed until the program seeds it
    return x;
  }();
  return g;
}

}  // namespace

void SeedRnd(int32_t seed) { G().reseed(seed); }

int32_t RndSeed() { return G().seed; }

int32_t Rand(int32_t a, int32_t b) {
  if (a > b) {
    int32_t t = a;
    a = b;
    b = t;
  }
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;  // 1 .. 2^32
  uint64_t off = static_cast<uint64_t>((static_cast<unsigned __int128>(G().next()) * span) >> 64);
  return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(off));
}

double Rnd(double a, double b) {
  double lo = a < b ? a : b, hi = a < b ? b : a;
  double u = static_cast<double>(G().next() >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
  double v = lo + u * (hi - lo);
  return v < hi ? v : lo;  // rounding may reach the excluded bound
}

uint64_t RandomDraws() { return G().draws; }

}  // namespace platform
