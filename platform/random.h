// The program's one random generator. Reproducible after SeedRnd.
#pragma once
#include <cstdint>

namespace platform {

// The generator's state (xoshiro256**). Rand is inline because the deal draws it over 100,000 times.
namespace random_detail {
struct Generator {
  uint64_t s[4];
  int32_t seed = 0;
  uint64_t draws = 0;

  constexpr void reseed(int32_t v) {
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
  static constexpr uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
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
extern constinit Generator generator;
}  // namespace random_detail

void SeedRnd(int32_t seed);
int32_t RndSeed();

// Uniform, both bounds inclusive (a > b draws from b..a).
inline int32_t Rand(int32_t a, int32_t b) {
  if (a > b) {
    int32_t t = a;
    a = b;
    b = t;
  }
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;  // 1 .. 2^32
  uint64_t off = static_cast<uint64_t>((static_cast<unsigned __int128>(random_detail::generator.next()) * span) >> 64);
  return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(off));
}

double Rnd(double a = 1.0, double b = 0.0);  // uniform from the smaller bound (included) to the larger
uint64_t RandomDraws();                  // number of draws since start (for tests)

}  // namespace platform
