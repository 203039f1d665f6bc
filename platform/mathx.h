// Math in degrees, as the game's formulas are written.
#pragma once

namespace platform {

double Sin(double deg);
double Cos(double deg);
double Tan(double deg);
double ATan2(double y, double x);   // degrees, -180..180
double ACos(double v);              // degrees, NaN beyond +-1
double Sqr(double v);
double FMod(double x, double y);

}  // namespace platform
