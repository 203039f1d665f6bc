// Image fonts: a TrueType face rendered by FreeType at one pixel size into white glyph images
// whose alpha is the coverage, and text drawn glyph by glyph through the image path.
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/sdl_backend.h"
#include "platform/stream.h"

namespace platform {
namespace detail {

namespace {

FT_Library Library() {
  static FT_Library lib = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  return lib;
}

int Ceil26(FT_Pos v) { return int((v + 63) >> 6); }

class TrueTypeFont : public ImageFont {
 public:
  ~TrueTypeFont() override {
    if (face_) FT_Done_Face(face_);
  }

  bool open(std::vector<uint8_t> bytes, int px, bool smooth) {
    FT_Library lib = Library();
    if (!lib || bytes.empty() || px <= 0 || px > 2048) return false;
    bytes_ = std::move(bytes);
    if (FT_New_Memory_Face(lib, bytes_.data(), FT_Long(bytes_.size()), 0, &face_) != 0) {
      face_ = nullptr;
      return false;
    }
    if (FT_Set_Pixel_Sizes(face_, 0, FT_UInt(px)) != 0) return false;
    FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
    smooth_ = smooth;
    size = px;
    // One metric set for the line: top = ascender, height = the face's line spacing.
    ascender_ = Ceil26(face_->size->metrics.ascender);
    lineHeight = Ceil26(face_->size->metrics.height);
    if (lineHeight <= 0) lineHeight = px;
    return true;
  }

  GlyphRef glyph(int code) override {
    auto it = cache_.find(code);
    if (it != cache_.end()) return it->second;
    GlyphRef g = render(code);
    cache_[code] = g;
    return g;
  }

 private:
  GlyphRef render(int code) {
    if (code < 0) return nullptr;
    FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(code));
    if (index == 0) return nullptr;
    FT_Int32 load = FT_LOAD_RENDER | (smooth_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face_, index, load) != 0) return nullptr;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, smooth_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
      return nullptr;
    auto g = std::make_shared<Glyph>();
    g->advance = float(slot->advance.x) / 64.0f;
    g->xOffset = slot->bitmap_left;
    g->yOffset = ascender_ - slot->bitmap_top;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width > 0 && bm.rows > 0) {
      g->image = CreateImage(int(bm.width), int(bm.rows), 1, smooth_ ? FILTEREDIMAGE : 0);
      if (g->image) {
        g->image->handleX = g->image->handleY = 0;
        Pixmap& p = *g->image->frames[0];
        for (unsigned y = 0; y < bm.rows; ++y) {
          const unsigned char* src = bm.buffer + int64_t(y) * bm.pitch;
          uint8_t* dst = p.row(int(y));
          for (unsigned x = 0; x < bm.width; ++x) {
            uint8_t cov;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
              cov = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
              cov = src[x];
            else
              cov = 255;
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = cov;
          }
        }
      }
    }
    return g;
  }

  std::vector<uint8_t> bytes_;  // FreeType reads the face from here for its whole life
  FT_Face face_ = nullptr;
  bool smooth_ = true;
  int ascender_ = 0;
  std::map<int, GlyphRef> cache_;
};

// The fall-back default font when no system face can be read: hollow boxes for printable codes.
class BoxFont : public ImageFont {
 public:
  BoxFont() {
    size = 12;
    lineHeight = 14;
    box_ = CreateImage(7, 10, 1, 0);
    if (box_) {
      box_->handleX = box_->handleY = 0;
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 7; ++x)
          if (x == 0 || y == 0 || x == 6 || y == 9) WritePixel(box_->frames[0], x, y, 0xFFFFFFFFu);
    }
  }
  GlyphRef glyph(int code) override {
    if (code < 32 || code == 127) return nullptr;
    auto g = std::make_shared<Glyph>();
    g->advance = 9;
    g->xOffset = 1;
    g->yOffset = 2;
    if (code != 32 && code != 160) g->image = box_;
    return g;
  }

 private:
  ImageRef box_;
};

FontRef MakeDefaultFont() {
  const char* paths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         "/usr/share/fonts/TTF/DejaVuSans.ttf"};
  for (const char* path : paths) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto f = std::make_shared<TrueTypeFont>();
    if (f->open(std::move(bytes), 16, true)) return f;
  }
  return std::make_shared<BoxFont>();
}

FontRef DefaultFont() {
  static FontRef def = MakeDefaultFont();
  return def;
}

FontRef Current() { return S().font ? S().font : DefaultFont(); }

}  // namespace

}  // namespace detail

using namespace detail;

FontRef LoadImageFont(const std::string& url, int size, int style) {
  try {
    std::vector<uint8_t> bytes;
    if (!LoadBytes(url, bytes)) return nullptr;
    auto f = std::make_shared<TrueTypeFont>();
    if (!f->open(std::move(bytes), size, (style & SMOOTHFONT) != 0)) return nullptr;
    return f;
  } catch (...) {
    return nullptr;
  }
}

void SetImageFont(const FontRef& font) { S().font = font; }

FontRef GetImageFont() { return Current(); }

void DrawText(const std::string& text, float x, float y) {
  LogDraw("text", nullptr, 0, x, y, text);
  if (!DisplayOpen() || text.empty()) return;
  FontRef font = Current();
  DrawState& s = S();
  float ax = x + s.originX, ay = y + s.originY;
  double rad = double(s.rotation) * M_PI / 180.0;
  float c = float(std::cos(rad)), sn = float(std::sin(rad));
  float pen = 0;
  for (unsigned char ch : text) {
    GlyphRef g = font->glyph(int(ch));
    if (!g) continue;
    if (g->image) {
      // The glyph's top-left corner in text space, scaled and turned about the text's anchor.
      float lx = (pen + float(g->xOffset)) * s.sx, ly = float(g->yOffset) * s.sy;
      float px = ax + lx * c - ly * sn, py = ay + lx * sn + ly * c;
      float w = float(g->image->width), h = float(g->image->height);
      DrawFramePart(g->image, 0, 0, 0, w, h, 0, 0, w, h, px, py);
    }
    pen += g->advance;
  }
}

int TextWidth(const std::string& text) {
  FontRef font = Current();
  int w = 0;
  for (unsigned char ch : text) {
    GlyphRef g = font->glyph(int(ch));
    if (g) w = int(float(w) + g->advance);
  }
  return w;
}

int TextHeight(const std::string&) { return Current()->lineHeight; }

GlyphRef FontGlyph(const FontRef& font, int code) { return font ? font->glyph(code) : nullptr; }

}  // namespace platform
