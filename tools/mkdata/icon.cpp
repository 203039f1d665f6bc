// The game's icon: one tile of the classic ivory and jade set, upright, with the red dragon's
// character on its face. The desktop's icon theme gets it at every size the build names
// (MKDATA_ICON_SIZES: PNGs written beside the archive, and a scalable SVG), and the archive holds
// the window's sizes (MKDATA_WINDOW_ICON_SIZES) for the window manager to pick from. The small sizes
// draw the same picture with thicker lines and no fine bevels, so a 16-pixel icon still reads as a
// tile; at each size the tile's straight edges lie on the pixel grid. Every size is checked as it
// is drawn: no pixel lies outside the dark outline, and the outline holds the whole face.
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/mkdata/draw.h"
#include "tools/mkdata/generator.h"

namespace {

using namespace mkdata::draw;

constexpr double kSpace = 256;                  // the design space of the icon, a square
constexpr double kScale = 2.75;                 // the sheets' tile units in the square

const Color kFaceLight = pal::ivory, kFaceDark = pal::ivoryEdge, kBorder = Color::hex(0xB8A47A);
const Color kSkin = pal::ivorySide, kBack = pal::jade, kRed = Color::hex(0xB3261E);
const Color kOutline = Color::hex(0x2A1E14);

// The tile upright in the square: its face, and the walls that its depth shows below and to the
// right. In design units; at a shown size (pixels > 0) its straight edges lie on that size's
// pixel grid: the rim's outer side and the face's edges on pixel boundaries, so each stays sharp.
struct Tile {
  double left, top, faceRight, faceBottom, right, bottom;   // the outline's and the face's edges
  double skinRight, skinBottom;                             // the ivory layer under the face
  double radius, rim;                                       // the corners' radius, the rim's width
  double faceW() const { return faceRight - left; }
  double faceH() const { return faceBottom - top; }
};

// The rim in design units: about one shown pixel, whole pixels at a shown size.
double rimWidth(int pixels) {
  if (pixels <= 0) return 3;
  return std::max(1.0, std::round(3.0 * pixels / kSpace)) * kSpace / pixels;
}

// The sheets' tile (a 58x79 face extruded by 6,9) in the square, centred with its rim: at 256
// pixels every edge already lies on the grid, so the scalable icon draws as the 256-pixel one.
Tile tileAt(int pixels) {
  Tile t{39.5, 6.5, 200, 225, 216.5, 249.5, 206, 234, 5 * kScale, rimWidth(pixels)};
  if (pixels <= 0) return t;
  const double unit = kSpace / pixels;                  // one shown pixel in design units
  const auto edge = [&](double v) { return std::round(v / unit) * unit; };
  // An outline edge whose rim's outer side falls on a pixel boundary, `out` the side it lies on.
  const auto outline = [&](double v, double out) { return edge(v + out * t.rim / 2) - out * t.rim / 2; };
  t.left = outline(t.left, -1);
  t.top = outline(t.top, -1);
  t.right = outline(t.right, 1);
  t.bottom = outline(t.bottom, 1);
  // The walls keep at least one pixel of jade inside the rim; the ivory layer shows only where
  // there is room for it beside that pixel.
  const double wallRight = t.right - t.rim / 2 - unit, wallBottom = t.bottom - t.rim / 2 - unit;
  t.faceRight = std::min(edge(t.faceRight), wallRight);
  t.faceBottom = std::min(edge(t.faceBottom), wallBottom);
  t.skinRight = edge(t.skinRight) <= wallRight ? std::max(edge(t.skinRight), t.faceRight) : t.faceRight;
  t.skinBottom = edge(t.skinBottom) <= wallBottom ? std::max(edge(t.skinBottom), t.faceBottom) : t.faceBottom;
  return t;
}

// The face's rounded rectangle swept down and to the right to (right, bottom): the face, and the
// walls its depth shows. Each corner of the face and of its swept copy keeps its round; between
// the two round corners at the top right and at the bottom left the sweep runs straight, so the
// outline holds the whole face and its back and bottom edges are straight and upright.
void sweptFace(cairo_t* cr, const Tile& t, double right, double bottom) {
  const double l = t.left, tp = t.top, r = t.radius;
  const double fr = t.faceRight, fb = t.faceBottom;
  const double dx = right - fr, dy = bottom - fb;
  // Where the sweep leaves the corners' rounds: their normal across the sweep.
  const double upRight = dx > 0 || dy > 0 ? std::atan2(-dx, dy) + 2 * M_PI : 2 * M_PI;
  const double downLeft = upRight - M_PI;
  cairo_new_sub_path(cr);
  cairo_arc(cr, l + r, tp + r, r, M_PI, 1.5 * M_PI);
  cairo_arc(cr, fr - r, tp + r, r, 1.5 * M_PI, upRight);
  cairo_arc(cr, right - r, tp + dy + r, r, upRight, 2 * M_PI);
  cairo_arc(cr, right - r, bottom - r, r, 0, 0.5 * M_PI);
  cairo_arc(cr, l + dx + r, bottom - r, r, 0.5 * M_PI, downLeft);
  cairo_arc(cr, l + r, fb - r, r, downLeft, M_PI);
  cairo_close_path(cr);
}

// The whole tile's outline.
void silhouette(cairo_t* cr, const Tile& t) { sweptFace(cr, t, t.right, t.bottom); }

void facePath(cairo_t* cr, const Tile& t) { roundedRect(cr, t.left, t.top, t.faceW(), t.faceH(), t.radius); }

// Draws the icon into the 256-unit square; `pixels` is the size it is shown at (0: any, scalable).
void drawIcon(cairo_t* cr, int pixels) {
  const double unit = pixels > 0 ? kSpace / pixels : 1;    // one shown pixel in design units
  const bool fine = pixels == 0 || pixels >= 48;
  const Tile t = tileAt(pixels);
  const double left = t.left, top = t.top, faceW = t.faceW(), faceH = t.faceH();
  cairo_save(cr);
  silhouette(cr, t);
  cairo_clip(cr);
  // Walls: jade back material under a thin ivory layer next to the face.
  silhouette(cr, t);
  fillLinear(cr, left, t.faceBottom, kBack.scaled(1.15), t.right, t.bottom, kBack.scaled(0.6));
  sweptFace(cr, t, t.skinRight, t.skinBottom);
  setColor(cr, kSkin);
  cairo_fill(cr);
  // The face.
  facePath(cr, t);
  fillLinear(cr, left, top, kFaceLight, t.faceRight, t.faceBottom, kFaceDark);
  if (fine) {
    // The sheets' bevel and engraved inner border.
    cairo_set_line_width(cr, 1.4 * kScale);
    cairo_move_to(cr, left + 1.5 * kScale, top + faceH - 6 * kScale);
    cairo_line_to(cr, left + 1.5 * kScale, top + 5 * kScale);
    cairo_curve_to(cr, left + 1.5 * kScale, top + 2 * kScale, left + 2 * kScale, top + 1.5 * kScale,
                   left + 5 * kScale, top + 1.5 * kScale);
    cairo_line_to(cr, left + faceW - 6 * kScale, top + 1.5 * kScale);
    setColor(cr, Color::hex(0xFFFFFF, 0.6));
    cairo_stroke(cr);
    roundedRect(cr, left + 3.5 * kScale, top + 3.5 * kScale, faceW - 7 * kScale, faceH - 7 * kScale, 3.5 * kScale);
    setColor(cr, kBorder.withAlpha(0.6));
    cairo_set_line_width(cr, 0.9 * kScale);
    cairo_stroke(cr);
  }
  // The red dragon's character, as bold strokes: a wide box crossed by one upright stroke. The
  // strokes stay at least 1.4 shown pixels wide.
  const double stroke = std::max(fine ? 6.5 * kScale : 8.5 * kScale, 1.4 * unit);
  const double cx = left + faceW / 2, cy = top + faceH / 2;
  const double boxW = 34 * kScale, boxH = 25 * kScale;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, stroke);
  cairo_rectangle(cr, cx - boxW / 2, cy - boxH / 2 - 2 * kScale, boxW, boxH);
  cairo_move_to(cr, cx, top + 13 * kScale);
  cairo_line_to(cr, cx, top + faceH - 12 * kScale);
  setColor(cr, kRed);
  cairo_stroke(cr);
  cairo_restore(cr);
  // A dark rim around the whole tile, so that it stands out on a light panel as on a dark one.
  silhouette(cr, t);
  setColor(cr, kOutline.withAlpha(0.85));
  cairo_set_line_width(cr, t.rim);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The coverage (0..255 a pixel) of a path drawn by `path` at `size` pixels: filled, and stroked
// with `stroke` design units when it is above 0.
std::vector<unsigned char> coverage(int size, const std::function<void(cairo_t*)>& path, double stroke) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
  cairo_t* cr = cairo_create(mask);
  cairo_scale(cr, size / kSpace, size / kSpace);
  path(cr);
  cairo_fill_preserve(cr);
  if (stroke > 0) {
    cairo_set_line_width(cr, stroke);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(mask);
  const unsigned char* m = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  std::vector<unsigned char> out(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) std::copy(m + y * stride, m + y * stride + size, out.begin() + y * size);
  cairo_surface_destroy(mask);
  return out;
}

// Fails when a pixel of the icon drawn at `size` shows outside its outline (the tile's silhouette
// and its rim): there the icon must be fully transparent, whatever the panel behind it. Fails too
// when the outline cuts into the face: every pixel of the face lies inside the silhouette.
void checkInsideOutline(Canvas& icon, int size) {
  // Where the face's edge runs along the outline the two paths' arcs are flattened apart: their
  // cover differs by a few levels there, a cut by whole pixels.
  constexpr int kFlattening = 16;
  const Tile t = tileAt(size);
  const std::vector<unsigned char> outline = coverage(size, [&](cairo_t* cr) { silhouette(cr, t); }, t.rim);
  const std::vector<unsigned char> body = coverage(size, [&](cairo_t* cr) { silhouette(cr, t); }, 0);
  const std::vector<unsigned char> face = coverage(size, [&](cairo_t* cr) { facePath(cr, t); }, 0);
  cairo_surface_flush(icon.surface);
  int outside = 0, cut = 0, firstX = -1, firstY = -1, cutX = -1, cutY = -1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const size_t i = static_cast<size_t>(y) * size + x;
      if (outline[i] == 0 && (icon.row(y)[x] >> 24) != 0 && outside++ == 0) firstX = x, firstY = y;
      if (face[i] > body[i] + kFlattening && cut++ == 0) cutX = x, cutY = y;
    }
  const std::string name = "icons/" + std::to_string(size) + ".png: ";
  if (outside > 0)
    throw mkdata::Error(name + std::to_string(outside) + " pixels outside the outline, the first at " +
                        std::to_string(firstX) + "," + std::to_string(firstY));
  if (cut > 0)
    throw mkdata::Error(name + "the outline cuts the face at " + std::to_string(cut) + " pixels, the first at " +
                        std::to_string(cutX) + "," + std::to_string(cutY));
}

std::vector<uint8_t> renderPNG(int size) {
  Canvas c(size, size);
  cairo_scale(c.cr, size / kSpace, size / kSpace);
  drawIcon(c.cr, size);
  checkInsideOutline(c, size);
  return encodePNG(c);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> renderSVG() {
  std::vector<uint8_t> out;
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(appendBytes, &out, kSpace, kSpace);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  drawIcon(cr, 0);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok || out.empty()) throw mkdata::Error("icons/scalable.svg: cannot draw the scalable icon");
  return out;
}

}  // namespace

MKDATA_GENERATOR(icon, 10) {
  for (int size : {MKDATA_ICON_SIZES})
    ctx.extraFiles["icons/" + std::to_string(size) + ".png"] = renderPNG(size);
  ctx.extraFiles["icons/scalable.svg"] = renderSVG();
  for (int size : {MKDATA_WINDOW_ICON_SIZES})
    ctx.add("data/gui/icons/" + std::to_string(size) + ".png", ctx.extraFiles.at("icons/" + std::to_string(size) + ".png"));
}
