// The program's one random generator (xoshiro256**, seeded through splitmix64). Every Rand and
// Rnd call takes exactly one 64-bit draw, so a seeded sequence of calls is reproducible.
#include "platform/random.h"

namespace platform {

namespace random_detail {
// Set up at compile time, so a draw pays no first-use check.
constinit Generator generator = [] {
  Generator x{};
  x.reseed(0);  // a fixed seed until the program seeds it
  return x;
}();
}  // namespace random_detail

using random_detail::generator;

void SeedRnd(int32_t seed) { generator.reseed(seed); }

int32_t RndSeed() { return generator.seed; }

double Rnd(double a, double b) {
  double lo = a < b ? a : b, hi = a < b ? b : a;
  double u = static_cast<double>(generator.next() >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
  double v = lo + u * (hi - lo);
  return v < hi ? v : lo;  // rounding may reach the excluded bound
}

uint64_t RandomDraws() { return generator.draws; }

}  // namespace platform
