// The trophy atlas: fourteen trophies painted onto the trophy room's shelves, then each place cut
// into its source rectangle of the atlas, so that every piece blends with the shelf behind it.
#include <cmath>

#include "tools/mkdata/gui_art.h"

namespace mkdata::gui {

// Paints an 800 by 600 shelf scene with the trophies standing on it, then copies each trophy's
// rectangle, shelf and all, into an atlas. The generator takes the room background from ctx, or a
// plain cabinet when there is none, and for each index adds a shadow and calls paintTrophy, which
// picks the drawing routine. The same rectangle and offset that place a trophy in the scene find
// it again for the cut. The drawing routines other than cup leave colours or line widths changed
// and count on the save and restore around paintTrophy.
struct Rect { int x, y, w, h; };
// Source rectangles of trophies 0..13 in the atlas; the trophy stands on screen at source + offset.
const Rect kTrophyRects[14] = {{16, 26, 102, 65}, {153, 3, 151, 96},  {356, 12, 58, 80},  {3, 113, 49, 99},
                               {78, 145, 101, 70}, {191, 110, 78, 109}, {290, 120, 61, 93}, {391, 118, 80, 97},
                               {39, 225, 78, 110}, {187, 228, 79, 103}, {360, 229, 59, 107}, {64, 346, 104, 96},
                               {179, 345, 99, 107}, {305, 344, 87, 104}};
// Trophy 13 stands one pixel lower than the others: its source corner (305, 344) goes to (477,
// 416). Painting and cutting must both ask this function, or that piece comes out a row off.
inline int trophyOffsetY(int i) { return i == 13 ? 72 : 71; }
constexpr int kTrophyOffsetX = 172;

}  // namespace mkdata::gui

namespace {

using namespace mkdata::draw;
using namespace mkdata::gui;

// A cup with handles on a stepped foot, with a gem of the given colour (rule-set cups).
void cup(cairo_t* cr, double cx, double base, double w, double h, Color gem) {
  // The save covers colours and line widths but not cairo's current path, so new_path is needed to
  // drop any outline left by earlier drawing before this one is filled.
  cairo_save(cr);
  double bw = w * 0.62, top = base - h;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - bw / 2, top + h * 0.05);
  cairo_line_to(cr, cx + bw / 2, top + h * 0.05);
  cairo_curve_to(cr, cx + bw / 2, top + h * 0.5, cx + bw * 0.2, top + h * 0.6, cx + bw * 0.08, top + h * 0.62);
  cairo_line_to(cr, cx + bw * 0.08, base - h * 0.2);
  cairo_line_to(cr, cx + bw * 0.3, base - h * 0.12);
  cairo_line_to(cr, cx - bw * 0.3, base - h * 0.12);
  cairo_line_to(cr, cx - bw * 0.08, base - h * 0.2);
  cairo_line_to(cr, cx - bw * 0.08, top + h * 0.62);
  cairo_curve_to(cr, cx - bw * 0.2, top + h * 0.6, cx - bw / 2, top + h * 0.5, cx - bw / 2, top + h * 0.05);
  cairo_close_path(cr);
  fillLinear(cr, cx - bw / 2, top, pal::goldLight, cx + bw / 2, base, pal::goldShadow, true);
  setColor(cr, pal::goldShadow.scaled(0.6));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Handles.
  cairo_set_line_width(cr, std::max(2.0, w * 0.06));
  setColor(cr, pal::gold);
  // With y pointing down, this arc passes through the left, away from the bowl. It is stroked on
  // its own because cairo would join it to the second arc with a straight line.
  cairo_arc(cr, cx - bw / 2, top + h * 0.25, h * 0.13, M_PI * 0.5, M_PI * 1.5);
  cairo_stroke(cr);
  // The right handle needs the negative direction: a plain cairo_arc would raise the end angle by
  // a full turn and bulge left, into the bowl.
  cairo_arc_negative(cr, cx + bw / 2, top + h * 0.25, h * 0.13, M_PI * 0.5, -M_PI * 0.5);
  cairo_stroke(cr);
  // Jade plinth.
  roundedRect(cr, cx - w * 0.42, base - h * 0.12, w * 0.84, h * 0.12, 2);
  fillLinear(cr, 0, base - h * 0.12, pal::jadeLight, 0, base, pal::jadeDark);
  // Gem and shine.
  cairo_arc(cr, cx, top + h * 0.3, std::max(3.0, w * 0.08), 0, 2 * M_PI);
  setColor(cr, gem);
  cairo_fill_preserve(cr);
  setColor(cr, pal::goldShadow);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  setColor(cr, pal::white.withAlpha(0.5));
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, cx - bw * 0.3, top + h * 0.12);
  cairo_curve_to(cr, cx - bw * 0.3, top + h * 0.35, cx - bw * 0.2, top + h * 0.45, cx - bw * 0.12, top + h * 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A gold ingot (boat-shaped) on a red cushion: the grand trophy.
void ingot(cairo_t* cr, double cx, double base, double w, double h) {
  roundedRect(cr, cx - w * 0.45, base - h * 0.22, w * 0.9, h * 0.22, 6);
  fillLinear(cr, 0, base - h * 0.22, pal::lacquerRedLight, 0, base, pal::lacquerRed);
  // The ingot's underside lies 0.2 h above the ground and the cushion's top 0.22 h, so the ingot
  // sinks in a little and no shelf shows between them.
  double top = base - h * 0.95, b = base - h * 0.2;
  cairo_move_to(cr, cx - w * 0.46, top);
  cairo_curve_to(cr, cx - w * 0.3, top + h * 0.25, cx - w * 0.25, b - h * 0.05, cx - w * 0.2, b);
  cairo_line_to(cr, cx + w * 0.2, b);
  cairo_curve_to(cr, cx + w * 0.25, b - h * 0.05, cx + w * 0.3, top + h * 0.25, cx + w * 0.46, top);
  cairo_curve_to(cr, cx + w * 0.25, top + h * 0.3, cx - w * 0.25, top + h * 0.3, cx - w * 0.46, top);
  cairo_close_path(cr);
  fillLinear(cr, cx - w / 2, top, pal::goldLight, cx + w / 2, b, pal::goldShadow, true);
  setColor(cr, pal::goldShadow.scaled(0.6));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The dome in the middle.
  cairo_save(cr);
  // Under this scale the unit half circle becomes half an ellipse. The path outlives the restore,
  // while the gradient after it needs the unscaled coordinates. The dome's flat side at 0.3 h lies
  // below the rim curve, which dips to 0.225 h, so no gap opens.
  cairo_translate(cr, cx, top + h * 0.3);
  cairo_scale(cr, w * 0.2, h * 0.26);
  cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
  cairo_restore(cr);
  fillLinear(cr, cx - w * 0.2, top, Color::hex(0xFFF6C8), cx + w * 0.2, top + h * 0.3, pal::gold);
  glow(cr, cx - w * 0.08, top + h * 0.15, h * 0.2, pal::white.withAlpha(0.6));
}

void vase(cairo_t* cr, double cx, double base, double w, double h) {
  double top = base - h;
  cairo_move_to(cr, cx - w * 0.18, top);
  cairo_line_to(cr, cx + w * 0.18, top);
  // Control points pull the curve without lying on it: the one at 0.5 w makes the body swell to
  // only about 0.42 w on each side.
  cairo_curve_to(cr, cx + w * 0.12, top + h * 0.2, cx + w * 0.5, top + h * 0.4, cx + w * 0.4, top + h * 0.8);
  cairo_line_to(cr, cx + w * 0.25, base);
  cairo_line_to(cr, cx - w * 0.25, base);
  cairo_line_to(cr, cx - w * 0.4, top + h * 0.8);
  cairo_curve_to(cr, cx - w * 0.5, top + h * 0.4, cx - w * 0.12, top + h * 0.2, cx - w * 0.18, top);
  cairo_close_path(cr);
  fillLinear(cr, cx - w / 2, top, pal::jadeLight, cx + w / 2, base, pal::jadeDark, true);
  setColor(cr, pal::jadeDark.scaled(0.6));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - w * 0.42, top + h * 0.55);
  cairo_line_to(cr, cx + w * 0.42, top + h * 0.55);
  setColor(cr, pal::gold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cloudScroll(cr, cx, top + h * 0.68, w * 0.22, 1, pal::goldLight);
}

void pagoda(cairo_t* cr, double cx, double base, double w, double h) {
  int tiers = 4;
  // The four tiers share 85 percent of the height and the spire takes the rest. For trophy 3, h is
  // 96, so a tier is 20.4 high and the spire 14.4.
  double tierH = h * 0.85 / tiers;
  for (int i = 0; i < tiers; ++i) {
    // y is the top of tier i, counted from the ground up, and the widths are 0.95, 0.8, 0.65 and
    // 0.5 w. The roof is painted after the wall, so its eaves cover the wall's top edge.
    double y = base - (i + 1) * tierH, tw = w * (0.95 - i * 0.15);
    cairo_rectangle(cr, cx - tw * 0.32, y + tierH * 0.35, tw * 0.64, tierH * 0.65);
    setColor(cr, pal::lacquerRed);
    cairo_fill(cr);
    cairo_move_to(cr, cx - tw / 2, y + tierH * 0.45);
    cairo_curve_to(cr, cx - tw * 0.3, y + tierH * 0.3, cx - tw * 0.1, y, cx, y);
    cairo_curve_to(cr, cx + tw * 0.1, y, cx + tw * 0.3, y + tierH * 0.3, cx + tw / 2, y + tierH * 0.45);
    cairo_close_path(cr);
    fillLinear(cr, 0, y, pal::goldLight, 0, y + tierH * 0.45, pal::goldShadow);
  }
  cairo_move_to(cr, cx, base - h);
  cairo_line_to(cr, cx, base - h * 0.85);
  setColor(cr, pal::gold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void chest(cairo_t* cr, double cx, double base, double w, double h) {
  double top = base - h * 0.85;
  roundedRect(cr, cx - w * 0.45, top, w * 0.9, h * 0.85, 4);
  fillLinear(cr, 0, top, pal::lacquerRedLight, 0, base, pal::lacquerRed.scaled(0.7), true);
  setColor(cr, pal::goldShadow);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - w * 0.45, top + h * 0.3);
  cairo_line_to(cr, cx + w * 0.45, top + h * 0.3);
  setColor(cr, pal::gold);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_arc(cr, cx, top + h * 0.42, h * 0.1, 0, 2 * M_PI);
  setColor(cr, pal::goldLight);
  cairo_fill(cr);
  cloudScroll(cr, cx - w * 0.25, top + h * 0.6, w * 0.1, -1, pal::gold);
  cloudScroll(cr, cx + w * 0.25, top + h * 0.6, w * 0.1, 1, pal::gold);
}

void stoneLantern(cairo_t* cr, double cx, double base, double w, double h) {
  const Color stone = Color::hex(0x9A9282);
  auto block = [&](double y0, double y1, double bw) {
    cairo_rectangle(cr, cx - bw / 2, y0, bw, y1 - y0);
    // Both gradient ends have y 0, so the shading runs purely from left to right and the light
    // stays on the same side for each block.
    fillLinear(cr, cx - bw / 2, 0, stone.scaled(1.2), cx + bw / 2, 0, stone.scaled(0.7));
  };
  block(base - h * 0.12, base, w * 0.8);
  block(base - h * 0.45, base - h * 0.12, w * 0.3);
  block(base - h * 0.52, base - h * 0.45, w * 0.7);
  block(base - h * 0.75, base - h * 0.52, w * 0.55);
  // The glow is centred on the firebox, halfway between 0.52 h and 0.75 h, and comes before the
  // window so that the window stays crisp on top of it.
  glow(cr, cx, base - h * 0.635, w * 0.35, Color::hex(0xFFD27A, 0.9));
  cairo_rectangle(cr, cx - w * 0.12, base - h * 0.7, w * 0.24, h * 0.13);
  setColor(cr, Color::hex(0xFFE6A0));
  cairo_fill(cr);
  cairo_move_to(cr, cx - w / 2, base - h * 0.75);
  cairo_line_to(cr, cx, base - h * 0.95);
  cairo_line_to(cr, cx + w / 2, base - h * 0.75);
  cairo_close_path(cr);
  fillLinear(cr, cx - w / 2, 0, stone.scaled(1.2), cx + w / 2, 0, stone.scaled(0.7));
  cairo_arc(cr, cx, base - h * 0.96, w * 0.06, 0, 2 * M_PI);
  setColor(cr, stone);
  cairo_fill(cr);
}

void bell(cairo_t* cr, double cx, double base, double w, double h) {
  double top = base - h;
  // Frame.
  cairo_rectangle(cr, cx - w * 0.45, top, w * 0.9, h * 0.07);
  // The three bars form one path and run in the same direction, so under cairo's default winding
  // rule the corners where they overlap stay filled.
  cairo_rectangle(cr, cx - w * 0.45, top, w * 0.07, h);
  cairo_rectangle(cr, cx + w * 0.38, top, w * 0.07, h);
  setColor(cr, Color::hex(0x5A3A20));
  cairo_fill(cr);
  double bt = top + h * 0.12, bb = base - h * 0.08;
  cairo_move_to(cr, cx - w * 0.15, bt);
  cairo_line_to(cr, cx + w * 0.15, bt);
  cairo_curve_to(cr, cx + w * 0.26, bt + h * 0.2, cx + w * 0.22, bb - h * 0.2, cx + w * 0.3, bb);
  cairo_line_to(cr, cx - w * 0.3, bb);
  cairo_curve_to(cr, cx - w * 0.22, bb - h * 0.2, cx - w * 0.26, bt + h * 0.2, cx - w * 0.15, bt);
  cairo_close_path(cr);
  fillLinear(cr, cx - w * 0.3, 0, Color::hex(0xC89A50), cx + w * 0.3, 0, Color::hex(0x5A3A14));
  for (int i = 0; i < 3; ++i) {
    double y = bt + h * (0.15 + i * 0.15);
    cairo_move_to(cr, cx - w * 0.2, y);
    cairo_line_to(cr, cx + w * 0.2, y);
  }
  setColor(cr, pal::goldLight.withAlpha(0.6));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void tilePairWings(mkdata::Context& ctx, cairo_t* cr, double cx, double base, double w, double h) {
  // Gold wings behind two tiles: speed.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, cx + s * w * 0.15, base - h * 0.5);
    cairo_curve_to(cr, cx + s * w * 0.35, base - h * 1.0, cx + s * w * 0.5, base - h * 0.9, cx + s * w * 0.5, base - h * 0.75);
    cairo_curve_to(cr, cx + s * w * 0.4, base - h * 0.5, cx + s * w * 0.3, base - h * 0.35, cx + s * w * 0.15, base - h * 0.3);
    cairo_close_path(cr);
    fillLinear(cr, cx, base - h, pal::goldLight, cx, base, pal::gold);
  }
  // A tile counts as 88 units high and is scaled to 92 percent of h. For trophy 0, h is 62, so s
  // is about 0.648 and the faces start 40.2 and 1.3 pixels left of cx.
  double s = (h * 0.92) / 88;
  paintFace(cr, ctx, 0, 83, cx - 62 * s, base - 88 * s, s);
  paintFace(cr, ctx, 0, 83, cx - 2 * s, base - 88 * s, s);
}

void hourglass(cairo_t* cr, double cx, double base, double w, double h) {
  double top = base - h;
  for (double y : {top, base - h * 0.08}) {
    roundedRect(cr, cx - w * 0.42, y, w * 0.84, h * 0.08, 2);
    fillLinear(cr, 0, y, Color::hex(0x8A5A2E), 0, y + h * 0.08, Color::hex(0x3E230F));
  }
  cairo_move_to(cr, cx - w * 0.32, top + h * 0.08);
  cairo_line_to(cr, cx + w * 0.32, top + h * 0.08);
  cairo_curve_to(cr, cx + w * 0.3, top + h * 0.4, cx + w * 0.06, top + h * 0.45, cx + w * 0.06, top + h * 0.5);
  cairo_curve_to(cr, cx + w * 0.06, top + h * 0.55, cx + w * 0.3, top + h * 0.6, cx + w * 0.32, base - h * 0.08);
  cairo_line_to(cr, cx - w * 0.32, base - h * 0.08);
  cairo_curve_to(cr, cx - w * 0.3, top + h * 0.6, cx - w * 0.06, top + h * 0.55, cx - w * 0.06, top + h * 0.5);
  cairo_curve_to(cr, cx - w * 0.06, top + h * 0.45, cx - w * 0.3, top + h * 0.4, cx - w * 0.32, top + h * 0.08);
  cairo_close_path(cr);
  setColor(cr, Color::hex(0xD8ECF0).withAlpha(0.45));
  cairo_fill_preserve(cr);
  setColor(cr, pal::goldLight.withAlpha(0.8));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - w * 0.25, base - h * 0.09);
  cairo_curve_to(cr, cx - w * 0.1, base - h * 0.3, cx + w * 0.1, base - h * 0.3, cx + w * 0.25, base - h * 0.09);
  cairo_close_path(cr);
  setColor(cr, pal::gold);
  cairo_fill(cr);
  for (int s = -1; s <= 1; s += 2) {
    // Each post spans 0.35 w to 0.41 w from the centre, which fits between the glass, ending at
    // 0.32 w, and the plate edge at 0.42 w.
    cairo_rectangle(cr, cx + s * w * 0.38 - w * 0.03, top + h * 0.08, w * 0.06, h * 0.84);
    fillLinear(cr, 0, top, Color::hex(0x8A5A2E), 0, base, Color::hex(0x3E230F));
  }
}

// Paints trophy i standing on the bottom edge of its place rectangle.
void paintTrophy(mkdata::Context& ctx, cairo_t* cr, int i, double x, double y, double w, double h) {
  // The drawing box leaves two pixels free at the left, right and top and one at the bottom, which
  // gives outlines some room before the caller's clip. A place 93 high gives h = 90 and a top edge
  // at y + 2.
  double cx = x + w / 2, base = y + h - 1, iw = w - 4, ih = h - 3;
  switch (i) {
    case 0: tilePairWings(ctx, cr, cx, base, iw, ih); break;
    case 1: ingot(cr, cx, base, iw, ih); break;
    case 2: vase(cr, cx, base, iw, ih); break;
    case 3: pagoda(cr, cx, base, iw, ih); break;
    case 4: chest(cr, cx, base, iw, ih); break;
    case 5: cup(cr, cx, base, iw, ih, pal::lacquerRedLight); break;
    case 6: stoneLantern(cr, cx, base, iw, ih); break;
    case 7: bell(cr, cx, base, iw, ih); break;
    case 8: hourglass(cr, cx, base, iw, ih); break;
    case 9: cup(cr, cx, base, iw, ih, pal::jadeLight); break;
    case 10: cup(cr, cx, base, iw, ih, Color::hex(0xFFE070)); break;
    case 11: cup(cr, cx, base, iw, ih, Color::hex(0x3A6AD0)); break;
    case 12: cup(cr, cx, base, iw, ih, Color::hex(0xE8E8F0)); break;
    default: cup(cr, cx, base, iw, ih, Color::hex(0x9A3AC0)); break;
  }
}

// A stand-in cabinet for partial runs in which the trophy room's background is not generated.
Canvas plainCabinet() {
  Canvas c(800, 600);
  verticalGradient(c.cr, 0, 0, 800, 600, {{0, Color::hex(0x3A2418)}, {1, Color::hex(0x24160E)}});
  // Each plank is centred on the lowest bottom edge in its row of trophies: trophy 1 ends at 3 +
  // 96 + 71 = 170, trophy 5 at 290, trophy 10 at 407 and trophy 12 at 523.
  for (double y : {170.0, 290.0, 407.0, 523.0}) {
    cairo_rectangle(c.cr, 150, y - 6, 520, 12);
    setColor(c.cr, Color::hex(0x6E4424));
    cairo_fill(c.cr);
  }
  return c;
}

}  // namespace

MKDATA_GENERATOR(misc_trophies, 60) {
  // The room picture is used only if it is already in ctx at this point; otherwise the run goes on
  // with the plain cabinet and gives no message.
  Canvas room = ctx.has("data/bgs/trophyroom.png") ? decode(ctx.get("data/bgs/trophyroom.png")) : plainCabinet();
  Canvas scene(800, 600);
  cairo_set_source_surface(scene.cr, room.surface, 0, 0);
  cairo_paint(scene.cr);
  for (int i = 0; i < 14; ++i) {
    const Rect& r = kTrophyRects[i];
    double x = r.x + kTrophyOffsetX, y = r.y + trophyOffsetY(i);
    // A soft shadow on the shelf, then the trophy itself.
    cairo_save(scene.cr);
    // A unit circle becomes a flat ellipse, 0.9 of the place's width and 7 pixels high. It is
    // filled before the clip is set, so it may spill past the bottom edge of the place.
    cairo_translate(scene.cr, x + r.w / 2.0, y + r.h - 1);
    cairo_scale(scene.cr, r.w * 0.45, 3.5);
    cairo_arc(scene.cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(scene.cr);
    cairo_set_source_rgba(scene.cr, 0.04, 0.02, 0.01, 0.45);
    cairo_fill(scene.cr);
    cairo_save(scene.cr);
    // Paint outside the place would be missing from the cut piece and could mark a neighbour, so
    // it is clipped off. The restore is also what ends the clip.
    cairo_rectangle(scene.cr, x, y, r.w, r.h);
    cairo_clip(scene.cr);
    paintTrophy(ctx, scene.cr, i, x, y, r.w, r.h);
    cairo_restore(scene.cr);
  }
  // The atlas: the whole area under the offset, then each piece from its own place.
  Canvas atlas(471, 452);
  cairo_set_source_rgb(atlas.cr, 0.1, 0.07, 0.05);
  cairo_paint(atlas.cr);
  // Negative offsets move scene pixel (172, 71) to the atlas corner. The atlas size follows from
  // the rectangles: trophy 7 ends at x 391 + 80 = 471 and trophy 12 at y 345 + 107 = 452.
  cairo_set_source_surface(atlas.cr, scene.surface, -kTrophyOffsetX, -71);
  cairo_paint(atlas.cr);
  for (int i = 0; i < 14; ++i) {
    const Rect& r = kTrophyRects[i];
    cairo_save(atlas.cr);
    cairo_rectangle(atlas.cr, r.x, r.y, r.w, r.h);
    cairo_clip(atlas.cr);
    // For trophies 0 to 12 this repeats the pixels already there; trophy 13 needs it for its
    // offset of 72. The source operator replaces pixels instead of blending over the earlier copy.
    cairo_set_source_surface(atlas.cr, scene.surface, -kTrophyOffsetX, -trophyOffsetY(i));
    cairo_set_operator(atlas.cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(atlas.cr);
    cairo_restore(atlas.cr);
  }
  emit(ctx, "data/misc/awards.png", atlas);
}
