// Panels of the board and campaign screens: the pause-menu roller and silk, the score plate, the
// FreeCell cell frame, the notice, message-box, tutorial and hint panels, the current-row frame of
// the tile-set dialog, the quest-map info panel and the dialogue box.
#include <cmath>

#include "tools/mkdata/gui_art.h"

namespace mkdata::gui {

using namespace draw;

namespace {

// One recessed tile window of the cell frame.
void tileWindow(cairo_t* cr, double x0, double y0, double x1, double y1) {
  roundedRect(cr, x0, y0, x1 - x0, y1 - y0, 5);
  fillLinear(cr, x0, y0, Color::hex(0x0C0908), x1, y1, Color::hex(0x2A201A), true);
  setColor(cr, pal::goldShadow);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  roundedRect(cr, x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4, 6);
  setColor(cr, pal::goldLight.withAlpha(0.6));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

void cellFrameArt(cairo_t* cr, double x0, double y0, double x1, double y1, double rim) {
  darkPlate(cr, x0, y0, x1 - x0, y1 - y0, 10, rim);
  // A red lacquer seal with a gold cloud, midway between the plate's left edge and the first window.
  const double cx = (x0 + 55) / 2, cy = (y0 + y1) / 2;
  roundedRect(cr, cx - 16, cy - 22, 32, 44, 6);
  fillLinear(cr, cx - 16, cy - 22, pal::lacquerRedLight, cx + 16, cy + 22, pal::lacquerRed, true);
  setColor(cr, pal::gold);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cloudScroll(cr, cx + 3, cy - 4, 12, 1, pal::goldLight);
  cloudScroll(cr, cx - 3, cy + 8, 10, -1, pal::goldLight);
  tileWindow(cr, 57, 7, 107, 76);
  tileWindow(cr, 126, 7, 176, 76);
}

}  // namespace mkdata::gui

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

// A fret (key) border band along the inside of a panel, in faint gold.
// The fret rules of the info panel: a double line along the top and the bottom whose ends turn
// inward as keys. No line runs down the sides: the widest texts (the heading, the longest step
// names) reach to a few units from the rim.
void fretRules(cairo_t* cr, double x, double y, double w, double h, Color c) {
  cairo_save(cr);
  setColor(cr, c);
  cairo_set_line_width(cr, 1);
  for (int edge = 0; edge < 2; ++edge) {
    const double sy = edge ? -1 : 1, y0 = edge ? y + h : y;
    for (double d : {0.0, 3.0}) {
      cairo_move_to(cr, x + 9 + (d > 0 ? -3 : 0), y0 + sy * d);
      cairo_line_to(cr, x + w - 9 - (d > 0 ? -3 : 0), y0 + sy * d);
    }
    cairo_stroke(cr);
    for (int side = 0; side < 2; ++side) {
      const double sx = side ? -1 : 1, x0 = side ? x + w : x;
      cairo_move_to(cr, x0 + sx * 9, y0);
      cairo_line_to(cr, x0, y0);
      cairo_line_to(cr, x0, y0 + sy * 9);
      cairo_line_to(cr, x0 + sx * 6, y0 + sy * 9);
      cairo_line_to(cr, x0 + sx * 6, y0 + sy * 3);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

// A silk texture: faint diagonal weave over the given rectangle.
void silk(cairo_t* cr, double x, double y, double w, double h, Color c) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  setColor(cr, c);
  cairo_set_line_width(cr, 0.6);
  for (double d = -h; d < w; d += 4) {
    cairo_move_to(cr, x + d, y);
    cairo_line_to(cr, x + d + h, y + h);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The pause-menu roller: a lacquered rod with gold end caps. The label rows x 44..232 stay opaque.
void menuRoller(mkdata::Context& ctx) {
  Canvas c(270, 48);
  cairo_t* cr = c.cr;
  dropShadow(c, 0, 3, 2, 0.5, [](cairo_t* s) { roundedRect(s, 8, 6, 254, 36, 8); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  cairo_save(cr);
  roundedRect(cr, 8, 6, 254, 36, 8);
  cairo_clip(cr);
  verticalGradient(cr, 8, 6, 254, 36,
                   {{0, Color::hex(0x5A1410)}, {0.25, pal::lacquerRedLight}, {0.55, pal::lacquerRed},
                    {1, Color::hex(0x3C0A08)}});
  cairo_restore(cr);
  // Gold bands near the ends, and the caps.
  for (double bx : {30.0, 236.0}) {
    cairo_rectangle(cr, bx, 6, 4, 36);
    fillLinear(cr, 0, 6, pal::goldLight, 0, 42, pal::goldShadow);
  }
  for (double cx : {8.0, 262.0}) {
    roundedRect(cr, cx - 8, 2, 16, 44, 6);
    fillLinear(cr, cx - 8, 2, pal::goldLight, cx + 8, 46, pal::goldShadow, true);
    setColor(cr, pal::goldShadow.scaled(0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  emit(ctx, "data/gui/menu.png", c);
}

// The pause-menu silk behind the entries (187x208, opaque). The entries are olive (127,127,0), which
// reads at 4.5:1 only on a ground of relative luminance 0.0048 or less: the silk between the hems is
// a deep brown-black, darker than the lacquer of the other panels, with its weave only a shade lighter.
// The game draws it whole from y 15 and the lower roller over it, whose rod covers the roller's rows
// 6..41, at 211 or (blitz boards, memory game) at 187: 208 rows end at y 222, behind the rod at both.
void menuSilk(mkdata::Context& ctx) {
  constexpr int kW = 187, kH = 208;
  Canvas c(kW, kH);
  cairo_t* cr = c.cr;
  verticalGradient(cr, 0, 0, kW, kH, {{0, Color::hex(0x0F0A08)}, {0.5, Color::hex(0x0D0907)}, {1, Color::hex(0x0B0806)}});
  silk(cr, 0, 0, kW, kH, Color::hex(0x2C1F17).withAlpha(0.22));
  // Side hems in red lacquer with gold thread.
  for (double x : {0.0, 181.0}) {
    cairo_rectangle(cr, x, 0, 6, kH);
    setColor(cr, pal::lacquerRed.scaled(0.8));
    cairo_fill(cr);
  }
  for (double x : {7.5, 179.5}) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, kH);
  }
  setColor(cr, pal::gold.withAlpha(0.8));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  emit(ctx, "data/gui/menu-bg.png", c);
}

// The score plate under the board: black lacquer with a gold rim. The three labels (wonton 20,
// gold, top y 12) begin at x 23, 205 and 350 and their values run on to about x 522 (eight digits
// at 1920x1080); the script face's descenders reach y 40. The plate keeps every ornament out of the
// inner box x 18..530, y 8..42: a plain hem inside the rim and a jade stud set on the hem at each
// end, so that eight digits of points end 8 units or more short of the right stud, in either
// language.
void scorePlate(mkdata::Context& ctx) {
  Canvas c(540, 48);
  darkPlate(c.cr, 1, 1, 538, 46, 10, 2.2);
  roundedRect(c.cr, 5.5, 5.5, 529, 37.5, 6);
  setColor(c.cr, pal::gold.withAlpha(0.22));
  cairo_set_line_width(c.cr, 1);
  cairo_stroke(c.cr);
  for (double x : {6.0, 534.0}) {
    cairo_arc(c.cr, x, 24, 2.3, 0, 2 * M_PI);
    setColor(c.cr, pal::jadeLight);
    cairo_fill(c.cr);
  }
  emit(ctx, "data/gui/placar.png", c);
}

// The FreeCell/Search cell frame (drawn at 0.72): two tile windows, decoration in the left 55 px.
void cellFrame(mkdata::Context& ctx) {
  Canvas c(186, 84);
  cellFrameArt(c.cr, 1, 1, 185, 83);
  emit(ctx, "data/gui/slots.png", c);
}

// The in-game notice: light paper with a small "x" close box at (176..186, 15..25).
void notice(mkdata::Context& ctx) {
  Canvas c(205, 64);
  paperPanel(c, 1, 1, 203, 62, 7, 11);
  roundedRect(c.cr, 174, 13, 14, 14, 3);
  setColor(c.cr, pal::lacquerRed.withAlpha(0.15));
  cairo_fill(c.cr);
  closeBox(c.cr, 176, 15, 10, 10, pal::lacquerRed);
  emit(ctx, "data/gui/dialog.png", c);
}

// The message box: a dark lacquer panel; code adds the text field and buttons. The same picture
// serves the name box, which has no title (its caption stands lower, at (80,62)), so the box's top is
// finished by the art itself: a slim gold rule along the rim, a lozenge at its centre and a medallion
// and a cloud scroll at each end, above a box's title, and under it only the panel's own silk.
// Inner boxes (seag 18, white): the title row (top y 13, ink y 18..38) inside x 64..443, y 16..40;
// the rows at y 56, 90 and 116 and the name box's caption at (80,62) inside x 16..491, y 48..158.
// The ornament keeps between the rim's inner edge (y 5) and the title's ink.
void messageBox(mkdata::Context& ctx) {
  Canvas c(507, 210);
  cairo_t* cr = c.cr;
  dropShadow(c, 2, 4, 3, 0.5, [](cairo_t* s) { roundedRect(s, 2, 2, 501, 202, 14); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  darkPlate(cr, 2, 2, 501, 202, 14, 3);
  silk(cr, 8, 8, 489, 190, Color::hex(0x4A3426).withAlpha(0.25));
  constexpr double kRuleY = 9.5, kMid = 253.5;
  // The rule, broken by the lozenge, between the two medallions.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, kMid + side * 12, kRuleY);
    cairo_line_to(cr, kMid + side * 195, kRuleY);
  }
  setColor(cr, pal::gold.withAlpha(0.6));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The lozenge: a gold diamond with a red heart.
  cairo_move_to(cr, kMid - 9, kRuleY);
  cairo_line_to(cr, kMid, kRuleY - 3.5);
  cairo_line_to(cr, kMid + 9, kRuleY);
  cairo_line_to(cr, kMid, kRuleY + 3.5);
  cairo_close_path(cr);
  // The current path in gold, outlined, with a red heart at (x, kRuleY).
  auto goldWithHeart = [&](double x, double halfW, double halfH, double heart) {
    fillLinear(cr, x - halfW, kRuleY - halfH, pal::goldLight, x + halfW, kRuleY + halfH, pal::goldShadow, true);
    setColor(cr, pal::goldShadow.scaled(0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, x, kRuleY, heart, 0, 2 * M_PI);
    setColor(cr, pal::lacquerRed);
    cairo_fill(cr);
  };
  goldWithHeart(kMid, 9, 3.5, 1.4);
  for (double x : {kMid - 199, kMid + 199}) {
    cairo_arc(cr, x, kRuleY, 3.5, 0, 2 * M_PI);
    goldWithHeart(x, 3.5, 3.5, 1.2);
  }
  cloudScroll(cr, kMid - 218, kRuleY - 1, 11, -1, pal::gold.withAlpha(0.7));
  cloudScroll(cr, kMid + 218, kRuleY - 1, 11, 1, pal::gold.withAlpha(0.7));
  emit(ctx, "data/gui/msgbox.png", c);
}

// The tutorial dialog: light parchment with rolled ends and a painted "x" at (449..462, 33..46).
void tutorialDialog(mkdata::Context& ctx) {
  Canvas c(480, 232);
  cairo_t* cr = c.cr;
  dropShadow(c, 2, 4, 3, 0.45, [](cairo_t* s) { cairo_rectangle(s, 8, 6, 464, 220); cairo_set_source_rgb(s, 1, 1, 1); cairo_fill(s); });
  paperPanel(c, 8, 6, 464, 220, 4, 21);
  // Wooden rollers at both ends.
  for (double x : {0.0, 468.0}) {
    roundedRect(cr, x, 0, 12, 232, 5);
    fillLinear(cr, x, 0, Color::hex(0x8A5A2E), x + 12, 0, Color::hex(0x3E230F));
    for (double y : {2.0, 222.0}) {
      roundedRect(cr, x - 0.5, y, 13, 8, 3);
      fillLinear(cr, x, y, pal::goldLight, x + 12, y + 8, pal::goldShadow);
    }
  }
  closeBox(cr, 449, 33, 14, 14, pal::lacquerRed);
  emit(ctx, "data/gui/bigdialog.png", c);
}

// The trophy hint box: pale, because the caller always tints it dark red.
void hintBox(mkdata::Context& ctx) {
  Canvas c(263, 102);
  cairo_t* cr = c.cr;
  roundedRect(cr, 1, 1, 261, 100, 10);
  fillLinear(cr, 0, 0, Color::hex(0xF4F4F4), 0, 102, Color::hex(0xC8C8C8), true);
  setColor(cr, Color::hex(0x808080));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  roundedRect(cr, 5, 5, 253, 92, 7);
  setColor(cr, Color::hex(0xFFFFFF).withAlpha(0.7));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  emit(ctx, "data/gui/hint.png", c);
}

// The frame around the current tile-set row: a gold outline, transparent inside.
void currentRow(mkdata::Context& ctx) {
  Canvas c(242, 52);
  goldFrame(c.cr, 2, 2, 238, 48, 8, 3);
  cairo_t* cr = c.cr;
  for (int k = 0; k < 4; ++k) {
    double x = (k & 1) ? 236 : 6, y = (k & 2) ? 46 : 6;
    cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
    setColor(cr, pal::goldLight);
    cairo_fill(cr);
  }
  emit(ctx, "data/gui/current_tileset.png", c);
}

// The quest-map info panel (151x296): dark lacquer, a cloud crest at the top.
void levelInfo(mkdata::Context& ctx) {
  Canvas c(151, 296);
  cairo_t* cr = c.cr;
  darkPlate(cr, 1, 1, 149, 294, 10, 2.5);
  silk(cr, 6, 6, 139, 284, Color::hex(0x4A3426).withAlpha(0.25));
  fretRules(cr, 7.5, 7.5, 136, 281, pal::gold.withAlpha(0.3));
  // Separators between the field groups, each midway between the ink above and below it: the step
  // name and the first label, and each value and the next label (screen rows 186, 254, 308).
  for (double y : {112.0, 180.0, 234.0}) {
    cairo_move_to(cr, 22, y + 0.5);
    cairo_line_to(cr, 129, y + 0.5);
  }
  setColor(cr, pal::gold.withAlpha(0.35));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  emit(ctx, "data/gui/levelinfo.png", c);
}

// The dialogue box of the lady and the boss: 609x81 dark silk (it unrolls from its middle row).
// The game writes three lines from (8,5) to about (603,66) and the "more" arrow near (581,64), so
// the rim hugs the edge to leave a gutter before the text, and the ornaments keep to the strip
// below the third line, left of the arrow.
void dialogueBox(mkdata::Context& ctx) {
  Canvas c(609, 81);
  cairo_t* cr = c.cr;
  // The rim's left side runs along the picture's first column and the top is set 3 rows down, so
  // that the text (from (8,5)) keeps the same margin inside the rim on the left as at the top.
  darkPlate(cr, 0, 3, 608.5, 77.5, 7, 1.5);
  silk(cr, 3, 6, 602, 71, Color::hex(0x4A3426).withAlpha(0.3));
  cairo_move_to(cr, 22, 75.5);
  cairo_line_to(cr, 552, 75.5);
  setColor(cr, pal::gold.withAlpha(0.35));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (double x : {16.0, 558.0}) {
    cairo_arc(cr, x, 75.5, 2.5, 0, 2 * M_PI);
    setColor(cr, pal::gold.withAlpha(0.8));
    cairo_fill(cr);
  }
  emit(ctx, "data/gui/questDialog1.png", c);
}

}  // namespace

MKDATA_GENERATOR(gui_panels, 50) {
  menuRoller(ctx);
  menuSilk(ctx);
  scorePlate(ctx);
  cellFrame(ctx);
  notice(ctx);
  messageBox(ctx);
  tutorialDialog(ctx);
  hintBox(ctx);
  currentRow(ctx);
  levelInfo(ctx);
  dialogueBox(ctx);
}
