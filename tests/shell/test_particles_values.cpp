// The particle engine's value objects.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/particles.h"

namespace {

// Checks the arithmetic of two small value types: a colour of whole-number channels and a 2D
// vector whose angles are in degrees. Scaling drops the fraction (255 * 0.5f is 127.5, kept as
// 127) and caps only the top (200 * 1.5f is 300, kept as 255), so negative results stay. Set
// stores what it gets, and only Multiply caps.
TEST(ParticleValues, ColourMultiplyTruncatesAndCapsAbove) {
  struct Case { int r, g, b; float f; int er, eg, eb; };
  const Case cases[] = {
      {200, 100, 0, 1.5f, 255, 150, 0},
      {255, 255, 255, 0.5f, 127, 127, 127},
      {10, 20, 30, -1.0f, -10, -20, -30},
      {255, 0, 0, 0.1f, 25, 0, 0},
  };
  for (const Case& c : cases) {
    tColorRGB col;
    col.Set(c.r, c.g, c.b);
    col.Multiply(c.f);
    EXPECT_EQ(col.R, c.er);
    EXPECT_EQ(col.G, c.eg);
    EXPECT_EQ(col.B, c.eb);
  }
  tColorRGB raw;
  raw.Set(300, -5, 0);
  EXPECT_EQ(raw.R, 300);
  EXPECT_EQ(raw.G, -5);
}

TEST(ParticleValues, AnglesTurnCounterClockwiseOnTheScreen) {
  tVector2D v(3, 4);
  // The length is kept and only the direction changes: (3, 4) has length 5, and y grows downwards,
  // so 90 degrees ends at (0, -5).
  v.SetAngle(90);
  EXPECT_FLOAT_EQ(v.y, -5);
  EXPECT_NEAR(v.x, 0, 1e-6);
  tVector2D u(1, 0);
  u.SetAngle(45);
  EXPECT_NEAR(u.x, 0.7071068, 1e-6);
  EXPECT_NEAR(u.y, -0.7071068, 1e-6);

  struct Case { float x, y; double angle; };
  // With x at -1 the sign of a zero y picks the end of the range: 0.0f gives -180, -0.0f gives
  // 180.
  const Case cases[] = {{1, 0, 0}, {0, -1, 90}, {0, 1, -90}, {1, 1, -45}, {-1, 0.0f, -180}, {-1, -0.0f, 180}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(tVector2D(c.x, c.y).GetAngle(), c.angle) << c.x << "," << c.y;
}

TEST(ParticleValues, LengthsProductsAndDegenerateVectors) {
  tVector2D v(3, 4);
  EXPECT_DOUBLE_EQ(v.Magnitude(), 5);
  EXPECT_DOUBLE_EQ(v.MagSquared(), 25);
  v.Normalize();
  EXPECT_EQ(v.x, 0.6f);
  EXPECT_EQ(v.y, 0.8f);
  EXPECT_DOUBLE_EQ(tVector2D(1, 2).DotProduct(tVector2D(3, 4)), 11);
  EXPECT_DOUBLE_EQ(tVector2D(1, 0).AngleBetween(tVector2D(0, 1)), 90);
  EXPECT_DOUBLE_EQ(tVector2D(1, 0).AngleBetween(tVector2D(-1, 0)), 180);

  // Zero and parallel vectors give finite answers.
  tVector2D zero;
  zero.Normalize();
  EXPECT_EQ(zero.x, 0);
  EXPECT_EQ(zero.y, 0);
  EXPECT_DOUBLE_EQ(zero.AngleBetween(tVector2D(1, 0)), 0);
  // Rounding can carry the cosine of parallel vectors just past 1, where acos would answer NaN.
  EXPECT_DOUBLE_EQ(tVector2D(0.1f, 0.3f).AngleBetween(tVector2D(0.2f, 0.6f)), 0);
  EXPECT_FALSE(std::isnan(tVector2D(1e-20f, 3).AngleBetween(tVector2D(-1e-20f, -3))));

  // Create answers the same vector; Copy a new one.
  tVector2D w;
  EXPECT_EQ(&w.Create(1, 2), &w);
  auto c = w.Copy();
  c->x = 9;
  EXPECT_EQ(w.x, 1);
  EXPECT_EQ(c->y, 2);
}

}  // namespace
