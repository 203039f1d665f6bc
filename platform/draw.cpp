// Sticky drawing state and the shapes; also the one textured-quad routine every image, image part
// and glyph is drawn through, so placement, scale, rotation, tint and blend agree everywhere.
#include "platform/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TESSAROON_WIDE_FILLS 1
#endif

#include "platform/font.h"
#include "platform/sdl_backend.h"
#include "platform/testhooks.h"

namespace platform {
namespace detail {

namespace {

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

float ClampedAlpha() {
  float a = S().alpha;
  if (!(a > 0.0f)) return 0.0f;  // negative or NaN: invisible
  return a > 1.0f ? 1.0f : a;
}

Uint8 AlphaByte(float a) { return Uint8(std::lround(a * 255.0f)); }

// Rotates (x, y) clockwise on a y-down screen.
void Rotate(float deg, float& x, float& y) {
  double rad = double(deg) * M_PI / 180.0;
  double c = std::cos(rad), s = std::sin(rad);
  double nx = x * c - y * s, ny = x * s + y * c;
  x = float(nx);
  y = float(ny);
}

bool Integral(float v) { return std::floor(v) == v && std::fabs(v) < 1e8f; }

bool gRecordDraws = false;
std::vector<test::DrawRecord> gDrawLog;

}  // namespace

void LogDraw(const char* op, const Image* image, int frame, float x, float y, const std::string& text) {
  if (!gRecordDraws) return;
  const DrawState& s = S();
  test::DrawRecord r;
  r.op = op;
  r.image = image;
  r.frame = frame;
  r.x = x;
  r.y = y;
  r.sx = s.sx;
  r.sy = s.sy;
  r.rotation = s.rotation;
  r.r = s.r;
  r.g = s.g;
  r.b = s.b;
  r.alpha = s.alpha;
  r.blend = s.blend;
  r.vx = s.vx;
  r.vy = s.vy;
  r.vw = s.vw;
  r.vh = s.vh;
  r.text = text;
  gDrawLog.push_back(std::move(r));
}

BlendSetup CurrentBlendSetup() {
  BlendSetup b;
  float a = ClampedAlpha();
  switch (S().blend) {
    case SOLIDBLEND:
      b.mode = SDL_BLENDMODE_NONE;
      break;
    case LIGHTBLEND:
      b.mode = SDL_BLENDMODE_ADD;
      b.alphaMod = AlphaByte(a);
      b.skip = b.alphaMod == 0;
      break;
    case SHADEBLEND:
      b.mode = SDL_BLENDMODE_MOD;
      break;
    case MASKBLEND: {
      // Opaque where source alpha x drawing alpha >= 1/2: the smallest such source alpha.
      if (a < 0.5f) {
        b.skip = true;
        break;
      }
      int t = int(std::ceil(127.5f / a));
      while (t > 0 && float(t - 1) * a >= 127.5f) --t;
      while (t <= 255 && float(t) * a < 127.5f) ++t;
      b.mode = SDL_BLENDMODE_BLEND;
      b.maskThreshold = std::min(t, 256);
      break;
    }
    default:  // alpha
      b.mode = SDL_BLENDMODE_BLEND;
      b.alphaMod = AlphaByte(a);
      b.skip = b.alphaMod == 0;
      break;
  }
  return b;
}

void DrawTexture(SDL_Texture* tex, int texW, int texH, const BlendSetup& blend, float srcX, float srcY,
                 float srcW, float srcH, float lx, float ly, float lw, float lh, float ax, float ay) {
  Display& d = D();
  DrawState& s = S();
  if (!tex || blend.skip || srcW <= 0 || srcH <= 0 || !ApplyClip()) return;
  float w = lw * s.sx, h = lh * s.sy;
  if (w == 0 || h == 0) return;
  SDL_SetTextureBlendMode(tex, blend.mode);

  bool whole = Integral(srcX) && Integral(srcY) && Integral(srcW) && Integral(srcH);
  if (whole) {
    SDL_SetTextureColorMod(tex, Uint8(s.r), Uint8(s.g), Uint8(s.b));
    SDL_SetTextureAlphaMod(tex, blend.alphaMod);
    SDL_Rect src{int(srcX), int(srcY), int(srcW), int(srcH)};
    float x0 = ax + lx * s.sx, y0 = ay + ly * s.sy;
    float x1 = x0 + w, y1 = y0 + h;
    SDL_FRect dst{std::min(x0, x1), std::min(y0, y1), std::fabs(w), std::fabs(h)};
    int flip = (x1 < x0 ? SDL_FLIP_HORIZONTAL : 0) | (y1 < y0 ? SDL_FLIP_VERTICAL : 0);
    if (RotationIsZero(s.rotation) && flip == 0) {
      SDL_RenderCopyF(d.renderer, tex, &src, &dst);
    } else {
      SDL_FPoint centre{ax - dst.x, ay - dst.y};
      SDL_RenderCopyExF(d.renderer, tex, &src, &dst, double(s.rotation), &centre, SDL_RendererFlip(flip));
    }
    return;
  }
  // Fractional source rectangle: a textured quad.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_Color col{Uint8(s.r), Uint8(s.g), Uint8(s.b), blend.alphaMod};
  float cx[4] = {lx, lx + lw, lx + lw, lx};
  float cy[4] = {ly, ly, ly + lh, ly + lh};
  float u[4] = {srcX, srcX + srcW, srcX + srcW, srcX};
  float v[4] = {srcY, srcY, srcY + srcH, srcY + srcH};
  SDL_Vertex vert[4];
  for (int i = 0; i < 4; ++i) {
    float px = cx[i] * s.sx, py = cy[i] * s.sy;
    Rotate(s.rotation, px, py);
    vert[i].position = SDL_FPoint{ax + px, ay + py};
    vert[i].color = col;
    vert[i].tex_coord = SDL_FPoint{u[i] / float(texW), v[i] / float(texH)};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(d.renderer, tex, vert, 4, idx, 6);
}

}  // namespace detail

using namespace detail;

void SetColor(int r, int g, int b) {
  S().r = Clamp255(r);
  S().g = Clamp255(g);
  S().b = Clamp255(b);
}
void GetColor(int& r, int& g, int& b) {
  r = S().r;
  g = S().g;
  b = S().b;
}
void SetAlpha(float a) { S().alpha = a; }
float GetAlpha() { return S().alpha; }
void SetBlend(int mode) { S().blend = (mode >= MASKBLEND && mode <= SHADEBLEND) ? mode : ALPHABLEND; }
int CurrentBlend() { return S().blend; }
void SetScale(float sx, float sy) {
  S().sx = sx;
  S().sy = sy;
}
void GetScale(float& sx, float& sy) {
  sx = S().sx;
  sy = S().sy;
}
void SetRotation(float deg) { S().rotation = deg; }
float GetRotation() { return S().rotation; }
void SetTransform(float deg, float sx, float sy) {
  SetRotation(deg);
  SetScale(sx, sy);
}
void SetOrigin(float x, float y) {
  S().originX = x;
  S().originY = y;
}
void GetOrigin(float& x, float& y) {
  x = S().originX;
  y = S().originY;
}
void SetViewport(int x, int y, int w, int h) {
  S().vx = x;
  S().vy = y;
  S().vw = w;
  S().vh = h;
}
void GetViewport(int& x, int& y, int& w, int& h) {
  x = S().vx;
  y = S().vy;
  w = S().vw;
  h = S().vh;
}
void SetClsColor(int r, int g, int b) {
  S().clsR = Clamp255(r);
  S().clsG = Clamp255(g);
  S().clsB = Clamp255(b);
}
void GetClsColor(int& r, int& g, int& b) {
  r = S().clsR;
  g = S().clsG;
  b = S().clsB;
}

namespace {

// n pixels of one word. A long row's whole cache lines are streamed past the cache (a large bar is
// not read again before the frame is shown), its ends written the ordinary way, so no line is
// written both ways at once.
void FillRow(uint32_t* p, int n, uint32_t word) {
#if defined(__SSE2__)
  constexpr int kStreamFrom = 64;   // pixels
  if (n >= kStreamFrom) {
    const int head = int(((64 - (reinterpret_cast<uintptr_t>(p) & 63)) & 63) / 4);
    if ((reinterpret_cast<uintptr_t>(p) & 3) == 0 && head < n) {
      std::fill_n(p, head, word);
      p += head, n -= head;
      const __m128i v = _mm_set1_epi32(int(word));
      for (; n >= 16; n -= 16, p += 16) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + 4), v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + 8), v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + 12), v);
      }
    }
  }
#endif
  std::fill_n(p, n, word);
}

// A solid fill of whole pixels on the software renderer, written row by row into the back buffer:
// SDL's own fill streams its rows past the processor's cache and ends each row pixel by pixel, which
// makes the display's bars cost more than the pictures beside them. False when the fill is not such.
// Such a fill's pixels (empty when it fills none) and its pixel word. False when it is not such.
bool SolidFillOf(const SDL_FRect& f, SDL_Rect& out, uint32_t& word) {
  Display& d = D();
  SDL_BlendMode mode;
  if (!d.software || !d.back || d.back->format->BytesPerPixel != 4 || SDL_GetRenderDrawBlendMode(d.renderer, &mode) != 0 ||
      mode != SDL_BLENDMODE_NONE)
    return false;
  if (!Integral(f.x) || !Integral(f.y) || !Integral(f.w) || !Integral(f.h) || f.w < 1 || f.h < 1) return false;
  SDL_Rect r{int(f.x), int(f.y), int(f.w), int(f.h)}, clip, all{0, 0, d.back->w, d.back->h};
  out = SDL_Rect{0, 0, 0, 0};
  SDL_RenderGetClipRect(d.renderer, &clip);
  if (SDL_RectEmpty(&clip)) clip = all;
  if (SDL_IntersectRect(&r, &clip, &clip) == SDL_TRUE) SDL_IntersectRect(&clip, &all, &out);
  Uint8 cr, cg, cb, ca;
  SDL_GetRenderDrawColor(d.renderer, &cr, &cg, &cb, &ca);
  word = SDL_MapRGBA(d.back->format, cr, cg, cb, ca);
  return true;
}

bool gOwnBlendedFills = true;

// One row of SDL's blended fill (SDL_BLENDMODE_BLEND) worked out as SDL works it out, many pixels at
// a time: each channel c becomes c (255 - a) / 255 + v, v the fill's colour times a / 255 (integer
// divisions), alpha a too where the surface has alpha, and 0 in that byte where it has none. In
// 16-bit lanes x / 255 is (x + 1 + (x >> 8)) >> 8 for every x up to 255 * 255.
struct BlendFill {
  uint16_t keep[4];   // per byte of a pixel (B, G, R, A): the factor its old value is weighed by
  uint16_t add[4];    // and what is added
};

inline uint32_t BlendFillPixel(uint32_t p, const BlendFill& f) {
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= ((f.keep[c] * ((p >> (8 * c)) & 0xFFu)) / 255u + f.add[c]) << (8 * c);
  return out;
}

#if defined(TESSAROON_WIDE_FILLS)
__attribute__((target("avx2"))) inline __m256i WeighFill8(__m256i v, __m256i keep, __m256i add) {
  const __m256i x = _mm256_mullo_epi16(v, keep);
  return _mm256_add_epi16(
      _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8), add);
}

__attribute__((target("avx2"))) int BlendFillRow8(uint32_t* p, int n, const BlendFill& f) {
  const __m256i keep = _mm256_setr_epi16(short(f.keep[0]), short(f.keep[1]), short(f.keep[2]), short(f.keep[3]),
                                         short(f.keep[0]), short(f.keep[1]), short(f.keep[2]), short(f.keep[3]),
                                         short(f.keep[0]), short(f.keep[1]), short(f.keep[2]), short(f.keep[3]),
                                         short(f.keep[0]), short(f.keep[1]), short(f.keep[2]), short(f.keep[3]));
  const __m256i add = _mm256_setr_epi16(short(f.add[0]), short(f.add[1]), short(f.add[2]), short(f.add[3]),
                                        short(f.add[0]), short(f.add[1]), short(f.add[2]), short(f.add[3]),
                                        short(f.add[0]), short(f.add[1]), short(f.add[2]), short(f.add[3]),
                                        short(f.add[0]), short(f.add[1]), short(f.add[2]), short(f.add[3]));
  const __m256i zero = _mm256_setzero_si256();
  int done = 0;
  for (; n - done >= 8; done += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + done));
    const __m256i lo = WeighFill8(_mm256_unpacklo_epi8(v, zero), keep, add);
    const __m256i hi = WeighFill8(_mm256_unpackhi_epi8(v, zero), keep, add);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + done), _mm256_packus_epi16(lo, hi));
  }
  return done;
}
#endif

void BlendFillRow(uint32_t* p, int n, const BlendFill& f) {
#if defined(TESSAROON_WIDE_FILLS)
  if (n >= 8 && WideLanes()) {
    const int done = BlendFillRow8(p, n, f);
    p += done, n -= done;
  }
#endif
#if defined(__SSE2__)
  const __m128i keep = _mm_setr_epi16(short(f.keep[0]), short(f.keep[1]), short(f.keep[2]), short(f.keep[3]),
                                      short(f.keep[0]), short(f.keep[1]), short(f.keep[2]), short(f.keep[3]));
  const __m128i add = _mm_setr_epi16(short(f.add[0]), short(f.add[1]), short(f.add[2]), short(f.add[3]),
                                     short(f.add[0]), short(f.add[1]), short(f.add[2]), short(f.add[3]));
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  auto weigh = [&](__m128i v) {
    const __m128i x = _mm_mullo_epi16(v, keep);
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8), add);
  };
  for (; n >= 4; n -= 4, p += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lo = weigh(_mm_unpacklo_epi8(v, zero)), hi = weigh(_mm_unpackhi_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; n > 0; --n, ++p) *p = BlendFillPixel(*p, f);
}

// A blended fill on the software renderer into a back buffer of 32-bit pixels with red, green and
// blue in their usual bytes, placed and clipped as SDL's software renderer places it (corner and
// size truncated to whole pixels, at least one pixel). SDL's own blended fill works pixel by
// pixel, which makes a fade over the whole display cost more than the picture below it. False when
// the fill is not such.
bool FillBlended(const SDL_FRect& f) {
  Display& d = D();
  SDL_BlendMode mode;
  if (!gOwnBlendedFills || !d.software || !d.back || SDL_GetRenderDrawBlendMode(d.renderer, &mode) != 0 ||
      mode != SDL_BLENDMODE_BLEND)
    return false;
  const SDL_PixelFormat* pf = d.back->format;
  if (pf->BytesPerPixel != 4 || pf->Rmask != 0x00FF0000u || pf->Gmask != 0x0000FF00u || pf->Bmask != 0x000000FFu ||
      (pf->Amask != 0 && pf->Amask != 0xFF000000u))
    return false;
  for (const float v : {f.x, f.y, f.w, f.h})
    if (!(std::fabs(v) < 1e8f)) return false;
  SDL_Rect r{int(f.x), int(f.y), std::max(int(f.w), 1), std::max(int(f.h), 1)}, clip, out,
      all{0, 0, d.back->w, d.back->h};
  SDL_RenderGetClipRect(d.renderer, &clip);
  if (SDL_RectEmpty(&clip)) clip = all;
  Uint8 cr, cg, cb, ca;
  SDL_GetRenderDrawColor(d.renderer, &cr, &cg, &cb, &ca);
  SDL_RenderFlush(d.renderer);  // whatever SDL still holds lands first
  if (!SDL_IntersectRect(&r, &clip, &clip) || !SDL_IntersectRect(&clip, &all, &out)) return true;
  const uint16_t inva = uint16_t(255 - ca);
  const bool alpha = pf->Amask != 0;
  const BlendFill fill{{inva, inva, inva, uint16_t(alpha ? inva : 0)},
                       {uint16_t(cb * ca / 255), uint16_t(cg * ca / 255), uint16_t(cr * ca / 255),
                        uint16_t(alpha ? ca : 0)}};
  for (int y = out.y; y < out.y + out.h; ++y)
    BlendFillRow(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.back->pixels) + size_t(y) * d.back->pitch) + out.x,
                 out.w, fill);
  return true;
}

bool FillSolid(const SDL_FRect& f) {
  Display& d = D();
  SDL_Rect out;
  uint32_t word;
  if (!SolidFillOf(f, out, word)) return false;
  if (SDL_RectEmpty(&out)) return true;
  SDL_RenderFlush(d.renderer);  // whatever SDL still holds lands first
  for (int y = out.y; y < out.y + out.h; ++y)
    FillRow(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.back->pixels) + size_t(y) * d.back->pitch) + out.x,
            out.w, word);
#if defined(__SSE2__)
  _mm_sfence();
#endif
  return true;
}

}  // namespace

void Cls() {
  LogDraw("cls", nullptr, 0, 0, 0);
  FlushLayer();
  NoteDrawnClip();
  if (!ApplyClip()) return;
  Display& d = D();
  DrawState& s = S();
  // RenderClear ignores the clip rectangle, so fill the viewport instead.
  SDL_Rect vp{s.vx, s.vy, s.vw, s.vh};
  SDL_Rect all{0, 0, d.width, d.height};
  SDL_Rect r;
  if (!SDL_IntersectRect(&vp, &all, &r)) return;
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(d.renderer, Uint8(s.clsR), Uint8(s.clsG), Uint8(s.clsB), 255);
  if (!FillSolid(SDL_FRect{float(r.x), float(r.y), float(r.w), float(r.h)})) SDL_RenderFillRect(d.renderer, &r);
}

namespace {

// Sets the renderer's draw colour and blend for a shape; false when the shape shows nothing.
bool ShapeSetup() {
  FlushLayer();
  if (!ApplyClip()) return false;
  BlendSetup b = CurrentBlendSetup();
  if (b.skip) return false;
  Uint8 a = b.alphaMod;
  SDL_BlendMode mode = b.mode;
  if (b.maskThreshold >= 0) {  // a flat colour at alpha >= 1/2 under the masked blend: opaque
    mode = SDL_BLENDMODE_NONE;
    a = 255;
  }
  SDL_SetRenderDrawBlendMode(D().renderer, mode);
  SDL_SetRenderDrawColor(D().renderer, Uint8(S().r), Uint8(S().g), Uint8(S().b), a);
  return true;
}

void FillPolygon(const std::vector<SDL_FPoint>& pts) {
  if (pts.size() < 3) return;
  SDL_Color col;
  SDL_BlendMode mode;
  SDL_GetRenderDrawColor(D().renderer, &col.r, &col.g, &col.b, &col.a);
  SDL_GetRenderDrawBlendMode(D().renderer, &mode);
  std::vector<SDL_Vertex> v(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) v[i] = SDL_Vertex{pts[i], col, SDL_FPoint{0, 0}};
  std::vector<int> idx;
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    idx.push_back(0);
    idx.push_back(int(i));
    idx.push_back(int(i + 1));
  }
  SDL_RenderGeometry(D().renderer, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

}  // namespace

namespace {

int64_t gStandingHeld = 0;

// A rectangle as DrawRect draws it, its corner at display (ax, ay); standing: one the display may
// still hold (DrawStandingRect).
void FillRectAs(float ax, float ay, float w, float h, bool standing) {
  if (!ShapeSetup()) return;
  DrawState& s = S();
  float ew = w * s.sx, eh = h * s.sy;
  const bool flat = RotationIsZero(s.rotation);
  SDL_FRect r{std::min(ax, ax + ew), std::min(ay, ay + eh), std::fabs(ew), std::fabs(eh)};
  SDL_Rect out{0, 0, 0, 0};
  uint32_t word = 0;
  // Whether the display still holds it, whole or but for a part written over, asked before the
  // fill's own note lets go of it.
  const bool solid = standing && ew != 0 && eh != 0 && flat && SolidFillOf(r, out, word);
  const bool held = solid && StandingHeld(out, word);
  SDL_Rect part{0, 0, 0, 0};
  const bool patch = solid && !held && StandingWrittenIn(out, word, part);
  // Its note tells what it writes: nothing when held, only the part when that is filled again (a
  // layer under the bars is not told they were drawn over every frame).
  if (held)
    NoteFrameDrawn();
  else if (patch)
    NoteDrawnBox(float(part.x), float(part.y), float(part.x + part.w), float(part.y + part.h));
  else
    NoteDrawn(0, 0, w, h, ax, ay);
  if (ew == 0 || eh == 0) return;
  if (flat) {
    if (held) ++gStandingHeld;
    const SDL_FRect fill = patch ? SDL_FRect{float(part.x), float(part.y), float(part.w), float(part.h)} : r;
    if (!held && !FillSolid(fill) && !FillBlended(r)) SDL_RenderFillRectF(D().renderer, &r);
    if (solid && !SDL_RectEmpty(&out)) HoldStanding(out, word);
    return;
  }
  float cx[4] = {0, ew, ew, 0}, cy[4] = {0, 0, eh, eh};
  std::vector<SDL_FPoint> pts;
  for (int i = 0; i < 4; ++i) {
    float px = cx[i], py = cy[i];
    Rotate(s.rotation, px, py);
    pts.push_back(SDL_FPoint{ax + px, ay + py});
  }
  FillPolygon(pts);
}

void DrawRectAs(float x, float y, float w, float h, bool standing) {
  LogDraw("rect", nullptr, 0, x, y);
  if (gRecordDraws) {
    gDrawLog.back().w = w;
    gDrawLog.back().h = h;
  }
  const float ax = x + S().originX, ay = y + S().originY;
  // A still layer notes it among its draws (a darkening over its backdrop).
  if (!standing && NoteLayerRect(ax, ay, w, h)) return;
  FillRectAs(ax, ay, w, h, standing);
}

}  // namespace

void detail::FillRectAt(float ax, float ay, float w, float h) { FillRectAs(ax, ay, w, h, false); }

void DrawRect(float x, float y, float w, float h) { DrawRectAs(x, y, w, h, false); }

void DrawStandingRect(float x, float y, float w, float h) { DrawRectAs(x, y, w, h, true); }

void DrawLine(float x1, float y1, float x2, float y2) {
  if (!ShapeSetup()) return;
  float ox = S().originX, oy = S().originY;
  NoteDrawnBox(std::min(x1, x2) + ox, std::min(y1, y2) + oy, std::max(x1, x2) + ox, std::max(y1, y2) + oy);
  SDL_RenderDrawLineF(D().renderer, x1 + ox, y1 + oy, x2 + ox, y2 + oy);
}

void DrawOval(float x, float y, float w, float h) {
  if (!ShapeSetup()) return;
  DrawState& s = S();
  float ax = x + s.originX, ay = y + s.originY;
  float ew = w * s.sx, eh = h * s.sy;
  if (ew == 0 || eh == 0) return;
  NoteDrawn(0, 0, w, h, ax, ay);
  const int n = 48;
  std::vector<SDL_FPoint> pts;
  for (int i = 0; i < n; ++i) {
    double t = 2.0 * M_PI * i / n;
    float px = float(ew * 0.5 * (1.0 + std::cos(t))), py = float(eh * 0.5 * (1.0 + std::sin(t)));
    Rotate(s.rotation, px, py);
    pts.push_back(SDL_FPoint{ax + px, ay + py});
  }
  FillPolygon(pts);
}

void ResetDrawState() {
  DrawState& s = S();
  s = DrawState{};
  s.vw = D().width;
  s.vh = D().height;
  SetImageFont(nullptr);
}

namespace test {

void RecordDraws(bool on) { gRecordDraws = on; }
const std::vector<DrawRecord>& DrawLog() { return gDrawLog; }
void ClearDrawLog() { gDrawLog.clear(); }
int64_t StandingRectsHeld() { return gStandingHeld; }
bool OwnBlendedFills(bool on) {
  const bool was = gOwnBlendedFills;
  gOwnBlendedFills = on;
  return was;
}

}  // namespace test
}  // namespace platform
