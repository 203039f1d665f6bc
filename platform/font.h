// Image fonts from TrueType (FreeType) and text drawing in the current font.
#pragma once
#include <string>
#include <vector>
#include "platform/types.h"

namespace platform {

enum FontStyle : int { BOLDFONT = 1, ITALICFONT = 2, SMOOTHFONT = 4 };

struct Glyph {
  float advance = 0;       // pixels at the glyph's size, unrounded (the face's own advance)
  ImageRef image;          // null for a blank glyph (space); white pixels, alpha = coverage
  int xOffset = 0;         // columns from the pen to the image's left column
  int yOffset = 0;         // rows from the top of the line to the image's top row
  int rise = 0;            // rows from the image's top row down to the baseline
};

class ImageFont {
 public:
  virtual ~ImageFont() = default;
  int size = 0;
  int lineHeight = 0;
  int ascent = 0;          // rows from the top of the line to the baseline
  // Text that would be drawn smaller than minPixels (size times the text scale) is drawn at
  // minPixels on the same baseline: display faces that do not read when small.
  float minPixels = 0;
  virtual GlyphRef glyph(int code) = 0;   // null when the face has no glyph for it
  // True when the face renders glyphs at any size (glyphAt); else its glyphs are drawn scaled.
  virtual bool sizable() const { return false; }
  // The glyph rendered at size x sx across and size x sy down, for text drawn at a scale.
  virtual GlyphRef glyphAt(int, float, float) { return nullptr; }
  // Kerning between two codes at the face's size, pixels.
  virtual float kerning(int, int) { return 0; }
};

// One glyph of a laid-out line: its image's top-left corner on the display, in whole pixels.
struct PlacedGlyph {
  GlyphRef glyph;
  int x = 0, y = 0;
};

// A line laid out with the face's own advances and kerning in 64ths of a pixel: every glyph image
// starts on a whole pixel, and the pen is rounded only where a glyph is placed, so the gaps between
// letters keep their design within a pixel. width is the pen's travel in display pixels.
struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;
  bool sized = false;   // glyphs rendered at the drawn size (else the face's glyphs, to be scaled)
};

// The line text in font with its top-left at (x, y) on the display, drawn at text scale (sx, sy).
TextLayout LayOutText(const FontRef& font, const std::string& text, float x, float y, float sx, float sy);

FontRef LoadImageFont(const std::string& url, int size, int style = SMOOTHFONT);
void SetImageFont(const FontRef& font);   // null selects the built-in default font
FontRef GetImageFont();                   // the current font (never null: the default when unset)
// Lets go of the default font (its face is read again when next used); a reference kept to it
// elsewhere keeps it until dropped.
void ReleaseDefaultFont();
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
GlyphRef FontGlyph(const FontRef& font, int code);
// The smallest size in pixels at which text in font is drawn (see ImageFont::minPixels).
void SetMinTextPixels(const FontRef& font, float minPixels);

}  // namespace platform
