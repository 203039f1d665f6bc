// Every text of the shipped message table fits the place the screens give it, measured with the
// fonts the game ships (seag and serious from the archive, wonton compiled in), and every letter
// it uses has a glyph in its font.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/image.h"
#include "shell/drawhelpers.h"
#include "tests/data/test_lang_archive.h"
#include "tools/mkdata/lang_table.h"

#if __has_include("embedded_fonts.h")
#include "embedded_fonts.h"
#define WORDS_HAVE_EMBEDDED_FONTS 1
#endif

namespace lt = mkdata::lang;

namespace {

enum Face { Seag, Wonton, Serious };

// One place on screen: a font, and either a one-line width or a wrapped box (width, most lines).
struct Place {
  Face face;
  int size;
  int width;
  int lines = 1;  // > 1: word-wrapped text, "|" breaks
};

void Range(std::map<int, Place>& m, int from, int to, Place p) {
  for (int i = from; i <= to; ++i) m[i] = p;
}

// Widths worked out from the boxes, buttons and panels of the screens that draw each text.
std::map<int, Place> Places() {
  std::map<int, Place> m;
  Range(m, 0, 2, {Serious, 16, 80});
  Range(m, 4, 10, {Seag, 18, 140});
  m[11] = {Wonton, 25, 110};
  m[12] = {Wonton, 20, 80};
  m[16] = {Wonton, 20, 170};
  m[19] = {Seag, 15, 140};
  Range(m, 20, 25, {Wonton, 20, 180});
  m[52] = {Wonton, 20, 180};
  Range(m, 26, 30, {Serious, 32, 144});
  m[57] = {Serious, 32, 144};
  Range(m, 100, 102, {Serious, 32, 144});
  // notices: titles in wonton 16, lines in seag 14 (both drawn scaled; placed exactly in test_captions)
  for (int i : {31, 36, 39}) m[i] = {Wonton, 16, 190};
  for (int i : {32, 33, 34, 35, 37, 38, 40, 41, 353, 354}) m[i] = {Seag, 14, 240};
  m[42] = {Wonton, 20, 140};
  m[43] = {Wonton, 20, 100};
  m[44] = {Wonton, 20, 100};
  m[45] = m[47] = {Wonton, 70, 780};
  Range(m, 48, 51, {Seag, 12, 130});
  m[56] = {Seag, 18, 95};
  m[58] = {Seag, 14, 250};
  m[59] = {Seag, 14, 270};
  m[60] = {Seag, 22, 270};
  m[62] = {Seag, 18, 140};
  m[63] = m[64] = {Seag, 18, 380};
  m[65] = m[370] = {Seag, 18, 230};
  Range(m, 66, 68, {Wonton, 24, 390});
  // a summary's line of what is not saved, above its OK button
  m[415] = {Wonton, 24, 760};
  Range(m, 433, 435, {Wonton, 24, 760});
  m[69] = m[70] = {Seag, 15, 200};
  for (int i : {71, 72, 73, 74, 75, 76, 77, 78, 79}) m[i] = {Seag, 15, 440};
  Range(m, 86, 99, {Seag, 15, 440});
  Range(m, 181, 184, {Seag, 15, 440});
  m[80] = m[81] = {Seag, 15, 160};
  Range(m, 82, 85, {Seag, 15, 85});
  m[103] = {Seag, 18, 200};
  m[106] = m[180] = m[264] = m[265] = {Seag, 18, 140};
  Range(m, 185, 234, {Seag, 18, 140});
  // dialogue, narration and trophy hints wrap
  for (int i : {104, 105}) m[i] = {Seag, 18, 595, 3};
  Range(m, 107, 178, {Seag, 18, 595, 3});
  Range(m, 271, 273, {Seag, 18, 595, 3});
  for (int i : {179, 334, 338, 340, 345, 350}) m[i] = {Seag, 18, 595, 3};
  for (int i : {336, 337, 339, 341, 346, 347, 348, 349, 351}) m[i] = {Seag, 18, 584, 3};
  Range(m, 266, 268, {Seag, 18, 604, 3});
  Range(m, 249, 262, {Seag, 16, 246, 4});
  Range(m, 235, 248, {Wonton, 18, 245});
  m[263] = {Wonton, 20, 190};
  m[269] = {Seag, 22, 100};
  m[270] = {Seag, 18, 450};
  Range(m, 274, 333, {Seag, 18, 780});
  m[335] = m[344] = {Seag, 18, 770};
  m[343] = {Seag, 36, 780};
  m[352] = {Seag, 18, 780};
  m[355] = {Seag, 22, 145};
  for (int i : {356, 357, 358, 359, 367, 368, 371, 372, 373, 387, 388, 389}) m[i] = {Seag, 18, 480};
  for (int i : {360, 361, 363, 364, 365}) m[i] = {Seag, 18, 100};
  m[362] = {Seag, 18, 380};
  m[366] = {Seag, 18, 350};
  return m;
}

class Fonts {
 public:
  explicit Fonts(const wordstest::BuiltArchive& archive) {
#ifdef WORDS_HAVE_EMBEDDED_FONTS
    platform::RegisterEmbeddedFile("data/fonts/wonton.ttf", tessaroon_font_wonton, tessaroon_font_wonton_size);
#endif
    (void)archive;
  }
  platform::FontRef get(Face face, int size) {
    auto key = std::make_pair(int(face), size);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    const char* url[] = {"data/fonts/seag.ttf", "incbin::data/fonts/wonton.ttf", "data/fonts/serious.ttf"};
    std::string u = face == Wonton ? url[face] : wordstest::kDataPath + url[face];
    return cache_[key] = platform::LoadImageFont(u, size);
  }

 private:
  std::map<std::pair<int, int>, platform::FontRef> cache_;
};

int Width(const platform::FontRef& f, const std::string& s) {
  platform::SetImageFont(f);
  return platform::TextWidth(s);
}

TEST(LangWidths, EveryTextFitsItsPlace) {
  wordstest::BuiltArchive archive;
  if (!archive.ready()) GTEST_SKIP() << archive.why();
  Fonts fonts(archive);
  for (Face f : {Seag, Wonton, Serious}) ASSERT_NE(fonts.get(f, 18), nullptr) << "font " << int(f);

  const std::string table = lt::BuildLangDefFromSources(TEST_SOURCE_DIR);
  const auto places = Places();
  for (const std::string code : {"en", "pt"}) {
    // the section's messages, prefix dropped
    std::vector<std::string> msg;
    size_t at = table.find("<" + code + ">\n");
    ASSERT_NE(at, std::string::npos);
    at = table.find('\n', at) + 1;
    for (int i = 0; i < lt::kFixedCount + 4; ++i) {
      size_t end = table.find('\n', at);
      msg.push_back(table.substr(at + 4, end - at - 4));
      at = end + 1;
    }
    for (const auto& [i, p] : places) {
      const std::string& text = msg[i];
      auto font = fonts.get(p.face, p.size);
      ASSERT_NE(font, nullptr);
      for (unsigned char c : text) {
        if (c != ' ' && c != '|') {
          EXPECT_NE(platform::FontGlyph(font, c), nullptr) << code << " " << i << " '" << c << "'";
        }
      }
      if (p.lines == 1) {
        EXPECT_LE(Width(font, text), p.width) << code << " " << i << ": " << text;
      } else {
        platform::SetImageFont(font);
        const int width = p.width;
        auto lines = WrapTextArea(text, [width](const std::string& s) { return platform::TextWidth(s) <= width; });
        EXPECT_LE(int(lines.size()), p.lines) << code << " " << i << ": " << text;
      }
    }
    // Texts built from several messages and literals.
    auto seag = [&](int size) { return fonts.get(Seag, size); };
    EXPECT_LE(Width(seag(18), msg[3] + " 05/50"), 140) << code;
    EXPECT_LE(Width(seag(15), msg[17] + ": 999 - " + msg[18] + ": 999"), 400) << code;
    EXPECT_LE(Width(fonts.get(Wonton, 24), msg[56]), 95) << code;
    auto wonton24 = fonts.get(Wonton, 24);
    EXPECT_LE(Width(wonton24, msg[53] + ": 00:12:34 x 5 = +3770 " + msg[46]), 760) << code;
    EXPECT_LE(Width(wonton24, msg[54] + ": 12 x 10 = + 120 " + msg[46]), 760) << code;
    EXPECT_LE(Width(wonton24, msg[61] + ": 12 x 10 = + 120 " + msg[46]), 760) << code;
    EXPECT_LE(Width(wonton24, msg[44] + ": 12345678 " + msg[46]), 760) << code;
    EXPECT_LE(Width(wonton24, msg[55] + ": 12345678 " + msg[46]), 760) << code;
    EXPECT_LE(Width(seag(18), msg[369] + " \"Maximiliana Ferreira\"?"), 480) << code;
    EXPECT_LE(Width(seag(14), msg[251]), 240) << code;
    for (int i : {84, 85}) EXPECT_LE(Width(seag(18), msg[i]), 100) << code << " " << i;
    // the options dialog's language line: label + ":  " + the longest name
    for (int k = lt::kFixedCount + 1; k <= lt::kFixedCount + 3; ++k)
      EXPECT_LE(Width(seag(18), msg[lt::kFixedCount] + ":  " + msg[k]), 370) << code << " " << k;
  }
}

}  // namespace

// The title's scroll menu stacks its rows 40 units apart and hit-tests each row over the font's line
// height: a taller line would let one click hit two rows.
TEST(LangWidths, MenuFontLineFitsTheRowPitch) {
  wordstest::BuiltArchive archive;
  if (!archive.ready()) GTEST_SKIP() << archive.why();
  Fonts fonts(archive);
  platform::SetImageFont(fonts.get(Serious, 32));
  EXPECT_LE(platform::TextHeight("Quit"), 40);
}

// The display faces' space reads as a word gap: about a quarter of an em at every size the screens
// use, and in the baked banners the columns left clear between words span more than a quarter of an
// em and clearly more than any between letters.
TEST(LangWidths, DisplayFacesSpaceReadsAsAWordGap) {
  wordstest::BuiltArchive archive;
  if (!archive.ready()) GTEST_SKIP() << archive.why();
  Fonts fonts(archive);
  for (Face face : {Wonton, Serious})
    for (int px : {12, 16, 20, 25, 32, 52, 70, 98}) {
      const platform::FontRef f = fonts.get(face, px);
      ASSERT_TRUE(f);
      const float em = platform::FontGlyph(f, ' ')->advance / float(px);
      EXPECT_GE(em, 0.25f) << int(face) << " at " << px;
      EXPECT_LE(em, 0.4f) << int(face) << " at " << px;
    }
  const std::string table = lt::BuildLangDefFromSources(TEST_SOURCE_DIR);
  for (const std::string code : {"en", "pt"}) {
    for (int id : {45, 47}) {
      const std::string key = "\n" + std::string(id < 100 ? "0" : "") + std::to_string(id) + " ";
      size_t at = table.find("<" + code + ">\n");
      at = table.find(key, at);
      ASSERT_NE(at, std::string::npos);
      const std::string text = table.substr(at + key.size(), table.find('\n', at + 1) - at - key.size());
      for (int px : {52, 70, 98}) {   // 70 x the scale at 800x600, 1024x768 and 1920x1080
        const platform::ImageRef banner = DrawTextOnPixmap_SFX1(text, fonts.get(Wonton, px), 1, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(banner);
        const platform::PixmapRef p = platform::LockImage(banner, 0, true, false);
        // Runs of columns without ink, between the first and the last inked column.
        std::vector<int> runs;
        int run = -1;
        for (int x = 0; x < p->width; ++x) {
          bool ink = false;
          for (int y = 0; y < p->height && !ink; ++y) ink = (platform::ReadPixelARGB(p, x, y) >> 24) > 32;
          if (ink) {
            if (run > 0) runs.push_back(run);
            run = 0;
          } else if (run >= 0) {
            ++run;
          }
        }
        std::sort(runs.begin(), runs.end());
        const size_t words = size_t(std::count(text.begin(), text.end(), ' '));
        ASSERT_GE(runs.size(), words) << code << " " << text << " at " << px;
        const int wordGap = runs[runs.size() - words];
        const int letterGap = runs.size() > words ? runs[runs.size() - words - 1] : 0;
        EXPECT_GE(float(wordGap), 0.28f * float(px)) << code << " " << text << " at " << px;
        EXPECT_GE(float(wordGap), 1.5f * float(letterGap)) << code << " " << text << " at " << px;
      }
    }
  }
}
