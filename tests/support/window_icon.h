// The window's icon as the desktop reads it: _NET_WM_ICON's cardinals (for each picture its width,
// its height, then its pixels as ARGB, row by row from the top) split into pictures, and the icon's
// PNG files decoded the same way by libpng itself, apart from the game's own picture reader, so that
// the two can be compared pixel for pixel.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

struct IconPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;   // width * height, row by row from the top
  uint32_t at(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

// The pictures of a _NET_WM_ICON property; a tail too short for the size it gives ends the list
// with a picture of no pixels (so that it never compares equal).
inline std::vector<IconPicture> IconPictures(const std::vector<uint32_t>& cardinals) {
  std::vector<IconPicture> out;
  for (size_t at = 0; at + 2 <= cardinals.size();) {
    IconPicture p;
    p.width = int(cardinals[at]);
    p.height = int(cardinals[at + 1]);
    at += 2;
    const size_t n = size_t(p.width) * size_t(p.height);
    if (n > cardinals.size() - at) {
      out.push_back(IconPicture{p.width, p.height, {}});
      break;
    }
    p.argb.assign(cardinals.begin() + long(at), cardinals.begin() + long(at + n));
    at += n;
    out.push_back(std::move(p));
  }
  return out;
}

// A PNG file's pixels as ARGB numbers; a picture of no size when libpng cannot read it.
inline IconPicture DecodePngArgb(const std::string& bytes) {
  IconPicture out;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return out;
  img.format = PNG_FORMAT_ARGB;
  std::vector<uint8_t> raw(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, raw.data(), 0, nullptr)) {
    png_image_free(&img);
    return out;
  }
  out.width = int(img.width);
  out.height = int(img.height);
  out.argb.resize(size_t(out.width) * size_t(out.height));
  for (size_t i = 0; i < out.argb.size(); ++i) {
    const uint8_t* q = raw.data() + i * 4;
    out.argb[i] = uint32_t(q[0]) << 24 | uint32_t(q[1]) << 16 | uint32_t(q[2]) << 8 | q[3];
  }
  return out;
}

// Where two pictures first differ, in words ("" when they are the same).
inline std::string IconDifference(const IconPicture& got, const IconPicture& want) {
  if (got.width != want.width || got.height != want.height || got.argb.size() != want.argb.size())
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " (" +
           std::to_string(got.argb.size()) + " pixels), not " + std::to_string(want.width) + "x" +
           std::to_string(want.height);
  int differ = 0;
  size_t first = 0;
  for (size_t i = 0; i < got.argb.size(); ++i)
    if (got.argb[i] != want.argb[i] && differ++ == 0) first = i;
  if (differ == 0) return "";
  char hex[64];
  std::snprintf(hex, sizeof hex, "0x%08x, not 0x%08x", unsigned(got.argb[first]), unsigned(want.argb[first]));
  return std::to_string(differ) + " pixels differ, the first at (" + std::to_string(first % size_t(want.width)) +
         "," + std::to_string(first / size_t(want.width)) + "): " + hex;
}

}  // namespace testsupport
