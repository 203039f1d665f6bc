// Backgrounds (data/bgs): the ten board backgrounds, the title lake scene, the title flare, the
// campaign map, the temple, the exhibition, the office, the level-select screen, the trophy cabinet,
// the ring-chamber wall and the pit behind the rings. All 800x600 design pictures in the temple-at-
// dusk look; board backgrounds stay calm and mid-dark in the middle, where the tiles lie.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "shell/campaignsteps.h"
#include "tools/mkdata/draw.h"
#include "tools/mkdata/generator.h"

namespace {

using namespace mkdata::draw;
using Stops = std::vector<std::pair<double, Color>>;

// Size of the pictures here, apart from the ring pit, and the bounds the scene helpers draw to.
// All coordinates below are in these units, with y growing downward.
constexpr int W = 800, H = 600;

// ---- scene elements ---------------------------------------------------------------------------

void sky(cairo_t* cr, const Stops& stops, double h = H) { verticalGradient(cr, 0, 0, W, h, stops); }

// A mountain ridge: a jagged silhouette from y = base with peaks up to base - height.
void ridge(cairo_t* cr, Rng& rng, double base, double height, Color c, double roughness = 0.5, double bottom = H) {
  cairo_move_to(cr, 0, bottom);
  // The skyline starts between 20 and 60 percent of the way up the band, so with base 420 and
  // height 120 it enters the picture somewhere between y 348 and 396.
  double y = base - height * rng.range(0.2, 0.6);
  cairo_line_to(cr, 0, y);
  // Running one step past the right edge, to x 820, keeps the slanted closing side from (820, y)
  // to (800, bottom) out of the picture.
  for (double x = 0; x <= W + 20; x += 20) {
    // A random walk: each step depends on the last height, which gives connected slopes instead of
    // loose spikes. With height 120 and roughness 0.5 a step is at most 21 units up or down.
    y += rng.range(-1, 1) * height * roughness * 0.35;
    // The clamp holds the walk between base - height and base, so callers can rely on where a
    // ridge may reach when they layer others in front of it.
    y = std::clamp(y, base - height, base);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, W, bottom);
  cairo_close_path(cr);
  setColor(cr, c);
  cairo_fill(cr);
}

// Smooth rolling hills through a few control points.
void hills(cairo_t* cr, Rng& rng, double base, double amp, Color c, double bottom = H) {
  cairo_move_to(cr, 0, bottom);
  double px = 0, py = base - rng.range(0, amp);
  cairo_line_to(cr, px, py);
  // Each hill is 120 to 220 wide, so the last point lands at or beyond x 800 and the closing side
  // down to W + 10 stays outside the picture.
  while (px < W) {
    double nx = px + rng.range(120, 220), ny = base - rng.range(0, amp);
    // Both control points sit at the middle x, one at the height of each end. The curve is
    // therefore level at every joint and neighbouring hills meet without a kink.
    cairo_curve_to(cr, px + (nx - px) / 2, py, px + (nx - px) / 2, ny, nx, ny);
    px = nx;
    py = ny;
  }
  cairo_line_to(cr, W + 10, bottom);
  cairo_close_path(cr);
  setColor(cr, c);
  cairo_fill(cr);
}

// A pagoda silhouette of `tiers` roofs standing on (cx, base).
void pagoda(cairo_t* cr, double cx, double base, double w, int tiers, Color c, Color windows = {0, 0, 0, 0}) {
  // The y value climbs as the tower is built: each pass moves it up by one wall and one roof, and
  // the spire then stands on whatever height is left.
  double y = base;
  double tierH = w * 0.42;
  for (int t = 0; t < tiers; ++t) {
    // Width shrinks by 13 percent of the base width per tier while the tier height stays fixed.
    // For w = 120 the widths are 120, 104.4, 88.8 and so on. At the ninth tier the factor turns
    // negative, so eight tiers is the limit.
    double bw = w * (1.0 - t * 0.13);
    // Wall.
    cairo_rectangle(cr, cx - bw * 0.32, y - tierH * 0.75, bw * 0.64, tierH * 0.75);
    setColor(cr, c);
    cairo_fill(cr);
    // The default colour has alpha 0, which stands for no windows; otherwise each wall gets three.
    if (windows.a > 0) {
      for (int k = -1; k <= 1; ++k) {
        cairo_rectangle(cr, cx + k * bw * 0.16 - bw * 0.04, y - tierH * 0.55, bw * 0.08, tierH * 0.3);
        setColor(cr, windows);
        cairo_fill(cr);
      }
    }
    y -= tierH * 0.75;
    // Roof with upturned eaves.
    double rw = bw * 0.62;
    cairo_move_to(cr, cx - rw, y + 2);
    cairo_curve_to(cr, cx - rw * 0.8, y - 2, cx - rw * 0.5, y - tierH * 0.1, cx - rw * 0.35, y - tierH * 0.3);
    cairo_line_to(cr, cx + rw * 0.35, y - tierH * 0.3);
    cairo_curve_to(cr, cx + rw * 0.5, y - tierH * 0.1, cx + rw * 0.8, y - 2, cx + rw, y + 2);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
    y -= tierH * 0.3;
  }
  // Spire.
  cairo_rectangle(cr, cx - 1.5, y - w * 0.35, 3, w * 0.35);
  setColor(cr, c);
  cairo_fill(cr);
}

// A pine: a trunk and layered flat clouds of needles.
void pine(cairo_t* cr, Rng& rng, double x, double base, double h, Color c) {
  // The trunk is an outline of two nearly parallel curves, wider at the foot than at the top, so
  // its bend and thickness both grow with h.
  cairo_move_to(cr, x - h * 0.03, base);
  cairo_curve_to(cr, x - h * 0.02, base - h * 0.5, x + h * 0.08, base - h * 0.7, x + h * 0.02, base - h);
  cairo_line_to(cr, x + h * 0.05, base - h);
  cairo_curve_to(cr, x + h * 0.12, base - h * 0.7, x + h * 0.03, base - h * 0.5, x + h * 0.04, base);
  cairo_close_path(cr);
  setColor(cr, c);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    // The five clouds sit at 45, 58, 71, 84 and 97 percent of the height and get narrower upward.
    // For h = 260 on base 600 their centres run from y 483 to about 348.
    double ly = base - h * (0.45 + i * 0.13);
    double lx = x + rng.range(-0.25, 0.25) * h;
    double lw = h * rng.range(0.22, 0.38) * (1.0 - i * 0.1);
    // Cairo transforms a path as it is built, so the unit circle becomes a flat ellipse here and
    // keeps that shape after the restore. The same idiom is used for the other ellipses below.
    cairo_save(cr);
    cairo_translate(cr, lx, ly);
    cairo_scale(cr, lw, lw * 0.28);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, c);
    cairo_fill(cr);
  }
}

// A hanging red lantern with a warm glow.
void lantern(cairo_t* cr, double x, double y, double r, double glowAlpha = 0.5) {
  glow(cr, x, y, r * 4, Color::hex(0xFFB050, glowAlpha));
  cairo_move_to(cr, x, y - r * 3);
  cairo_line_to(cr, x, y - r);
  setColor(cr, Color::hex(0x2A1A12));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The scale must be undone before the gradient is set: a pattern is tied to the transformation
  // in force at cairo_set_source, and this one is given in picture units.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, r * 1.0, r * 1.15);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  // The inner circle is shifted up and to the left, which puts the bright spot there and makes the
  // flat ellipse look round.
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r * 1.2);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.75, 0.4);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.85, 0.2, 0.12);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.06, 0.05);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this gives up the local one; leaving it
  // out would leak a pattern per lantern.
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, x - r * 0.45, y - r * 1.22, r * 0.9, r * 0.2);
  cairo_rectangle(cr, x - r * 0.45, y + r * 1.02, r * 0.9, r * 0.2);
  setColor(cr, pal::gold);
  cairo_fill(cr);
}

// A flowering branch reaching in from the edge at (x, y) in direction dir (+1 right, -1 left).
void blossomBranch(cairo_t* cr, Rng& rng, double x, double y, int dir, double len, Color wood, Color bloom) {
  // The branch is a recursive lambda, held in a std::function so that it can call itself. From
  // depth 4 down to 0 it draws 1 + 2 + 4 + 8 + 16 = 31 twigs, thinning from 7.4 to 1 unit.
  std::function<void(double, double, double, double, int)> grow = [&](double x0, double y0, double a, double l, int depth) {
    // Only the x part is multiplied by dir, so a branch from the right edge is mirrored sideways
    // and still bends up and down by the same rules.
    double x1 = x0 + std::cos(a) * l * dir, y1 = y0 + std::sin(a) * l;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, wood);
    cairo_set_line_width(cr, 1 + depth * 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (depth > 0) {
      // A negative angle points up because y grows downward, so the first child turns up and the
      // second turns down. Both are shorter than their parent, which keeps the branch compact.
      grow(x1, y1, a + rng.range(-0.6, -0.1), l * 0.7, depth - 1);
      grow(x1, y1, a + rng.range(0.1, 0.6), l * 0.65, depth - 1);
    }
    // Blooms grow at the ends of the two thinnest levels: 8 + 16 ends with four dots each make 96
    // per branch.
    if (depth <= 1)
      for (int k = 0; k < 4; ++k) {
        double bx = x1 + rng.range(-8, 8), by = y1 + rng.range(-8, 8);
        cairo_arc(cr, bx, by, rng.range(2, 4), 0, 2 * M_PI);
        setColor(cr, bloom.withAlpha(rng.range(0.6, 0.95)));
        cairo_fill(cr);
      }
  };
  grow(x, y, 0.1, len, 4);
}

// Draws one stalk, from below the bottom edge to above the top so that neither end shows, with
// joints at uneven gaps and a leaf at about half of them.
void bamboo(cairo_t* cr, Rng& rng, double x, double w, Color c, double top = -10) {
  double lean = rng.range(-20, 20);
  cairo_move_to(cr, x, H + 5);
  cairo_line_to(cr, x + lean, top);
  setColor(cr, c);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
  for (double y = H - rng.range(20, 60); y > top; y -= rng.range(50, 80)) {
    // The stalk leans, so a joint's x is found from how far up it lies. At y 295 with top -10, t
    // is 305 / 610 = 0.5 and the joint is shifted by half the lean.
    double t = (H - y) / (H - top);
    double nx = x + lean * t;
    cairo_move_to(cr, nx - w * 0.7, y);
    cairo_line_to(cr, nx + w * 0.7, y);
    setColor(cr, c.scaled(0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (rng.uniform() < 0.5) {
      int d = rng.uniform() < 0.5 ? -1 : 1;
      // The leaf goes out 45 units to the side d and returns along a lower curve, giving a thin
      // closed blade that starts and ends on the stalk.
      cairo_move_to(cr, nx, y);
      cairo_curve_to(cr, nx + d * 15, y - 5, nx + d * 30, y + 2, nx + d * 45, y + 10);
      cairo_curve_to(cr, nx + d * 30, y + 6, nx + d * 15, y + 4, nx, y);
      setColor(cr, c.scaled(1.1));
      cairo_fill(cr);
    }
  }
}

// The halo reaches four times the radius and is painted first, so the disc on top keeps a hard
// edge and its full colour.
void moon(cairo_t* cr, double x, double y, double r, Color c) {
  glow(cr, x, y, r * 4, c.withAlpha(0.35));
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  setColor(cr, c);
  cairo_fill(cr);
}

// Scatters n faint dots between the top and maxY. Call it straight after the sky: scenery painted
// later then hides the stars behind it.
void stars(cairo_t* cr, Rng& rng, int n, double maxY) {
  for (int i = 0; i < n; ++i) {
    cairo_arc(cr, rng.range(0, W), rng.range(0, maxY), rng.range(0.4, 1.2), 0, 2 * M_PI);
    setColor(cr, Color::hex(0xFFF4D8, rng.range(0.3, 0.8)));
    cairo_fill(cr);
  }
}

// A full-width band whose peak in the middle is the alpha of c itself. Both ends use the same
// colour at alpha 0, so the band fades out without a visible edge.
void mistBand(cairo_t* cr, double y, double h, Color c) {
  verticalGradient(cr, 0, y, W, h, {{0, c.withAlpha(0)}, {0.5, c}, {1, c.withAlpha(0)}});
}

// Calms the middle of a board background: a soft darkening veil where the tiles lie, and a gentle
// vignette at the corners.
void calmCentre(cairo_t* cr, Color veil, double strength) {
  // The stops run from radius 60 to 420: full strength up to 60, half at 60 + 0.7 * 360 = 312,
  // nothing from 420 on. Since the last stop has alpha 0, painting the whole canvas leaves the
  // outer area untouched.
  cairo_pattern_t* p = cairo_pattern_create_radial(400, 310, 60, 400, 310, 420);
  cairo_pattern_add_color_stop_rgba(p, 0, veil.r, veil.g, veil.b, strength);
  cairo_pattern_add_color_stop_rgba(p, 0.7, veil.r, veil.g, veil.b, strength * 0.5);
  cairo_pattern_add_color_stop_rgba(p, 1, veil.r, veil.g, veil.b, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // The vignette begins at radius 330. A corner lies 500 from the centre, 170 of the 230 units
  // along, so it is darkened by about 0.33, not by the full 0.45.
  p = cairo_pattern_create_radial(400, 300, 330, 400, 300, 560);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.04, 0.03, 0.03, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.04, 0.03, 0.03, 0.45);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

// Paints an opaque body of water from top to the lower edge and then streaks of light on it. It
// covers whatever was drawn there before, so shores, boats and reflections have to come later.
void water(cairo_t* cr, Rng& rng, double top, Color deep, Color shine) {
  verticalGradient(cr, 0, top, W, H - top, {{0, deep.scaled(1.3)}, {1, deep.scaled(0.6)}});
  for (int i = 0; i < 160; ++i) {
    // The power crowds the streaks toward the far shore: a draw of 0.5 lands about a third of the
    // way down. Together with the length, which doubles 200 units below the top, this gives the
    // surface depth.
    double y = top + std::pow(rng.uniform(), 1.6) * (H - top);
    // Starting up to 50 units left of the picture lets streaks run in across the left edge, so
    // that side is not barer than the rest.
    double x = rng.range(-50, W);
    double len = rng.range(20, 90) * (1 + (y - top) / 200);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + len, y);
    setColor(cr, shine.withAlpha(rng.range(0.05, 0.25)));
    cairo_set_line_width(cr, rng.range(0.8, 2.0));
    cairo_stroke(cr);
  }
}

// A paifang gate (pillars and two roofs) standing on (cx, base).
void gate(cairo_t* cr, double cx, double base, double w, Color c) {
  double h = w * 0.8;
  // Both pillars and the crossbeam are collected in one path and filled once, so their overlaps
  // are not painted twice.
  for (double k : {-0.42, 0.42}) {
    cairo_rectangle(cr, cx + k * w - w * 0.04, base - h, w * 0.08, h);
  }
  cairo_rectangle(cr, cx - w * 0.5, base - h * 0.78, w, w * 0.05);
  setColor(cr, c);
  cairo_fill(cr);
  for (int t = 0; t < 2; ++t) {
    // The upper roof starts 0.12 w above the lower one, which is 0.1 w high, leaving a narrow gap.
    // For w = 300 on base 520 the roofs start at y 280 and 244. Both use the colour set for the
    // pillars.
    double y = base - h - t * w * 0.12;
    double rw = w * (0.62 - t * 0.15);
    cairo_move_to(cr, cx - rw, y);
    cairo_curve_to(cr, cx - rw * 0.8, y - w * 0.04, cx - rw * 0.6, y - w * 0.08, cx - rw * 0.5, y - w * 0.1);
    cairo_line_to(cr, cx + rw * 0.5, y - w * 0.1);
    cairo_curve_to(cr, cx + rw * 0.6, y - w * 0.08, cx + rw * 0.8, y - w * 0.04, cx + rw, y);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

// Paper grain over the whole picture.
void grain(Canvas& c, double amount, uint64_t seed) { noise(c, amount, seed); }

// Lattice of a carved screen, used as a wall pattern.
void lattice(cairo_t* cr, double x, double y, double w, double h, double step, Color c, double lw) {
  // The clip cuts off whatever sticks out of the rectangle. It has to be undone by the matching
  // restore, or everything drawn later would be cut to this area too.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  setColor(cr, c);
  cairo_set_line_width(cr, lw);
  for (double u = x; u <= x + w; u += step) {
    cairo_move_to(cr, u, y);
    cairo_line_to(cr, u, y + h);
  }
  for (double v = y; v <= y + h; v += step) {
    cairo_move_to(cr, x, v);
    cairo_line_to(cr, x + w, v);
  }
  // All bars go into one stroke, so a translucent colour, as on the level-select screen, does not
  // get denser where they cross.
  cairo_stroke(cr);
  // Small squares at every second crossing.
  for (double u = x + step; u < x + w; u += step * 2)
    for (double v = y + step; v < y + h; v += step * 2) {
      // The square is centred on a crossing, and its side is half a step.
      cairo_rectangle(cr, u - step * 0.25, v - step * 0.25, step * 0.5, step * 0.5);
      cairo_stroke(cr);
    }
  cairo_restore(cr);
}

// Red lacquer columns at both sides of an interior.
void columns(cairo_t* cr, std::initializer_list<double> xs, double w) {
  for (double x : xs) {
    // The shaft runs the full height, bright on the left and dark on the right, which makes it
    // look round. Callers that paint a floor afterwards decide where the column seems to stand.
    cairo_rectangle(cr, x, 0, w, H);
    fillLinear(cr, x, 0, pal::lacquerRed.scaled(1.3), x + w, 0, pal::lacquerRed.scaled(0.45));
    cairo_rectangle(cr, x - 4, H - 40, w + 8, 40);
    setColor(cr, pal::lacquerBlack.scaled(1.5));
    cairo_fill(cr);
    cairo_rectangle(cr, x - 3, 60, w + 6, 8);
    setColor(cr, pal::gold.scaled(0.8));
    cairo_fill(cr);
  }
}

// ---- board backgrounds --------------------------------------------------------------------------

Canvas bkg(int k) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  // Each board has its own seed, so its picture repeats from run to run. Draws are taken in order:
  // adding or removing one changes the scenery after it on that board, but not on the others.
  Rng rng(100 + k);
  // Numbers 1 to 9 have their own case and 10 takes the default, as would any other number. Within
  // a case the order of calls is back to front, since later paint covers earlier paint.
  switch (k) {
    case 1: {  // moonlit pagoda courtyard
      sky(cr, {{0, Color::hex(0x141A33)}, {0.6, Color::hex(0x2C2A4A)}, {1, Color::hex(0x3A3350)}});
      stars(cr, rng, 120, 300);
      moon(cr, 640, 110, 38, Color::hex(0xF4EBD6));
      ridge(cr, rng, 420, 120, Color::hex(0x24223A));
      pagoda(cr, 120, 470, 120, 5, Color::hex(0x17151F), Color::hex(0xFFB050, 0.7));
      pagoda(cr, 700, 480, 90, 4, Color::hex(0x17151F), Color::hex(0xFFB050, 0.6));
      // The courtyard starts at y 470 and is painted after the towers, so it hides the lowest 10
      // units of the right one, whose base is 480.
      cairo_rectangle(cr, 0, 470, W, 130);
      fillLinear(cr, 0, 470, Color::hex(0x2A2530), 0, 600, Color::hex(0x15121A));
      lantern(cr, 40, 200, 14);
      lantern(cr, 760, 230, 14);
      calmCentre(cr, Color::hex(0x141224), 0.45);
      break;
    }
    case 2: {  // mountain monastery at dusk
      sky(cr, {{0, pal::duskTop}, {0.55, Color::hex(0x7A4A5A)}, {1, pal::duskBottom}});
      // Each nearer ridge has a lower base and a darker colour and covers the foot of the one
      // behind it, which gives the distance.
      ridge(cr, rng, 330, 180, Color::hex(0x5A3A52), 0.8);
      ridge(cr, rng, 420, 140, Color::hex(0x3E2A40), 0.7);
      pagoda(cr, 660, 300, 70, 3, Color::hex(0x2A1C2C), Color::hex(0xFFC060, 0.7));
      ridge(cr, rng, 520, 120, Color::hex(0x241822), 0.6);
      pine(cr, rng, 60, 600, 260, Color::hex(0x160F16));
      pine(cr, rng, 760, 600, 220, Color::hex(0x160F16));
      mistBand(cr, 430, 80, Color::hex(0xD9825B, 0.25));
      calmCentre(cr, Color::hex(0x2A1A28), 0.4);
      break;
    }
    case 3: {  // bamboo grove
      sky(cr, {{0, Color::hex(0x1E3A2E)}, {1, Color::hex(0x0E2018)}});
      glow(cr, 400, 120, 420, Color::hex(0x9FD8A8, 0.25));
      for (int i = 0; i < 24; ++i) bamboo(cr, rng, rng.range(0, W), rng.range(8, 14), Color::hex(0x2E5A3C).scaled(rng.range(0.7, 1.1)));
      for (int i = 0; i < 10; ++i) {
        // The thicker, brighter stalks are split five and five between the outer 170 units on each
        // side, so the middle keeps just the thin ones.
        double x = i < 5 ? rng.range(0, 170) : rng.range(630, 800);
        bamboo(cr, rng, x, rng.range(16, 24), Color::hex(0x3E7A4A).scaled(rng.range(0.8, 1.2)));
      }
      calmCentre(cr, Color::hex(0x0C1E14), 0.55);
      break;
    }
    case 4: {  // red lacquer hall interior
      cairo_set_source_rgb(cr, 0.2, 0.07, 0.05);
      cairo_paint(cr);
      lattice(cr, 120, 40, 560, 420, 28, Color::hex(0x4A1A12), 3);
      columns(cr, {40, 700}, 60);
      // The floor is painted over the columns, so they seem to stand at y 470.
      cairo_rectangle(cr, 0, 470, W, 130);
      fillLinear(cr, 0, 470, Color::hex(0x3A1E14), 0, 600, Color::hex(0x1B1008));
      for (double x : {170.0, 400.0, 630.0}) lantern(cr, x, 70, 18, 0.45);
      calmCentre(cr, Color::hex(0x220C08), 0.5);
      break;
    }
    case 5: {  // lotus pond
      sky(cr, {{0, Color::hex(0x1B2E3A)}, {1, Color::hex(0x24404A)}}, 200);
      // The water starts at 160, inside the 200 units of sky, so no unpainted strip can appear
      // between them.
      water(cr, rng, 160, Color::hex(0x1C3A44), Color::hex(0xBFE0E0));
      for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, W), y = rng.range(190, 600);
        // Pads that would fall among the tiles are dropped, not moved, so fewer than 26 may
        // appear. Below y 520 they are allowed across the full width.
        if (x > 170 && x < 630 && y < 520) continue;
        // Pads grow toward the viewer: the factor is about 0.92 at y 190 and 1.6 at y 600.
        double r = rng.range(14, 34) * (0.6 + y / 600);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, r, r * 0.45);
        // The arc leaves out 0.4 of a radian, and the line to the centre turns that gap into the
        // pad's notch.
        cairo_arc(cr, 0, 0, 1, 0.3, 2 * M_PI - 0.1);
        cairo_line_to(cr, 0, 0);
        cairo_restore(cr);
        setColor(cr, Color::hex(0x3F7A48).scaled(rng.range(0.7, 1.1)));
        cairo_fill(cr);
        if (rng.uniform() < 0.35) {
          for (int p = 0; p < 6; ++p) {
            // Six petals fan out from -0.875 to +0.875 radians around the vertical, 0.35 apart.
            double a = -M_PI / 2 + (p - 2.5) * 0.35;
            cairo_save(cr);
            cairo_translate(cr, x, y - r * 0.3);
            cairo_rotate(cr, a + M_PI / 2);
            cairo_scale(cr, r * 0.18, r * 0.5);
            // The circle is centred one radius above the origin, so every petal touches the origin
            // with its lower end and turns about that point.
            cairo_arc(cr, 0, -1, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            setColor(cr, Color::hex(0xE8A0B0, 0.9));
            cairo_fill(cr);
          }
        }
      }
      // The far bank has to follow the water, which would otherwise cover all of it below y 160.
      // Its own bottom at 200 keeps the silhouette from filling the pond.
      ridge(cr, rng, 180, 60, Color::hex(0x14262C), 0.5, 200);
      calmCentre(cr, Color::hex(0x0E1E24), 0.45);
      break;
    }
    case 6: {  // stone garden with lanterns
      verticalGradient(cr, 0, 0, W, H, {{0, Color::hex(0x3A3A38)}, {1, Color::hex(0x2A2824)}});
      // Raked gravel.
      for (int i = 0; i < 60; ++i) {
        double y = 40 + i * 10;
        cairo_move_to(cr, 0, y);
        // Each furrow is a sine of height 3 sampled every 40 units. The phase moves 0.3 per line,
        // so the waves drift sideways from row to row instead of stacking up.
        for (double x = 0; x <= W; x += 40) cairo_line_to(cr, x, y + std::sin(x / 60.0 + i * 0.3) * 3);
        setColor(cr, Color::hex(0x56544E, 0.6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      }
      for (int i = 0; i < 7; ++i) {
        // Odd stones go to the right margin and even ones to the left, leaving the middle free for
        // the tiles.
        double x = i % 2 ? rng.range(660, 780) : rng.range(20, 140), y = rng.range(80, 560);
        double r = rng.range(25, 55);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, r, r * 0.6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        fillLinear(cr, x - r, y - r, Color::hex(0x7A766C), x + r, y + r, Color::hex(0x2E2C28));
      }
      for (double x : {90.0, 710.0}) {
        // Stone lantern.
        cairo_rectangle(cr, x - 8, 260, 16, 120);
        cairo_rectangle(cr, x - 30, 220, 60, 14);
        cairo_rectangle(cr, x - 20, 234, 40, 30);
        setColor(cr, Color::hex(0x6E6A60));
        cairo_fill(cr);
        cairo_rectangle(cr, x - 12, 240, 24, 18);
        setColor(cr, Color::hex(0xFFC060));
        cairo_fill(cr);
        // The glow comes last, so that its light also falls on the stone around the window.
        glow(cr, x, 249, 70, Color::hex(0xFFB050, 0.35));
      }
      calmCentre(cr, Color::hex(0x1E1C1A), 0.45);
      break;
    }
    case 7: {  // misty river with junks
      sky(cr, {{0, Color::hex(0x4A5A6A)}, {1, Color::hex(0x8A9AA0)}}, 330);
      // Both ridges are filled down to 330 while the water starts at 320, so their flat lower edge
      // is covered.
      ridge(cr, rng, 260, 150, Color::hex(0x6A7A86), 0.9, 330);
      ridge(cr, rng, 310, 110, Color::hex(0x4E5E6A), 0.9, 330);
      water(cr, rng, 320, Color::hex(0x3A4A56), Color::hex(0xDDE6EA));
      // Each boat is a position and a scale that multiplies its measures; the one highest in the
      // picture is the smallest and so looks farthest away.
      for (auto [x, y, s] : {std::tuple{110.0, 420.0, 1.0}, {680.0, 380.0, 0.7}, {610.0, 500.0, 1.2}}) {
        cairo_move_to(cr, x - 50 * s, y);
        cairo_line_to(cr, x + 50 * s, y);
        cairo_line_to(cr, x + 35 * s, y + 14 * s);
        cairo_line_to(cr, x - 38 * s, y + 14 * s);
        cairo_close_path(cr);
        setColor(cr, Color::hex(0x24201C));
        cairo_fill(cr);
        // The step of 2 gives m = -1 and +1, two sails set 12 scaled units either side of the
        // middle.
        for (int m = -1; m <= 1; m += 2) {
          cairo_move_to(cr, x + m * 12 * s, y);
          cairo_line_to(cr, x + m * 12 * s, y - 70 * s);
          cairo_line_to(cr, x + m * 12 * s + 28 * s, y - 20 * s);
          cairo_close_path(cr);
          setColor(cr, Color::hex(0x6A3A2A, 0.9));
          cairo_fill(cr);
        }
      }
      mistBand(cr, 280, 120, Color::hex(0xD8E0E4, 0.45));
      calmCentre(cr, Color::hex(0x26303A), 0.5);
      break;
    }
    case 8: {  // cherry blossoms over a gate
      sky(cr, {{0, Color::hex(0x3A2A48)}, {0.7, Color::hex(0x8A5A78)}, {1, Color::hex(0xC88A8A)}});
      hills(cr, rng, 470, 60, Color::hex(0x3A2A3A));
      gate(cr, 400, 520, 300, Color::hex(0x6E1A16));
      // The ground starts exactly at the gate's base, y 520, and covers the hills below it.
      cairo_rectangle(cr, 0, 520, W, 80);
      setColor(cr, Color::hex(0x2A1E26));
      cairo_fill(cr);
      // The two branches enter from opposite edges, so the second gets dir -1 to grow inward.
      blossomBranch(cr, rng, 0, 60, 1, 130, Color::hex(0x2A1A1A), Color::hex(0xF4B8C8));
      blossomBranch(cr, rng, 800, 110, -1, 120, Color::hex(0x2A1A1A), Color::hex(0xF4B8C8));
      for (int i = 0; i < 80; ++i) {
        cairo_arc(cr, rng.range(0, W), rng.range(0, H), rng.range(1.5, 3), 0, 2 * M_PI);
        setColor(cr, Color::hex(0xF8C8D4, rng.range(0.3, 0.7)));
        cairo_fill(cr);
      }
      calmCentre(cr, Color::hex(0x2A1C2A), 0.5);
      break;
    }
    case 9: {  // jade-green silk pattern
      verticalGradient(cr, 0, 0, W, H, {{0, Color::hex(0x1E5A44)}, {1, Color::hex(0x123A2C)}});
      setColor(cr, Color::hex(0x6FBF98, 0.18));
      cairo_set_line_width(cr, 2);
      // The grid is larger than the picture (the last column is at x 816 or more, the last row at
      // y 598), so the half-step shift of odd rows leaves no bare strip at the right.
      for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 18; ++i) {
          double cx = i * 48 + (j % 2) * 24, cy = j * 46;
          cairo_arc(cr, cx, cy, 18, 0, 2 * M_PI);
          cairo_stroke(cr);
          cairo_arc(cr, cx, cy, 8, 0, 2 * M_PI);
          cairo_stroke(cr);
        }
      // The fine threads are gathered into one path and stroked in a single pass at 2.5 percent
      // white, which leaves a sheen instead of visible lines.
      for (int i = 0; i < W; i += 3) {
        cairo_move_to(cr, i, 0);
        cairo_line_to(cr, i, H);
      }
      setColor(cr, Color::hex(0xFFFFFF, 0.025));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      calmCentre(cr, Color::hex(0x0E2A20), 0.45);
      break;
    }
    default: {  // temple roof line at sunrise
      sky(cr, {{0, Color::hex(0x2C3A5A)}, {0.5, Color::hex(0xB07A6A)}, {1, Color::hex(0xF2B070)}});
      glow(cr, 400, 420, 300, Color::hex(0xFFE0A0, 0.5));
      // The sun spans y 380 to 480 and the ridge painted next rises from 470, so the sun appears
      // to be coming up behind it.
      cairo_arc(cr, 400, 430, 50, 0, 2 * M_PI);
      setColor(cr, Color::hex(0xFFE4B0));
      cairo_fill(cr);
      ridge(cr, rng, 470, 90, Color::hex(0x6A4A5A), 0.6);
      pagoda(cr, 610, 440, 46, 4, Color::hex(0x4A3040));
      // Two temple halls in the lower corners: roof slope, upturned eave, dark wall with columns.
      for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        // The second hall is drawn mirrored: x = 0 becomes the right edge and grows leftward. The
        // loop body can then be the same for both sides, with just the size differing.
        if (side) {
          cairo_translate(cr, W, 0);
          cairo_scale(cr, -1, 1);
        }
        const double inner = side ? 230 : 260, top = side ? 480 : 455;
        cairo_rectangle(cr, 0, top + 78, inner + 40, H - top - 78);
        setColor(cr, Color::hex(0x1E1418));
        cairo_fill(cr);
        for (double x = 20; x < inner + 30; x += 70) {
          cairo_rectangle(cr, x, top + 78, 10, H - top - 78);
          setColor(cr, pal::lacquerRed.scaled(0.55));
          cairo_fill(cr);
        }
        cairo_move_to(cr, 0, top);
        cairo_line_to(cr, inner, top);
        cairo_line_to(cr, inner + 50, top + 68);
        cairo_line_to(cr, inner + 70, top + 52);
        cairo_line_to(cr, inner + 62, top + 80);
        cairo_line_to(cr, 0, top + 80);
        cairo_close_path(cr);
        fillLinear(cr, 0, top, Color::hex(0x3A2A34), 0, top + 80, Color::hex(0x1E1418));
        for (double y = top + 10; y < top + 78; y += 10) {
          cairo_move_to(cr, 0, y);
          // The roof edge moves 50 units outward over a drop of 68, so each tile row ends on that
          // edge: at 34 below the top it is 25 longer than the ridge line.
          cairo_line_to(cr, inner + (y - top) * 50 / 68, y);
          setColor(cr, Color::hex(0x140C10, 0.6));
          cairo_set_line_width(cr, 1.2);
          cairo_stroke(cr);
        }
        cairo_move_to(cr, 0, top);
        cairo_line_to(cr, inner, top);
        setColor(cr, pal::gold.scaled(0.6));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        lantern(cr, inner - 10, top + 110, 12, 0.35);
        // This also ends the mirroring; without it the birds and the veil would be drawn flipped.
        cairo_restore(cr);
      }
      for (int i = 0; i < 5; ++i) {  // birds
        double x = 330 + i * 28 + rng.range(-8, 8), y = 210 + rng.range(-20, 20);
        cairo_move_to(cr, x - 7, y - 2);
        cairo_curve_to(cr, x - 3, y - 5, x - 1, y - 3, x, y);
        cairo_curve_to(cr, x + 1, y - 3, x + 3, y - 5, x + 7, y - 2);
        setColor(cr, Color::hex(0x3A2A36, 0.8));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
      }
      calmCentre(cr, Color::hex(0x3A2A36), 0.35);
      break;
    }
  }
  // The grain has a seed of its own, so changes to the scenery leave its pattern alone, and it
  // goes over the veil as well as the picture.
  grain(c, 0.035, 500 + k);
  return c;
}

// ---- other scenes -------------------------------------------------------------------------------

Canvas titleScene() {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  Rng rng(7);
  sky(cr, {{0, Color::hex(0x1E2244)}, {0.45, pal::duskTop}, {0.8, Color::hex(0xB0685A)}, {1, pal::duskBottom}}, 372);
  stars(cr, rng, 60, 160);
  glow(cr, 560, 330, 220, Color::hex(0xFFD0A0, 0.4));
  // The sky and both ridges end at 372 and the water starts at 370, so the two overlap slightly
  // and no gap shows at the shore.
  ridge(cr, rng, 300, 130, Color::hex(0x4A3550), 0.8, 372);
  ridge(cr, rng, 350, 90, Color::hex(0x2E2238), 0.7, 372);
  pagoda(cr, 600, 372, 80, 5, Color::hex(0x1A1320), Color::hex(0xFFC060, 0.8));
  pine(cr, rng, 210, 372, 120, Color::hex(0x150F18));
  // The lake from y 370 down (the title ripples these rows sideways).
  water(cr, rng, 370, Color::hex(0x2A2A48), Color::hex(0xFFD8B0));
  // Reflection of the sky glow and the pagoda.
  glow(cr, 560, 380, 160, Color::hex(0xFFC890, 0.25));
  cairo_save(cr);
  // These two calls map y to 744 - y, which mirrors about the shore line at 372: a point of the
  // tower at y 272 appears at 472. The copy has no lit windows and is mostly transparent.
  cairo_translate(cr, 0, 744);
  cairo_scale(cr, 1, -1);
  pagoda(cr, 600, 372, 80, 5, Color::hex(0x1A1320, 0.35));
  cairo_restore(cr);
  grain(c, 0.03, 77);
  return c;
}

// The title flare, added onto the scene with the light blend while it turns up to about 5 degrees
// about its top-left corner. Its rectangle must never show: the picture is pure black (adds
// nothing) at every edge and fades smoothly into it, wide enough at the top and right for the turn.
Canvas flare() {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  Rng rng(9);
  const double ox = 500, oy = 40;
  // Rays from the upper area, fading with distance.
  for (int i = 0; i < 14; ++i) {
    // The 14 rays are spaced 0.19 radians apart from 0.25 to 2.72, so they fan out from lower
    // right to lower left of the source.
    double a = 0.25 + i * 0.19 + rng.range(-0.05, 0.05);
    double w = rng.range(0.03, 0.08);
    cairo_move_to(cr, ox, oy);
    cairo_line_to(cr, ox + std::cos(a - w) * 700, oy + std::sin(a - w) * 700);
    cairo_line_to(cr, ox + std::cos(a + w) * 700, oy + std::sin(a + w) * 700);
    cairo_close_path(cr);
    // The light is gone at radius 560 while the triangles reach about 700, so their straight outer
    // ends never show.
    cairo_pattern_t* p = cairo_pattern_create_radial(ox, oy, 0, ox, oy, 560);
    double v = rng.range(0.2, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.85, v);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.85, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  glow(cr, ox, oy + 10, 300, Color::hex(0xFFF4E0, 0.8));
  glow(cr, 400, 170, 40, Color::hex(0xFFFFFF, 0.25));
  glow(cr, 320, 280, 25, Color::hex(0xFFFFFF, 0.2));
  // Fade to pure black toward every edge (widest at the top and right, which the turn exposes).
  auto ramp = [](double d, double m) {
    // A smooth step: 0 at or below d = 0, 1 from d = m on, with no slope at either end. For d = 55
    // and m = 110 it gives 0.5.
    double t = std::clamp(d / m, 0.0, 1.0);
    return t * t * (3 - 2 * t);
  };
  for (int y = 0; y < H; ++y) {
    uint32_t* r = c.row(y);
    // The offsets make rows 0 to 2 and 597 to 599 fully black, and the next line does the same for
    // the columns. Multiplying the factors lets the corners fade in both directions.
    double fy = ramp(y - 2, 110) * ramp(H - 3 - y, 70);
    for (int x = 0; x < W; ++x) {
      double f = fy * ramp(x - 2, 70) * ramp(W - 3 - x, 130);
      uint32_t px = r[x];
      // Each colour channel is scaled in place and rounded down. The factor never exceeds 1, so a
      // channel cannot spill into its neighbour, and alpha is written as 255 regardless of what
      // was there.
      auto ch = [&](int sh) { return static_cast<uint32_t>(((px >> sh) & 255) * f) << sh; };
      r[x] = 0xFF000000u | ch(16) | ch(8) | ch(0);
    }
  }
  // Pixels were changed directly in memory, so Cairo must be told before the surface is used
  // again.
  c.markDirty();
  return c;
}

Canvas questMap() {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  Rng rng(11);
  // Old paper on a dark desk.
  cairo_set_source_rgb(cr, 0.16, 0.1, 0.07);
  cairo_paint(cr);
  roundedRect(cr, 8, 8, 784, 584, 10);
  fillLinear(cr, 0, 0, pal::parchmentLight, 800, 600, pal::parchmentDark);
  // Landscape inside the map area (117,84)-(552,432).
  cairo_save(cr);
  // Marks near the border are cut at this rectangle, slightly larger than the gold frame that is
  // painted over its edge later. The trail and pagoda marks come after the restore and are not
  // clipped.
  cairo_rectangle(cr, 100, 60, 470, 390);
  cairo_clip(cr);
  for (int i = 0; i < 9; ++i) {  // mountains in ink
    double x = rng.range(120, 540), y = rng.range(100, 420), s = rng.range(14, 26);
    cairo_move_to(cr, x - s, y);
    cairo_line_to(cr, x, y - s * 1.1);
    cairo_line_to(cr, x + s, y);
    setColor(cr, pal::ink.withAlpha(0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, 560, 300);  // a river
  cairo_curve_to(cr, 480, 330, 440, 390, 380, 440);
  setColor(cr, Color::hex(0x5A7A8A, 0.45));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  for (int i = 0; i < 20; ++i) {  // forests
    double x = rng.range(120, 550), y = rng.range(90, 430);
    cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
    setColor(cr, Color::hex(0x4A6A3A, 0.4));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // The unlit trail: the same beads the lit overlay uses, in faded ink.
  for (auto& b : questTrailBeads()) {
    // Beads flagged as spots are twice as large as those between them, so the stops stand out
    // along the trail.
    cairo_arc(cr, b.x, b.y, b.spot ? 3.2 : 1.6, 0, 2 * M_PI);
    setColor(cr, Color::hex(0x6A4A2A, b.spot ? 0.75 : 0.6));
    cairo_fill(cr);
  }
  // Pagoda marks at the temple steps.
  for (int step = QUEST_START; IsCampaignStep(step); ++step) {
    // The steps are walked as one unbroken run from QUEST_START, stopping at the first number that
    // is not a campaign step. The two temple kinds get a mark; the rest are passed over.
    if (QuestKindOf(step) != QUEST_TEMPLE && QuestKindOf(step) != QUEST_LAST_TEMPLE) continue;
    const QuestSpot p = CampaignStepAt(step).spot;
    // The mark stands 6 units above the spot, which leaves the trail bead below it visible.
    pagoda(cr, p.x, p.y - 6, 16, 3, pal::lacquerRed.withAlpha(0.85));
  }
  // Frame, info panel backing and compass rose.
  goldFrame(cr, 110, 77, 449, 362, 6, 3);
  roundedRect(cr, 600, 68, 162, 400, 8);
  setColor(cr, Color::hex(0x8A6A3A, 0.18));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 520, 120);
  for (int i = 0; i < 8; ++i) {
    // The turn adds up from pass to pass, so eight turns of 45 degrees complete the circle, with
    // long and short points alternating.
    cairo_rotate(cr, M_PI / 4);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 4, -8);
    cairo_line_to(cr, 0, i % 2 ? -14 : -26);
    cairo_line_to(cr, -4, -8);
    cairo_close_path(cr);
    setColor(cr, pal::lacquerRed.withAlpha(0.6));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  grain(c, 0.05, 111);
  return c;
}

Canvas templeInterior() {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  Rng rng(13);
  verticalGradient(cr, 0, 0, W, H, {{0, Color::hex(0x241410)}, {0.6, Color::hex(0x3A2014)}, {1, Color::hex(0x1E120C)}});
  glow(cr, 400, 330, 330, Color::hex(0xFFC070, 0.3));
  columns(cr, {30, 140, 630, 740}, 34);
  // Altar and the golden seal at the back.
  cairo_rectangle(cr, 260, 470, 280, 60);
  fillLinear(cr, 260, 470, pal::lacquerRed.scaled(0.8), 540, 530, pal::lacquerRed.scaled(0.4));
  glow(cr, 400, 440, 110, Color::hex(0xFFE0A0, 0.25));
  for (double x : {210.0, 590.0}) lantern(cr, x, 140, 16, 0.4);
  // The floor starts where the altar ends, at y 530, and hides the lower part of the columns.
  cairo_rectangle(cr, 0, 530, W, 70);
  setColor(cr, Color::hex(0x150C08));
  cairo_fill(cr);
  grain(c, 0.03, 131);
  return c;
}

Canvas exhibition() {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  verticalGradient(cr, 0, 0, W, H, {{0, Color::hex(0x2A2A30)}, {0.65, Color::hex(0x3A3836)}, {1, Color::hex(0x5A5046)}});
  // Wall panels and spotlights.
  for (int i = 0; i < 5; ++i) {
    double x = 40 + i * 150;
    // The light is painted before its panel, so it shows as a halo around the panel and not as a
    // bright spot on it.
    glow(cr, x + 60, 120, 150, Color::hex(0xFFF0D0, 0.25));
    cairo_rectangle(cr, x, 150, 120, 170);
    setColor(cr, Color::hex(0x4A3A30));
    cairo_fill(cr);
    // One ring of the seal on each plinth.
    cairo_arc(cr, x + 60, 235, 28 + i * 4, 0, 2 * M_PI);
    // The rings grow from radius 28 to 44 from left to right while the gold darkens from 0.9 to
    // 0.7.
    setColor(cr, pal::gold.scaled(0.9 - i * 0.05));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + 20, 380, 80, 120);
    fillLinear(cr, x + 20, 380, Color::hex(0xB0A490), x + 100, 500, Color::hex(0x6A6052));
  }
  cairo_rectangle(cr, 0, 500, W, 100);
  fillLinear(cr, 0, 500, Color::hex(0x6A5A48), 0, 600, Color::hex(0x3A3026));
  Canvas& ref = c;
  grain(ref, 0.03, 141);
  return c;
}

Canvas office() {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  Rng rng(15);
  verticalGradient(cr, 0, 0, W, H, {{0, Color::hex(0x4A3424)}, {1, Color::hex(0x2A1C12)}});
  // Wood panelling.
  for (int i = 0; i < 10; ++i) {
    cairo_rectangle(cr, i * 80 + 4, 40, 72, 330);
    setColor(cr, Color::hex(0x5A3E28, 0.6));
    cairo_fill(cr);
  }
  // Window with a city dusk behind the boss.
  cairo_rectangle(cr, 290, 60, 240, 200);
  fillLinear(cr, 290, 60, Color::hex(0x3A4A7A), 290, 260, Color::hex(0xD08A5A));
  // A step of 40 divides the 240 by 200 window into six by five panes, with bars lying exactly on
  // its border.
  lattice(cr, 290, 60, 240, 200, 40, Color::hex(0x3A2618), 3);
  // Shelves with antiques on the right.
  for (int s = 0; s < 3; ++s) {
    double y = 120 + s * 90;
    cairo_rectangle(cr, 600, y, 180, 8);
    setColor(cr, Color::hex(0x6A4A30));
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
      double x = 625 + k * 55;
      cairo_save(cr);
      // The centre lies 24 above the shelf and the vase is 24 high either way, so its foot just
      // touches the board.
      cairo_translate(cr, x, y - 24);
      cairo_scale(cr, 14, 24);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      setColor(cr, (k + s) % 2 ? Color::hex(0x3A6A8A) : pal::jade);
      cairo_fill(cr);
    }
  }
  // The desk.
  cairo_rectangle(cr, 180, 400, 460, 200);
  fillLinear(cr, 180, 400, Color::hex(0x6A4226), 640, 600, Color::hex(0x3A2414));
  // The slab sticks out 10 units beyond the desk on both sides and is painted over its upper edge.
  cairo_rectangle(cr, 170, 392, 480, 16);
  setColor(cr, Color::hex(0x7A5030));
  cairo_fill(cr);
  lantern(cr, 120, 110, 16, 0.4);
  grain(c, 0.03, 151);
  return c;
}

// Dark lacquer screen with eight recessed slots and the lower information panel.
Canvas levelSelect() {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  verticalGradient(cr, 0, 0, W, H, {{0, Color::hex(0x2A1A16)}, {1, Color::hex(0x140C0A)}});
  lattice(cr, 0, 0, W, H, 40, Color::hex(0x3A221A, 0.5), 2);
  // Top bar, deep enough for the background and trophy plates (down to y 78) inside its rim.
  panel(cr, 10, 6, 780, 80, 10, pal::lacquerBlack, pal::gold, 2.5);
  // Eight slots.
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 4; ++i) {
      // Slots start at x 96, 255, 414 and 573, leaving 14 units between them. The rows are 137
      // apart for a height of 135, so just 2 units separate them.
      double x = 96 + i * 159, y = r == 0 ? 92 : 229;
      panel(cr, x, y, 145, 135, 8, Color::hex(0x3A1E16), pal::gold, 2);
      // The well begins 17 below the slot's top, leaving a strip there, and ends 9 above its
      // bottom.
      roundedRect(cr, x + 7, y + 17, 130, 130 - 17 - 4, 4);
      setColor(cr, Color::hex(0x120A08, 0.6));
      cairo_fill(cr);
    }
  // Lower panel with three sections. The dividers start under the board heading (centred at
  // y 395 across the middle), so a long heading never crosses them.
  panel(cr, 60, 380, 680, 198, 12, pal::lacquerBlack, pal::gold, 3);
  for (double x : {290.0, 515.0}) {
    cairo_move_to(cr, x, 434);
    cairo_line_to(cr, x, 500);
    setColor(cr, pal::goldShadow);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  roundedRect(cr, 600, 408, 74, 92, 5);  // tile preview well
  setColor(cr, Color::hex(0x0E0806, 0.6));
  cairo_fill(cr);
  grain(c, 0.025, 161);
  return c;
}

// The trophy cabinet: carved wood with four shelves whose tops lie at y 170, 290, 407 and 523.
Canvas trophyRoom() {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  verticalGradient(cr, 0, 0, W, H, {{0, Color::hex(0x2E1C14)}, {1, Color::hex(0x180E0A)}});
  lattice(cr, 0, 0, W, H, 36, Color::hex(0x3E2418, 0.45), 2);
  // Cabinet body and back.
  roundedRect(cr, 140, 40, 520, 520, 10);
  fillLinear(cr, 140, 40, Color::hex(0x6A3A22), 660, 560, Color::hex(0x3A1E10));
  roundedRect(cr, 160, 64, 480, 470, 6);
  fillLinear(cr, 160, 64, Color::hex(0x2A160E), 640, 534, Color::hex(0x1E100A));
  glow(cr, 400, 200, 300, Color::hex(0xFFD090, 0.12));
  for (double y : {170.0, 290.0, 407.0, 523.0}) {
    // The boards are 8 units wider on each side than the dark back, so their ends run into the
    // cabinet body. The given y is the upper face, on which things stand.
    cairo_rectangle(cr, 152, y, 496, 12);
    fillLinear(cr, 0, y, Color::hex(0x8A5632), 0, y + 12, Color::hex(0x4A2A16));
    cairo_rectangle(cr, 152, y + 12, 496, 5);
    setColor(cr, Color::hex(0x0E0806, 0.5));
    cairo_fill(cr);
  }
  goldFrame(cr, 142, 42, 516, 516, 10, 3);
  // Roof crest.
  cairo_move_to(cr, 120, 44);
  cairo_curve_to(cr, 200, 30, 300, 14, 400, 12);
  cairo_curve_to(cr, 500, 14, 600, 30, 680, 44);
  cairo_close_path(cr);
  setColor(cr, pal::lacquerRed);
  cairo_fill(cr);
  grain(c, 0.025, 171);
  return c;
}

// Stone wall with the transparent round opening for the rings at (395,305), radius 200.
Canvas ringPuzzle() {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  Rng rng(19);
  verticalGradient(cr, 0, 0, W, H, {{0, Color::hex(0x4A443C)}, {1, Color::hex(0x2A2622)}});
  // Stone blocks.
  for (int r = 0; r < 12; ++r)
    for (int i = -1; i < 9; ++i) {
      // Odd rows are shifted by half a block. Starting at i = -1 puts a block at x -50 there,
      // which fills the left edge.
      double x = i * 100 + (r % 2) * 50, y = r * 50;
      roundedRect(cr, x + 2, y + 2, 96, 46, 4);
      setColor(cr, Color::hex(0x5A544A).scaled(rng.range(0.75, 1.1)));
      cairo_fill(cr);
    }
  // Carved rim around the opening.
  cairo_arc(cr, 395, 305, 222, 0, 2 * M_PI);
  setColor(cr, Color::hex(0x3A342C));
  cairo_fill(cr);
  cairo_arc(cr, 395, 305, 214, 0, 2 * M_PI);
  setColor(cr, pal::gold.scaled(0.7));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  for (int i = 0; i < 24; ++i) {
    // 24 studs at 15 degrees each, centred on the gold ring of radius 214.
    double a = i * M_PI / 12;
    cairo_arc(cr, 395 + std::cos(a) * 214, 305 + std::sin(a) * 214, 4, 0, 2 * M_PI);
    setColor(cr, pal::goldLight.scaled(0.8));
    cairo_fill(cr);
  }
  // The grain must be applied before the hole is cut, so that it cannot leave any specks in the
  // opening.
  grain(c, 0.04, 191);
  // The opening itself.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // With the clear operator the fill erases to full transparency, whatever the colour. The extra
  // unit of radius keeps the wall's edge clear of the rings.
  cairo_arc(cr, 395, 305, 201, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  return c;
}

// The deep round pit behind the rings.
Canvas ringHole() {
  Canvas c(404, 404);
  cairo_t* cr = c.cr;
  // The pit is one unit wider than the opening in the wall, so its rim is hidden behind the stone.
  // The corners outside the circle are left unpainted.
  cairo_arc(cr, 202, 202, 202, 0, 2 * M_PI);
  // Nearly black in the middle and lighter toward the rim, which makes the flat disc look deep.
  cairo_pattern_t* p = cairo_pattern_create_radial(202, 202, 10, 202, 202, 202);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.03, 0.025, 0.02);
  cairo_pattern_add_color_stop_rgb(p, 0.7, 0.1, 0.085, 0.07);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.19, 0.16);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  return c;
}

// Fails the build at the first pixel whose alpha, the top byte, is not 255, naming the picture and
// the position. It is meant for pictures that must cover the screen; JPEG could not store the
// alpha anyway.
void checkOpaque(Canvas& c, const std::string& name) {
  for (int y = 0; y < c.h; ++y) {
    const uint32_t* r = c.row(y);
    for (int x = 0; x < c.w; ++x)
      if ((r[x] >> 24) != 255) throw mkdata::Error(name + ": pixel " + std::to_string(x) + "," + std::to_string(y) + " is not opaque");
  }
}

}  // namespace

MKDATA_GENERATOR(backgrounds, 20) {
  // The check comes before the encoding, so a picture with a hole throws and is never added to the
  // output.
  auto jpeg = [&](const std::string& name, Canvas c) {
    checkOpaque(c, name);
    ctx.add("data/bgs/" + name, encodeJPEG(c, 88));
  };
  for (int k = 1; k <= 10; ++k) {
    char name[16];
    // Two digits give bkg01.jpg to bkg10.jpg; nine characters and the terminator fit easily into
    // the 16 bytes.
    std::snprintf(name, sizeof name, "bkg%02d.jpg", k);
    jpeg(name, bkg(k));
  }
  jpeg("titlebg.jpg", titleScene());
  {
    // The flare bypasses the helper because it is encoded with other settings, so it has to make
    // the opacity check itself.
    Canvas f = flare();
    checkOpaque(f, "flare.jpg");
    ctx.add("data/bgs/flare.jpg", encodeJPEG(f, 92, true));
  }
  jpeg("questbg.jpg", questMap());
  jpeg("temple.jpg", templeInterior());
  jpeg("expo.jpg", exhibition());
  jpeg("office.jpg", office());
  Canvas ls = levelSelect();
  // PNG would keep a transparent pixel without complaint, so these two full-screen pictures are
  // checked as well.
  checkOpaque(ls, "level_select.png");
  ctx.add("data/bgs/level_select.png", encodePNG(ls));
  Canvas tr = trophyRoom();
  checkOpaque(tr, "trophyroom.png");
  ctx.add("data/bgs/trophyroom.png", encodePNG(tr));
  // The wall and the pit skip the opacity check, because the opening in one and the corners of the
  // other are transparent on purpose.
  Canvas rp = ringPuzzle();
  ctx.add("data/bgs/ringpuzzle.png", encodePNG(rp));
  Canvas rh = ringHole();
  ctx.add("data/bgs/ringhole.png", encodePNG(rh));
}
