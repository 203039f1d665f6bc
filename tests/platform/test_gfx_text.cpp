// Image fonts: loading, glyphs, text measuring and text drawing under the drawing state.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Bounding box of the pixels that differ from black.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
};
Box Lit(const PixmapRef& f) {
  Box b;
  for (int y = 0; y < f->height; ++y)
    for (int x = 0; x < f->width; ++x)
      if (harness::PixelRGB(f, x, y) != 0) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::ifstream(kFace)) GTEST_SKIP() << "no DejaVu Sans on this machine";
    ASSERT_TRUE(s.openDisplay(200, 120));
    font = LoadImageFont(kFace, 20, SMOOTHFONT);
    ASSERT_TRUE(font);
    SetImageFont(font);
    SetBlend(ALPHABLEND);
  }
  harness::Session s;
  FontRef font;
};

TEST_F(Text, WidthIsTheRoundedSumOfAdvancesAndKerningAndIgnoresScale) {
  EXPECT_EQ(TextWidth(""), 0);
  const std::string text = "Tessaroon 1.5 \xC9t\xE9 AVATAR";  // Latin-1 letters map to their code points
  double sum = 0;
  int prev = -1;
  for (unsigned char c : text) {
    GlyphRef g = FontGlyph(font, c);
    ASSERT_TRUE(g) << int(c);
    sum += g->advance + (prev >= 0 ? font->kerning(prev, c) : 0.0f);
    prev = c;
  }
  const int want = int(std::lround(sum));
  EXPECT_LT(font->kerning('A', 'V'), 0.0f) << "the face's kerning counts";
  EXPECT_EQ(TextWidth(text), want);
  EXPECT_GT(want, 200);
  SetScale(3, 0.5f);
  EXPECT_EQ(TextWidth(text), want);
  // A code without a glyph adds nothing and is skipped in drawing.
  EXPECT_FALSE(FontGlyph(font, 1));
  EXPECT_EQ(TextWidth(std::string("A\x01" "A")), TextWidth("AA"));
}

TEST_F(Text, HeightIsOneLineHeightForEveryString) {
  int h = TextHeight("");
  EXPECT_GE(h, 20);
  EXPECT_LE(h, 30);
  EXPECT_EQ(TextHeight("gjpqy\xC9"), h);
  EXPECT_EQ(TextHeight("...."), h);
}

TEST_F(Text, GlyphsAreWhiteCoverageImagesPlacedFromTheLineTop) {
  GlyphRef a = FontGlyph(font, 'A');
  ASSERT_TRUE(a && a->image);
  EXPECT_GT(a->advance, 0);
  EXPECT_GE(a->yOffset, 0);
  PixmapRef p = LockImage(a->image);
  bool partial = false, full = false;
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      uint32_t v = ReadPixelARGB(p, x, y);
      EXPECT_EQ(v & 0xFFFFFFu, 0xFFFFFFu);
      partial |= (v >> 24) > 0 && (v >> 24) < 255;
      full |= (v >> 24) == 255;
    }
  EXPECT_TRUE(partial && full) << "smooth glyphs carry anti-aliased coverage";
  // A descender reaches below the baseline, a space has no image but advances.
  GlyphRef g = FontGlyph(font, 'g');
  ASSERT_TRUE(g && g->image);
  EXPECT_GT(g->yOffset + g->image->height, a->yOffset + a->image->height);
  GlyphRef space = FontGlyph(font, ' ');
  ASSERT_TRUE(space);
  EXPECT_FALSE(space->image);
  EXPECT_GT(space->advance, 0);
}

// A line at a display's scale: every glyph image starts on a whole pixel, the pen keeps the face's
// advances and kerning (a glyph origin is never more than a pixel off), and the drawn pixels are the
// glyphs rendered at that size, put down unresampled.
TEST_F(Text, LinesAtEveryScaleSitOnWholePixelsWithTheFacesSpacing) {
  const std::string text = "Estas duas pe\xE7" "as AV.";
  const float x = 10.3f, y = 7.6f;
  for (float scale : {0.75f, 1.0f, 1.8f}) {
    SCOPED_TRACE(scale);
    const TextLayout line = LayOutText(font, text, x, y, scale, scale);
    ASSERT_TRUE(line.sized);
    // Where each glyph's pen should be, in unrounded pixels.
    std::vector<double> pens;
    double pen = x;
    int prev = -1;
    for (unsigned char c : text) {
      if (prev >= 0) pen += double(font->kerning(prev, c)) * scale;
      if (c != ' ') pens.push_back(pen);
      pen += double(FontGlyph(font, c)->advance) * scale;
      prev = c;
    }
    ASSERT_EQ(line.glyphs.size(), pens.size());
    EXPECT_NEAR(line.width, pen - x, 0.25);   // each advance is kept to a 64th of a pixel
    for (size_t i = 0; i + 1 < line.glyphs.size(); ++i) {
      const int gap = (line.glyphs[i + 1].x - line.glyphs[i + 1].glyph->xOffset) -
                      (line.glyphs[i].x - line.glyphs[i].glyph->xOffset);
      EXPECT_LE(std::fabs(gap - (pens[i + 1] - pens[i])), 1.0) << "glyph " << i;
    }
    // The frame holds exactly the glyph images blended at their places.
    SetClsColor(0, 0, 0);
    Cls();
    SetColor(255, 255, 255);
    SetScale(scale, scale);
    DrawText(text, x, y);
    SetScale(1, 1);
    PixmapRef f = s.frame();
    std::vector<double> want(size_t(f->width) * size_t(f->height), 0.0);
    for (const PlacedGlyph& p : line.glyphs) {
      PixmapRef g = LockImage(p.glyph->image);
      for (int gy = 0; gy < g->height; ++gy)
        for (int gx = 0; gx < g->width; ++gx) {
          const int fx = p.x + gx, fy = p.y + gy;
          if (fx < 0 || fy < 0 || fx >= f->width || fy >= f->height) continue;
          const double a = double(ReadPixelARGB(g, gx, gy) >> 24) / 255.0;
          double& v = want[size_t(fy) * size_t(f->width) + size_t(fx)];
          v = a + v * (1.0 - a);
        }
    }
    int off = 0;
    for (int fy = 0; fy < f->height; ++fy)
      for (int fx = 0; fx < f->width; ++fx) {
        const int got = int(harness::PixelRGB(f, fx, fy) >> 16);
        if (std::abs(got - int(std::lround(want[size_t(fy) * size_t(f->width) + size_t(fx)] * 255.0))) > 2) ++off;
      }
    EXPECT_EQ(off, 0) << "pixels that differ from the unresampled glyphs";
  }
}

// A face that does not read when small is drawn at its smallest readable size, on its baseline.
TEST_F(Text, SmallTextInAFaceWithAMinimumSizeGrowsOnItsBaseline) {
  SetMinTextPixels(font, 14);
  const FontRef at14 = LoadImageFont(kFace, 14, SMOOTHFONT);
  const TextLayout line = LayOutText(font, "H", 3, 4.2f, 0.5f, 0.5f);
  ASSERT_EQ(line.glyphs.size(), 1u);
  EXPECT_EQ(line.glyphs[0].glyph->image->height, FontGlyph(at14, 'H')->image->height);
  EXPECT_EQ(line.glyphs[0].y + line.glyphs[0].glyph->rise, int(std::lround(4.2f + 0.5f * float(font->ascent))));
  EXPECT_NEAR(line.width, FontGlyph(at14, 'H')->advance, 0.1);
  // At or above the minimum nothing changes.
  const TextLayout big = LayOutText(font, "H", 3, 4.2f, 1, 1);
  EXPECT_EQ(big.glyphs[0].glyph, FontGlyph(font, 'H'));
  SetMinTextPixels(font, 0);
}

TEST_F(Text, DrawnTextSitsBelowAndRightOfItsCornerInTheCurrentColour) {
  Cls();
  SetColor(255, 0, 0);
  DrawText("HH", 30, 40);
  PixmapRef f = s.frame();
  Box b = Lit(f);
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.x0, 30);
  EXPECT_LE(b.x0, 33);
  EXPECT_GE(b.y0, 40);
  EXPECT_LE(b.y1, 40 + TextHeight("HH"));
  EXPECT_LE(b.x1, 30 + TextWidth("HH"));
  EXPECT_GE(b.x1, 30 + TextWidth("HH") - 4);
  uint32_t mid = harness::PixelRGB(f, b.x0 + 1, (b.y0 + b.y1) / 2);
  EXPECT_EQ(mid & 0x00FFFF, 0u) << "glyphs take the drawing colour";
  EXPECT_GT(mid >> 16, 100u);

  // Scale 2 doubles the drawn extent about the corner; rotation 90 turns it down the screen.
  Cls();
  SetColor(255, 255, 255);
  SetScale(2, 2);
  DrawText("HH", 30, 40);
  Box big = Lit(s.frame());
  EXPECT_NEAR(big.x1 - 30, 2 * (b.x1 - 30), 3);
  EXPECT_NEAR(big.y1 - 40, 2 * (b.y1 - 40), 3);
  Cls();
  SetScale(1, 1);
  SetRotation(90);
  DrawText("HH", 100, 20);
  Box turned = Lit(s.frame());
  EXPECT_LE(turned.x1, 100);
  EXPECT_GE(turned.x0, 100 - TextHeight("HH"));
  EXPECT_GE(turned.y0, 20);
  EXPECT_NEAR(turned.y1 - 20, b.x1 - 30, 3);
}

TEST_F(Text, NullAndUnreadableFontsFallBackOrGiveNull) {
  EXPECT_FALSE(LoadImageFont("no-such-font.ttf", 12));
  std::ofstream(s.appDir() + "/bad.ttf") << "not a font";
  EXPECT_FALSE(LoadImageFont("bad.ttf", 12));
  EXPECT_FALSE(LoadImageFont(kFace, 0));
  EXPECT_FALSE(FontGlyph(nullptr, 'A'));
  // Null selects the built-in default font, which measures and draws.
  SetImageFont(nullptr);
  EXPECT_TRUE(GetImageFont());
  EXPECT_GT(TextHeight(""), 0);
  EXPECT_GT(TextWidth("abc"), 0);
  Cls();
  DrawText("abc", 10, 10);
  EXPECT_FALSE(Lit(s.frame()).empty());
  // A font read through a URL keeps its size across a new display.
  std::ifstream in(kFace, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(s.appDir() + "/face.ttf", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  FontRef f = LoadImageFont("face.ttf", 33);
  ASSERT_TRUE(f);
  SetImageFont(f);
  int w = TextWidth("Width");
  ASSERT_TRUE(Graphics(320, 200, 0, 60));
  SetImageFont(f);
  EXPECT_EQ(TextWidth("Width"), w);
  EXPECT_EQ(f->size, 33);
}

}  // namespace
