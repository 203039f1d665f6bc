// Drawing and text helpers: line breaking of word-wrapped text, the measuring text, clamping,
// clipping of image areas, the gradient bake of a text, and the text-entry character reader.
#include <cmath>
#include <gtest/gtest.h>
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/testhooks.h"
#include "shell/drawhelpers.h"
#include "shell/textentry.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

// Every character 10 pixels wide, as the fit test of a 10-pixel font.
std::vector<std::string> Wrap(const std::string& text, float width) {
  return WrapTextArea(text, [width](const std::string& s) { return 10.0f * fixString(s).size() <= width; });
}

TEST(RecordsText, WrapTextAreaBreaksAtBarsAndWidth) {
  using Lines = std::vector<std::string>;
  const struct { const char* text; float width; Lines lines; } cases[] = {
      {"one|two", 500, {"one", "two"}},
      {"one||two", 500, {"one", "", "two"}},
      {"one |two", 500, {"one ", "two"}},
      {"|one", 500, {"", "one"}},
      {"one two three", 500, {"one two three"}},
      {"one two three", 80, {"one two ", "three"}},
      {"one two three", 60, {"one ", "two ", "three"}},
      {"enormousword", 50, {"enormousword"}},
      {"enormousword and", 50, {"", "enormousword ", "and"}},
      {"a bc|d e", 500, {"a bc", "d e"}},
      {"", 100, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Wrap(c.text, c.width), c.lines);
  }
}

TEST(RecordsText, WrapMeasuresTheTrimmedTextButKeepsTheBlanks) {
  // Measured without its outer blanks, the line fits; it is drawn with them.
  EXPECT_EQ(Wrap("  ab  ", 20), std::vector<std::string>{"  ab  "});
}

TEST(RecordsText, DrawTextAreaLeavesTheDesignScale) {
  const float xs = bv::video::display.XScale, ys = bv::video::display.YScale;
  bv::video::display.XScale = 1.5f;
  bv::video::display.YScale = 1.25f;
  SetScale(3, 3);
  DrawTextArea("some words|here", 0, 0, 100, 50, 20);
  float sx = 0, sy = 0;
  GetScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 1.5f);
  EXPECT_FLOAT_EQ(sy, 1.25f);
  bv::video::display.XScale = xs;
  bv::video::display.YScale = ys;
  SetScale(1, 1);
}

TEST(RecordsText, FixStringFoldsOnlyItsLettersAndTrims) {
  EXPECT_EQ(fixString("  S\xe3o Jo\xe3o \t"), "Sao Joao");
  EXPECT_EQ(fixString("\xe0\xe2\xe9\xeb\xed\xf3\xf5\xf4\xf6\xfa\xfc\xe7\xf1\xc1\xc9\xd4\xd3\xc7\xd1"),
            "aaeeioooouucnAEOOCN");
  EXPECT_EQ(fixString("\xe1gua \xc3\xe8"), "\xe1gua \xc3\xe8");   // acute a, A tilde, e grave stay
}

TEST(RecordsText, Clampf) {
  EXPECT_EQ(clampf(5, 0, 1), 1);
  EXPECT_EQ(clampf(-1, 0, 1), 0);
  EXPECT_EQ(clampf(0.5f, 1, 0), 0);
  EXPECT_EQ(clampf(std::nanf(""), 0.25f, 1), 0.25f);
  EXPECT_EQ(clampf(0.5f, 0, 1), 0.5f);
}

// A 4 x 4 picture whose columns are red, green, blue and white.
ImageRef ColumnImage() {
  ImageRef img = CreateImage(4, 4, 1, 0);
  PixmapRef p = LockImage(img, 0, true, true);
  const uint32_t cols[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) WritePixel(p, x, y, cols[x]);
  UnlockImage(img, 0);
  return img;
}

TEST(RecordsText, DrawImageAreaClipsOnAllFourSides) {
  harness::Session session;
  ASSERT_TRUE(session.openDisplay(64, 64));
  ResetDrawState();
  SetClsColor(0, 0, 0);
  Cls();
  SetBlend(SOLIDBLEND);
  ImageRef img = ColumnImage();
  DrawImageArea(img, 10, 10, -1, -1, 3, 3);   // a column and a row before the picture
  DrawImageArea(img, 20, 20, 2, 2, 5, 5);     // past the right and the bottom
  DrawImageArea(nullptr, 0, 0, 0, 0, 4, 4);
  const PixmapRef f = session.frame();
  EXPECT_EQ(harness::PixelRGB(f, 10, 10), 0x000000u);
  EXPECT_EQ(harness::PixelRGB(f, 11, 10), 0x000000u);
  EXPECT_EQ(harness::PixelRGB(f, 11, 11), 0xFF0000u);
  EXPECT_EQ(harness::PixelRGB(f, 12, 12), 0x00FF00u);
  EXPECT_EQ(harness::PixelRGB(f, 13, 12), 0x000000u);
  EXPECT_EQ(harness::PixelRGB(f, 12, 13), 0x000000u);
  EXPECT_EQ(harness::PixelRGB(f, 20, 20), 0x0000FFu);
  EXPECT_EQ(harness::PixelRGB(f, 21, 21), 0xFFFFFFu);
  EXPECT_EQ(harness::PixelRGB(f, 22, 21), 0x000000u);
  EXPECT_EQ(harness::PixelRGB(f, 21, 22), 0x000000u);
}

// A font of three made-up glyphs: 'A' 3 x 4 opaque at row 1 with advance 4, 'B' 2 x 1 half
// transparent with advance 2.5, 'C' 5 x 2 opaque with advance 3, a blank without an image, and no
// glyph for anything else.
class TinyFont : public ImageFont {
 public:
  TinyFont() { size = 4; lineHeight = 6; }
  GlyphRef glyph(int code) override {
    switch (code) {
      case 'A': return make(3, 4, 0xFF, 4.0f, 1);
      case 'B': return make(2, 1, 0x80, 2.5f, 0);
      case 'C': return make(5, 2, 0xFF, 3.0f, 0);
      case ' ': { auto g = std::make_shared<Glyph>(); g->advance = 2; return g; }
      default: return nullptr;
    }
  }

 private:
  static GlyphRef make(int w, int h, uint32_t alpha, float advance, int yOffset) {
    auto g = std::make_shared<Glyph>();
    g->advance = advance;
    g->yOffset = yOffset;
    g->image = CreateImage(w, h, 1, 0);
    PixmapRef p = LockImage(g->image, 0, true, true);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) WritePixel(p, x, y, (alpha << 24) | 0xFFFFFFu);
    UnlockImage(g->image, 0);
    return g;
  }
};

uint32_t Pixel(const ImageRef& img, int x, int y) { return ReadPixelARGB(LockImage(img, 0, true, false), x, y); }

TEST(RecordsText, GradientBakeShadesEachGlyph) {
  const FontRef font = std::make_shared<TinyFont>();
  const ImageRef img = DrawTextOnPixmap_SFX1("AxB", font, 1, 255, 0, 0, 255, 255, 64);
  ASSERT_TRUE(img);
  EXPECT_EQ(ImageWidth(img), 7);    // the pen's travel 4 + 2.5, rounded up
  EXPECT_EQ(ImageHeight(img), 16);  // line height + 10
  // 'A' rows 1..4 run from red to (255, 255, 64) in integer steps.
  EXPECT_EQ(Pixel(img, 0, 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(img, 2, 2), 0xFFFF5515u);   // 255 * 1 / 3, 64 * 1 / 3
  EXPECT_EQ(Pixel(img, 1, 3), 0xFFFFAA2Au);
  EXPECT_EQ(Pixel(img, 0, 4), 0xFFFFFF40u);
  EXPECT_EQ(Pixel(img, 3, 1), 0u);            // past the glyph's own width
  EXPECT_EQ(Pixel(img, 0, 0), 0u);
  // 'B' is one row high: the top colour, with its own coverage.
  EXPECT_EQ(Pixel(img, 4, 0), 0x80FF0000u);
  EXPECT_EQ(Pixel(img, 5, 0), 0x80FF0000u);
}

TEST(RecordsText, GradientBakeOverTheWholeImageAndOverhangs) {
  const FontRef font = std::make_shared<TinyFont>();
  const ImageRef img = DrawTextOnPixmap_SFX1("A", font, 0, 255, 0, 0, 255, 255, 64);
  ASSERT_TRUE(img);
  EXPECT_EQ(Pixel(img, 0, 1), 0xFFFF0F04u);   // (r + 1) / 16 of the way
  EXPECT_EQ(Pixel(img, 0, 4), 0xFFFF3F10u);

  // A glyph wider than its advance keeps its ink, and the image reaches its right edge; the blank
  // only moves the pen (3 + 2, then the second 'C' 5 wide).
  const ImageRef wide = DrawTextOnPixmap_SFX1("C C", font, 1, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(wide);
  EXPECT_EQ(ImageWidth(wide), 10);
  EXPECT_EQ(Pixel(wide, 4, 0), 0xFF000000u);
  EXPECT_EQ(Pixel(wide, 4, 1), 0xFF000000u);
  EXPECT_EQ(Pixel(wide, 9, 1), 0xFF000000u);
  EXPECT_EQ(Pixel(wide, 2, 2), 0u);
  EXPECT_EQ(DrawTextOnPixmap_SFX1("A", nullptr, 1, 0, 0, 0, 0, 0, 0), nullptr);
}

TEST(RecordsText, CharacterReaderComposesDeadKeys) {
  harness::Session session;
  // Per step: the code typed before the call (0: nothing typed), then the code handed over.
  const struct { const char* name; std::vector<std::pair<int, int>> steps; } cases[] = {
      {"plain letter", {{'a', 97}}},
      {"tilde a", {{'~', 0}, {'a', 227}}},
      {"tilde n loses the tilde", {{'~', 0}, {'n', 'n'}}},
      {"tilde twice gives one tilde", {{'~', 0}, {'~', '~'}}},
      {"circumflex blank", {{'^', 0}, {' ', ' '}}},
      {"circumflex waits across empty polls", {{'^', 0}, {0, 0}, {0, 0}, {'O', 212}}},
      {"negative acute then e", {{180 - 256, 0}, {'e', 233}}},
      {"negative acute then E", {{180 - 256, 0}, {'E', 201}}},
      {"positive 180 is handed over", {{180, 180}}},
      {"negative code with nothing pending", {{-20, 236}}},
      {"negative code clears a pending key", {{'~', 0}, {-20, -20}, {'a', 'a'}}},
      {"circumflex U", {{'^', 0}, {'U', 219}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    read_again = 0;
    for (const auto& [typed, expected] : c.steps) {
      if (typed != 0) test::InjectChar(typed);
      EXPECT_EQ(GetChar_Linux(), expected);
    }
  }
  read_again = 0;
  EXPECT_EQ(fixLinuxString("Jo\xe3o"), "Jo\xe3o");
}

}  // namespace
