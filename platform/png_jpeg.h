// Picture decoders and the PNG writer behind LoadImage, LoadPixmap and SavePixmapPNG (internal).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/image.h"

namespace platform::detail {

// A PNG (any colour type and depth) or a JPEG as 8-bit RGBA; null when neither decoder accepts it.
// The pixmap's ownAlpha tells whether the picture carried alpha (alpha channel or tRNS).
PixmapRef DecodePicture(const std::vector<uint8_t>& bytes);
// A PNG read from an open file as it arrives, decoded as DecodePicture decodes it.
PixmapRef DecodePngFile(std::FILE* f);
bool EncodePng(const Pixmap& p, const std::string& path);

}  // namespace platform::detail
