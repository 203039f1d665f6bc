// Art of the campaign map: the lit trail overlay (cut into pieces by step), the current-step sign
// and the three pictures of what the lady finds.
//
// The overlay is laid at design (117,84) and only fixed rectangles of it are ever drawn, chosen by
// the current step: the map paths of the campaign's step table. A bead of the trail is kept only if
// no rectangle shows it before the stretch of the campaign in which its leg is travelled, so the
// route never lights up ahead of the player.
#include <algorithm>
#include <climits>
#include <string>
#include <cmath>
#include <vector>

#include "shell/campaignsteps.h"
#include "tools/mkdata/gui_art.h"

namespace mkdata::gui {

// The first step of the stretch of the campaign that holds `step`. Each chapter of fourteen steps
// (14k+1 .. 14k+14) is travelled in stretches that the map reveals as one: its first boards (14k+1 to
// 14k+5), its memory and found steps (14k+6, 14k+7), its last boards (14k+8 to 14k+12) and its
// temple and chapter end (14k+13, 14k+14), which also hold the next chapter's first step.
int questStretchStart(int step) {
  if (step <= 1) return 1;
  int k = (step - 1) / 14, b = 14 * k, i = step - b;  // i = 1..14
  if (i == 1 && k > 0) return b - 1;
  if (i <= 5) return b + 1;
  if (i <= 7) return b + 6;
  if (i <= 12) return b + 8;
  return b + 13;
}

}  // namespace mkdata::gui

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

constexpr int kMapW = 435, kMapH = 348;
constexpr double kOriginX = 117, kOriginY = 84;

void litBead(cairo_t* cr, double x, double y, bool spot) {
  // Warm lantern light, outlined, so that it reads on the pale map paper.
  double r = spot ? 3.4 : 2.4;
  glow(cr, x, y, r * 2.8, Color::hex(0xFF9A20, 0.8));
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, 0, x, y, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.98, 0.8);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.6, 0.1);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  setColor(cr, Color::hex(0x8E3A10, 0.9));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void questMap(mkdata::Context& ctx) {
  // First step at which the map, as it opens, shows each overlay pixel.
  std::vector<int> first(size_t(kMapW) * kMapH, INT_MAX);
  for (int step = QUEST_START; IsCampaignStep(step); ++step)
    for (const QuestRect& piece : CampaignStepAt(step).mapPath)
      for (int y = piece.sy; y < piece.sy + piece.h && y < kMapH; ++y)
        for (int x = piece.sx; x < piece.sx + piece.w && x < kMapW; ++x) {
          int& f = first[size_t(y) * kMapW + x];
          f = std::min(f, step);
        }
  Canvas c(kMapW, kMapH);
  for (auto& b : questTrailBeads()) {
    double x = b.x - kOriginX, y = b.y - kOriginY;
    // The bead's bright footprint (its core and the inner glow) must not show before its stretch.
    const int reach = b.spot ? 5 : 4;
    int earliest = INT_MAX;
    for (int yy = int(y) - reach; yy <= int(y) + reach + 1; ++yy)
      for (int xx = int(x) - reach; xx <= int(x) + reach + 1; ++xx)
        if (xx >= 0 && yy >= 0 && xx < kMapW && yy < kMapH && std::hypot(xx + 0.5 - x, yy + 0.5 - y) <= reach)
          earliest = std::min(earliest, first[size_t(yy) * kMapW + xx]);
    if (earliest < questStretchStart(b.step)) continue;  // would light up early
    litBead(c.cr, x, y, b.spot);
  }
  emit(ctx, "data/gui/questmap.png", c);
}

// The current-step sign: a red lantern dot in a gold ring, centred on (10,10).
void mapSign(mkdata::Context& ctx) {
  Canvas c(21, 21);
  cairo_t* cr = c.cr;
  glow(cr, 10.5, 10.5, 10.5, Color::hex(0xFFC860, 0.5));
  cairo_arc(cr, 10.5, 10.5, 7, 0, 2 * M_PI);
  fillLinear(cr, 4, 4, pal::goldLight, 17, 17, pal::goldShadow);
  cairo_arc(cr, 10.5, 10.5, 5, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(9, 9, 0.5, 10.5, 10.5, 5);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.55, 0.4);
  cairo_pattern_add_color_stop_rgb(p, 1, pal::lacquerRed.r, pal::lacquerRed.g, pal::lacquerRed.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  emit(ctx, "data/gui/mapsign.png", c);
}

// A rough stone slab filling the rectangle, with chipped corners.
void stoneSlab(Canvas& c, double x, double y, double w, double h, uint64_t seed, Color base) {
  cairo_t* cr = c.cr;
  Rng rng(seed);
  cairo_move_to(cr, x + rng.range(4, 12), y);
  cairo_line_to(cr, x + w - rng.range(6, 16), y + rng.range(0, 4));
  cairo_line_to(cr, x + w, y + rng.range(8, 18));
  cairo_line_to(cr, x + w - rng.range(0, 4), y + h - rng.range(6, 14));
  cairo_line_to(cr, x + w - rng.range(10, 20), y + h);
  cairo_line_to(cr, x + rng.range(6, 14), y + h - rng.range(0, 3));
  cairo_line_to(cr, x, y + h - rng.range(10, 20));
  cairo_line_to(cr, x + rng.range(0, 4), y + rng.range(8, 16));
  cairo_close_path(cr);
  fillLinear(cr, x, y, base.scaled(1.2), x + w, y + h, base.scaled(0.7), true);
  setColor(cr, base.scaled(0.4));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  noise(c, 0.08, seed + 1, int(x), int(y), int(w), int(h));
}

// The ring seal put together from the five ring members, ring k turned by angles[k] degrees.
Canvas sealFromRings(const mkdata::Context& ctx, const double angles[5]) {
  Canvas c(400, 400);
  for (int k = 4; k >= 0; --k) {
    Canvas ring = member(ctx, "data/misc/ring" + std::to_string(k) + ".png");
    cairo_save(c.cr);
    cairo_translate(c.cr, 200, 200);
    cairo_rotate(c.cr, angles[k] * M_PI / 180);
    cairo_set_source_surface(c.cr, ring.surface, -ring.w / 2.0, -ring.h / 2.0);
    cairo_pattern_set_filter(cairo_get_source(c.cr), CAIRO_FILTER_BEST);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
  }
  return c;
}

// found01: a stone tablet carrying one carved fragment of the ring seal.
void foundTablet(mkdata::Context& ctx) {
  Canvas c(294, 239);
  cairo_t* cr = c.cr;
  dropShadow(c, 4, 6, 4, 0.5, [](cairo_t* s) { cairo_rectangle(s, 22, 14, 250, 210); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  stoneSlab(c, 22, 14, 250, 210, 101, Color::hex(0x8C8676));
  // A broken-off piece of the two outer rings, set into the tablet.
  const double zero[5] = {0, 0, 0, 0, 0};
  Canvas seal = sealFromRings(ctx, zero);
  cairo_save(cr);
  cairo_translate(cr, 40, 250);  // the seal's centre lies below the tablet: only a piece shows
  cairo_scale(cr, 0.95, 0.95);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_arc(cr, 0, 0, 200, -M_PI * 0.47, -M_PI * 0.12);
  cairo_close_path(cr);
  cairo_arc_negative(cr, 0, 0, 100, -M_PI * 0.12, -M_PI * 0.47);
  cairo_clip(cr);
  cairo_set_source_surface(cr, seal.surface, -200, -200);
  cairo_paint(cr);
  cairo_reset_clip(cr);
  cairo_arc(cr, 0, 0, 200, -M_PI * 0.47, -M_PI * 0.12);
  cairo_arc_negative(cr, 0, 0, 100, -M_PI * 0.12, -M_PI * 0.47);
  cairo_close_path(cr);
  cairo_restore(cr);
  setColor(cr, Color::hex(0x2E2A24));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Gold glints in the grooves: the fragment is precious.
  for (auto [x, y] : {std::pair{150.0, 95.0}, std::pair{205.0, 150.0}, std::pair{118.0, 60.0}}) glow(cr, x, y, 9, pal::goldLight.withAlpha(0.8));
  emit(ctx, "data/gui/found01.png", c);
}

// found02: an old map of the way to the hidden temple.
void foundMap(mkdata::Context& ctx) {
  Canvas c(294, 239);
  cairo_t* cr = c.cr;
  dropShadow(c, 4, 6, 4, 0.5, [](cairo_t* s) { cairo_rectangle(s, 16, 16, 262, 207); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  cairo_move_to(cr, 16, 22);
  cairo_curve_to(cr, 90, 12, 200, 26, 278, 16);
  cairo_line_to(cr, 276, 218);
  cairo_curve_to(cr, 200, 228, 90, 214, 18, 224);
  cairo_close_path(cr);
  fillLinear(cr, 16, 16, pal::parchmentLight, 278, 224, pal::parchmentDark);
  noise(c, 0.06, 202, 16, 14, 264, 212);
  // Mountains, a river, a dotted route and the temple's seal.
  Color ink = pal::ink.withAlpha(0.85);
  setColor(cr, ink);
  cairo_set_line_width(cr, 1.6);
  for (auto [mx, my, s] : {std::tuple{60.0, 80.0, 1.0}, std::tuple{90.0, 70.0, 1.3}, std::tuple{200.0, 170.0, 1.1}, std::tuple{232.0, 160.0, 0.8}}) {
    cairo_move_to(cr, mx - 22 * s, my + 14 * s);
    cairo_line_to(cr, mx, my - 14 * s);
    cairo_line_to(cr, mx + 22 * s, my + 14 * s);
    cairo_move_to(cr, mx - 6 * s, my - 5 * s);
    cairo_line_to(cr, mx, my + 2 * s);
    cairo_line_to(cr, mx + 6 * s, my - 5 * s);
  }
  cairo_stroke(cr);
  cairo_move_to(cr, 30, 200);
  cairo_curve_to(cr, 100, 170, 120, 120, 180, 110);
  cairo_curve_to(cr, 220, 100, 240, 60, 270, 40);
  setColor(cr, Color::hex(0x2E5A7A).withAlpha(0.8));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_move_to(cr, 50, 130);
  cairo_curve_to(cr, 100, 150, 140, 90, 190, 70);
  setColor(cr, pal::lacquerRed);
  cairo_set_line_width(cr, 2);
  double dash[] = {5, 4};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  roundedRect(cr, 184, 56, 26, 26, 3);
  setColor(cr, pal::lacquerRed);
  cairo_fill(cr);
  // A pagoda in the seal.
  setColor(cr, pal::ivory);
  for (int k = 0; k < 3; ++k) {
    double w = 18 - k * 5, y = 76 - k * 6;
    cairo_rectangle(cr, 197 - w / 2, y, w, 2.2);
  }
  cairo_rectangle(cr, 195.5, 58, 3, 4);
  cairo_fill(cr);
  // Rolled ends.
  for (double y : {12.0, 216.0}) {
    roundedRect(cr, 10, y, 274, 10, 5);
    fillLinear(cr, 0, y, Color::hex(0xA8703A), 0, y + 10, Color::hex(0x4A2A12));
  }
  emit(ctx, "data/gui/found02.png", c);
}

// found03: the sealed chamber door with its five stone rings.
void foundDoor(mkdata::Context& ctx) {
  Canvas c(294, 239);
  cairo_t* cr = c.cr;
  stoneSlab(c, 8, 4, 278, 231, 303, Color::hex(0x6E685C));
  // Door frame: two pillars and a lintel in red lacquer.
  cairo_rectangle(cr, 28, 18, 238, 16);
  cairo_rectangle(cr, 28, 18, 16, 210);
  cairo_rectangle(cr, 250, 18, 16, 210);
  fillLinear(cr, 28, 18, pal::lacquerRedLight, 266, 228, pal::lacquerRed);
  // The seal in the middle of the door, its rings turned as the chamber holds them.
  const double start[5] = {0, 270, 45, 135, 360};
  Canvas seal = sealFromRings(ctx, start);
  cairo_arc(cr, 147, 130, 90, 0, 2 * M_PI);
  setColor(cr, Color::hex(0x2A2622));
  cairo_fill(cr);
  paintScaled(cr, seal, 147 - 86, 130 - 86, 172, 172);
  emit(ctx, "data/gui/found03.png", c);
}

}  // namespace

MKDATA_GENERATOR(gui_quest, 50) {
  questMap(ctx);
  mapSign(ctx);
  foundMap(ctx);
}

// The finds that show the ring seal run after the rings are made.
MKDATA_GENERATOR(gui_quest_finds, 55) {
  foundTablet(ctx);
  foundDoor(ctx);
}
