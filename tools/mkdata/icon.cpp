// The game's icon: one tile of the classic ivory and jade set, standing, with the red dragon's
// character on its face. The desktop's icon theme gets it at every size the build names
// (MKDATA_ICON_SIZES: PNGs written beside the archive, and a scalable SVG), and the archive holds
// the window's sizes (MKDATA_WINDOW_ICON_SIZES) for the window manager to pick from. The small sizes
// draw the same picture with thicker lines and no fine bevels, so a 16-pixel icon still reads as a
// tile. Every size is checked as it is drawn: no pixel lies outside the dark outline.
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/mkdata/draw.h"
#include "tools/mkdata/generator.h"

namespace {

using namespace mkdata::draw;

constexpr double kSpace = 256;                  // the design space of the icon, a square
// The tile as the sheets draw it (a 58x79 face extruded by 6,9), scaled into the square.
constexpr double kScale = 2.75;
constexpr double kFaceW = 58 * kScale, kFaceH = 79 * kScale, kDepthX = 6 * kScale, kDepthY = 9 * kScale;
constexpr double kLeft = (kSpace - kFaceW - kDepthX) / 2, kTop = (kSpace - kFaceH - kDepthY) / 2;

const Color kFaceLight = pal::ivory, kFaceDark = pal::ivoryEdge, kBorder = Color::hex(0xB8A47A);
const Color kSkin = pal::ivorySide, kBack = pal::jade, kRed = Color::hex(0xB3261E);
const Color kOutline = Color::hex(0x2A1E14);

// The whole tile's outline: the face's rounded rectangle and its walls below and to the right.
void silhouette(cairo_t* cr) {
  const double r = 5 * kScale;
  cairo_new_sub_path(cr);
  cairo_arc(cr, kLeft + r, kTop + r, r, M_PI, 1.5 * M_PI);
  cairo_line_to(cr, kLeft + kFaceW - r, kTop);
  cairo_line_to(cr, kLeft + kFaceW + kDepthX - r * 0.4, kTop + kDepthY);
  cairo_line_to(cr, kLeft + kFaceW + kDepthX, kTop + kFaceH + kDepthY - r);
  cairo_arc(cr, kLeft + kFaceW + kDepthX - r, kTop + kFaceH + kDepthY - r, r, 0, M_PI / 2);
  cairo_line_to(cr, kLeft + kDepthX + r * 0.4, kTop + kFaceH + kDepthY);
  cairo_line_to(cr, kLeft, kTop + kFaceH - r * 0.4);
  cairo_close_path(cr);
}

void facePath(cairo_t* cr) { roundedRect(cr, kLeft, kTop, kFaceW, kFaceH, 5 * kScale); }

// The rim's width in design units: about one shown pixel.
double rimWidth(int pixels) { return std::max(3.0, pixels > 0 ? kSpace / pixels : 1); }

// Draws the icon into the 256-unit square; `pixels` is the size it is shown at (0: any, scalable).
void drawIcon(cairo_t* cr, int pixels) {
  const double unit = pixels > 0 ? kSpace / pixels : 1;    // one shown pixel in design units
  const bool fine = pixels == 0 || pixels >= 48;
  // The walls and the face are drawn inside the outline only: the face's rounded corner and the
  // ivory layer reach past the chamfer at the top right.
  cairo_save(cr);
  silhouette(cr);
  cairo_clip(cr);
  // Walls: jade back material under a thin ivory layer next to the face.
  silhouette(cr);
  fillLinear(cr, kLeft, kTop + kFaceH, kBack.scaled(1.15), kLeft + kFaceW + kDepthX, kTop + kFaceH + kDepthY,
             kBack.scaled(0.6));
  cairo_move_to(cr, kLeft + kFaceW - 3 * kScale, kTop + 1 * kScale);
  cairo_line_to(cr, kLeft + kFaceW + 2 * kScale, kTop + 5 * kScale);
  cairo_line_to(cr, kLeft + kFaceW + 2 * kScale, kTop + kFaceH + 3.5 * kScale);
  cairo_line_to(cr, kLeft + 3.5 * kScale, kTop + kFaceH + 3.5 * kScale);
  cairo_line_to(cr, kLeft + 1 * kScale, kTop + kFaceH - 2 * kScale);
  cairo_close_path(cr);
  setColor(cr, kSkin);
  cairo_fill(cr);
  // The face.
  facePath(cr);
  fillLinear(cr, kLeft, kTop, kFaceLight, kLeft + kFaceW, kTop + kFaceH, kFaceDark);
  if (fine) {
    // The sheets' bevel and engraved inner border.
    cairo_set_line_width(cr, 1.4 * kScale);
    cairo_move_to(cr, kLeft + 1.5 * kScale, kTop + kFaceH - 6 * kScale);
    cairo_line_to(cr, kLeft + 1.5 * kScale, kTop + 5 * kScale);
    cairo_curve_to(cr, kLeft + 1.5 * kScale, kTop + 2 * kScale, kLeft + 2 * kScale, kTop + 1.5 * kScale,
                   kLeft + 5 * kScale, kTop + 1.5 * kScale);
    cairo_line_to(cr, kLeft + kFaceW - 6 * kScale, kTop + 1.5 * kScale);
    setColor(cr, Color::hex(0xFFFFFF, 0.6));
    cairo_stroke(cr);
    roundedRect(cr, kLeft + 3.5 * kScale, kTop + 3.5 * kScale, kFaceW - 7 * kScale, kFaceH - 7 * kScale, 3.5 * kScale);
    setColor(cr, kBorder.withAlpha(0.6));
    cairo_set_line_width(cr, 0.9 * kScale);
    cairo_stroke(cr);
  }
  // The red dragon's character, as bold strokes: a wide box crossed by one upright stroke. The
  // strokes stay at least 1.4 shown pixels wide.
  const double stroke = std::max(fine ? 6.5 * kScale : 8.5 * kScale, 1.4 * unit);
  const double cx = kLeft + kFaceW / 2, cy = kTop + kFaceH / 2;
  const double boxW = 34 * kScale, boxH = 25 * kScale;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, stroke);
  cairo_rectangle(cr, cx - boxW / 2, cy - boxH / 2 - 2 * kScale, boxW, boxH);
  cairo_move_to(cr, cx, kTop + 13 * kScale);
  cairo_line_to(cr, cx, kTop + kFaceH - 12 * kScale);
  setColor(cr, kRed);
  cairo_stroke(cr);
  cairo_restore(cr);
  // A dark rim around the whole tile, about one shown pixel wide, so that it stands out on a light
  // panel as on a dark one.
  silhouette(cr);
  setColor(cr, kOutline.withAlpha(0.85));
  cairo_set_line_width(cr, rimWidth(pixels));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Fails when a pixel of the icon drawn at `size` shows outside its outline (the tile's silhouette
// and its rim): there the icon must be fully transparent, whatever the panel behind it.
void checkInsideOutline(Canvas& icon, int size) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
  cairo_t* cr = cairo_create(mask);
  cairo_scale(cr, size / kSpace, size / kSpace);
  silhouette(cr);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, rimWidth(size));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_flush(mask);
  cairo_surface_flush(icon.surface);
  const unsigned char* m = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  int outside = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (m[y * stride + x] == 0 && (icon.row(y)[x] >> 24) != 0 && outside++ == 0) firstX = x, firstY = y;
  cairo_surface_destroy(mask);
  if (outside > 0)
    throw mkdata::Error("icons/" + std::to_string(size) + ".png: " + std::to_string(outside) +
                        " pixels outside the outline, the first at " + std::to_string(firstX) + "," +
                        std::to_string(firstY));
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
