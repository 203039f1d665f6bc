// Frame capture and pixel checks of the harness.
#include "platform/image.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

namespace harness {

// Saves the session's current frame as a PNG and compares single pixels with an expected colour,
// leaving alpha out of the comparison.
bool Session::saveFrame(const std::string& path) const {
  platform::PixmapRef p = frame();
  if (!p) return false;
  std::vector<uint8_t> rgba(static_cast<size_t>(p->width) * p->height * 4);
  for (int y = 0; y < p->height; ++y) {
    const uint8_t* row = p->row(y);
    std::copy(row, row + p->width * 4, rgba.begin() + static_cast<ptrdiff_t>(y) * p->width * 4);
  }
  return WritePNG(path, p->width, p->height, rgba);
}

uint32_t PixelRGB(const platform::PixmapRef& p, int x, int y) {
  if (!p || x < 0 || y < 0 || x >= p->width || y >= p->height) return 0;
  const uint8_t* px = p->row(y) + x * 4;
  // Bytes 0x12, 0x34, 0x56 in memory give 0x123456.
  return static_cast<uint32_t>(px[0]) << 16 | static_cast<uint32_t>(px[1]) << 8 | px[2];
}

bool PixelNear(const platform::PixmapRef& p, int x, int y, uint32_t rgb, int tol) {
  // PixelRGB answers 0 outside the picture, the same as black, so the bounds are tested here
  // before its value is used.
  if (!p || x < 0 || y < 0 || x >= p->width || y >= p->height) return false;
  uint32_t got = PixelRGB(p, x, y);
  for (int shift = 0; shift <= 16; shift += 8) {
    int a = static_cast<int>((got >> shift) & 255), b = static_cast<int>((rgb >> shift) & 255);
    // The tolerance holds per channel: with tol 2, 100 against 102 passes and 103 does not.
    if (a - b > tol || b - a > tol) return false;
  }
  return true;
}

}  // namespace harness
