// Backgrounds in the archive: every picture of data/bgs at its size; the JPEGs and the solid-blend
// PNGs opaque; no pixel the game shows is pure black; the ring chamber open where the rings turn.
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
    EXPECT_EQ(MaskedBlackPixels(p), 0);
  }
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
