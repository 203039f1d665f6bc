// Images (drawable, with frames, keeping their pixels across displays) and pixmaps (pixel buffers).
#pragma once
#include <string>
#include "platform/types.h"

namespace platform {

enum ImageFlags : int { MASKEDIMAGE = 1, FILTEREDIMAGE = 2, MIPMAPPEDIMAGE = 4, DYNAMICIMAGE = 8 };
enum PixFormat : int { PF_RGBA8888 = 6 };

// Counts the bytes of live pixel buffers (platform/memstats.h).
struct PixelTally {
  explicit PixelTally(size_t n);
  PixelTally(const PixelTally& o) : PixelTally(o.n) {}
  PixelTally& operator=(const PixelTally&) { return *this; }   // a buffer keeps its own size
  ~PixelTally();
  size_t n;
};

// Pixel buffer with R, G, B, A bytes in memory; the API speaks ARGB integers.
class Pixmap {
 public:
  Pixmap(int w, int h);
  int width = 0, height = 0;
  int pitch = 0;                     // bytes per row
  std::vector<uint8_t> pixels;       // RGBA
  bool ownAlpha = true;              // decoded picture carried its own alpha
  PixelTally tally;
  uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * pitch; }
  const uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * pitch; }
};

class Image {
 public:
  virtual ~Image() = default;
  int width = 0, height = 0;         // frame size
  float handleX = 0, handleY = 0;
  int flags = 3;
  std::vector<PixmapRef> frames;     // pixels of every frame (kept for re-created displays)
  // Back-end state (textures per frame, re-made when pixels change or the display is re-created).
  std::shared_ptr<void> backend;
};

PixmapRef CreatePixmap(int w, int h, int format = PF_RGBA8888, int align = 4);
PixmapRef LoadPixmap(const std::string& url);  // PNG or JPEG; null on failure
void ClearPixels(const PixmapRef& p, uint32_t argb);
void Paste(const PixmapRef& dest, const PixmapRef& src, int x, int y);
void WritePixel(const PixmapRef& p, int x, int y, uint32_t argb);
uint32_t ReadPixelARGB(const PixmapRef& p, int x, int y);
bool SavePixmapPNG(const PixmapRef& p, const std::string& path);

ImageRef LoadImage(const std::string& url, int flags = -1);
ImageRef LoadImage(const PixmapRef& pixmap, int flags = -1);
ImageRef LoadAnimImage(const std::string& url, int cellW, int cellH, int first, int count, int flags = -1);
ImageRef CreateImage(int w, int h, int frames = 1, int flags = -1);
int ImageWidth(const ImageRef& img);
int ImageHeight(const ImageRef& img);
int ImageFrames(const ImageRef& img);
void SetImageHandle(const ImageRef& img, float hx, float hy);
void MidHandleImage(const ImageRef& img);
void AutoMidHandle(bool on);
void DrawImage(const ImageRef& img, float x, float y, int frame = 0);
void DrawImagePart(const ImageRef& img, float x, float y, float sx, float sy, float sw, float sh,
                   float dw, float dh, int frame = 0);
void GrabImage(const ImageRef& img, int x, int y, int frame = 0);
PixmapRef GrabPixmap(int x, int y, int w, int h);
PixmapRef LockImage(const ImageRef& img, int frame = 0, bool read = true, bool write = true);
void UnlockImage(const ImageRef& img, int frame = 0);
// Lets go of the copies the display made of every image's pixels; each is made again, the same,
// when its image is next drawn (a screen that starts frees those of pictures it does not draw).
void DropImageTextures();

}  // namespace platform
