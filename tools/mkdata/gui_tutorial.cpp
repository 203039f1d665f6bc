// The tutorial sheet: small pictures of the rules, cut out by the tutorial pages at fixed
// rectangles. Each picture has its own opaque ground (the dialog behind it is light paper).
#include <cmath>

#include "tools/mkdata/gui_art.h"

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

constexpr double kTile = 38.0 / 64;  // a tile 38 units wide

// The ground of one picture: dark jade felt in a thin gold frame.
void ground(cairo_t* cr, double x, double y, double w, double h) {
  cairo_rectangle(cr, x, y, w, h);
  fillLinear(cr, x, y, pal::jadeDark.scaled(1.1), x + w * 0.3, y + h, pal::jadeDark.scaled(0.55));
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  setColor(cr, pal::gold.withAlpha(0.7));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void sparkle(cairo_t* cr, double x, double y, double r) {
  glow(cr, x, y, r * 1.6, pal::goldLight.withAlpha(0.7));
  starPath(cr, x, y, r, r * 0.35);
  setColor(cr, Color::hex(0xFFF6D0));
  cairo_fill(cr);
}

// Paints a tile cell rotated by `angle` about its centre.
void tiltedFace(cairo_t* cr, const mkdata::Context& ctx, int face, double x, double y, double s, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x + 32 * s, y + 44 * s);
  cairo_rotate(cr, angle);
  paintFace(cr, ctx, 0, face, -32 * s, -44 * s, s);
  cairo_restore(cr);
}

// A tiny layout made of 5x6 tile blocks, for the blitz pictures.
void miniLayout(cairo_t* cr, double x, double y, int shape) {
  static const char* shapes[4][4] = {{"..#..", ".###.", "#####", ".###."},
                                     {".###.", "#####", "#####", ".###."},
                                     {"#...#", "##.##", "#####", "#...#"},
                                     {"#####", "#.#.#", "#####", "#.#.#"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c)
      if (shapes[shape][r][c] == '#') {
        cairo_rectangle(cr, x + c * 5, y + r * 6, 5, 6);
        setColor(cr, pal::ivorySide);
        cairo_fill(cr);
        cairo_rectangle(cr, x + c * 5, y + r * 6, 4, 5);
        setColor(cr, pal::ivory);
        cairo_fill(cr);
      }
}

// A candle of the board in miniature: top, a short body and the holder of candle.png, scaled, with
// its flame. The flame's glow reaches 14 * s + 6 units round a point 4 units above the wick tip
// ((41,7) of the top part): the candle pictures place the candle so that the glow and the holder's
// foot keep three rows of ground inside the frame line, as the other pictures do.
void candle(cairo_t* cr, const Canvas& big, double x, double y, double s, int bodyRows) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  // Top rows 0..23, then body rows from (429 - bodyRows) to 507 right below it.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 86, 24);
  cairo_clip(cr);
  cairo_set_source_surface(cr, big.surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_rectangle(cr, 0, 24, 86, bodyRows + 79);
  cairo_clip(cr);
  cairo_set_source_surface(cr, big.surface, 0, 24 - (429 - bodyRows));
  cairo_paint(cr);
  cairo_restore(cr);
  // The flame.
  double fx = x + 41 * s, fy = y + 7 * s;
  glow(cr, fx, fy - 4, 14 * s + 6, Color::hex(0xFFC860, 0.8));
  cairo_move_to(cr, fx, fy - 16 * s - 4);
  cairo_curve_to(cr, fx + 6 * s + 2, fy - 6, fx + 5 * s + 1, fy, fx, fy + 1);
  cairo_curve_to(cr, fx - 5 * s - 1, fy, fx - 6 * s - 2, fy - 6, fx, fy - 16 * s - 4);
  setColor(cr, Color::hex(0xFFE9A0));
  cairo_fill(cr);
}

}  // namespace

MKDATA_GENERATOR(gui_tutorial, 70) {
  Canvas c(504, 377);
  cairo_t* cr = c.cr;
  const mkdata::Context& k = ctx;

  // A matching pair lifting off the board.
  ground(cr, 377, 74, 123, 74);
  cairo_save(cr);
  cairo_rectangle(cr, 377, 74, 123, 74);
  cairo_clip(cr);
  tiltedFace(cr, k, 83, 392, 86, kTile, -0.18);
  tiltedFace(cr, k, 83, 446, 80, kTile, 0.15);
  sparkle(cr, 388, 84, 5);
  sparkle(cr, 440, 92, 4);
  sparkle(cr, 490, 86, 5);
  sparkle(cr, 470, 138, 3.5);
  cairo_restore(cr);

  // Two honour tiles that match; the left one alone fills (379,7,38,53).
  ground(cr, 373, 2, 131, 68);
  paintFace(cr, k, 0, 75, 379, 7, kTile);
  paintFace(cr, k, 0, 75, 458, 7, kTile);
  cairo_move_to(cr, 424, 33);
  cairo_line_to(cr, 452, 33);
  setColor(cr, pal::goldLight);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  arrowHead(cr, 422, 33, M_PI, 6, 4);
  arrowHead(cr, 454, 33, 0, 6, 4);
  cairo_fill(cr);

  // A free tile at the end of a row (left) and a blocked tile between two others (right); the free
  // one alone fills (6,6,38,53).
  ground(cr, 0, 0, 344, 68);
  // Blocked tiles show dimmed, as on the board: the row's second tile, and the third, which a tile
  // of the layer above overlaps.
  paintFace(cr, k, 0, 44, 6, 6, kTile);
  paintCell(cr, tileSheet(k, 0), 46 - 43, 44, 6, kTile);
  paintCell(cr, tileSheet(k, 0), 48 - 43, 82, 6, kTile);
  // The tile of the upper layer sits up and left of the row, but keeps three rows of ground under
  // the frame: the row itself is fixed by the single tile at (6,6).
  paintFace(cr, k, 0, 80, 63 - 4, 4, kTile);
  for (int i = 2; i >= 0; --i) {
    int face = 62 + i * 3;
    if (i == 1) paintCell(cr, tileSheet(k, 0), face - 43, 200 + 38 * i, 6, kTile);  // dimmed: blocked
    else paintFace(cr, k, 0, face, 200 + 38 * i, 6, kTile);
  }

  // The four board buttons, centred on x 37, 126, 217 and 307 (captions go below).
  ground(cr, 0, 71, 342, 68);
  {
    static const char* names[4] = {"data/gui/btnundo.png", "data/gui/btnhint.png", "data/gui/btnshuffle.png",
                                   "data/gui/btnrestart.png"};
    static const double xs[4] = {37, 126, 217, 307};
    for (int i = 0; i < 4; ++i) {
      Canvas b = member(k, names[i]);
      paintScaled(cr, b, xs[i] - 35 * 0.95, 73, 70 * 0.95, 62 * 0.95);
    }
  }

  // The candle.
  ground(cr, 4, 158, 59, 92);
  Canvas big = member(k, "data/misc/candle.png");
  {
    cairo_save(cr);
    cairo_rectangle(cr, 4, 158, 59, 92);
    cairo_clip(cr);
    candle(cr, big, 12, 176, 0.5, 38);
    cairo_restore(cr);
  }

  // The cell frame at the board's scale (0.72), its windows where the Search page drops its tiles
  // (40..76 and 90..126 across, from 7 down), with a tile of the board beside it. The plate is
  // narrower than slots.png's so that it and the tile keep clear of the frame, as in the other
  // pictures: the plate over (83,146)-(207.5,203), the tile over (211,152)-(243,196).
  ground(cr, 78, 142, 170, 75);
  {
    cairo_save(cr);
    cairo_rectangle(cr, 78, 142, 170, 75);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, 77, 144);
    cairo_scale(cr, 0.72, 0.72);
    cellFrameArt(cr, 6 / 0.72, 2 / 0.72, 130.5 / 0.72, 59 / 0.72, 2.0);
    cairo_restore(cr);
    paintFace(cr, k, 0, 58, 211, 152, 0.5);
    cairo_restore(cr);
  }

  // A tile moving into a cell.
  ground(cr, 261, 169, 155, 52);
  {
    cairo_save(cr);
    cairo_rectangle(cr, 261, 169, 155, 52);
    cairo_clip(cr);
    roundedRect(cr, 370, 172, 36, 46, 4);
    setColor(cr, Color::hex(0x0C0908));
    cairo_fill_preserve(cr);
    setColor(cr, pal::goldLight.withAlpha(0.8));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    paintFace(cr, k, 0, 58, 268, 171, 0.54);
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, 312 + i * 14, 195);
      cairo_line_to(cr, 320 + i * 14, 195);
    }
    setColor(cr, pal::goldLight.withAlpha(0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    arrowHead(cr, 364, 195, 0, 8, 5);
    cairo_fill(cr);
    cairo_restore(cr);
  }

  // Three and seven: a pair that sums to ten.
  ground(cr, 0, 256, 152, 88);
  paintFace(cr, k, 0, 46, 8, 264, 0.8);
  paintFace(cr, k, 0, 59, 92, 264, 0.8);
  cairo_rectangle(cr, 68, 298, 16, 4);
  cairo_rectangle(cr, 74, 292, 4, 16);
  setColor(cr, pal::goldLight);
  cairo_fill(cr);

  // The gold pair.
  ground(cr, 168, 256, 152, 88);
  glow(cr, 244, 298, 60, pal::goldLight.withAlpha(0.5));
  paintFace(cr, k, 0, 86, 180, 264, 0.8);
  paintFace(cr, k, 0, 86, 258, 264, 0.8);
  sparkle(cr, 244, 272, 6);
  sparkle(cr, 178, 336, 4);

  // Blitz: four layouts in a row, one after the other.
  ground(cr, 336, 239, 147, 65);
  for (int i = 0; i < 4; ++i) {
    miniLayout(cr, 342 + i * 36, 258, i);
    if (i < 3) {
      arrowHead(cr, 374 + i * 36, 270, 0, 4, 3);
      setColor(cr, pal::goldLight);
      cairo_fill(cr);
    }
  }

  // Blitz: one candle burns for all four.
  ground(cr, 336, 312, 147, 65);
  {
    cairo_save(cr);
    cairo_rectangle(cr, 336, 312, 147, 65);
    cairo_clip(cr);
    candle(cr, big, 342, 329, 0.34, 26);
    cairo_restore(cr);
    for (int i = 0; i < 4; ++i) miniLayout(cr, 384 + (i % 2) * 48, 316 + (i / 2) * 30, i);
    cairo_move_to(cr, 377, 318);
    cairo_line_to(cr, 373, 318);
    cairo_line_to(cr, 373, 371);
    cairo_line_to(cr, 377, 371);
    setColor(cr, pal::goldLight.withAlpha(0.8));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }

  emit(ctx, "data/gui/tutorial.png", c);
}
