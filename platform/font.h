// Image fonts from TrueType (FreeType) and text drawing in the current font.
#pragma once
#include <string>
#include "platform/types.h"

namespace platform {

enum FontStyle : int { BOLDFONT = 1, ITALICFONT = 2, SMOOTHFONT = 4 };

struct Glyph {
  float advance = 0;
  ImageRef image;          // null for a blank glyph (space); white pixels, alpha = coverage
  int xOffset = 0;
  int yOffset = 0;         // rows from the top of the line to the image's top row
};

class ImageFont {
 public:
  virtual ~ImageFont() = default;
  int size = 0;
  int lineHeight = 0;
  virtual GlyphRef glyph(int code) = 0;   // null when the face has no glyph for it
};

FontRef LoadImageFont(const std::string& url, int size, int style = SMOOTHFONT);
void SetImageFont(const FontRef& font);   // null selects the built-in default font
FontRef GetImageFont();                   // the current font (never null: the default when unset)
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
GlyphRef FontGlyph(const FontRef& font, int code);

}  // namespace platform
