// Shared helpers of the interface art (see gui_art.h).
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "tools/mkdata/gui_art.h"

namespace mkdata::gui {

using namespace draw;

// The packed bytes come from the canvas as it stands, so finish all drawing first; a second call
// with the same name replaces the earlier member. Both debug copies drop the folder:
// "data/fx/part.png" is written as "part.png", so members with equal file names in different
// folders overwrite each other's copy, as do the two kinds of copy when both variables name one
// directory.
void emit(Context& ctx, const std::string& name, Canvas& c) {
  ctx.add(name, encodePNG(c));
  // MKDATA_ART_RAW=<dir> writes each picture as it is packed, for composing screens by hand.
  if (const char* dir = std::getenv("MKDATA_ART_RAW")) savePNG(c, std::string(dir) + "/" + name.substr(name.rfind('/') + 1));
  // For close review while drawing: MKDATA_ART_PREVIEW=<dir> writes each picture enlarged on grey.
  if (const char* dir = std::getenv("MKDATA_ART_PREVIEW")) {
    // Zoom falls as the pixel count grows: 64x64 is 4096 pixels and gets 4, 800x600 is 480000 and
    // gets 1.
    int k = c.w * c.h > 200000 ? 1 : c.w * c.h > 20000 ? 2 : 4;
    Canvas big(c.w * k, c.h * k);
    cairo_set_source_rgb(big.cr, 0.5, 0.5, 0.5);
    cairo_paint(big.cr);
    cairo_scale(big.cr, k, k);
    cairo_set_source_surface(big.cr, c.surface, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source. Nearest
    // keeps the enlarged pixels hard-edged.
    cairo_pattern_set_filter(cairo_get_source(big.cr), CAIRO_FILTER_NEAREST);
    cairo_paint(big.cr);
    std::string file = name.substr(name.rfind('/') + 1);
    savePNG(big, std::string(dir) + "/" + file);
  }
}

// Each call decodes afresh. The producing generator must run earlier, through a smaller order or,
// at equal order, an earlier name.
Canvas member(const Context& ctx, const std::string& name) {
  if (!ctx.has(name)) throw Error(name + " is needed but was not generated");
  return decode(ctx.get(name));
}

// The first call for a set fixes its picture for the rest of the process, whatever ctx later calls
// pass. Map entries stay put and own their canvas, so returned references remain valid as other
// sets load. If member throws, the slot stays null and the next call tries again.
const Canvas& tileSheet(const Context& ctx, int set) {
  static const char* names[] = {"data/tiles/default2.png", "data/tiles/art.png", "data/tiles/cards2.png",
                                "data/tiles/pastel.png", "data/tiles/o2.png"};
  static std::map<int, std::unique_ptr<Canvas>> cache;
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  auto& slot = cache[set];
  if (!slot) slot = std::make_unique<Canvas>(member(ctx, names[set]));
  return *slot;
}

void paintCell(cairo_t* cr, const Canvas& sheet, int cell, double x, double y, double s, double alpha) {
  // Sheets have 11 cells per row. Face 44 is cell 45: column 1, row 4, so its corner lies at
  // (64,352) in the sheet.
  int cx = (cell % 11) * 64, cy = (cell / 11) * 88;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_rectangle(cr, 0, 0, 64, 88);
  // Without the clip, the paint below would also show the neighbouring cells of the sheet.
  cairo_clip(cr);
  cairo_set_source_surface(cr, sheet.surface, -cx, -cy);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void darkPlate(cairo_t* cr, double x, double y, double w, double h, double radius, double rim) {
  panel(cr, x, y, w, h, radius, pal::lacquerBlack, pal::gold, rim);
}

void paperPanel(Canvas& c, double x, double y, double w, double h, double radius, uint64_t seed) {
  cairo_t* cr = c.cr;
  cairo_save(cr);
  roundedRect(cr, x, y, w, h, radius);
  fillLinear(cr, x, y, pal::parchmentLight.scaled(1.06), x + w * 0.4, y + h, pal::parchmentDark, true);
  cairo_clip(cr);
  // Darker, worn edges.
  for (int i = 0; i < 8; ++i) {
    // Strokes two units wide at one-unit steps overlap, which builds up the faint tint. The clip
    // cuts off the outer half of the first ring, and the radius stops at 0 once i exceeds it.
    roundedRect(cr, x + i, y + i, w - 2 * i, h - 2 * i, std::max(0.0, radius - i));
    cairo_set_source_rgba(cr, 0.45, 0.30, 0.12, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  noise(c, 0.035, seed, int(x), int(y), int(w), int(h));
  // The borders come after the grain so that they are drawn over it.
  cairo_save(cr);
  roundedRect(cr, x + 1, y + 1, w - 2, h - 2, radius);
  setColor(cr, pal::lacquerRed);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  roundedRect(cr, x + 5, y + 5, w - 10, h - 10, std::max(0.0, radius - 4));
  setColor(cr, pal::lacquerRed.withAlpha(0.45));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void cloudScroll(cairo_t* cr, double cx, double cy, double size, int dir, Color c) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, dir < 0 ? -size : size, size);
  cairo_new_path(cr);
  // A spiral curl with a tail: the classic cloud motif.
  for (int i = 0; i <= 40; ++i) {
    // The curl makes 1.1 turns while its radius shrinks from 0.38 to 0.095. It starts at
    // (-0.38,0), the point where the tail is attached below.
    double t = i / 40.0, a = M_PI + t * 2.2 * M_PI, r = 0.38 * (1 - 0.75 * t);
    double px = r * std::cos(a), py = r * std::sin(a);
    if (i == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
  }
  cairo_move_to(cr, -0.38, 0);
  cairo_curve_to(cr, -0.45, 0.5, -1.0, 0.45, -1.1, 0.05);
  // Restoring before the stroke drops the scale but keeps the path, so the line width is in the
  // caller's units: size 18 gives 2.16.
  cairo_restore(cr);
  cairo_save(cr);
  setColor(cr, c);
  cairo_set_line_width(cr, std::max(1.0, size * 0.12));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Uses up the current path, so a caller can start the next shape straight away. Stroking clears
// the path, hence the copy that is appended once for each pass; the groove goes first so that the
// body covers all but its offset edge.
void carve(cairo_t* cr, double width, Color body, Color groove) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_path_t* p = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_translate(cr, 1, 1.2);
  cairo_append_path(cr, p);
  setColor(cr, groove);
  cairo_set_line_width(cr, width + 0.8);
  cairo_stroke(cr);
  cairo_translate(cr, -1, -1.2);
  cairo_append_path(cr, p);
  setColor(cr, body);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_path_destroy(p);
  cairo_restore(cr);
}

// Works as carve does, but both passes have the same size, so the groove shows only where the
// shift of (1,1.2) uncovers it.
void carveFill(cairo_t* cr, Color body, Color groove) {
  cairo_save(cr);
  cairo_path_t* p = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_translate(cr, 1, 1.2);
  cairo_append_path(cr, p);
  setColor(cr, groove);
  cairo_fill(cr);
  cairo_translate(cr, -1, -1.2);
  cairo_append_path(cr, p);
  setColor(cr, body);
  cairo_fill(cr);
  cairo_path_destroy(p);
  cairo_restore(cr);
}

void arrowHead(cairo_t* cr, double x, double y, double a, double len, double hw) {
  // (bx,by) is the middle of the base, len behind the tip. For an angle of M_PI, len 9 and hw 7,
  // the base lies 9 to the right of the tip and reaches 7 above and below it.
  double bx = x - std::cos(a) * len, by = y - std::sin(a) * len;
  double nx = -std::sin(a), ny = std::cos(a);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, bx + nx * hw, by + ny * hw);
  cairo_line_to(cr, bx - nx * hw, by - ny * hw);
  cairo_close_path(cr);
}

void arcArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double head) {
  // Shorten the arc so that the head's tip ends at a1.
  double dir = a1 > a0 ? 1 : -1;
  // Dividing a length by r gives radians: head 7 on radius 10 trims 0.49. Only the arc joins the
  // path; callers stroke it, then add the head at a1 with arrowHead.
  double aEnd = a1 - dir * (head * 0.7) / r;
  // Keeps cairo from drawing a line from an earlier current point to the start of the arc.
  cairo_new_sub_path(cr);
  if (dir > 0) cairo_arc(cr, cx, cy, r, a0, aEnd); else cairo_arc_negative(cr, cx, cy, r, a0, aEnd);
}

void closeBox(cairo_t* cr, double x, double y, double w, double h, Color ink) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, ink);
  // Thickness follows the width but never drops below 1.6, so a small box stays legible.
  cairo_set_line_width(cr, std::max(1.6, w * 0.18));
  cairo_move_to(cr, x + 1.5, y + 1.5);
  cairo_line_to(cr, x + w - 1.5, y + h - 1.5);
  cairo_move_to(cr, x + w - 1.5, y + 1.5);
  cairo_line_to(cr, x + 1.5, y + h - 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void goldCup(cairo_t* cr, double cx, double base, double h) {
  double w = h * 0.75;
  cairo_save(cr);
  cairo_new_path(cr);
  // Bowl.
  cairo_move_to(cr, cx - w / 2, base - h);
  cairo_line_to(cr, cx + w / 2, base - h);
  cairo_curve_to(cr, cx + w / 2, base - h * 0.5, cx + w * 0.2, base - h * 0.38, cx + w * 0.07, base - h * 0.35);
  cairo_line_to(cr, cx + w * 0.07, base - h * 0.18);
  cairo_line_to(cr, cx + w * 0.3, base - h * 0.08);
  cairo_line_to(cr, cx + w * 0.3, base);
  cairo_line_to(cr, cx - w * 0.3, base);
  cairo_line_to(cr, cx - w * 0.3, base - h * 0.08);
  cairo_line_to(cr, cx - w * 0.07, base - h * 0.18);
  cairo_line_to(cr, cx - w * 0.07, base - h * 0.35);
  cairo_curve_to(cr, cx - w * 0.2, base - h * 0.38, cx - w / 2, base - h * 0.5, cx - w / 2, base - h);
  cairo_close_path(cr);
  fillLinear(cr, cx - w / 2, base - h, pal::goldLight, cx + w / 2, base, pal::goldShadow, true);
  setColor(cr, pal::goldShadow.scaled(0.7));
  cairo_set_line_width(cr, std::max(0.8, h * 0.04));
  cairo_stroke(cr);
  // Handles.
  cairo_set_line_width(cr, std::max(1.2, h * 0.07));
  setColor(cr, pal::gold);
  // The left handle runs through M_PI and bulges left; the right one runs backwards through 0 and
  // bulges right. Each is stroked by itself, as a shared path would join them with a line across
  // the bowl.
  cairo_arc(cr, cx - w / 2, base - h * 0.78, h * 0.16, M_PI * 0.5, M_PI * 1.5);
  cairo_stroke(cr);
  cairo_arc_negative(cr, cx + w / 2, base - h * 0.78, h * 0.16, M_PI * 0.5, -M_PI * 0.5);
  cairo_stroke(cr);
  // Shine.
  setColor(cr, pal::white.withAlpha(0.55));
  cairo_set_line_width(cr, std::max(0.8, h * 0.05));
  cairo_move_to(cr, cx - w * 0.3, base - h * 0.92);
  cairo_curve_to(cr, cx - w * 0.3, base - h * 0.7, cx - w * 0.2, base - h * 0.55, cx - w * 0.12, base - h * 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Points step by 36 degrees, even ones on rOut and odd ones on rIn. With the default rot the
    // first points up: centre (32,34) and rOut 28 put it at (32,6).
    double a = rot + i * M_PI / 5, r = (i & 1) ? rIn : rOut;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

}  // namespace mkdata::gui

// With MKDATA_ART_RAW set, the backgrounds of the other generators are written there too (as PNG),
// so that whole screens can be put together for review.
MKDATA_GENERATOR(gui_review_copies, 99) {
  // Order 99 lets generators with smaller orders add their backgrounds first. Nothing is added to
  // ctx here, so the archive is the same with or without the variable.
  const char* dir = std::getenv("MKDATA_ART_RAW");
  if (!dir) return;
  for (auto& [name, bytes] : ctx.members) {
    if (name.rfind("data/bgs/", 0) != 0) continue;
    mkdata::draw::Canvas c = mkdata::draw::decode(bytes);
    std::string file = name.substr(name.rfind('/') + 1);
    // Swaps the extension, so "a.jpg" becomes "a.png"; a name without a dot is kept whole and
    // gains ".png".
    mkdata::draw::savePNG(c, std::string(dir) + "/" + file.substr(0, file.rfind('.')) + ".png");
  }
}
