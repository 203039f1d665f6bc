// Tile art in the archive: five sheets of 88 cells of 64x88 with the dimmed half, empty cells 0 and
// 44, faces inside the extruded tile outline, five sets that look different, the drop shadow and the
// memory card strip; nothing the masked blend shows is pure black.
#include <cmath>

#include "tests/data/data_archive_fixture.h"

namespace {

using namespace datatest;

const char* kSheets[] = {"data/tiles/default2.png", "data/tiles/art.png", "data/tiles/cards2.png",
                         "data/tiles/pastel.png", "data/tiles/o2.png"};

struct CellStats {
  int opaque = 0, visible = 0;
  double luminance = 0;  // mean over visible pixels
  double r = 0, g = 0, b = 0;
};

CellStats Stats(const platform::PixmapRef& p, int cell) {
  const int cols = p->width / 64;
  const int x0 = (cell % cols) * 64, y0 = (cell / cols) * 88;
  CellStats s;
  for (int y = 0; y < 88; ++y)
    for (int x = 0; x < 64; ++x) {
      Px c = At(p, x0 + x, y0 + y);
      if (c.a == 0) continue;
      ++s.visible;
      if (c.a == 255) ++s.opaque;
      s.luminance += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
      s.r += c.r; s.g += c.g; s.b += c.b;
    }
  if (s.visible) {
    s.luminance /= s.visible;
    s.r /= s.visible; s.g /= s.visible; s.b /= s.visible;
  }
  return s;
}

class Tiles : public ArchiveTest {};

TEST_F(Tiles, SheetsHoldEightyEightCellsWithTheDimmedHalf) {
  for (const char* name : kSheets) {
    SCOPED_TRACE(name);
    auto p = Load(name);
    ASSERT_TRUE(p);
    ASSERT_GE((p->width / 64) * (p->height / 88), 88);
    EXPECT_EQ(Stats(p, 0).visible, 0) << "cell 0 must stay empty";
    EXPECT_EQ(Stats(p, 44).visible, 0) << "cell 44 must stay empty";
    for (int f = 44; f <= 86; ++f) {
      CellStats normal = Stats(p, f + 1), dimmed = Stats(p, f - 43);
      ASSERT_GT(normal.opaque, 3000) << "face " << f;
      EXPECT_EQ(dimmed.opaque, normal.opaque) << "face " << f << ": the dimmed cell has another outline";
      double ratio = dimmed.luminance / normal.luminance;
      EXPECT_GT(ratio, 0.4) << "face " << f;
      EXPECT_LT(ratio, 0.7) << "face " << f;
    }
    EXPECT_EQ(MaskedBlackPixels(p), 0);
  }
}

TEST_F(Tiles, FacesStayInsideTheTileOutline) {
  // Outside the hexagon (0,0) (57,0) (63,9) (63,87) (6,87) (0,78) every pixel is transparent;
  // the middle of the face and of both side walls is opaque.
  for (const char* name : kSheets) {
    auto p = Load(name);
    ASSERT_TRUE(p);
    const int cols = p->width / 64;
    for (int cell : {1, 43, 45, 87}) {
      int x0 = (cell % cols) * 64, y0 = (cell / cols) * 88;
      for (auto [x, y] : {std::pair{63, 0}, {62, 3}, {0, 87}, {2, 84}})
        EXPECT_EQ(At(p, x0 + x, y0 + y).a, 0) << name << " cell " << cell << " at " << x << "," << y;
      for (auto [x, y] : {std::pair{29, 40}, {61, 45}, {30, 85}})
        EXPECT_EQ(At(p, x0 + x, y0 + y).a, 255) << name << " cell " << cell << " at " << x << "," << y;
    }
  }
}

TEST_F(Tiles, FacesDifferWithinASetAndSetsDifferFromEachOther) {
  std::vector<CellStats> honour;
  for (const char* name : kSheets) {
    auto p = Load(name);
    ASSERT_TRUE(p);
    // Faces that match only themselves must not be pixel copies of one another.
    for (int f = 44; f < 86; ++f) {
      const int cols = p->width / 64;
      int ax = ((f + 1) % cols) * 64, ay = ((f + 1) / cols) * 88;
      int bx = ((f + 2) % cols) * 64, by = ((f + 2) / cols) * 88;
      int diff = 0;
      for (int y = 0; y < 79; ++y)
        for (int x = 0; x < 58; ++x) {
          Px a = At(p, ax + x, ay + y), b = At(p, bx + x, by + y);
          diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
        }
      EXPECT_GT(diff, 40) << name << ": faces " << f << " and " << f + 1 << " look alike";
    }
    honour.push_back(Stats(p, 84));  // the red dragon
  }
  for (size_t i = 0; i < honour.size(); ++i)
    for (size_t j = i + 1; j < honour.size(); ++j) {
      double d = std::abs(honour[i].r - honour[j].r) + std::abs(honour[i].g - honour[j].g) +
                 std::abs(honour[i].b - honour[j].b);
      EXPECT_GT(d, 12) << kSheets[i] << " and " << kSheets[j] << " look the same";
    }
}

TEST_F(Tiles, ShadowAndMemoryCard) {
  auto shadow = Load("data/tiles/shadow.png");
  ASSERT_TRUE(shadow);
  EXPECT_GE(shadow->width, 70);
  EXPECT_GE(shadow->height, 97);
  int maxA = 0;
  for (int y = 0; y < shadow->height; ++y)
    for (int x = 0; x < shadow->width; ++x) maxA = std::max(maxA, At(shadow, x, y).a);
  EXPECT_GT(maxA, 60);
  EXPECT_LT(maxA, 160) << "a shadow is translucent";
  EXPECT_EQ(At(shadow, 0, 0).a, 0) << "the shadow falls to the lower right";

  auto turn = Load("data/tiles/turn.png");
  ASSERT_TRUE(turn);
  ASSERT_GE((turn->width / 64) * (turn->height / 88), 4);
  // Frame 0 is the whole back; frames 1-3 narrow (edge-on in 2) and widen again.
  auto width = [&](int frame) {
    int lo = 64, hi = -1;
    for (int x = 0; x < 64; ++x)
      if (At(turn, frame * 64 + x, 44).a == 255) { lo = std::min(lo, x); hi = std::max(hi, x); }
    return hi - lo + 1;
  };
  EXPECT_GE(width(0), 60);
  EXPECT_LT(width(1), width(0));
  EXPECT_LT(width(2), width(1));
  EXPECT_GT(width(3), width(2));
  EXPECT_EQ(MaskedBlackPixels(turn), 0);
}

}  // namespace
