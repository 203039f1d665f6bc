// Particle sprites: white or grey so that the game can tint them, soft edges that fade to zero alpha
// (no dark fringe under the additive blend).
#include <cmath>

#include "tools/mkdata/gui_art.h"

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

// A radial falloff with an explicit curve, for a glow whose core is brighter than draw::glow's.
void softDisc(cairo_t* cr, double cx, double cy, double r, Color c, std::initializer_list<std::pair<double, double>> curve) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  for (auto [at, a] : curve) cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a * a);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Thin rays from the centre that fade out along their length.
void rays(cairo_t* cr, double cx, double cy, int n, double len, double width, double rot, double alpha) {
  for (int i = 0; i < n; ++i) {
    double a = rot + i * 2 * M_PI / n;
    double ex = cx + len * std::cos(a), ey = cy + len * std::sin(a);
    double nx = -std::sin(a) * width, ny = std::cos(a) * width;
    cairo_move_to(cr, cx + nx, cy + ny);
    cairo_line_to(cr, ex, ey);
    cairo_line_to(cr, cx - nx, cy - ny);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy, ex, ey);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

// A cloudy puff: many soft blobs, blurred, in grey.
void puff(Canvas& c, double grey, uint64_t seed, int blobs, double maxAlpha) {
  Rng rng(seed);
  double cx = c.w / 2.0, cy = c.h / 2.0, R = c.w * 0.3;
  for (int i = 0; i < blobs; ++i) {
    double a = rng.range(0, 2 * M_PI), d = R * std::sqrt(rng.uniform()) * 0.7;
    double r = R * rng.range(0.35, 0.7);
    softDisc(c.cr, cx + d * std::cos(a), cy + d * std::sin(a), r, Color{grey, grey, grey, maxAlpha},
             {{0, 0.5}, {0.5, 0.3}, {1, 0}});
  }
  boxBlur(c, std::max(1, c.w / 32), 2);
}

}  // namespace

MKDATA_GENERATOR(fx_sprites, 50) {
  {  // part: soft white glow, bright core, faint four-point rays.
    Canvas c(32, 32);
    softDisc(c.cr, 16, 16, 15.5, pal::white, {{0, 1}, {0.15, 0.85}, {0.4, 0.3}, {0.75, 0.07}, {1, 0}});
    rays(c.cr, 16, 16, 4, 15.5, 1.1, 0, 0.45);
    emit(ctx, "data/fx/part.png", c);
  }
  {  // part2: a wispy streak of wind.
    Canvas c(64, 32);
    cairo_t* cr = c.cr;
    for (int k = 0; k < 3; ++k) {
      cairo_move_to(cr, 4, 16 + (k - 1) * 5);
      cairo_curve_to(cr, 20, 8 + k * 4, 40, 24 - k * 4, 60, 14 + k * 3);
      cairo_pattern_t* p = cairo_pattern_create_linear(4, 0, 60, 0);
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
      cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, k == 1 ? 0.9 : 0.5);
      cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
      cairo_set_source(cr, p);
      cairo_set_line_width(cr, k == 1 ? 3 : 2);
      cairo_stroke(cr);
      cairo_pattern_destroy(p);
    }
    boxBlur(c, 1, 2);
    emit(ctx, "data/fx/part2.png", c);
  }
  {  // part3: one white petal (tinted pink by the game).
    Canvas c(128, 128);
    cairo_t* cr = c.cr;
    cairo_move_to(cr, 64, 118);
    cairo_curve_to(cr, 20, 90, 18, 30, 50, 10);
    cairo_curve_to(cr, 58, 18, 64, 18, 64, 18);
    cairo_curve_to(cr, 64, 18, 70, 18, 78, 10);
    cairo_curve_to(cr, 110, 30, 108, 90, 64, 118);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(64, 100, 4, 64, 60, 64);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.9, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.95);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Veins.
    cairo_move_to(cr, 64, 112);
    cairo_curve_to(cr, 62, 80, 60, 50, 56, 24);
    cairo_move_to(cr, 64, 112);
    cairo_curve_to(cr, 66, 80, 68, 50, 72, 24);
    cairo_set_source_rgba(cr, 0.82, 0.82, 0.82, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    emit(ctx, "data/fx/part3.png", c);
  }
  {  // part4: soft grey smoke puff.
    Canvas c(64, 64);
    puff(c, 0.72, 41, 9, 0.55);
    emit(ctx, "data/fx/part4.png", c);
  }
  {  // part5: a larger, softer smoke puff.
    Canvas c(128, 128);
    puff(c, 0.85, 51, 12, 0.5);
    emit(ctx, "data/fx/part5.png", c);
  }
  {  // part6: a chip of stone with facets.
    Canvas c(128, 128);
    cairo_t* cr = c.cr;
    Rng rng(61);
    const int n = 9;
    double px[n], py[n];
    for (int i = 0; i < n; ++i) {
      double a = i * 2 * M_PI / n + rng.range(-0.2, 0.2), r = rng.range(40, 58);
      px[i] = 64 + r * std::cos(a);
      py[i] = 64 + r * std::sin(a) * 0.85;
    }
    for (int i = 0; i < n; ++i) {
      int j = (i + 1) % n;
      cairo_move_to(cr, 62, 60);
      cairo_line_to(cr, px[i], py[i]);
      cairo_line_to(cr, px[j], py[j]);
      cairo_close_path(cr);
      double lit = 0.55 + 0.4 * std::cos((i + 0.5) * 2 * M_PI / n + 2.4);
      cairo_set_source_rgb(cr, lit, lit, lit);
      cairo_fill(cr);
    }
    noise(c, 0.12, 62);
    emit(ctx, "data/fx/part6.png", c);
  }
  {  // partshine: a tiny sharp four-ray glint.
    Canvas c(16, 16);
    softDisc(c.cr, 8, 8, 4, pal::white, {{0, 1}, {0.5, 0.5}, {1, 0}});
    rays(c.cr, 8, 8, 4, 7.8, 1.0, 0, 1.0);
    emit(ctx, "data/fx/partshine.png", c);
  }
  {  // partstar: a five-point white star with a soft halo.
    Canvas c(64, 64);
    softDisc(c.cr, 32, 33, 31, pal::white, {{0, 0.35}, {0.6, 0.1}, {1, 0}});
    starPath(c.cr, 32, 34, 28, 11.5);
    cairo_set_source_rgb(c.cr, 1, 1, 1);
    cairo_fill(c.cr);
    emit(ctx, "data/fx/partstar.png", c);
  }
}
