// Software renderer only: copies of image frames already scaled (and turned) to the way they are
// drawn, so that each later draw is a plain one-to-one blit. SDL's software renderer otherwise
// rescales (through temporary surfaces) on every scaled draw and turns through several temporary
// surfaces on every rotated draw, which costs far more than the copy itself.
//
// Unturned copies are scaled by SDL's own stretchers, so they match what SDL draws directly. Turned
// copies are sampled here, with the angle rounded to a small step chosen so that no pixel moves
// by more than about half a pixel, and the anchor rounded to the nearest pixel.
//
// The cache is bounded: when it holds too much, the least recently drawn copies go. A frame's copies
// are found by a stamp that changes whenever its pixels are handed over again, so stale copies are
// never drawn and simply age out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/sdl_backend.h"

namespace platform::detail {

namespace {

constexpr size_t kBudgetBytes = size_t(64) << 20;   // texture memory the copies may hold
constexpr size_t kKeepBytes = size_t(48) << 20;     // what is left after a clean-up
constexpr size_t kMaxEntries = 16384;
constexpr size_t kKeepEntries = 12288;
constexpr int kEagerTurnedArea = 128 * 128;         // smaller turned copies are made on first use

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

struct Entry {
  SDL_Texture* tex = nullptr;  // null: seen once, not made yet
  int offX = 0, offY = 0;      // turned: the copy's top-left pixel relative to the anchor
  int w = 0, h = 0;
  uint64_t lastUse = 0;
};

struct Cache {
  uint64_t generation = 0;
  uint64_t clock = 0;
  size_t bytes = 0;
  std::unordered_map<Key, Entry, KeyHash> entries;
};

Cache& C() {
  static Cache* c = new Cache;  // never destroyed: its textures die with their renderer
  return *c;
}

void Drop(Cache& c, Entry& e) {
  if (e.tex) {
    SDL_DestroyTexture(e.tex);
    c.bytes -= size_t(e.w) * size_t(e.h) * 4;
    e.tex = nullptr;
  }
}

// Removes the least recently drawn copies until the cache is back under its keep limits.
void Trim(Cache& c) {
  if (c.bytes <= kBudgetBytes && c.entries.size() <= kMaxEntries) return;
  std::vector<std::pair<uint64_t, Key>> order;
  order.reserve(c.entries.size());
  for (auto& [k, e] : c.entries) order.emplace_back(e.lastUse, k);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [use, k] : order) {
    if (c.bytes <= kKeepBytes && c.entries.size() <= kKeepEntries) break;
    auto it = c.entries.find(k);
    Drop(c, it->second);
    c.entries.erase(it);
  }
}

SDL_Texture* Upload(Cache& c, const void* pixels, int pitch, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(D().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, pixels, pitch);
  c.bytes += size_t(w) * size_t(h) * 4;
  return t;
}

// An unturned copy scaled the way SDL scales a draw: bilinear through its linear stretcher, nearest
// through its scaling blit.
SDL_Texture* MakeScaled(Cache& c, const Pixmap& p, bool filtered, const SDL_Rect& src, int w, int h) {
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.pixels.data()), p.width,
                                                         p.height, 32, p.pitch, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* mid = filtered ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
  SDL_Texture* t = nullptr;
  bool ok = from && out && (mid || !filtered);
  if (ok) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect s = src;
    if (filtered) {
      SDL_SetSurfaceBlendMode(mid, SDL_BLENDMODE_NONE);
      ok = SDL_SoftStretchLinear(from, &s, mid, nullptr) == 0 && SDL_BlitSurface(mid, nullptr, out, nullptr) == 0;
    } else {
      SDL_Rect d{0, 0, w, h};
      ok = SDL_BlitScaled(from, &s, out, &d) == 0;
    }
  }
  if (ok) t = Upload(c, out->pixels, out->pitch, w, h);
  SDL_FreeSurface(mid);
  SDL_FreeSurface(out);
  SDL_FreeSurface(from);
  return t;
}

// A turned copy: the quad (x0, y0, w, h) around the anchor (0, 0), turned by deg clockwise, sampled
// at pixel centres. Bilinear sampling weights colours by their alpha so edges do not darken.
SDL_Texture* MakeTurned(Cache& c, const Pixmap& p, bool filtered, const SDL_Rect& src, float x0, float y0, int w,
                        int h, double deg, Entry& e) {
  double rad = deg * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (int i = 0; i < 4; ++i) {
    double qx = x0 + ((i == 1 || i == 2) ? w : 0), qy = y0 + (i >= 2 ? h : 0);
    double px = qx * cs - qy * sn, py = qx * sn + qy * cs;
    minX = std::min(minX, px), maxX = std::max(maxX, px);
    minY = std::min(minY, py), maxY = std::max(maxY, py);
  }
  int ox = int(std::floor(minX)) - 1, oy = int(std::floor(minY)) - 1;
  int tw = int(std::ceil(maxX)) + 1 - ox, th = int(std::ceil(maxY)) + 1 - oy;
  std::vector<uint32_t> out(size_t(tw) * size_t(th), 0);
  double kx = double(src.w) / w, ky = double(src.h) / h;
  auto texel = [&](int x, int y) -> const uint8_t* {
    if (x < src.x || y < src.y || x >= src.x + src.w || y >= src.y + src.h) return nullptr;
    return p.row(y) + size_t(x) * 4;
  };
  for (int j = 0; j < th; ++j) {
    for (int i = 0; i < tw; ++i) {
      // Back from the screen offset to the quad, then to source pixels.
      double px = ox + i + 0.5, py = oy + j + 0.5;
      double qx = px * cs + py * sn - x0, qy = -px * sn + py * cs - y0;
      double su = src.x + qx * kx, sv = src.y + qy * ky;
      uint32_t argb = 0;
      if (!filtered) {
        const uint8_t* t = texel(int(std::floor(su)), int(std::floor(sv)));
        if (t && qx >= 0 && qy >= 0 && qx < w && qy < h)
          argb = uint32_t(t[3]) << 24 | uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
      } else {
        double fx = su - 0.5, fy = sv - 0.5;
        int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        double tx = fx - ix, ty = fy - iy;
        double acc[4] = {0, 0, 0, 0};
        for (int n = 0; n < 4; ++n) {
          const uint8_t* t = texel(ix + (n & 1), iy + (n >> 1));
          if (!t) continue;
          double wgt = ((n & 1) ? tx : 1 - tx) * ((n >> 1) ? ty : 1 - ty) * t[3];
          acc[0] += wgt * t[0], acc[1] += wgt * t[1], acc[2] += wgt * t[2], acc[3] += wgt;
        }
        if (acc[3] > 0) {
          auto byte = [](double v) { return uint32_t(std::clamp(v + 0.5, 0.0, 255.0)); };
          argb = byte(acc[3]) << 24 | byte(acc[0] / acc[3]) << 16 | byte(acc[1] / acc[3]) << 8 | byte(acc[2] / acc[3]);
        }
      }
      out[size_t(j) * tw + i] = argb;
    }
  }
  e.offX = ox;
  e.offY = oy;
  return Upload(c, out.data(), tw * 4, tw, th);
}

void Blit(SDL_Texture* tex, const BlendSetup& b, const SDL_FRect& dst) {
  const DrawState& s = S();
  SDL_SetTextureBlendMode(tex, b.mode);
  SDL_SetTextureColorMod(tex, Uint8(s.r), Uint8(s.g), Uint8(s.b));
  SDL_SetTextureAlphaMod(tex, b.alphaMod);
  SDL_RenderCopyF(D().renderer, tex, nullptr, &dst);
}

bool Integral(float v) { return std::floor(v) == v && std::fabs(v) < 1e8f; }

}  // namespace

bool DrawCachedFramePart(Image& img, int frame, const BlendSetup& b, float srcX, float srcY, float srcW, float srcH,
                         float lx, float ly, float lw, float lh, float ax, float ay) {
  Display& d = D();
  const DrawState& s = S();
  if (!d.software || b.maskThreshold >= 0 || b.skip) return false;
  if (!Integral(srcX) || !Integral(srcY) || !Integral(srcW) || !Integral(srcH) || !(lw > 0) || !(lh > 0)) return false;
  float w = lw * s.sx, h = lh * s.sy;
  if (!(w > 0) || !(h > 0) || w > 16384 || h > 16384) return false;  // flips and odd sizes: the ordinary way
  bool turned = !RotationIsZero(s.rotation);
  if (!std::isfinite(s.rotation) || !std::isfinite(ax) || !std::isfinite(ay)) return false;
  if (!turned && int(w) == int(srcW) && int(h) == int(srcH)) return false;  // already a plain copy
  const Pixmap& p = *img.frames[size_t(frame)];
  uint64_t stamp = FrameStamp(img, frame);
  if (stamp == 0) return false;

  Cache& c = C();
  if (c.generation != RendererGeneration()) {
    c.entries.clear();  // the old renderer freed the textures
    c.bytes = 0;
    c.generation = RendererGeneration();
  }
  SDL_Rect src{int(srcX), int(srcY), int(srcW), int(srcH)};
  Key k{stamp, src.x, src.y, src.w, src.h, 0, 0, 0, 0, -1};
  float x0 = 0, y0 = 0;
  double deg = 0;
  bool eager = false;
  if (!turned) {
    k.w = int(w);
    k.h = int(h);
    if (k.w <= 0 || k.h <= 0) return false;
  } else {
    k.w = std::max(1, int(std::lround(w)));
    k.h = std::max(1, int(std::lround(h)));
    k.pivotX = int(std::lround(lx * (float(k.w) / lw) * 4.0f));
    k.pivotY = int(std::lround(ly * (float(k.h) / lh) * 4.0f));
    x0 = float(k.pivotX) / 4.0f;
    y0 = float(k.pivotY) / 4.0f;
    // Step so that the far corner moves at most about half a pixel: between 0.25 and 4 degrees.
    double r = std::max(std::hypot(x0, y0), std::max(std::hypot(x0 + k.w, y0), std::max(std::hypot(x0, y0 + k.h),
                                                                                       std::hypot(x0 + k.w, y0 + k.h))));
    double step = std::clamp(28.6 / std::max(r, 1.0), 0.25, 4.0);
    int steps = int(std::lround(360.0 / step));
    step = 360.0 / steps;
    double a = std::fmod(double(s.rotation), 360.0);
    if (a < 0) a += 360.0;
    k.turn = int(std::lround(a / step)) % steps;
    deg = k.turn * step;
    eager = double(k.w) * k.h < kEagerTurnedArea;
  }

  auto [it, fresh] = c.entries.try_emplace(k);
  Entry& e = it->second;
  e.lastUse = ++c.clock;
  if (!e.tex) {
    // A copy is made the second time it is asked for (small turned ones at once), so a size or
    // angle drawn only once, as in a zoom, costs no more than the ordinary draw.
    if (fresh && !eager) {
      Trim(c);
      return false;
    }
    bool filtered = (img.flags & FILTEREDIMAGE) != 0;
    e.tex = turned ? MakeTurned(c, p, filtered, src, x0, y0, k.w, k.h, deg, e) : MakeScaled(c, p, filtered, src, k.w, k.h);
    if (!e.tex) {
      c.entries.erase(it);
      return false;
    }
    SDL_QueryTexture(e.tex, nullptr, nullptr, &e.w, &e.h);
    Trim(c);
    it = c.entries.find(k);
    if (it == c.entries.end()) return false;
  }
  Entry& hit = it->second;
  if (!ApplyClip()) return true;
  if (!turned) {
    Blit(hit.tex, b, SDL_FRect{ax + lx * s.sx, ay + ly * s.sy, float(hit.w), float(hit.h)});
  } else {
    float px = std::floor(ax + 0.5f), py = std::floor(ay + 0.5f);
    Blit(hit.tex, b, SDL_FRect{px + float(hit.offX), py + float(hit.offY), float(hit.w), float(hit.h)});
  }
  return true;
}

}  // namespace platform::detail
