// Still layers (software renderer only): a run of image draws that mostly repeats frame after frame,
// such as a backdrop with a board on it. The draws of a layer are noted and compared with those of
// the frame whose pixels are kept: the same draws put the kept pixels back, where anything was drawn
// over them since; when a few draws changed (a pulsing glow, a fading tile), only the places those
// reach are drawn again, clipped; else the layer is drawn as usual. A still layer's draws include
// its flat rectangle fills (a darkening over a backdrop), noted and drawn again as the images are.
//
// Exactness: a layer qualifies only when its first draw is a solid, unturned, unflipped image, which
// overwrites its rectangle whatever was below, and every other draw lands inside that rectangle.
// The kept pixels then depend on nothing but the noted draws, and two draws compare equal only when
// the same pixels of the same images (their upload stamps) are drawn with the same places, scale,
// turn, tint, alpha, blend and viewport. A place drawn again is drawn by every draw reaching it, in
// order, from the first, which rewrites all of it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/draw.h"
#include "platform/memstats.h"
#include "platform/sdl_backend.h"

namespace platform::detail {

const RowSpans* gDrawMask = nullptr;
bool gMaskMissed = false;
const SDL_Rect* gBlitClip = nullptr;
bool gLastDrawCached = false;
RowsAhead* gRowsAhead = nullptr;

void RowSpans::all(int width, int height) {
  reset(height);
  for (Row& r : rows) {
    r.n = 1;
    r.left[0] = 0;
    r.right[0] = width;
  }
}

void RowSpans::add(Row& row, int l, int r) {
  // Swallow every span that touches [l, r), then insert it in order.
  int k = 0;
  for (int i = 0; i < row.n; ++i) {
    if (row.right[i] >= l && row.left[i] <= r) {
      l = std::min(l, row.left[i]);
      r = std::max(r, row.right[i]);
    } else {
      row.left[k] = row.left[i], row.right[k] = row.right[i], ++k;
    }
  }
  row.n = k;
  if (row.n == kSpans) {
    int best = 0;
    for (int i = 1; i + 1 < row.n; ++i)
      if (row.left[i + 1] - row.right[i] < row.left[best + 1] - row.right[best]) best = i;
    row.right[best] = row.right[best + 1];
    for (int i = best + 1; i + 1 < row.n; ++i) row.left[i] = row.left[i + 1], row.right[i] = row.right[i + 1];
    --row.n;
    add(row, l, r);
    return;
  }
  int at = row.n;
  while (at > 0 && row.left[at - 1] > l) {
    row.left[at] = row.left[at - 1], row.right[at] = row.right[at - 1];
    --at;
  }
  row.left[at] = l, row.right[at] = r;
  ++row.n;
}

void RowSpans::add(const SDL_Rect& r) {
  if (r.w <= 0) return;
  const int y1 = std::min(r.y + r.h, int(rows.size()));
  for (int y = std::max(r.y, 0); y < y1; ++y) add(rows[size_t(y)], r.x, r.x + r.w);
}

bool RowSpans::holds(const SDL_Rect& r) const {
  if (r.y < 0 || r.y + r.h > int(rows.size())) return false;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const Row& row = rows[size_t(y)];
    bool in = false;
    for (int i = 0; i < row.n && !in; ++i) in = row.left[i] <= r.x && row.right[i] >= r.x + r.w;
    if (!in) return false;
  }
  return true;
}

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
  ImageRef image;   // null: a rectangle's fill (its place and size in key.part, as a quad's)
};

// Makes a noted draw under the drawing state set for it.
void Replay(const Op& op) {
  const float* p = op.key.part;
  if (op.image)
    DrawFramePart(op.image, op.key.frame, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]);
  else
    FillRectAt(p[8], p[9], p[6], p[7]);
}

struct Kept {
  uint64_t generation = 0;
  std::vector<OpKey> ops;            // the draws whose pixels are kept
  SDL_Rect rect{0, 0, 0, 0};         // where they are: the first draw's rectangle
  SDL_Rect seen{0, 0, 0, 0};         // a still layer's part of the display where it is seen; empty: all
  std::vector<uint32_t> pixels;
  // A moving layer keeps its pixels where they are drawn, in the back buffer, and notes per draw
  // whether it came from the sprite cache's copies (see FinishMoving).
  bool inPlace = false;
  std::vector<char> fromCopy;
  std::vector<CopyDrawKey> drawn;    // what each showed, when from a copy
  size_t under = 0;                  // how many draws lie below the underneath, 0: none
  std::vector<uint32_t> underPixels; // what they make, within rect
};

// Rows of the back buffer drawn since the kept pixels last matched them: per row a few spans of
// columns that may differ.
struct Damage : RowSpans {
  void mark(const SDL_Rect& r) {
    if (rows.size() != size_t(D().height)) all(D().width, D().height);
    add(r);
  }
};

struct Layers {
  bool enabled = true;
  bool noting = false;
  bool replaying = false;
  bool moving = false;               // the open layer is a moving one
  bool resting = false;              // the open layer is a resting one
  bool quiet = false;                // a resting layer put back whole, its large copies let go
  bool passing = false;              // a moving layer's draws are being made
  size_t under = 0;                  // the open layer's draws below its underneath
  SDL_Rect seen{0, 0, 0, 0};         // the open layer's part of the display where it is seen; empty: all
  std::vector<Op> pending;
  std::vector<OpKey> previous;       // the last layer's draws
  std::vector<char> previousSdlWay;  // which of them went SDL's way, drawn whole; empty: not known
  Kept kept;
  Damage damage;
  int64_t restores = 0;
};

Layers& L() {
  static Layers* l = new Layers;
  return *l;
}

// The clip of a draw: its viewport within the display.
bool ClipOf(const OpKey& k, SDL_Rect& out) {
  SDL_Rect vp{k.vx, k.vy, k.vw, k.vh}, all{0, 0, D().width, D().height};
  return SDL_IntersectRect(&vp, &all, &out) == SDL_TRUE;
}

// The rectangle a whole image, unturned and unflipped, is drawn over, or false when it is not such a
// draw.
bool PlacedWhole(const Op& op, SDL_Rect& out) {
  const OpKey& k = op.key;
  if (!op.image) return false;
  const Image& img = *op.image;
  if (!RotationIsZero(k.rotation) || !(k.sx > 0) || !(k.sy > 0)) return false;
  if (k.frame < 0 || k.frame >= int(img.frames.size())) return false;
  const float* p = k.part;  // srcX, srcY, srcW, srcH, lx, ly, lw, lh, ax, ay
  if (p[0] != 0 || p[1] != 0 || p[2] != float(img.width) || p[3] != float(img.height)) return false;
  // Placed as both the blitter and SDL place it: corner and size truncated to whole pixels.
  const float x0 = p[8] + p[4] * k.sx, y0 = p[9] + p[5] * k.sy, w = p[6] * k.sx, h = p[7] * k.sy;
  if (!(std::fabs(x0) < 1e6f) || !(std::fabs(y0) < 1e6f) || !(w >= 1) || !(h >= 1) || w > 1e6f || h > 1e6f)
    return false;
  SDL_Rect clip, r{int(x0), int(y0), int(w), int(h)};
  if (!ClipOf(k, clip)) return false;
  return SDL_IntersectRect(&r, &clip, &out) == SDL_TRUE;
}

// The pixels the first draw overwrites whatever lies below, or false when it is not such a draw.
bool CoverOf(const Op& op, SDL_Rect& out) { return op.key.blend == SOLIDBLEND && PlacedWhole(op, out); }

// Whether every pixel of a drawn image's frame is opaque; remembered by the frame's stamp (new
// pixels, a new stamp) for the few pictures asked about frame after frame.
bool FrameOpaque(const Op& op) {
  struct Known {
    uint64_t stamp = 0;
    bool opaque = false;
  };
  static Known known[8];
  static size_t next = 0;
  const uint64_t stamp = op.key.stamp;
  if (stamp == 0 || !op.image || op.key.frame < 0 || op.key.frame >= int(op.image->frames.size())) return false;
  for (const Known& e : known)
    if (e.stamp == stamp) return e.opaque;
  const Pixmap& p = *op.image->frames[size_t(op.key.frame)];
  bool opaque = true;
  for (int y = 0; y < p.height && opaque; ++y) {
    const uint8_t* row = p.row(y);
    for (int x = 0; x < p.width && opaque; ++x) opaque = row[4 * x + 3] == 255;
  }
  known[next] = Known{stamp, opaque};
  next = (next + 1) % std::size(known);
  return opaque;
}

// The pixels a draw overwrites whatever lies below, when they are at least `least` of them: a solid
// draw's, or those of an image every pixel of which is opaque drawn blended at full alpha (the
// blend then writes the tinted image as it is). False when it is no such draw.
bool OverwritesOf(const Op& op, double least, SDL_Rect& out) {
  const OpKey& k = op.key;
  const bool solid = k.blend == SOLIDBLEND, opaqueBlend = k.blend == ALPHABLEND && k.alpha >= 1.0f;
  if ((!solid && !opaqueBlend) || !PlacedWhole(op, out) || double(out.w) * double(out.h) < least) return false;
  return solid || FrameOpaque(op);
}

// Everything a draw can touch: its quad, scaled and turned about the anchor, with a margin for
// rounding (wider for the blitter's rounding of turned copies), within its clip. False when that is nothing.
bool Reach(const OpKey& k, SDL_Rect& out) {
  SDL_Rect clip;
  if (!ClipOf(k, clip)) return false;
  const float* p = k.part;
  double c = 1, s = 0;
  if (!RotationIsZero(k.rotation)) {
    const double rad = double(k.rotation) * M_PI / 180.0;
    c = std::cos(rad), s = std::sin(rad);
  }
  double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
  for (int i = 0; i < 4; ++i) {
    const double qx = (p[4] + ((i & 1) ? p[6] : 0.0f)) * double(k.sx);
    const double qy = (p[5] + ((i & 2) ? p[7] : 0.0f)) * double(k.sy);
    const double x = p[8] + qx * c - qy * s, y = p[9] + qx * s + qy * c;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  if (!(std::fabs(minX) < 1e9 && std::fabs(minY) < 1e9 && std::fabs(maxX) < 1e9 && std::fabs(maxY) < 1e9)) {
    out = clip;  // beyond reckoning: the whole clip
    return true;
  }
  const double m = RotationIsZero(k.rotation) ? 2 : 4;
  const int x0 = int(std::max(std::floor(minX - m), double(clip.x)));
  const int x1 = int(std::min(std::ceil(maxX + m), double(clip.x + clip.w)));
  const int y0 = int(std::max(std::floor(minY - m), double(clip.y)));
  const int y1 = int(std::min(std::ceil(maxY + m), double(clip.y + clip.h)));
  if (x0 >= x1 || y0 >= y1) return false;
  out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Whether everything a draw can touch lies within r; with a part where the layer is seen (not
// empty), everything it can touch there.
bool Within(const OpKey& k, const SDL_Rect& r, const SDL_Rect& seen = SDL_Rect{0, 0, 0, 0}) {
  SDL_Rect reach;
  if (!Reach(k, reach)) return true;
  if (!SDL_RectEmpty(&seen) && !SDL_IntersectRect(&reach, &seen, &reach)) return true;
  return reach.x >= r.x && reach.y >= r.y && reach.x + reach.w <= r.x + r.w && reach.y + reach.h <= r.y + r.h;
}

// With sdlWay, notes for each draw whether it went SDL's way rather than from the sprite cache.
void Draw(const std::vector<Op>& ops, size_t from, size_t to, std::vector<char>* sdlWay = nullptr) {
  DrawState& s = S();
  L().replaying = true;
  if (sdlWay) sdlWay->assign(to - from, 0);
  for (size_t i = from; i < to; ++i) {
    const OpKey& k = ops[i].key;
    s.r = k.r, s.g = k.g, s.b = k.b, s.alpha = k.alpha, s.blend = k.blend;
    s.sx = k.sx, s.sy = k.sy, s.rotation = k.rotation;
    s.vx = k.vx, s.vy = k.vy, s.vw = k.vw, s.vh = k.vh;
    Replay(ops[i]);
    if (sdlWay && ops[i].image) (*sdlWay)[i - from] = !gLastDrawCached;
  }
  L().replaying = false;
  FlushHeldCopy();   // the layer's pixels are read or kept next
}

uint32_t* BackRow(int y) {
  SDL_Surface* back = D().back;
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(back->pixels) + size_t(y) * back->pitch);
}

void Keep(Kept& k, const std::vector<Op>& ops, size_t count, const SDL_Rect& r) {
  SDL_RenderFlush(D().renderer);
  k.generation = RendererGeneration();
  k.rect = r;
  k.seen = L().seen;
  k.ops.clear();
  for (size_t i = 0; i < count; ++i) k.ops.push_back(ops[i].key);
  k.pixels.resize(size_t(r.w) * size_t(r.h));
  for (int y = 0; y < r.h; ++y) std::memcpy(k.pixels.data() + size_t(y) * r.w, BackRow(r.y + y) + r.x, size_t(r.w) * 4);
  L().damage.reset(D().height);
  NoteLargeBufferTaken();
}

// Puts back the kept pixels where anything was drawn since they last matched.
void PutBack(const Kept& k) {
  SDL_RenderFlush(D().renderer);  // earlier drawing lands first
  FlushHeldCopy();
  Damage& dm = L().damage;
  if (dm.rows.size() != size_t(D().height)) dm.all(D().width, D().height);
  const SDL_Rect& r = k.rect;
  // Beyond the part where the layer is seen, what is drawn after it covers it: nothing to put back.
  SDL_Rect in = r;
  if (!SDL_RectEmpty(&k.seen) && !SDL_IntersectRect(&r, &k.seen, &in)) in = SDL_Rect{0, 0, 0, 0};
  for (int y = in.y; y < in.y + in.h; ++y) {
    const Damage::Row& row = dm.rows[size_t(y)];
    for (int i = 0; i < row.n; ++i) {
      const int l = std::max(row.left[i], in.x), rr = std::min(row.right[i], in.x + in.w);
      if (l < rr)
        std::memcpy(BackRow(y) + l, k.pixels.data() + size_t(y - r.y) * r.w + (l - r.x), size_t(rr - l) * 4);
    }
  }
  dm.reset(D().height);
  ++L().restores;
}

void Drop(Kept& k) {
  k.inPlace = false;
  k.seen = SDL_Rect{0, 0, 0, 0};
  k.fromCopy.clear();
  k.drawn.clear();
  k.under = 0;
  std::vector<uint32_t>().swap(k.underPixels);
  k.ops.clear();
  k.pixels.clear();
  k.pixels.shrink_to_fit();
}

// Draws ops[0, n) again inside r only, each within its own clip: the same pixels there as drawing
// them whole (the first draw, which covers r, rewrites it first).
void Redraw(const std::vector<Op>& ops, const SDL_Rect& r) {
  DrawState& s = S();
  L().replaying = true;
  for (const Op& op : ops) {
    const OpKey& k = op.key;
    SDL_Rect reach, vp{k.vx, k.vy, k.vw, k.vh}, clip;
    if (!Reach(k, reach) || !SDL_HasIntersection(&reach, &r) || !SDL_IntersectRect(&vp, &r, &clip)) continue;
    s.r = k.r, s.g = k.g, s.b = k.b, s.alpha = k.alpha, s.blend = k.blend;
    s.sx = k.sx, s.sy = k.sy, s.rotation = k.rotation;
    s.vx = clip.x, s.vy = clip.y, s.vw = clip.w, s.vh = clip.h;
    Replay(op);
  }
  L().replaying = false;
  FlushHeldCopy();
}

bool FromCopyNow(const Op& op, CopyDrawKey& shows);

// The copies of the images drawn over a quarter of the rectangle or more let their pixels go; with
// topmost, only those of the last such image.
void LetLargeCopiesGo(const std::vector<Op>& ops, const SDL_Rect& r, bool topmost = false) {
  FlushHeldCopy();
  const double quarter = double(r.w) * double(r.h) / 4;
  for (size_t i = ops.size(); i-- > 0;) {
    const Op& op = ops[i];
    const float* p = op.key.part;
    if (!op.image || double(p[6] * op.key.sx) * double(p[7] * op.key.sy) < quarter) continue;
    LetCopiesGo(*op.image);
    if (topmost) return;
  }
}

// Takes the kept pixels again from the back buffer over their rectangle.
void TakeKeptPixels(Kept& k) {
  SDL_RenderFlush(D().renderer);
  k.pixels.resize(size_t(k.rect.w) * size_t(k.rect.h));
  for (int y = 0; y < k.rect.h; ++y)
    std::memcpy(k.pixels.data() + size_t(y) * k.rect.w, BackRow(k.rect.y + y) + k.rect.x, size_t(k.rect.w) * 4);
  NoteLargeBufferTaken();
}

// --- A still layer's frame end (Finish) -------------------------------------------------------------
// A frame of a still layer ends in one of four ways, by what its draws are against the kept pixels:
//  - unkept: the draws cannot be kept (see Keepable); drawn as they come, nothing kept;
//  - put back: the same draws as the kept ones, or changed only where they cannot show (below a
//    later draw that overwrites them); the kept pixels are put back;
//  - a few places: a few draws changed; only the places they reach, before and now, are drawn
//    again over the kept pixels put back;
//  - whole: anything else; the draws are drawn, and their pixels kept once they have settled.
// A resting layer holds, at each of them: its kept pixels and none of its large copies at rest (put
// back); the copies, its kept pixels let go meanwhile, while a few places are drawn again; the
// copies and no kept pixels while it is drawn whole, until its draws are those of the last frame.

constexpr size_t kFewChanges = 8;

// Whether a layer's draws can be kept: its first draw overwrites its rectangle (cover) whatever lay
// below, and every other draw lands inside it, where the layer is seen.
bool Keepable(const std::vector<Op>& ops, SDL_Rect& cover) {
  const Display& d = D();
  if (ops.empty() || !d.software || !d.back || !CoverOf(ops[0], cover)) return false;
  for (size_t i = 1; i < ops.size(); ++i)
    if (!Within(ops[i].key, cover, L().seen)) return false;
  return true;
}

// The large draws of a layer after its first that overwrite what lies below them (a picture over the
// whole backdrop), found once a draw has changed: a change below one of them cannot show.
class Overwriting {
 public:
  Overwriting(const std::vector<Op>& ops, const SDL_Rect& cover) : ops_(ops), cover_(cover) {}

  // Whether draw i's change from `was` cannot show: what it reached before and reaches now lies,
  // where the layer is seen, within a later draw that overwrites all of its rectangle, the same
  // draw in both.
  bool hides(const std::vector<OpKey>& was, size_t i) {
    if (i == 0) return false;
    if (!found_) find();
    const SDL_Rect& seen = L().seen;
    for (const auto& [j, r] : list_)
      if (j > i && Same(ops_[j].key, was[j]) && Within(ops_[i].key, r, seen) && Within(was[i], r, seen)) return true;
    return false;
  }

 private:
  void find() {
    found_ = true;
    const double quarter = double(cover_.w) * double(cover_.h) / 4;
    for (size_t j = 1; j < ops_.size(); ++j) {
      SDL_Rect r;
      if (OverwritesOf(ops_[j], quarter, r)) list_.emplace_back(j, r);
    }
  }
  const std::vector<Op>& ops_;
  SDL_Rect cover_;
  bool found_ = false;
  std::vector<std::pair<size_t, SDL_Rect>> list_;
};

// How many draws changed since the last layer's where it shows; SIZE_MAX when the two cannot be
// compared.
size_t ChangesSinceLast(const std::vector<Op>& ops, Overwriting& over) {
  const std::vector<OpKey>& was = L().previous;
  if (was.size() != ops.size()) return SIZE_MAX;
  size_t changed = 0;
  for (size_t i = 0; i < ops.size(); ++i) changed += !Same(ops[i].key, was[i]) && !over.hides(was, i);
  return changed;
}

// This layer's draws become the last layer's, with which of them went SDL's way (empty: not known).
void Remember(const std::vector<Op>& ops, std::vector<char> sdlWay) {
  Layers& l = L();
  l.previous.clear();
  for (const Op& op : ops) l.previous.push_back(op.key);
  l.previousSdlWay.swap(sdlWay);
}

void ForgetLastLayer() {
  L().previous.clear();
  L().previousSdlWay.clear();
}

enum class FrameEnd { whole, putBack, fewPlaces };

// How this frame ends against the kept pixels, and for a few places, where they are.
FrameEnd EndAgainstKept(const std::vector<Op>& ops, const SDL_Rect& cover, Overwriting& over,
                        std::vector<SDL_Rect>& places) {
  const Layers& l = L();
  const Kept& k = l.kept;
  const size_t n = ops.size();
  // Kept pixels of other draws, elsewhere, or of a moving layer, left where it drew them, do not serve.
  if (k.inPlace || k.ops.size() != n || k.generation != RendererGeneration() ||
      SDL_RectEquals(&k.rect, &cover) != SDL_TRUE || SDL_RectEquals(&k.seen, &l.seen) != SDL_TRUE)
    return FrameEnd::whole;
  // The places the changed draws reach, before and now, but for changes that cannot show (a glow
  // under the paused picture); a change of the first draw, or more than a few, are drawn whole.
  for (size_t i = 0; i < n; ++i) {
    if (Same(ops[i].key, k.ops[i]) || over.hides(k.ops, i)) continue;
    if (i == 0 || places.size() + 2 > 2 * kFewChanges) return FrameEnd::whole;
    SDL_Rect now, before;
    if (Reach(ops[i].key, now)) places.push_back(now);
    if (Reach(k.ops[i], before)) places.push_back(before);
  }
  if (places.empty()) return FrameEnd::putBack;
  // A draw that would go SDL's way (its copy not made yet) is not drawn again clipped to a place:
  // SDL's stretch moves by a unit with its clip. The layer is then drawn whole.
  for (const Op& op : ops) {
    SDL_Rect reach;
    if (!op.image || !Reach(op.key, reach)) continue;
    bool meets = false;
    for (const SDL_Rect& r : places) meets = meets || SDL_HasIntersection(&reach, &r);
    CopyDrawKey shows;
    if (meets && !FromCopyNow(op, shows)) return FrameEnd::whole;
  }
  // A resting layer drawn again all over (a fade) is drawn whole: its kept pixels would change
  // again next frame.
  if (l.resting)
    for (const SDL_Rect& r : places) {
      SDL_Rect in;
      if (SDL_IntersectRect(&r, &k.rect, &in) && SDL_RectEquals(&in, &k.rect)) return FrameEnd::whole;
    }
  return FrameEnd::fewPlaces;
}

// The kept pixels put back, standing for this frame's draws. A resting layer's large copies go
// once it rests: they are not drawn from while its draws stay the same.
void EndPutBack(const std::vector<Op>& ops) {
  Layers& l = L();
  Kept& k = l.kept;
  PutBack(k);
  for (size_t i = 0; i < ops.size(); ++i) k.ops[i] = ops[i].key;
  l.damage.reset(D().height);
  if (l.resting && !l.quiet) LetLargeCopiesGo(ops, k.rect);
  l.quiet = l.resting;
}

// A still layer's few places drawn again over the kept pixels put back, and taken into them.
void EndFewPlaces(const std::vector<Op>& ops, const std::vector<SDL_Rect>& places) {
  Layers& l = L();
  Kept& k = l.kept;
  PutBack(k);
  for (const SDL_Rect& r : places) {
    Redraw(ops, r);
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &k.rect, &in)) continue;
    SDL_RenderFlush(D().renderer);
    for (int y = in.y; y < in.y + in.h; ++y)
      std::memcpy(k.pixels.data() + size_t(y - k.rect.y) * k.rect.w + (in.x - k.rect.x), BackRow(y) + in.x,
                  size_t(in.w) * 4);
  }
  for (size_t i = 0; i < ops.size(); ++i) k.ops[i] = ops[i].key;
  l.damage.reset(D().height);   // the back buffer holds the kept pixels again
  l.quiet = false;
}

// A resting layer's few places (an entry lit under the pointer) drawn again: they make its large
// copies again, so once the back buffer holds the kept pixels put back, the kept pixels go while
// the places are drawn and are taken again from the back buffer after the copies went. The two
// copies and the kept pixels are never held at once.
void EndFewPlacesResting(const std::vector<Op>& ops, const std::vector<SDL_Rect>& places) {
  Layers& l = L();
  Kept& k = l.kept;
  PutBack(k);
  std::vector<uint32_t>().swap(k.pixels);
  for (const SDL_Rect& r : places) Redraw(ops, r);
  LetLargeCopiesGo(ops, k.rect);
  TakeKeptPixels(k);
  for (size_t i = 0; i < ops.size(); ++i) k.ops[i] = ops[i].key;
  l.damage.reset(D().height);
  l.quiet = true;
}

// The layer drawn whole, and its pixels kept when its draws have settled: the same as the last
// frame's, or only a few changed (none, for a resting layer: while it fades, each frame's kept
// pixels would go the next, and the copies it draws from with them). Draws that move every frame
// are not worth a copy. Nor is a frame in which a draw went SDL's way that the sprite cache may
// serve from now on (a size it sees for the first time, whose copy it makes when asked again; SDL's
// stretch and the copy may differ by a unit): put back, its pixels would stand where drawing the
// layer shows the copy's. A draw that went SDL's way last time too, the same, always goes so.
void EndWhole(const std::vector<Op>& ops, const SDL_Rect& cover, size_t changedSinceLast) {
  Layers& l = L();
  Kept& k = l.kept;
  const size_t n = ops.size();
  l.quiet = false;
  // A resting layer's kept pixels go before its large copies are made again.
  if (l.resting && !k.inPlace) Drop(k);
  std::vector<char> sdlWay;
  Draw(ops, 0, n, &sdlWay);
  if (k.inPlace) Drop(k);   // what a moving layer left is drawn over
  bool settled = changedSinceLast <= (l.resting ? 0 : kFewChanges);
  const bool known = l.previousSdlWay.size() == n;
  for (size_t i = 0; i < n && settled; ++i)
    settled = !sdlWay[i] || (known && l.previousSdlWay[i] && Same(ops[i].key, l.previous[i]));
  Remember(ops, std::move(sdlWay));
  if (!settled) return;
  if (l.resting) LetLargeCopiesGo(ops, cover);   // they go before the kept pixels are taken
  Keep(k, ops, n, cover);
}

// Ends a still layer's frame (see above).
void Finish(std::vector<Op>& ops) {
  Layers& l = L();
  SDL_Rect cover;
  if (!Keepable(ops, cover)) {
    Draw(ops, 0, ops.size());
    Drop(l.kept);
    ForgetLastLayer();
    return;
  }
  Overwriting over(ops, cover);
  const size_t changedSinceLast = ChangesSinceLast(ops, over);
  std::vector<SDL_Rect> places;
  switch (EndAgainstKept(ops, cover, over, places)) {
    case FrameEnd::whole:
      EndWhole(ops, cover, changedSinceLast);
      return;
    case FrameEnd::putBack:
      EndPutBack(ops);
      break;
    case FrameEnd::fewPlaces:
      if (l.resting)
        EndFewPlacesResting(ops, places);
      else
        EndFewPlaces(ops, places);
      break;
  }
  Remember(ops, {});
}

// Sets the drawing state a noted draw was made under.
void Restore(const OpKey& k) {
  DrawState& s = S();
  s.r = k.r, s.g = k.g, s.b = k.b, s.alpha = k.alpha, s.blend = k.blend;
  s.sx = k.sx, s.sy = k.sy, s.rotation = k.rotation;
  s.vx = k.vx, s.vy = k.vy, s.vw = k.vw, s.vh = k.vh;
}

// Whether a noted draw would now come from a copy the sprite cache holds made, and what it shows.
bool FromCopyNow(const Op& op, CopyDrawKey& shows) {
  Restore(op.key);
  const float* p = op.key.part;
  return FramePartFromCopy(op.image, op.key.frame, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9],
                           op.key.stamp, shows);
}

// A moving layer: most of it stays, but parts move every frame (the title's lake and birds). Its
// last pixels stay in the back buffer; the next frame draws only where they may differ: where a
// draw changed (its places before and now), where something else drew since, and everything
// outside the first draw's rectangle, where the draws land on what was there. Every draw is still
// made once and in order, kept to those places, so the sprite cache sees the same draws as when
// the layer is drawn whole, and every pixel drawn again is rewritten from the first draw up.
//
// A draw counts as unchanged when it came from a made copy last time and does now, and shows the
// same: the same copy at the same pixel with the same blend, tint and clip (a light turning by a
// hundredth of a degree, or a fish moving by a tenth of a pixel, shows the same until its copy or
// its pixel changes). A draw that goes SDL's way counts as changed: the first draw of a size goes
// so, the next from the copy, and the two may differ by a unit. Should a copy the cache held at the
// frame's start go before its draw (the cache filled up within the frame), the draw goes SDL's way
// within the places (gMaskMissed) and the next frame is drawn whole.
//
// With an underneath (MarkStillLayerUnderneath), a copy of what the draws below it make is kept
// too: where only draws above it changed (a light over the whole scene brightening), the pixels
// below are put back from the copy instead of being drawn again.
void FinishMoving(std::vector<Op>& ops, size_t under) {
  constexpr int kWholeShare = 16;   // a pass is made whole when all but 1/16 of it is to be drawn
  Layers& l = L();
  Display& d = D();
  Kept& k = l.kept;
  const size_t n = ops.size();
  SDL_Rect cover;
  const bool covers = n > 0 && d.software && d.back && CoverOf(ops[0], cover);
  if (under >= n) under = 0;
  const size_t area = covers ? size_t(cover.w) * size_t(cover.h) : 0;
  bool comparable = covers && k.inPlace && k.generation == RendererGeneration() &&
                    SDL_RectEquals(&k.rect, &cover) == SDL_TRUE && l.damage.rows.size() == size_t(d.height);
  std::vector<CopyDrawKey> shows(n);
  std::vector<char> ready(n, 0);
  for (size_t i = 0; i < n; ++i) ready[i] = FromCopyNow(ops[i], shows[i]);
  // What each pass draws: the places in its mask, or all of it.
  RowSpans all, low;
  bool underKept = false;
  if (comparable) {
    all.reset(d.height);
    for (int y = 0; y < d.height; ++y) {
      RowSpans::Row& row = all.rows[size_t(y)];
      if (y < cover.y || y >= cover.y + cover.h) {
        RowSpans::add(row, 0, d.width);
        continue;
      }
      if (cover.x > 0) RowSpans::add(row, 0, cover.x);
      if (cover.x + cover.w < d.width) RowSpans::add(row, cover.x + cover.w, d.width);
    }
    const size_t m = k.ops.size();
    underKept = under > 0 && k.under > 0 && k.underPixels.size() == area;
    if (underKept) low = all;   // beyond the rectangle, both passes draw everything
    const Damage& dm = l.damage;
    for (int y = cover.y; y < cover.y + cover.h; ++y)
      for (int i = 0; i < dm.rows[size_t(y)].n; ++i)
        RowSpans::add(all.rows[size_t(y)], dm.rows[size_t(y)].left[i], dm.rows[size_t(y)].right[i]);
    auto mark = [&](const OpKey& key, bool below) {
      SDL_Rect r, in;
      if (!Reach(key, r) || !SDL_IntersectRect(&r, &cover, &in)) return;
      all.add(in);
      if (below && underKept) low.add(in);
    };
    // A light from a copy changes nothing where the copy is black (most of a large light's corners).
    auto markShown = [&](const OpKey& key, const CopyDrawKey& shown, bool fromCopy, bool below) {
      SDL_Rect clip{0, 0, 0, 0}, vp{shown.vx, shown.vy, shown.vw, shown.vh};
      const bool lit = fromCopy && SDL_IntersectRect(&vp, &cover, &clip) &&
                       AddedColourSpans(shown, [&](int y, int a, int z) {
                         if (y < clip.y || y >= clip.y + clip.h) return;
                         a = std::max(a, clip.x), z = std::min(z, clip.x + clip.w);
                         if (a >= z) return;
                         RowSpans::add(all.rows[size_t(y)], a, z);
                         if (below && underKept) RowSpans::add(low.rows[size_t(y)], a, z);
                       });
      if (lit) return;
      // An unturned copy writes its rectangle and nothing else (a thin strip of the lake, its rows).
      if (fromCopy && shown.copy[8] < 0 && shown.copy[4] > 0 && shown.copy[5] > 0) {
        const SDL_Rect placed{shown.x, shown.y, shown.copy[4], shown.copy[5]};
        SDL_Rect in;
        if (!SDL_IntersectRect(&vp, &cover, &clip) || !SDL_IntersectRect(&placed, &clip, &in)) return;
        all.add(in);
        if (below && underKept) low.add(in);
        return;
      }
      mark(key, below);
    };
    // Draws [i0, i1) are paired with last time's [j0, j1) from either end, as long as they draw the
    // same image (particles come and go in the middle); those between pair with nothing and count
    // as changed.
    auto compareRun = [&](size_t i0, size_t i1, size_t j0, size_t j1, bool below) {
      auto pairs = [&](size_t i, size_t j) {
        return ops[i].key.image == k.ops[j].image && ops[i].key.frame == k.ops[j].frame;
      };
      auto compare = [&](size_t i, size_t j) {
        if (ready[i] && k.fromCopy[j] && std::memcmp(&shows[i], &k.drawn[j], sizeof(CopyDrawKey)) == 0) return;
        if (i == 0) comparable = false;   // the rectangle itself is drawn anew
        markShown(ops[i].key, shows[i], ready[i], below);
        markShown(k.ops[j], k.drawn[j], k.fromCopy[j], below);
      };
      size_t head = 0, tail = 0;
      while (i0 + head < i1 && j0 + head < j1 && pairs(i0 + head, j0 + head)) ++head;
      while (i0 + head + tail < i1 && j0 + head + tail < j1 && pairs(i1 - 1 - tail, j1 - 1 - tail)) ++tail;
      for (size_t t = 0; t < head; ++t) compare(i0 + t, j0 + t);
      for (size_t t = 0; t < tail; ++t) compare(i1 - 1 - t, j1 - 1 - t);
      for (size_t i = i0 + head; i < i1 - tail; ++i) mark(ops[i].key, below);
      for (size_t j = j0 + head; j < j1 - tail; ++j) mark(k.ops[j], below);
    };
    if (m == 0 || ops[0].key.image != k.ops[0].image) comparable = false;
    if (!comparable) {
    } else if (underKept) {
      compareRun(0, under, 0, k.under, true);
      compareRun(under, n, k.under, m, false);
    } else {
      compareRun(0, n, 0, m, false);
    }
    // The top pass draws wherever the pass below did (a row's merged spans can reach further below).
    if (underKept)
      for (int y = cover.y; y < cover.y + cover.h; ++y)
        for (int i = 0; i < low.rows[size_t(y)].n; ++i)
          RowSpans::add(all.rows[size_t(y)], low.rows[size_t(y)].left[i], low.rows[size_t(y)].right[i]);
  }
  // Nearly all of the rectangle to be drawn: the mask would save nothing.
  auto nearlyAll = [&](const RowSpans& mask) {
    int64_t masked = 0;
    for (int y = cover.y; y < cover.y + cover.h; ++y)
      mask.each(y, cover.x, cover.x + cover.w, [&](int a, int z) { masked += z - a; });
    return masked * kWholeShare >= int64_t(area) * (kWholeShare - 1);
  };
  const RowSpans* top = comparable && !nearlyAll(all) ? &all : nullptr;
  // The pass below the underneath: within its mask while the copy of its pixels holds, else all of
  // it, and then the top pass too (it must draw wherever the pass below did).
  const RowSpans* below = top;
  if (under) {
    below = comparable && underKept && !nearlyAll(low) ? &low : nullptr;
    if (!below) top = nullptr;
  }

  std::vector<char> fromCopy(n, 0);
  l.replaying = true;
  l.passing = true;
  gMaskMissed = false;
  auto pass = [&](size_t from, size_t to, const RowSpans* mask) {
    gBlitClip = SDL_RectEmpty(&l.seen) ? nullptr : &l.seen;
    for (size_t i = from; i < to; ++i) {
      const OpKey& key = ops[i].key;
      SDL_Rect reach;
      gDrawMask = mask && !(Reach(key, reach) && mask->holds(reach)) ? mask : nullptr;
      Restore(key);
      const float* p = key.part;
      DrawFramePart(ops[i].image, key.frame, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]);
      fromCopy[i] = gLastDrawCached;
    }
    FlushHeldCopy();   // under the mask it was held under
    gDrawMask = nullptr;
    gBlitClip = nullptr;
  };
  const size_t split = under ? under : n;
  pass(0, split, below);
  // The pixels below the underneath are kept where drawn now and put back where only the top
  // changes. When the top starts with a light added over them, they are put back row by row just
  // ahead of it, so each row is read from memory once rather than put back and read again.
  struct PutBack final : RowsAhead {
    Kept* k;
    const RowSpans *below, *top;
    SDL_Rect cover, within;   // within: the part of the cover put back, where the layer is seen
    std::vector<char> done;
    void row(int y) {
      if (y < cover.y || y >= cover.y + cover.h || done[size_t(y - cover.y)]) return;
      done[size_t(y - cover.y)] = 1;
      if (y < within.y || y >= within.y + within.h) return;
      const int x0 = within.x, x1 = within.x + within.w;
      const uint32_t* kept = k->underPixels.data() + size_t(y - cover.y) * size_t(cover.w) - cover.x;
      uint32_t* line = BackRow(y);
      if (!below) return;   // the pass below drew it all
      // Columns [a, z) the top pass draws, less those the pass below drew.
      auto putBack = [&](int a, int z) {
        int at = a;
        below->each(y, a, z, [&](int ba, int bz) {
          if (ba > at) std::memcpy(line + at, kept + at, size_t(ba - at) * 4);
          at = bz;
        });
        if (at < z) std::memcpy(line + at, kept + at, size_t(z - at) * 4);
      };
      if (top)
        top->each(y, x0, x1, putBack);
      else
        putBack(x0, x1);
    }
    void before(int y) override { row(y); }
    void all() override {
      for (int y = cover.y; y < cover.y + cover.h; ++y) row(y);
    }
  };
  PutBack back;
  size_t topFrom = split;
  if (under && covers) {
    SDL_RenderFlush(d.renderer);
    k.underPixels.resize(area);
    const int x0 = cover.x, x1 = cover.x + cover.w;
    for (int y = cover.y; y < cover.y + cover.h; ++y) {
      uint32_t* kept = k.underPixels.data() + size_t(y - cover.y) * size_t(cover.w) - cover.x;
      const uint32_t* line = BackRow(y);
      if (!below)
        std::memcpy(kept + x0, line + x0, size_t(cover.w) * 4);
      else
        below->each(y, x0, x1, [&](int a, int z) { std::memcpy(kept + a, line + a, size_t(z - a) * 4); });
    }
    back.k = &k;
    back.below = below;
    back.top = top;
    back.cover = cover;
    back.within = cover;
    if (!SDL_RectEmpty(&l.seen) && !SDL_IntersectRect(&cover, &l.seen, &back.within)) back.within = SDL_Rect{0, 0, 0, 0};
    back.done.assign(size_t(cover.h), 0);
    if (split < n && ops[split].key.blend == LIGHTBLEND) {
      gRowsAhead = &back;
      pass(split, split + 1, top);
      gRowsAhead = nullptr;
      topFrom = split + 1;
    }
    back.all();
  }
  if (under) pass(topFrom, n, top);
  l.replaying = false;
  l.passing = false;
  if (!covers || gMaskMissed) {
    Drop(k);
    l.previous.clear();
    l.previousSdlWay.clear();
    return;
  }
  if (top) ++l.restores;
  std::vector<uint32_t> underPixels;
  if (under) underPixels.swap(k.underPixels);
  Drop(k);   // the layer's pixels stay where they are, in the back buffer
  k.inPlace = true;
  k.generation = RendererGeneration();
  k.rect = cover;
  for (const Op& op : ops) k.ops.push_back(op.key);
  k.fromCopy.swap(fromCopy);
  k.drawn.swap(shows);
  k.under = under;
  k.underPixels.swap(underPixels);
  l.damage.reset(d.height);
}

}  // namespace

bool NoteLayerDraw(const ImageRef& img, int frame, float srcX, float srcY, float srcW, float srcH, float lx, float ly,
                   float lw, float lh, float ax, float ay) {
  Layers& l = L();
  if (!l.noting || l.replaying) return false;
  NoteFrameDrawn();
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

bool NoteLayerRect(float ax, float ay, float w, float h) {
  Layers& l = L();
  const DrawState& s = S();
  if (!l.noting || l.replaying || l.moving || !RotationIsZero(s.rotation)) return false;
  NoteFrameDrawn();
  Op op;
  OpKey& k = op.key;
  std::memset(&k, 0, sizeof k);
  k.stamp = 1;   // a fill is the same fill whenever its key is
  const float part[10] = {0, 0, 0, 0, 0, 0, w, h, ax, ay};
  std::memcpy(k.part, part, sizeof part);
  k.frame = -1;
  k.r = s.r, k.g = s.g, k.b = s.b, k.blend = s.blend;
  k.vx = s.vx, k.vy = s.vy, k.vw = s.vw, k.vh = s.vh;
  k.alpha = s.alpha, k.sx = s.sx, k.sy = s.sy, k.rotation = s.rotation;
  l.pending.push_back(std::move(op));
  return true;
}

namespace {
// Solid rectangles that stand from frame to frame (see DrawStandingRect): each is listed while the
// back buffer is known to hold it, filled and written by nothing since. Every draw notes where it
// may write (MarkQuad, NoteDrawnClip), and so do the layers where they put their pixels back.
struct Standing {
  SDL_Rect r{};
  uint32_t word = 0;
  uint64_t generation = 0;
  // The part of r written since it was filled (a box around every write that reached it; empty
  // while r stands whole): filling that part again makes it whole (the pointer over a bar).
  SDL_Rect written{0, 0, 0, 0};
};
constexpr size_t kMostStanding = 4;

std::vector<Standing>& Standings() {
  static auto* s = new std::vector<Standing>;
  return *s;
}

// Where a quad drawn under the current viewport, with the given scale and turn, may reach.
bool QuadReach(float lx, float ly, float lw, float lh, float ax, float ay, float sx, float sy, float turn,
               SDL_Rect& r) {
  const DrawState& s = S();
  OpKey k;
  std::memset(&k, 0, sizeof k);
  const float part[10] = {0, 0, 0, 0, lx, ly, lw, lh, ax, ay};
  std::memcpy(k.part, part, sizeof part);
  k.vx = s.vx, k.vy = s.vy, k.vw = s.vw, k.vh = s.vh;
  k.sx = sx, k.sy = sy, k.rotation = turn;
  return Reach(k, r);
}

// Marks where such a quad may write. Under gBlitClip, a draw that goes SDL's way notes the rest of
// its reach when it does (NoteDrawnSdlWay).
void MarkQuad(float lx, float ly, float lw, float lh, float ax, float ay, float sx, float sy, float turn) {
  Layers& l = L();
  bool standing = !Standings().empty();
  // Blits kept to a clip that meets no standing rectangle reach none (the title's bars beside it).
  if (standing && gBlitClip) {
    standing = false;
    for (const Standing& e : Standings()) standing = standing || SDL_HasIntersection(&e.r, gBlitClip);
  }
  // Nothing kept: nothing to put back. A moving layer's own draws: it keeps what they leave.
  const bool damages = !l.kept.ops.empty() && !l.passing;
  if (!standing && !damages) return;
  SDL_Rect r, in;
  if (!QuadReach(lx, ly, lw, lh, ax, ay, sx, sy, turn, r)) return;
  if (standing && (!gBlitClip || SDL_IntersectRect(&r, gBlitClip, &in))) NoteWritten(gBlitClip ? in : r);
  if (damages && SDL_IntersectRect(&r, &l.kept.rect, &in)) l.damage.mark(in);  // only kept pixels matter
}

// A layer's pixels put back over its rectangle, where it is seen.
void NoteLayerWritten() {
  const Layers& l = L();
  SDL_Rect r = l.kept.rect;
  if (!SDL_RectEmpty(&l.seen) && !SDL_IntersectRect(&l.kept.rect, &l.seen, &r)) return;
  if (r.w > 0 && r.h > 0) NoteWritten(r);
}
}  // namespace

void NoteWritten(const SDL_Rect& r) {
  for (Standing& e : Standings()) {
    SDL_Rect in;
    if (SDL_IntersectRect(&e.r, &r, &in) != SDL_TRUE) continue;
    if (SDL_RectEmpty(&e.written))
      e.written = in;
    else
      SDL_UnionRect(&e.written, &in, &e.written);
  }
}

namespace {
const Standing* StandingOf(const SDL_Rect& r, uint32_t word) {
  for (const Standing& e : Standings())
    if (SDL_RectEquals(&e.r, &r) == SDL_TRUE && e.word == word && e.generation == RendererGeneration()) return &e;
  return nullptr;
}
}  // namespace

bool StandingHeld(const SDL_Rect& r, uint32_t word) {
  const Standing* e = StandingOf(r, word);
  return e && SDL_RectEmpty(&e->written);
}

bool StandingWrittenIn(const SDL_Rect& r, uint32_t word, SDL_Rect& part) {
  const Standing* e = StandingOf(r, word);
  if (!e || SDL_RectEmpty(&e->written)) return false;
  part = e->written;
  return true;
}

void HoldStanding(const SDL_Rect& r, uint32_t word) {
  // Whatever stood below it is gone.
  std::vector<Standing>& s = Standings();
  for (size_t i = 0; i < s.size();) {
    if (SDL_HasIntersection(&s[i].r, &r))
      s.erase(s.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
  if (s.size() >= kMostStanding) s.erase(s.begin());
  s.push_back(Standing{r, word, RendererGeneration()});
}

void NoteDrawn(float lx, float ly, float lw, float lh, float ax, float ay) {
  NoteFrameDrawn();
  MarkQuad(lx, ly, lw, lh, ax, ay, S().sx, S().sy, S().rotation);
}

void NoteDrawnSdlWay(float lx, float ly, float lw, float lh, float ax, float ay) {
  SDL_Rect r;
  if (gBlitClip && !Standings().empty() && QuadReach(lx, ly, lw, lh, ax, ay, S().sx, S().sy, S().rotation, r))
    NoteWritten(r);
}

void NoteDrawnBox(float x0, float y0, float x1, float y1) {
  NoteFrameDrawn();
  MarkQuad(0, 0, x1 - x0, y1 - y0, x0, y0, 1, 1, 0);
}

void NoteDrawnClip() {
  NoteFrameDrawn();
  Layers& l = L();
  if (l.kept.ops.empty() && Standings().empty()) return;
  const DrawState& s = S();
  SDL_Rect vp{s.vx, s.vy, s.vw, s.vh}, all{0, 0, D().width, D().height}, r;
  if (!SDL_IntersectRect(&vp, &all, &r)) return;
  NoteWritten(r);
  if (!l.kept.ops.empty()) l.damage.mark(r);
}

void FlushLayer() {
  FlushHeldCopy();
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
  l.previousSdlWay.clear();
  if (l.kept.inPlace) Drop(l.kept);   // what a moving layer left is drawn over
}

bool StillLayerOpen() { return L().noting; }

void ForgetLayers() {
  FlushHeldCopy();
  Layers& l = L();
  l.noting = false;
  l.pending.clear();
  l.previous.clear();
  l.previousSdlWay.clear();
  Drop(l.kept);
}

// Watched once a test asks (test::LargeBuffersPeak): counting what the copies hold walks them all.
bool gWatchLargeBuffers = false;
int64_t gLargeBuffersPeak = 0;

void NoteLargeBufferTaken() {
  if (gWatchLargeBuffers) gLargeBuffersPeak = std::max(gLargeBuffersPeak, test::SpriteCacheHeldBytes() + test::StillLayerBytes());
}

}  // namespace platform::detail

namespace platform {

using namespace detail;

void BeginStillLayer(StillLayer kind) {
  Layers& l = L();
  if (l.noting || l.replaying || !l.enabled || !DisplayOpen() || !D().software || !D().back) return;
  l.noting = true;
  l.moving = kind == StillLayer::moving;
  l.resting = kind == StillLayer::resting;
  l.under = 0;
  l.seen = SDL_Rect{0, 0, 0, 0};
  l.pending.clear();
}

void EndStillLayer() {
  Layers& l = L();
  if (!l.noting) return;
  FlushHeldCopy();
  l.noting = false;
  std::vector<Op> ops;
  ops.swap(l.pending);
  const DrawState saved = S();
  NoteLayerWritten();   // the pixels kept before and after are put back over their rectangles
  if (l.moving)
    FinishMoving(ops, l.under);
  else
    Finish(ops);
  NoteLayerWritten();
  S() = saved;
}

void SetStillLayerSeen(int x, int y, int w, int h) {
  Layers& l = L();
  if (l.noting && w > 0 && h > 0) l.seen = SDL_Rect{x, y, w, h};
}

void MarkStillLayerUnderneath() {
  Layers& l = L();
  if (l.noting && l.moving) l.under = l.pending.size();
}

void DropStillLayer() {
  FlushHeldCopy();
  Layers& l = L();
  Drop(l.kept);
  // The room the lists of draws grew goes too (what they hold stays): the next screen's are
  // fewer, and they would keep the board's room for good.
  std::vector<OpKey>().swap(l.kept.ops);
  std::vector<char>().swap(l.kept.fromCopy);
  std::vector<CopyDrawKey>().swap(l.kept.drawn);
  l.previous.shrink_to_fit();
  l.previousSdlWay.shrink_to_fit();
  if (!l.noting && l.pending.empty()) std::vector<Op>().swap(l.pending);
}

namespace test {
int64_t LargeBuffersPeak() {
  const int64_t peak = std::max(detail::gLargeBuffersPeak, SpriteCacheHeldBytes() + StillLayerBytes());
  detail::gLargeBuffersPeak = 0;
  detail::gWatchLargeBuffers = true;
  return peak;
}
void EnableStillLayers(bool on) { L().enabled = on; }
int64_t StillLayerBytes() { return int64_t(L().kept.pixels.capacity()) * 4; }
int64_t StillLayerRestores() { return L().restores; }
}  // namespace test

}  // namespace platform
