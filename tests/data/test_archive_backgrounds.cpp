// Backgrounds in the archive: every picture of data/bgs at its size; the JPEGs and the solid-blend
// PNGs opaque; no pixel the game shows is pure black; the ring chamber open where the rings turn.
#include <algorithm>
#include <cstdlib>

#include "shell/campaignsteps.h"
#include "tests/data/data_archive_fixture.h"

namespace {

using namespace datatest;

class Backgrounds : public ArchiveTest {};

TEST_F(Backgrounds, EveryPictureAtItsSizeOpaqueAndWithoutPureBlack) {
  std::vector<std::string> opaque;
  for (int k = 1; k <= 10; ++k) {
    char n[32];
    std::snprintf(n, sizeof n, "data/bgs/bkg%02d.jpg", k);
    opaque.push_back(n);
  }
  for (const char* n : {"titlebg", "flare", "questbg", "temple", "expo", "office"})
    opaque.push_back(std::string("data/bgs/") + n + ".jpg");
  opaque.push_back("data/bgs/level_select.png");
  opaque.push_back("data/bgs/trophyroom.png");
  for (const auto& name : opaque) {
    SCOPED_TRACE(name);
    auto p = Load(name);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 800);
    EXPECT_EQ(p->height, 600);
    EXPECT_TRUE(FullyOpaque(p));
    // The flare is added onto the scene, where black adds nothing, masked or not.
    if (name != "data/bgs/flare.jpg") {
      EXPECT_EQ(MaskedBlackPixels(p), 0);
    }
  }
}

// The campaign's steps name their backgrounds and pictures from the archive.
TEST_F(Backgrounds, EveryCampaignBackgroundAndPictureIsInTheArchive) {
  for (int32_t s = 0; IsCampaignStep(s); ++s) {
    const CampaignStep& step = CampaignStepAt(s);
    if (*step.background != 0) {
      EXPECT_TRUE(Load(std::string("data/bgs/") + step.background)) << s << ": " << step.background;
    }
    if (*step.picture != 0) {
      EXPECT_TRUE(Load(std::string("data/gui/") + step.picture)) << s << ": " << step.picture;
    }
  }
}

TEST_F(Backgrounds, FlareFadesToBlackAtEveryEdge) {
  // The flare turns up to 5 degrees about its top-left corner while it is added onto the title: any
  // light on its border would show the rectangle as a band or a seam.
  auto p = Load("data/bgs/flare.jpg");
  ASSERT_TRUE(p);
  int brightest = 0;
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      if (x >= 3 && x < p->width - 3 && y >= 3 && y < p->height - 3) continue;
      Px c = At(p, x, y);
      brightest = std::max({brightest, int(c.r), int(c.g), int(c.b)});
    }
  EXPECT_LE(brightest, 3);
  // ...and rises smoothly out of it: no step of more than a few levels near the border.
  int step = 0;
  for (int k = 0; k < 20; ++k)
    for (int x = 0; x + 1 < p->width; x += 7) {
      step = std::max(step, std::abs(int(At(p, x, k + 1).r) - int(At(p, x, k).r)));
      step = std::max(step, std::abs(int(At(p, p->width - 2 - k, x * p->height / p->width).r) -
                                     int(At(p, p->width - 1 - k, x * p->height / p->width).r)));
    }
  EXPECT_LE(step, 12);
  // There is still a flare inside.
  EXPECT_GT(At(p, 500, 120).r, 100);
}

TEST_F(Backgrounds, BoardBackgroundsAreCalmerInTheMiddle) {
  // Mid-dark under the board: the centre is neither black nor bright, so ivory tiles stand out.
  for (int k = 1; k <= 10; ++k) {
    char n[32];
    std::snprintf(n, sizeof n, "data/bgs/bkg%02d.jpg", k);
    auto p = Load(n);
    ASSERT_TRUE(p) << n;
    double sum = 0;
    int count = 0;
    for (int y = 150; y < 450; y += 3)
      for (int x = 200; x < 600; x += 3) {
        Px c = At(p, x, y);
        sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        ++count;
      }
    double mean = sum / count;
    EXPECT_GT(mean, 12) << n;
    EXPECT_LT(mean, 140) << n;
  }
}

TEST_F(Backgrounds, RingChamberIsOpenWhereTheRingsTurn) {
  auto wall = Load("data/bgs/ringpuzzle.png");
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->width, 800);
  EXPECT_EQ(wall->height, 600);
  for (auto [x, y] : {std::pair{395, 305}, {395, 110}, {590, 305}, {260, 420}})
    EXPECT_EQ(At(wall, x, y).a, 0) << x << "," << y;
  for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {395, 540}, {120, 305}})
    EXPECT_EQ(At(wall, x, y).a, 255) << x << "," << y;
  EXPECT_EQ(MaskedBlackPixels(wall), 0);

  auto hole = Load("data/bgs/ringhole.png");
  ASSERT_TRUE(hole);
  EXPECT_EQ(hole->width, 404);
  EXPECT_EQ(hole->height, 404);
  EXPECT_EQ(At(hole, 202, 202).a, 255);
  EXPECT_EQ(MaskedBlackPixels(hole), 0);
}

}  // namespace
