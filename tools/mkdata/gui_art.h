// Helpers shared by the interface art (data/gui, data/fx, data/misc): emitting members, cutting tiles
// from the generated sheets, plates, carved symbols and arrows, so every screen shares one hand.
#pragma once
#include <cmath>
#include <string>

#include "tools/mkdata/draw.h"
#include "tools/mkdata/generator.h"

namespace mkdata::gui {

using draw::Canvas;
using draw::Color;

// Encodes the canvas as a PNG member.
void emit(Context& ctx, const std::string& name, Canvas& c);
// Decodes a member that an earlier generator produced; a missing member is a build error.
Canvas member(const Context& ctx, const std::string& name);

// A tile sheet of set 0..4, decoded once per run.
const Canvas& tileSheet(const Context& ctx, int set);
// Paints sheet cell `cell` (64x88) with its top-left at (x,y), scaled by s.
void paintCell(cairo_t* cr, const Canvas& sheet, int cell, double x, double y, double s, double alpha = 1.0);
// Paints face f (44..86) of a set in its normal look.
inline void paintFace(cairo_t* cr, const Context& ctx, int set, int face, double x, double y, double s) {
  paintCell(cr, tileSheet(ctx, set), face + 1, x, y, s);
}

// A dark lacquer plate with a gold rim (panels, plates behind light text).
void darkPlate(cairo_t* cr, double x, double y, double w, double h, double radius, double rim = 2.0);
// A light paper panel with an ink-red border (behind black text).
void paperPanel(Canvas& c, double x, double y, double w, double h, double radius, uint64_t seed);
// The FreeCell/Search cell frame in the units of slots.png: a dark plate over (x0,y0)-(x1,y1) with a
// red seal in its left part, and the two tile windows at (57..107, 7..76) and (126..176, 7..76) where
// the game draws the parked tiles. slots.png spans (1,1)-(185,83); the tutorial's picture of it is
// drawn to scale with a narrower plate, which keeps clear of that picture's frame.
void cellFrameArt(cairo_t* cr, double x0, double y0, double x1, double y1, double rim = 2.5);
// A small cloud-scroll ornament centred on (cx,cy), mirrored when dir < 0.
void cloudScroll(cairo_t* cr, double cx, double cy, double size, int dir, Color c);
// Strokes the current path as a carved relief: dark groove offset down-right, light body on top.
void carve(cairo_t* cr, double width, Color body, Color groove);
// Fills the current path as carved relief.
void carveFill(cairo_t* cr, Color body, Color groove);
// An arc of radius r from angle a0 to a1 (radians, y down) ending in an arrow head; adds to the path.
void arcArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double head);
// A closed arrow-head triangle with its tip at (x,y) pointing along angle a.
void arrowHead(cairo_t* cr, double x, double y, double a, double len, double halfWidth);
// The small "x" close box painted into dialogs.
void closeBox(cairo_t* cr, double x, double y, double w, double h, Color ink);
// A gold cup (trophy icon) standing on its foot at (cx, base).
void goldCup(cairo_t* cr, double cx, double base, double h);
// A five-point star centred on (cx,cy) (adds to the path).
void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, double rot = -M_PI / 2);

}  // namespace mkdata::gui
