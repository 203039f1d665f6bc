// The ring seal of the final chamber: one carved picture (a dragon coiling from the centre pearl to
// the rim over a star chart), cut into the fixed centre disc and four turning rings. The dragon's
// coil and the red key line are whole only when every ring stands at 0 degrees; at any other
// multiple of 45 degrees they break visibly.
#include <cmath>
#include <cstdio>

#include "tools/mkdata/gui_art.h"

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

constexpr double kC = 200;  // centre of the 400x400 seal
const double kRadii[6] = {0, 30, 60, 100, 150, 200};

const Color kStone = Color::hex(0x9A9282), kStoneDark = Color::hex(0x3A342C), kStoneLight = Color::hex(0xD6CDB8);

// The dragon's spine: an Archimedean spiral from r 22 to r 188 over two and a half turns.
void spiralPath(cairo_t* cr, double offset) {
  const double t0 = 0, t1 = 5 * M_PI;
  for (int i = 0; i <= 400; ++i) {
    double t = t0 + (t1 - t0) * i / 400, r = 22 + (188 - 22) * (t / t1) + offset;
    double a = t - M_PI / 2;  // starts pointing up
    double x = kC + r * std::cos(a), y = kC + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
}

Canvas sealPicture() {
  Canvas c(400, 400);
  cairo_t* cr = c.cr;
  cairo_arc(cr, kC, kC, 200, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(kC - 60, kC - 70, 20, kC, kC, 200);
  cairo_pattern_add_color_stop_rgb(p, 0, kStoneLight.r, kStoneLight.g, kStoneLight.b);
  cairo_pattern_add_color_stop_rgb(p, 1, kStone.r * 0.8, kStone.g * 0.8, kStone.b * 0.8);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  noise(c, 0.07, 500);
  // A star chart: uneven constellations of carved dots joined by fine lines.
  Rng rng(501);
  for (int i = 0; i < 14; ++i) {
    double a = rng.range(0, 2 * M_PI), r = rng.range(70, 180);
    cloudScroll(cr, kC + r * std::cos(a), kC + r * std::sin(a), rng.range(12, 20), i % 2 ? 1 : -1,
                kStoneDark.withAlpha(0.55));
  }
  for (int g = 0; g < 16; ++g) {
    double a = rng.range(0, 2 * M_PI), r = rng.range(40, 185);
    double x = kC + r * std::cos(a), y = kC + r * std::sin(a);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    for (int s = 0; s < 3; ++s) {
      x += rng.range(-22, 22);
      y += rng.range(-22, 22);
      cairo_line_to(cr, x, y);
    }
    carve(cr, 0.8, kStoneLight, kStoneDark.withAlpha(0.7));
  }
  for (int i = 0; i < 70; ++i) {
    double a = rng.range(0, 2 * M_PI), r = rng.range(34, 192);
    cairo_new_path(cr);
    cairo_arc(cr, kC + r * std::cos(a), kC + r * std::sin(a), rng.range(1.2, 2.6), 0, 2 * M_PI);
    carveFill(cr, pal::goldLight, kStoneDark);
  }
  // The red key line from the pearl to the rim, straight up.
  cairo_new_path(cr);
  cairo_move_to(cr, kC - 4, kC - 30);
  cairo_line_to(cr, kC + 4, kC - 30);
  cairo_line_to(cr, kC + 6, kC - 196);
  cairo_line_to(cr, kC - 6, kC - 196);
  cairo_close_path(cr);
  carveFill(cr, pal::lacquerRed, kStoneDark);
  // The dragon: a jade body with gold scales along the spiral, head at the rim.
  cairo_new_path(cr);
  spiralPath(cr, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_save(cr);
  cairo_translate(cr, 1.5, 2);
  setColor(cr, kStoneDark);
  cairo_set_line_width(cr, 15);
  cairo_stroke(cr);
  cairo_restore(cr);
  spiralPath(cr, 0);
  setColor(cr, pal::jade);
  cairo_set_line_width(cr, 13);
  cairo_stroke(cr);
  spiralPath(cr, -3);
  setColor(cr, pal::jadeLight);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  spiralPath(cr, 0);
  double dash[] = {3, 6};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, pal::goldLight);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // Head at the end of the spiral (angle 5*pi - pi/2 = pointing down... a quarter past), with an eye.
  double a = 5 * M_PI - M_PI / 2, r = 188;
  double hx = kC + r * std::cos(a), hy = kC + r * std::sin(a);
  cairo_arc(cr, hx, hy, 10, 0, 2 * M_PI);
  setColor(cr, pal::jade);
  cairo_fill(cr);
  cairo_arc(cr, hx + 2, hy - 3, 3, 0, 2 * M_PI);
  setColor(cr, pal::goldLight);
  cairo_fill(cr);
  // Fins: gold flames at irregular places along the body.
  for (double t : {1.3, 2.4, 3.1, 3.9, 4.6}) {
    double rr = 22 + 166 * (t / 5), aa = t * M_PI - M_PI / 2;
    double x = kC + (rr + 9) * std::cos(aa), y = kC + (rr + 9) * std::sin(aa);
    cairo_new_path(cr);
    arrowHead(cr, x + 9 * std::cos(aa), y + 9 * std::sin(aa), aa, 12, 5);
    carveFill(cr, pal::gold, kStoneDark);
  }
  // The pearl at the centre.
  cairo_arc(cr, kC, kC, 16, 0, 2 * M_PI);
  cairo_pattern_t* pearl = cairo_pattern_create_radial(kC - 5, kC - 6, 1, kC, kC, 16);
  cairo_pattern_add_color_stop_rgb(pearl, 0, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgb(pearl, 1, pal::gold.r, pal::gold.g, pal::gold.b);
  cairo_set_source(cr, pearl);
  cairo_fill(cr);
  cairo_pattern_destroy(pearl);
  return c;
}

// Cuts ring k (radii kRadii[k]..kRadii[k+1]) out of the seal, centred in a square of its outer
// diameter, with a carved groove along its edges so the joins read as the stone's own cuts.
Canvas cutRing(const Canvas& seal, int k) {
  double r0 = kRadii[k], r1 = kRadii[k + 1];
  int size = int(2 * r1);
  Canvas c(size, size);
  cairo_t* cr = c.cr;
  double o = r1 - kC;  // seal origin in the ring's square
  cairo_arc(cr, r1, r1, r1, 0, 2 * M_PI);
  if (r0 > 0) cairo_arc_negative(cr, r1, r1, r0, 2 * M_PI, 0);
  cairo_clip(cr);
  cairo_set_source_surface(cr, seal.surface, o, o);
  cairo_paint(cr);
  for (double r : {r0 + 1.2, r1 - 1.2}) {
    if (r < 2) continue;
    cairo_new_path(cr);
    cairo_arc(cr, r1, r1, r, 0, 2 * M_PI);
    setColor(cr, kStoneDark.withAlpha(0.85));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, r1 + 0.6, r1 + 0.8, r1 - 3.2, M_PI, 1.5 * M_PI);
  setColor(cr, kStoneLight.withAlpha(0.6));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return c;
}

}  // namespace

MKDATA_GENERATOR(misc_rings, 50) {
  Canvas seal = sealPicture();
  for (int k = 0; k < 5; ++k) {
    Canvas ring = cutRing(seal, k);
    char name[40];
    std::snprintf(name, sizeof name, "data/misc/ring%d.png", k);
    emit(ctx, name, ring);
  }
}
