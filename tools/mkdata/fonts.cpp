// Fonts: seag.ttf and serious.ttf become archive members (seag.ttf with the same bytes that are
// compiled into the program); all three game fonts must cover ISO 8859-1.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>

#include "tools/mkdata/draw.h"
#include "tools/mkdata/generator.h"

namespace {

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw mkdata::Error(path + ": cannot read the font file");
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Fails when the font lacks a printable Latin-1 character (the message table and name entry use them).
void checkLatin1(const std::string& path, const std::string& role) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) throw mkdata::Error("FreeType could not start");
  FT_Face face;
  if (FT_New_Face(lib, path.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    throw mkdata::Error(path + ": not a font FreeType can open");
  }
  std::string missing;
  for (unsigned c = 0x20; c <= 0xFF; ++c) {
    if (c >= 0x7F && c < 0xA0) continue;  // control codes
    if (c == 0xAD) continue;              // soft hyphen has no glyph of its own
    if (FT_Get_Char_Index(face, c) == 0) {
      char buf[8];
      std::snprintf(buf, sizeof buf, " U+%02X", c);
      missing += buf;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (!missing.empty()) throw mkdata::Error(path + " (" + role + ") lacks Latin-1 characters:" + missing);
}

}  // namespace

MKDATA_GENERATOR(fonts, 0) {
  using mkdata::draw::Font;
  using mkdata::draw::fontPath;
  checkLatin1(fontPath(Font::Wonton), "wonton");
  checkLatin1(fontPath(Font::Seag), "seag");
  checkLatin1(fontPath(Font::Serious), "serious");
  ctx.add("data/fonts/seag.ttf", readAll(fontPath(Font::Seag)));
  ctx.add("data/fonts/serious.ttf", readAll(fontPath(Font::Serious)));
}
