// Shared palette and Cairo drawing helpers of the data generator: one look for every picture
// (lacquer panels with gold rims, glows, gradients, paper grain, text) and the PNG/JPEG encoders
// that keep the archive's pictures free of pure-black pixels.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mkdata::draw {

// A colour with straight (not premultiplied) components in 0..1.
struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  static Color hex(uint32_t rgb, double alpha = 1.0);
  static Color rgb8(int r, int g, int b, double alpha = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }
  Color mix(const Color& o, double t) const;   // t = 0 gives this, 1 gives o
  Color scaled(double k) const;                // brightness times k, alpha kept
  Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// The palette (sRGB). Never use #000000 for an opaque pixel: masked images drop exact black.
namespace pal {
extern const Color lacquerBlack, lacquerRed, lacquerRedLight;
extern const Color gold, goldLight, goldShadow;
extern const Color jade, jadeLight, jadeDark;
extern const Color ivory, ivoryEdge, ivorySide;
extern const Color parchmentLight, parchmentDark, ink;
extern const Color duskTop, duskBottom;
extern const Color white;
}  // namespace pal

// A 32-bit ARGB Cairo surface with its drawing context. Pixels start fully transparent.
class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(Canvas&& o) noexcept;
  Canvas& operator=(Canvas&& o) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int w = 0, h = 0;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;

  // Premultiplied ARGB pixel access (flushes pending drawing first).
  uint32_t* row(int y);
  uint32_t pixel(int x, int y);
  void markDirty();                     // after writing pixels directly
  void clear();                         // back to fully transparent
};

// Deterministic pseudo-random numbers (the same art on every build).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next();
  double uniform();                          // 0 <= v < 1
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  int irange(int lo, int hi);                // lo..hi inclusive
 private:
  uint64_t s_;
};

// Paths and fills.
void setColor(cairo_t* cr, const Color& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path with a linear gradient from (x0,y0) colour a to (x1,y1) colour b.
void fillLinear(cairo_t* cr, double x0, double y0, Color a, double x1, double y1, Color b, bool preserve = false);
// Fills a rectangle with a vertical gradient through the given stops (positions 0..1).
void verticalGradient(cairo_t* cr, double x, double y, double w, double h,
                      const std::vector<std::pair<double, Color>>& stops);
// A soft radial glow: colour c at the centre fading to zero alpha at radius r (no dark fringe).
void glow(cairo_t* cr, double cx, double cy, double r, Color c);
// A lacquer panel: rounded body, soft inner shadow, a gold rim of the given width, light from the
// upper left.
void panel(cairo_t* cr, double x, double y, double w, double h, double radius, Color body,
           Color rim = pal::gold, double rimWidth = 2.5);
// A gold frame stroke with a bevel (light top-left, dark bottom-right).
void goldFrame(cairo_t* cr, double x, double y, double w, double h, double radius, double width);
// A round button disc with rim highlight and a soft drop shadow; the caller carves the symbol.
void disc(cairo_t* cr, double cx, double cy, double r, Color body, Color rim = pal::gold);
// A drop shadow under whatever the callback draws, offset and blurred.
// `shape` fills the silhouette on a scratch canvas of the same size; the shadow is painted into c.
void dropShadow(Canvas& c, double dx, double dy, int blurRadius, double alpha,
                const std::function<void(cairo_t*)>& shape, Color shade = Color::rgb8(12, 8, 6));

// Whole-surface effects.
void boxBlur(Canvas& c, int radius, int passes = 3);
// Adds a subtle luminance grain to the pixels inside the rectangle (alpha unchanged).
void noise(Canvas& c, double amount, uint64_t seed, int x = 0, int y = 0, int w = -1, int h = -1);
// Darkens a picture to `factor` brightness (used for dimmed tiles); alpha unchanged.
void dim(Canvas& c, double factor, int x, int y, int w, int h);
// Lifts every opaque-enough pixel whose colour is darker than `floor` on all channels to `floor`.
void liftBlack(Canvas& c, int floor = 2);

// Text. Fonts come from Debian packages (paths fixed at configure time).
enum class Font { Wonton, Seag, SeagBold, Serious, Brush, DejaVuBold };
const std::string& fontPath(Font f);
void setFont(cairo_t* cr, Font f, double size);
enum class Align { Left, Center, Right };
// Draws UTF-8 text with its baseline at y.
void text(cairo_t* cr, const std::string& utf8, double x, double y, Align align = Align::Left);
// Draws UTF-8 text centred on (cx, cy) by its ink extents.
void textCentered(cairo_t* cr, const std::string& utf8, double cx, double cy);
// Adds the glyph outlines of the text centred on (cx, cy) to the current path (for outlines/gradients).
void textPathCentered(cairo_t* cr, const std::string& utf8, double cx, double cy);
// Draws text along a circle arc centred on (cx,cy), glyph baselines on the radius, centred on angle a
// (radians, 0 = right, clockwise as y grows downward).
void textOnArc(cairo_t* cr, const std::string& utf8, double cx, double cy, double radius, double a);

// Pictures from other generators (PNG or JPEG bytes) and scaled painting.
Canvas decode(const std::vector<uint8_t>& bytes);
void paintScaled(cairo_t* cr, const Canvas& src, double x, double y, double w, double h, double alpha = 1.0);

// Encoders. PNG: 32-bit RGBA, straight alpha, no opaque pure black. JPEG: opaque RGB over the
// given backdrop, checked after a decode so that no pixel comes back as (0,0,0).
std::vector<uint8_t> encodePNG(Canvas& c);
// keepBlack: leave exact black as it is (pictures drawn additively); otherwise the darkest values are
// raised until no decoded pixel is pure black.
std::vector<uint8_t> encodeJPEG(Canvas& c, int quality = 90, bool keepBlack = false);
// Writes a canvas as PNG to a file (contact sheets, debugging).
void savePNG(Canvas& c, const std::string& path);

// The campaign route of the quest map, shared by the map background (unlit trail) and the lit-trail
// overlay so that both line up. Design units (the map overlay's pixel (0,0) lies at (117,84)).
struct RoutePoint { double x, y; };
// The sign spot of every campaign step 1..70 (index step-1), from the campaign's step table;
// neighbouring steps may share a spot.
const std::vector<RoutePoint>& questSignSpots();
// Beads of the trail, evenly spaced along the straight legs between consecutive spots; `step` is the
// step whose journey the bead belongs to (the leg from spot step-1 to spot step); `spot` marks the
// bead that sits on the step's own sign spot (paint it larger).
struct TrailBead { double x, y; int step; bool spot; };
const std::vector<TrailBead>& questTrailBeads();

}  // namespace mkdata::draw
