// The program's one random generator. Reproducible after SeedRnd.
#pragma once
#include <cstdint>

namespace platform {

void SeedRnd(int32_t seed);
int32_t RndSeed();
int32_t Rand(int32_t a, int32_t b);     // uniform, both bounds inclusive (a > b draws from b..a)
double Rnd(double a = 1.0, double b = 0.0);  // uniform from the smaller bound (included) to the larger
uint64_t RandomDraws();                  // number of draws since start (for tests)

}  // namespace platform
