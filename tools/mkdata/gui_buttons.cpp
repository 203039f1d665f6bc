// Buttons and small controls of the interface: the pointer, the four in-game buttons, page arrows,
// the OK and selection plates, the top-bar plates, the options knob and tick, the "more" prompt and
// the ring-puzzle push-button.
#include <cmath>

#include "tools/mkdata/gui_art.h"

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

const Color kCarve = pal::goldLight;
const Color kGroove = Color::hex(0x0E2A1E);

// The pointer: a gold brush arrow with a dark outline; its tip is the hot spot at (0,0).
void pointer(mkdata::Context& ctx) {
  Canvas c(32, 32);
  cairo_t* cr = c.cr;
  auto shape = [](cairo_t* cr) {
    cairo_move_to(cr, 0.6, 0.6);
    cairo_line_to(cr, 0.6, 23);
    cairo_line_to(cr, 6.2, 17.6);
    cairo_line_to(cr, 10.4, 27.2);
    cairo_line_to(cr, 14.6, 25.4);
    cairo_line_to(cr, 10.4, 16.2);
    cairo_line_to(cr, 18, 16.2);
    cairo_close_path(cr);
  };
  dropShadow(c, 2, 2, 1, 0.45, [&](cairo_t* s) { shape(s); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  shape(cr);
  fillLinear(cr, 0, 0, pal::goldLight, 14, 24, pal::gold, true);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  setColor(cr, pal::lacquerBlack);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  // A jade inlay along the shaft.
  cairo_move_to(cr, 2.6, 6);
  cairo_line_to(cr, 2.6, 17.5);
  cairo_line_to(cr, 9.5, 10.8);
  cairo_close_path(cr);
  setColor(cr, pal::jade.withAlpha(0.85));
  cairo_fill(cr);
  emit(ctx, "data/gui/pointer.png", c);
}

// The round in-game buttons (70x62, face centred on (35,31), radius 24).
using SymbolFn = void (*)(cairo_t*, double cx, double cy);

void undoSymbol(cairo_t* cr, double cx, double cy) {
  // A hooked arrow turning back to the left.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 7, cy - 5);
  cairo_line_to(cr, cx + 3, cy - 5);
  cairo_curve_to(cr, cx + 12, cy - 5, cx + 12, cy + 9, cx + 3, cy + 9);
  cairo_line_to(cr, cx - 4, cy + 9);
  carve(cr, 4.2, kCarve, kGroove);
  arrowHead(cr, cx - 13, cy - 5, M_PI, 9, 7);
  carveFill(cr, kCarve, kGroove);
}

void hintSymbol(cairo_t* cr, double cx, double cy) {
  // A lantern-shaped bulb with rays: "show me a move".
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - 3, 8, M_PI * 0.78, M_PI * 2.22);
  cairo_line_to(cr, cx + 3.5, cy + 8);
  cairo_line_to(cr, cx - 3.5, cy + 8);
  cairo_close_path(cr);
  carveFill(cr, kCarve, kGroove);
  cairo_new_path(cr);
  cairo_rectangle(cr, cx - 3.5, cy + 9.5, 7, 2.2);
  cairo_rectangle(cr, cx - 2.5, cy + 12.5, 5, 2);
  carveFill(cr, kCarve, kGroove);
  cairo_new_path(cr);
  for (int i = 0; i < 5; ++i) {
    double a = M_PI + i * M_PI / 4;
    cairo_move_to(cr, cx + 11.5 * std::cos(a), cy - 3 + 11.5 * std::sin(a));
    cairo_line_to(cr, cx + 15 * std::cos(a), cy - 3 + 15 * std::sin(a));
  }
  carve(cr, 2, kCarve, kGroove);
  // Glint inside the bulb.
  cairo_new_path(cr);
  cairo_arc(cr, cx - 2.5, cy - 5.5, 2.2, 0, 2 * M_PI);
  setColor(cr, pal::white.withAlpha(0.8));
  cairo_fill(cr);
}

void shuffleSymbol(cairo_t* cr, double cx, double cy) {
  // Two arrows chasing each other round a circle.
  for (int k = 0; k < 2; ++k) {
    double a0 = M_PI * (k ? 0.15 : 1.15), a1 = a0 + M_PI * 0.72;
    cairo_new_path(cr);
    arcArrow(cr, cx, cy, 10, a0, a1, 7);
    carve(cr, 3.8, kCarve, kGroove);
    double tipA = a1;
    double tx = cx + 10 * std::cos(tipA), ty = cy + 10 * std::sin(tipA);
    arrowHead(cr, tx, ty, tipA + M_PI / 2, 8, 6);
    carveFill(cr, kCarve, kGroove);
  }
}

void restartSymbol(cairo_t* cr, double cx, double cy) {
  // One circular arrow, almost a full turn.
  cairo_new_path(cr);
  double a0 = -M_PI * 0.35, a1 = a0 + M_PI * 1.6;
  arcArrow(cr, cx, cy, 11, a0, a1, 8);
  carve(cr, 4, kCarve, kGroove);
  arrowHead(cr, cx + 11 * std::cos(a1), cy + 11 * std::sin(a1), a1 + M_PI / 2, 9, 7);
  carveFill(cr, kCarve, kGroove);
}

void gameButton(mkdata::Context& ctx, const char* name, SymbolFn symbol) {
  Canvas c(70, 62);
  disc(c.cr, 35, 31, 23.5, pal::jade, pal::gold);
  // Inner carved ring.
  cairo_arc(c.cr, 35, 31, 19.5, 0, 2 * M_PI);
  setColor(c.cr, pal::jadeDark.withAlpha(0.6));
  cairo_set_line_width(c.cr, 1.2);
  cairo_stroke(c.cr);
  symbol(c.cr, 35, 31);
  emit(ctx, name, c);
}

// Level-select page arrow: a lacquer-red disc with a gold chevron. The picture stands at (710,203)
// or (30,203) with its 46x46 hit square at offset (4,2); the disc keeps inside that square and sits
// toward the outer side, so Next keeps clear of the fourth slot column, which ends at x 718.
void pageArrow(mkdata::Context& ctx, const char* name, int dir) {
  Canvas c(54, 50);
  const double cx = dir > 0 ? 31 : 23, cy = 25, d = dir;
  disc(c.cr, cx, cy, 19, pal::lacquerRed, pal::gold);
  cairo_t* cr = c.cr;
  cairo_new_path(cr);
  cairo_move_to(cr, cx + d * 10, cy);
  cairo_line_to(cr, cx - d * 4.5, cy - 11);
  cairo_line_to(cr, cx - d * 4.5, cy - 4.5);
  cairo_line_to(cr, cx - d * 11, cy - 4.5);
  cairo_line_to(cr, cx - d * 11, cy + 4.5);
  cairo_line_to(cr, cx - d * 4.5, cy + 4.5);
  cairo_line_to(cr, cx - d * 4.5, cy + 11);
  cairo_close_path(cr);
  carveFill(cr, pal::goldLight, Color::hex(0x3A0A08));
  emit(ctx, name, c);
}

// The OK plate: a red lacquer button area of 116x35 at (32,11) between two gold cloud scrolls.
void okPlate(mkdata::Context& ctx) {
  Canvas c(182, 58);
  cairo_t* cr = c.cr;
  dropShadow(c, 2, 3, 2, 0.5, [](cairo_t* s) { roundedRect(s, 32, 11, 116, 35, 9); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  cloudScroll(cr, 22, 28, 18, -1, pal::gold);
  cloudScroll(cr, 160, 28, 18, 1, pal::gold);
  cairo_move_to(cr, 6, 28.5);
  cairo_line_to(cr, 32, 28.5);
  cairo_move_to(cr, 148, 28.5);
  cairo_line_to(cr, 176, 28.5);
  setColor(cr, pal::gold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  panel(cr, 32, 11, 116, 35, 9, pal::lacquerRed.scaled(0.8), pal::gold, 2.2);
  emit(ctx, "data/gui/btnok.png", c);
}

// The selection plate (129x51): a mid-tone gold lacquer behind dark-red captions.
void selectPlate(mkdata::Context& ctx) {
  Canvas c(129, 51);
  cairo_t* cr = c.cr;
  dropShadow(c, 1.5, 2, 2, 0.5, [](cairo_t* s) { roundedRect(s, 3, 3, 122, 44, 10); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  roundedRect(cr, 3, 3, 122, 44, 10);
  fillLinear(cr, 0, 3, Color::hex(0xE9C96A), 0, 47, Color::hex(0xB08A2E), true);
  setColor(cr, pal::goldShadow);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // No inner hairline: the captions (up to wonton 20 at scale 1.5) fill the plate inside its rim,
  // x 4..124, y 4..46.
  // Highlight band on the upper half.
  roundedRect(cr, 8, 8, 112, 14, 6);
  setColor(cr, pal::white.withAlpha(0.18));
  cairo_fill(cr);
  emit(ctx, "data/gui/btnselect.png", c);
}

// A dark top-bar plate of w x h whose plate body spans y0..y0+ph (the rest is shadow margin).
Canvas barPlate(int w, int h, double y0, double ph) {
  Canvas c(w, h);
  dropShadow(c, 1.5, 2, 2, 0.5, [&](cairo_t* s) { roundedRect(s, 2, y0, w - 5, ph, 8); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  darkPlate(c.cr, 2, y0, w - 5, ph, 8, 2);
  return c;
}

// The background button. Its caption (seag 22, white) is centred on offset x 72 with its top at
// offset y 10: ink from y 16 (accents) to 40 (descenders). Inner box kept free for it: x 8..136,
// y 6..44. The landscape medallion hangs off the plate's right end, outside that box.
void bkgButton(mkdata::Context& ctx) {
  Canvas c(186, 52);
  cairo_t* cr = c.cr;
  dropShadow(c, 1.5, 2, 2, 0.5, [](cairo_t* s) {
    roundedRect(s, 2, 3, 150, 44, 8);
    cairo_arc(s, 166, 25, 17, 0, 2 * M_PI);
    cairo_set_source_rgb(s, 1, 1, 1);
    cairo_fill(s);
  });
  darkPlate(cr, 2, 3, 150, 44, 8, 2);
  // A round window onto a dusk landscape: moon, mountains and water.
  const double cx = 166, cy = 25, r = 15;
  disc(cr, cx, cy, r + 1.5, pal::lacquerBlack, pal::gold);
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
  cairo_clip(cr);
  verticalGradient(cr, cx - r, cy - r, 2 * r, 2 * r, {{0, pal::duskTop}, {1, pal::duskBottom}});
  cairo_move_to(cr, cx - r, cy + 8);
  cairo_line_to(cr, cx - 7, cy - 4);
  cairo_line_to(cr, cx - 2, cy + 2);
  cairo_line_to(cr, cx + 5, cy - 8);
  cairo_line_to(cr, cx + r, cy + 8);
  cairo_close_path(cr);
  setColor(cr, pal::jadeDark);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - r, cy + 8, 2 * r, r);
  setColor(cr, Color::hex(0x3A4A6A));
  cairo_fill(cr);
  cairo_arc(cr, cx + 6, cy - 8, 3, 0, 2 * M_PI);
  setColor(cr, pal::goldLight);
  cairo_fill(cr);
  cairo_restore(cr);
  emit(ctx, "data/gui/bkgbtn.png", c);
}

// The trophy button, shared by the title, the quest map and the level select. Its caption (seag 22,
// white) begins at offset (46,15): ink from y 21 (accents) to 45 (descenders). Inner box kept free
// for it: x 44..150, y 8..47. The plate ends at y 50, clear of the quest map's info panel 52 units
// below the button's top. The cup sits in the left 44 units around the sparkle at (24,23).
void trophiesButton(mkdata::Context& ctx) {
  Canvas c = barPlate(155, 54, 4, 46);
  goldCup(c.cr, 24, 40, 25);
  emit(ctx, "data/gui/trophies.png", c);
}

void questButton(mkdata::Context& ctx) {
  Canvas c = barPlate(151, 42, 2, 37);
  cloudScroll(c.cr, 16, 21, 9, -1, pal::gold.withAlpha(0.8));
  cloudScroll(c.cr, 135, 21, 9, 1, pal::gold.withAlpha(0.8));
  emit(ctx, "data/gui/questbutton.png", c);
}

// The slider knob: a jade bead centred on the handle (24,21), with a gold pointer below.
void selector(mkdata::Context& ctx) {
  Canvas c(48, 40);
  cairo_t* cr = c.cr;
  arrowHead(cr, 24, 38, M_PI / 2, 8, 5);
  setColor(cr, pal::gold);
  cairo_fill(cr);
  disc(cr, 24, 21, 13, pal::jade, pal::gold);
  cairo_arc(cr, 24, 21, 4, 0, 2 * M_PI);
  setColor(cr, pal::goldLight);
  cairo_fill(cr);
  emit(ctx, "data/gui/selector.png", c);
}

// The check tick: a red brush stroke.
void check(mkdata::Context& ctx) {
  Canvas c(30, 28);
  cairo_t* cr = c.cr;
  cairo_move_to(cr, 4, 14);
  cairo_curve_to(cr, 7, 16, 10, 20, 12, 25);
  cairo_curve_to(cr, 15, 16, 20, 8, 28, 2);
  cairo_curve_to(cr, 20, 9, 15, 17, 12.5, 26.5);
  cairo_curve_to(cr, 10, 21, 7, 18, 4, 14);
  cairo_close_path(cr);
  setColor(cr, Color::hex(0x3A0A08).withAlpha(0.6));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke_preserve(cr);
  fillLinear(cr, 4, 2, pal::lacquerRedLight, 28, 27, pal::lacquerRed);
  emit(ctx, "data/gui/check.png", c);
}

// "More" prompt: a symmetric gold triangle pointing down, centred.
void more(mkdata::Context& ctx) {
  Canvas c(16, 16);
  cairo_t* cr = c.cr;
  cairo_move_to(cr, 1.5, 3);
  cairo_line_to(cr, 14.5, 3);
  cairo_line_to(cr, 8, 14);
  cairo_close_path(cr);
  fillLinear(cr, 8, 3, pal::goldLight, 8, 14, pal::gold, true);
  setColor(cr, pal::goldShadow);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  emit(ctx, "data/gui/more.png", c);
}

// The ring-puzzle push-button: a round stone with a carved rotate arrow (centred handle).
void ringButton(mkdata::Context& ctx) {
  Canvas c(36, 36);
  cairo_t* cr = c.cr;
  disc(cr, 18, 18, 15.5, Color::hex(0xA89C84), pal::gold);
  cairo_new_path(cr);
  arcArrow(cr, 18, 18, 8, -M_PI * 0.4, M_PI * 1.1, 6);
  carve(cr, 2.6, Color::hex(0xE8DFC8), Color::hex(0x3C362E));
  double a1 = M_PI * 1.1;
  arrowHead(cr, 18 + 8 * std::cos(a1), 18 + 8 * std::sin(a1), a1 + M_PI / 2, 6, 4.5);
  carveFill(cr, Color::hex(0xE8DFC8), Color::hex(0x3C362E));
  emit(ctx, "data/gui/ringbutton.png", c);
}

}  // namespace

MKDATA_GENERATOR(gui_buttons, 50) {
  pointer(ctx);
  gameButton(ctx, "data/gui/btnundo.png", undoSymbol);
  gameButton(ctx, "data/gui/btnhint.png", hintSymbol);
  gameButton(ctx, "data/gui/btnshuffle.png", shuffleSymbol);
  gameButton(ctx, "data/gui/btnrestart.png", restartSymbol);
  pageArrow(ctx, "data/gui/next.png", 1);
  pageArrow(ctx, "data/gui/prev.png", -1);
  okPlate(ctx);
  selectPlate(ctx);
  bkgButton(ctx);
  trophiesButton(ctx);
  questButton(ctx);
  selector(ctx);
  check(ctx);
  more(ctx);
  ringButton(ctx);
}
