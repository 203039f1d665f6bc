// Every caption that the game draws over a piece of art lies inside that art's inner box with a
// margin, in English and in Portuguese, measured with the shipped fonts at the pixel sizes the
// screens load at the display scales of 800x600, 1280x800 (letter-boxed) and 1920x1080. Text is
// measured by its ink (the glyph images as drawn) and, across, by at least its advance width, which
// is what the screens centre on.
//
// The art's inner boxes stand in one table (kArt) in design units of the 800x600 space, each where
// the screen draws that art; a row marked pending is art still being redrawn, reported but not failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ui/options.h"
#include "frontend/player.h"
#include "frontend/title_steps.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/platform.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "tools/mkdata/lang_table.h"

#if __has_include("embedded_fonts.h")
#include "embedded_fonts.h"
#define CAPTIONS_HAVE_FONTS 1
#endif

namespace {

// ---- the art: inner boxes where text may stand, in design units ----

struct Box {
  float x0, y0, x1, y1;
  bool pending = false;   // art being redrawn: a miss is reported, not failed
};

float NoticeRestTop() {
  // as play/warning.cpp, over the shipped 48-row score plate
  return 600.0f - 47.0f - Warning::kRestGap - Warning::kPanelHeight;
}

const std::map<std::string, Box>& Art() {
  const float n = NoticeRestTop();
  static const std::map<std::string, Box> art = {
      // Top-bar and title plates (155x54, inner x 44..150, y 8..47; the background plate 186x52 at
      // (85,31), inner x 8..136, y 6..44, its icon in a medallion to the right).
      {"trophies@title", {366.5f, 438, 472.5f, 477}},
      {"trophies@select", {605, 34, 711, 73}},
      {"trophies@quest", {651, 30, 757, 69}},
      {"bkgbtn@select", {93, 37, 221, 75}},
      // Gold selection plates (129x51), inside the rim (4,4)-(125,47).
      {"btnselect@back", {96, 517, 217, 560}},
      {"btnselect@play", {579, 517, 700, 560}},
      {"btnselect@trophyroom", {24, 534, 145, 577}},
      {"btnselect@quit", {47, 523, 168, 566}},
      // Quest start and exit plates (151x42) between their cloud scrolls.
      {"questbutton@start", {631, 377, 730, 412}},
      {"questbutton@exit", {631, 423, 730, 458}},
      // OK plate of the summaries: its red button area (32,11)-(148,46) at (309,470).
      {"btnok", {343, 483, 455, 514}},
      // Message box at (146.5,194): title row inside (64,10)-(443,40), body above the buttons,
      // 108x28 button shades at x 135, 269 (two buttons) and 200 (one) at y 163.
      {"msgbox@title", {210.5f, 204, 589.5f, 234}},
      {"msgbox@body", {158.5f, 240, 641.5f, 355}},
      {"msgbox@yes", {281.5f, 357, 389.5f, 385}},
      {"msgbox@no", {415.5f, 357, 523.5f, 385}},
      {"msgbox@ok", {346.5f, 357, 454.5f, 385}},
      // Player dialog at (200,136): title banner inside (44,24)-(356,55), rows (41,61+40i) 319x30,
      // buttons 107x27 at x 31, 146, 261, y 272.
      {"selplayer@title", {244, 160, 556, 191}},
      {"selplayer@row0", {241, 197, 560, 227}},
      {"selplayer@new", {231, 408, 338, 435}},
      {"selplayer@delete", {346, 408, 453, 435}},
      {"selplayer@ok", {461, 408, 568, 435}},
      // Title name plate (278x106) at (261,480): the caption (15,12)-(260,34), the name
      // (33,33)-(255,66), centred on x 144 between the cloud scrolls, above the divider, the hint (10,74)-(268,98) below it.
      {"login@caption", {276, 492, 521, 514}},
      {"login@name", {294, 513, 516, 546}},
      {"login@hint", {271, 554, 529, 578}},
      // Score plate (540x48) at (130,553): the three fields inside (18,8)-(530,42), between the
      // studs on its hem (jade, x 3.7..8.3 and 531.7..536.3).
      {"placar@pairs", {148, 561, 332, 595}},
      {"placar@tiles", {332, 561, 477, 595}},
      {"placar@points", {477, 561, 660, 595}},
      // Notice panel (205x64) at rest, left (x 5) and trophy (x 590); top given by RestTop below.
      // The title left of the close box (174..188); title and lines split at row 30.5.
      {"dialog@title", {5 + 10, n + 4, 5 + 172, n + 31.5f}},
      {"dialog@lines", {5 + 10, n + 29.5f, 5 + 197, n + 60}},
      {"dialog@trophytitle", {590 + 10, n + 4, 590 + 172, n + 31.5f}},
      {"dialog@trophylines", {590 + 8, n + 29.5f, 590 + 197, n + 60}},
      // Quest info panel (151x296) at (605,74): inside the rim across (no line runs down its sides),
      // between the fret rules at the top and bottom.
      {"levelinfo", {608.5f, 85, 752.5f, 359}},
      // Level-select lower panel: three sections split by the dividers at x 290 and 515 (from
      // y 434 down); the board heading runs across the middle above them, between the side headings.
      {"select@left", {63, 383, 290, 575}},
      {"select@heading", {226, 383, 560, 433}},
      {"select@centre", {290, 434, 515, 575}},
      {"select@right", {515, 383, 737, 575}},
      // Options panel (400x330) open at (200,148): inside its rim; the close plate 108x28 at (146,287).
      {"options", {211, 159, 589, 431}},
      {"options@close", {346, 435, 454, 463}},
      // Tile-set dialog open at (251,130): its OK plate (90,290) 108x28 and a locked row's caption
      // in the row's veil (22,82)-(257,127), right of the lock (it underlines the caption).
      {"selecttiles@ok", {341, 420, 449, 448}},
      {"selecttiles@locked", {319, 212, 508, 257}},
      // Background chooser open at (143,108): the title band and the OK plate (194,200) 108x28.
      {"selbkg@title", {153, 116, 631, 150}},
      {"selbkg@ok", {337, 308, 445, 336}},
      // The dialogue box (609x81) at (142,470): its rim is one and a half units wide, along the
      // picture's left edge and three rows down from its top.
      {"questDialog", {143.5f, 474.5f, 749, 542}},
      // Pause menu silk (187x208) at (45,15): between the gold threads of its hems (x 7..8, 179..180).
      {"menu@rows", {53, 15, 224, 223}},
      // Tutorial dialog (480x232) centred at (160,184): inside the inner line of its paper.
      {"tutorial", {173.5f, 197.5f, 626.5f, 404.5f}},
  };
  return art;
}

// The quest info panel's dividers: the design row each one covers (one unit high), between the texts
// above and below it (levelinfo.png draws them at these rows less 74).
struct Divider {
  float y;
  const char* above;
  const char* below;
};
const Divider kInfoDividers[] = {{186, "info step", "info label 1"}, {254, "info goal", "info label 2"},
                                 {308, "info time", "info label 3"}};

constexpr float kMargin = 2.0f;   // design units between text ink and the inner box

// ---- fonts at the sizes the screens load ----

enum Face { Seag, Wonton };

struct Display {
  const char* name;
  int w, h;
  float xs, ys;
};

Display MakeDisplay(const char* name, int w, int h) {
  // the letter-box of bv::video: 4:3 play area, centred across
  const int left = (w - (4 * h) / 3) / 2;
  return {name, w, h, float(w - 2 * left) / 800.0f, float(h) / 600.0f};
}

const std::vector<Display>& Displays() {
  static const std::vector<Display> d = {MakeDisplay("800x600", 800, 600), MakeDisplay("1280x800", 1280, 800),
                                         MakeDisplay("1920x1080", 1920, 1080)};
  return d;
}

class Fonts {
 public:
  platform::FontRef get(Face face, int px) {
    auto key = std::make_pair(int(face), px);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    if (face == Wonton) return cache_[key] = LoadScriptFont(px);   // as the screens load it
    return cache_[key] = platform::LoadImageFont("incbin::data/fonts/seag.ttf", px, platform::SMOOTHFONT);
  }

 private:
  std::map<std::pair<int, int>, platform::FontRef> cache_;
};

// Extent of a text drawn at pen (0,0) at a text scale, in screen pixels.
struct Extent {
  float left = 0, top = 0, right = 0, bottom = 0, advance = 0;
};

Extent Measure(const platform::FontRef& font, const std::string& text, float scale) {
  // Laid out as DrawText draws it, from a pen at (0,0).
  const platform::TextLayout line = platform::LayOutText(font, text, 0, 0, scale, scale);
  Extent e;
  bool any = false;
  for (const platform::PlacedGlyph& p : line.glyphs) {
    const float x0 = float(p.x), x1 = x0 + float(platform::ImageWidth(p.glyph->image));
    const float y0 = float(p.y), y1 = y0 + float(platform::ImageHeight(p.glyph->image));
    if (!any) e.left = x0, e.right = x1, e.top = y0, e.bottom = y1;
    e.left = std::min(e.left, x0), e.right = std::max(e.right, x1);
    e.top = std::min(e.top, y0), e.bottom = std::max(e.bottom, y1);
    any = true;
  }
  e.advance = line.width;
  e.left = std::min(e.left, 0.0f);
  e.right = std::max(e.right, e.advance);
  return e;
}

// ---- captions ----

enum Anchor { LeftAt, CentreAt };

struct Caption {
  std::string what;      // for messages
  std::string art;       // key of Art()
  Face face;
  float size;            // design size; the font is loaded at size x scale
  float textScale;       // 0: drawn at scale 1; else SetScale(textScale) over the loaded font
  Anchor anchor;
  float x, y;            // design x (left edge or centre) and top of the line
  std::function<std::vector<std::string>(const std::vector<std::string>&)> texts;
};

using Msgs = std::vector<std::string>;
std::function<std::vector<std::string>(const Msgs&)> Ids(std::vector<int> ids) {
  return [ids](const Msgs& m) {
    std::vector<std::string> out;
    for (int i : ids) out.push_back(m[size_t(i)]);
    return out;
  };
}

const std::string kWideName = "WWWWWWWWWWWWWWWWWWWW";   // the widest name the entry box takes
const std::string kTallName = "\xC1gata J\xFAlia Pequ\xEDgny";

std::vector<Caption> Captions() {
  const float n = NoticeRestTop();
  std::vector<Caption> c = {
      {"trophies title", "trophies@title", Seag, 22, 0, LeftAt, 368.5f, 445, Ids({269})},
      {"trophies select", "trophies@select", Seag, 22, 0, LeftAt, 607, 41, Ids({269})},
      {"trophies quest", "trophies@quest", Seag, 22, 0, LeftAt, 653, 37, Ids({269})},
      {"background button", "bkgbtn@select", Seag, 22, 0, CentreAt, 157, 41, Ids({355})},
      {"select back", "btnselect@back", Wonton, 25, 0, CentreAt, 156.5f, 517, Ids({12})},
      {"select play", "btnselect@play", Wonton, 25, 0, CentreAt, 639.5f, 517, Ids({11})},
      {"trophy room back", "btnselect@trophyroom", Wonton, 20, 1.5f, CentreAt, 84.5f, 530, Ids({12})},
      {"ring puzzle quit", "btnselect@quit", Wonton, 20, 1.5f, CentreAt, 107.5f, 519, Ids({12})},
      {"quest start", "questbutton@start", Seag, 18, 0, CentreAt, 680.5f, 382, Ids({11})},
      {"quest exit", "questbutton@exit", Seag, 18, 0, CentreAt, 680.5f, 428, Ids({62})},
      {"summary ok", "btnok", Wonton, 24, 0, CentreAt, 400, 480, Ids({56})},
      {"box titles", "msgbox@title", Seag, 18, 0, CentreAt, 400, 194 + 13, Ids({356, 367, 103, 387})},
      {"box row 2", "msgbox@body", Seag, 18, 0, CentreAt, 400, 194 + 56, Ids({357, 368, 371})},
      {"box row 3", "msgbox@body", Seag, 18, 0, CentreAt, 400, 194 + 90, Ids({358, 372, 388, 389})},
      {"box row 4", "msgbox@body", Seag, 18, 0, CentreAt, 400, 194 + 116, Ids({359, 373})},
      {"box yes", "msgbox@yes", Seag, 18, 0, CentreAt, 146.5f + 189, 194 + 165, Ids({360, 84})},
      {"box no", "msgbox@no", Seag, 18, 0, CentreAt, 146.5f + 323, 194 + 165, Ids({361, 85})},
      {"box ok", "msgbox@ok", Seag, 18, 0, CentreAt, 146.5f + 254, 194 + 165, Ids({56, 85})},
      {"player title", "selplayer@title", Seag, 18, 0, CentreAt, 400, 136 + 28, Ids({362})},
      {"player new", "selplayer@new", Seag, 18, 0, CentreAt, 200 + 84.5f, 136 + 273, Ids({363})},
      {"player delete", "selplayer@delete", Seag, 18, 0, CentreAt, 200 + 199.5f, 136 + 273, Ids({364})},
      {"player ok", "selplayer@ok", Seag, 18, 0, CentreAt, 200 + 314.5f, 136 + 273, Ids({56})},
      {"plate caption", "login@caption", Seag, 14, 0, LeftAt, 281, 493, Ids({58})},
      {"plate hint", "login@hint", Seag, 14, 0, CentreAt, 400, 555, Ids({59})},
      {"plate no player", "login@name", Seag, 22, 0, CentreAt, 405, 513, Ids({60})},
      {"plate pairs", "placar@pairs", Wonton, 20, 0, LeftAt, 130 + 23, 553 + 12,
       [](const Msgs& m) { return std::vector<std::string>{m[42] + ": 99"}; }},
      {"plate tiles", "placar@tiles", Wonton, 20, 0, LeftAt, 130 + 205, 553 + 12,
       [](const Msgs& m) { return std::vector<std::string>{m[43] + ": 144"}; }},
      {"plate points", "placar@points", Wonton, 20, 0, LeftAt, 130 + 350, 553 + 12,
       [](const Msgs& m) { return std::vector<std::string>{m[44] + ": 12345678"}; }},
      {"notice title", "dialog@title", Wonton, float(Warning::kTitleFontSize), 0.8f, LeftAt, 5 + 18, n + 10, Ids({31, 36, 39})},
      {"notice line 1", "dialog@lines", Seag, float(Warning::kBodyFontSize), 0.74f, LeftAt, 5 + 20, n + 30,
       Ids({32, 34, 37, 40})},
      {"notice line 2", "dialog@lines", Seag, float(Warning::kBodyFontSize), 0.74f, LeftAt, 5 + 20, n + 43,
       Ids({33, 35, 38, 41})},
      {"trophy notice title", "dialog@trophytitle", Wonton, float(Warning::kTitleFontSize), 0.8f, LeftAt, 590 + 18, n + 10, Ids({263})},
      {"trophy notice line 1", "dialog@trophylines", Seag, float(Warning::kBodyFontSize), 0.74f, CentreAt,
       590 + 102.5f, n + 30, Ids({353, 251})},
      {"trophy notice line 2", "dialog@trophylines", Seag, float(Warning::kBodyFontSize), 0.74f, CentreAt,
       590 + 102.5f, n + 43, Ids({354})},
      {"info board", "levelinfo", Seag, 18, 0, CentreAt, 680.5f, 92,
       [](const Msgs& m) { return std::vector<std::string>{m[3] + " 50/50"}; }},
      {"info step", "levelinfo", Seag, 18, 0, CentreAt, 680.5f, 138,
       [](const Msgs& m) {
         std::vector<std::string> out(m.begin() + 185, m.begin() + 235);
         out.push_back(m[264]);
         out.push_back(m[265]);
         return out;
       }},
      {"info label 1", "levelinfo", Seag, 18, 0, CentreAt, 680.5f, 205, Ids({4})},
      {"info label 2", "levelinfo", Seag, 18, 0, CentreAt, 680.5f, 260, Ids({5})},
      {"info label 3", "levelinfo", Seag, 18, 0, CentreAt, 680.5f, 312, Ids({6})},
      {"info goal", "levelinfo", Seag, 18, 0, CentreAt, 680.5f, 224, Ids({7, 8, 9, 10, 106})},
      {"info time", "levelinfo", Seag, 18, 0, CentreAt, 680.5f, 280,
       [](const Msgs&) { return std::vector<std::string>{"99'59\"", "00'00\""}; }},
      {"info score", "levelinfo", Seag, 18, 0, CentreAt, 680.5f, 334,
       [](const Msgs&) { return std::vector<std::string>{"99999", "00000"}; }},
      {"select heading", "select@heading", Seag, 28, 0, CentreAt, 400, 395,
       [](const Msgs& m) { return std::vector<std::string>{m[3] + ": 104/104"}; }},
      {"select lines", "select@centre", Seag, 15, 0, CentreAt, 400, 446,
       [](const Msgs& m) {
         return std::vector<std::string>{m[5] + ": 99'59\"", m[6] + ": 99999 " + m[46],
                                         m[17] + ": 999 - " + m[18] + ": 999"};
       }},
      {"select rule heading", "select@left", Seag, 15, 0, CentreAt, 153, 392, Ids({4})},
      {"select rule name", "select@left", Seag, 15, 0, CentreAt, 153, 479, Ids({7, 8, 9, 10, 106})},
      {"options music", "options", Seag, 18, 0, CentreAt, 400, 148 + 40, Ids({63, 64})},
      {"options checks", "options", Seag, 18, 0, LeftAt, 355, 148 + 212, Ids({65, 370})},
      {"options language", "options", Seag, 18, 0, CentreAt, 400, 148 + 249,
       [](const Msgs& m) {
         std::vector<std::string> out;
         for (int k : {421, 422, 423}) out.push_back(m[420] + ":  " + m[size_t(k)]);
         return out;
       }},
      {"options close", "options@close", Seag, 18, 0, CentreAt, 400, 148 + 289, Ids({56})},
      {"tile sets ok", "selecttiles@ok", Seag, 18, 0, CentreAt, 251 + 143, 130 + 293, Ids({56})},
      {"tile sets locked", "selecttiles@locked", Seag, 18, 0, LeftAt, 251 + 72, 130 + 91, Ids({103})},
      {"chooser title", "selbkg@title", Seag, 18, 0, CentreAt, 143 + 249, 108 + 16, Ids({270})},
      {"chooser ok", "selbkg@ok", Seag, 18, 0, CentreAt, 143 + 249, 108 + 202, Ids({56})},
      // the dialogue's first and third lines (from x 150, 20 units apart), with its tallest and
      // deepest letters
      {"speech line 1", "questDialog", Seag, 18, 0, LeftAt, 150, 475,
       [](const Msgs&) { return std::vector<std::string>{"\xC1\xC9\xC7gjpqy|"}; }},
      {"speech line 3", "questDialog", Seag, 18, 0, LeftAt, 150, 515,
       [](const Msgs&) { return std::vector<std::string>{"\xC1\xC9\xC7gjpqy|"}; }},
      {"select tiles heading", "select@right", Seag, 15, 0, CentreAt, 633, 392, Ids({19})},
  };
  // The pause menu's rows (wonton 20, centred on the silk), the first at about y 46.
  c.push_back({"pause menu rows", "menu@rows", Wonton, 20, 0, CentreAt, 137.5f, 46, Ids({20, 21, 22, 23, 24, 25, 52})});
  // The tutorial pages: two lines centred on the display at y 40 and 57 of the dialog, captions at
  // y 156 (centred on the display or on a picture's x) and the page button at y 187.
  const float t = 184;
  c.push_back({"tutorial line 1", "tutorial", Seag, 15, 0, CentreAt, 400, t + 40,
               Ids({71, 73, 75, 78, 86, 88, 90, 92, 94, 96, 98, 181, 183})});
  c.push_back({"tutorial line 2", "tutorial", Seag, 15, 0, CentreAt, 400, t + 57,
               Ids({72, 74, 76, 79, 87, 89, 91, 93, 95, 97, 99, 182, 184})});
  c.push_back({"tutorial caption", "tutorial", Seag, 15, 0, CentreAt, 400, t + 156, Ids({77})});
  c.push_back({"tutorial free", "tutorial", Seag, 15, 0, CentreAt, 313.5f, t + 156, Ids({80})});
  c.push_back({"tutorial blocked", "tutorial", Seag, 15, 0, CentreAt, 488.5f, t + 156, Ids({81})});
  c.push_back({"tutorial undo", "tutorial", Seag, 15, 0, CentreAt, 265, t + 156, Ids({82})});
  c.push_back({"tutorial restart", "tutorial", Seag, 15, 0, CentreAt, 535, t + 156, Ids({85})});
  c.push_back({"tutorial button", "tutorial", Seag, 15, 0, CentreAt, 400, t + 187, Ids({69, 70})});
  return c;
}

// The text's box in design units, drawn as the caption says at one display.
struct Placed {
  float x0, y0, x1, y1;
};

Placed Place(const Caption& c, const Extent& e, const Display& d) {
  const float w = std::max(e.right - e.left, e.advance) / d.xs;
  float left = c.anchor == LeftAt ? c.x : c.x - e.advance / d.xs / 2.0f;
  return {left + e.left / d.xs, c.y + e.top / d.ys, left + e.left / d.xs + w, c.y + e.bottom / d.ys};
}

std::string Describe(const Placed& p, const Box& b) {
  std::ostringstream s;
  s << "text (" << p.x0 << "," << p.y0 << ")-(" << p.x1 << "," << p.y1 << ") box (" << b.x0 << "," << b.y0 << ")-("
    << b.x1 << "," << b.y1 << ")";
  return s.str();
}

bool Inside(const Placed& p, const Box& b, float m) {
  return p.x0 >= b.x0 + m && p.x1 <= b.x1 - m && p.y0 >= b.y0 + m && p.y1 <= b.y1 - m;
}

std::map<std::string, Msgs> Languages() {
  const std::string table = mkdata::lang::BuildLangDefFromSources(TEST_SOURCE_DIR);
  std::map<std::string, Msgs> out;
  for (const std::string code : {"en", "pt"}) {
    Msgs msg;
    size_t at = table.find("<" + code + ">\n");
    if (at == std::string::npos) continue;
    at = table.find('\n', at) + 1;
    for (int i = 0; i < 424; ++i) {
      const size_t end = table.find('\n', at);
      msg.push_back(end - at > 4 ? table.substr(at + 4, end - at - 4) : std::string());
      at = end + 1;
    }
    out[code] = msg;
  }
  return out;
}

// Fonts that the screens load at size x YScale rather than XScale (the letter-boxed 1280x800
// has XScale 1.3325 but YScale 1.3333, which can be one pixel apart).
bool LoadedByHeight(const std::string& art) {
  for (const char* p : {"msgbox", "selplayer", "login", "trophies", "bkgbtn", "options", "selecttiles", "selbkg"})
    if (art.rfind(p, 0) == 0) return true;
  return false;
}

class CaptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef CAPTIONS_HAVE_FONTS
    GTEST_SKIP() << "no embedded fonts in this build";
#else
    session_ = std::make_unique<harness::Session>();
    session_->openDisplay(800, 600);
    platform::RegisterEmbeddedFile("data/fonts/wonton.ttf", tessaroon_font_wonton, tessaroon_font_wonton_size);
    platform::RegisterEmbeddedFile("data/fonts/seag.ttf", tessaroon_font_seag, tessaroon_font_seag_size);
    langs_ = Languages();
    ASSERT_EQ(langs_.size(), 2u);
#endif
  }
  platform::FontRef font(Face f, float size, float scale) {
    auto r = fonts_.get(f, int(size * scale));
    EXPECT_TRUE(r) << int(f) << " " << size;
    return r;
  }
  std::unique_ptr<harness::Session> session_;
  std::map<std::string, Msgs> langs_;
  Fonts fonts_;
};

TEST_F(CaptionsTest, EveryCaptionLiesInsideItsArt) {
  std::vector<std::string> pending;
  for (const Caption& c : Captions()) {
    const auto it = Art().find(c.art);
    ASSERT_NE(it, Art().end()) << c.art;
    const Box& box = it->second;
    for (const auto& [code, msgs] : langs_) {
      for (const Display& d : Displays()) {
        const auto f = font(c.face, c.size, LoadedByHeight(c.art) ? d.ys : d.xs);
        if (!f) continue;
        for (const std::string& text : c.texts(msgs)) {
          const Placed p = Place(c, Measure(f, text, c.textScale > 0 ? c.textScale : 1.0f), d);
          if (Inside(p, box, kMargin)) continue;
          const std::string why = c.what + " [" + code + ", " + d.name + "] \"" + text + "\": " + Describe(p, box);
          if (box.pending) pending.push_back(why);
          else ADD_FAILURE() << why;
        }
      }
    }
  }
  for (const std::string& p : pending) std::cout << "[ pending art ] " << p << "\n";
}

// The score plate's fields, laid out as the board draws them (labels at x 23, 205 and 350 of the
// plate, each value after its label's width, a shadow one unit right), keep at least 8 units from
// the jade studs at either end, with the widest values, in both languages and at every display.
TEST_F(CaptionsTest, ScorePlateFieldsKeepClearOfTheStuds) {
  constexpr float kLeftStud = 8.3f, kRightStud = 531.7f, kGap = 8.0f;   // plate units
  for (const auto& [code, msgs] : langs_) {
    for (const Display& d : Displays()) {
      const auto f = font(Wonton, 20, d.xs);
      ASSERT_TRUE(f);
      const Extent pairs = Measure(f, msgs[42] + ":", 1.0f);
      const float first = 23.0f + pairs.left / d.xs;
      EXPECT_GE(first - kLeftStud, kGap) << code << " " << d.name;
      const float labelWidth = Measure(f, msgs[44] + ":", 1.0f).advance;
      for (const std::string value : {"00000000", "99999999", "88888888"}) {
        const float last = 355.0f + 1.0f + (labelWidth + Measure(f, value, 1.0f).right) / d.xs;
        EXPECT_GE(kRightStud - last, kGap) << code << " " << d.name << " " << msgs[44] << ": " << value << " ends at " << last;
      }
    }
  }
}

// Each divider of the quest info panel lies midway between the ink of the texts above and below
// it, at every display and in both languages.
TEST_F(CaptionsTest, InfoPanelDividersSitMidwayBetweenTheirTexts) {
  const std::vector<Caption> all = Captions();
  auto find = [&](const std::string& what) {
    return *std::find_if(all.begin(), all.end(), [&](const Caption& c) { return c.what == what; });
  };
  for (const Display& d : Displays()) {
    for (const Divider& div : kInfoDividers) {
      float bottom = -1e9f, top = 1e9f;
      for (const auto& [code, msgs] : langs_) {
        for (int side = 0; side < 2; ++side) {
          const Caption c = find(side == 0 ? div.above : div.below);
          const auto f = font(c.face, c.size, d.xs);
          ASSERT_TRUE(f);
          for (const std::string& text : c.texts(msgs)) {
            const Placed p = Place(c, Measure(f, text, 1.0f), d);
            if (side == 0) bottom = std::max(bottom, p.y1);
            else top = std::min(top, p.y0);
          }
        }
      }
      const float gapAbove = div.y - bottom, gapBelow = top - (div.y + 1);
      EXPECT_GE(std::min(gapAbove, gapBelow), 4.0f) << d.name << " divider at " << div.y;
      EXPECT_LE(std::abs(gapAbove - gapBelow), 2.0f)
          << d.name << " divider at " << div.y << ": " << gapAbove << " above, " << gapBelow << " below";
    }
  }
}

// The dialogue box keeps the same margin between its rim and the text on the left as at the top
// (measured to a capital's stem and top, as the lines start).
TEST_F(CaptionsTest, SpeechBoxMarginsMatch) {
  const Box& box = Art().at("questDialog");
  for (const Display& d : Displays()) {
    const auto f = font(Seag, 18, d.xs);
    ASSERT_TRUE(f);
    const Caption line{"speech", "questDialog", Seag, 18, 0, LeftAt, 150, 475, nullptr};
    const Extent e = Measure(f, "T", 1.0f);
    const Placed p = Place(line, e, d);
    const float left = p.x0 - box.x0, top = p.y0 - box.y0;
    EXPECT_LE(std::abs(left - top), 1.5f) << d.name << ": " << left << " left, " << top << " at the top";
  }
}

// The notice's two body lines keep a clear gap between them and stay above the panel's lower edge,
// whatever small letters they hold; accented capitals (drawn at their true size they reach within a
// pixel of the line above at 1920x1080) never touch it.
TEST_F(CaptionsTest, NoticeLinesKeepAGap) {
  for (const Display& d : Displays()) {
    const auto f = font(Seag, float(Warning::kBodyFontSize), d.xs);
    ASSERT_TRUE(f);
    const Extent tall = Measure(f, "bdfhklt|\xE1\xE9\xEA\xF5", 0.74f), deep = Measure(f, "gjpqy\xE7", 0.74f);
    const Extent capitals = Measure(f, "\xC1\xC9\xCD", 0.74f);
    const float bottom1 = 30.0f + deep.bottom / d.ys, top2 = 43.0f + tall.top / d.ys;
    EXPECT_GE(top2 - bottom1, 1.0f) << d.name;
    EXPECT_GT(43.0f + capitals.top / d.ys, bottom1) << d.name;
    EXPECT_LE(43.0f + deep.bottom / d.ys, 60.0f) << d.name;
  }
}

// Names are drawn to fit their box: the widest and the tallest name, shrunk and cut, on the title
// plate, in a player row and in the deletion question; the stored name is left alone.
TEST_F(CaptionsTest, NamesFitTheirBoxes) {
  const float savedXScale = bv::video::display.XScale;
  for (const Display& d : Displays()) {
    for (const std::string& name : {kWideName, kTallName}) {
      // title plate: seag 22, centred on x 405 at y 513
      auto f = font(Seag, 22, d.ys);
      platform::SetImageFont(f);
      FittedText fit = FitText(name, kTitleNameWidth * d.xs);
      Extent e = Measure(f, fit.text, fit.scale);
      const float drop = (1.0f - fit.scale) * float(f->lineHeight) / 2.0f / d.ys;
      Caption plate{"plate name", "login@name", Seag, 22, fit.scale, CentreAt, 405, 513 + drop, nullptr};
      Placed p = Place(plate, e, d);
      EXPECT_TRUE(Inside(p, Art().at("login@name"), kMargin)) << d.name << " " << name << ": " << Describe(p, Art().at("login@name"));
      EXPECT_GE(fit.scale, 0.7f);

      // player row 0: seag 18 from x 46 of the panel at (200,136), top 63
      f = font(Seag, 18, d.ys);
      platform::SetImageFont(f);
      fit = FitText(name, kRowNameWidth * d.xs);
      e = Measure(f, fit.text, fit.scale);
      const float drop2 = (1.0f - fit.scale) * float(f->lineHeight) / 2.0f / d.ys;
      Caption row{"row name", "selplayer@row0", Seag, 18, fit.scale, LeftAt, 246, 199 + drop2, nullptr};
      p = Place(row, e, d);
      EXPECT_TRUE(Inside(p, Art().at("selplayer@row0"), kMargin)) << d.name << " " << name << ": " << Describe(p, Art().at("selplayer@row0"));
    }
    // the deletion question, in each language, through the dialog's own wording
    for (const auto& [code, msgs] : langs_) {
      sMsg.reset(400);
      sMsg.set(369, msgs[369]);
      bv::video::display.XScale = d.xs;
      TOptions::st.diagFont = font(Seag, 18, d.ys);
      for (const std::string& name : {kWideName, kTallName}) {
        const std::string q = DeleteQuestion(name);
        Caption row{"deletion question", "msgbox@body", Seag, 18, 0, CentreAt, 400, 194 + 90, nullptr};
        const Placed p = Place(row, Measure(TOptions::st.diagFont, q, 1.0f), d);
        EXPECT_TRUE(Inside(p, Art().at("msgbox@body"), kMargin)) << d.name << " " << code << " " << q << ": " << Describe(p, Art().at("msgbox@body"));
        EXPECT_EQ(q.substr(0, msgs[369].size()), msgs[369]);
      }
    }
    // the cut keeps the head of the name and marks the cut
    auto f = font(Seag, 18, d.ys);
    platform::SetImageFont(f);
    const std::string cut = CutToWidth(kWideName, 100.0f * d.xs);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(cut.substr(0, cut.size() - 3), kWideName.substr(0, cut.size() - 3));
    EXPECT_EQ(CutToWidth("Ana", 100.0f * d.xs), "Ana");
  }
  bv::video::display.XScale = savedXScale;
  TOptions::st.diagFont = nullptr;
}

}  // namespace
