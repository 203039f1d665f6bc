// Tile art: the five tile sheets (88 cells of 64x88: cells 1-43 dimmed faces, 45-87 normal faces,
// 0 and 44 empty), the drop shadow and the memory card's turning strip.
//
// A tile is a 58x79 face at the cell's top-left, extruded by (+6,+9) to the lower right, so that
// stacked neighbours 62 and 82 units apart cover its right and bottom walls.
#include <cmath>
#include <functional>
#include <string>

#include "tools/mkdata/draw.h"
#include "tools/mkdata/generator.h"

namespace {

using namespace mkdata::draw;

// The sheet is 11 x 8 cells, which makes 704 x 704 pixels. Cells are numbered row by row from the
// top-left, and cellOrigin depends on kCols for that.
constexpr int kCellW = 64, kCellH = 88, kCols = 11, kRows = 8;
// Face plus extrusion fills a cell exactly: 58 + 6 = 64 wide and 79 + 9 = 88 high. A change here
// must be matched in kCellW and kCellH, and in the literal coordinates of tileOutline.
constexpr double kFaceW = 58, kFaceH = 79, kDepthX = 6, kDepthY = 9;

// One tile set's materials and inks.
struct TileSet {
  // Output name handed to ctx.add. The fields from here to gold1 are filled by position in
  // makeSet, and as nearly all are Colors, a swapped pair still compiles and only shows up in the
  // picture.
  std::string member;
  // face0 also serves as the "uncoloured" paint inside symbols: the rings of the dots, the bird's
  // eye, the halo of the corner mark and the writing on seals.
  Color face0, face1;        // face gradient, top-left to bottom-right
  Color border;              // engraved border line
  Color skin, back;          // the thin face layer on the side walls, and the back material
  Color red, green, blue;    // suit inks
  Color ink;                 // honours and numerals
  Color corner;              // corner numeral
  // Besides the gold tile, these tint the sun's rays, the maple leaf and the flowers, so changing
  // them alters more than one face.
  Color gold0, gold1;        // the gold tile
  bool paper = false;        // rice-paper grain
  bool bigIndex = false;     // playing-card style: large numerals, small pips
  bool brushStrokes = false; // ink-wash style: translucent, layered strokes
};

// Builds set i, where the index 4 and every value outside 0 to 3 end in the default branch. The
// braced assignment replaces the whole struct and so resets the three style flags, which is why a
// flag is switched on only after it.
TileSet makeSet(int i) {
  TileSet s;
  switch (i) {
    case 0:  // classic ivory and jade
      s = {"data/tiles/default2.png", pal::ivory, pal::ivoryEdge, Color::hex(0xB8A47A), pal::ivorySide,
           pal::jade, Color::hex(0xB3261E), Color::hex(0x1F7A4A), Color::hex(0x1E4E9C), pal::ink,
           Color::hex(0x5A1410), pal::goldLight, pal::goldShadow};
      break;
    case 1:  // ink wash on rice paper
      s = {"data/tiles/art.png", Color::hex(0xF3EEE2), Color::hex(0xDCD3BF), Color::hex(0x9C9384),
           Color::hex(0xE6DFCF), Color::hex(0x3B3A3C), Color::hex(0xB0302A), Color::hex(0x3E4A3E),
           Color::hex(0x2D3340), Color::hex(0x26241F), Color::hex(0xA02A22), Color::hex(0xE9D9A0),
           Color::hex(0x9A7A2A)};
      s.paper = true;
      s.brushStrokes = true;
      break;
    case 2:  // playing cards
      s = {"data/tiles/cards2.png", Color::hex(0xFFFFFB), Color::hex(0xEDEDE6), Color::hex(0x1E2A5A),
           Color::hex(0xF2F2EC), Color::hex(0x1E3A8A), Color::hex(0xD0202A), Color::hex(0x108040),
           Color::hex(0x1A3C9C), Color::hex(0x15151A), Color::hex(0x15151A), Color::hex(0xFFE07A),
           Color::hex(0xB08010)};
      s.bigIndex = true;
      break;
    case 3:  // pastel
      s = {"data/tiles/pastel.png", Color::hex(0xFDF3F4), Color::hex(0xEFDCE6), Color::hex(0xC9A9C4),
           Color::hex(0xF6E6EE), Color::hex(0x9C8CCB), Color::hex(0xE88A8A), Color::hex(0x6FB892),
           Color::hex(0x6F9FD8), Color::hex(0x6A5A7A), Color::hex(0x7A4A8A), Color::hex(0xFBE7A1),
           Color::hex(0xD9AE5A)};
      break;
    default:  // red lacquer with gold symbols
      s = {"data/tiles/o2.png", Color::hex(0xA8241C), Color::hex(0x6E1410), pal::gold, Color::hex(0x5A100C),
           pal::lacquerBlack, pal::goldLight, Color::hex(0xE0C060), Color::hex(0xF6E7B0), pal::goldLight,
           Color::hex(0xFFF0B0), Color::hex(0xFBE9A6), Color::hex(0xB8902A)};
      break;
  }
  return s;
}

// ---- the tile body -------------------------------------------------------------------------------

void facePath(cairo_t* cr) { roundedRect(cr, 0.5, 0.5, kFaceW - 1, kFaceH - 1, 5); }

// Paints from back to front: the walls, the skin layer, then the face, each covering part of the
// one before, so only a strip of each wall layer stays visible. Reordering the fills would hide
// the face.
void drawBody(cairo_t* cr, const TileSet& s) {
  // Side walls: a thin layer of face material next to the face, then the back material.
  cairo_move_to(cr, kFaceW - 3, 1);
  // The outermost points lie at x = 58 + 6 - 1 = 63 and y = 88 - 1 = 87, so the walls stay inside
  // the 64 x 88 cell.
  cairo_line_to(cr, kFaceW + kDepthX - 1, kDepthY + 1);
  cairo_line_to(cr, kFaceW + kDepthX - 1, kCellH - 3);
  cairo_line_to(cr, kFaceW + kDepthX - 4, kCellH - 1);
  cairo_line_to(cr, kDepthX + 2, kCellH - 1);
  cairo_line_to(cr, 1, kFaceH - 3);
  cairo_close_path(cr);
  fillLinear(cr, 0, kFaceH, s.back.scaled(1.15), kFaceW + kDepthX, kCellH, s.back.scaled(0.55));
  // Face material layer: the part of the wall nearest the face.
  cairo_move_to(cr, kFaceW - 2, 2);
  // The layer reaches x = 59.5 and y = 82 while the face ends at 57.5 and 78.5, which leaves about
  // 2 units of skin on the right and 3.5 at the bottom.
  cairo_line_to(cr, kFaceW + 1.5, 5);
  cairo_line_to(cr, kFaceW + 1.5, kFaceH + 3);
  cairo_line_to(cr, 4, kFaceH + 3);
  cairo_line_to(cr, 1, kFaceH - 2);
  cairo_close_path(cr);
  setColor(cr, s.skin);
  cairo_fill(cr);
  // Face.
  facePath(cr);
  fillLinear(cr, 0, 0, s.face0, kFaceW, kFaceH, s.face1);
  // Bevel: light top-left edge, darker bottom-right edge.
  cairo_set_line_width(cr, 1.2);
  cairo_move_to(cr, 1.5, kFaceH - 6);
  cairo_line_to(cr, 1.5, 5);
  cairo_curve_to(cr, 1.5, 2, 2, 1.5, 5, 1.5);
  cairo_line_to(cr, kFaceW - 6, 1.5);
  setColor(cr, Color::hex(0xFFFFFF, 0.55));
  cairo_stroke(cr);
  cairo_move_to(cr, kFaceW - 1.2, 5);
  cairo_line_to(cr, kFaceW - 1.2, kFaceH - 5);
  cairo_curve_to(cr, kFaceW - 1.2, kFaceH - 2, kFaceW - 2, kFaceH - 1.2, kFaceW - 5, kFaceH - 1.2);
  cairo_line_to(cr, 5, kFaceH - 1.2);
  setColor(cr, s.border.withAlpha(0.8));
  cairo_stroke(cr);
  // Engraved inner border.
  roundedRect(cr, 3.5, 3.5, kFaceW - 7, kFaceH - 7, 3.5);
  setColor(cr, s.border.withAlpha(0.55));
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

// ---- symbols -------------------------------------------------------------------------------------

// The content box of a face (left of it and above it sits the corner numeral).
constexpr double kBoxX = 7, kBoxY = 17, kBoxW = 45, kBoxH = 57;

// Draws one round pip centred on (cx, cy) and held within radius r. Each fill or stroke clears the
// path, so the next arc starts fresh with no line joining it to the previous circle.
void dot(cairo_t* cr, const TileSet& s, double cx, double cy, double r, Color c) {
  if (s.brushStrokes) {
    // An ink ring with a wet centre.
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    setColor(cr, c.withAlpha(0.85));
    // The ring's centre line is at 0.78 r and half its width is 0.19 r, so its outer edge comes to
    // 0.97 r and the pip keeps its nominal size.
    cairo_set_line_width(cr, r * 0.38);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.28, 0, 2 * M_PI);
    setColor(cr, c.withAlpha(0.6));
    cairo_fill(cr);
    return;
  }
  // The rings come from stacked discs, largest first: colour out to r, face colour to 0.72 r,
  // colour again to 0.5 r.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setColor(cr, c);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
  setColor(cr, s.face0);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * M_PI);
  setColor(cr, c);
  cairo_fill(cr);
  // A small star of petals in the centre.
  for (int k = 0; k < 6; ++k) {
    double a = k * M_PI / 3;
    // Petal centres at 0.27 r with radius 0.11 r reach 0.38 r, inside the coloured core of 0.5 r.
    cairo_arc(cr, cx + std::cos(a) * r * 0.27, cy + std::sin(a) * r * 0.27, r * 0.11, 0, 2 * M_PI);
    setColor(cr, s.face0);
    cairo_fill(cr);
  }
}

// Plain point, used both for unit-square positions of pips and for the vertices given to branch.
struct P { double x, y; };

// Traditional arrangements, in the unit square of the content box.
std::vector<P> dotPlaces(int n) {
  // The order of the points matters as well as their place, because drawDots picks colours by
  // index. Nine is the default case.
  switch (n) {
    case 1: return {{0.5, 0.5}};
    case 2: return {{0.5, 0.22}, {0.5, 0.78}};
    case 3: return {{0.2, 0.15}, {0.5, 0.5}, {0.8, 0.85}};
    case 4: return {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
    case 5: return {{0.22, 0.2}, {0.78, 0.2}, {0.5, 0.5}, {0.22, 0.8}, {0.78, 0.8}};
    case 6: return {{0.27, 0.17}, {0.73, 0.17}, {0.27, 0.5}, {0.73, 0.5}, {0.27, 0.83}, {0.73, 0.83}};
    case 7: return {{0.17, 0.1}, {0.5, 0.22}, {0.83, 0.34}, {0.27, 0.62}, {0.73, 0.62}, {0.27, 0.88}, {0.73, 0.88}};
    case 8: return {{0.27, 0.12}, {0.73, 0.12}, {0.27, 0.37}, {0.73, 0.37}, {0.27, 0.63}, {0.73, 0.63}, {0.27, 0.88}, {0.73, 0.88}};
    default: return {{0.17, 0.17}, {0.5, 0.17}, {0.83, 0.17}, {0.17, 0.5}, {0.5, 0.5}, {0.83, 0.5}, {0.17, 0.83}, {0.5, 0.83}, {0.83, 0.83}};
  }
}

void drawDots(cairo_t* cr, const TileSet& s, int n) {
  // Pip radius by number, in pixels. Entry 0 is a filler so that n can index the table directly.
  static const double radius[10] = {0, 17, 11, 9, 9.5, 8.5, 7.5, 6.6, 6.6, 6.8};
  auto places = dotPlaces(n);
  for (size_t i = 0; i < places.size(); ++i) {
    // Colours follow the index in dotPlaces. For 9 the points run row by row, so i % 3 is the
    // column: blue, red, green from left to right. For 8 the test on i % 4 gives blue at 0, 3, 4
    // and 7, a checkerboard of two columns.
    Color c = s.blue;
    if (n == 1) c = s.red;
    else if (n == 2) c = i == 0 ? s.green : s.blue;
    else if (n == 3 || n == 5 || n == 9) c = (i % 3 == 1) ? s.red : (i % 3 == 0 ? s.blue : s.green);
    else if (n == 4 || n == 8) c = (i % 4 == 0 || i % 4 == 3) ? s.blue : s.green;
    else if (n == 6) c = i < 2 ? s.green : s.red;
    else if (n == 7) c = i < 3 ? s.green : s.red;
    double r = radius[n] * (s.bigIndex ? 0.8 : 1.0);
    double bx = kBoxX, by = kBoxY, bw = kBoxW, bh = kBoxH;
    // The large numeral needs more room, so the box loses its top 8 units: it then runs from y =
    // 25 to 74 instead of 17 to 74.
    if (s.bigIndex) { by += 8; bh -= 8; }
    // Insetting the box by r on each side keeps a whole pip inside it even at 0 or 1. For the
    // first pip of 4, r = 9.5 gives x = 7 + 9.5 + 0.25 * 26 = 23 and y = 17 + 9.5 + 0.25 * 38 =
    // 36.
    double x = bx + r + places[i].x * (bw - 2 * r), y = by + r + places[i].y * (bh - 2 * r);
    dot(cr, s, x, y, r, c);
  }
}

// Draws one upright bamboo stick centred on (cx, cy), either as a brush stroke or as a shaded
// cane.
void stick(cairo_t* cr, const TileSet& s, double cx, double cy, double w, double h, Color c) {
  if (s.brushStrokes) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy - h / 2 + 1);
    cairo_line_to(cr, cx, cy + h / 2 - 1);
    setColor(cr, c.withAlpha(0.8));
    cairo_set_line_width(cr, w * 0.8);
    cairo_stroke(cr);
    // Two bars in the face colour are laid across the finished stroke at 17 % of the height above
    // and below the centre, cutting it into three segments.
    for (double t : {-0.17, 0.17}) {
      cairo_move_to(cr, cx - w * 0.55, cy + t * h);
      cairo_line_to(cr, cx + w * 0.55, cy + t * h);
      setColor(cr, s.face0.withAlpha(0.9));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
    return;
  }
  // A corner radius of half the width turns both ends into semicircles. The gradient below runs
  // only across the width, light to dark, which makes the stick look round.
  roundedRect(cr, cx - w / 2, cy - h / 2, w, h, w / 2);
  fillLinear(cr, cx - w / 2, 0, c.scaled(1.35), cx + w / 2, 0, c.scaled(0.7));
  // Nodes.
  for (double t : {-0.5, 0.0, 0.5}) {
    double y = cy + t * h * 0.92;
    // End nodes sit a fixed 2.2 units inside the stick whatever its height. With h = 16 they lie
    // 5.8 above and below cy, while the middle node stays on cy.
    if (t != 0.0) y = cy + (t > 0 ? h / 2 - 2.2 : -h / 2 + 2.2);
    cairo_move_to(cr, cx - w / 2 - 0.6, y);
    cairo_line_to(cr, cx + w / 2 + 0.6, y);
    setColor(cr, c.scaled(0.55));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, cx - w * 0.12, cy - h / 2 + 3);
  cairo_line_to(cr, cx - w * 0.12, cy + h / 2 - 3);
  setColor(cr, Color::hex(0xFFFFFF, 0.35));
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

// A perched bird: the one of bamboo.
void bird(cairo_t* cr, const TileSet& s) {
  // The bird is laid out in offsets from this point, (29.5, 47.5). Later shapes cover earlier
  // ones, so the body hides the roots of the tail feathers.
  double cx = kBoxX + kBoxW / 2, cy = kBoxY + kBoxH / 2 + 2;
  // The outer save and restore keep the round line cap set for the feathers from leaking to the
  // caller.
  cairo_save(cr);
  // Tail feathers.
  for (int k = 0; k < 3; ++k) {
    cairo_move_to(cr, cx - 4, cy + 6);
    cairo_curve_to(cr, cx - 12, cy + 14, cx - 16 + k * 4, cy + 20, cx - 18 + k * 6, cy + 26);
    setColor(cr, k == 1 ? s.red : s.green);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // Body.
  cairo_save(cr);
  // The ellipse is a circle traced under a rotated, flattened matrix. Cairo keeps the path in
  // device space and outside the saved state, so it survives the restore and is filled afterwards
  // with the normal matrix.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.5);
  cairo_scale(cr, 1.0, 0.65);
  cairo_arc(cr, 0, 0, 12, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, s.green);
  cairo_fill(cr);
  // Wing.
  cairo_move_to(cr, cx - 6, cy - 1);
  cairo_curve_to(cr, cx - 2, cy - 12, cx + 6, cy - 10, cx + 6, cy - 2);
  cairo_curve_to(cr, cx + 2, cy + 2, cx - 2, cy + 3, cx - 6, cy - 1);
  setColor(cr, s.blue);
  cairo_fill(cr);
  // Head, eye and beak.
  cairo_arc(cr, cx + 9, cy - 11, 5.5, 0, 2 * M_PI);
  setColor(cr, s.red);
  cairo_fill(cr);
  cairo_arc(cr, cx + 10, cy - 12, 1.3, 0, 2 * M_PI);
  setColor(cr, s.face0);
  cairo_fill(cr);
  cairo_move_to(cr, cx + 14, cy - 12);
  cairo_line_to(cr, cx + 19, cy - 10);
  cairo_line_to(cr, cx + 14, cy - 9);
  cairo_close_path(cr);
  setColor(cr, s.ink);
  cairo_fill(cr);
  // Perch.
  cairo_move_to(cr, cx - 14, cy + 12);
  cairo_line_to(cr, cx + 14, cy + 8);
  setColor(cr, s.ink.withAlpha(0.8));
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Lays out n sticks in evenly spaced rows. One is the exception and shows the bird.
void drawBamboo(cairo_t* cr, const TileSet& s, int n) {
  if (n == 1) {
    bird(cr, s);
    return;
  }
  // Rows of sticks: counts per row, top to bottom.
  std::vector<int> rows;
  // Each list adds up to n, and its length sets the row height. Nine is the default case.
  switch (n) {
    case 2: rows = {1, 1}; break;
    case 3: rows = {1, 2}; break;
    case 4: rows = {2, 2}; break;
    case 5: rows = {2, 1, 2}; break;
    case 6: rows = {3, 3}; break;
    case 7: rows = {1, 3, 3}; break;
    case 8: rows = {4, 4}; break;
    default: rows = {3, 3, 3}; break;
  }
  double by = kBoxY + (s.bigIndex ? 8 : 0), bh = kBoxH - (s.bigIndex ? 8 : 0);
  double rowH = bh / rows.size();
  for (size_t r = 0; r < rows.size(); ++r) {
    int k = rows[r];
    // Four sticks across leave a pitch of 45 / 4 = 11.25 units against 15 for three, so they are
    // drawn thinner.
    double w = k >= 4 ? 6.5 : 7.5;
    // Leaves 3 units between rows. For 9 the row height is 57 / 3 = 19 and the stick is 16 high.
    double h = rowH - 3;
    for (int i = 0; i < k; ++i) {
      // Each stick is centred in an equal share of the width. Three across stand at x = 14.5, 29.5
      // and 44.5, and a single one at 29.5.
      double cx = kBoxX + kBoxW * (i + 0.5) / k;
      double cy = by + rowH * (r + 0.5);
      Color c = s.green;
      // The lone stick is red: the middle row of 5 and the top row of 7. The next two rules colour
      // the middle column of 9 red and the inner pair in each row of 8 blue.
      if ((n == 5 || n == 7) && r == (n == 5 ? 1u : 0u)) c = s.red;
      if (n == 9 && i == 1) c = s.red;
      if (n == 8 && (i == 1 || i == 2)) c = s.blue;
      stick(cr, s, cx, cy, w, h, c);
    }
  }
}

// Indexed by n - 1. Cairo takes text as UTF-8, so these literals must stay in that encoding.
const char* kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

// Stacks the numeral above the suit character; n must be 1 to 9. In the large-numeral style both
// are smaller and sit lower, at y = 39 and 63 instead of 31 and 59, to clear the corner mark.
void drawCharacter(cairo_t* cr, const TileSet& s, int n) {
  double cx = kBoxX + kBoxW / 2;
  setFont(cr, Font::Brush, s.bigIndex ? 22 : 27);
  setColor(cr, s.blue.mix(s.ink, 0.5));
  textCentered(cr, kNumerals[n - 1], cx + 1, kBoxY + (s.bigIndex ? 22 : 14));
  setFont(cr, Font::Brush, s.bigIndex ? 24 : 30);
  setColor(cr, s.red);
  textCentered(cr, "萬", cx + 1, kBoxY + (s.bigIndex ? 46 : 42));
}

// Corner mark: the number (1-9 for suits, 1-4 for seasons and flowers) or the wind letter.
void cornerMark(cairo_t* cr, const TileSet& s, const std::string& mark) {
  // Must be called after the symbol is drawn, since its halo has to cover whatever comes close.
  double size = s.bigIndex ? 22 : 18;
  setFont(cr, Font::DejaVuBold, size);
  cairo_new_path(cr);
  cairo_text_extents_t e;
  cairo_text_extents(cr, mark.c_str(), &e);
  // The bearings run from the text origin to the top-left of the ink, and y_bearing is normally
  // negative. Subtracting them puts the ink at (4.5, 4.5) for every mark: a y_bearing of -13 gives
  // a baseline at 17.5.
  double x = 4.5 - e.x_bearing, y = 4.5 - e.y_bearing;
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, mark.c_str());
  // A halo of the face colour keeps it readable where symbols come near.
  setColor(cr, s.face0);
  cairo_set_line_width(cr, 2.2);
  // The stroke straddles the outline, 1.1 units to each side. The path is preserved so that the
  // fill can then cover the inner half, leaving the halo only outside the glyph.
  cairo_stroke_preserve(cr);
  setColor(cr, s.corner);
  cairo_fill(cr);
}

// Small red seal character in the lower-right corner (seasons, flowers, gold).
void seal(cairo_t* cr, const TileSet& s, const char* ch, double cx, double cy, double size) {
  // The square is centred on (cx, cy), and the character is set at 85 % of its side to leave a red
  // margin.
  roundedRect(cr, cx - size / 2, cy - size / 2, size, size, 1.5);
  setColor(cr, s.red);
  cairo_fill(cr);
  setFont(cr, Font::Brush, size * 0.85);
  setColor(cr, s.face0);
  textCentered(cr, ch, cx, cy);
}

// Five round petals 72 degrees apart, the first pointing straight up because y grows downwards.
// They reach 0.55 r + 0.48 r, slightly past r, and the heart is painted last to cover where they
// meet.
void petal5(cairo_t* cr, double cx, double cy, double r, Color c, Color heart) {
  for (int k = 0; k < 5; ++k) {
    double a = -M_PI / 2 + k * 2 * M_PI / 5;
    cairo_arc(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.48, 0, 2 * M_PI);
    setColor(cr, c);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, r * 0.25, 0, 2 * M_PI);
  setColor(cr, heart);
  cairo_fill(cr);
}

// Strokes a polyline through pts, which must hold at least one point because the first is read
// unconditionally. The round cap and join stay set on the context until the caller restores it;
// drawFace does so for each face.
void branch(cairo_t* cr, Color c, std::initializer_list<P> pts, double width) {
  auto it = pts.begin();
  cairo_move_to(cr, it->x, it->y);
  for (++it; it != pts.end(); ++it) cairo_line_to(cr, it->x, it->y);
  setColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Draws a lopsided leaf from (x0, y0) to (x1, y1), with two curves bowed to opposite sides of the
// line between them.
void leaf(cairo_t* cr, double x0, double y0, double x1, double y1, double bulge, Color c) {
  double mx = (x0 + x1) / 2, my = (y0 + y1) / 2, dx = x1 - x0, dy = y1 - y0;
  // The offset is perpendicular to the leaf and grows with its length. From (0, 0) to (10, 0) with
  // bulge 0.5 it is (0, 5); the first curve bows to 3.75, three quarters of that, and the second
  // to 1.125 on the other side.
  double nx = -dy * bulge, ny = dx * bulge;
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, mx + nx, my + ny, mx + nx, my + ny, x1, y1);
  cairo_curve_to(cr, mx - nx * 0.3, my - ny * 0.3, mx - nx * 0.3, my - ny * 0.3, x0, y0);
  setColor(cr, c);
  cairo_fill(cr);
}

// Mixed from the set's own colours, as is brown below, so blossoms and twigs follow each palette
// without fields of their own.
Color pink(const TileSet& s) { return s.red.mix(s.face0, 0.45); }
Color brown(const TileSet& s) { return s.ink.mix(s.red, 0.3); }

// Seasons 71-74: spring blossom, summer sun over lotus, autumn maple, winter snow.
void drawSeason(cairo_t* cr, const TileSet& s, int k) {
  // Centre of the motif, (29.5, 42.5). It lies 3 units above the middle of the content box. k must
  // be 0 to 3, as it also indexes the seal characters.
  double cx = kBoxX + kBoxW / 2, cy = kBoxY + kBoxH / 2 - 3;
  switch (k) {
    case 0:  // spring: willow sprig with buds
      branch(cr, brown(s), {{cx - 16, cy + 22}, {cx - 4, cy + 4}, {cx + 6, cy - 8}, {cx + 16, cy - 20}}, 2.4);
      // The leaves climb along the sprig and grow towards its end: the step from base to tip is
      // (8, 4) for the first and (14, 7) for the last.
      for (int i = 0; i < 4; ++i) leaf(cr, cx - 10 + i * 7, cy + 12 - i * 10, cx - 2 + i * 9, cy + 16 - i * 9, 0.5, s.green);
      petal5(cr, cx + 10, cy - 14, 7, pink(s), s.red);
      petal5(cr, cx - 8, cy + 2, 6, pink(s), s.red);
      break;
    case 1:  // summer: sun over a lotus
      cairo_arc(cr, cx, cy - 8, 10, 0, 2 * M_PI);
      setColor(cr, s.red);
      cairo_fill(cr);
      for (int i = 0; i < 12; ++i) {
        // Twelve rays 30 degrees apart run from radius 13 to 17, leaving a gap of 3 around the
        // disc of radius 10.
        double a = i * M_PI / 6;
        branch(cr, s.red.mix(s.gold0, 0.3), {{cx + std::cos(a) * 13, cy - 8 + std::sin(a) * 13},
                                             {cx + std::cos(a) * 17, cy - 8 + std::sin(a) * 17}}, 1.5);
      }
      // Five petals share one base and fan out to tips 6 units apart.
      for (int i = -2; i <= 2; ++i) leaf(cr, cx, cy + 22, cx + i * 6, cy + 10, 0.25, pink(s));
      branch(cr, s.green, {{cx - 18, cy + 24}, {cx + 18, cy + 24}}, 2.5);
      break;
    case 2:  // autumn: maple leaf
      cairo_save(cr);
      cairo_translate(cr, cx, cy + 2);
      for (int i = 0; i < 5; ++i) {
        // Lobes are 0.62 radians apart, with i = 2 pointing straight up. The stem is drawn in the
        // same shifted coordinates, so its points are relative to the leaf.
        double a = -M_PI / 2 + (i - 2) * 0.62;
        leaf(cr, 0, 4, std::cos(a) * 19, std::sin(a) * 19 + 2, 0.28, s.red.mix(s.gold0, 0.25));
      }
      branch(cr, brown(s), {{0, 4}, {2, 20}}, 2);
      cairo_restore(cr);
      break;
    default:  // winter: a snowflake over a snowy pine
      cairo_save(cr);
      cairo_translate(cr, cx, cy - 4);
      for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        double ex = std::cos(a) * 16, ey = std::sin(a) * 16;
        branch(cr, s.blue, {{0, 0}, {ex, ey}}, 2);
        // Side barbs sit at 55 % and 80 % of each arm, and the factor 1.2 - t shortens them
        // towards the tip, from about 2.9 to 1.8 units.
        for (double t : {0.55, 0.8}) {
          double bx = ex * t, by = ey * t;
          for (double d : {-0.6, 0.6}) {
            double aa = a + d;
            branch(cr, s.blue, {{bx, by}, {bx + std::cos(aa) * 4.5 * (1.2 - t), by + std::sin(aa) * 4.5 * (1.2 - t) * 1.0}}, 1.4);
          }
        }
      }
      cairo_restore(cr);
      cairo_move_to(cr, cx - 14, cy + 28);
      cairo_line_to(cr, cx, cy + 14);
      cairo_line_to(cr, cx + 14, cy + 28);
      cairo_close_path(cr);
      setColor(cr, s.green);
      cairo_fill(cr);
      break;
  }
  static const char* chars[4] = {"春", "夏", "秋", "冬"};
  // The seal covers x from 40 to 52 and y from 61 to 73, and comes last so that it lies on top of
  // the motif.
  seal(cr, s, chars[k], kFaceW - 12, kFaceH - 12, 12);
}

// Flowers 79-82: plum, orchid, chrysanthemum, bamboo.
void drawFlower(cairo_t* cr, const TileSet& s, int k) {
  // Same centre and index rule as drawSeason. Stems come before blossoms, so the flowers hide the
  // ends of the lines.
  double cx = kBoxX + kBoxW / 2, cy = kBoxY + kBoxH / 2 - 3;
  switch (k) {
    case 0:  // plum
      branch(cr, brown(s), {{cx - 18, cy + 24}, {cx - 6, cy + 6}, {cx - 8, cy - 10}, {cx + 2, cy - 22}}, 2.6);
      // The side shoot starts at the second point of the main stem; move both together or the
      // shoot comes loose.
      branch(cr, brown(s), {{cx - 6, cy + 6}, {cx + 12, cy - 2}}, 1.8);
      petal5(cr, cx + 12, cy - 3, 8, pink(s), s.gold1);
      petal5(cr, cx - 9, cy - 10, 7, pink(s), s.gold1);
      petal5(cr, cx + 2, cy - 21, 5.5, pink(s), s.gold1);
      break;
    case 1:  // orchid
      // Four leaves rise from one root. Their tips are 13 units apart, and the odd ones end 8
      // units lower.
      for (int i = 0; i < 4; ++i)
        leaf(cr, cx - 4, cy + 26, cx - 20 + i * 13, cy - 10 + (i % 2) * 8, 0.08, s.green);
      for (int i = 0; i < 3; ++i) {
        double fx = cx + 6 - i * 8, fy = cy - 14 + i * 7;
        for (int p = 0; p < 3; ++p) {
          double a = -M_PI / 2 + p * 2 * M_PI / 3;
          leaf(cr, fx, fy, fx + std::cos(a) * 8, fy + std::sin(a) * 8, 0.35, s.blue.mix(s.red, 0.55));
        }
        cairo_arc(cr, fx, fy, 1.6, 0, 2 * M_PI);
        setColor(cr, s.gold1);
        cairo_fill(cr);
      }
      break;
    case 2:  // chrysanthemum
      branch(cr, s.green, {{cx, cy + 4}, {cx - 2, cy + 28}}, 2.2);
      leaf(cr, cx - 1, cy + 18, cx - 13, cy + 12, 0.35, s.green);
      leaf(cr, cx - 1, cy + 22, cx + 12, cy + 16, 0.35, s.green);
      // The outer ring of 16 long petals goes first, so that the 10 shorter ones lie on top of it
      // and form the heart.
      for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        leaf(cr, cx, cy - 6, cx + std::cos(a) * 15, cy - 6 + std::sin(a) * 15, 0.18, s.gold0.mix(s.red, 0.25));
      }
      for (int i = 0; i < 10; ++i) {
        double a = i * M_PI / 5 + 0.3;
        leaf(cr, cx, cy - 6, cx + std::cos(a) * 9, cy - 6 + std::sin(a) * 9, 0.2, s.red.mix(s.gold0, 0.35));
      }
      break;
    default:  // bamboo in leaf
      for (int i = 0; i < 2; ++i) {
        // The canes start at cx - 6 and cx + 6, and the four leaves below grow from those same x
        // positions.
        double x = cx - 6 + i * 12;
        branch(cr, s.green, {{x, cy + 28}, {x + 1, cy - 24}}, 3.2);
        for (double y : {cy - 10, cy + 6, cy + 20}) branch(cr, s.green.scaled(0.6), {{x - 2, y}, {x + 3, y}}, 1.2);
      }
      leaf(cr, cx - 6, cy - 8, cx - 22, cy - 16, 0.16, s.green.scaled(0.85));
      leaf(cr, cx - 6, cy - 4, cx - 20, cy + 2, 0.16, s.green.scaled(0.85));
      leaf(cr, cx + 6, cy - 14, cx + 21, cy - 22, 0.16, s.green.scaled(0.85));
      leaf(cr, cx + 6, cy + 4, cx + 21, cy + 2, 0.16, s.green.scaled(0.85));
      break;
  }
  static const char* chars[4] = {"梅", "蘭", "菊", "竹"};
  seal(cr, s, chars[k], kFaceW - 12, kFaceH - 12, 12);
}

// The order east, south, west, north must match the letters that drawFace puts in the corner.
void drawWind(cairo_t* cr, const TileSet& s, int k) {
  static const char* chars[4] = {"東", "南", "西", "北"};
  setFont(cr, Font::Brush, s.bigIndex ? 36 : 40);
  setColor(cr, s.ink);
  textCentered(cr, chars[k], kBoxX + kBoxW / 2 + 1, kBoxY + kBoxH / 2 + (s.bigIndex ? 6 : 2));
}

void drawDragon(cairo_t* cr, const TileSet& s, int k) {
  // Dragons carry no corner mark, so they are centred on the face rather than in the content box.
  double cx = kBoxX + kBoxW / 2 - 1, cy = kFaceH / 2 + 1;
  if (k == 2) {
    // White dragon: a blue double frame.
    roundedRect(cr, 9, 9, kFaceW - 18, kFaceH - 18, 2.5);
    setColor(cr, s.blue);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    roundedRect(cr, 15, 15, kFaceW - 30, kFaceH - 30, 1.5);
    // Only the width changes here; the blue set for the outer frame is still the current source.
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    return;
  }
  setFont(cr, Font::Brush, 44);
  setColor(cr, k == 0 ? s.red : s.green);
  textCentered(cr, k == 0 ? "中" : "發", cx + 1, cy + 3);
}

void drawGold(cairo_t* cr, const TileSet& s) {
  // Gold leaf over the whole face, with a carved rim and a red seal.
  facePath(cr);
  // Built by hand because this gradient has three stops.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kFaceW, kFaceH);
  cairo_pattern_add_color_stop_rgb(p, 0, s.gold0.r, s.gold0.g, s.gold0.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, pal::gold.r, pal::gold.g, pal::gold.b);
  cairo_pattern_add_color_stop_rgb(p, 1, s.gold1.r, s.gold1.g, s.gold1.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // Drops the reference from the create call; the context holds its own while the pattern is its
  // source.
  cairo_pattern_destroy(p);
  // Gleam.
  cairo_move_to(cr, 4, 30);
  cairo_line_to(cr, 30, 4);
  cairo_line_to(cr, 40, 4);
  cairo_line_to(cr, 4, 40);
  cairo_close_path(cr);
  setColor(cr, Color::hex(0xFFFFFF, 0.25));
  cairo_fill(cr);
  roundedRect(cr, 4, 4, kFaceW - 8, kFaceH - 8, 3);
  // The rim, seal and lettering use fixed palette colours, so between sets only the end stops of
  // the gold gradient differ.
  setColor(cr, pal::goldShadow);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  roundedRect(cr, kFaceW / 2 - 15, kFaceH / 2 - 15, 30, 30, 3);
  setColor(cr, Color::hex(0xA3201A));
  cairo_fill(cr);
  roundedRect(cr, kFaceW / 2 - 12.5, kFaceH / 2 - 12.5, 25, 25, 2);
  setColor(cr, pal::goldLight);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  setFont(cr, Font::Brush, 22);
  setColor(cr, pal::goldLight);
  textCentered(cr, "金", kFaceW / 2, kFaceH / 2);
}

// Draws face f (44..86) onto the tile at the current origin.
void drawFace(cairo_t* cr, const TileSet& s, int f) {
  // The clip keeps symbols off the side walls. The restore at the end removes it together with
  // line caps, joins and other settings the symbol helpers leave behind.
  cairo_save(cr);
  facePath(cr);
  cairo_clip(cr);
  if (f <= 70) {
    // Faces 44-52 are dots, 53-61 bamboo and 62-70 characters. For f = 57 the offset is 13, so
    // suit = 1 and n = 5, the five of bamboo.
    int suit = (f - 44) / 9, n = (f - 44) % 9 + 1;
    if (suit == 0) drawDots(cr, s, n);
    else if (suit == 1) drawBamboo(cr, s, n);
    else drawCharacter(cr, s, n);
    cornerMark(cr, s, std::to_string(n));
  } else if (f <= 74) {
    drawSeason(cr, s, f - 71);
    cornerMark(cr, s, std::to_string(f - 70));
  } else if (f <= 78) {
    drawWind(cr, s, f - 75);
    static const char* letters[4] = {"E", "S", "W", "N"};
    cornerMark(cr, s, letters[f - 75]);
  } else if (f <= 82) {
    drawFlower(cr, s, f - 79);
    cornerMark(cr, s, std::to_string(f - 78));
  } else if (f <= 85) {
    drawDragon(cr, s, f - 83);
  } else {
    drawGold(cr, s);
  }
  cairo_restore(cr);
}

// Top-left pixel of a cell. Cell 45 is column 1 of row 4, so it starts at (64, 352).
void cellOrigin(int cell, int& x, int& y) {
  x = (cell % kCols) * kCellW;
  y = (cell / kCols) * kCellH;
}

// Draws the normal faces into the lower four rows, then derives the dimmed upper rows from those
// pixels, so the second loop must not start until the first has finished.
std::vector<uint8_t> renderSheet(const TileSet& s, uint64_t seed) {
  Canvas sheet(kCols * kCellW, kRows * kCellH);
  for (int f = 44; f <= 86; ++f) {
    int x, y;
    cellOrigin(f + 1, x, y);
    cairo_save(sheet.cr);
    cairo_translate(sheet.cr, x, y);
    cairo_rectangle(sheet.cr, 0, 0, kCellW, kCellH);
    cairo_clip(sheet.cr);
    drawBody(sheet.cr, s);
    if (s.paper) {
      // The noise call is given the cell in sheet pixels, so the translation and clip are undone
      // around it. The new save keeps the restore at the end of the loop balanced. Grain goes on
      // between body and face, leaving the symbols without it.
      cairo_restore(sheet.cr);
      // Adding f gives each tile its own seed, so the grain does not repeat from tile to tile.
      noise(sheet, 0.05, seed + f, x, y, kCellW, kCellH);
      cairo_save(sheet.cr);
      cairo_translate(sheet.cr, x, y);
    }
    drawFace(sheet.cr, s, f);
    cairo_restore(sheet.cr);
  }
  // The dimmed half: the same tiles at 55 % brightness.
  for (int f = 44; f <= 86; ++f) {
    int sx, sy, dx, dy;
    cellOrigin(f + 1, sx, sy);
    // Cell f - 43 is 44 cells, or exactly four rows, before cell f + 1, so a tile keeps its column
    // in both halves.
    cellOrigin(f - 43, dx, dy);
    cairo_save(sheet.cr);
    cairo_rectangle(sheet.cr, dx, dy, kCellW, kCellH);
    cairo_clip(sheet.cr);
    // The offset moves the whole sheet so that the source cell lands on the target. For f = 44 it
    // is (0, -352), and the clip lets only that one cell through.
    cairo_set_source_surface(sheet.cr, sheet.surface, dx - sx, dy - sy);
    cairo_paint(sheet.cr);
    cairo_restore(sheet.cr);
    dim(sheet, 0.55, dx, dy, kCellW, kCellH);
  }
  return encodePNG(sheet);
}

// Silhouette of a whole tile, walls included. The literals are the constants less one: 57 and 78
// for the face, 63 and 87 for the cell.
void tileOutline(cairo_t* cr) {
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 57, 0);
  cairo_line_to(cr, 63, 9);
  cairo_line_to(cr, 63, 87);
  cairo_line_to(cr, 6, 87);
  cairo_line_to(cr, 0, 78);
  cairo_close_path(cr);
}

std::vector<uint8_t> renderShadow() {
  // The canvas is the cell plus 12 each way. With the outline shifted by (8, 10) there are at
  // least 3 empty units on every side for the blur to spread into.
  Canvas c(76, 100);
  cairo_translate(c.cr, 8, 10);
  tileOutline(c.cr);
  cairo_set_source_rgba(c.cr, 0.06, 0.04, 0.03, 0.5);
  cairo_fill(c.cr);
  cairo_identity_matrix(c.cr);
  boxBlur(c, 2);
  return encodePNG(c);
}

// The memory card turning: back, narrowing back, edge-on, widening blank face.
std::vector<uint8_t> renderTurn() {
  // The strip is built from set 0 alone, as four frames side by side.
  const TileSet s = makeSet(0);
  Canvas c(4 * kCellW, kCellH);
  // drawBody paints a complete tile, then the jade gradient covers its face, so only the walls
  // remain from the ordinary tile.
  auto back = [&](cairo_t* cr) {
    drawBody(cr, s);
    facePath(cr);
    fillLinear(cr, 0, 0, pal::jadeLight, kFaceW, kFaceH, pal::jadeDark);
    // Lattice pattern.
    cairo_save(cr);
    facePath(cr);
    cairo_clip(cr);
    setColor(cr, pal::jadeLight.withAlpha(0.55));
    cairo_set_line_width(cr, 1.2);
    // Diagonals start 8 units apart, from x = -80 to 88 and beyond, so both directions cover the
    // 58 x 79 face; the clip cuts off the rest.
    for (int i = -10; i < 12; ++i) {
      cairo_move_to(cr, i * 8, 0);
      cairo_line_to(cr, i * 8 + 80, 80);
      cairo_move_to(cr, i * 8 + 80, 0);
      cairo_line_to(cr, i * 8, 80);
    }
    // All lines go into one stroke, so the translucent colour is applied once where they cross
    // instead of building up there.
    cairo_stroke(cr);
    cairo_arc(cr, kFaceW / 2, kFaceH / 2, 11, 0, 2 * M_PI);
    setColor(cr, pal::jadeDark);
    cairo_fill_preserve(cr);
    setColor(cr, pal::goldLight);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    roundedRect(cr, 3.5, 3.5, kFaceW - 7, kFaceH - 7, 3.5);
    setColor(cr, pal::gold.withAlpha(0.8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  };
  auto blank = [&](cairo_t* cr) { drawBody(cr, s); };
  // Draws into one frame, squeezed horizontally by sx. The clip is set before scaling so that it
  // spans the full frame. sx must not be 0, as cairo rejects a matrix it cannot invert.
  auto squeezed = [&](int frame, double sx, const std::function<void(cairo_t*)>& draw) {
    cairo_save(c.cr);
    cairo_translate(c.cr, frame * kCellW, 0);
    cairo_rectangle(c.cr, 0, 0, kCellW, kCellH);
    cairo_clip(c.cr);
    double cx = (kFaceW + kDepthX) / 2;
    // Read together, the three calls scale about the vertical axis x = 32. With sx = 0.55 the
    // edges 0 and 64 move to 14.4 and 49.6, so the tile narrows in place.
    cairo_translate(c.cr, cx, 0);
    cairo_scale(c.cr, sx, 1);
    cairo_translate(c.cr, -cx, 0);
    draw(c.cr);
    cairo_restore(c.cr);
  };
  squeezed(0, 1.0, back);
  squeezed(1, 0.55, back);
  // Edge-on, a plain slab replaces the tile: 64 * 0.1 = 6.4 units wide, shaded from skin to jade.
  squeezed(2, 0.1, [&](cairo_t* cr) {
    cairo_rectangle(cr, 0, 4, kFaceW + kDepthX, kCellH - 8);
    fillLinear(cr, 0, 0, s.skin, kFaceW + kDepthX, 0, pal::jade);
  });
  squeezed(3, 0.7, blank);
  return encodePNG(c);
}

}  // namespace

MKDATA_GENERATOR(tiles, 10) {
  // The count must match the sets in makeSet; a higher index would produce the default set again
  // under the same name.
  for (int i = 0; i < 5; ++i) {
    TileSet s = makeSet(i);
    // Seeds of different sets are 1000 apart, more than the range of f added to them, so no two
    // sets share a seed.
    ctx.add(s.member, renderSheet(s, 1000 * (i + 1)));
  }
  ctx.add("data/tiles/shadow.png", renderShadow());
  ctx.add("data/tiles/turn.png", renderTurn());
}
