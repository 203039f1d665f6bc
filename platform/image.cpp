// Images and pixmaps. An image keeps the pixels of every frame; its textures are made on demand
// for the current renderer and made again after the display is re-created.
#include "platform/image.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>
#include <cmath>
#include <cstring>

#include "platform/draw.h"
#include "platform/memstats.h"
#include "platform/png_jpeg.h"
#include "platform/prefetch.h"
#include "platform/sdl_backend.h"
#include "platform/stream.h"
#include "platform/streamimpl.h"

namespace platform {
namespace detail {

namespace {

// Bytes of the textures made for images on the current renderer; textures of an older renderer
// were freed with it.
int64_t gTextureBytes = 0;
uint64_t gTextureGeneration = 0;

int64_t& TextureTally() {
  if (gTextureGeneration != RendererGeneration()) {
    gTextureGeneration = RendererGeneration();
    gTextureBytes = 0;
  }
  return gTextureBytes;
}

struct FrameTex {
  SDL_Texture* tex = nullptr;
  SDL_Texture* masked = nullptr;  // alpha cut at maskThreshold, for the masked blend
  int maskThreshold = -1;
  bool dirty = false;             // the pixels were handed over again since the stamp
  bool stale = false;             // the texture, if made, holds pixels older than the stamp
  uint64_t stamp = 0;             // FrameStamp of the frame's pixels
};

struct ImageTextures;
// Every image's textures, so that a screen can let go of those it does not draw.
std::unordered_set<ImageTextures*>& AllTextures() {
  static std::unordered_set<ImageTextures*> all;
  return all;
}

// Textures of one image on one renderer.
struct ImageTextures {
  uint64_t generation = 0;
  int64_t bytes = 0;              // of one frame's texture
  std::vector<FrameTex> frames;
  ImageTextures() { AllTextures().insert(this); }
  ImageTextures(const ImageTextures&) = delete;
  ImageTextures& operator=(const ImageTextures&) = delete;
  ~ImageTextures() {
    AllTextures().erase(this);
    // Textures of a renderer that is gone were freed with it.
    if (generation != RendererGeneration()) return;
    for (auto& f : frames) {
      ForgetFrameStamp(f.stamp);
      for (SDL_Texture* t : {f.tex, f.masked}) {
        if (!t) continue;
        SDL_DestroyTexture(t);
        TextureTally() -= bytes;
      }
    }
    DropForgottenCopies();
  }
};

ImageTextures* Textures(Image& img, bool create) {
  // Looked up for every draw: the image holds its textures, so no reference is taken.
  auto* t = static_cast<ImageTextures*>(img.backend.get());
  if (t && t->generation == RendererGeneration()) {
    if (t->frames.size() < img.frames.size()) t->frames.resize(img.frames.size());
    return t;
  }
  if (!create) return nullptr;
  auto fresh = std::make_shared<ImageTextures>();
  fresh->generation = RendererGeneration();
  fresh->bytes = int64_t(img.width) * img.height * 4;
  fresh->frames.resize(img.frames.size());
  img.backend = fresh;
  return fresh.get();
}

void MarkDirty(Image& img, int frame) {
  FlushLayer();  // draws noted before the change use the pixels as they were
  if (auto* t = Textures(img, false))
    if (frame >= 0 && size_t(frame) < t->frames.size()) t->frames[size_t(frame)].dirty = true;
}

SDL_Texture* MakeTexture(const Image& img) {
  SDL_Texture* t = SDL_CreateTexture(D().renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     img.width, img.height);
  if (t) SDL_SetTextureScaleMode(t, (img.flags & FILTEREDIMAGE) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (t) TextureTally() += int64_t(img.width) * img.height * 4;
  return t;
}

void UploadMasked(SDL_Texture* t, const Pixmap& p, int threshold) {
  std::vector<uint8_t> cut(p.pixels);
  for (size_t i = 3; i < cut.size(); i += 4) cut[i] = cut[i] >= threshold ? 255 : 0;
  SDL_UpdateTexture(t, nullptr, cut.data(), p.pitch);
}

bool gAutoMid = false;
uint64_t gLastStamp = 0;

// An image of blank frames; with blank false the frames are left to the caller to add.
ImageRef NewImage(int w, int h, int frames, int flags, bool blank = true) {
  if (w <= 0 || h <= 0 || frames <= 0 || w > 32768 || h > 32768 || int64_t(w) * h * frames > (int64_t(1) << 28))
    return nullptr;
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  img->flags = flags == -1 ? (MASKEDIMAGE | FILTEREDIMAGE) : flags;
  if (gAutoMid) {
    img->handleX = float(w) / 2.0f;
    img->handleY = float(h) / 2.0f;
  }
  if (blank)
    for (int i = 0; i < frames; ++i) img->frames.push_back(std::make_shared<Pixmap>(w, h));
  return img;
}

// The masking rule at load: a picture without its own alpha turns exact black transparent.
void ApplyLoadMask(Pixmap& p, int flags) {
  if (!(flags & MASKEDIMAGE) || p.ownAlpha) return;
  for (int y = 0; y < p.height; ++y) {
    uint8_t* r = p.row(y);
    for (int x = 0; x < p.width; ++x, r += 4) r[3] = (r[0] | r[1] | r[2]) ? 255 : 0;
  }
}

void CopyRect(const Pixmap& src, int sx, int sy, Pixmap& dst) {
  for (int y = 0; y < dst.height; ++y)
    std::memcpy(dst.row(y), src.row(sy + y) + size_t(sx) * 4, size_t(dst.width) * 4);
}

// A picture file that is there but does not read or decode is said once; it is then not drawn.
PixmapRef LoadPicture(const std::string& url) {
  PixmapRef pic;
  {
    LoadScope loading;
    if (!ClaimPrefetchedPicture(url, pic)) pic = ReadPicture(url);
  }
  ArchiveCheckpoint();
  if (!pic) ReportUnusableFile(url, "the picture is left out");
  return pic;
}

}  // namespace


int64_t LiveTextureBytes() { return TextureTally(); }

namespace {

// The frame's entry with its stamp, a new one when its pixels were handed over since the last;
// its texture, if any, is then uploaded again before it is drawn.
FrameTex& Stamped(ImageTextures& t, int frame) {
  FrameTex& f = t.frames[size_t(frame)];
  if (f.stamp == 0 || f.dirty) {
    ForgetFrameStamp(f.stamp);
    f.stamp = ++gLastStamp;
    f.dirty = false;
    f.stale = true;
  }
  return f;
}

}  // namespace

SDL_Texture* FrameTexture(Image& img, int frame, int maskThreshold) {
  if (!DisplayOpen() || frame < 0 || size_t(frame) >= img.frames.size()) return nullptr;
  FrameTex& f = Stamped(*Textures(img, true), frame);
  const Pixmap& p = *img.frames[size_t(frame)];
  if (!f.tex || f.stale) {
    if (!f.tex) f.tex = MakeTexture(img);
    if (!f.tex) return nullptr;
    SDL_UpdateTexture(f.tex, nullptr, p.pixels.data(), p.pitch);
    f.maskThreshold = -1;
    f.stale = false;
  }
  if (maskThreshold < 0) return f.tex;
  if (!f.masked) {
    f.masked = MakeTexture(img);
    if (!f.masked) return nullptr;
  }
  if (f.maskThreshold != maskThreshold) {
    UploadMasked(f.masked, p, maskThreshold);
    f.maskThreshold = maskThreshold;
  }
  return f.masked;
}

void DropTextures() {
  if (!DisplayOpen()) return;
  FlushLayer();   // draws noted so far use the textures as they are
  for (ImageTextures* t : AllTextures()) {
    if (t->generation != RendererGeneration()) continue;
    for (FrameTex& f : t->frames) {
      for (SDL_Texture** tex : {&f.tex, &f.masked}) {
        if (!*tex) continue;
        SDL_DestroyTexture(*tex);
        *tex = nullptr;
        TextureTally() -= t->bytes;
      }
      f.maskThreshold = -1;
    }
  }
}

// A frame's stamp needs no texture: draws from the sprite cache's copies read the pixels themselves.
uint64_t FrameStamp(Image& img, int frame) {
  if (!DisplayOpen() || frame < 0 || size_t(frame) >= img.frames.size()) return 0;
  return Stamped(*Textures(img, true), frame).stamp;
}

namespace {

// A frame part clipped to its frame on all four sides, the quad shrunk in proportion.
struct ClippedPart {
  float x0, y0, w, h;       // source
  float qx, qy, qw, qh;     // quad
};

bool ClipToFrame(const Image& img, float srcX, float srcY, float srcW, float srcH, float lx, float ly, float lw,
                 float lh, ClippedPart& out) {
  float x0 = std::max(srcX, 0.0f), y0 = std::max(srcY, 0.0f);
  float x1 = std::min(srcX + srcW, float(img.width)), y1 = std::min(srcY + srcH, float(img.height));
  if (x1 <= x0 || y1 <= y0) return false;
  float kx = lw / srcW, ky = lh / srcH;
  out = ClippedPart{x0, y0, x1 - x0, y1 - y0, lx + (x0 - srcX) * kx, ly + (y0 - srcY) * ky, (x1 - x0) * kx,
                    (y1 - y0) * ky};
  return true;
}

}  // namespace

bool FramePartFromCopy(const ImageRef& img, int frame, float srcX, float srcY, float srcW, float srcH, float lx,
                       float ly, float lw, float lh, float ax, float ay, uint64_t stamp, CopyDrawKey& key) {
  key = CopyDrawKey{};
  if (!img || !DisplayOpen() || frame < 0 || frame >= int(img->frames.size())) return true;   // draws nothing
  if (!(srcW > 0) || !(srcH > 0)) return true;
  ClippedPart c;
  if (!ClipToFrame(*img, srcX, srcY, srcW, srcH, lx, ly, lw, lh, c)) return true;
  BlendSetup b = CurrentBlendSetup();
  if (b.skip) return true;
  return CachedCopyReady(*img, frame, b, c.x0, c.y0, c.w, c.h, c.qx, c.qy, c.qw, c.qh, ax, ay, stamp, key);
}

void DrawFramePart(const ImageRef& img, int frame, float srcX, float srcY, float srcW, float srcH, float lx,
                   float ly, float lw, float lh, float ax, float ay) {
  gLastDrawCached = true;
  if (!img || !DisplayOpen() || frame < 0 || frame >= int(img->frames.size())) return;
  if (!(srcW > 0) || !(srcH > 0)) return;
  if (NoteLayerDraw(img, frame, srcX, srcY, srcW, srcH, lx, ly, lw, lh, ax, ay)) return;
  NoteDrawn(lx, ly, lw, lh, ax, ay);
  ClippedPart c;
  if (!ClipToFrame(*img, srcX, srcY, srcW, srcH, lx, ly, lw, lh, c)) return;
  BlendSetup b = CurrentBlendSetup();
  if (b.skip) return;
  if (DrawCachedFramePart(*img, frame, b, c.x0, c.y0, c.w, c.h, c.qx, c.qy, c.qw, c.qh, ax, ay)) return;
  gLastDrawCached = false;
  NoteDrawnSdlWay(lx, ly, lw, lh, ax, ay);
  if (gRowsAhead) gRowsAhead->all();
  FlushHeldCopy();
  SDL_Texture* tex = FrameTexture(*img, frame, b.maskThreshold);
  if (b.maskThreshold >= 0) b.alphaMod = 255;
  if (!gDrawMask) {
    DrawTexture(tex, img->width, img->height, b, c.x0, c.y0, c.w, c.h, c.qx, c.qy, c.qw, c.qh, ax, ay);
    return;
  }
  // Drawn clipped to the mask, rectangle by rectangle: rows with the same spans form one.
  gMaskMissed = true;
  DrawState& s = S();
  const int vx = s.vx, vy = s.vy, vw = s.vw, vh = s.vh;
  const RowSpans& m = *gDrawMask;
  const int rows = int(m.rows.size());
  for (int y = 0; y < rows;) {
    int y1 = y + 1;
    auto same = [&](int a, int z) {
      const RowSpans::Row &p = m.rows[size_t(a)], &q = m.rows[size_t(z)];
      if (p.n != q.n) return false;
      for (int i = 0; i < p.n; ++i)
        if (p.left[i] != q.left[i] || p.right[i] != q.right[i]) return false;
      return true;
    };
    while (y1 < rows && same(y, y1)) ++y1;
    const RowSpans::Row& row = m.rows[size_t(y)];
    for (int i = 0; i < row.n; ++i) {
      SDL_Rect part{row.left[i], y, row.right[i] - row.left[i], y1 - y}, vp{vx, vy, vw, vh}, in;
      if (!SDL_IntersectRect(&part, &vp, &in)) continue;
      s.vx = in.x, s.vy = in.y, s.vw = in.w, s.vh = in.h;
      if (ApplyClip()) DrawTexture(tex, img->width, img->height, b, c.x0, c.y0, c.w, c.h, c.qx, c.qy, c.qw, c.qh, ax, ay);
    }
    y = y1;
  }
  s.vx = vx, s.vy = vy, s.vw = vw, s.vh = vh;
  ApplyClip();
}

}  // namespace detail

using namespace detail;

void DropImageTextures() { DropTextures(); }

namespace {
std::atomic<int64_t> gPixmapBytes{0};
}  // namespace

PixelTally::PixelTally(size_t bytes) : n(bytes) { gPixmapBytes += int64_t(n); }
PixelTally::~PixelTally() { gPixmapBytes -= int64_t(n); }

Pixmap::Pixmap(int w, int h)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pitch(width * 4), pixels(size_t(pitch) * height, 0),
      tally(pixels.size()) {}

namespace test {
int64_t PixmapBytes() { return gPixmapBytes.load(); }
int64_t TextureBytes() { return detail::LiveTextureBytes(); }
}  // namespace test

PixmapRef CreatePixmap(int w, int h, int, int) {
  if (w <= 0 || h <= 0 || int64_t(w) * h > (int64_t(1) << 28)) return nullptr;
  return std::make_shared<Pixmap>(w, h);
}

PixmapRef LoadPixmap(const std::string& url) { return LoadPicture(url); }

void ClearPixels(const PixmapRef& p, uint32_t argb) {
  if (!p) return;
  for (int y = 0; y < p->height; ++y) {
    uint8_t* r = p->row(y);
    for (int x = 0; x < p->width; ++x, r += 4) {
      r[0] = uint8_t(argb >> 16);
      r[1] = uint8_t(argb >> 8);
      r[2] = uint8_t(argb);
      r[3] = uint8_t(argb >> 24);
    }
  }
}

void Paste(const PixmapRef& dest, const PixmapRef& source, int x, int y) {
  if (!dest || !source) return;
  // Pasting a pixmap into itself reads from a copy, so overlapping rows stay intact.
  PixmapRef src = source == dest ? std::make_shared<Pixmap>(*source) : source;
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = int(std::min(int64_t(x) + src->width, int64_t(dest->width)));
  int y1 = int(std::min(int64_t(y) + src->height, int64_t(dest->height)));
  if (x1 <= x0 || y1 <= y0) return;
  for (int dy = y0; dy < y1; ++dy)
    std::memmove(dest->row(dy) + size_t(x0) * 4, src->row(dy - y) + size_t(x0 - x) * 4, size_t(x1 - x0) * 4);
}

void WritePixel(const PixmapRef& p, int x, int y, uint32_t argb) {
  if (!p || x < 0 || y < 0 || x >= p->width || y >= p->height) return;
  uint8_t* r = p->row(y) + size_t(x) * 4;
  r[0] = uint8_t(argb >> 16);
  r[1] = uint8_t(argb >> 8);
  r[2] = uint8_t(argb);
  r[3] = uint8_t(argb >> 24);
}

uint32_t ReadPixelARGB(const PixmapRef& p, int x, int y) {
  if (!p || x < 0 || y < 0 || x >= p->width || y >= p->height) return 0;
  const uint8_t* r = p->row(y) + size_t(x) * 4;
  return (uint32_t(r[3]) << 24) | (uint32_t(r[0]) << 16) | (uint32_t(r[1]) << 8) | uint32_t(r[2]);
}

bool SavePixmapPNG(const PixmapRef& p, const std::string& path) { return p && EncodePng(*p, path); }

ImageRef LoadImage(const std::string& url, int flags) {
  PixmapRef pic = LoadPicture(url);
  if (!pic) return nullptr;
  auto img = NewImage(pic->width, pic->height, 1, flags, false);
  if (!img) return nullptr;
  ApplyLoadMask(*pic, img->flags);
  img->frames.push_back(pic);
  return img;
}

ImageRef LoadImage(const PixmapRef& pixmap, int flags) {
  if (!pixmap) return nullptr;
  auto img = NewImage(pixmap->width, pixmap->height, 1, flags, false);
  if (!img) return nullptr;
  auto copy = std::make_shared<Pixmap>(*pixmap);
  ApplyLoadMask(*copy, img->flags);
  img->frames.push_back(copy);
  return img;
}

ImageRef LoadAnimImage(const std::string& url, int cellW, int cellH, int first, int count, int flags) {
  if (cellW <= 0 || cellH <= 0 || first < 0 || count <= 0) return nullptr;
  PixmapRef pic = LoadPicture(url);
  if (!pic) return nullptr;
  int cols = pic->width / cellW, rows = pic->height / cellH;
  if (int64_t(first) + count > int64_t(cols) * rows) return nullptr;
  auto img = NewImage(cellW, cellH, count, flags);
  if (!img) return nullptr;
  ApplyLoadMask(*pic, img->flags);
  for (int k = 0; k < count; ++k) {
    int cell = first + k;
    CopyRect(*pic, (cell % cols) * cellW, (cell / cols) * cellH, *img->frames[size_t(k)]);
    img->frames[size_t(k)]->ownAlpha = pic->ownAlpha;
  }
  return img;
}

ImageRef CreateImage(int w, int h, int frames, int flags) { return NewImage(w, h, frames, flags); }

int ImageWidth(const ImageRef& img) { return img ? img->width : 0; }
int ImageHeight(const ImageRef& img) { return img ? img->height : 0; }
int ImageFrames(const ImageRef& img) { return img ? int(img->frames.size()) : 0; }

void SetImageHandle(const ImageRef& img, float hx, float hy) {
  if (!img) return;
  img->handleX = hx;
  img->handleY = hy;
}

void MidHandleImage(const ImageRef& img) {
  if (!img) return;
  img->handleX = float(img->width) / 2.0f;
  img->handleY = float(img->height) / 2.0f;
}

void AutoMidHandle(bool on) { gAutoMid = on; }

void DrawImage(const ImageRef& img, float x, float y, int frame) {
  if (!img) return;
  LogDraw("image", img.get(), frame, x, y);
  float w = float(img->width), h = float(img->height);
  DrawFramePart(img, frame, 0, 0, w, h, -img->handleX, -img->handleY, w, h, x + S().originX, y + S().originY);
}

void DrawImagePart(const ImageRef& img, float x, float y, float sx, float sy, float sw, float sh, float dw,
                   float dh, int frame) {
  if (!img) return;
  LogDraw("part", img.get(), frame, x, y);
  DrawFramePart(img, frame, sx, sy, sw, sh, -img->handleX, -img->handleY, dw, dh, x + S().originX,
                y + S().originY);
}

void GrabImage(const ImageRef& img, int x, int y, int frame) {
  if (!img || frame < 0 || frame >= int(img->frames.size()) || !DisplayOpen()) return;
  Pixmap& p = *img->frames[size_t(frame)];
  if (!ReadBackBuffer(x, y, img->width, img->height, p)) return;
  if (img->flags & MASKEDIMAGE) {
    for (size_t i = 0; i < p.pixels.size(); i += 4)
      p.pixels[i + 3] = (p.pixels[i] | p.pixels[i + 1] | p.pixels[i + 2]) ? 255 : 0;
  }
  MarkDirty(*img, frame);
}

PixmapRef GrabPixmap(int x, int y, int w, int h) {
  if (!DisplayOpen()) return nullptr;
  auto p = CreatePixmap(w, h);
  if (!p || !ReadBackBuffer(x, y, w, h, *p)) return nullptr;
  return p;
}

PixmapRef LockImage(const ImageRef& img, int frame, bool, bool) {
  if (!img || frame < 0 || frame >= int(img->frames.size())) return nullptr;
  return img->frames[size_t(frame)];
}

void UnlockImage(const ImageRef& img, int frame) {
  if (!img) return;
  MarkDirty(*img, frame);
}

}  // namespace platform
