// Still layers (software renderer only): a run of image draws that mostly repeats frame after frame,
// such as a backdrop with a board on it. The draws of a layer are noted, compared with those of
// earlier frames, and the pixels that the longest unchanged leading run of them produced are put
// back in one copy instead of being drawn again; the rest is drawn as usual.
//
// Exactness: a layer qualifies only when its first draw is a solid, unturned image on whole pixels,
// which overwrites its rectangle whatever was below, and every other draw of the kept run lands
// inside that rectangle. The kept pixels then depend on nothing but the noted draws, and two runs
// of draws compare equal only when the same pixels of the same images (their upload stamps) are
// drawn with the same places, scale, turn, tint, alpha, blend and viewport.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/draw.h"
#include "platform/sdl_backend.h"

namespace platform::detail {

namespace {

// Everything a noted draw depends on; compared bytewise (no padding: 8-byte fields first).
struct OpKey {
  const Image* image;
  uint64_t stamp;                    // 0: pixels not known, never equal to anything
  float part[10];                    // DrawFramePart's source rectangle, quad and anchor
  int32_t frame, flags, r, g, b, blend, vx, vy, vw, vh;
  float alpha, sx, sy, rotation;
};
static_assert(sizeof(OpKey) == 8 + 8 + 4 * 24, "OpKey must have no padding");

bool Same(const OpKey& a, const OpKey& b) { return a.stamp != 0 && std::memcmp(&a, &b, sizeof(OpKey)) == 0; }

struct Op {
  OpKey key;
  ImageRef image;
};

struct Kept {
  uint64_t generation = 0;
  std::vector<OpKey> ops;            // the leading run whose pixels are kept
  SDL_Rect rect{0, 0, 0, 0};         // where they are: the first draw's rectangle
  std::vector<uint32_t> pixels;
};

struct Layers {
  bool enabled = true;
  bool noting = false;
  bool replaying = false;
  std::vector<Op> pending;
  std::vector<OpKey> previous;       // the last layer's draws
  size_t previousChange = size_t(-1);  // where the last layer first differed from the one before
  Kept kept;
  int64_t restores = 0;
};

Layers& L() {
  static Layers* l = new Layers;
  return *l;
}

bool Integral(float v) { return std::floor(v) == v && std::fabs(v) < 1e8f; }

// The clip of a draw: its viewport within the display.
bool ClipOf(const OpKey& k, SDL_Rect& out) {
  SDL_Rect vp{k.vx, k.vy, k.vw, k.vh}, all{0, 0, D().width, D().height};
  return SDL_IntersectRect(&vp, &all, &out) == SDL_TRUE;
}

// The pixels the first draw overwrites whatever lies below, or false when it is not such a draw.
bool CoverOf(const Op& op, SDL_Rect& out) {
  const OpKey& k = op.key;
  const Image& img = *op.image;
  if (k.blend != SOLIDBLEND || !RotationIsZero(k.rotation) || !(k.sx > 0) || !(k.sy > 0)) return false;
  if (k.frame < 0 || k.frame >= int(img.frames.size())) return false;
  const float* p = k.part;  // srcX, srcY, srcW, srcH, lx, ly, lw, lh, ax, ay
  if (p[0] != 0 || p[1] != 0 || p[2] != float(img.width) || p[3] != float(img.height)) return false;
  // Placed as both the blitter and SDL place it: corner and size in whole pixels.
  const float x0 = p[8] + p[4] * k.sx, y0 = p[9] + p[5] * k.sy, w = p[6] * k.sx, h = p[7] * k.sy;
  if (!Integral(x0) || !Integral(y0) || !Integral(w) || !Integral(h) || !(w > 0) || !(h > 0)) return false;
  SDL_Rect clip, r{int(x0), int(y0), int(w), int(h)};
  if (!ClipOf(k, clip)) return false;
  return SDL_IntersectRect(&r, &clip, &out) == SDL_TRUE;
}

// Whether everything a draw can touch lies within r: its quad, scaled and turned about the anchor,
// with a margin for filtering and the blitter's rounding of turned copies.
bool Within(const OpKey& k, const SDL_Rect& r) {
  SDL_Rect clip;
  if (!ClipOf(k, clip)) return true;  // draws nothing
  const float* p = k.part;
  const double rad = double(k.rotation) * M_PI / 180.0, c = std::cos(rad), s = std::sin(rad);
  double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
  for (int i = 0; i < 4; ++i) {
    const double qx = (p[4] + ((i & 1) ? p[6] : 0.0f)) * double(k.sx);
    const double qy = (p[5] + ((i & 2) ? p[7] : 0.0f)) * double(k.sy);
    const double x = p[8] + qx * c - qy * s, y = p[9] + qx * s + qy * c;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return false;
  const double m = 4;
  const double bx0 = std::max(minX - m, double(clip.x)), bx1 = std::min(maxX + m, double(clip.x + clip.w));
  const double by0 = std::max(minY - m, double(clip.y)), by1 = std::min(maxY + m, double(clip.y + clip.h));
  if (bx0 >= bx1 || by0 >= by1) return true;
  return bx0 >= r.x && by0 >= r.y && bx1 <= r.x + r.w && by1 <= r.y + r.h;
}

void Draw(const std::vector<Op>& ops, size_t from, size_t to) {
  DrawState& s = S();
  L().replaying = true;
  for (size_t i = from; i < to; ++i) {
    const OpKey& k = ops[i].key;
    s.r = k.r, s.g = k.g, s.b = k.b, s.alpha = k.alpha, s.blend = k.blend;
    s.sx = k.sx, s.sy = k.sy, s.rotation = k.rotation;
    s.vx = k.vx, s.vy = k.vy, s.vw = k.vw, s.vh = k.vh;
    const float* p = k.part;
    DrawFramePart(ops[i].image, k.frame, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]);
  }
  L().replaying = false;
}

uint32_t* BackRow(int y) {
  SDL_Surface* back = D().back;
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(back->pixels) + size_t(y) * back->pitch);
}

void Keep(Kept& k, const std::vector<Op>& ops, size_t count, const SDL_Rect& r) {
  SDL_RenderFlush(D().renderer);
  k.generation = RendererGeneration();
  k.rect = r;
  k.ops.clear();
  for (size_t i = 0; i < count; ++i) k.ops.push_back(ops[i].key);
  k.pixels.resize(size_t(r.w) * size_t(r.h));
  for (int y = 0; y < r.h; ++y) std::memcpy(k.pixels.data() + size_t(y) * r.w, BackRow(r.y + y) + r.x, size_t(r.w) * 4);
}

void PutBack(const Kept& k) {
  SDL_RenderFlush(D().renderer);  // earlier drawing lands first
  const SDL_Rect& r = k.rect;
  for (int y = 0; y < r.h; ++y) std::memcpy(BackRow(r.y + y) + r.x, k.pixels.data() + size_t(y) * r.w, size_t(r.w) * 4);
  ++L().restores;
}

void Drop(Kept& k) {
  k.ops.clear();
  k.pixels.clear();
  k.pixels.shrink_to_fit();
}

// Draws the noted draws, putting back kept pixels where they are still right and keeping new ones
// where the draws have settled.
void Finish(std::vector<Op>& ops) {
  Layers& l = L();
  Display& d = D();
  const size_t n = ops.size();
  SDL_Rect cover;
  if (n == 0 || !d.software || !d.back || !CoverOf(ops[0], cover)) {
    Draw(ops, 0, n);
    Drop(l.kept);
    l.previous.clear();
    l.previousChange = size_t(-1);
    return;
  }
  // The leading run that may be kept: up to the first draw reaching outside the cover.
  size_t usable = 1;
  while (usable < n && Within(ops[usable].key, cover)) ++usable;
  // Where this layer first differs from the last one.
  size_t change = 0;
  while (change < n && change < l.previous.size() && Same(ops[change].key, l.previous[change])) ++change;

  Kept& k = l.kept;
  size_t start = 0;
  const size_t m = k.ops.size();
  bool restored = false;
  if (m > 0 && m <= std::min(usable, n) && k.generation == RendererGeneration() &&
      SDL_RectEquals(&k.rect, &cover) == SDL_TRUE) {
    size_t i = 0;
    while (i < m && Same(ops[i].key, k.ops[i])) ++i;
    if (i == m) {
      PutBack(k);
      start = m;
      restored = true;
    }
  }
  // Keep pixels at a point where two frames in a row first changed (or did not change at all):
  // draws that move every frame are not worth a copy.
  const size_t at = std::min(change, usable);
  const bool settled = change == l.previousChange;
  if (settled && at >= 2 && at >= start && !(restored && at == m)) {
    Draw(ops, start, at);
    Keep(k, ops, at, cover);
    Draw(ops, at, n);
  } else {
    Draw(ops, start, n);  // pixels kept earlier stay: the draws may come back to them
  }
  l.previousChange = change;
  l.previous.clear();
  for (const Op& op : ops) l.previous.push_back(op.key);
}

}  // namespace

bool NoteLayerDraw(const ImageRef& img, int frame, float srcX, float srcY, float srcW, float srcH, float lx, float ly,
                   float lw, float lh, float ax, float ay) {
  Layers& l = L();
  if (!l.noting || l.replaying) return false;
  const DrawState& s = S();
  Op op;
  op.image = img;
  OpKey& k = op.key;
  std::memset(&k, 0, sizeof k);
  k.image = img.get();
  k.stamp = (frame >= 0 && frame < int(img->frames.size())) ? FrameStamp(*img, frame) : 0;
  const float part[10] = {srcX, srcY, srcW, srcH, lx, ly, lw, lh, ax, ay};
  std::memcpy(k.part, part, sizeof part);
  k.frame = frame;
  k.flags = img->flags;
  k.r = s.r, k.g = s.g, k.b = s.b, k.blend = s.blend;
  k.vx = s.vx, k.vy = s.vy, k.vw = s.vw, k.vh = s.vh;
  k.alpha = s.alpha, k.sx = s.sx, k.sy = s.sy, k.rotation = s.rotation;
  l.pending.push_back(std::move(op));
  return true;
}

void FlushLayer() {
  Layers& l = L();
  if (!l.noting || l.replaying) return;
  l.noting = false;
  std::vector<Op> ops;
  ops.swap(l.pending);
  // Something else draws or reads in the middle: this frame's draws go as they are, unkept.
  const DrawState saved = S();
  Draw(ops, 0, ops.size());
  S() = saved;
  l.previous.clear();
  l.previousChange = size_t(-1);
}

void ForgetLayers() {
  Layers& l = L();
  l.noting = false;
  l.pending.clear();
  l.previous.clear();
  l.previousChange = size_t(-1);
  Drop(l.kept);
}

}  // namespace platform::detail

namespace platform {

using namespace detail;

void BeginStillLayer() {
  Layers& l = L();
  if (l.noting || l.replaying || !l.enabled || !DisplayOpen() || !D().software || !D().back) return;
  l.noting = true;
  l.pending.clear();
}

void EndStillLayer() {
  Layers& l = L();
  if (!l.noting) return;
  l.noting = false;
  std::vector<Op> ops;
  ops.swap(l.pending);
  const DrawState saved = S();
  Finish(ops);
  S() = saved;
}

namespace test {
void EnableStillLayers(bool on) {
  if (!on) ForgetLayers();
  L().enabled = on;
}
int64_t StillLayerRestores() { return L().restores; }
}  // namespace test

}  // namespace platform
