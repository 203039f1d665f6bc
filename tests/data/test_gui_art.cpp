// The interface art in the built archive: every picture of data/gui, data/fx and data/misc at the
// size and frame shape the game cuts, the fixed rectangles inside their pictures, opaque where the
// solid blend or a pasting copy shows every pixel, no pure black under the load mask, the ring
// seal broken at every wrong angle, and the whole manifest present.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/campaignsteps.h"
#include "shell/globals.h"
#include "tests/data/test_lang_archive.h"

namespace {

using wordstest::BuiltArchive;
using wordstest::kDataPath;

struct Px { int r, g, b, a; };
Px At(const platform::PixmapRef& p, int x, int y) {
  const uint8_t* q = p->row(y) + x * 4;
  return {q[0], q[1], q[2], q[3]};
}

struct Rect { int x, y, w, h; };
bool Inside(const Rect& r, int w, int h) { return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h; }

class GuiArt : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!archive().ready()) GTEST_SKIP() << archive().why();
  }
  static BuiltArchive& archive() {
    static BuiltArchive a;
    return a;
  }
  static platform::PixmapRef Load(const std::string& name) { return platform::LoadPixmap(kDataPath + name); }
  // Every pixel of the rectangle fully opaque.
  static void ExpectOpaque(const platform::PixmapRef& p, const Rect& r, const std::string& what) {
    int holes = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) holes += At(p, x, y).a != 255;
    EXPECT_EQ(holes, 0) << what << ": " << holes << " pixels not opaque in (" << r.x << "," << r.y << "," << r.w << "," << r.h << ")";
  }
};

// name, picture size, cell size and frame count (single pictures: one cell of the whole size).
struct Shape { const char* name; int w, h, cellW, cellH, frames; };
const Shape kShapes[] = {
    {"gui/pointer.png", 32, 32, 32, 32, 1},        {"gui/btnundo.png", 70, 62, 70, 62, 1},
    {"gui/btnhint.png", 70, 62, 70, 62, 1},        {"gui/btnshuffle.png", 70, 62, 70, 62, 1},
    {"gui/btnrestart.png", 70, 62, 70, 62, 1},     {"gui/next.png", 54, 50, 54, 50, 1},
    {"gui/prev.png", 54, 50, 54, 50, 1},           {"gui/btnok.png", 182, 58, 182, 58, 1},
    {"gui/btnselect.png", 129, 51, 129, 51, 1},    {"gui/bkgbtn.png", 186, 52, 186, 52, 1},
    {"gui/trophies.png", 155, 54, 155, 54, 1},     {"gui/stars.png", 38, 16, 19, 16, 2},
    {"gui/smalltile.png", 7, 8, 7, 8, 1},          {"gui/classic.png", 62, 62, 62, 62, 1},
    {"gui/freecell.png", 62, 62, 62, 62, 1},       {"gui/golden.png", 62, 62, 62, 62, 1},
    {"gui/ten.png", 62, 62, 62, 62, 1},            {"gui/search.png", 62, 62, 62, 62, 1},
    {"gui/smallcandle.png", 41, 57, 41, 57, 1},    {"gui/not.png", 48, 48, 48, 48, 1},
    {"gui/lock.png", 34, 40, 34, 40, 1},           {"gui/selbkg.png", 498, 240, 498, 240, 1},
    {"gui/menu.png", 270, 48, 270, 48, 1},         {"gui/menu-bg.png", 187, 208, 187, 208, 1},
    {"gui/placar.png", 540, 48, 540, 48, 1},       {"gui/slots.png", 186, 84, 186, 84, 1},
    {"gui/dialog.png", 205, 64, 205, 64, 1},       {"gui/msgbox.png", 507, 210, 507, 210, 1},
    {"gui/bigdialog.png", 480, 232, 480, 232, 1},  {"gui/tutorial.png", 504, 377, 504, 377, 1},
    {"gui/select_tiles.png", 298, 330, 298, 330, 1}, {"gui/current_tileset.png", 242, 52, 242, 52, 1},
    {"gui/optionsbg.png", 400, 330, 400, 330, 1},  {"gui/selector.png", 48, 40, 48, 40, 1},
    {"gui/check.png", 30, 28, 30, 28, 1},          {"gui/scroll-top.png", 234, 34, 234, 34, 1},
    {"gui/scroll-bottom.png", 224, 30, 224, 30, 1}, {"gui/scroll-back.png", 194, 155, 194, 155, 1},
    {"gui/selplayer.png", 400, 315, 400, 315, 1},  {"gui/login.png", 278, 106, 278, 106, 1},
    {"gui/logo.png", 237, 150, 237, 150, 1},       {"gui/bvlogo.png", 300, 180, 300, 180, 1},
    {"gui/hint.png", 263, 102, 263, 102, 1},       {"gui/questmap.png", 435, 348, 435, 348, 1},
    {"gui/mapsign.png", 21, 21, 21, 21, 1},        {"gui/more.png", 16, 16, 16, 16, 1},
    {"gui/levelinfo.png", 151, 296, 151, 296, 1},  {"gui/questbutton.png", 151, 42, 151, 42, 1},
    {"gui/questDialog1.png", 609, 81, 609, 81, 1}, {"gui/found01.png", 294, 239, 294, 239, 1},
    {"gui/found02.png", 294, 239, 294, 239, 1},    {"gui/found03.png", 294, 239, 294, 239, 1},
    {"gui/ringbutton.png", 36, 36, 36, 36, 1},
    {"misc/candle.png", 86, 508, 86, 508, 1},      {"misc/lady.png", 375, 282, 125, 282, 3},
    {"misc/boss.png", 615, 247, 205, 247, 3},      {"misc/awards.png", 471, 452, 471, 452, 1},
    {"misc/tree.png", 300, 273, 300, 273, 1},      {"misc/fish.png", 64, 32, 64, 32, 1},
    {"misc/bird.png", 51, 14, 17, 14, 3},          {"misc/ring0.png", 60, 60, 60, 60, 1},
    {"misc/ring1.png", 120, 120, 120, 120, 1},     {"misc/ring2.png", 200, 200, 200, 200, 1},
    {"misc/ring3.png", 300, 300, 300, 300, 1},     {"misc/ring4.png", 400, 400, 400, 400, 1},
    {"fx/part.png", 32, 32, 32, 32, 1},            {"fx/part2.png", 64, 32, 64, 32, 1},
    {"fx/part3.png", 128, 128, 128, 128, 1},       {"fx/part4.png", 64, 64, 64, 64, 1},
    {"fx/part5.png", 128, 128, 128, 128, 1},       {"fx/part6.png", 128, 128, 128, 128, 1},
    {"fx/partshine.png", 16, 16, 16, 16, 1},       {"fx/partstar.png", 64, 64, 64, 64, 1},
};

TEST_F(GuiArt, EveryPictureHasItsSizeAndFramesAndNoOpaquePureBlack) {
  EXPECT_EQ(std::size(kShapes), 73u);  // 53 of data/gui, 12 of data/misc, 8 of data/fx
  for (const Shape& s : kShapes) {
    std::string name = std::string("data/") + s.name;
    auto p = Load(name);
    ASSERT_TRUE(p) << name << " is missing or does not decode";
    EXPECT_EQ(p->width, s.w) << name;
    EXPECT_EQ(p->height, s.h) << name;
    auto img = platform::LoadAnimImage(kDataPath + name, s.cellW, s.cellH, 0, s.frames);
    ASSERT_TRUE(img) << name << " does not cut into " << s.frames << " cells of " << s.cellW << "x" << s.cellH;
    EXPECT_EQ(platform::ImageFrames(img), s.frames) << name;
    int black = 0;
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x) {
        Px c = At(p, x, y);
        black += c.a > 0 && c.r == 0 && c.g == 0 && c.b == 0;
      }
    EXPECT_EQ(black, 0) << name << ": opaque pure-black pixels turn into holes under the load mask";
  }
}

// Pictures shown whole (solid blend) or pasted pixel for pixel cannot have transparent pixels.
TEST_F(GuiArt, SolidAndPastedPicturesAreOpaque) {
  for (const char* name : {"data/gui/optionsbg.png", "data/misc/awards.png", "data/gui/smalltile.png"}) {
    auto p = Load(name);
    ASSERT_TRUE(p) << name;
    ExpectOpaque(p, {0, 0, p->width, p->height}, name);
  }
}

TEST_F(GuiArt, TutorialCutsLieInsideAndCarryTheirOwnGround) {
  auto p = Load("data/gui/tutorial.png");
  ASSERT_TRUE(p);
  const Rect cuts[] = {{377, 74, 123, 74}, {373, 2, 131, 68}, {0, 0, 344, 68},    {0, 71, 342, 68},
                       {4, 158, 59, 92},   {78, 142, 170, 75}, {261, 169, 155, 52}, {0, 256, 152, 88},
                       {168, 256, 152, 88}, {336, 239, 147, 65}, {336, 312, 147, 65}};
  for (const Rect& r : cuts) {
    ASSERT_TRUE(Inside(r, p->width, p->height)) << r.x << "," << r.y;
    ExpectOpaque(p, r, "tutorial picture on the light dialog");
  }
  // The single tiles that the Search page draws into its cells lie inside their pictures.
  const Rect singles[][2] = {{{379, 7, 38, 53}, {373, 2, 131, 68}}, {{6, 6, 38, 53}, {0, 0, 344, 68}}};
  for (auto& [tile, pic] : singles) {
    EXPECT_TRUE(tile.x >= pic.x && tile.y >= pic.y && tile.x + tile.w <= pic.x + pic.w && tile.y + tile.h <= pic.y + pic.h);
    // Mostly tile face: bright ivory, not the dark ground.
    int light = 0;
    for (int y = tile.y; y < tile.y + tile.h; ++y)
      for (int x = tile.x; x < tile.x + tile.w; ++x) {
        Px c = At(p, x, y);
        light += c.r + c.g + c.b > 450;
      }
    EXPECT_GT(light, tile.w * tile.h / 2) << "single tile at " << tile.x << "," << tile.y;
  }
}

TEST_F(GuiArt, QuestMapPiecesLieInsideTheOverlay) {
  auto p = Load("data/gui/questmap.png");
  ASSERT_TRUE(p);
  // Every piece of the step table: lit while a step runs, as the map opens on it, and revealed.
  for (int32_t s = 0; IsCampaignStep(s); ++s) {
    const CampaignStep& step = CampaignStepAt(s);
    std::vector<QuestRect> pieces = step.path;
    pieces.insert(pieces.end(), step.mapPath.begin(), step.mapPath.end());
    if (step.kind == QUEST_OPENING || step.kind == QUEST_FOUND || step.kind == QUEST_CHAPTER_END) pieces.push_back(step.reveal);
    for (const QuestRect& q : pieces) {
      const Rect r{q.sx, q.sy, q.w, q.h};
      EXPECT_TRUE(Inside(r, p->width, p->height)) << "step " << s << ": " << r.x << "," << r.y << "," << r.w << "," << r.h;
    }
  }
  // The final picture (the last temple and the final step) shows a lit trail near the start and
  // near the end.
  auto litNear = [&](int dx, int dy) {
    for (int y = dy - 6; y <= dy + 6; ++y)
      for (int x = dx - 6; x <= dx + 6; ++x)
        if (At(p, x - 117, y - 84).a > 128) return true;
    return false;
  };
  const QuestSpot first = CampaignStepAt(QUEST_START + 1).spot, last = CampaignStepAt(NUM_QUEST_STEPS - 1).spot;
  EXPECT_TRUE(litNear(first.x, first.y)) << "the first board";
  EXPECT_TRUE(litNear(last.x, last.y)) << "the last temple and the final step";
}

// The lit trail lies on the campaign route, and the pieces drawn at a step never light a leg that
// belongs to a later stretch of the campaign.
TEST_F(GuiArt, QuestMapTrailFollowsTheRouteAndNeverLightsAhead) {
  auto p = Load("data/gui/questmap.png");
  ASSERT_TRUE(p);
  // Sign spot of steps 1..70 (design units).
  int spots[NUM_QUEST_STEPS - 1][2];
  for (int32_t k = 1; k < NUM_QUEST_STEPS; ++k) {
    spots[k - 1][0] = CampaignStepAt(k).spot.x;
    spots[k - 1][1] = CampaignStepAt(k).spot.y;
  }
  // Stretches travelled as one: per chapter of 14 steps its first boards, memory and found steps,
  // last boards, and temple with chapter end plus the next chapter's first step.
  auto stretchEnd = [](int step) {
    int i = (step - 1) % 14 + 1;
    if (step >= 69) return 70;
    if (i == 1 && step > 1) return step + 4;
    if (i <= 5) return step - i + 5;
    if (i <= 7) return step - i + 7;
    if (i <= 12) return step - i + 12;
    return step - i + 15;
  };
  // The earliest step whose leg (spot step-1 to spot step, or spot 1) passes within 4.5 units.
  auto legStep = [&](double x, double y) {
    for (int k = 1; k <= 70; ++k) {
      double ax = spots[k > 1 ? k - 2 : 0][0], ay = spots[k > 1 ? k - 2 : 0][1], bx = spots[k - 1][0], by = spots[k - 1][1];
      double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
      if (std::hypot(x - ax - t * dx, y - ay - t * dy) <= 4.5) return k;
    }
    return 0;
  };
  int lit = 0, offRoute = 0;
  std::vector<int> leg(size_t(p->width) * p->height, 0);
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x)
      if (At(p, x, y).a > 128) {
        ++lit;
        leg[size_t(y) * p->width + x] = legStep(x + 117.5, y + 84.5);
        offRoute += leg[size_t(y) * p->width + x] == 0;
      }
  ASSERT_GT(lit, 500);
  EXPECT_EQ(offRoute, 0) << "lit pixels away from the route";
  // The pieces the map lights as it opens on a step (past the table: as on the last row).
  for (int step = QUEST_START + 2; step < NUM_QUEST_STEPS; ++step) {
    int ahead = 0;
    for (const QuestRect& r : CampaignSceneryAt(step).mapPath) {
      for (int y = r.sy; y < r.sy + r.h; ++y)
        for (int x = r.sx; x < r.sx + r.w; ++x) ahead += leg[size_t(y) * p->width + x] > stretchEnd(step);
    }
    EXPECT_EQ(ahead, 0) << "step " << step << " lights the route ahead of the player";
  }
}

TEST_F(GuiArt, TrophyAtlasRectanglesLieInsideTheAtlas) {
  auto p = Load("data/misc/awards.png");
  ASSERT_TRUE(p);
  const Rect trophies[14] = {{16, 26, 102, 65}, {153, 3, 151, 96},  {356, 12, 58, 80},  {3, 113, 49, 99},
                             {78, 145, 101, 70}, {191, 110, 78, 109}, {290, 120, 61, 93}, {391, 118, 80, 97},
                             {39, 225, 78, 110}, {187, 228, 79, 103}, {360, 229, 59, 107}, {64, 346, 104, 96},
                             {179, 345, 99, 107}, {305, 344, 87, 104}};
  for (const Rect& r : trophies) EXPECT_TRUE(Inside(r, p->width, p->height)) << r.x << "," << r.y;
}

TEST_F(GuiArt, CandleCutsFitAndEveryBodyRowCanBeTheTop) {
  auto p = Load("data/misc/candle.png");
  ASSERT_TRUE(p);
  for (int h = 0; h <= 404; ++h) ASSERT_TRUE(Inside({0, 429 - h, 86, h + 79}, p->width, p->height)) << h;
  ASSERT_TRUE(Inside({0, 0, 86, 24}, p->width, p->height));
  // Rows 25..428 repeat one row, so the body looks the same at every height.
  int differing = 0;
  for (int y = 25; y <= 428; ++y)
    for (int x = 0; x < 86; ++x) {
      Px a = At(p, x, y), b = At(p, x, 200);
      differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) > 4;
    }
  EXPECT_EQ(differing, 0);
  // The wick tip of the top part is there for the flame.
  EXPECT_GT(At(p, 41, 7).a, 128);
}

// The candle stands in its holder: no wax shows below the holder's rim (beside the stem), and the
// board draws the foot (picture row r at design y r + 91, column x at x + 6) as far above the
// screen's bottom edge as the candle stands right of its left edge.
TEST_F(GuiArt, CandleStandsInItsHolderClearOfTheScreensEdge) {
  auto p = Load("data/misc/candle.png");
  ASSERT_TRUE(p);
  int rim = 429, widest = 0, lastRow = 0, firstColumn = p->width;
  for (int y = 25; y < p->height; ++y) {
    int opaque = 0;
    for (int x = 0; x < p->width; ++x)
      if (At(p, x, y).a > 24) {
        ++opaque;
        lastRow = y;
        firstColumn = std::min(firstColumn, x);
      }
    if (y >= 429 && opaque > widest) widest = opaque, rim = y;
  }
  int wax = 0;
  for (int y = rim + 5; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      const Px c = At(p, x, y);
      wax += c.a > 128 && c.r > 2 * c.g;
    }
  EXPECT_EQ(wax, 0) << "wax pixels below the rim at row " << rim;
  const int bottomMargin = 600 - (lastRow + 91 + 1), leftMargin = 6 + firstColumn;
  EXPECT_GE(bottomMargin, leftMargin) << "the foot ends at picture row " << lastRow;
}

TEST_F(GuiArt, FixedPlacesOfPanelsLieInside) {
  struct Case { const char* name; Rect r; };
  const Case cases[] = {
      {"data/gui/btnundo.png", {12, 8, 46, 46}},       {"data/gui/next.png", {4, 2, 46, 46}},
      {"data/gui/btnok.png", {32, 11, 116, 35}},       {"data/gui/selbkg.png", {194, 200, 108, 28}},
      {"data/gui/select_tiles.png", {90, 290, 108, 28}}, {"data/gui/select_tiles.png", {22, 231, 234, 44}},
      {"data/gui/slots.png", {57, 7, 50, 69}},         {"data/gui/slots.png", {126, 7, 50, 69}},
      {"data/gui/dialog.png", {176, 15, 10, 10}},      {"data/gui/msgbox.png", {269, 163, 108, 28}},
      {"data/gui/bigdialog.png", {449, 33, 14, 14}},   {"data/gui/optionsbg.png", {146, 287, 108, 28}},
      {"data/gui/optionsbg.png", {116, 208, 29, 28}},  {"data/gui/selplayer.png", {261, 272, 107, 27}},
      {"data/gui/hint.png", {5, 24, 252, 2}},          {"data/gui/menu.png", {44, 10, 186, 23}},
  };
  for (const Case& c : cases) {
    auto p = Load(c.name);
    ASSERT_TRUE(p) << c.name;
    EXPECT_TRUE(Inside(c.r, p->width, p->height)) << c.name << " (" << c.r.x << "," << c.r.y << ")";
  }
  // The background chooser's ten miniatures: inside, opaque, and the panel hides above y -250.
  auto sel = Load("data/gui/selbkg.png");
  ASSERT_TRUE(sel);
  EXPECT_LE(sel->height, 250);
  for (int j = 0; j < 10; ++j) {
    Rect cell{27 + 88 * (j % 5), j < 5 ? 52 : 120, 84, 64};
    ASSERT_TRUE(Inside(cell, sel->width, sel->height)) << j;
    ExpectOpaque(sel, cell, "background miniature");
  }
  // The roller under the pause-menu label is opaque, so the yellow label always reads.
  auto menu = Load("data/gui/menu.png");
  ASSERT_TRUE(menu);
  ExpectOpaque(menu, {45, 10, 187, 24}, "menu roller label rows");
}

TEST_F(GuiArt, PointerHotSpotAndHighlightFrameShape) {
  auto ptr = Load("data/gui/pointer.png");
  ASSERT_TRUE(ptr);
  EXPECT_GT(At(ptr, 0, 0).a, 128) << "the arrow's tip is the hot spot";
  auto frame = Load("data/gui/current_tileset.png");
  ASSERT_TRUE(frame);
  EXPECT_EQ(At(frame, 121, 26).a, 0) << "the current-row frame is transparent inside";
  EXPECT_GT(At(frame, 121, 3).a, 128);
}

// Particle sprites fade out before their edges: no hard square or dark fringe when drawn additively.
TEST_F(GuiArt, ParticleSpritesFadeToTransparentEdges) {
  for (const char* name : {"data/fx/part.png", "data/fx/part2.png", "data/fx/part3.png", "data/fx/part4.png",
                           "data/fx/part5.png", "data/fx/part6.png", "data/fx/partshine.png", "data/fx/partstar.png"}) {
    auto p = Load(name);
    ASSERT_TRUE(p) << name;
    int maxEdge = 0;
    for (int x = 0; x < p->width; ++x) maxEdge = std::max({maxEdge, At(p, x, 0).a, At(p, x, p->height - 1).a});
    for (int y = 0; y < p->height; ++y) maxEdge = std::max({maxEdge, At(p, 0, y).a, At(p, p->width - 1, y).a});
    EXPECT_LE(maxEdge, 40) << name;
    EXPECT_GT(At(p, p->width / 2, p->height / 2).a, 100) << name << ": visible at the centre";
  }
}

// Blink and talk frames differ from the resting frame, but only a little (same pose).
TEST_F(GuiArt, PortraitFramesChangeOnlyTheFace) {
  struct Case { const char* name; int cellW; };
  for (const Case& c : {Case{"data/misc/lady.png", 125}, Case{"data/misc/boss.png", 205}}) {
    auto p = Load(c.name);
    ASSERT_TRUE(p) << c.name;
    for (int f = 1; f <= 2; ++f) {
      int changed = 0;
      for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < c.cellW; ++x) {
          Px a = At(p, x, y), b = At(p, x + f * c.cellW, y);
          changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) > 30;
        }
      EXPECT_GT(changed, 10) << c.name << " frame " << f;
      EXPECT_LT(changed, c.cellW * p->height / 20) << c.name << " frame " << f;
    }
  }
}

// Each ring, turned by any other multiple of 45 degrees, visibly breaks the seal picture.
TEST_F(GuiArt, RingsFormThePictureOnlyAtZeroDegrees) {
  for (int k = 1; k <= 4; ++k) {
    std::string name = "data/misc/ring" + std::to_string(k) + ".png";
    auto p = Load(name);
    ASSERT_TRUE(p) << name;
    const int n = p->width;
    ASSERT_EQ(n % 2, 0) << name << ": an even size keeps the centres together";
    const double c = n / 2.0;
    for (int m = 1; m < 8; ++m) {
      double a = m * M_PI / 4, ca = std::cos(a), sa = std::sin(a);
      int both = 0, strong = 0;
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          double dx = x + 0.5 - c, dy = y + 0.5 - c;
          int sx = int(std::floor(c + dx * ca - dy * sa)), sy = int(std::floor(c + dx * sa + dy * ca));
          if (sx < 0 || sy < 0 || sx >= n || sy >= n) continue;
          Px q = At(p, x, y), r = At(p, sx, sy);
          if (q.a < 250 || r.a < 250) continue;
          ++both;
          strong += std::abs(q.r - r.r) + std::abs(q.g - r.g) + std::abs(q.b - r.b) > 150;
        }
      ASSERT_GT(both, 0);
      EXPECT_GT(strong * 100, both * 2) << name << " at " << m * 45 << " degrees looks like 0 degrees";
    }
  }
  // The centre disc and the rings have transparent corners/holes where the neighbours show.
  auto ring2 = Load("data/misc/ring2.png");
  ASSERT_TRUE(ring2);
  EXPECT_EQ(At(ring2, 100, 100).a, 0) << "ring 2 is open in the middle";
  EXPECT_EQ(At(ring2, 0, 0).a, 0) << "ring 2 is round";
}

// The chooser veils nine of its ten miniatures with black at 0.7, so each miniature is drawn bright
// enough to read through that veil, and no two of them look alike under it.
TEST_F(GuiArt, BackgroundMiniaturesReadUnderTheChoosersVeil) {
  auto sel = Load("data/gui/selbkg.png");
  ASSERT_TRUE(sel);
  auto cell = [&](int k, int x, int y) { return At(sel, 27 + 88 * (k % 5) + x, (k < 5 ? 52 : 120) + y); };
  for (int k = 0; k < 10; ++k) {
    double sum = 0, sum2 = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 84; ++x) {
        const Px c = cell(k, x, y);
        const double l = 0.3 * (c.r + c.g + c.b) / 3.0;
        sum += l, sum2 += l * l;
      }
    // brightness is the mean of the three channels, so that a deep red reads as bright as it looks
    const double mean = sum / (84 * 64), spread = std::sqrt(std::max(0.0, sum2 / (84 * 64) - mean * mean));
    EXPECT_GE(mean, 30.0) << "miniature " << k + 1 << " is too dark under the veil";
    EXPECT_GE(spread, 5.0) << "miniature " << k + 1 << " shows no shapes under the veil";
    for (int j = 0; j < k; ++j) {
      // Compared on 4x4 blocks, as an eye sees a miniature: colour and layout, not grain.
      double diff = 0;
      for (int by = 0; by < 16; ++by)
        for (int bx = 0; bx < 21; ++bx) {
          double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
          for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
              const Px p = cell(k, bx * 4 + x, by * 4 + y), q = cell(j, bx * 4 + x, by * 4 + y);
              a[0] += p.r, a[1] += p.g, a[2] += p.b, b[0] += q.r, b[1] += q.g, b[2] += q.b;
            }
          for (int i = 0; i < 3; ++i) diff += std::abs(a[i] - b[i]) * 0.3 / 16;
        }
      diff /= 16 * 21 * 3;
      EXPECT_GE(diff, 9.0) << "miniatures " << j + 1 << " and " << k + 1 << " look alike under the veil";
    }
  }
}

// The title menu's words are centred on design x 386 (the live rows on scroll x + 108, the baked
// pages on page x 88 at parchment x 298): the rollers and the parchment are centred there too.
TEST_F(GuiArt, TitleScrollIsCentredOnItsWords) {
  struct Case { const char* name; int left; };   // design x of the picture's left edge
  for (const Case& c : {Case{"data/gui/scroll-top.png", 278}, Case{"data/gui/scroll-bottom.png", 283},
                        Case{"data/gui/scroll-back.png", 298}}) {
    auto p = Load(c.name);
    ASSERT_TRUE(p) << c.name;
    int x0 = p->width, x1 = -1;
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x)
        if (At(p, x, y).a > 128) x0 = std::min(x0, x), x1 = std::max(x1, x);
    ASSERT_GE(x1, x0) << c.name;
    EXPECT_NEAR(c.left + (x0 + x1 + 1) / 2.0, 386.0, 1.0) << c.name << ": opaque from " << x0 << " to " << x1;
  }
}

// Tutorial step 2: the tile of the upper layer keeps clear of the picture's frame above it.
TEST_F(GuiArt, TutorialRaisedTileKeepsClearOfItsFrame) {
  auto p = Load("data/gui/tutorial.png");
  ASSERT_TRUE(p);
  // Rows 1..3 under the frame line of the picture (0,0,344,68) hold only the dark ground.
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x < 343; ++x) {
      const Px c = At(p, x, y);
      ASSERT_LT(c.r + c.g + c.b, 240) << "tile at (" << x << "," << y << ") against the frame";
    }
}

// The window's icon, one tile standing square to the pixel grid: along each straight edge of its
// outline the last opaque pixel keeps one column (one row) within a pixel, at small and large sizes.
TEST_F(GuiArt, WindowIconTileStandsSquareToThePixels) {
  for (int size : {16, 32, 48, 256}) {
    const std::string name = kWindowIconFolder + std::to_string(size) + ".png";
    auto p = Load(name);
    ASSERT_TRUE(p) << name;
    ASSERT_EQ(p->width, size) << name;
    ASSERT_EQ(p->height, size) << name;
    const auto opaque = [&](int x, int y) { return At(p, x, y).a >= 128; };
    // The outermost opaque pixel of each line across the edge's straight part (in tenths of the
    // size), from each side.
    struct Edge { const char* name; bool rows; bool fromEnd; int from, to; };
    for (const Edge e : {Edge{"left", true, false, 2, 8}, Edge{"back (right)", true, true, 2, 8},
                         Edge{"top", false, false, 3, 7}, Edge{"bottom", false, true, 3, 7}}) {
      int lo = size, hi = -1;
      for (int line = size * e.from / 10; line < size * e.to / 10; ++line) {
        int at = -1;
        for (int i = 0; i < size; ++i) {
          const int k = e.fromEnd ? size - 1 - i : i;
          if (e.rows ? opaque(k, line) : opaque(line, k)) {
            at = k;
            break;
          }
        }
        ASSERT_GE(at, 0) << name << ": no tile on line " << line;
        lo = std::min(lo, at);
        hi = std::max(hi, at);
      }
      EXPECT_LE(hi - lo, 1) << name << ": the " << e.name << " edge runs from " << lo << " to " << hi;
    }
  }
}

// The icon in its colours at known points of the 256-unit drawing (a red and blue swapped or a face
// cut short shows here): transparent around the tile, ivory face, red character, jade walls.
TEST_F(GuiArt, WindowIconShowsItsColoursWhereTheyBelong) {
  enum Kind { Clear, Ivory, Red, Jade };
  struct Point { const char* what; double x, y; Kind kind; };
  const Point points[] = {
      {"the corner beside the tile", 252, 3, Clear},     {"the plain face", 58, 60, Ivory},
      {"the face low on the left", 58, 205, Ivory},       {"the upright stroke", 119, 55, Red},
      {"the box's lower stroke", 90, 144, Red},          {"the right wall", 212, 130, Jade},
      {"the bottom wall", 120, 242, Jade},
  };
  for (int size : {32, 256}) {
    const std::string name = kWindowIconFolder + std::to_string(size) + ".png";
    auto p = Load(name);
    ASSERT_TRUE(p) << name;
    std::vector<Point> at(std::begin(points), std::end(points));
    if (size >= 256) at.push_back({"the face by its top right corner", 193, 14, Ivory});
    for (const Point& pt : at) {
      const Px c = At(p, static_cast<int>(pt.x * size / 256), static_cast<int>(pt.y * size / 256));
      const std::string where = name + ", " + pt.what + ": " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                std::to_string(c.b) + " alpha " + std::to_string(c.a);
      switch (pt.kind) {
        case Clear: EXPECT_EQ(c.a, 0) << where; break;
        case Ivory: EXPECT_TRUE(c.a == 255 && c.r > 200 && c.g > 180 && c.b > 130 && c.r > c.b + 20) << where; break;
        case Red: EXPECT_TRUE(c.a == 255 && c.r > 140 && c.g < 80 && c.b < 80) << where; break;
        case Jade: EXPECT_TRUE(c.a == 255 && c.g > c.r + 30 && c.g > c.b + 10 && c.b > c.r + 10) << where; break;
      }
    }
  }
}

// Every member that the manifest lists is in the archive.
TEST_F(GuiArt, WholeManifestIsInTheArchive) {
  std::vector<std::string> names = {"lang.def", "data/fonts/seag.ttf", "data/fonts/serious.ttf",
                                    "data/layouts/level_list.txt"};
  for (const Shape& s : kShapes) names.push_back(std::string("data/") + s.name);
  for (const char* n : {"bkg01.jpg", "bkg02.jpg", "bkg03.jpg", "bkg04.jpg", "bkg05.jpg", "bkg06.jpg", "bkg07.jpg",
                        "bkg08.jpg", "bkg09.jpg", "bkg10.jpg", "titlebg.jpg", "flare.jpg", "questbg.jpg", "temple.jpg",
                        "expo.jpg", "office.jpg", "level_select.png", "trophyroom.png", "ringpuzzle.png", "ringhole.png"})
    names.push_back(std::string("data/bgs/") + n);
  for (const char* n : {"default2.png", "art.png", "cards2.png", "pastel.png", "o2.png", "shadow.png", "turn.png"})
    names.push_back(std::string("data/tiles/") + n);
  for (const char* n : {"click2", "tileclick", "match", "normal", "wind2", "wind", "petals", "fire", "firew1",
                        "firew2", "firew3", "firew4", "error", "shuffle", "fall", "turn1", "turn2", "undo", "gong",
                        "unlock", "select", "slide1", "stonedrop", "crumble"})
    names.push_back(std::string("data/sounds/") + n + ".wav");
  for (int i = 1; i <= 6; ++i) names.push_back("data/music/song0" + std::to_string(i) + ".ogg");
  for (const char* n : {"0001-butterfly", "0002-heart", "0003-fish", "0005-layers", "0006-lips", "0007-cup",
                        "0008-dna", "0009-saucer", "0010-spider", "0012-blocks", "0013-droid", "0015-@",
                        "0018-arena", "0021-ampersand", "0022-crosses", "0023-chess", "0024-note", "0028-bat",
                        "0029-ups and downs", "0030-joystick", "0032-cat", "0035-five points", "0037-cactus",
                        "0038-money", "0039-unbrella", "0047-ninja star", "0048-dice", "0050-fortress",
                        "0051-pyramids", "0054-egypt walk", "0055-outpost", "0057-city", "0059-endless",
                        "0061-simple", "0063-poly", "0064-clock", "0065-fortress", "0068-boat", "0069-pyramid",
                        "0072-tralha", "0073-gates", "0074-skull", "0076-helping hand", "0077-around",
                        "0078-the eye", "0079-tank", "0082-scarab", "0083-sword", "0084-turns", "0086-house",
                        "0091-II", "0093-surroundings", "0094-vai e vem", "0095-chave", "0096-questao",
                        "0097-temple", "0099-surprises", "0100-dents", "0101-hills"})
    names.push_back(std::string("data/layouts/") + n + ".lay");
  EXPECT_EQ(names.size(), 4u + 73 + 20 + 7 + 24 + 6 + 59);
  std::vector<std::string> missing;
  for (const auto& n : names)
    if (archive().member(n).empty()) missing.push_back(n);
  std::string list;
  for (auto& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " members missing:" << list;
}

}  // namespace

namespace {

double Luma(const Px& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

}  // namespace

// Plates, banners and ribbons keep room for the captions that code draws on them, at the places
// code draws them: the plate lies under the whole ink of the caption, and no ornament lies there.
TEST_F(GuiArt, PlatesLeaveRoomWhereTheirCaptionsStand) {
  struct Case {
    const char* name;
    Rect ink;        // where the caption's ink lies (design units of the picture)
    double maxLuma;  // the ground there stays dark (white text) or red (banner)
  };
  const Case cases[] = {
      {"data/gui/trophies.png", {46, 20, 100, 26}, 70},    // seag 22 at (46,15), descenders to 45
      {"data/gui/bkgbtn.png", {10, 15, 124, 27}, 70},      // seag 22 centred on 72, top 10
      {"data/gui/login.png", {28, 37, 222, 28}, 70},       // the player's name, seag 22 at y 33
      {"data/gui/login.png", {12, 77, 254, 19}, 70},       // the hint, seag 14 at y 75
      {"data/gui/selplayer.png", {60, 31, 280, 22}, 110},  // title banner, seag 18 at y 28
      {"data/gui/placar.png", {18, 12, 512, 24}, 70},      // the three score fields, clear of the studs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Load(c.name);
    ASSERT_TRUE(p);
    ASSERT_TRUE(Inside(c.ink, p->width, p->height));
    int open = 0, bright = 0;
    for (int y = c.ink.y; y < c.ink.y + c.ink.h; ++y)
      for (int x = c.ink.x; x < c.ink.x + c.ink.w; ++x) {
        Px px = At(p, x, y);
        open += px.a < 250;
        bright += Luma(px) > c.maxLuma;
      }
    EXPECT_EQ(open, 0) << "the caption would hang off the plate";
    EXPECT_EQ(bright, 0) << "an ornament or rim lies under the caption";
  }
  // The player dialog's banner is red where its title stands.
  auto sel = Load("data/gui/selplayer.png");
  ASSERT_TRUE(sel);
  for (int y = 31; y <= 52; ++y) EXPECT_GT(At(sel, 200, y).r, 2 * At(sel, 200, y).g) << y;
}

TEST_F(GuiArt, RibbonsWithoutWordsCarryAnOrnament) {
  // The tile-set dialog's ribbon (x 30..268, y 4..24) has no caption: gold or jade shows in it.
  auto p = Load("data/gui/select_tiles.png");
  ASSERT_TRUE(p);
  int ornament = 0;
  for (int y = 6; y < 23; ++y)
    for (int x = 60; x < 240; ++x) ornament += At(p, x, y).g > 120;
  EXPECT_GT(ornament, 100);
}

TEST_F(GuiArt, NextArrowKeepsClearOfTheFourthSlotColumn) {
  // Next stands at x 710; the fourth slot column ends at x 718, so nothing may show left of 9.
  auto p = Load("data/gui/next.png");
  ASSERT_TRUE(p);
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_LT(At(p, x, y).a, 24) << x << "," << y;
}

TEST_F(GuiArt, ThumbnailTileKeepsItsOutlineWhenBrightened) {
  // The chosen thumbnail is drawn white with an additive copy at 0.2 on top: each channel times 1.2.
  // The outline (left column, top row, which neighbours never cover) must still stand out then.
  auto p = Load("data/gui/smalltile.png");
  ASSERT_TRUE(p);
  auto lit = [](Px c) {
    return 0.299 * std::min(255.0, c.r * 1.2) + 0.587 * std::min(255.0, c.g * 1.2) + 0.114 * std::min(255.0, c.b * 1.2);
  };
  const double face = lit(At(p, 3, 4));
  for (int k = 0; k < 6; ++k) {
    EXPECT_GT(face - lit(At(p, 0, k + 1)), 100) << "left column " << k;
    EXPECT_GT(face - lit(At(p, k, 0)), 100) << "top row " << k;
  }
}

// Ornaments (gold strokes and dots) keep out of the bands where the game writes text over the art:
// the dialogue box's three lines, the name plate's caption, name and hint, and the level select's
// board heading above its dividers.
TEST_F(GuiArt, OrnamentsKeepOutOfTextBands) {
  struct Band { const char* name; Rect r; };
  const Band bands[] = {
      {"gui/questDialog1.png", {6, 5, 598, 64}},   // lines from (8,5), 20 apart, to about (603,66)
      {"gui/login.png", {16, 11, 200, 22}},        // caption from (20,13)
      {"gui/login.png", {33, 36, 222, 30}},        // name, centred on x 144, inside x 33..255, y 36..66
      {"gui/login.png", {10, 76, 258, 19}},        // hint, centred, y 78..93
      {"bgs/level_select.png", {226, 393, 334, 38}},   // board heading centred on x 400 at y 395
      {"gui/msgbox.png", {64, 16, 380, 24}},       // a box's title from y 13: its ink, y 18..38, and air above
      {"gui/msgbox.png", {16, 50, 476, 108}},      // the rows at y 56, 90, 116 and the name box's caption at y 62
  };
  for (const Band& b : bands) {
    auto p = Load(std::string("data/") + b.name);
    ASSERT_TRUE(p) << b.name;
    ASSERT_TRUE(Inside(b.r, p->width, p->height)) << b.name;
    int gold = 0;
    for (int y = b.r.y; y < b.r.y + b.r.h; ++y)
      for (int x = b.r.x; x < b.r.x + b.r.w; ++x) {
        const Px c = At(p, x, y);
        const bool g = c.a > 128 && c.r > 60 && c.g > 45 && c.r - c.b > 35;   // gold, faint ones too
        if (g && gold < 3) ADD_FAILURE() << b.name << " gold at " << x << "," << y;
        gold += g;
      }
    EXPECT_EQ(gold, 0) << b.name << " band (" << b.r.x << "," << b.r.y << "," << b.r.w << "," << b.r.h << ")";
  }
}

namespace {

// WCAG relative luminance and contrast ratio.
double Linear(int c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double Luminance(int r, int g, int b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace

// The message box's picture serves the name box too, which has no title (its caption stands at
// y 62): the box's top is finished by a slim gold ornament along the rim, above a box's title, and
// below it lies the panel's own silk, with no band of another colour and no rule lower down.
TEST_F(GuiArt, MessageBoxOrnamentRunsAlongItsRim) {
  auto p = Load("data/gui/msgbox.png");
  ASSERT_TRUE(p);
  auto mean = [&](const Rect& r) {
    double sum[3] = {0, 0, 0};
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        const Px c = At(p, x, y);
        sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
      }
    const double n = double(r.w) * r.h;
    return std::vector<double>{sum[0] / n, sum[1] / n, sum[2] / n};
  };
  // The title's place against the body under the name box's caption.
  const std::vector<double> top = mean({64, 16, 380, 24}), body = mean({64, 128, 380, 30});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(top[i], body[i], 6.0) << "channel " << i << ": a band shows where the title stands";
  auto gold = [](const Px& c) { return c.r > 90 && c.g > 70 && c.r - c.b > 50; };
  int red = 0, lowGold = 0;
  for (int y = 15; y < 50; ++y)
    for (int x = 16; x < 491; ++x) {
      const Px c = At(p, x, y);
      red += c.r > 60 && c.r > 2 * c.g;
      lowGold += gold(c);
    }
  EXPECT_EQ(red, 0) << "red lacquer in the title's place";
  EXPECT_EQ(lowGold, 0) << "gold below the rim's ornament, above the rows";
  // The ornament: gold across most of the box's width in rows 6..14, between the rim and the title.
  int columns = 0;
  for (int x = 40; x < 467; ++x) {
    bool g = false;
    for (int y = 6; y <= 14; ++y) g = g || gold(At(p, x, y));
    columns += g;
  }
  EXPECT_GT(columns, 360);
}

// The pause menu's entries are olive (127,127,0): every pixel of the silk between the hems' gold
// threads, where the entries stand, keeps a contrast of 4.5:1 or more with them; the hems stay red.
TEST_F(GuiArt, PauseMenuEntriesReadOnTheSilk) {
  auto p = Load("data/gui/menu-bg.png");
  ASSERT_TRUE(p);
  const double entry = Luminance(127, 127, 0);
  double worst = 100;
  int wx = 0, wy = 0;
  for (int y = 0; y < p->height; ++y)
    for (int x = 9; x <= 178; ++x) {
      const Px c = At(p, x, y);
      const double k = Contrast(entry, Luminance(c.r, c.g, c.b));
      if (k < worst) worst = k, wx = x, wy = y;
    }
  EXPECT_GE(worst, 4.5) << "at (" << wx << "," << wy << ")";
  for (int y = 0; y < p->height; y += 20)
    for (int x : {2, 184}) EXPECT_GT(At(p, x, y).r, 2 * At(p, x, y).g) << x << "," << y;
}

// The pause menu's silk is drawn whole from (45,15) and the lower roller over it at x -4 with its top
// at 211, or at 187 on the blitz boards and in the memory game: at either place the silk's last row
// lies behind the roller's opaque rod, two rows or more from its edges, so no silk hangs below it
// and none is missing above it.
TEST_F(GuiArt, PauseMenuSilkEndsBehindItsRoller) {
  auto silk = Load("data/gui/menu-bg.png");
  auto roller = Load("data/gui/menu.png");
  ASSERT_TRUE(silk && roller);
  // The rod: the roller's rows that are opaque across the whole width of the silk.
  int rodTop = -1, rodBottom = -1;
  for (int y = 0; y < roller->height; ++y) {
    bool opaque = true;
    for (int x = 45 + 4; x < 45 + 4 + silk->width; ++x) opaque = opaque && At(roller, x, y).a == 255;
    if (opaque && rodTop < 0) rodTop = y;
    if (opaque) rodBottom = y;
  }
  ASSERT_GE(rodTop, 0);
  const int lastSilkRow = 15 + silk->height - 1;
  for (int edge : {187, 211}) {
    EXPECT_GE(lastSilkRow, edge + rodTop + 2) << "roller at " << edge << ": the silk stops short of the rod";
    EXPECT_LE(lastSilkRow, edge + rodBottom - 2) << "roller at " << edge << ": the silk hangs below the rod";
  }
}

namespace {

// Pixels of a tutorial picture within three units inside its frame line that are not its dark
// jade ground (a picture's content keeps that margin, glows included).
int TouchingTheFrame(const platform::PixmapRef& p, const Rect& pic) {
  auto ground = [&](int x, int y) {
    const Px c = At(p, x, y);
    return c.g > c.r + 10 && c.r + c.g + c.b < 240;   // dark jade felt
  };
  int touching = 0;
  for (int d = 1; d <= 3; ++d) {
    for (int x = pic.x + 1; x < pic.x + pic.w - 1; ++x) touching += !ground(x, pic.y + d) + !ground(x, pic.y + pic.h - 1 - d);
    for (int y = pic.y + 1; y < pic.y + pic.h - 1; ++y) touching += !ground(pic.x + d, y) + !ground(pic.x + pic.w - 1 - d, y);
  }
  return touching;
}

}  // namespace

// The FreeCell picture and the two candle pictures (the Classic page's and the blitz page's) keep
// their ground inside the frame line on every side, as the other pictures do; the cells' windows
// stay where the Search page drops its two tiles (40..76 and 90..126 across, from 7 down, in the
// picture at (78,142)).
TEST_F(GuiArt, TutorialPicturesKeepClearOfTheirFrames) {
  auto p = Load("data/gui/tutorial.png");
  ASSERT_TRUE(p);
  for (const Rect& pic : {Rect{78, 142, 170, 75}, Rect{4, 158, 59, 92}, Rect{336, 312, 147, 65}})
    EXPECT_EQ(TouchingTheFrame(p, pic), 0) << "pixels of the picture at (" << pic.x << "," << pic.y << ") within three units of the frame";
  const Rect pic{78, 142, 170, 75};
  for (int x0 : {40, 90}) {
    int light = 0;
    for (int y = pic.y + 9; y < pic.y + 54; ++y)
      for (int x = pic.x + x0 + 2; x < pic.x + x0 + 34; ++x) {
        const Px c = At(p, x, y);
        light += c.r + c.g + c.b > 150;
      }
    EXPECT_EQ(light, 0) << "the window from x " << x0 << " is not where the tile drops";
  }
}
