// The candle of the board screen (a long red candle in a bronze holder, cut by height) and its small
// copy, the relaxed-candle toggle of the level select.
#include <cmath>

#include "tools/mkdata/gui_art.h"

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

constexpr double kLeft = 25, kRight = 61;  // body edges of the big candle (centre line x 43)

// Horizontal shading of red wax: light on the left, a soft core highlight, darker at the right.
cairo_pattern_t* waxPattern(double x0, double x1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
  auto stop = [&](double at, Color c) { cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a); };
  stop(0, Color::hex(0x7A1410));
  stop(0.18, Color::hex(0xC8402E));
  stop(0.32, Color::hex(0xE0644A));
  stop(0.55, Color::hex(0xB02A1E));
  stop(1, Color::hex(0x5A0E0A));
  return p;
}

void bronzeHolder(cairo_t* cr, double cx, double top, double w, double h) {
  // A dish with a rim, a short stem and a round foot.
  double dishH = h * 0.32;
  cairo_move_to(cr, cx - w * 0.5, top);
  cairo_line_to(cr, cx + w * 0.5, top);
  cairo_curve_to(cr, cx + w * 0.45, top + dishH, cx + w * 0.2, top + dishH, cx + w * 0.12, top + dishH);
  cairo_line_to(cr, cx + w * 0.1, top + h * 0.7);
  cairo_curve_to(cr, cx + w * 0.35, top + h * 0.78, cx + w * 0.42, top + h * 0.9, cx + w * 0.42, top + h);
  cairo_line_to(cr, cx - w * 0.42, top + h);
  cairo_curve_to(cr, cx - w * 0.42, top + h * 0.9, cx - w * 0.35, top + h * 0.78, cx - w * 0.1, top + h * 0.7);
  cairo_line_to(cr, cx - w * 0.12, top + dishH);
  cairo_curve_to(cr, cx - w * 0.2, top + dishH, cx - w * 0.45, top + dishH, cx - w * 0.5, top);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.22, 0.08);
  cairo_pattern_add_color_stop_rgb(p, 0.3, 0.86, 0.62, 0.30);
  cairo_pattern_add_color_stop_rgb(p, 0.6, 0.55, 0.35, 0.12);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.15, 0.06);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  setColor(cr, Color::hex(0x3A240C));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Rim ring.
  cairo_save(cr);
  cairo_translate(cr, cx, top);
  cairo_scale(cr, w * 0.5, h * 0.06);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  fillLinear(cr, cx - w / 2, 0, pal::goldLight, cx + w / 2, 0, pal::goldShadow);
}

// candle.png: rows 0-23 the top (wick tip at (41,7)), row 24 empty, rows 25-507 the body with the
// holder in rows 429-500; every body row above the holder is the same, so any row may be the top.
// The candle stands in the holder's bowl: its wax goes down into the rim's opening, whose front lip
// hides the wax's foot, so no wax shows below the rim. The holder's foot ends at row 500, which the
// board draws 8 units above the screen's bottom edge, about the margin the candle keeps on the left.
constexpr double kRimY = 434;                   // middle line of the holder's rim
constexpr double kHolderW = 84, kHolderH = 66;  // the holder spans rows 434-500 below its rim's middle
constexpr double kRimRy = kHolderH * 0.06;      // the rim's half height, as bronzeHolder draws it
constexpr double kMouthRx = kHolderW / 2 - 5, kMouthRy = kRimRy * 0.7;  // the bowl's opening

void rimEllipse(cairo_t* cr, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, 43, kRimY);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void bigCandle(mkdata::Context& ctx) {
  Canvas c(86, 508);
  cairo_t* cr = c.cr;
  cairo_pattern_t* p = waxPattern(kLeft, kRight);
  // The holder first, with the bowl's opening in its rim: a shadowed hollow.
  bronzeHolder(cr, 43, kRimY, kHolderW, kHolderH);
  rimEllipse(cr, kMouthRx, kMouthRy);
  fillLinear(cr, 43 - kMouthRx, 0, Color::hex(0x3A240C), 43 + kMouthRx, 0, Color::hex(0x6A4418));
  // Body rows 25..429 and on into the opening: a plain shaded cylinder down to the opening's near edge.
  cairo_save(cr);
  cairo_rectangle(cr, kLeft, 25, kRight - kLeft, kRimY - 25);
  cairo_new_sub_path(cr);
  rimEllipse(cr, kMouthRx, kMouthRy);
  cairo_clip(cr);
  cairo_rectangle(cr, kLeft, 25, kRight - kLeft, kRimY + kMouthRy - 25);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_restore(cr);
  // The rim's front lip, between the opening's near edge and the rim's, over the wax's foot.
  cairo_save(cr);
  cairo_translate(cr, 43, kRimY);
  cairo_save(cr);
  cairo_scale(cr, kHolderW / 2, kRimRy);
  cairo_arc(cr, 0, 0, 1, 0, M_PI);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_scale(cr, kMouthRx, kMouthRy);
  cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
  cairo_restore(cr);
  cairo_close_path(cr);
  cairo_restore(cr);
  fillLinear(cr, 43 - kHolderW / 2, 0, pal::goldLight, 43 + kHolderW / 2, 0, pal::goldShadow);
  // Top part: the upper end of the cylinder with a melted, slightly sunken rim.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 86, 24);
  cairo_clip(cr);
  cairo_rectangle(cr, kLeft, 14, kRight - kLeft, 10);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 43, 14);
  cairo_scale(cr, (kRight - kLeft) / 2, 4.5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  fillLinear(cr, kLeft, 10, Color::hex(0xF08068), kRight, 18, Color::hex(0x9A2418));
  cairo_save(cr);
  cairo_translate(cr, 43, 15);
  cairo_scale(cr, (kRight - kLeft) / 2 - 5, 2.8);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, Color::hex(0x8E1E14));
  cairo_fill(cr);
  // Two short drips over the rim.
  for (auto [x, len] : {std::pair{kLeft + 5.0, 7.0}, std::pair{kRight - 9.0, 5.0}}) {
    roundedRect(cr, x, 15, 4, len + 2, 2);
    setColor(cr, Color::hex(0xE05A42));
    cairo_fill(cr);
  }
  // The wick, its tip at (41,7).
  cairo_move_to(cr, 43, 15);
  cairo_curve_to(cr, 43, 12, 42, 10, 41, 7);
  setColor(cr, Color::hex(0x2A1A12));
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_arc(cr, 41, 7.5, 1.1, 0, 2 * M_PI);
  setColor(cr, Color::hex(0xFF9A40));
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
  emit(ctx, "data/misc/candle.png", c);
}

// smallcandle.png (41x57): the same candle in miniature, lit, in its holder.
void smallCandle(mkdata::Context& ctx) {
  Canvas c(41, 57);
  cairo_t* cr = c.cr;
  glow(cr, 20.5, 10, 10, Color::hex(0xFFD27A, 0.7));
  cairo_rectangle(cr, 14, 17, 13, 28);
  cairo_pattern_t* p = waxPattern(14, 27);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_translate(cr, 20.5, 17);
  cairo_scale(cr, 6.5, 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, Color::hex(0xE8705A));
  cairo_fill(cr);
  // Flame.
  cairo_move_to(cr, 20.5, 3);
  cairo_curve_to(cr, 24, 8, 24.5, 12, 20.5, 15);
  cairo_curve_to(cr, 16.5, 12, 17, 8, 20.5, 3);
  cairo_close_path(cr);
  cairo_pattern_t* f = cairo_pattern_create_linear(0, 3, 0, 15);
  cairo_pattern_add_color_stop_rgb(f, 0, 1.0, 0.95, 0.6);
  cairo_pattern_add_color_stop_rgb(f, 0.6, 1.0, 0.7, 0.2);
  cairo_pattern_add_color_stop_rgb(f, 1, 0.9, 0.35, 0.1);
  cairo_set_source(cr, f);
  cairo_fill(cr);
  cairo_pattern_destroy(f);
  bronzeHolder(cr, 20.5, 42, 38, 14);
  emit(ctx, "data/gui/smallcandle.png", c);
}

}  // namespace

MKDATA_GENERATOR(misc_candle, 50) {
  bigCandle(ctx);
  smallCandle(ctx);
}
