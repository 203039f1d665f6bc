// Software renderer only: copies of image frames already converted, scaled and turned to the way
// they are drawn, blitted straight into the back buffer. SDL's software renderer otherwise rescales
// (through temporary surfaces) on every scaled draw and turns through several temporary surfaces on
// every rotated draw, and its general blitter, which tints and blends, is slow as well.
//
// Unturned copies are scaled by SDL's own stretchers and the blits follow SDL's blend arithmetic, so
// they match what SDL draws directly to within a unit or two. Turned copies are sampled here, with
// the angle rounded to a small step chosen so that no pixel moves by more than about half a pixel,
// and the anchor rounded to the nearest pixel.
//
// The cache is bounded: when it holds too much, the least recently drawn copies go. A frame's copies
// are found by a stamp that changes whenever its pixels are handed over again, so stale copies are
// never drawn and simply age out.
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TESSAROON_WIDE_BLENDS 1
#endif

#include "platform/copyheap.h"
#include "platform/memstats.h"
#include "platform/sdl_backend.h"

// A lambda the compiler is to make in place wherever it is called.
#if defined(__GNUC__) || defined(__clang__)
#define TESSAROON_INLINE_LAMBDA __attribute__((always_inline))
#else
#define TESSAROON_INLINE_LAMBDA
#endif
#include "platform/testhooks.h"

namespace platform::detail {

namespace {

constexpr size_t kBudgetBytes = size_t(64) << 20;   // memory the copies may hold
constexpr size_t kKeepBytes = size_t(48) << 20;     // what is left after a clean-up
constexpr size_t kMaxEntries = 16384;
constexpr size_t kKeepEntries = 12288;
constexpr size_t kTrimBytes = size_t(4) << 20;      // a freed picture's copies that are dropped at once
constexpr size_t kGiveBackBytes = size_t(1) << 20;  // copies dropped from the heap before it is trimmed
// A sweep that drops this much, leaving as much free room among the copies kept, packs them (Pack).
constexpr size_t kPackAfterBytes = size_t(1) << 20;
constexpr int kSmallTurnedArea = 128 * 128;         // sources turned often enough to keep their padded pixels
// Copies not drawn in the last kIdleDraws cached draws (a few seconds of any screen) are dropped,
// checked every kSweepDraws draws: sizes and angles met once in a while (sparkles, zooms) then do not
// pile up to the budget board after board.
constexpr uint64_t kIdleDraws = 1 << 16;
constexpr uint64_t kSweepDraws = 1 << 13;
// Small turned copies (sparkles: hundreds of sizes and angles a second, each drawn for a few frames)
// hold at most this much together, the least recently drawn going first: kept as long as the others,
// on a large display they fill the budget; dropped after a few frames, the same sparkle sizes are
// turned again and again. On a small display they all fit.
constexpr size_t kSmallTurnedBytes = size_t(6) << 20;
// Large turned copies (the title's light at a past angle, 4 to 8 MB on large displays, and its trees
// at the angles they have swayed past, a quarter to two thirds of a MB each, a dozen and more of
// them) let their pixels go after a few frames idle; the few of them are looked at more often than
// the rest.
constexpr uint64_t kIdleGhostDraws = 1 << 10;
constexpr size_t kGhostBytes = size_t(256) << 10;
constexpr uint64_t kSweepGhostDraws = 1 << 10;

struct Key {
  uint64_t stamp;
  int srcX, srcY, srcW, srcH;
  int w, h;             // drawn size of the unturned quad in pixels
  int pivotX, pivotY;   // turned: the quad's corner relative to the anchor, in quarter pixels
  int turn;             // turned: angle in steps; -1 for an unturned copy
  bool operator==(const Key& o) const {
    return stamp == o.stamp && srcX == o.srcX && srcY == o.srcY && srcW == o.srcW && srcH == o.srcH &&
           w == o.w && h == o.h && pivotX == o.pivotX && pivotY == o.pivotY && turn == o.turn;
  }
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = k.stamp * 0x9E3779B97F4A7C15ull;
    for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.w, k.h, k.pivotX, k.pivotY, k.turn})
      h = (h ^ uint64_t(uint32_t(v))) * 0x100000001B3ull;
    return size_t(h ^ (h >> 29));
  }
};

// A copy's pixels and rows live in the copies' own heap (copyheap.h).
using CopyPixels = std::vector<uint32_t, CopyHeapAllocator<uint32_t>>;

struct Entry {
  bool made = false;            // false: seen once, not made yet
  int offX = 0, offY = 0;       // turned: the copy's top-left pixel relative to the anchor
  int w = 0, h = 0;
  // ARGB, colour premultiplied by alpha; per row only the columns [l, r) outside which the row is
  // clear, starting at px[start].
  struct Row {
    uint32_t start;
    uint16_t l, r;
    uint16_t ol, orr;   // the first run of opaque pixels in the row (empty when ol == orr)
    uint16_t cl, cr;    // the columns outside which the row's colour is black: adding them adds nothing
  };
  CopyPixels px;
  std::vector<Row, CopyHeapAllocator<Row>> rows;
  bool opaque = false;          // every pixel has alpha 255
  uint64_t lastUse = 0;
  size_t bytes = 0;             // what the copy holds when made: what the budget counts
  bool ghost = false;           // pixels let go (a large turned copy idle, or LetCopiesGo; see Ghost)
};

using Entries = std::unordered_map<Key, Entry, KeyHash, std::equal_to<Key>,
                                   CopyHeapAllocator<std::pair<const Key, Entry>>>;

struct Cache {
  uint64_t generation = 0;
  uint64_t clock = 0;
  size_t bytes = 0;
  Entries entries;
  struct Tally {
    uint32_t entries = 0;
    size_t bytes = 0;
  };
  std::unordered_map<uint64_t, Tally, std::hash<uint64_t>, std::equal_to<uint64_t>,
                     CopyHeapAllocator<std::pair<const uint64_t, Tally>>> perStamp;   // each stamp's entries and the bytes of its copies
  std::unordered_set<uint64_t> dead;   // stamps of pixels no image holds any more
  std::vector<Key> large;              // large turned copies that may hold their pixels (see Ghost)
  size_t smallTurnedBytes = 0;         // what the small turned copies hold (see kSmallTurnedBytes)
  int frame = -1;                      // the frame being drawn (frames presented before it)
  uint64_t frameStart = 0;             // the clock as its first cached draw came
};

Cache& C() {
  // Never destroyed, so draws late at exit still find it. Every draw looks its copy up: short chains.
  static Cache* c = [] {
    auto* made = new Cache;
    made->entries.max_load_factor(0.5f);
    return made;
  }();
  return *c;
}

size_t Bytes(const Entry& e) { return e.bytes; }
bool SmallTurned(const Key& k) { return k.turn >= 0 && k.srcW * k.srcH < kSmallTurnedArea; }
size_t Made(const Entry& e) { return e.px.size() * 4 + e.rows.size() * sizeof(Entry::Row); }

// Removes one entry, keeping the tallies; returns the next.
Entries::iterator Erase(Cache& c, Entries::iterator it) {
  c.bytes -= Bytes(it->second);
  if (SmallTurned(it->first)) c.smallTurnedBytes -= Bytes(it->second);
  auto n = c.perStamp.find(it->first.stamp);
  if (n != c.perStamp.end()) {
    n->second.bytes -= Bytes(it->second);
    if (--n->second.entries == 0) c.perStamp.erase(n);
  }
  return c.entries.erase(it);
}

// A large solid copy held back: later solid copies that cover parts of it row by row are written at
// once, and it is written, where they left it showing, before anything else touches the back buffer
// (the title's lake strips cover most of its background, which would otherwise be written twice).
struct Held {
  bool enabled = true;
  const Entry* e = nullptr;          // null: nothing held
  int dx = 0, dy = 0;                // the copy's top-left pixel
  SDL_Rect r{0, 0, 0, 0};            // what it writes, clipped
  const RowSpans* mask = nullptr;    // the draw mask it was held under (see gDrawMask)
  std::vector<std::pair<int, int>> covered;   // per row of r: columns [first, second) written over since
};

Held& H() {
  static Held* h = new Held;
  return *h;
}

// Copies no smaller than this share of the display are held back.
constexpr int kHeldShare = 4;

// Takes the solid copy of an opaque entry writing r: held back while nothing is held, or, over a
// held copy, noted where it covers it. False when it must simply be written (after the held one).
bool HoldOrCover(const Entry& e, int dx, int dy, const SDL_Rect& r) {
  Held& h = H();
  if (!h.enabled) return false;
  if (!h.e) {
    if (int64_t(r.w) * r.h * kHeldShare < int64_t(D().width) * D().height) return false;
    h.e = &e, h.dx = dx, h.dy = dy, h.r = r, h.mask = gDrawMask;
    h.covered.assign(size_t(r.h), {0, 0});
    return true;
  }
  // Every row must keep one covered span: this copy's columns must touch the span already there.
  const int y0 = std::max(r.y, h.r.y), y1 = std::min(r.y + r.h, h.r.y + h.r.h);
  for (int y = y0; y < y1; ++y) {
    const auto& [l, rr] = h.covered[size_t(y - h.r.y)];
    if (l < rr && (r.x > rr || r.x + r.w < l)) {
      FlushHeldCopy();   // the held copy first, then this one over it
      return false;
    }
  }
  for (int y = y0; y < y1; ++y) {
    auto& [l, rr] = h.covered[size_t(y - h.r.y)];
    if (l < rr) l = std::min(l, r.x), rr = std::max(rr, r.x + r.w);
    else l = r.x, rr = r.x + r.w;
  }
  return false;   // written now, over pixels the held copy will leave alone
}

}  // namespace

void FlushHeldCopy() {
  Held& h = H();
  if (!h.e) return;
  const Entry& e = *h.e;
  h.e = nullptr;
  SDL_Surface* back = D().back;
  if (!back) return;
  const RowSpans* mask = h.mask;
  for (int y = h.r.y; y < h.r.y + h.r.h; ++y) {
    const uint32_t* s = e.px.data() + e.rows[size_t(y - h.dy)].start - h.dx;   // opaque: whole rows
    uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(back->pixels) + size_t(y) * back->pitch);
    const int l = h.covered[size_t(y - h.r.y)].first, rr = h.covered[size_t(y - h.r.y)].second;
    // Columns [x0, x1) less those written over since.
    auto write = [&](int x0, int x1) {
      if (l >= rr || rr <= x0 || l >= x1) {
        std::memcpy(d + x0, s + x0, size_t(x1 - x0) * 4);
        return;
      }
      if (l > x0) std::memcpy(d + x0, s + x0, size_t(l - x0) * 4);
      if (rr < x1) std::memcpy(d + rr, s + rr, size_t(x1 - rr) * 4);
    };
    if (mask)
      mask->each(y, h.r.x, h.r.x + h.r.w, write);
    else
      write(h.r.x, h.r.x + h.r.w);
  }
}

namespace {

// What a buffer of these bytes held in the heap: a mapped one went back to the system as it was freed.
size_t InHeap(size_t bytes) { return bytes < kMappedBufferBytes ? bytes : 0; }
size_t HeapBytes(const Entry& e) { return InHeap(e.px.capacity() * 4) + InHeap(e.rows.capacity() * sizeof(Entry::Row)); }

// Once copies have left enough of the heap free, at once or a few at a time (a screen's copies
// dropped idle on the next screen, sweep after sweep), the holes they leave all through the heap go
// back to the system. The small turned copies, made and dropped all the time, fill their own holes.
void GiveBack(size_t freed) {
  static size_t pending = 0;
  pending += freed;
  if (pending < kGiveBackBytes) return;
  pending = 0;
  malloc_trim(0);
}

// Removes the least recently drawn copies until the cache is back under its keep limits.
void Trim(Cache& c) {
  if (c.bytes <= kBudgetBytes && c.entries.size() <= kMaxEntries) return;
  FlushHeldCopy();
  std::vector<std::pair<uint64_t, Key>> order;
  order.reserve(c.entries.size());
  for (auto& [k, e] : c.entries) order.emplace_back(e.lastUse, k);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t freed = 0;
  for (auto& [use, k] : order) {
    if (c.bytes <= kKeepBytes && c.entries.size() <= kKeepEntries) break;
    auto it = c.entries.find(k);
    freed += HeapBytes(it->second);
    Erase(c, it);
  }
  GiveBack(freed);
}

// Notes where the colour of a kept row (row points at its column 0) is not black.
void SetColourSpan(Entry::Row& r, const uint32_t* row) {
  int cl = r.l, cr = r.r;
  while (cl < cr && (row[cl] & 0xFFFFFFu) == 0) ++cl;
  while (cr > cl && (row[cr - 1] & 0xFFFFFFu) == 0) --cr;
  r.cl = uint16_t(cl);
  r.cr = uint16_t(cr);
}

// Takes the copy's pixels, premultiplying their colour by their alpha unless done already, and
// notes per row where the non-transparent pixels lie. The rows are packed within the pixels handed
// over, so a large copy (a backdrop at the display's size) never has a second buffer beside it.
void Keep(Entry& e, CopyPixels&& px, int w, int h, bool premultiplied) {
  e.opaque = true;
  for (uint32_t& p : px) {
    uint32_t a = p >> 24;
    if (a == 255) continue;
    e.opaque = false;
    if (premultiplied) continue;
    auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
    p = a << 24 | pm((p >> 16) & 0xFF) << 16 | pm((p >> 8) & 0xFF) << 8 | pm(p & 0xFF);
  }
  e.w = w;
  e.h = h;
  e.rows.assign(size_t(h), Entry::Row{0, 0, 0, 0, 0, 0, 0});
  size_t kept = 0;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = px.data() + size_t(y) * w;
    int l = 0, r = w;
    while (l < r && (row[l] >> 24) == 0) ++l;
    while (r > l && (row[r - 1] >> 24) == 0) --r;
    int ol = l;
    while (ol < r && (row[ol] >> 24) != 255) ++ol;
    int orr = ol;
    while (orr < r && (row[orr] >> 24) == 255) ++orr;
    e.rows[size_t(y)] = Entry::Row{uint32_t(kept), uint16_t(l), uint16_t(r), uint16_t(ol), uint16_t(orr), 0, 0};
    SetColourSpan(e.rows[size_t(y)], row);
    // Never ahead of the row being read: kept <= y * w + l.
    if (r > l) std::memmove(px.data() + kept, row + l, size_t(r - l) * 4);
    kept += size_t(r - l);
  }
  px.resize(kept);
  if (px.capacity() != kept) px.shrink_to_fit();
  e.px = std::move(px);
  e.made = true;
  e.bytes = Made(e);
}

// An unturned copy scaled the way SDL scales a draw: bilinear through its linear stretcher, nearest
// through its scaling blit.
bool MakeScaled(Entry& e, const Pixmap& p, bool filtered, const SDL_Rect& src, int w, int h) {
  if (w == src.w && h == src.h) {  // drawn at its own size: the pixels as they are
    CopyPixels px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
      const uint8_t* t = p.row(src.y + y) + size_t(src.x) * 4;
      for (int x = 0; x < w; ++x, t += 4)
        px[size_t(y) * w + x] = uint32_t(t[3]) << 24 | uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
    }
    Keep(e, std::move(px), w, h, false);
    return true;
  }
  // Scaled straight into the copy's pixels: no surfaces of the copy's size beside them.
  CopyPixels px(size_t(w) * size_t(h));
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.pixels.data()), p.width,
                                                         p.height, 32, p.pitch, SDL_PIXELFORMAT_RGBA32);
  // Bilinear stretching keeps the source's layout; nearest blits convert to ARGB on the way.
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4,
                                                        filtered ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888);
  bool ok = from && out;
  if (ok) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect s = src;
    if (filtered) {
      ok = SDL_SoftStretchLinear(from, &s, out, nullptr) == 0;
      // RGBA bytes to ARGB words, in place.
      if (ok)
        for (uint32_t& v : px) {
          uint8_t t[4];
          std::memcpy(t, &v, 4);
          v = uint32_t(t[3]) << 24 | uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
        }
    } else {
      SDL_Rect d{0, 0, w, h};
      ok = SDL_BlitScaled(from, &s, out, &d) == 0;
    }
  }
  SDL_FreeSurface(out);
  SDL_FreeSurface(from);
  if (ok) Keep(e, std::move(px), w, h, false);
  return ok;
}

#if defined(TESSAROON_WIDE_BLENDS)
// Wide lanes in use: the blends below and the turned copies' sampling.
bool gWideBlends = __builtin_cpu_supports("avx2");
#endif

// a + (b - a) w / 256 for each byte of two premultiplied pixels, w in 0 ... 256.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t iw = 256 - w;
  uint32_t rb = (((a & 0xFF00FFu) * iw + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  uint32_t ag = (((a >> 8) & 0xFF00FFu) * iw + ((b >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}

// A source part, premultiplied, inside a clear border one texel wide, so sampling needs no bounds
// checks and edges fade out. The last few are kept: sparkles draw the same part at ever new angles.
struct Padded {
  uint64_t stamp = 0;
  SDL_Rect src{0, 0, 0, 0};
  int pw = 0, ph = 0;
  std::vector<uint32_t> px;
  bool clear = false;   // some texel of the part is clear
  uint64_t lastUse = 0;
};

#if defined(TESSAROON_WIDE_BLENDS)
// Four pixels' channels in 16-bit lanes (B, G, R, A), the colour premultiplied as the one-pixel form
// does it, (v a + 127) / 255, the alpha kept. The division is exact in 16-bit lanes: x / 255 is
// x * 0x8081 >> 23 for every x below 65536.
__attribute__((target("avx2"))) inline __m256i Premultiplied(__m256i c) {
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xFF), 0xFF);
  const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(c, a), _mm256_set1_epi16(127));
  const __m256i q = _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
  return _mm256_blend_epi16(q, c, 0x88);
}

// The leading groups of eight of n RGBA source pixels, premultiplied into ARGB; clear is set when
// one of them is clear. Returns how many pixels it did.
__attribute__((target("avx2"))) int Premultiply8(const uint8_t* t, uint32_t* d, int n, bool& clear) {
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
                                         7, 10, 9, 8, 11, 14, 13, 12, 15);
  const __m256i zero = _mm256_setzero_si256(), alpha = _mm256_set1_epi32(int(0xFF000000u));
  __m256i seen = zero;   // lanes where a clear pixel was met
  int done = 0;
  for (; n - done >= 8; done += 8) {
    const __m256i v =
        _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + size_t(done) * 4)), order);
    seen = _mm256_or_si256(seen, _mm256_cmpeq_epi32(_mm256_and_si256(v, alpha), zero));
    const __m256i lo = Premultiplied(_mm256_unpacklo_epi8(v, zero)), hi = Premultiplied(_mm256_unpackhi_epi8(v, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + done), _mm256_packus_epi16(lo, hi));
  }
  if (!_mm256_testz_si256(seen, seen)) clear = true;
  return done;
}
#endif

// Texels read past the padded part's end by the sampling of eight pixels from two loads of a row
// (see SampleFiltered8): kept clear.
constexpr size_t kPadSlack = 16;

Padded& PaddedPart(uint64_t stamp, const Pixmap& p, const SDL_Rect& src) {
  static std::vector<Padded>* kept = new std::vector<Padded>(4);
  static uint64_t clock = 0;
  Padded* slot = nullptr;
  for (Padded& k : *kept) {
    if (k.stamp == stamp && SDL_RectEquals(&k.src, &src)) {
      k.lastUse = ++clock;
      return k;
    }
    if (!slot || k.lastUse < slot->lastUse) slot = &k;
  }
  Padded& k = *slot;
  k.stamp = stamp;
  k.src = src;
  k.lastUse = ++clock;
  k.pw = src.w + 2;
  k.ph = src.h + 2;
  k.px.assign(size_t(k.pw) * size_t(k.ph) + kPadSlack, 0);
  k.clear = false;
  for (int y = 0; y < src.h; ++y) {
    const uint8_t* t = p.row(src.y + y) + size_t(src.x) * 4;
    uint32_t* d = k.px.data() + size_t(y + 1) * k.pw + 1;
    int x = 0;
#if defined(TESSAROON_WIDE_BLENDS)
    if (gWideBlends) {
      x = Premultiply8(t, d, src.w, k.clear);
      t += size_t(x) * 4;
    }
#endif
    for (; x < src.w; ++x, t += 4) {
      uint32_t a = t[3];
      auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
      d[x] = a << 24 | pm(t[0]) << 16 | pm(t[1]) << 8 | pm(t[2]);
      if (a == 0) k.clear = true;
    }
  }
  return k;
}

// Where a turned quad lands and how its pixels map back to the padded source.
struct Turn {
  int ox = 0, oy = 0, tw = 0, th = 0;  // the covering rectangle relative to the anchor
  double ui = 0, uj = 0, vi = 0, vj = 0, u0 = 0, v0 = 0;
};

// The quad (x0, y0, w, h) around the anchor (0, 0), turned by deg clockwise.
Turn TurnOf(const SDL_Rect& src, float x0, float y0, int w, int h, double deg) {
  double rad = deg * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (int i = 0; i < 4; ++i) {
    double qx = x0 + ((i == 1 || i == 2) ? w : 0), qy = y0 + (i >= 2 ? h : 0);
    double px = qx * cs - qy * sn, py = qx * sn + qy * cs;
    minX = std::min(minX, px), maxX = std::max(maxX, px);
    minY = std::min(minY, py), maxY = std::max(maxY, py);
  }
  Turn t;
  t.ox = int(std::floor(minX)) - 1, t.oy = int(std::floor(minY)) - 1;
  t.tw = int(std::ceil(maxX)) + 1 - t.ox, t.th = int(std::ceil(maxY)) + 1 - t.oy;
  // Back from a pixel centre to the quad, then to padded source coordinates: an affine map.
  const double kx = double(src.w) / w, ky = double(src.h) / h;
  t.ui = kx * cs, t.uj = kx * sn, t.vi = -ky * sn, t.vj = ky * cs;
  t.u0 = 1 + kx * ((t.ox + 0.5) * cs + (t.oy + 0.5) * sn - x0);
  t.v0 = 1 + ky * (-(t.ox + 0.5) * sn + (t.oy + 0.5) * cs - y0);
  return t;
}

// std::vector<uint32_t> [i0, i1) of row j of a turned copy, sampled at pixel centres into o. Bilinear sampling
// mixes premultiplied colours, so edges do not darken. Only the columns whose sample can fall on the
// padded source are sampled, the others are clear; returns those columns [lo, hi).
// The columns [lo, hi) of [i0, i1) in row j of a turned copy whose sample can fall on the padded source.
std::pair<int, int> SampledColumns(const Turn& t, const Padded& pad, int j, int i0, int i1) {
  const int pw = pad.pw, ph = pad.ph;
  // The columns where c + i d lies in [a, b], widened by a column for rounding.
  double lo = i0, hi = i1;
  auto narrow = [&](double c, double d, double a, double b) {
    if (d == 0) {
      if (c < a || c > b) hi = lo;
      return;
    }
    double x = (a - c) / d, y = (b - c) / d;
    if (x > y) std::swap(x, y);
    lo = std::max(lo, std::floor(x) - 1);
    hi = std::min(hi, std::ceil(y) + 2);
  };
  narrow(t.u0 + j * t.uj, t.ui, -1, pw + 1);
  narrow(t.v0 + j * t.vj, t.vi, -1, ph + 1);
  const int a = int(std::clamp(lo, double(i0), double(i1))), b = std::max(a, int(std::clamp(hi, double(i0), double(i1))));
  return {a, b};
}

// The bilinear sample at the centre of column i of a row whose terms of u and v are ju and jv.
inline uint32_t SampleFiltered(const Turn& t, const Padded& pad, double ju, double jv, int i) {
  const int pw = pad.pw, ph = pad.ph;
  const double fx = t.u0 + i * t.ui + ju - 0.5, fy = t.v0 + i * t.vi + jv - 0.5;
  if (!(fx >= 0 && fy >= 0 && fx < pw - 1 && fy < ph - 1)) return 0;
  const int ix = int(fx), iy = int(fy);
  const uint32_t wx = uint32_t((fx - ix) * 256), wy = uint32_t((fy - iy) * 256);
  const uint32_t* q = pad.px.data() + size_t(iy) * pw + ix;
  return Lerp(Lerp(q[0], q[1], wx), Lerp(q[pw], q[pw + 1], wx), wy);
}

#if defined(TESSAROON_WIDE_BLENDS)
// Lerp across each of four texel pairs, the left texel of each in the low 32 bits of a 64-bit lane,
// the right one in the high 32 bits; wd holds each texel's weight (256 - w left, w right) in both
// 16-bit halves of its 32-bit lane. Each channel is (c0 (256 - w) + c1 w) >> 8, at most 255 * 256
// before the shift: 16-bit lanes hold it. Returns the red and blue channels, and apart from them the
// green and alpha ones, of each pixel in the 16-bit lanes of its low 32 bits.
__attribute__((target("avx2"))) inline void LerpPairs(__m256i q, __m256i wd, __m256i& rb, __m256i& ag) {
  const __m256i m = _mm256_set1_epi32(0xFF00FF);
  rb = _mm256_mullo_epi16(_mm256_and_si256(q, m), wd);
  ag = _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(q, 8), m), wd);
  rb = _mm256_srli_epi16(_mm256_add_epi16(rb, _mm256_srli_epi64(rb, 32)), 8);
  ag = _mm256_srli_epi16(_mm256_add_epi16(ag, _mm256_srli_epi64(ag, 32)), 8);
}

// A row's sampling terms in lanes: where four columns' samples fall in the padded source, and
// which of them lie on it, in the one-pixel form's double-precision steps and order.
struct SampleLanes {
  __m256d ui, vi, u0, v0, du, dv, half, zero, maxX, maxY, k256;
};

__attribute__((target("avx2"))) inline SampleLanes LanesOf(const Turn& t, const Padded& pad, double ju, double jv) {
  return SampleLanes{_mm256_set1_pd(t.ui),  _mm256_set1_pd(t.vi),  _mm256_set1_pd(t.u0),
                     _mm256_set1_pd(t.v0),  _mm256_set1_pd(ju),    _mm256_set1_pd(jv),
                     _mm256_set1_pd(0.5),   _mm256_setzero_pd(),   _mm256_set1_pd(double(pad.pw - 1)),
                     _mm256_set1_pd(double(pad.ph - 1)), _mm256_set1_pd(256.0)};
}

// The sample positions of the four columns ii; returns which lie on the source.
__attribute__((target("avx2"))) inline __m256d Positions(const SampleLanes& s, __m256d ii, __m256d& fx, __m256d& fy) {
  fx = _mm256_sub_pd(_mm256_add_pd(_mm256_add_pd(s.u0, _mm256_mul_pd(ii, s.ui)), s.du), s.half);
  fy = _mm256_sub_pd(_mm256_add_pd(_mm256_add_pd(s.v0, _mm256_mul_pd(ii, s.vi)), s.dv), s.half);
  return _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(fx, s.zero, _CMP_GE_OQ), _mm256_cmp_pd(fy, s.zero, _CMP_GE_OQ)),
                       _mm256_and_pd(_mm256_cmp_pd(fx, s.maxX, _CMP_LT_OQ), _mm256_cmp_pd(fy, s.maxY, _CMP_LT_OQ)));
}

// The bilinear samples of columns [a, b) four at a time: the same double-precision steps as the
// one-pixel form, in the same order, and the same integer arithmetic; samples off the source (near
// its edges) come out clear as there. Returns how many leading columns it did.
__attribute__((target("avx2"))) int SampleFiltered4(const Turn& t, const Padded& pad, double ju, double jv, int a,
                                                    int b, uint32_t* o) {
  const int pw = pad.pw;
  const SampleLanes lanes = LanesOf(t, pad, ju, jv);
  const __m256d k256 = lanes.k256;
  const __m128i step = _mm_setr_epi32(0, 1, 2, 3), below = _mm_set1_epi32(pw), full = _mm_set1_epi32(256);
  const __m256i pairs = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3), right = _mm256_setr_epi32(0, 1, 0, 1, 0, 1, 0, 1),
                packed = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  const uint32_t* base = pad.px.data();
  const long long* pairsAt = reinterpret_cast<const long long*>(base);
  int i = a;
  for (; b - i >= 4; i += 4, o += 4) {
    const __m256d ii = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(i), step));
    __m256d fx, fy;
    const __m256d in = Positions(lanes, ii, fx, fy);
    const int inside = _mm256_movemask_pd(in);
    if (inside == 0) {   // all four off the source: clear
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_setzero_si128());
      continue;
    }
    const __m128i ix = _mm256_cvttpd_epi32(fx), iy = _mm256_cvttpd_epi32(fy);
    const __m128i wx = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(fx, _mm256_cvtepi32_pd(ix)), k256));
    const __m128i wy = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(fy, _mm256_cvtepi32_pd(iy)), k256));
    // The pixels off the source read the first texels, and come out clear.
    const __m128i keep = _mm256_cvtpd_epi32(_mm256_and_pd(in, _mm256_set1_pd(-1.0)));
    const __m128i at = _mm_and_si128(_mm_add_epi32(_mm_mullo_epi32(iy, below), ix), keep);
    // Each pixel's two texels of its row, and of the row below, side by side in a 64-bit lane. When
    // the four pixels' texels lie within eight of each other (a step along the row below a pixel,
    // or a small source), they come from one load of eight of each row.
    __m256i top, bottom;
    __m128i lo = _mm_min_epi32(at, _mm_shuffle_epi32(at, 0x4E)), hi = _mm_max_epi32(at, _mm_shuffle_epi32(at, 0x4E));
    lo = _mm_min_epi32(lo, _mm_shuffle_epi32(lo, 0xB1));
    hi = _mm_max_epi32(hi, _mm_shuffle_epi32(hi, 0xB1));
    const int first = _mm_cvtsi128_si32(lo);
    if (_mm_cvtsi128_si32(hi) - first <= 6) {
      const __m256i from = _mm256_add_epi32(
          _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(_mm_sub_epi32(at, lo)), pairs), right);
      top = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + first)), from);
      bottom = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + first + pw)),
                                           from);
    } else {
      top = _mm256_i32gather_epi64(pairsAt, at, 4);
      bottom = _mm256_i32gather_epi64(pairsAt, _mm_add_epi32(at, below), 4);
    }
    __m256i wd = _mm256_set_m128i(_mm_unpackhi_epi32(_mm_sub_epi32(full, wx), wx),
                                  _mm_unpacklo_epi32(_mm_sub_epi32(full, wx), wx));
    wd = _mm256_or_si256(wd, _mm256_slli_epi32(wd, 16));
    __m256i trb, tag, brb, bag;
    LerpPairs(top, wd, trb, tag);
    LerpPairs(bottom, wd, brb, bag);
    // Down between the rows: the same in each pixel's low 32 bits, its weights in both halves.
    __m256i wv = _mm256_cvtepu32_epi64(wy), iwv = _mm256_cvtepu32_epi64(_mm_sub_epi32(full, wy));
    wv = _mm256_or_si256(wv, _mm256_slli_epi32(wv, 16));
    iwv = _mm256_or_si256(iwv, _mm256_slli_epi32(iwv, 16));
    const __m256i rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(trb, iwv), _mm256_mullo_epi16(brb, wv)), 8);
    const __m256i ag = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(tag, iwv), _mm256_mullo_epi16(bag, wv)), 8);
    const __m256i px = _mm256_permutevar8x32_epi32(_mm256_or_si256(rb, _mm256_slli_epi32(ag, 8)), packed);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_and_si128(_mm256_castsi256_si128(px), keep));
  }
  return i - a;
}

// Lerp for eight pixel pairs in 16-bit lanes: each channel (a (256 - w) + b w) >> 8, at most 255 * 256
// before the shift. w holds each pixel's weight in both 16-bit halves of its lane, iw 256 - w so.
__attribute__((target("avx2"))) inline __m256i Lerp8(__m256i a, __m256i b, __m256i iw, __m256i w) {
  const __m256i m = _mm256_set1_epi32(0xFF00FF);
  const __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, m), iw),
                                      _mm256_mullo_epi16(_mm256_and_si256(b, m), w));
  const __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(a, 8), m), iw),
                                      _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(b, 8), m), w));
  return _mm256_or_si256(_mm256_srli_epi16(rb, 8), _mm256_andnot_si256(m, ag));
}

// A weight of 0 ... 255 per lane in both 16-bit halves, and 256 less it so.
__attribute__((target("avx2"))) inline void Weights8(__m256i w, __m256i& iw, __m256i& both) {
  both = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
  iw = _mm256_sub_epi32(_mm256_set1_epi32(0x01000100), both);
}

__attribute__((target("avx2"))) inline __m256i Load8(const int* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Lanes idx of v, from two registers: lanes 0 ... 15 of lo and hi side by side.
__attribute__((target("avx2"))) inline __m256i Pick16(__m256i lo, __m256i hi, __m256i idx) {
  const __m256 upper = _mm256_castsi256_ps(_mm256_slli_epi32(idx, 28));   // lane 8 or beyond: bit 3 to the sign
  return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(lo, idx)),
                                              _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(hi, idx)), upper));
}

// As SampleFiltered4, eight columns at a time. The texels of eight neighbouring samples mostly lie
// within sixteen of each other along a source row (the picture turned a little, not shrunk much):
// they are then taken from one or two loads of each of the two rows rather than gathered.
__attribute__((target("avx2"))) int SampleFiltered8(const Turn& t, const Padded& pad, double ju, double jv, int a,
                                                    int b, uint32_t* o) {
  const int pw = pad.pw;
  const SampleLanes lanes = LanesOf(t, pad, ju, jv);
  const __m256d k256 = lanes.k256, yes = _mm256_set1_pd(-1.0);
  const __m128i step0 = _mm_setr_epi32(0, 1, 2, 3), step1 = _mm_setr_epi32(4, 5, 6, 7);
  const __m256i below = _mm256_set1_epi32(pw), one = _mm256_set1_epi32(1), parts = _mm256_set1_epi32(255);
  const int* base = reinterpret_cast<const int*>(pad.px.data());
  int i = a;
  for (; b - i >= 8; i += 8, o += 8) {
    const __m128i at4 = _mm_set1_epi32(i);
    const __m256d ii0 = _mm256_cvtepi32_pd(_mm_add_epi32(at4, step0)), ii1 = _mm256_cvtepi32_pd(_mm_add_epi32(at4, step1));
    __m256d fx0, fy0, fx1, fy1;
    const __m256d in0 = Positions(lanes, ii0, fx0, fy0), in1 = Positions(lanes, ii1, fx1, fy1);
    if ((_mm256_movemask_pd(in0) | _mm256_movemask_pd(in1)) == 0) {   // all eight off the source: clear
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_setzero_si256());
      continue;
    }
    // The whole texel and the 1/256 parts in one: fx - int(fx) is exact (fx >= 0), and so is the
    // product by 256, so int(fx * 256) is int(fx) * 256 + int((fx - int(fx)) * 256).
    const __m256i sx = _mm256_set_m128i(_mm256_cvttpd_epi32(_mm256_mul_pd(fx1, k256)),
                                        _mm256_cvttpd_epi32(_mm256_mul_pd(fx0, k256)));
    const __m256i sy = _mm256_set_m128i(_mm256_cvttpd_epi32(_mm256_mul_pd(fy1, k256)),
                                        _mm256_cvttpd_epi32(_mm256_mul_pd(fy0, k256)));
    // The columns off the source read the first texels, and come out clear.
    const __m256i keep = _mm256_set_m128i(_mm256_cvtpd_epi32(_mm256_and_pd(in1, yes)),
                                          _mm256_cvtpd_epi32(_mm256_and_pd(in0, yes)));
    const __m256i ix = _mm256_srli_epi32(sx, 8), iy = _mm256_srli_epi32(sy, 8);
    const __m256i at = _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(iy, below), ix), keep);
    __m256i q0, q1, q2, q3;   // the texels left and right, in the row and below
    // With all eight on the source, the texel columns and rows only grow (or only shrink) along the
    // eight: their ends are the first and last lanes.
    const int x0 = _mm256_cvtsi256_si32(ix), x7 = _mm256_extract_epi32(ix, 7);
    const int y0 = _mm256_cvtsi256_si32(iy), y7 = _mm256_extract_epi32(iy, 7);
    const int left = std::min(x0, x7), top = std::min(y0, y7), span = std::abs(x7 - x0), rows = std::abs(y7 - y0);
    if ((_mm256_movemask_pd(in0) & _mm256_movemask_pd(in1)) == 0xF && span <= 14 && rows <= 1) {
      const int* row = base + size_t(top) * size_t(pw) + size_t(left);
      _mm_prefetch(reinterpret_cast<const char*>(row + 2 * pw + 32), _MM_HINT_T0);   // what the next rows read
      const __m256i l = _mm256_sub_epi32(ix, _mm256_set1_epi32(left)), r = _mm256_add_epi32(l, one);
      if (rows == 0 && span <= 6) {
        const __m256i up = Load8(row), down = Load8(row + pw);
        q0 = _mm256_permutevar8x32_epi32(up, l), q1 = _mm256_permutevar8x32_epi32(up, r);
        q2 = _mm256_permutevar8x32_epi32(down, l), q3 = _mm256_permutevar8x32_epi32(down, r);
      } else {
        const __m256i up0 = Load8(row), up1 = Load8(row + 8), down0 = Load8(row + pw), down1 = Load8(row + pw + 8);
        q0 = Pick16(up0, up1, l), q1 = Pick16(up0, up1, r);
        q2 = Pick16(down0, down1, l), q3 = Pick16(down0, down1, r);
        if (rows == 1) {   // the lanes a row further down take the next row's texels
          const __m256i next = _mm256_cmpgt_epi32(iy, _mm256_set1_epi32(top));
          const __m256i last0 = Load8(row + 2 * pw), last1 = Load8(row + 2 * pw + 8);
          q0 = _mm256_blendv_epi8(q0, q2, next), q1 = _mm256_blendv_epi8(q1, q3, next);
          q2 = _mm256_blendv_epi8(q2, Pick16(last0, last1, l), next);
          q3 = _mm256_blendv_epi8(q3, Pick16(last0, last1, r), next);
        }
      }
    } else {
      q0 = _mm256_i32gather_epi32(base, at, 4), q1 = _mm256_i32gather_epi32(base, _mm256_add_epi32(at, one), 4);
      q2 = _mm256_i32gather_epi32(base, _mm256_add_epi32(at, below), 4);
      q3 = _mm256_i32gather_epi32(base, _mm256_add_epi32(_mm256_add_epi32(at, below), one), 4);
    }
    __m256i iwx, wx, iwy, wy;
    Weights8(_mm256_and_si256(sx, parts), iwx, wx);
    Weights8(_mm256_and_si256(sy, parts), iwy, wy);
    const __m256i px = Lerp8(Lerp8(q0, q1, iwx, wx), Lerp8(q2, q3, iwx, wx), iwy, wy);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_and_si256(px, keep));
  }
  return i - a;
}
#endif

// std::vector<uint32_t> [i0, i1) of row j of a turned copy, sampled at pixel centres into o, whose sampled columns
// [a, b) (SampledColumns) are known: the others are clear.
void SampleRowIn(const Turn& t, const Padded& pad, bool filtered, int j, int i0, int i1, int a, int b, uint32_t* o) {
  const int pw = pad.pw, sw = pad.src.w, sh = pad.src.h;
  std::fill(o, o + (a - i0), 0u);
  std::fill(o + (b - i0), o + (i1 - i0), 0u);
  o += a - i0;
  const double ju = j * t.uj, jv = j * t.vj;  // as the row's terms of u and v below
  if (!filtered) {
    for (int i = a; i < b; ++i, ++o) {
      const double u = t.u0 + i * t.ui + ju, v = t.v0 + i * t.vi + jv;
      *o = (u >= 1 && v >= 1 && u < 1 + sw && v < 1 + sh) ? pad.px[size_t(int(v)) * pw + size_t(int(u))] : 0;
    }
    return;
  }
  int i = a;
#if defined(TESSAROON_WIDE_BLENDS)
  if (gWideBlends) {
    int done = SampleFiltered8(t, pad, ju, jv, a, b, o);
    done += SampleFiltered4(t, pad, ju, jv, a + done, b, o + done);
    i += done, o += done;
  }
#endif
  for (; i < b; ++i, ++o) *o = SampleFiltered(t, pad, ju, jv, i);
}

// As SampleRowIn, working out the sampled columns; returns them.
std::pair<int, int> SampleRow(const Turn& t, const Padded& pad, bool filtered, int j, int i0, int i1, uint32_t* o) {
  const auto [a, b] = SampledColumns(t, pad, j, i0, i1);
  SampleRowIn(t, pad, filtered, j, i0, i1, a, b, o);
  return {a, b};
}

#if defined(TESSAROON_WIDE_BLENDS)
// The first column of [from, to) whose pixel p has ((p & mask) == value) == want; to if none.
__attribute__((target("avx2"))) int FirstWhere8(const uint32_t* row, int from, int to, uint32_t mask, uint32_t value,
                                                bool want) {
  const __m256i m = _mm256_set1_epi32(int(mask)), v = _mm256_set1_epi32(int(value));
  const unsigned flip = want ? 0u : 0xFFu;
  int i = from;
  for (; to - i >= 8; i += 8) {
    const __m256i p = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i)), m);
    const unsigned hit = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(p, v)))) ^ flip;
    if (hit) return i + __builtin_ctz(hit);
  }
  for (; i < to; ++i)
    if (((row[i] & mask) == value) == want) return i;
  return to;
}

// One past the last column of [from, to) whose pixel p has ((p & mask) == value) == want; from if none.
__attribute__((target("avx2"))) int LastWhere8(const uint32_t* row, int from, int to, uint32_t mask, uint32_t value,
                                               bool want) {
  const __m256i m = _mm256_set1_epi32(int(mask)), v = _mm256_set1_epi32(int(value));
  const unsigned flip = want ? 0u : 0xFFu;
  int i = to;
  for (; i - from >= 8; i -= 8) {
    const __m256i p = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i - 8)), m);
    const unsigned hit = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(p, v)))) ^ flip;
    if (hit) return i - 8 + (32 - __builtin_clz(hit));
  }
  for (; i > from; --i)
    if (((row[i - 1] & mask) == value) == want) return i;
  return from;
}
#endif

// At least the columns that row j of a turned copy keeps of its sampled columns [a, b), o a row's
// room to sample into. A source without clear texels turns into rows clear only along its turned
// edges: their ends are found, sampled from either end in ever longer stretches, and the bound is
// exact. Any other source's rows may be clear anywhere: their sampled columns bound them.
int KeptBound(const Turn& t, const Padded& pad, bool filtered, int j, int a, int b, uint32_t* o) {
  if (pad.clear) return b - a;
  int l = b;
  for (int from = a, n = 32; from < b && l == b; from += n, n *= 2) {
    const int to = std::min(b, from + n);
    SampleRowIn(t, pad, filtered, j, from, to, from, to, o);
    for (int k = 0; k < to - from; ++k)
      if ((o[k] >> 24) != 0) {
        l = from + k;
        break;
      }
  }
  if (l == b) return 0;
  int r = l + 1;
  for (int to = b, n = 32; to > l + 1 && r == l + 1; to -= n, n *= 2) {
    const int from = std::max(l + 1, to - n);
    SampleRowIn(t, pad, filtered, j, from, to, from, to, o);
    for (int k = to - from; k > 0; --k)
      if ((o[k - 1] >> 24) != 0) {
        r = from + k;
        break;
      }
  }
  return r - l;
}

// A turned copy of the quad (x0, y0, w, h) around the anchor, turned by deg clockwise. Each row is
// sampled into a scratch row and only its non-clear columns are kept, as Keep keeps them: a large
// picture (the title's light, its trees) is turned again at every angle step, and a whole covering
// rectangle of scratch pixels, mostly clear, would cost as much as the sampling.
bool MakeTurned(Entry& e, const Pixmap& p, uint64_t stamp, bool filtered, const SDL_Rect& src, float x0,
                float y0, int w, int h, double deg) {
  const Turn t = TurnOf(src, x0, y0, w, h, deg);
  Padded& pad = PaddedPart(stamp, p, src);
  static std::vector<uint32_t>* scratch = new std::vector<uint32_t>;
  scratch->resize(size_t(t.tw));
  uint32_t* row = scratch->data();
  // The sampled columns of every row bound what is kept: one allocation. Where the rows' clear ends
  // are found first (see KeptBound), the room is what the copy keeps, and it needs no copying into a
  // smaller allocation afterwards.
  std::vector<std::pair<int, int>> spans(size_t(t.th));
  size_t room = 0;
  for (int j = 0; j < t.th; ++j) {
    spans[size_t(j)] = SampledColumns(t, pad, j, 0, t.tw);
    room += size_t(KeptBound(t, pad, filtered, j, spans[size_t(j)].first, spans[size_t(j)].second, row));
  }
  e.px.clear();
  e.px.shrink_to_fit();
  e.px.reserve(room);
  e.rows.assign(size_t(t.th), Entry::Row{0, 0, 0, 0, 0, 0, 0});
  e.opaque = true;
  for (int j = 0; j < t.th; ++j) {
    const auto [a, b] = spans[size_t(j)];
    SampleRowIn(t, pad, filtered, j, 0, t.tw, a, b, row);
    if (a > 0 || b < t.tw) e.opaque = false;
#if defined(TESSAROON_WIDE_BLENDS)
    if (gWideBlends) {
      // As below, eight pixels at a time.
      constexpr uint32_t kAlpha = 0xFF000000u, kColour = 0xFFFFFFu;
      const int l = FirstWhere8(row, a, b, kAlpha, 0, false), r = LastWhere8(row, l, b, kAlpha, 0, false);
      const int ol = FirstWhere8(row, l, r, kAlpha, kAlpha, true), orr = FirstWhere8(row, ol, r, kAlpha, kAlpha, false);
      const int cl = FirstWhere8(row, l, r, kColour, 0, false), cr = LastWhere8(row, cl, r, kColour, 0, false);
      if (ol != l || orr != r || l > 0 || r < t.tw) e.opaque = false;   // every kept pixel opaque, whole rows
      e.rows[size_t(j)] = Entry::Row{uint32_t(e.px.size()), uint16_t(l), uint16_t(r), uint16_t(ol), uint16_t(orr),
                                     uint16_t(cl), uint16_t(cr)};
      e.px.insert(e.px.end(), row + l, row + r);
      continue;
    }
#endif
    int l = a, r = b;
    while (l < r && (row[l] >> 24) == 0) ++l;
    while (r > l && (row[r - 1] >> 24) == 0) --r;
    for (int i = l; i < r && e.opaque; ++i) e.opaque = (row[i] >> 24) == 255;
    if (l > 0 || r < t.tw) e.opaque = false;
    int ol = l;
    while (ol < r && (row[ol] >> 24) != 255) ++ol;
    int orr = ol;
    while (orr < r && (row[orr] >> 24) == 255) ++orr;
    e.rows[size_t(j)] = Entry::Row{uint32_t(e.px.size()), uint16_t(l), uint16_t(r), uint16_t(ol), uint16_t(orr), 0, 0};
    SetColourSpan(e.rows[size_t(j)], row);
    e.px.insert(e.px.end(), row + l, row + r);
  }
  // The room was the sampled columns; the clear ends of the rows were not kept (most of a turned
  // picture with see-through parts): the copy gives back what it does not hold. A mapped room's
  // pages past the kept pixels were never written and hold nothing: moving the pixels into a
  // smaller buffer would only hold both for a moment (the title's light: a play area's worth).
  if (e.px.capacity() != e.px.size() && e.px.capacity() * 4 < kMappedBufferBytes) e.px.shrink_to_fit();
  if (src.w * src.h >= kSmallTurnedArea) {  // only small parts are turned often enough to keep
    pad.stamp = 0;
    std::vector<uint32_t>().swap(pad.px);
  }
  e.offX = t.ox;
  e.offY = t.oy;
  e.w = t.tw;
  e.h = t.th;
  e.made = true;
  e.bytes = Made(e);
  return true;
}

// The tint and the drawing alpha of one draw; f* are the tint weighted by the alpha.
struct Mods {
  unsigned r, g, b, a, fr, fg, fb;
};

// One pixel of a blit. Copies hold premultiplied colour, so the tint and the drawing alpha weigh it
// at once; the blends follow SDL's: blend d = s + (1 - a) d, add d = min(1, d + s) (alpha kept),
// none d = s, mod d = s d (alpha kept).
template <int Mode>
inline uint32_t Combine(uint32_t s, uint32_t d, const Mods& m) {
  unsigned sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF, sa = s >> 24;
  unsigned dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
  if (Mode == SDL_BLENDMODE_ADD) {
    dr = std::min(255u, dr + sr * m.fr / 255), dg = std::min(255u, dg + sg * m.fg / 255);
    db = std::min(255u, db + sb * m.fb / 255);
  } else if (Mode == SDL_BLENDMODE_BLEND) {
    unsigned qa = sa * m.a / 255, k = 255 - qa;
    dr = sr * m.fr / 255 + k * dr / 255, dg = sg * m.fg / 255 + k * dg / 255, db = sb * m.fb / 255 + k * db / 255;
    da = qa + k * da / 255;
  } else {
    // Only opaque copies are blitted so, whose colour is plain.
    sr = sr * m.r / 255, sg = sg * m.g / 255, sb = sb * m.b / 255;
    if (Mode == SDL_BLENDMODE_NONE) return (sa * m.a / 255) << 24 | sr << 16 | sg << 8 | sb;
    dr = sr * dr / 255, dg = sg * dg / 255, db = sb * db / 255;
  }
  return da << 24 | dr << 16 | dg << 8 | db;
}

#if defined(__SSE2__)
// x / 255 rounded down, exact for every x up to 255 * 255, in 16-bit lanes.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Combine for four pixels, the blend and add modes only; f holds the factors per lane (B, G, R, A).
template <int Mode>
inline __m128i Combine4(__m128i s, __m128i d, __m128i f) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), f));
  __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), f));
  if (Mode == SDL_BLENDMODE_ADD) return _mm_adds_epu8(d, _mm_packus_epi16(lo, hi));  // f's alpha lane is 0
  const __m128i full = _mm_set1_epi16(255);
  __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);  // each pixel's alpha in its lanes
  __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
  lo = _mm_add_epi16(lo, Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, alo))));
  hi = _mm_add_epi16(hi, Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, ahi))));
  return _mm_packus_epi16(lo, hi);
}
#endif

#if defined(TESSAROON_WIDE_BLENDS)
// The same arithmetic eight pixels at a time where the processor has 256-bit integer lanes: every
// step works within each 128-bit half as the four-pixel form does, so the pixels come out the same.

__attribute__((target("avx2"))) inline __m256i Div255x8(__m256i x) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// The pixels of s, weighed by f per lane (B, G, R, A), in 16-bit lanes: low and high halves.
__attribute__((target("avx2"))) inline void Weigh8(__m256i s, __m256i f, __m256i& lo, __m256i& hi) {
  const __m256i zero = _mm256_setzero_si256();
  lo = Div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), f));
  hi = Div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), f));
}

// Blends the leading groups of eight pixels; returns how many pixels it did.
template <int Mode>
__attribute__((target("avx2"))) int BlendSpan8(const uint32_t* s, uint32_t* d, int n, const Mods& m) {
  const short fa = Mode == SDL_BLENDMODE_ADD ? 0 : short(m.a);
  const __m256i f = _mm256_setr_epi16(short(m.fb), short(m.fg), short(m.fr), fa, short(m.fb), short(m.fg), short(m.fr),
                                      fa, short(m.fb), short(m.fg), short(m.fr), fa, short(m.fb), short(m.fg),
                                      short(m.fr), fa);
  const __m256i inert = _mm256_set1_epi32(Mode == SDL_BLENDMODE_ADD ? 0x00FFFFFF : -1);
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
  int done = 0;
  for (; n - done >= 8; done += 8) {
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + done));
    if (_mm256_testz_si256(sv, inert)) continue;
    __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + done));
    __m256i lo, hi;
    Weigh8(sv, f, lo, hi);
    if (Mode == SDL_BLENDMODE_ADD) {
      dv = _mm256_adds_epu8(dv, _mm256_packus_epi16(lo, hi));
    } else {
      __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xFF), 0xFF);
      __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xFF), 0xFF);
      lo = _mm256_add_epi16(lo, Div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), _mm256_sub_epi16(full, alo))));
      hi = _mm256_add_epi16(hi, Div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), _mm256_sub_epi16(full, ahi))));
      dv = _mm256_packus_epi16(lo, hi);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + done), dv);
  }
  return done;
}

__attribute__((target("avx2"))) int TintSpan8(const uint32_t* s, uint32_t* d, int n, const Mods& m) {
  const __m256i f = _mm256_setr_epi16(short(m.fb), short(m.fg), short(m.fr), 255, short(m.fb), short(m.fg), short(m.fr),
                                      255, short(m.fb), short(m.fg), short(m.fr), 255, short(m.fb), short(m.fg),
                                      short(m.fr), 255);
  int done = 0;
  for (; n - done >= 8; done += 8) {
    __m256i lo, hi;
    Weigh8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + done)), f, lo, hi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + done), _mm256_packus_epi16(lo, hi));
  }
  return done;
}
#endif

// n pixels of a copy onto the back buffer.
template <int Mode>
inline void BlendSpan(const uint32_t* s, uint32_t* d, int n, const Mods& m) {
  constexpr bool sparse = Mode == SDL_BLENDMODE_BLEND || Mode == SDL_BLENDMODE_ADD;  // clear pixels change nothing
#if defined(TESSAROON_WIDE_BLENDS)
  if (sparse && gWideBlends && n >= 8) {
    const int done = BlendSpan8<Mode>(s, d, n, m);
    s += done, d += done, n -= done;
  }
#endif
#if defined(__SSE2__)
  if (sparse) {
    const short fa = Mode == SDL_BLENDMODE_ADD ? 0 : short(m.a);
    const __m128i f =
        _mm_setr_epi16(short(m.fb), short(m.fg), short(m.fr), fa, short(m.fb), short(m.fg), short(m.fr), fa);
    // Four source pixels that add nothing (clear, or black when adding) leave the pixels below as
    // they are: skipped unread, which spares the dark and see-through stretches of large pictures.
    const __m128i inert = _mm_set1_epi32(Mode == SDL_BLENDMODE_ADD ? 0x00FFFFFF : -1);
    const __m128i zero = _mm_setzero_si128();
    for (; n >= 4; n -= 4, s += 4, d += 4) {
      __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, inert), zero)) == 0xFFFF) continue;
      __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), Combine4<Mode>(sv, dv, f));
    }
  }
#endif
  for (; n > 0; --n, ++s, ++d)
    if (!sparse || (*s >> 24) != 0) *d = Combine<Mode>(*s, *d, m);
}

// n opaque pixels of a copy, tinted, at full drawing alpha: what the blend gives without reading
// the pixels below.
inline void TintSpan(const uint32_t* s, uint32_t* d, int n, const Mods& m) {
#if defined(TESSAROON_WIDE_BLENDS)
  if (gWideBlends && n >= 8) {
    const int done = TintSpan8(s, d, n, m);
    s += done, d += done, n -= done;
  }
#endif
#if defined(__SSE2__)
  const __m128i f = _mm_setr_epi16(short(m.fb), short(m.fg), short(m.fr), 255, short(m.fb), short(m.fg),
                                   short(m.fr), 255);
  const __m128i zero = _mm_setzero_si128();
  for (; n >= 4; n -= 4, s += 4, d += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), f));
    __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), f));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; n > 0; --n, ++s, ++d) *d = Combine<SDL_BLENDMODE_BLEND>(*s, *d, m);
}

// Rows [y0, y1) and columns [x0, x1) of the back buffer, the copy's top-left pixel at (dx, dy).
template <int Mode>
void BlitRows(const Entry& e, int dx, int dy, int x0, int x1, int y0, int y1, const Mods& m) {
  SDL_Surface* back = D().back;
  const bool copy = Mode == SDL_BLENDMODE_NONE && e.opaque && (m.r & m.g & m.b & m.a) == 255;
  // Blending an opaque pixel at full drawing alpha replaces what is below: such runs are copied,
  // tinted on the way when there is a tint.
  const bool opaqueRuns = Mode == SDL_BLENDMODE_BLEND && m.a == 255;
  const bool untinted = (m.r & m.g & m.b) == 255;
  uint8_t* const pixels = static_cast<uint8_t*>(back->pixels);
  const size_t pitch = size_t(back->pitch);
  // Columns [x0, x1) of row y; made in place in the loops below (a call per row costs a fifth of a
  // board's tile blits).
  auto span = [&](int y, int cx0, int cx1) TESSAROON_INLINE_LAMBDA {
    const Entry::Row& row = e.rows[size_t(y - dy)];
    int a = std::max(cx0, dx + row.l), z = std::min(cx1, dx + row.r);  // whole rows if opaque
    if (Mode == SDL_BLENDMODE_ADD) a = std::max(a, dx + row.cl), z = std::min(z, dx + row.cr);
    if (a >= z) return;
    const uint32_t* s = e.px.data() + row.start + (a - dx - row.l);
    uint32_t* d = reinterpret_cast<uint32_t*>(pixels + size_t(y) * pitch) + a;
    int n = z - a;
    if (copy) {
      std::memcpy(d, s, size_t(n) * 4);
      return;
    }
    if (opaqueRuns && row.orr > row.ol) {
      const int oa = std::max(a, dx + row.ol), oz = std::min(z, dx + row.orr);
      if (oa < oz) {
        // Left of the run, the run itself, then the rest of the row the ordinary way.
        BlendSpan<Mode>(s, d, oa - a, m);
        if (untinted)
          std::memcpy(d + (oa - a), s + (oa - a), size_t(oz - oa) * 4);
        else
          TintSpan(s + (oa - a), d + (oa - a), oz - oa, m);
        s += oz - a;
        d += oz - a;
        n = z - oz;
      }
    }
    BlendSpan<Mode>(s, d, n, m);
  };
  const RowSpans* mask = gDrawMask;
  RowsAhead* const ahead = gRowsAhead;
  if (!mask && !ahead) {
    for (int y = y0; y < y1; ++y) span(y, x0, x1);
    return;
  }
  for (int y = y0; y < y1; ++y) {
    if (ahead) ahead->before(y);
    if (mask)
      mask->each(y, x0, x1, [&](int a, int z) { span(y, a, z); });
    else
      span(y, x0, x1);
  }
}

// Where a blit may write: the viewport within the display, and within gBlitClip while it is set.
bool BlitClip(SDL_Rect& clip) {
  const DrawState& s = S();
  SDL_Rect vp{s.vx, s.vy, s.vw, s.vh}, all{0, 0, D().width, D().height}, in;
  if (!SDL_IntersectRect(&vp, &all, &in)) return false;
  if (!gBlitClip) {
    clip = in;
    return true;
  }
  return SDL_IntersectRect(&in, gBlitClip, &clip) == SDL_TRUE;
}

// Blits a copy with its top-left pixel at (dx, dy), clipped by the viewport.
void Blit(const Entry& e, int dx, int dy, const BlendSetup& b) {
  Display& d = D();
  const DrawState& s = S();
  SDL_Rect clip;
  if (!BlitClip(clip)) return;
  int x0 = std::max(dx, clip.x), x1 = int(std::min<int64_t>(int64_t(dx) + e.w, clip.x + clip.w));
  int y0 = std::max(dy, clip.y), y1 = int(std::min<int64_t>(int64_t(dy) + e.h, clip.y + clip.h));
  if (x0 >= x1 || y0 >= y1) return;
  SDL_RenderFlush(d.renderer);  // whatever SDL still holds lands first
  Mods m{unsigned(s.r), unsigned(s.g), unsigned(s.b), b.alphaMod, 0, 0, 0};
  const bool copy = b.mode == SDL_BLENDMODE_NONE && e.opaque && (m.r & m.g & m.b & m.a) == 255;
  if (copy) {
    if (gRowsAhead) gRowsAhead->all();
    if (HoldOrCover(e, dx, dy, SDL_Rect{x0, y0, x1 - x0, y1 - y0})) return;
  } else {
    FlushHeldCopy();
  }
  m.fr = m.r * m.a / 255, m.fg = m.g * m.a / 255, m.fb = m.b * m.a / 255;
  switch (b.mode) {
    case SDL_BLENDMODE_NONE: BlitRows<SDL_BLENDMODE_NONE>(e, dx, dy, x0, x1, y0, y1, m); break;
    case SDL_BLENDMODE_ADD: BlitRows<SDL_BLENDMODE_ADD>(e, dx, dy, x0, x1, y0, y1, m); break;
    case SDL_BLENDMODE_MOD: BlitRows<SDL_BLENDMODE_MOD>(e, dx, dy, x0, x1, y0, y1, m); break;
    default: BlitRows<SDL_BLENDMODE_BLEND>(e, dx, dy, x0, x1, y0, y1, m); break;
  }
}

// Samples a turned quad straight onto the back buffer, its covering rectangle's top-left pixel at
// (dx, dy): the same pixels as making the turned copy and blitting it, without keeping it.
void BlitTurned(const Turn& t, const Padded& pad, bool filtered, int dx, int dy, const BlendSetup& b) {
  Display& d = D();
  const DrawState& s = S();
  SDL_Rect clip;
  if (!BlitClip(clip)) return;
  int x0 = std::max(dx, clip.x), x1 = int(std::min<int64_t>(int64_t(dx) + t.tw, clip.x + clip.w));
  int y0 = std::max(dy, clip.y), y1 = int(std::min<int64_t>(int64_t(dy) + t.th, clip.y + clip.h));
  if (x0 >= x1 || y0 >= y1) return;
  SDL_RenderFlush(d.renderer);  // whatever SDL still holds lands first
  FlushHeldCopy();
  Mods m{unsigned(s.r), unsigned(s.g), unsigned(s.b), b.alphaMod, 0, 0, 0};
  m.fr = m.r * m.a / 255, m.fg = m.g * m.a / 255, m.fb = m.b * m.a / 255;
  static std::vector<uint32_t>* row = new std::vector<uint32_t>;
  row->resize(size_t(x1 - x0));
  SDL_Surface* back = d.back;
  for (int y = y0; y < y1; ++y) {
    if (gRowsAhead) gRowsAhead->before(y);
    // Clear pixels change nothing under these blends: only the sampled columns are blended.
    if (gDrawMask) {
      bool any = false;
      gDrawMask->each(y, x0, x1, [&](int, int) { any = true; });
      if (!any) continue;
    }
    const std::pair<int, int> sampled = SampleRow(t, pad, filtered, y - dy, x0 - dx, x1 - dx, row->data());
    const int lo = sampled.first, hi = sampled.second;
    uint32_t* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(back->pixels) + size_t(y) * back->pitch);
    // Sampled columns [a, z) of the display.
    auto blend = [&](int a, int z) {
      a = std::max(a, dx + lo), z = std::min(z, dx + hi);
      if (a >= z) return;
      const uint32_t* from = row->data() + (a - x0);
      if (b.mode == SDL_BLENDMODE_ADD)
        BlendSpan<SDL_BLENDMODE_ADD>(from, line + a, z - a, m);
      else
        BlendSpan<SDL_BLENDMODE_BLEND>(from, line + a, z - a, m);
    };
    if (gDrawMask)
      gDrawMask->each(y, x0, x1, blend);
    else
      blend(x0, x1);
  }
}

// A picture whose neighbouring angle step was drawn is turning slowly (a swaying tree, the title's
// light): it stays a while at each step, so its copy is made at the first draw of a step rather than
// sampling that draw straight and the copy at the second.
bool TurningSlowly(const Cache& c, Key k, int steps) {
  const int at = k.turn;
  for (int d : {1, steps - 1}) {
    k.turn = (at + d) % steps;
    if (c.entries.count(k)) return true;
  }
  return false;
}

// The copies kept, each copied into new room: those left by a screen whose copies were dropped are
// spread through blocks the dropped ones shared, and the pages they keep go back with the old
// blocks. Copies mapped each on their own stay where they are. What the cache holds and does is
// the same: only where the pixels lie changes.
void Pack(Cache& c) {
  FlushHeldCopy();
  CopyHeapStartAfresh();
  Entries packed;
  packed.max_load_factor(c.entries.max_load_factor());
  packed.rehash(c.entries.bucket_count());
  for (auto& [k, e] : c.entries) {
    Entry moved = std::move(e);
    if (moved.px.capacity() * sizeof(uint32_t) <= kCopyHeapLargestRoom) moved.px = CopyPixels(moved.px.begin(), moved.px.end());
    if (moved.rows.capacity() * sizeof(Entry::Row) <= kCopyHeapLargestRoom) moved.rows = decltype(moved.rows)(moved.rows.begin(), moved.rows.end());
    packed.emplace(k, std::move(moved));
  }
  c.entries.swap(packed);
  decltype(c.perStamp) stamps(c.perStamp.begin(), c.perStamp.end());
  c.perStamp.swap(stamps);
}

// After a clean-up that let this much go, leaving as much free room among the copies kept.
void PackAfter(Cache& c, size_t freed) {
  if (freed >= kPackAfterBytes && CopyHeapSpareBytes() >= kPackAfterBytes) Pack(c);
}

// Drops the copies of pixels that are gone (images freed, frames handed over again): no draw can
// ask for them again, so they would only wait for the budget to push them out.
void Purge(Cache& c) {
  FlushHeldCopy();
  size_t freed = 0;
  for (auto it = c.entries.begin(); it != c.entries.end();) {
    if (c.dead.count(it->first.stamp)) {
      freed += HeapBytes(it->second);
      it = Erase(c, it);
    } else {
      ++it;
    }
  }
  c.dead.clear();
  GiveBack(freed);
  PackAfter(c, freed);
}

// A large turned copy left idle (an angle the title's light has turned past), or any copy of a
// picture whose copies were let go (LetCopiesGo), lets its pixels go but stays in the cache as it
// was, counted as before: what the cache keeps and drops, and so which draws come from a copy, is
// the same as if it had kept them. Drawn again, it is made again: a copy is the same pixels however
// often it is made.
void Ghost(Entry& e) {
  CopyPixels().swap(e.px);
  e.ghost = true;
}

// Drops the copies idle for long; once a screen's copies are dropped, packs those left.
void DropIdle(Cache& c) {
  FlushHeldCopy();
  const uint64_t before = c.clock - kIdleDraws;
  size_t freed = 0;
  for (auto it = c.entries.begin(); it != c.entries.end();) {
    if (it->second.lastUse < before) {
      freed += HeapBytes(it->second);
      it = Erase(c, it);
    } else {
      ++it;
    }
  }
  GiveBack(freed);
  PackAfter(c, freed);
}

// Drops the least recently drawn small turned copies until they hold a quarter less than allowed.
void DropSmallTurned(Cache& c) {
  FlushHeldCopy();
  std::vector<std::pair<uint64_t, Key>> order;
  for (const auto& [k, e] : c.entries)
    if (SmallTurned(k) && e.made) order.emplace_back(e.lastUse, k);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [use, k] : order) {
    if (c.smallTurnedBytes <= kSmallTurnedBytes / 4 * 3) break;
    Erase(c, c.entries.find(k));
  }
}

// Before a large turned copy is made: the copies of the same draw at other angles that were not drawn
// in this frame let their pixels go now (the title's light at the angle it has just turned past),
// rather than a few frames later, so that the two are not held at once.
void GhostOtherAngles(Cache& c, const Key& k) {
  for (const Key& o : c.large) {
    if (o.turn == k.turn || o.stamp != k.stamp || o.srcX != k.srcX || o.srcY != k.srcY || o.srcW != k.srcW ||
        o.srcH != k.srcH || o.w != k.w || o.h != k.h || o.pivotX != k.pivotX || o.pivotY != k.pivotY)
      continue;
    auto it = c.entries.find(o);
    if (it != c.entries.end() && it->second.made && !it->second.ghost && it->second.lastUse <= c.frameStart)
      Ghost(it->second);
  }
}

// Lets the pixels of large turned copies idle for a few frames go; forgets those gone or let go.
void GhostIdle(Cache& c) {
  const uint64_t before = c.clock > kIdleGhostDraws ? c.clock - kIdleGhostDraws : 0;
  for (size_t i = 0; i < c.large.size();) {
    auto it = c.entries.find(c.large[i]);
    bool holds = it != c.entries.end() && it->second.made && !it->second.ghost;
    if (holds && it->second.lastUse < before) {
      Ghost(it->second);
      holds = false;
    }
    if (holds) {
      ++i;
    } else {
      c.large[i] = c.large.back();
      c.large.pop_back();
    }
  }
}

bool Integral(float v) { return std::floor(v) == v && std::fabs(v) < 1e8f; }

}  // namespace

namespace {

// Where a draw's copy comes from: its key, and for a turned draw the turn's figures.
struct Placed {
  Key k{0, 0, 0, 0, 0, 0, 0, 0, 0, -1};
  SDL_Rect src{0, 0, 0, 0};
  bool turned = false, writesClear = false;
  bool sized = false;    // false: drawn smaller than a pixel, the ordinary way
  float x0 = 0, y0 = 0;
  double deg = 0;
  int steps = 0;
};

// False when the draw goes SDL's way whatever the cache holds.
bool PlaceDraw(Image& img, int frame, const BlendSetup& b, float srcX, float srcY, float srcW, float srcH, float lx,
               float ly, float lw, float lh, float ax, float ay, uint64_t& stamp, Placed& out) {
  // stamp: the frame's stamp when the caller knows it, else 0.
  Display& d = D();
  const DrawState& s = S();
  if (!d.software || !d.back || b.maskThreshold >= 0 || b.skip) return false;
  if (!Integral(srcX) || !Integral(srcY) || !Integral(srcW) || !Integral(srcH) || !(lw > 0) || !(lh > 0)) return false;
  float w = lw * s.sx, h = lh * s.sy;
  if (!(w > 0) || !(h > 0) || w > 16384 || h > 16384) return false;  // flips and odd sizes: the ordinary way
  out.turned = !RotationIsZero(s.rotation);
  // Solid and shade write a copy's clear pixels too: turned copies, whose corners are clear, and
  // copies with see-through pixels (whose premultiplied colour is not the plain one) go SDL's way.
  out.writesClear = b.mode == SDL_BLENDMODE_NONE || b.mode == SDL_BLENDMODE_MOD;
  if (out.turned && out.writesClear) return false;
  if (!std::isfinite(s.rotation) || !std::isfinite(ax) || !std::isfinite(ay)) return false;
  if (stamp == 0) stamp = FrameStamp(img, frame);
  if (stamp == 0) return false;
  out.src = SDL_Rect{int(srcX), int(srcY), int(srcW), int(srcH)};
  Key& k = out.k;
  k = Key{stamp, out.src.x, out.src.y, out.src.w, out.src.h, 0, 0, 0, 0, -1};
  if (!out.turned) {
    k.w = int(w);
    k.h = int(h);
    out.sized = k.w > 0 && k.h > 0;
    return true;
  }
  out.sized = true;
  k.w = std::max(1, int(std::lround(w)));
  k.h = std::max(1, int(std::lround(h)));
  k.pivotX = int(std::lround(lx * (float(k.w) / lw) * 4.0f));
  k.pivotY = int(std::lround(ly * (float(k.h) / lh) * 4.0f));
  out.x0 = float(k.pivotX) / 4.0f;
  out.y0 = float(k.pivotY) / 4.0f;
  const float x0 = out.x0, y0 = out.y0;
  // A step of 1 / r radians, r the far corner's distance: rounding to the nearest step moves no
  // pixel by more than half a pixel. Kept between 0.25 and 4 degrees.
  double r = std::max(std::hypot(x0, y0), std::max(std::hypot(x0 + k.w, y0), std::max(std::hypot(x0, y0 + k.h),
                                                                                     std::hypot(x0 + k.w, y0 + k.h))));
  double step = std::clamp(180.0 / M_PI / std::max(r, 1.0), 0.25, 4.0);
  out.steps = int(std::lround(360.0 / step));
  step = 360.0 / out.steps;
  double a = std::fmod(double(s.rotation), 360.0);
  if (a < 0) a += 360.0;
  k.turn = int(std::lround(a / step)) % out.steps;
  out.deg = k.turn * step;
  return true;
}

}  // namespace

bool CachedCopyReady(Image& img, int frame, const BlendSetup& b, float srcX, float srcY, float srcW, float srcH,
                     float lx, float ly, float lw, float lh, float ax, float ay, uint64_t stamp, CopyDrawKey& key) {
  Placed pl;
  if (!PlaceDraw(img, frame, b, srcX, srcY, srcW, srcH, lx, ly, lw, lh, ax, ay, stamp, pl) || !pl.sized) return false;
  const Key& k = pl.k;
  const DrawState& s = S();
  key.stamp = k.stamp;
  const int32_t copy[9] = {k.srcX, k.srcY, k.srcW, k.srcH, k.w, k.h, k.pivotX, k.pivotY, k.turn};
  std::memcpy(key.copy, copy, sizeof copy);
  // Placed as the blit places it (see DrawCachedFramePart).
  key.x = pl.turned ? int(std::floor(ax + 0.5f)) : int(ax + lx * s.sx);
  key.y = pl.turned ? int(std::floor(ay + 0.5f)) : int(ay + ly * s.sy);
  key.mode = int32_t(b.mode), key.alphaMod = b.alphaMod, key.r = s.r, key.g = s.g, key.b = s.b;
  key.vx = s.vx, key.vy = s.vy, key.vw = s.vw, key.vh = s.vh;
  const Cache& c = C();
  if (c.generation != RendererGeneration() || c.dead.count(stamp)) return false;
  // A turned draw is the same pixels whether sampled straight, from its copy or turned again.
  if (pl.turned) return true;
  auto it = c.entries.find(k);
  return it != c.entries.end() && it->second.made && !(pl.writesClear && !it->second.opaque);
}

bool AddedColourSpans(const CopyDrawKey& key, const std::function<void(int y, int a, int z)>& span) {
  if (key.mode != int32_t(SDL_BLENDMODE_ADD)) return false;
  const Cache& c = C();
  if (c.generation != RendererGeneration()) return false;
  const Key k{key.stamp, key.copy[0], key.copy[1], key.copy[2], key.copy[3], key.copy[4], key.copy[5],
              key.copy[6], key.copy[7], key.copy[8]};
  auto it = c.entries.find(k);
  if (it == c.entries.end() || !it->second.made) return false;
  const Entry& e = it->second;   // a copy whose pixels were let go keeps its rows
  const int dx = key.x + (k.turn >= 0 ? e.offX : 0), dy = key.y + (k.turn >= 0 ? e.offY : 0);
  for (int j = 0; j < e.h; ++j) {
    const Entry::Row& row = e.rows[size_t(j)];
    const int a = dx + std::max(row.l, row.cl), z = dx + std::min(row.r, row.cr);
    if (a < z) span(dy + j, a, z);
  }
  return true;
}

bool DrawCachedFramePart(Image& img, int frame, const BlendSetup& b, float srcX, float srcY, float srcW, float srcH,
                         float lx, float ly, float lw, float lh, float ax, float ay) {
  uint64_t stamp = 0;
  Placed pl;
  if (!PlaceDraw(img, frame, b, srcX, srcY, srcW, srcH, lx, ly, lw, lh, ax, ay, stamp, pl)) return false;
  const Pixmap& p = *img.frames[size_t(frame)];
  const bool turned = pl.turned, writesClear = pl.writesClear;

  Cache& c = C();
  if (c.generation != RendererGeneration()) {
    FlushHeldCopy();
    c.entries.clear();
    c.large.clear();
    c.smallTurnedBytes = 0;
    c.perStamp.clear();
    c.dead.clear();
    c.bytes = 0;
    c.generation = RendererGeneration();
  }
  if (c.frame != PresentedFrames()) {
    c.frame = PresentedFrames();
    c.frameStart = c.clock;
  }
  if (!c.dead.empty()) Purge(c);
  if (c.clock % kSweepDraws == 0 && c.clock >= kIdleDraws) DropIdle(c);
  if (c.clock % kSweepGhostDraws == 0 && !c.large.empty()) GhostIdle(c);
  if (!pl.sized) return false;
  const SDL_Rect src = pl.src;
  const Key k = pl.k;
  const float x0 = pl.x0, y0 = pl.y0;
  const double deg = pl.deg;
  const int steps = pl.steps;
  const DrawState& s = S();

  auto [it, fresh] = c.entries.try_emplace(k);
  if (fresh) ++c.perStamp[k.stamp].entries;
  Entry& e = it->second;
  e.lastUse = ++c.clock;
  if (!e.made) {
    // A copy is made the second time it is asked for, so a size or angle drawn only once, as in a
    // zoom, costs no more than the ordinary draw.
    if (fresh && !turned) {
      Trim(c);
      return false;
    }
    bool filtered = (img.flags & FILTEREDIMAGE) != 0;
    if (fresh && turned && !TurningSlowly(c, k, steps)) {
      // A turned draw seen for the first time is sampled straight onto the display, as its copy
      // would show it (many are seen only once: sparkles at ever new sizes and angles); the copy is
      // made if it comes again. SDL's own turn costs several times as much on a large picture.
      Trim(c);
      const Turn t = TurnOf(src, x0, y0, k.w, k.h, deg);
      BlitTurned(t, PaddedPart(stamp, p, src), filtered, int(std::floor(ax + 0.5f)) + t.ox,
                 int(std::floor(ay + 0.5f)) + t.oy, b);
      return true;
    }
    if (turned && size_t(k.w) * size_t(k.h) * 4 >= kGhostBytes) GhostOtherAngles(c, k);
    bool ok = turned ? MakeTurned(e, p, stamp, filtered, src, x0, y0, k.w, k.h, deg)
                     : MakeScaled(e, p, filtered, src, k.w, k.h);
    if (ok) c.bytes += Bytes(e);
    if (ok && Bytes(e) >= kMappedBufferBytes) NoteLargeBufferTaken();
    if (ok && turned) {
      if (e.bytes >= kGhostBytes && !SmallTurned(k)) c.large.push_back(k);
      if (SmallTurned(k)) c.smallTurnedBytes += Bytes(e);
    }
    if (!ok) {
      Erase(c, it);
      return false;
    }
    c.perStamp[k.stamp].bytes += Bytes(e);
    if (c.smallTurnedBytes > kSmallTurnedBytes) DropSmallTurned(c);
    Trim(c);
    it = c.entries.find(k);
    if (it == c.entries.end()) return false;
  }
  if (it->second.ghost) {
    // Made again as it was first made: the same pixels.
    const bool filtered = (img.flags & FILTEREDIMAGE) != 0;
    Entry again;
    if (turned) {
      GhostOtherAngles(c, k);
      MakeTurned(again, p, stamp, filtered, src, x0, y0, k.w, k.h, deg);
      if (it->second.bytes >= kGhostBytes && !SmallTurned(k)) c.large.push_back(k);
    } else if (!MakeScaled(again, p, filtered, src, k.w, k.h)) {
      Erase(c, it);
      return false;
    }
    it->second.px = std::move(again.px);
    it->second.ghost = false;
    if (Bytes(it->second) >= kMappedBufferBytes) NoteLargeBufferTaken();
  }
  const Entry& hit = it->second;
  if (writesClear && !hit.opaque) return false;
  if (!turned) {
    // Placed as SDL places a copy: the corner truncated to whole pixels.
    Blit(hit, int(ax + lx * s.sx), int(ay + ly * s.sy), b);
  } else {
    Blit(hit, int(std::floor(ax + 0.5f)) + hit.offX, int(std::floor(ay + 0.5f)) + hit.offY, b);
  }
  return true;
}

// LetCopiesGo is done (test::HonourLetCopiesGo).
bool gLetCopiesGo = true;

void LetCopiesGo(Image& img) {
  Cache& c = C();
  if (!gLetCopiesGo || c.generation != RendererGeneration() || c.entries.empty()) return;
  std::unordered_set<uint64_t> stamps;
  for (int f = 0; f < int(img.frames.size()); ++f)
    if (const uint64_t stamp = FrameStamp(img, f); stamp != 0 && c.perStamp.count(stamp)) stamps.insert(stamp);
  if (stamps.empty()) return;
  FlushHeldCopy();   // a held copy is written from its pixels
  size_t freed = 0;
  for (auto& [k, e] : c.entries) {
    if (!e.made || e.ghost || !stamps.count(k.stamp)) continue;
    freed += InHeap(e.px.capacity() * 4);
    Ghost(e);
  }
  GiveBack(freed);
}

void ForgetFrameStamp(uint64_t stamp) {
  Cache& c = C();
  if (stamp != 0 && c.perStamp.count(stamp)) c.dead.insert(stamp);
}

void DropForgottenCopies() {
  Cache& c = C();
  size_t held = 0;
  for (uint64_t stamp : c.dead) {
    auto n = c.perStamp.find(stamp);
    if (n != c.perStamp.end()) held += n->second.bytes;
  }
  // Small pictures (a caption drawn once) wait for the next draw's clean-up, which serves them all.
  if (held >= kTrimBytes) Purge(c);
}

bool WideLanes() {
#if defined(TESSAROON_WIDE_BLENDS)
  return gWideBlends;
#else
  return false;
#endif
}

}  // namespace platform::detail

namespace platform {
void LetCopiesGo(const ImageRef& img) {
  if (img) detail::LetCopiesGo(*img);
}
}  // namespace platform

namespace platform::test {
int64_t SpriteCacheBytes() { return int64_t(detail::C().bytes); }

int64_t SpriteCacheHeldBytes() {
  int64_t held = 0;
  for (const auto& [k, e] : detail::C().entries) held += int64_t(detail::Made(e));
  return held;
}

void HonourLetCopiesGo(bool on) { detail::gLetCopiesGo = on; }

void HoldSolidCopies(bool on) {
  detail::FlushHeldCopy();
  detail::H().enabled = on;
}

bool UseWideBlends(bool on) {
#if defined(TESSAROON_WIDE_BLENDS)
  detail::gWideBlends = on && __builtin_cpu_supports("avx2");
  return detail::gWideBlends;
#else
  (void)on;
  return false;
#endif
}
}  // namespace platform::test
