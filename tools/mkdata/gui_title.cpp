// Art of the title screen and its dialogs: the logo, the maker's splash, the name plate, the scroll
// menu's rollers and parchment, the options panel and the player dialog.
#include <cmath>

#include "tools/mkdata/gui_art.h"

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

// The game's logo: the name in brush lettering over a red seal and a tile, on a transparent ground.
void logo(mkdata::Context& ctx) {
  Canvas c(237, 150);
  cairo_t* cr = c.cr;
  // A fanned pair of tiles behind the lettering.
  cairo_save(cr);
  for (int k = 0; k < 2; ++k) {
    cairo_save(cr);
    cairo_translate(cr, 118.5, 78);
    cairo_rotate(cr, k ? 0.18 : -0.18);
    roundedRect(cr, -24 + (k ? 6 : -6), -46, 48, 64, 6);
    fillLinear(cr, -24, -46, pal::ivory, 24, 18, pal::ivoryEdge, true);
    setColor(cr, pal::jadeDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  // A red seal in the tile.
  roundedRect(cr, 104, 42, 29, 29, 4);
  setColor(cr, pal::lacquerRed);
  cairo_fill(cr);
  setFont(cr, Font::Brush, 24);
  setColor(cr, pal::ivory);
  textCentered(cr, "\xe7\x89\x8c", 118.5, 56.5);  // the "tile" character
  // The name, gold with a dark outline and a soft shadow.
  setFont(cr, Font::Wonton, 46);
  auto name = [](cairo_t* s) { textPathCentered(s, "Tessaroon", 118.5, 104); };
  dropShadow(c, 2, 3, 2, 0.7, [&](cairo_t* s) { setFont(s, Font::Wonton, 46); name(s); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  cairo_new_path(cr);
  name(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, Color::hex(0x3A0A08));
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  fillLinear(cr, 0, 82, pal::goldLight, 0, 122, pal::gold);
  // A brush underline with cloud ends.
  cairo_move_to(cr, 40, 132);
  cairo_curve_to(cr, 90, 126, 150, 138, 197, 130);
  setColor(cr, pal::lacquerRed);
  cairo_set_line_width(cr, 3.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cloudScroll(cr, 30, 130, 14, -1, pal::gold);
  cloudScroll(cr, 207, 130, 14, 1, pal::gold);
  emit(ctx, "data/gui/logo.png", c);
}

// The maker's splash: a jade emblem above the name, on a transparent ground (shown over black).
void makerSplash(mkdata::Context& ctx) {
  Canvas c(300, 180);
  cairo_t* cr = c.cr;
  // Emblem: a jade disc (bi) with a gold bolt-shaped cut.
  cairo_arc(cr, 150, 62, 44, 0, 2 * M_PI);
  cairo_arc_negative(cr, 150, 62, 14, 2 * M_PI, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_pattern_t* p = cairo_pattern_create_radial(135, 45, 5, 150, 62, 44);
  cairo_pattern_add_color_stop_rgb(p, 0, pal::jadeLight.r, pal::jadeLight.g, pal::jadeLight.b);
  cairo_pattern_add_color_stop_rgb(p, 1, pal::jadeDark.r, pal::jadeDark.g, pal::jadeDark.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_move_to(cr, 160, 22);
  cairo_line_to(cr, 140, 66);
  cairo_line_to(cr, 152, 64);
  cairo_line_to(cr, 140, 102);
  cairo_line_to(cr, 164, 56);
  cairo_line_to(cr, 152, 58);
  cairo_close_path(cr);
  fillLinear(cr, 140, 22, pal::goldLight, 164, 102, pal::gold);
  setFont(cr, Font::SeagBold, 38);
  cairo_new_path(cr);
  textPathCentered(cr, "Brevolt", 150, 142);
  fillLinear(cr, 0, 124, pal::ivory, 0, 160, pal::ivoryEdge);
  setFont(cr, Font::Seag, 11);
  emit(ctx, "data/gui/bvlogo.png", c);
}

// The title's name plate. Code draws three texts on it: the yellow label (seag 14) at (20,13), ink
// y 16..32; the player's name (seag 22, centred on x 144) at y 33, ink y 37..63; and the green
// hint (seag 14, centred) at y 75, ink y 78..94. Inner boxes: label x 18..260, y 12..34; name
// x 28..250, y 36..66; hint x 10..268, y 74..98. The divider runs between name and hint and the
// cloud scrolls sit at the ends of the name's row, outside its box.
void loginPlate(mkdata::Context& ctx) {
  Canvas c(278, 106);
  dropShadow(c, 2, 3, 2, 0.5, [](cairo_t* s) { roundedRect(s, 2, 6, 273, 96, 12); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  darkPlate(c.cr, 2, 6, 273, 96, 12, 2.5);
  cairo_t* cr = c.cr;
  cairo_move_to(cr, 30, 70.5);
  cairo_line_to(cr, 248, 70.5);
  setColor(cr, pal::gold.withAlpha(0.3));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cloudScroll(cr, 13, 52, 8, -1, pal::gold.withAlpha(0.6));
  cloudScroll(cr, 265, 52, 8, 1, pal::gold.withAlpha(0.6));
  emit(ctx, "data/gui/login.png", c);
}

// The title menu's words are centred on design x 386, nine units left of the middle of the
// pictures' fixed places (the rollers at x 278 and 283, the parchment at 298): each picture draws its
// body from its left edge to twice that centre and leaves the rest transparent.
constexpr int kWordsCentre = 386;

// A wooden scroll rod with gold knobs, `w` wide from the picture's left edge.
void rod(mkdata::Context& ctx, const char* name, int pictureW, int w, int h) {
  Canvas c(pictureW, h);
  cairo_t* cr = c.cr;
  double r = h * 0.32, cy = h / 2.0;
  dropShadow(c, 0, 2, 2, 0.5, [&](cairo_t* s) { roundedRect(s, 12, cy - r, w - 24, 2 * r, r); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  cairo_save(cr);
  roundedRect(cr, 12, cy - r, w - 24, 2 * r, r);
  cairo_clip(cr);
  verticalGradient(cr, 0, cy - r, w, 2 * r,
                   {{0, Color::hex(0x4A2A12)}, {0.3, Color::hex(0xA8703A)}, {0.6, Color::hex(0x6E4220)}, {1, Color::hex(0x2E1A0A)}});
  cairo_restore(cr);
  for (double x : {14.0, w - 14.0}) {
    cairo_save(cr);
    cairo_translate(cr, x, cy);
    cairo_scale(cr, 0.75, 1);
    cairo_arc(cr, 0, 0, h * 0.45, 0, 2 * M_PI);
    cairo_restore(cr);
    fillLinear(cr, x - 10, cy - h * 0.45, pal::goldLight, x + 10, cy + h * 0.45, pal::goldShadow, true);
    setColor(cr, pal::goldShadow.scaled(0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  emit(ctx, name, c);
}

// The scroll's silk: a dark warm red (pale yellow text is drawn on it), never pure black.
void scrollBack(mkdata::Context& ctx) {
  Canvas c(194, 155);
  cairo_t* cr = c.cr;
  const int w = 2 * (kWordsCentre - 298);
  verticalGradient(cr, 0, 0, w, 155, {{0, Color::hex(0x5A2418)}, {0.5, Color::hex(0x6E2C1C)}, {1, Color::hex(0x4A1C12)}});
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, 155);
  cairo_clip(cr);
  setColor(cr, Color::hex(0x8A4A2A).withAlpha(0.25));
  cairo_set_line_width(cr, 0.6);
  for (double d = -155; d < w; d += 4) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + 155, 155);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  noise(c, 0.04, 77, 0, 0, w, 155);
  for (double x : {4.5, w - 4.5}) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, 155);
  }
  setColor(cr, pal::gold.withAlpha(0.7));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  emit(ctx, "data/gui/scroll-back.png", c);
}

// A recessed slider groove centred on y from x0 to x1.
void groove(cairo_t* cr, double x0, double x1, double y) {
  roundedRect(cr, x0 - 8, y - 5, x1 - x0 + 16, 10, 5);
  fillLinear(cr, 0, y - 5, Color::hex(0x0A0706), 0, y + 5, Color::hex(0x3A2C22), true);
  setColor(cr, pal::goldShadow);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (int i = 0; i <= 10; ++i) {
    double x = x0 + (x1 - x0) * i / 10;
    cairo_move_to(cr, x + 0.5, y + 8);
    cairo_line_to(cr, x + 0.5, y + (i % 5 == 0 ? 13 : 10));
  }
  setColor(cr, pal::gold.withAlpha(0.5));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// An empty check box of 29x28.
void checkBox(cairo_t* cr, double x, double y) {
  roundedRect(cr, x + 1, y + 1, 27, 26, 4);
  fillLinear(cr, x, y, Color::hex(0xE8DCC0), x, y + 28, pal::ivoryEdge, true);
  setColor(cr, pal::goldShadow);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// A dark plate for a code-drawn caption (108x28).
void smallPlate(cairo_t* cr, double x, double y) {
  roundedRect(cr, x, y, 108, 28, 7);
  fillLinear(cr, x, y, pal::lacquerRed.scaled(0.9), x, y + 28, pal::lacquerRed.scaled(0.5), true);
  setColor(cr, pal::gold);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The options panel: fully opaque (drawn with the solid blend).
void optionsPanel(mkdata::Context& ctx) {
  Canvas c(400, 330);
  cairo_t* cr = c.cr;
  setColor(cr, Color::hex(0x241A16));
  cairo_paint(cr);
  panel(cr, 0, 0, 400, 330, 0.01, pal::lacquerBlack, pal::gold, 3);
  cairo_rectangle(cr, 10.5, 10.5, 379, 309);
  setColor(cr, pal::gold.withAlpha(0.3));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  groove(cr, 74, 332, 78);
  groove(cr, 74, 332, 142);
  checkBox(cr, 116, 173);
  checkBox(cr, 116, 208);
  smallPlate(cr, 146, 287);
  cloudScroll(cr, 30, 24, 14, -1, pal::gold.withAlpha(0.6));
  cloudScroll(cr, 370, 24, 14, 1, pal::gold.withAlpha(0.6));
  emit(ctx, "data/gui/optionsbg.png", c);
}

// The player dialog (400x315): dark lacquer, with recesses under the rows and the buttons.
void playerPanel(mkdata::Context& ctx) {
  Canvas c(400, 315);
  cairo_t* cr = c.cr;
  dropShadow(c, 2, 4, 3, 0.5, [](cairo_t* s) { roundedRect(s, 2, 2, 394, 309, 14); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  darkPlate(cr, 2, 2, 394, 309, 14, 3);
  // The title banner. Its caption (seag 18, white, centred on x 200) has its top at y 28: ink from
  // y 31 (accents) to 52 (descenders). Inner box: x 44..356, y 24..55, clear of the rows at y 61.
  roundedRect(cr, 30, 21, 340, 36, 8);
  fillLinear(cr, 0, 21, pal::lacquerRed.scaled(0.9), 0, 57, pal::lacquerRed.scaled(0.5), true);
  setColor(cr, pal::gold.withAlpha(0.55));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cloudScroll(cr, 17, 39, 10, -1, pal::gold.withAlpha(0.7));
  cloudScroll(cr, 383, 39, 10, 1, pal::gold.withAlpha(0.7));
  for (int i = 0; i < 5; ++i) {
    roundedRect(cr, 39, 59 + 40 * i, 323, 34, 5);
    setColor(cr, Color::hex(0x0E0A09).withAlpha(0.55));
    cairo_fill(cr);
  }
  for (double x : {31.0, 146.0, 261.0}) {
    roundedRect(cr, x - 1, 271, 109, 29, 7);
    setColor(cr, pal::gold.withAlpha(0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  emit(ctx, "data/gui/selplayer.png", c);
}

}  // namespace

MKDATA_GENERATOR(gui_title, 50) {
  logo(ctx);
  makerSplash(ctx);
  loginPlate(ctx);
  rod(ctx, "data/gui/scroll-top.png", 234, 2 * (kWordsCentre - 278), 34);
  rod(ctx, "data/gui/scroll-bottom.png", 224, 2 * (kWordsCentre - 283), 30);
  scrollBack(ctx);
  optionsPanel(ctx);
  playerPanel(ctx);
}
