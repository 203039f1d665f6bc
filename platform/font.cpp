// Image fonts: a TrueType face rendered by FreeType at one pixel size into white glyph images
// whose alpha is the coverage, and text drawn glyph by glyph through the image path.
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <array>
#include <map>
#include <unordered_map>

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/sdl_backend.h"
#include "platform/stream.h"
#include "platform/streamimpl.h"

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

// The whole pixel nearest a pen position in 64ths of a pixel (halves go right).
int Pixel26(int64_t v) { return int((v + 32) >> 6); }

int64_t To26(double px) { return int64_t(std::llround(px * 64.0)); }

// A size the face has been rendered at besides its own: its glyphs, and when it was last used.
struct SizedGlyphs {
  FT_F26Dot6 w = 0, h = 0;
  uint64_t lastUse = 0;
  std::map<int, GlyphRef> glyphs;
};

// The narrowest space, in ems.
constexpr double kMinSpaceEm = 0.25;

// Sizes kept per face: a text shown at a few scales keeps its glyphs; a zoom renders afresh.
constexpr size_t kKeptSizes = 8;

// The largest face size, in pixels, a font is opened at.
constexpr int kMaxFontPixels = 2048;

class TrueTypeFont : public ImageFont {
 public:
  ~TrueTypeFont() override {
    if (face_) FT_Done_Face(face_);
  }

  bool open(std::vector<uint8_t> bytes, int px, bool smooth) {
    FT_Library lib = Library();
    if (!lib || bytes.empty() || px <= 0 || px > kMaxFontPixels) return false;
    bytes_ = std::move(bytes);
    if (FT_New_Memory_Face(lib, bytes_.data(), FT_Long(bytes_.size()), 0, &face_) != 0) {
      face_ = nullptr;
      return false;
    }
    if (FT_Set_Pixel_Sizes(face_, 0, FT_UInt(px)) != 0) return false;
    FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
    smooth_ = smooth;
    size = px;
    setW_ = setH_ = FT_F26Dot6(px) * 64;
    // One metric set for the line: top = ascender, height = the face's line spacing.
    ascender_ = Ceil26(face_->size->metrics.ascender);
    ascent = ascender_;
    lineHeight = Ceil26(face_->size->metrics.height);
    if (lineHeight <= 0) lineHeight = px;
    return true;
  }

  GlyphRef glyph(int code) override {
    // Texts are laid out every frame: the one-byte codes are found without a search.
    const bool plain = code >= 0 && code < 256;
    if (plain && plainKnown_[size_t(code)]) return plain_[size_t(code)];
    auto it = cache_.find(code);
    GlyphRef g = it != cache_.end() ? it->second : render(code, FT_F26Dot6(size) * 64, FT_F26Dot6(size) * 64);
    if (it == cache_.end()) cache_[code] = g;
    if (plain) plain_[size_t(code)] = g, plainKnown_[size_t(code)] = true;
    return g;
  }

  bool sizable() const override { return true; }

  GlyphRef glyphAt(int code, float sx, float sy) override {
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return nullptr;
    const double base = double(size) * 64.0;
    const FT_F26Dot6 w = FT_F26Dot6(std::llround(base * sx)), h = FT_F26Dot6(std::llround(base * sy));
    if (w == FT_F26Dot6(size) * 64 && h == w) return glyph(code);
    if (w < 16 || h < 16 || w > 2048 * 64 || h > 2048 * 64) return nullptr;  // under a quarter pixel, or huge
    SizedGlyphs& sized = sizedFor(w, h);
    auto it = sized.glyphs.find(code);
    if (it != sized.glyphs.end()) return it->second;
    GlyphRef g = render(code, w, h);
    sized.glyphs[code] = g;
    return g;
  }

  float kerning(int left, int right) override {
    if (!FT_HAS_KERNING(face_) || left < 0 || right < 0) return 0;
    const uint64_t pair = uint64_t(uint32_t(left)) << 32 | uint32_t(right);
    auto known = kerns_.find(pair);
    if (known != kerns_.end()) return known->second;
    return kerns_[pair] = faceKerning(left, right);
  }

 private:
  float faceKerning(int left, int right) {
    FT_UInt a = FT_Get_Char_Index(face_, FT_ULong(left)), b = FT_Get_Char_Index(face_, FT_ULong(right));
    if (a == 0 || b == 0) return 0;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face_, a, b, FT_KERNING_UNSCALED, &k) != 0 || k.x == 0) return 0;
    return float(double(k.x) * double(size) / double(face_->units_per_EM));
  }

  SizedGlyphs& sizedFor(FT_F26Dot6 w, FT_F26Dot6 h) {
    ++clock_;
    for (SizedGlyphs& s : sizes_)
      if (s.w == w && s.h == h) {
        s.lastUse = clock_;
        return s;
      }
    if (sizes_.size() >= kKeptSizes) {
      auto oldest = sizes_.begin();
      for (auto it = sizes_.begin(); it != sizes_.end(); ++it)
        if (it->lastUse < oldest->lastUse) oldest = it;
      sizes_.erase(oldest);
    }
    sizes_.push_back(SizedGlyphs{w, h, clock_, {}});
    return sizes_.back();
  }

  bool setSize(FT_F26Dot6 w, FT_F26Dot6 h) {
    if (w == setW_ && h == setH_) return true;
    if (FT_Set_Char_Size(face_, w, h, 72, 72) != 0) return false;
    setW_ = w;
    setH_ = h;
    return true;
  }

  // The glyph rendered at w x h (64ths of a pixel), hinted by the face for a pen on a whole pixel.
  GlyphRef render(int code, FT_F26Dot6 w, FT_F26Dot6 h) {
    if (code < 0) return nullptr;
    FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(code));
    if (index == 0) return nullptr;
    if (!setSize(w, h)) return nullptr;
    FT_Int32 load = FT_LOAD_RENDER | (smooth_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face_, index, load) != 0) return nullptr;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, smooth_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
      return nullptr;
    auto g = std::make_shared<Glyph>();
    // The unhinted advance (16.16): the layout keeps the face's spacing, not a rounded one.
    g->advance = float(double(slot->linearHoriAdvance) / 65536.0);
    // A word gap reads as one only from about a quarter of an em (some display faces have less).
    if (code == ' ' || code == 0xA0) g->advance = std::max(g->advance, float(double(w) / 64.0 * kMinSpaceEm));
    g->xOffset = slot->bitmap_left;
    g->rise = slot->bitmap_top;
    g->yOffset = Ceil26(face_->size->metrics.ascender) - slot->bitmap_top;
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
  FT_F26Dot6 setW_ = 0, setH_ = 0;   // the size the face is set to now
  std::map<int, GlyphRef> cache_;
  std::array<GlyphRef, 256> plain_;          // cache_'s entries for the one-byte codes
  std::array<bool, 256> plainKnown_{};
  std::unordered_map<uint64_t, float> kerns_;   // the face's kerning per pair of codes
  std::vector<SizedGlyphs> sizes_;
  uint64_t clock_ = 0;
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

FontRef& DefaultFontHeld() {
  static FontRef def;
  return def;
}

FontRef DefaultFont() {
  FontRef& def = DefaultFontHeld();
  if (!def) def = MakeDefaultFont();
  return def;
}

FontRef Current() { return S().font ? S().font : DefaultFont(); }

}  // namespace

}  // namespace detail

using namespace detail;

// A font file that is there but does not read, or is no font, is said once, and so is one missing
// from the archive that should hold it: the text then comes out in the default font.
FontRef LoadImageFont(const std::string& url, int size, int style) {
  if (size <= 0 || size > kMaxFontPixels) return nullptr;   // no face takes such a size
  const char* const instead = "its text is drawn in the default font";
  FontRef font;
  bool read = false;
  {
    LoadScope loading;
    try {
      std::vector<uint8_t> bytes;
      read = LoadBytes(url, bytes);
      auto f = std::make_shared<TrueTypeFont>();
      if (read && f->open(std::move(bytes), size, (style & SMOOTHFONT) != 0)) font = f;
    } catch (...) {
      font = nullptr;
    }
  }
  ArchiveCheckpoint();
  if (!font && !read) ReportMissingMember(url, instead);
  if (!font) ReportUnusableFile(url, instead);
  return font;
}

void SetImageFont(const FontRef& font) { S().font = font; }

void ReleaseDefaultFont() {
  FontRef& def = DefaultFontHeld();
  if (S().font == def) S().font = nullptr;   // the current font stays the default, read again when used
  def.reset();
}

FontRef GetImageFont() { return Current(); }

TextLayout LayOutText(const FontRef& font, const std::string& text, float x, float y, float sx, float sy) {
  TextLayout line;
  if (!font || text.empty()) return line;
  // A display face drawn too small to read is drawn at its smallest readable size instead.
  ImageFont* face = font.get();
  float kx = sx, ky = sy;
  if (font->minPixels > 0 && sy > 0 && float(font->size) * sy < font->minPixels) {
    const float up = font->minPixels / (float(font->size) * sy);
    kx = sx * up;
    ky = sy * up;
  }
  line.sized = face->sizable() && sx > 0 && sy > 0 && std::isfinite(kx) && std::isfinite(ky);
  line.glyphs.reserve(text.size());   // at most a glyph a character: no growing on the way
  const int64_t start = To26(double(x));
  int64_t pen = start;
  const int baseline = Pixel26(To26(double(y) + double(font->ascent) * double(sy)));
  int prev = -1;
  for (unsigned char ch : text) {
    GlyphRef g = face->glyph(int(ch));
    if (!g) continue;
    if (prev >= 0) pen += To26(double(face->kerning(prev, int(ch))) * double(kx));
    prev = int(ch);
    if (line.sized) {
      GlyphRef drawn = face->glyphAt(int(ch), kx, ky);   // null only for sizes FreeType cannot take
      if (drawn && drawn->image)
        line.glyphs.push_back({drawn, Pixel26(pen) + drawn->xOffset, baseline - drawn->rise});
    } else if (g->image) {
      // Drawn scaled: the glyph's corner where the scale puts it.
      const double gx = double(pen) / 64.0 + double(g->xOffset) * double(kx);
      const double gy = double(y) + double(g->yOffset) * double(ky);
      line.glyphs.push_back({g, int(std::floor(gx)), int(std::floor(gy))});
    }
    pen += To26(double(g->advance) * double(kx));
  }
  line.width = float(double(pen - start) / 64.0);
  return line;
}

void DrawText(const std::string& text, float x, float y) {
  LogDraw("text", nullptr, 0, x, y, text);
  if (!DisplayOpen() || text.empty()) return;
  FontRef font = Current();
  DrawState& s = S();
  float ax = x + s.originX, ay = y + s.originY;
  if (RotationIsZero(s.rotation) && s.sx > 0 && s.sy > 0) {
    TextLayout line = LayOutText(font, text, ax, ay, s.sx, s.sy);
    if (line.sized) {
      // Glyphs rendered at the drawn size go onto whole pixels as they are: no resampling.
      struct KeepScale {
        DrawState& s;
        float sx, sy;
        ~KeepScale() { s.sx = sx, s.sy = sy; }
      } keep{s, s.sx, s.sy};
      s.sx = s.sy = 1;
      for (const PlacedGlyph& p : line.glyphs) {
        const float w = float(p.glyph->image->width), h = float(p.glyph->image->height);
        DrawFramePart(p.glyph->image, 0, 0, 0, w, h, 0, 0, w, h, float(p.x), float(p.y));
      }
      return;
    }
  }
  // A turned text, or a face that renders only its own size: its glyphs scaled and turned.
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
  return int(std::lround(LayOutText(Current(), text, 0, 0, 1, 1).width));
}

int TextHeight(const std::string&) { return Current()->lineHeight; }

GlyphRef FontGlyph(const FontRef& font, int code) { return font ? font->glyph(code) : nullptr; }

void SetMinTextPixels(const FontRef& font, float minPixels) {
  if (font) font->minPixels = minPixels > 0 ? minPixels : 0;
}

}  // namespace platform
