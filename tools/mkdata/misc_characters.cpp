// The two portraits of the campaign, flat-shaded with clear outlines, three frames each (at rest,
// eyes shut, mouth open): the lady explorer (head to hips) and her boss, an elderly collector.
#include <cmath>

#include "tools/mkdata/gui_art.h"

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

// This dark brown serves both portraits as the line around filled shapes and eyes, and as the lash
// line of shut eyes.
const Color kOutline = Color::hex(0x2A1C16);
// These tones colour the lady's face, hands, neck and nose line; the boss has his own skin colours
// inside boss().
const Color kSkin = Color::hex(0xF0C8A0), kSkinShade = Color::hex(0xD9A67E);

// Fills the current path, then strokes the same path, so the line lies over the edge of the fill.
// The stroke is centred on the path: a width of 2 puts 1 unit outside the shape. The path is used
// up at the end, but the colour, line width and round join stay set for whatever is drawn next.
void fillOutlined(cairo_t* cr, Color fill, double width = 2) {
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  setColor(cr, kOutline);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Only adds a path; the caller fills or strokes it. The scale is undone before that, so a later
// stroke has an even width instead of one stretched by rx and ry; the path itself is not part of
// the state that cairo_restore brings back. The new sub-path stops cairo_arc from drawing a line
// from an earlier current point to the ellipse's right end. Neither radius may be 0, since cairo
// cannot invert such a scale.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Eyes at (x±dx, y): open (iris and glint) or shut (a lash curve).
void eyes(cairo_t* cr, double x, double y, double dx, double r, bool shut, Color iris) {
  for (int s = -1; s <= 1; s += 2) {
    double ex = x + s * dx;
    if (shut) {
      cairo_new_path(cr);
      // Angles grow clockwise on the canvas, so going backwards from 0.85 pi to 0.15 pi passes
      // through straight down and gives a sagging curve. With the lady's r of 4.2 and y of 80, the
      // ends lie near 79.6 and the lowest point at 82.1.
      cairo_arc_negative(cr, ex, y - r * 0.6, r * 1.1, M_PI * 0.85, M_PI * 0.15);
      setColor(cr, kOutline);
      cairo_set_line_width(cr, 1.8);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      continue;
    }
    ellipse(cr, ex, y, r, r * 1.15);
    setColor(cr, Color::hex(0xFFFDF8));
    cairo_fill(cr);
    // The iris sits half a unit right and down in both eyes, so they look the same way. At r 4.2
    // it reaches 0.5 + 2.73 = 3.23 to the right, still inside the white.
    ellipse(cr, ex + 0.5, y + 0.5, r * 0.65, r * 0.8);
    setColor(cr, iris);
    cairo_fill(cr);
    cairo_arc(cr, ex - r * 0.2, y - r * 0.3, r * 0.25, 0, 2 * M_PI);
    setColor(cr, pal::white);
    cairo_fill(cr);
    // The white's fill used up its path, so the same ellipse is built again. Its outline comes
    // last, to lie over the edges of the white and the iris.
    ellipse(cr, ex, y, r, r * 1.15);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
}

// Used by the lady only; the boss's open mouth has to fit between his beard and moustache, so
// boss() draws it itself.
void mouth(cairo_t* cr, double x, double y, double w, bool open) {
  cairo_new_path(cr);
  if (open) {
    ellipse(cr, x, y + 2, w * 0.45, w * 0.35);
    setColor(cr, Color::hex(0x7A2420));
    cairo_fill_preserve(cr);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    return;
  }
  cairo_move_to(cr, x - w / 2, y);
  // A Bézier curve with both control points w * 0.25 lower sinks three quarters of that: for w 11
  // the smile dips about 2.1 units below its corners.
  cairo_curve_to(cr, x - w / 4, y + w * 0.25, x + w / 4, y + w * 0.25, x + w / 2, y);
  setColor(cr, Color::hex(0x9A3A30));
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// The lady explorer in a 125x282 cell: sun helmet, dark bob, red scarf, khaki jacket, satchel strap.
void lady(cairo_t* cr, bool shut, bool talk) {
  // The figure is built around this middle line, and parts that come in pairs use s = -1 and 1 to
  // mirror their offsets. Shapes are painted from back to front, so moving a block changes what it
  // covers.
  const double cx = 62;
  // Hair behind the head.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 30, 62);
  cairo_curve_to(cr, cx - 36, 95, cx - 32, 118, cx - 20, 120);
  cairo_line_to(cr, cx + 20, 120);
  cairo_curve_to(cr, cx + 32, 118, cx + 36, 95, cx + 30, 62);
  cairo_close_path(cr);
  fillOutlined(cr, Color::hex(0x4A2A1A));
  // Body: jacket from the shoulders to the hips.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 14, 112);
  cairo_curve_to(cr, cx - 40, 120, cx - 52, 130, cx - 54, 160);
  // The jacket runs right to the cell's lower edge at 282, so the portrait ends in a straight cut
  // there.
  cairo_line_to(cr, cx - 50, 282);
  cairo_line_to(cr, cx + 50, 282);
  cairo_line_to(cr, cx + 54, 160);
  cairo_curve_to(cr, cx + 52, 130, cx + 40, 120, cx + 14, 112);
  cairo_close_path(cr);
  fillOutlined(cr, Color::hex(0xC2A46A));
  // Pockets and a belt; the arms come after the strap.
  cairo_rectangle(cr, cx - 50, 236, 100, 12);
  fillOutlined(cr, Color::hex(0x6A4220), 1.5);
  cairo_rectangle(cr, cx - 5, 235, 10, 14);
  fillOutlined(cr, pal::gold, 1.2);
  for (int s = -1; s <= 1; s += 2) {
    roundedRect(cr, cx + s * 22 - 11, 170, 22, 20, 3);
    fillOutlined(cr, Color::hex(0xB0925A), 1.4);
  }
  // Satchel strap across the chest.
  cairo_new_path(cr);
  cairo_move_to(cr, cx + 30, 122);
  cairo_line_to(cr, cx + 38, 128);
  // The strap's lower end stops above the belt, and the hand drawn later covers most of it.
  cairo_line_to(cr, cx - 40, 232);
  cairo_line_to(cr, cx - 48, 226);
  cairo_close_path(cr);
  fillOutlined(cr, Color::hex(0x7A4A24), 1.5);
  // Arms hanging at the sides, sleeves rolled up, hands at the hips.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + s * 40, 128);
    cairo_curve_to(cr, cx + s * 56, 140, cx + s * 58, 170, cx + s * 57, 220);
    cairo_line_to(cr, cx + s * 41, 222);
    cairo_curve_to(cr, cx + s * 40, 180, cx + s * 38, 150, cx + s * 34, 136);
    cairo_close_path(cr);
    fillOutlined(cr, Color::hex(0xB49660), 1.8);
    cairo_new_path(cr);
    // roundedRect starts from a left edge, so the offset can't simply be mirrored with s: the
    // cuffs span cx - 59 to cx - 39 and cx + 39 to cx + 59, both centred 49 from the middle like
    // the hands.
    roundedRect(cr, s < 0 ? cx - 59 : cx + 39, 214, 20, 9, 3);
    fillOutlined(cr, Color::hex(0xA88A54), 1.5);
    cairo_new_path(cr);
    ellipse(cr, cx + s * 49, 236, 8, 11);
    fillOutlined(cr, kSkin, 1.6);
  }
  // Neck and scarf.
  cairo_rectangle(cr, cx - 9, 100, 18, 16);
  fillOutlined(cr, kSkinShade, 1.6);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 20, 112);
  cairo_curve_to(cr, cx - 10, 124, cx + 10, 124, cx + 20, 112);
  cairo_line_to(cr, cx + 16, 128);
  cairo_curve_to(cr, cx + 6, 134, cx - 6, 134, cx - 16, 128);
  cairo_close_path(cr);
  fillOutlined(cr, pal::lacquerRedLight, 1.6);
  cairo_new_path(cr);
  cairo_move_to(cr, cx + 6, 128);
  cairo_line_to(cr, cx + 16, 156);
  cairo_line_to(cr, cx + 4, 152);
  cairo_close_path(cr);
  fillOutlined(cr, pal::lacquerRed, 1.4);
  // Head.
  cairo_new_path(cr);
  ellipse(cr, cx, 76, 25, 29);
  fillOutlined(cr, kSkin);
  // Fringe.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 26, 70);
  cairo_curve_to(cr, cx - 22, 52, cx + 10, 46, cx + 26, 66);
  cairo_curve_to(cr, cx + 10, 60, cx - 6, 64, cx - 26, 70);
  cairo_close_path(cr);
  fillOutlined(cr, Color::hex(0x4A2A1A), 1.4);
  // Sun helmet: dome and brim, with a red band.
  cairo_new_path(cr);
  ellipse(cr, cx, 50, 46, 9);
  fillOutlined(cr, Color::hex(0xE6D6A8));
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 28, 50);
  // The control points at y 16 lift the dome only to 50 - 0.75 * 34 = 24.5. Its flat base at y 50
  // runs through the middle of the brim, which leaves the brim's front half showing.
  cairo_curve_to(cr, cx - 28, 16, cx + 28, 16, cx + 28, 50);
  cairo_close_path(cr);
  fillOutlined(cr, Color::hex(0xF0E2B8));
  cairo_rectangle(cr, cx - 27.5, 40, 55, 6);
  setColor(cr, pal::lacquerRed);
  cairo_fill(cr);
  // Face.
  eyes(cr, cx, 80, 10, 4.2, shut, Color::hex(0x3A5A3A));
  for (int s = -1; s <= 1; s += 2) {  // brows
    cairo_new_path(cr);
    cairo_move_to(cr, cx + s * 15, 71);
    cairo_line_to(cr, cx + s * 5, 70);
    setColor(cr, Color::hex(0x4A2A1A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // The half-transparent cheeks must come after the head, so that the skin tints them.
  for (int s = -1; s <= 1; s += 2) {
    cairo_arc(cr, cx + s * 15, 91, 4, 0, 2 * M_PI);
    setColor(cr, Color::hex(0xF09A8A).withAlpha(0.5));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, cx, 82);
  cairo_line_to(cr, cx - 2, 91);
  cairo_line_to(cr, cx + 1, 92);
  setColor(cr, kSkinShade.scaled(0.85));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  mouth(cr, cx, 98, 11, talk);
}

// The boss in a 205x247 cell: bald crown with white side hair, round spectacles, a white beard and
// a dark red scholar's jacket with a high collar.
void boss(cairo_t* cr, bool shut, bool talk) {
  const double cx = 102;
  // Shoulders and jacket.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 30, 150);
  cairo_curve_to(cr, cx - 80, 160, cx - 96, 180, cx - 98, 247);
  cairo_line_to(cr, cx + 98, 247);
  cairo_curve_to(cr, cx + 96, 180, cx + 80, 160, cx + 30, 150);
  cairo_close_path(cr);
  fillOutlined(cr, Color::hex(0x6E1E1A));
  // Gold frog closures down the front.
  for (int i = 0; i < 3; ++i) {
    double y = 190 + i * 20;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 12, y);
    cairo_line_to(cr, cx + 12, y);
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  // The seam starts at 160, under the collar drawn next, whose lower edge dips to 166.5 in the
  // middle.
  cairo_move_to(cr, cx, 160);
  cairo_line_to(cr, cx, 247);
  setColor(cr, kOutline);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // High collar.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 30, 140);
  cairo_line_to(cr, cx + 30, 140);
  cairo_line_to(cr, cx + 32, 162);
  cairo_curve_to(cr, cx + 10, 168, cx - 10, 168, cx - 32, 162);
  cairo_close_path(cr);
  fillOutlined(cr, Color::hex(0x8E2A22));
  // Head.
  cairo_new_path(cr);
  ellipse(cr, cx, 88, 40, 48);
  fillOutlined(cr, Color::hex(0xEBC09A));
  // Ears.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    ellipse(cr, cx + s * 41, 92, 6, 11);
    fillOutlined(cr, Color::hex(0xE0B08A), 1.6);
  }
  // White hair at the sides and a shine on the crown.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + s * 36, 66);
    cairo_curve_to(cr, cx + s * 50, 72, cx + s * 48, 96, cx + s * 40, 104);
    cairo_curve_to(cr, cx + s * 38, 92, cx + s * 36, 80, cx + s * 32, 74);
    cairo_close_path(cr);
    fillOutlined(cr, Color::hex(0xF2F0EA), 1.4);
  }
  ellipse(cr, cx - 12, 52, 12, 6);
  setColor(cr, pal::white.withAlpha(0.45));
  cairo_fill(cr);
  // Brows, eyes and round spectacles.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + s * 26, 76);
    cairo_curve_to(cr, cx + s * 20, 70, cx + s * 10, 70, cx + s * 6, 74);
    setColor(cr, Color::hex(0xE8E6E0));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  // The spacing of 15 and the height of 88 must match the lens circles below, or the eyes slip out
  // of the middle of the spectacles. The lenses follow so that their faint tint lies over the
  // eyes.
  eyes(cr, cx, 88, 15, 4, shut, Color::hex(0x4A3A2A));
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + s * 15, 88, 11, 0, 2 * M_PI);
    setColor(cr, Color::hex(0xCFE6F0).withAlpha(0.25));
    cairo_fill_preserve(cr);
    setColor(cr, pal::goldShadow);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  // The bridge joins the lenses where they come closest: 15 - 11 = 4 on either side of the middle.
  cairo_move_to(cr, cx - 4, 87);
  cairo_curve_to(cr, cx - 2, 84, cx + 2, 84, cx + 4, 87);
  setColor(cr, pal::goldShadow);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Nose.
  cairo_new_path(cr);
  cairo_move_to(cr, cx, 92);
  cairo_curve_to(cr, cx - 6, 104, cx - 6, 108, cx + 2, 108);
  setColor(cr, Color::hex(0xB07A58));
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  // Beard and moustache; the mouth shows through when talking.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 30, 108);
  // On the middle line the face ends at y 136 and the collar begins at 140; the beard, reaching
  // down to 162, covers that gap.
  cairo_curve_to(cr, cx - 28, 140, cx - 12, 158, cx, 162);
  cairo_curve_to(cr, cx + 12, 158, cx + 28, 140, cx + 30, 108);
  cairo_curve_to(cr, cx + 16, 120, cx - 16, 120, cx - 30, 108);
  cairo_close_path(cr);
  fillOutlined(cr, Color::hex(0xF2F0EA), 1.6);
  // Painted after the beard, which would otherwise hide it, and before the moustache, which meets
  // its upper edge. At rest no mouth is drawn.
  if (talk) {
    cairo_new_path(cr);
    ellipse(cr, cx, 124, 8, 6);
    setColor(cr, Color::hex(0x6A2420));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, cx, 114);
  cairo_curve_to(cr, cx - 10, 110, cx - 22, 114, cx - 26, 124);
  cairo_curve_to(cr, cx - 16, 118, cx - 8, 120, cx, 118);
  cairo_curve_to(cr, cx + 8, 120, cx + 16, 118, cx + 26, 124);
  cairo_curve_to(cr, cx + 22, 114, cx + 10, 110, cx, 114);
  cairo_close_path(cr);
  fillOutlined(cr, Color::hex(0xE8E6E0), 1.4);
}

// Draws one figure three times side by side in a single image. The callable receives the cairo
// context and the two flags, shut and talk, and draws in coordinates that start at its own cell's
// corner.
template <typename Fn>
void strip(mkdata::Context& ctx, const char* name, int cw, int ch, Fn draw) {
  Canvas c(cw * 3, ch);
  for (int f = 0; f < 3; ++f) {
    cairo_save(c.cr);
    // The clip is set in canvas coordinates, before the shift, and keeps a figure from spilling
    // into its neighbour. In the lady's second cell the origin moves to 125, so her middle line
    // falls at 187.
    cairo_rectangle(c.cr, f * cw, 0, cw, ch);
    cairo_clip(c.cr);
    cairo_translate(c.cr, f * cw, 0);
    // Frame 0 passes neither flag, frame 1 shuts the eyes and frame 2 opens the mouth, so the two
    // are never combined.
    draw(c.cr, f == 1, f == 2);
    // Drops the clip and shift along with the pen settings. Clips only ever shrink, so without
    // this the next cell would be cut down to nothing.
    cairo_restore(c.cr);
  }
  emit(ctx, name, c);
}

}  // namespace

MKDATA_GENERATOR(misc_characters, 50) {
  // The cell sizes belong with the fixed coordinates inside lady() and boss(): a smaller cell cuts
  // the figure off, and a larger one leaves it off centre or ending above the lower edge. The
  // images come out 375x282 and 615x247.
  strip(ctx, "data/misc/lady.png", 125, 282, lady);
  strip(ctx, "data/misc/boss.png", 205, 247, boss);
}
