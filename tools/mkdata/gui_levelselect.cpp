// Art of the arcade level select: the stars of a slot, the tiny tile of the thumbnails, the five
// rule-set badges, the "relaxed" prohibition sign, the padlock, the background chooser with its ten
// miniatures and the tile-set dialog with samples of the five sets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/mkdata/gui_art.h"

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

// stars.png: cell 0 an unlit star (grey outline), cell 1 a lit gold star; 19x16 each.
void stars(mkdata::Context& ctx) {
  Canvas c(38, 16);
  cairo_t* cr = c.cr;
  starPath(cr, 9.5, 8.6, 7.6, 3.2);
  setColor(cr, Color::hex(0x3A3634).withAlpha(0.6));
  cairo_fill_preserve(cr);
  setColor(cr, Color::hex(0xA8A4A0));
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  glow(cr, 28.5, 8.5, 9, pal::goldLight.withAlpha(0.35));
  starPath(cr, 28.5, 8.6, 7.6, 3.2);
  fillLinear(cr, 22, 1, Color::hex(0xFFF2B0), 34, 15, pal::gold, true);
  setColor(cr, pal::goldShadow);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  emit(ctx, "data/gui/stars.png", c);
}

// smalltile.png: a 7x8 opaque tile seen from above (copied pixel for pixel into thumbnails, where
// neighbours stand 6 across and 7 down, so each tile covers its left and upper neighbour's last
// column and row). The left column and top row are a dark ink outline, so every tile edge stays
// drawn between neighbours, and still shows when the chosen thumbnail is brightened to white.
void smallTile(mkdata::Context& ctx) {
  Canvas c(7, 8);
  const uint32_t ink = 0xFF4A3622, face = 0xFFEADDBE, hi = 0xFFFFF8E6, side = 0xFF8A7450;
  for (int y = 0; y < 8; ++y) {
    uint32_t* r = c.row(y);
    for (int x = 0; x < 7; ++x)
      r[x] = (x == 0 || y == 0) ? ink : (x == 6 || y == 7) ? side : (x == 1 || y == 1) ? hi : face;
  }
  c.markDirty();
  emit(ctx, "data/gui/smalltile.png", c);
}

// The medallion behind a rule-set badge.
Canvas badgeGround() {
  Canvas c(62, 62);
  cairo_t* cr = c.cr;
  dropShadow(c, 1.5, 2, 2, 0.5, [](cairo_t* s) { roundedRect(s, 3, 3, 55, 55, 11); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  panel(cr, 3, 3, 55, 55, 11, pal::jadeDark, pal::gold, 2.2);
  return c;
}

void badges(mkdata::Context& ctx) {
  const double s = 0.42;  // tiles at 27x37
  {  // Classic: two matching tiles.
    Canvas c = badgeGround();
    paintFace(c.cr, ctx, 0, 83, 6, 12, s);
    paintFace(c.cr, ctx, 0, 83, 29, 12, s);
    emit(ctx, "data/gui/classic.png", c);
  }
  {  // FreeCell: a tile beside two empty cells.
    Canvas c = badgeGround();
    cairo_t* cr = c.cr;
    for (double y : {9.0, 32.0}) {
      roundedRect(cr, 36, y, 16, 21, 3);
      setColor(cr, Color::hex(0x0C0908).withAlpha(0.8));
      cairo_fill_preserve(cr);
      setColor(cr, pal::goldLight);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
    paintFace(cr, ctx, 0, 50, 6, 12, s);
    emit(ctx, "data/gui/freecell.png", c);
  }
  {  // Gold: the golden tile in a glow.
    Canvas c = badgeGround();
    glow(c.cr, 31, 30, 26, pal::goldLight.withAlpha(0.7));
    paintFace(c.cr, ctx, 0, 86, 16, 8, 0.5);
    emit(ctx, "data/gui/golden.png", c);
  }
  {  // Addiction: a 3 and a 7, which sum to ten.
    Canvas c = badgeGround();
    paintFace(c.cr, ctx, 0, 46, 6, 12, s);
    paintFace(c.cr, ctx, 0, 59, 29, 12, s);
    emit(ctx, "data/gui/ten.png", c);
  }
  {  // Search: a magnifying glass over a tile.
    Canvas c = badgeGround();
    cairo_t* cr = c.cr;
    paintFace(cr, ctx, 0, 65, 10, 9, s);
    cairo_arc(cr, 34, 30, 11, 0, 2 * M_PI);
    setColor(cr, Color::hex(0xCFE8F0).withAlpha(0.35));
    cairo_fill_preserve(cr);
    setColor(cr, pal::goldLight);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 42, 38);
    cairo_line_to(cr, 52, 49);
    setColor(cr, Color::hex(0x5A3A1A));
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_arc(cr, 30, 26, 4, M_PI, 1.5 * M_PI);
    setColor(cr, pal::white.withAlpha(0.8));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    emit(ctx, "data/gui/search.png", c);
  }
}

// not.png: a red prohibition ring with a slash, transparent inside.
void prohibited(mkdata::Context& ctx) {
  Canvas c(48, 48);
  cairo_t* cr = c.cr;
  auto shape = [](cairo_t* s) {
    cairo_new_path(s);
    cairo_arc(s, 24, 24, 20, 0, 2 * M_PI);
    cairo_set_line_width(s, 5);
    cairo_stroke(s);
    cairo_move_to(s, 10, 10);
    cairo_line_to(s, 38, 38);
    cairo_set_line_width(s, 5);
    cairo_stroke(s);
  };
  dropShadow(c, 1, 1.5, 1, 0.6, [&](cairo_t* s) { cairo_set_source_rgb(s, 1, 1, 1); shape(s); });
  setColor(cr, Color::hex(0xD8281E));
  shape(cr);
  emit(ctx, "data/gui/not.png", c);
}

// lock.png: a gold padlock (34x40).
void padlock(mkdata::Context& ctx) {
  Canvas c(34, 40);
  cairo_t* cr = c.cr;
  cairo_arc(cr, 17, 15, 9, M_PI, 2 * M_PI);
  cairo_line_to(cr, 26, 19);
  cairo_move_to(cr, 8, 19);
  cairo_line_to(cr, 8, 15);
  setColor(cr, Color::hex(0x9A9A9A));
  cairo_set_line_width(cr, 4);
  cairo_stroke_preserve(cr);
  setColor(cr, Color::hex(0xD8D8D8));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  roundedRect(cr, 3, 18, 28, 20, 4);
  fillLinear(cr, 3, 18, pal::goldLight, 31, 38, pal::goldShadow, true);
  setColor(cr, pal::goldShadow.scaled(0.6));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_arc(cr, 17, 26, 3, 0, 2 * M_PI);
  cairo_move_to(cr, 15.5, 27);
  cairo_line_to(cr, 18.5, 27);
  cairo_line_to(cr, 19.2, 33);
  cairo_line_to(cr, 14.8, 33);
  cairo_close_path(cr);
  setColor(cr, Color::hex(0x3A2A0A));
  cairo_fill(cr);
  emit(ctx, "data/gui/lock.png", c);
}

// A dark panel with a crest band (no words), used by the two level-select dialogs.
void dialogGround(Canvas& c, double bandY, double bandH) {
  cairo_t* cr = c.cr;
  dropShadow(c, 2, 3, 3, 0.5, [&](cairo_t* s) { roundedRect(s, 2, 2, c.w - 5, c.h - 6, 12); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  darkPlate(cr, 2, 2, c.w - 5, c.h - 6, 12, 2.5);
  roundedRect(cr, 30, bandY, c.w - 60, bandH, 7);
  fillLinear(cr, 0, bandY, pal::lacquerRed.scaled(0.85), 0, bandY + bandH, pal::lacquerRed.scaled(0.5));
  cloudScroll(cr, 18, bandY + bandH / 2, 10, -1, pal::gold.withAlpha(0.7));
  cloudScroll(cr, c.w - 21, bandY + bandH / 2, 10, 1, pal::gold.withAlpha(0.7));
}

void okPlate(cairo_t* cr, double x, double y) {
  roundedRect(cr, x, y, 108, 28, 7);
  fillLinear(cr, x, y, pal::lacquerRed.scaled(0.95), x, y + 28, pal::lacquerRed.scaled(0.5), true);
  setColor(cr, pal::gold);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Brightens a miniature so that it still reads under the chooser's black veil at 0.7 (nine of the
// ten cells are veiled): its brightness (the mean of its channels) is stretched over the full
// range and a gamma lifts its mean to about `target`; each pixel keeps its hue.
void brightenMiniature(Canvas& c, int x0, int y0, int w, int h, double target) {
  cairo_surface_flush(c.surface);
  std::vector<double> luma;   // brightness of each pixel, as the mean of its channels
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t p = c.row(y)[x];
      luma.push_back((((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3.0);
    }
  std::vector<double> sorted = luma;
  std::sort(sorted.begin(), sorted.end());
  const double lo = sorted[sorted.size() / 50], hi = std::max(lo + 16, sorted[sorted.size() * 49 / 50]);
  auto curve = [&](double v, double g) { return 255.0 * std::pow(std::clamp((v - lo) / (hi - lo), 0.0, 1.0), g); };
  double gLo = 0.15, gHi = 1.0;
  for (int i = 0; i < 30; ++i) {
    const double g = (gLo + gHi) / 2;
    double mean = 0;
    for (double l : luma) mean += curve(l, g);
    mean /= double(luma.size());
    (mean < target ? gHi : gLo) = g;
  }
  const double g = (gLo + gHi) / 2;
  for (int y = y0; y < y0 + h; ++y) {
    uint32_t* r = c.row(y);
    for (int x = x0; x < x0 + w; ++x) {
      // Scale the pixel to its new brightness; a channel that would pass 255 turns it toward white.
      double ch[3], maxCh = 1;
      for (int k = 0; k < 3; ++k) maxCh = std::max(maxCh, ch[k] = double((r[x] >> (8 * k)) & 255));
      const double b = std::max(1.0, (ch[0] + ch[1] + ch[2]) / 3), want = curve(b, g);
      double f = want / b, t = 0;
      if (maxCh * f > 255) {
        f = 255 / maxCh;
        const double bs = b * f;
        t = bs < 255 ? std::clamp((want - bs) / (255 - bs), 0.0, 1.0) : 0.0;
      }
      uint32_t out = 0xFF000000u;
      for (int k = 0; k < 3; ++k) {
        const int v = std::clamp(int(std::lround(ch[k] * f * (1 - t) + 255 * t)), 3, 255);
        out |= uint32_t(v) << (8 * k);
      }
      r[x] = out;
    }
  }
  c.markDirty();
}

// selbkg.png: the background chooser, ten miniatures of bkg01..bkg10 at fixed places, each lifted
// well above its full-size background so that it can be told apart under the veil.
void backgroundChooser(mkdata::Context& ctx) {
  Canvas c(498, 240);
  cairo_t* cr = c.cr;
  dialogGround(c, 9, 32);
  for (int k = 0; k < 10; ++k) {
    double x = 27 + 88 * (k % 5), y = k < 5 ? 52 : 120;
    roundedRect(cr, x - 2, y - 2, 88, 68, 3);
    setColor(cr, pal::gold);
    cairo_fill(cr);
    char name[40];
    std::snprintf(name, sizeof name, "data/bgs/bkg%02d.jpg", k + 1);
    if (ctx.has(name)) {
      Canvas bg = decode(ctx.get(name));
      paintScaled(cr, bg, x, y, 84, 64);
      brightenMiniature(c, int(x), int(y), 84, 64, 135);
    } else {
      // Built before the backgrounds exist (a partial run): a dusk placeholder keeps the layout.
      verticalGradient(cr, x, y, 84, 64, {{0, pal::duskTop}, {1, pal::duskBottom.scaled(0.6)}});
    }
  }
  okPlate(cr, 194, 200);
  emit(ctx, "data/gui/selbkg.png", c);
}

// select_tiles.png: the tile-set dialog, each row showing five faces of its own set.
void tileSetDialog(mkdata::Context& ctx) {
  Canvas c(298, 330);
  cairo_t* cr = c.cr;
  dialogGround(c, 4, 20);
  // This band carries no words: a gold cord with a tile-shaped jade seal in its middle.
  cairo_move_to(cr, 44, 14.5);
  cairo_line_to(cr, 254, 14.5);
  setColor(cr, pal::gold.withAlpha(0.75));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (double x : {60.0, 96.0, 202.0, 238.0}) {
    cairo_move_to(cr, x, 10.5);
    cairo_line_to(cr, x + 4, 14.5);
    cairo_line_to(cr, x, 18.5);
    cairo_line_to(cr, x - 4, 14.5);
    cairo_close_path(cr);
    fillLinear(cr, x - 4, 10.5, pal::goldLight, x + 4, 18.5, pal::gold, true);
    setColor(cr, pal::goldShadow);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  roundedRect(cr, 136, 6, 26, 17, 3);
  fillLinear(cr, 136, 6, pal::jadeLight, 162, 23, pal::jadeDark, true);
  setColor(cr, pal::goldLight);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cloudScroll(cr, 149, 14.5, 8, 1, pal::goldLight);
  static const int rowTop[5] = {30, 82, 131, 181, 231};
  static const int faces[5] = {44, 53, 62, 78, 72};
  for (int set = 0; set < 5; ++set) {
    double y = rowTop[set];
    roundedRect(cr, 22, y, 234, 44, 5);
    setColor(cr, Color::hex(0x0E0A09).withAlpha(0.5));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) paintFace(cr, ctx, set, faces[i], 34 + 44 * i, y + 2, 0.45);
  }
  okPlate(cr, 90, 290);
  emit(ctx, "data/gui/select_tiles.png", c);
}

}  // namespace

MKDATA_GENERATOR(gui_levelselect, 60) {
  stars(ctx);
  smallTile(ctx);
  badges(ctx);
  prohibited(ctx);
  padlock(ctx);
  backgroundChooser(ctx);
  tileSetDialog(ctx);
}
