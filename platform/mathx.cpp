// Math in degrees, as the game's formulas are written.
#include "platform/mathx.h"

#include <cmath>

namespace platform {
namespace {
// Angles are multiplied by this going in; inverse results are divided by it coming out.
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

double Sin(double deg) { return std::sin(deg * kDegToRad); }
double Cos(double deg) { return std::cos(deg * kDegToRad); }
double Tan(double deg) { return std::tan(deg * kDegToRad); }
double ATan2(double y, double x) { return std::atan2(y, x) / kDegToRad; }
double ACos(double v) { return std::acos(v) / kDegToRad; }
// The square root, not the square: 9 gives 3, below zero gives NaN.
double Sqr(double v) { return std::sqrt(v); }
// Keeps the sign of x: FMod(-30, 360) is -30, not 330.
double FMod(double x, double y) { return std::fmod(x, y); }

}  // namespace platform
