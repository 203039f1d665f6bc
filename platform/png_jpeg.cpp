// PNG and JPEG decoding into RGBA pixmaps, and PNG writing.
#include "platform/png_jpeg.h"

#include <png.h>
#include <stdio.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace platform::detail {

namespace {

// Pictures beyond this are refused rather than allocated (a damaged header can claim anything).
constexpr int64_t kMaxPixels = int64_t(1) << 26;
constexpr int kMaxSide = 32768;

bool SaneSize(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels; }

// The rest of a PNG decode once its header has been read into img.
PixmapRef FinishPng(png_image& img) {
  if (!SaneSize(img.width, img.height)) {
    png_image_free(&img);
    return nullptr;
  }
  // Palette, grey and 16-bit pictures and tRNS all come out as 8-bit RGBA.
  bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  img.format = PNG_FORMAT_RGBA;
  auto pix = std::make_shared<Pixmap>(int(img.width), int(img.height));
  if (!png_image_finish_read(&img, nullptr, pix->pixels.data(), pix->pitch, nullptr)) {
    png_image_free(&img);
    return nullptr;
  }
  pix->ownAlpha = alpha;
  return pix;
}

PixmapRef DecodePng(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return nullptr;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return nullptr;
  return FinishPng(img);
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegFail(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

// Warnings are not printed but counted: libjpeg warns where the data ends early or is corrupt, and
// then fills what it cannot decode with grey, so a picture that drew a warning is damaged.
void JpegSilence(j_common_ptr cinfo, int level) {
  if (level < 0) ++cinfo->err->num_warnings;
}

// Plain C state only between setjmp and longjmp: nothing with a destructor lives in here.
bool DecodeJpegInto(const std::vector<uint8_t>& bytes, Pixmap** out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  Pixmap* volatile pix = nullptr;
  unsigned char* volatile line = nullptr;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  err.mgr.emit_message = JpegSilence;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    delete pix;
    delete[] line;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !SaneSize(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  pix = new Pixmap(int(cinfo.output_width), int(cinfo.output_height));
  line = new unsigned char[size_t(cinfo.output_width) * 3];
  while (cinfo.output_scanline < cinfo.output_height) {
    int y = int(cinfo.output_scanline);
    JSAMPROW rows[1] = {line};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1 || err.mgr.num_warnings > 0) break;
    uint8_t* d = pix->row(y);
    for (unsigned x = 0; x < cinfo.output_width; ++x) {
      d[x * 4 + 0] = line[x * 3 + 0];
      d[x * 4 + 1] = line[x * 3 + 1];
      d[x * 4 + 2] = line[x * 3 + 2];
      d[x * 4 + 3] = 255;
    }
  }
  delete[] line;
  line = nullptr;
  const bool whole = cinfo.output_scanline == cinfo.output_height && err.mgr.num_warnings == 0;
  if (whole) jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  if (!whole || err.mgr.num_warnings > 0) {
    delete pix;
    return false;
  }
  pix->ownAlpha = false;
  *out = pix;
  return true;
}

}  // namespace

PixmapRef DecodePicture(const std::vector<uint8_t>& bytes) {
  if (auto p = DecodePng(bytes)) return p;
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) return nullptr;
  Pixmap* raw = nullptr;
  if (!DecodeJpegInto(bytes, &raw)) return nullptr;
  return PixmapRef(raw);
}

PixmapRef DecodePngFile(std::FILE* f) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&img, f)) return nullptr;
  return FinishPng(img);
}

bool EncodePng(const Pixmap& p, const std::string& path) {
  if (p.width <= 0 || p.height <= 0) return false;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(p.width);
  img.height = png_uint_32(p.height);
  img.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&img, path.c_str(), 0, p.pixels.data(), p.pitch, nullptr) != 0;
}

}  // namespace platform::detail
