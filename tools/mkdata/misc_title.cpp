// Living details of the title scene: the flowering branch that frames the lake, the koi and the
// small birds crossing the sky.
#include <cmath>

#include "tools/mkdata/gui_art.h"

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

// A tapering limb from (x0,y0) to (x1,y1) bending by `bend` (perpendicular offset of its middle).
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double bend, double w0, double w1) {
  double mx = (x0 + x1) / 2, my = (y0 + y1) / 2, len = std::hypot(x1 - x0, y1 - y0);
  double nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
  double cx = mx + nx * bend, cy = my + ny * bend;
  cairo_move_to(cr, x0 + nx * w0, y0 + ny * w0);
  cairo_curve_to(cr, cx + nx * (w0 + w1) / 2, cy + ny * (w0 + w1) / 2, cx + nx * (w0 + w1) / 2, cy + ny * (w0 + w1) / 2,
                 x1 + nx * w1, y1 + ny * w1);
  cairo_line_to(cr, x1 - nx * w1, y1 - ny * w1);
  cairo_curve_to(cr, cx - nx * (w0 + w1) / 2, cy - ny * (w0 + w1) / 2, cx - nx * (w0 + w1) / 2, cy - ny * (w0 + w1) / 2,
                 x0 - nx * w0, y0 - ny * w0);
  cairo_close_path(cr);
}

void blossom(cairo_t* cr, double x, double y, double r, Color petal) {
  for (int i = 0; i < 5; ++i) {
    double a = i * 2 * M_PI / 5 - M_PI / 2;
    cairo_arc(cr, x + r * 0.55 * std::cos(a), y + r * 0.55 * std::sin(a), r * 0.5, 0, 2 * M_PI);
    setColor(cr, petal);
    cairo_fill(cr);
  }
  cairo_arc(cr, x, y, r * 0.25, 0, 2 * M_PI);
  setColor(cr, pal::goldLight);
  cairo_fill(cr);
}

// tree.png (300x273, handle at the bottom-left): a plum branch reaching up and right from the corner.
void tree(mkdata::Context& ctx) {
  Canvas c(300, 273);
  cairo_t* cr = c.cr;
  const Color bark = Color::hex(0x3A2418);
  struct L { double x0, y0, x1, y1, bend, w0, w1; };
  const L limbs[] = {{-10, 283, 120, 150, 18, 16, 8},  {120, 150, 250, 60, -14, 8, 3},  {120, 150, 170, 40, 10, 6, 2},
                     {80, 195, 40, 90, -12, 6, 2},     {170, 110, 280, 120, 10, 4, 1.5}, {200, 90, 240, 20, -8, 3, 1.2},
                     {60, 215, 170, 230, 10, 5, 1.5},  {40, 90, 70, 30, 8, 2.5, 1}};
  for (auto& l : limbs) {
    limb(cr, l.x0, l.y0, l.x1, l.y1, l.bend, l.w0, l.w1);
    setColor(cr, bark);
    cairo_fill(cr);
  }
  Rng rng(71);
  const Color pink = Color::hex(0xF2A6B8), white = Color::hex(0xFCE8EE);
  for (auto& l : limbs) {
    for (int i = 0; i < 6; ++i) {
      double t = rng.range(0.35, 1.0);
      double x = l.x0 + (l.x1 - l.x0) * t + rng.range(-8, 8), y = l.y0 + (l.y1 - l.y0) * t + rng.range(-8, 8);
      if (x < 4 || y < 4 || x > 296) continue;
      blossom(cr, x, y, rng.range(4, 7), rng.uniform() < 0.5 ? pink : white);
    }
  }
  emit(ctx, "data/misc/tree.png", c);
}

// fish.png (64x32): a koi facing left, a little translucent as if under water.
void koi(mkdata::Context& ctx) {
  Canvas c(64, 32);
  cairo_t* cr = c.cr;
  cairo_push_group(cr);
  // Tail on the right.
  cairo_move_to(cr, 48, 16);
  cairo_curve_to(cr, 56, 8, 60, 4, 63, 5);
  cairo_curve_to(cr, 58, 12, 58, 20, 63, 27);
  cairo_curve_to(cr, 60, 28, 56, 24, 48, 16);
  cairo_close_path(cr);
  setColor(cr, Color::hex(0xF08A3A));
  cairo_fill(cr);
  // Body.
  cairo_move_to(cr, 3, 16);
  cairo_curve_to(cr, 8, 6, 30, 4, 50, 16);
  cairo_curve_to(cr, 30, 28, 8, 26, 3, 16);
  cairo_close_path(cr);
  fillLinear(cr, 0, 6, Color::hex(0xFFF4E8), 0, 26, Color::hex(0xE8D8CC), true);
  cairo_clip(cr);
  // Orange patches.
  for (auto [x, y, r] : {std::tuple{14.0, 11.0, 6.0}, std::tuple{30.0, 14.0, 7.0}, std::tuple{42.0, 19.0, 4.0}}) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, Color::hex(0xE8542A));
    cairo_fill(cr);
  }
  cairo_reset_clip(cr);
  // Fins and eye.
  cairo_move_to(cr, 20, 22);
  cairo_curve_to(cr, 22, 28, 26, 30, 28, 29);
  cairo_curve_to(cr, 26, 26, 25, 23, 24, 22);
  cairo_close_path(cr);
  setColor(cr, Color::hex(0xF6C0A0));
  cairo_fill(cr);
  cairo_arc(cr, 8, 14, 1.5, 0, 2 * M_PI);
  setColor(cr, Color::hex(0x2A1C16));
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.8);
  emit(ctx, "data/misc/fish.png", c);
}

// bird.png: three 17x14 cells of a dark swallow: gliding, wings up, wings down.
void bird(mkdata::Context& ctx) {
  Canvas c(51, 14);
  cairo_t* cr = c.cr;
  const double lift[3] = {0, -5, 4};
  for (int f = 0; f < 3; ++f) {
    double ox = f * 17, cy = 8;
    cairo_move_to(cr, ox + 1, cy + lift[f] * 0.6 - 1);
    cairo_curve_to(cr, ox + 4, cy + lift[f] - 1, ox + 7, cy - 1, ox + 8.5, cy);
    cairo_curve_to(cr, ox + 10, cy - 1, ox + 13, cy + lift[f] - 1, ox + 16, cy + lift[f] * 0.6 - 1);
    cairo_curve_to(cr, ox + 13, cy + lift[f] + 1, ox + 10, cy + 1.5, ox + 8.5, cy + 2.5);
    cairo_curve_to(cr, ox + 7, cy + 1.5, ox + 4, cy + lift[f] + 1, ox + 1, cy + lift[f] * 0.6 - 1);
    cairo_close_path(cr);
    setColor(cr, Color::hex(0x1E1A22));
    cairo_fill(cr);
  }
  emit(ctx, "data/misc/bird.png", c);
}

}  // namespace

MKDATA_GENERATOR(misc_title, 50) {
  tree(ctx);
  koi(ctx);
  bird(ctx);
}
