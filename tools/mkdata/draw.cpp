// Palette, drawing helpers and encoders shared by every art generator.
#include "tools/mkdata/draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>

#include "shell/campaignsteps.h"
#include "tools/mkdata/generator.h"

namespace mkdata::draw {

// ---- colours ----------------------------------------------------------------------------------

Color Color::hex(uint32_t rgb, double alpha) {
  // Shifts each byte down and divides by 255, so 0xFF8000 gives r = 1.0, g = 128 / 255 = 0.502 and
  // b = 0.
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}
Color Color::mix(const Color& o, double t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}
// Clamping lets callers ask for highlights without overflow: a channel of 0.9 scaled by 1.45 would
// be 1.305 and is held at 1.
Color Color::scaled(double k) const {
  return {std::clamp(r * k, 0.0, 1.0), std::clamp(g * k, 0.0, 1.0), std::clamp(b * k, 0.0, 1.0), a};
}

namespace pal {
// These constants are set up during static initialisation. Static objects in other source files
// must not read them while being constructed, because the order between files is not fixed.
const Color lacquerBlack = Color::hex(0x1B1412), lacquerRed = Color::hex(0x8E1B16),
            lacquerRedLight = Color::hex(0xC0392B);
const Color gold = Color::hex(0xC9A227), goldLight = Color::hex(0xF2D675), goldShadow = Color::hex(0x7A5C12);
const Color jade = Color::hex(0x2E7D5B), jadeLight = Color::hex(0x6FBF98), jadeDark = Color::hex(0x174A35);
const Color ivory = Color::hex(0xF4EBD6), ivoryEdge = Color::hex(0xD9C9A3), ivorySide = Color::hex(0xB9A57E);
const Color parchmentLight = Color::hex(0xE8D8A8), parchmentDark = Color::hex(0xC8B078), ink = Color::hex(0x2A2320);
const Color duskTop = Color::hex(0x2C2A4A), duskBottom = Color::hex(0xD9825B);
const Color white = Color::hex(0xFFFFFF);
}  // namespace pal

// ---- canvas -----------------------------------------------------------------------------------

Canvas::Canvas(int w_, int h_) : w(w_), h(h_) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr = cairo_create(surface);
}
// The context goes before the surface it draws on. The null checks matter because a moved-from
// canvas has neither.
Canvas::~Canvas() {
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
}
// Takes over both Cairo handles and nulls them in the source, so that only one canvas destroys
// them. The source keeps its w and h but can no longer be drawn on or read.
Canvas::Canvas(Canvas&& o) noexcept : w(o.w), h(o.h), surface(o.surface), cr(o.cr) {
  o.surface = nullptr;
  o.cr = nullptr;
}
Canvas& Canvas::operator=(Canvas&& o) noexcept {
  // Without this test a self-move would destroy the surface and then keep the dangling pointers.
  if (this != &o) {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
    w = o.w; h = o.h; surface = o.surface; cr = o.cr;
    o.surface = nullptr; o.cr = nullptr;
  }
  return *this;
}
// Steps by Cairo's stride in bytes, not by w * 4, so the pointer is good for the w pixels of this
// row only and each row must be fetched anew. y is not checked.
uint32_t* Canvas::row(int y) {
  cairo_surface_flush(surface);
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                     static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
}
// Flushes the surface on every call, so loops over many pixels should hold the pointer from row()
// instead.
uint32_t Canvas::pixel(int x, int y) { return row(y)[x]; }
// Cairo may keep its own view of the pixels; without this call after direct writes, later drawing
// could use the old contents.
void Canvas::markDirty() { cairo_surface_mark_dirty(surface); }
void Canvas::clear() {
  cairo_save(cr);
  // The CLEAR operator sets pixels to zero instead of blending. The save and restore around it
  // keep the caller's operator, and a clip set by the caller still limits the cleared area.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
}

// ---- random -----------------------------------------------------------------------------------

uint64_t Rng::next() {  // splitmix64
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The largest
// result is therefore just below 1.
double Rng::uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
// Needs hi >= lo, since hi = lo - 1 would make the modulus zero. For 3..5 the span is 3, so a raw
// value of 10 gives 10 % 3 = 1 and returns 4.
int Rng::irange(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }

// ---- paths and fills --------------------------------------------------------------------------

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius so that opposite corners cannot overlap: a 10 by 40 box with r = 8 gets r =
  // 5 and becomes a pill.
  r = std::min({r, w / 2, h / 2});
  // Starts a fresh sub-path so that no line is drawn from an earlier current point to the first
  // arc. Anything already in the path stays there and is filled or stroked along with the
  // rectangle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

static void addStop(cairo_pattern_t* p, double at, const Color& c) {
  cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// With preserve set, the path survives the fill so that the caller can clip to it or stroke it;
// panel() relies on this.
void fillLinear(cairo_t* cr, double x0, double y0, Color a, double x1, double y1, Color b, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  addStop(p, 0, a);
  addStop(p, 1, b);
  cairo_set_source(cr, p);
  if (preserve) cairo_fill_preserve(cr); else cairo_fill(cr);
  // The context holds its own reference to the source pattern, so ours can be dropped here.
  cairo_pattern_destroy(p);
}

void verticalGradient(cairo_t* cr, double x, double y, double w, double h,
                      const std::vector<std::pair<double, Color>>& stops) {
  // The x coordinates do not matter for a purely vertical axis. Stops are relative to the
  // rectangle: with y = 100 and h = 40, a stop at 0.5 lies at 120.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  for (auto& [at, c] : stops) addStop(p, at, c);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double cx, double cy, double r, Color c) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  addStop(p, 0, c);
  // The middle stops bend the falloff so that it drops quickly and then trails off. With c.a = 0.8
  // the alpha is 0.44 at 35% of the radius and 0.12 at 70%.
  addStop(p, 0.35, c.withAlpha(c.a * 0.55));
  addStop(p, 0.7, c.withAlpha(c.a * 0.15));
  addStop(p, 1, c.withAlpha(0));
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double radius, Color body, Color rim,
           double rimWidth) {
  cairo_save(cr);
  // Body: slightly lighter at the top-left.
  roundedRect(cr, x, y, w, h, radius);
  // The path is preserved here because the clip that follows uses the same outline, which keeps
  // the shadow strokes inside the rounded body.
  fillLinear(cr, x, y, body.scaled(1.25), x + w * 0.3, y + h, body.scaled(0.85), true);
  cairo_clip(cr);
  // Inner shadow: dark band along the inside of the rim.
  for (int i = 0; i < 6; ++i) {
    // Each ring sits 1.5 further in and is 2 wide, so neighbours overlap and the faint strokes
    // merge into one band. With a rim of 2.5 the insets run from 2.5 to 10.
    double in = rimWidth + i * 1.5;
    roundedRect(cr, x + in, y + in, w - 2 * in, h - 2 * in, std::max(0.0, radius - in));
    cairo_set_source_rgba(cr, 0.03, 0.02, 0.02, 0.10);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
  }
  // The rim is drawn unclipped, so its outer edge is not cut by the body's clip. This lifts the
  // caller's clip too, until the restore below brings it back.
  cairo_reset_clip(cr);
  // A stroke is centred on its path, so insetting by half the rim width makes the frame cover
  // exactly the outermost rimWidth of the panel.
  goldFrame(cr, x + rimWidth / 2, y + rimWidth / 2, w - rimWidth, h - rimWidth, radius, rimWidth);
  (void)rim;
  cairo_restore(cr);
}

// The stroke straddles the given rectangle, with half of the width falling outside it. Callers who
// need it inside must inset the rectangle themselves, as panel() does.
void goldFrame(cairo_t* cr, double x, double y, double w, double h, double radius, double width) {
  cairo_save(cr);
  roundedRect(cr, x, y, w, h, radius);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
  addStop(p, 0, pal::goldLight);
  addStop(p, 0.45, pal::gold);
  addStop(p, 1, pal::goldShadow);
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void disc(cairo_t* cr, double cx, double cy, double r, Color body, Color rim) {
  cairo_save(cr);
  // Soft shadow to the lower right.
  for (int i = 6; i >= 1; --i) {
    // Six faint discs from r + 4.2 down to r + 0.7 are stacked. Where all overlap the alpha builds
    // up to 1 - 0.94^6, about 0.31, and it thins out towards the edge.
    cairo_arc(cr, cx + 2, cy + 3, r + i * 0.7, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.06);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The inner circle is shifted to the upper left, which puts the highlight there and makes the
  // disc look domed. The outer circle matches the disc, so the darkest stop falls on its edge.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
  addStop(p, 0, body.scaled(1.45));
  addStop(p, 0.6, body);
  addStop(p, 1, body.scaled(0.6));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Radius r - 1.2 with a line width of 2.4 puts the outer edge of the rim exactly on r.
  cairo_arc(cr, cx, cy, r - 1.2, 0, 2 * M_PI);
  p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
  addStop(p, 0, rim.mix(pal::white, 0.5));
  addStop(p, 0.5, rim);
  addStop(p, 1, rim.scaled(0.5));
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void dropShadow(Canvas& c, double dx, double dy, int blurRadius, double alpha,
                const std::function<void(cairo_t*)>& shape, Color shade) {
  // The silhouette needs its own transparent canvas because the blur works on a whole surface and
  // would otherwise smear what c already holds.
  Canvas s(c.w, c.h);
  // The shape is drawn under this offset alone; a transform set on c.cr does not reach the scratch
  // canvas.
  cairo_translate(s.cr, dx, dy);
  shape(s.cr);
  cairo_identity_matrix(s.cr);
  boxBlur(s, blurRadius);
  cairo_save(c.cr);
  setColor(c.cr, shade.withAlpha(alpha));
  // Only the alpha of the scratch canvas acts as the mask, so the colours used by the shape have
  // no effect and the shadow takes its tint from shade. Call this before drawing the object
  // itself, or the shadow lands on top of it.
  cairo_mask_surface(c.cr, s.surface, 0, 0);
  cairo_restore(c.cr);
}

// ---- whole-surface effects --------------------------------------------------------------------

void boxBlur(Canvas& c, int radius, int passes) {
  // A radius of zero or less leaves the canvas untouched. Otherwise each pass runs a box average
  // along the rows and then along the columns; repeating it approaches a Gaussian blur.
  if (radius <= 0) return;
  const int w = c.w, h = c.h;
  std::vector<uint32_t> buf(static_cast<size_t>(w) * h), tmp(buf.size());
  // Copies row by row because the surface's stride may be wider than w * 4, while the buffer is
  // tightly packed.
  for (int y = 0; y < h; ++y) std::memcpy(&buf[static_cast<size_t>(y) * w], c.row(y), w * 4);
  auto pass = [&](const std::vector<uint32_t>& src, std::vector<uint32_t>& dst, bool horiz) {
    const int n = horiz ? w : h, lines = horiz ? h : w;
    std::vector<int> acc(4);
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> uint32_t {
        i = std::clamp(i, -1, n);
        if (i < 0 || i >= n) return 0;  // transparent outside
        return horiz ? src[static_cast<size_t>(l) * w + i] : src[static_cast<size_t>(i) * w + l];
      };
      // Holds running totals of the four channels over the window, first centred on pixel 0. The
      // cost per pixel then does not depend on the radius.
      int sum[4] = {0, 0, 0, 0};
      for (int i = -radius; i <= radius; ++i) {
        uint32_t p = at(i);
        for (int k = 0; k < 4; ++k) sum[k] += (p >> (8 * k)) & 255;
      }
      // The divisor stays the full window even at the borders, where outside pixels count as
      // transparent, so the picture fades out there. All channels are averaged alike, which keeps
      // colour <= alpha as premultiplied pixels require.
      const int win = 2 * radius + 1;
      for (int i = 0; i < n; ++i) {
        uint32_t out = 0;
        for (int k = 0; k < 4; ++k) out |= static_cast<uint32_t>(sum[k] / win) << (8 * k);
        if (horiz) dst[static_cast<size_t>(l) * w + i] = out; else dst[static_cast<size_t>(i) * w + l] = out;
        // Slides the window from i to i + 1. With radius 2 and i = 5 it covers 3..7, so pixel 8
        // enters and pixel 3 leaves.
        uint32_t add = at(i + radius + 1), sub = at(i - radius);
        for (int k = 0; k < 4; ++k) sum[k] += static_cast<int>((add >> (8 * k)) & 255) - static_cast<int>((sub >> (8 * k)) & 255);
      }
    }
  };
  for (int p = 0; p < passes; ++p) {
    pass(buf, tmp, true);
    pass(tmp, buf, false);
  }
  for (int y = 0; y < h; ++y) std::memcpy(c.row(y), &buf[static_cast<size_t>(y) * w], w * 4);
  c.markDirty();
}

void noise(Canvas& c, double amount, uint64_t seed, int x0, int y0, int w, int h) {
  // A negative width or height means up to the right or bottom edge of the canvas.
  if (w < 0) w = c.w - x0;
  if (h < 0) h = c.h - y0;
  Rng rng(seed);
  for (int y = y0; y < y0 + h && y < c.h; ++y) {
    uint32_t* r = c.row(y);
    for (int x = x0; x < x0 + w && x < c.w; ++x) {
      uint32_t p = r[x];
      int a = p >> 24;
      // One random offset is shared by the three channels, so the grain changes brightness rather
      // than hue. It is scaled by alpha because the channels are premultiplied: amount 0.02 gives
      // about ±5 on an opaque pixel and nothing on a transparent one.
      double n = (rng.uniform() - 0.5) * 2 * amount * a;
      int ch[3];
      // The upper limit is the pixel's alpha, not 255, since a premultiplied channel may not
      // exceed it.
      for (int k = 0; k < 3; ++k) ch[k] = std::clamp(static_cast<int>(((p >> (8 * k)) & 255) + n), 0, a);
      r[x] = (static_cast<uint32_t>(a) << 24) | (ch[2] << 16) | (ch[1] << 8) | ch[0];
    }
  }
  c.markDirty();
}

void dim(Canvas& c, double factor, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h && y < c.h; ++y) {
    uint32_t* r = c.row(y);
    for (int x = x0; x < x0 + w && x < c.w; ++x) {
      uint32_t p = r[x];
      uint32_t out = p & 0xFF000000u;
      // Scaling premultiplied channels needs no division by alpha. factor must lie in 0..1: a
      // larger one could push a channel past 255 and into the bits of its neighbour.
      for (int k = 0; k < 3; ++k) out |= static_cast<uint32_t>(((p >> (8 * k)) & 255) * factor) << (8 * k);
      r[x] = out;
    }
  }
  c.markDirty();
}

void liftBlack(Canvas& c, int floor) {
  for (int y = 0; y < c.h; ++y) {
    uint32_t* r = c.row(y);
    for (int x = 0; x < c.w; ++x) {
      uint32_t p = r[x];
      int a = p >> 24;
      if (a == 0) continue;
      // Rounds up, so with a positive floor even the faintest visible pixel gets at least 1: floor
      // 2 gives 2 at alpha 255 and 1 at alpha 100. The result never exceeds alpha for floors up to
      // 255.
      int f = (floor * a + 254) / 255;  // premultiplied floor
      int ch[3];
      bool dark = true;
      for (int k = 0; k < 3; ++k) {
        ch[k] = (p >> (8 * k)) & 255;
        if (ch[k] >= f) dark = false;
      }
      // One channel at or above the floor is enough to leave the pixel alone, so saturated dark
      // colours keep their hue.
      if (!dark) continue;
      for (int k = 0; k < 3; ++k) ch[k] = std::max(ch[k], f);
      r[x] = (static_cast<uint32_t>(a) << 24) | (ch[2] << 16) | (ch[1] << 8) | ch[0];
    }
  }
  c.markDirty();
}

// ---- text -------------------------------------------------------------------------------------

const std::string& fontPath(Font f) {
  static const std::map<Font, std::string> paths = {
      {Font::Wonton, MKDATA_FONT_WONTON}, {Font::Seag, MKDATA_FONT_SEAG},
      {Font::SeagBold, MKDATA_FONT_SEAG_BOLD}, {Font::Serious, MKDATA_FONT_SERIOUS},
      {Font::Brush, MKDATA_FONT_BRUSH}, {Font::DejaVuBold, MKDATA_FONT_DEJAVU}};
  return paths.at(f);
}

// Opens each font once and keeps it for the life of the program. The returned face belongs to this
// cache and callers must not destroy it. The lock covers both the map and the shared FreeType
// library; a font that fails to open is not cached.
static cairo_font_face_t* fontFace(Font f) {
  static std::mutex m;
  static FT_Library lib = nullptr;
  static std::map<Font, cairo_font_face_t*> faces;
  std::lock_guard<std::mutex> lock(m);
  if (!lib && FT_Init_FreeType(&lib)) throw Error("FreeType could not start");
  auto it = faces.find(f);
  if (it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontPath(f).c_str(), 0, &face))
    throw Error(fontPath(f) + ": cannot open the font");
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  faces[f] = cf;
  return cf;
}

void setFont(cairo_t* cr, Font f, double size) {
  cairo_set_font_face(cr, fontFace(f));
  cairo_set_font_size(cr, size);
}

void text(cairo_t* cr, const std::string& utf8, double x, double y, Align align) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  // Aligns by the advance width, which includes the side spacing of the glyphs, and not by the
  // visible ink as textPathCentered() does.
  double dx = align == Align::Left ? 0 : align == Align::Center ? -e.x_advance / 2 : -e.x_advance;
  cairo_move_to(cr, x + dx, y);
  cairo_show_text(cr, utf8.c_str());
}

void textPathCentered(cairo_t* cr, const std::string& utf8, double cx, double cy) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  // The bearings lead from the text origin to the top-left of the ink. With cx = 100, a bearing of
  // 2 and a width of 20, the origin is 88 and the ink spans 90..110.
  cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
  cairo_text_path(cr, utf8.c_str());
}

void textCentered(cairo_t* cr, const std::string& utf8, double cx, double cy) {
  // textPathCentered() only appends to the path, so a leftover path would be filled together with
  // the glyphs.
  cairo_new_path(cr);
  textPathCentered(cr, utf8, cx, cy);
  cairo_fill(cr);
}

// Splits UTF-8 text into its characters (each a UTF-8 string).
static std::vector<std::string> utf8Chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t n = 1;
    // Must be unsigned: where plain char is signed, lead bytes would be negative and fail every
    // comparison below.
    unsigned char c = s[i];
    if (c >= 0xF0) n = 4; else if (c >= 0xE0) n = 3; else if (c >= 0xC0) n = 2;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

void textOnArc(cairo_t* cr, const std::string& utf8, double cx, double cy, double radius, double a) {
  auto chars = utf8Chars(utf8);
  std::vector<double> adv;
  double total = 0;
  for (auto& ch : chars) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, ch.c_str(), &e);
    adv.push_back(e.x_advance);
    total += e.x_advance;
  }
  // Arc length divided by radius is an angle, so half of the total is taken off to centre the
  // text. A total of 50 on radius 100 spans 0.5 rad and starts at a - 0.25.
  double ang = a - (total / radius) / 2;
  for (size_t i = 0; i < chars.size(); ++i) {
    double mid = ang + (adv[i] / 2) / radius;
    cairo_save(cr);
    cairo_translate(cr, cx + radius * std::cos(mid), cy + radius * std::sin(mid));
    // The extra quarter turn sets the baseline along the tangent. At the top of the circle mid is
    // -pi/2, the rotation is 0 and the letter stands upright.
    cairo_rotate(cr, mid + M_PI / 2);
    cairo_move_to(cr, -adv[i] / 2, 0);
    cairo_show_text(cr, chars[i].c_str());
    cairo_restore(cr);
    ang += adv[i] / radius;
  }
}

// ---- decoding ---------------------------------------------------------------------------------

struct JpegErr {
  // Must stay the first member: libjpeg hands back a pointer to mgr, and jpegFail() casts it to
  // the whole JpegErr.
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
// Replaces libjpeg's default handler, which would end the process. The jump returns to the setjmp
// of the running encode or decode call.
static void jpegFail(j_common_ptr c) { longjmp(reinterpret_cast<JpegErr*>(c->err)->jump, 1); }

// Decodes JPEG bytes to RGB rows; false on error.
static bool decodeJpegRGB(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& rgb) {
  jpeg_decompress_struct d;
  JpegErr err;
  d.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, bytes.data(), bytes.size());
  jpeg_read_header(&d, TRUE);
  // Has to be set after the header is read, which fills in defaults, and before decompression
  // starts. It makes greyscale files come out as three channels too.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  w = d.output_width;
  h = d.output_height;
  rgb.resize(static_cast<size_t>(w) * h * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = &rgb[static_cast<size_t>(d.output_scanline) * w * 3];
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

Canvas decode(const std::vector<uint8_t>& bytes) {
  // The first two bytes select PNG; all other input goes to the JPEG decoder, which rejects what
  // it cannot read.
  if (bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P') {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) throw Error("bad PNG");
    img.format = PNG_FORMAT_BGRA;  // little-endian ARGB32 byte order
    Canvas c(img.width, img.height);
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) throw Error("bad PNG");
    for (int y = 0; y < c.h; ++y) {
      uint32_t* r = c.row(y);
      for (int x = 0; x < c.w; ++x) {
        const uint8_t* p = &buf[(static_cast<size_t>(y) * c.w + x) * 4];
        uint32_t a = p[3];
        // libpng delivers straight alpha while Cairo expects premultiplied, so each channel is
        // scaled with rounding: 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
        uint32_t R = (p[2] * a + 127) / 255, G = (p[1] * a + 127) / 255, B = (p[0] * a + 127) / 255;
        r[x] = (a << 24) | (R << 16) | (G << 8) | B;
      }
    }
    c.markDirty();
    return c;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  if (!decodeJpegRGB(bytes, w, h, rgb)) throw Error("bad JPEG");
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    uint32_t* r = c.row(y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      r[x] = 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
    }
  }
  c.markDirty();
  return c;
}

void paintScaled(cairo_t* cr, const Canvas& src, double x, double y, double w, double h, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / src.w, h / src.h);
  cairo_set_source_surface(cr, src.surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  // Drawing happens in source pixels after the scale, so this clip is the target box. It stops the
  // resampling filter from bleeding past its edges.
  cairo_rectangle(cr, 0, 0, src.w, src.h);
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// ---- encoding ---------------------------------------------------------------------------------

static void pngWrite(png_structp p, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
  out->insert(out->end(), data, data + n);
}
static void pngFlush(png_structp) {}

std::vector<uint8_t> encodePNG(Canvas& c) {
  // Changes the caller's canvas, not a copy. The very dark pixels stay lifted after the call.
  liftBlack(c, 2);
  std::vector<uint8_t> out;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  // libpng reports errors by jumping back here; the branch frees its structures and turns the
  // failure into an exception.
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_write_struct(&p, &info);
    throw Error("PNG encoding failed");
  }
  png_set_write_fn(p, &out, pngWrite, pngFlush);
  png_set_compression_level(p, 6);
  png_set_IHDR(p, info, c.w, c.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(p, info);
  std::vector<uint8_t> line(static_cast<size_t>(c.w) * 4);
  for (int y = 0; y < c.h; ++y) {
    const uint32_t* r = c.row(y);
    for (int x = 0; x < c.w; ++x) {
      uint32_t px = r[x];
      uint32_t a = px >> 24;
      uint8_t* o = &line[static_cast<size_t>(x) * 4];
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        uint32_t ch = (px >> (16 - 8 * k)) & 255;
        // Undoes the premultiplication with rounding: 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128.
        o[k] = static_cast<uint8_t>(std::min<uint32_t>(255, (ch * 255 + a / 2) / a));
      }
      o[3] = static_cast<uint8_t>(a);
      // Applies the floor of 2 once more to the straight values that are actually stored.
      if (o[0] < 2 && o[1] < 2 && o[2] < 2) o[0] = o[1] = o[2] = 2;
    }
    png_write_row(p, line.data());
  }
  png_write_end(p, info);
  png_destroy_write_struct(&p, &info);
  return out;
}

static std::vector<uint8_t> jpegBytes(const std::vector<uint8_t>& rgb, int w, int h, int quality) {
  jpeg_compress_struct cs;
  JpegErr err;
  cs.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  // libjpeg allocates and grows this buffer itself. It has to be released with free() on both the
  // success and the error path.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cs);
    free(mem);
    throw Error("JPEG encoding failed");
  }
  jpeg_create_compress(&cs);
  jpeg_mem_dest(&cs, &mem, &size);
  cs.image_width = w;
  cs.image_height = h;
  cs.input_components = 3;
  cs.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cs);
  jpeg_set_quality(&cs, quality, TRUE);
  cs.optimize_coding = TRUE;
  jpeg_start_compress(&cs, TRUE);
  while (cs.next_scanline < cs.image_height) {
    JSAMPROW r = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(cs.next_scanline) * w * 3]);
    jpeg_write_scanlines(&cs, &r, 1);
  }
  jpeg_finish_compress(&cs);
  jpeg_destroy_compress(&cs);
  std::vector<uint8_t> out(mem, mem + size);
  free(mem);
  return out;
}

std::vector<uint8_t> encodeJPEG(Canvas& c, int quality, bool keepBlack) {
  // Raise the darkest values until no decoded pixel is exactly black (the codec may undershoot).
  // A picture that is only ever added onto the screen keeps its black: there it adds nothing.
  for (int floor = keepBlack ? 0 : 6; floor <= 40; floor += 8) {
    std::vector<uint8_t> rgb(static_cast<size_t>(c.w) * c.h * 3);
    for (int y = 0; y < c.h; ++y) {
      const uint32_t* r = c.row(y);
      for (int x = 0; x < c.w; ++x) {
        uint8_t* o = &rgb[(static_cast<size_t>(y) * c.w + x) * 3];
        // The floor applies to each channel separately, unlike in liftBlack(): pure red becomes
        // (255, 6, 6). Alpha is ignored, so a part-transparent pixel comes out as if laid over
        // black.
        for (int k = 0; k < 3; ++k) o[k] = std::max<int>(floor, (r[x] >> (16 - 8 * k)) & 255);
      }
    }
    auto bytes = jpegBytes(rgb, c.w, c.h, quality);
    int w = 0, h = 0;
    std::vector<uint8_t> back;
    if (!decodeJpegRGB(bytes, w, h, back)) throw Error("JPEG round trip failed");
    bool black = false;
    for (size_t i = 0; i + 2 < back.size() && !black; i += 3) black = back[i] == 0 && back[i + 1] == 0 && back[i + 2] == 0;
    if (!black || keepBlack) return bytes;
  }
  throw Error("JPEG keeps pure black pixels");
}

void savePNG(Canvas& c, const std::string& path) {
  auto bytes = encodePNG(c);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw Error(path + ": cannot write");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// ---- the quest route ---------------------------------------------------------------------------

const std::vector<RoutePoint>& questSignSpots() {
  static const std::vector<RoutePoint> spots = [] {
    std::vector<RoutePoint> v;
    // Walks the steps in order until the table ends, so index 0 belongs to the step right after
    // QUEST_START. The list is built on first use and then shared.
    for (int step = QUEST_START + 1; IsCampaignStep(step); ++step)
      v.push_back({double(CampaignStepAt(step).spot.x), double(CampaignStepAt(step).spot.y)});
    return v;
  }();
  return spots;
}

const std::vector<TrailBead>& questTrailBeads() {
  static const std::vector<TrailBead> beads = [] {
    const double spacing = 6.0;
    const auto& s = questSignSpots();
    // The first spot has no leg leading to it, so its bead is placed by hand. This needs at least
    // one spot in the list.
    std::vector<TrailBead> v{{s[0].x, s[0].y, 1, true}};
    for (size_t k = 1; k < s.size(); ++k) {
      double dx = s[k].x - s[k - 1].x, dy = s[k].y - s[k - 1].y, len = std::hypot(dx, dy);
      // Neighbouring steps that share a spot have no leg to draw, so no bead carries the later
      // step's number.
      if (len < 1) continue;
      // Rounds to whole beads and then stretches the spacing to fit the leg: a length of 20 gives
      // 3 beads about 6.7 apart. Even a very short leg gets one, which lands on its spot.
      int n = std::max(1, int(std::lround(len / spacing)));
      // Starts at 1 because the bead at the leg's start was already placed as the end of the
      // previous leg. The last one, i == n, sits exactly on the spot of step k + 1.
      for (int i = 1; i <= n; ++i)
        v.push_back({s[k - 1].x + dx * i / n, s[k - 1].y + dy * i / n, int(k) + 1, i == n});
    }
    return v;
  }();
  return beads;
}

}  // namespace mkdata::draw
