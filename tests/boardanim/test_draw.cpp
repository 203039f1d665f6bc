// The board draw: shadows only where not covered, layer tints, dimmed blocked tiles under the
// player's option, the selection glow and its pulse, the board's centring, and the fading copies of
// removed tiles in their place of the drawing order.
#include "boardanim_fixture.h"

#include <cmath>

using namespace animtest;

namespace {

class BoardDraw : public AnimTest {};

TEST_F(BoardDraw, ObscuredOnlyByExactNeighboursRightBelowAndDiagonalOnItsLayer) {
  struct Case {
    const char* name;
    std::vector<Tile> others;   // around the tile (0, 0, layer 0)
    int expected;
  };
  const Case cases[] = {
      {"all three", {{2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, 1},
      {"no diagonal", {{2, 0, 0}, {0, 2, 0}}, 0},
      {"diagonal one cell off", {{2, 0, 0}, {0, 2, 0}, {3, 2, 0}}, 0},
      {"right one row off", {{2, 1, 0}, {0, 2, 0}, {2, 2, 0}}, 0},
      {"diagonal a layer up", {{2, 0, 0}, {0, 2, 0}, {2, 2, 1}}, 0},
      {"diagonal removed", {{2, 0, 0}, {0, 2, 0}, {2, 2, 0, -1}}, 0},
  };
  for (const Case& c : cases) {
    std::vector<Tile> tiles{{0, 0, 0}};
    tiles.insert(tiles.end(), c.others.begin(), c.others.end());
    SetBoard(tiles);
    EXPECT_EQ(Obscured(*board.tileMap->map[0]), c.expected) << c.name;
  }
}

// 0 is covered by its three neighbours (no shadow), 1 is blocked on both sides, 5 lies a layer up.
const std::vector<Tile> kSmallBoard = {{0, 0, 0, 44}, {2, 0, 0, 45}, {4, 0, 0, 46},
                                       {0, 2, 0, 47}, {2, 2, 0, 48}, {4, 2, 1, 49}};

TEST_F(BoardDraw, TilesInOrderWithShadowTintDimmedFaceAndPlacement) {
  SetBoard(kSmallBoard);
  const Log log = Record([] { DrawMap(tileZoom, 1, 0); });

  // Width 8 cells: int(24 + (800 - 8 * 31 * 0.56) / 2).
  EXPECT_EQ(board.boardLeft, 354);
  EXPECT_EQ(board.boardTop, static_cast<int>(36.0f + (600.0f - 6 * 41 * 0.56f) / 2.0f));

  const Log tiles = DrawsOf(log, assets.tileImg);
  const Log shadows = DrawsOf(log, assets.tileShadow);
  ASSERT_EQ(tiles.size(), 6u);
  EXPECT_EQ(shadows.size(), 5u) << "the covered tile 0 casts none";
  const int frames[] = {45, 45 - 43, 47, 48, 49, 50};
  const int grey[] = {223, 223, 223, 223, 223, 231};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tiles[i].frame, frames[i]);
    EXPECT_EQ(tiles[i].r, grey[i]);
    EXPECT_EQ(tiles[i].g, grey[i]);
    EXPECT_FLOAT_EQ(tiles[i].x, FaceX(i));
    EXPECT_FLOAT_EQ(tiles[i].y, FaceY(i));
    EXPECT_FLOAT_EQ(tiles[i].sx, tileZoom);
    EXPECT_FLOAT_EQ(tiles[i].alpha, 1.0f);
    EXPECT_EQ(tiles[i].blend, platform::ALPHABLEND);
  }
  // Layer 1 sits 6 board pixels left of and 9 above the grid place below it.
  EXPECT_FLOAT_EQ(tiles[5].x, 354.0f + (4 * 31 - 6) * tileZoom);
  for (const auto& s : shadows) {
    EXPECT_FLOAT_EQ(s.alpha, 0.8f);
    EXPECT_EQ(s.r, 255);
  }
  EXPECT_FLOAT_EQ(shadows[0].x, tiles[1].x) << "a shadow lies at its tile's origin";

  // The same board with the option off: the blocked tile shows its normal face.
  curPlayer->showFreeTiles = 0;
  const Log plain = DrawsOf(Record([] { DrawMap(tileZoom, 1, 0); }), assets.tileImg);
  EXPECT_EQ(plain[1].frame, 46);
}

TEST_F(BoardDraw, WideBoardIsCentredByTheBoardFormula) {
  SetBoard({{0, 0, 0}, {30, 0, 0}});   // Width 34 cells
  DrawMap(tileZoom, 1, 0);
  EXPECT_EQ(board.boardLeft, static_cast<int>(24.0f + (800.0f - 590.24f) / 2.0f));
  // Without recentring the origin stays as it is.
  board.boardLeft = 7;
  DrawMap(tileZoom, 0, 0);
  EXPECT_EQ(board.boardLeft, 7);
}

TEST_F(BoardDraw, GlowOnlyOnSelectedTilesDrawnWithTheirNormalFace) {
  SetBoard(kSmallBoard);
  board.tileMap->map[1]->selected = 1;   // blocked
  board.tileMap->map[2]->selected = 1;   // free
  board.alphaGlow = 0.4f;
  const Log log = Record([] { DrawMap(tileZoom, 1, 0); });
  std::vector<T::DrawRecord> glows;
  for (const auto& r : DrawsOf(log, assets.tileImg))
    if (r.blend == platform::LIGHTBLEND) glows.push_back(r);
  ASSERT_EQ(glows.size(), 1u) << "the blocked, dimmed tile gets no glow";
  const T::DrawRecord& g = glows[0];
  EXPECT_EQ(g.frame, 47);
  EXPECT_FLOAT_EQ(g.alpha, 0.4f);
  EXPECT_FLOAT_EQ(g.sx, tileZoom * 1.025f);
  EXPECT_FLOAT_EQ(g.x, static_cast<float>(board.boardLeft) * 0.995f + (4 * 31) * tileZoom);

  curPlayer->showFreeTiles = 0;
  int lit = 0;
  for (const auto& r : DrawsOf(Record([] { DrawMap(tileZoom, 1, 0); }), assets.tileImg))
    lit += r.blend == platform::LIGHTBLEND ? 1 : 0;
  EXPECT_EQ(lit, 2) << "with the option off the blocked tile glows too";
}

TEST_F(BoardDraw, GlowPulsesOnA42FrameCycleAndRestartsRising) {
  SetBoard({{0, 0, 0, 44}});
  board.tileMap->map[0]->selected = 1;
  std::vector<float> alphas;
  for (int k = 0; k < 60; ++k)
    for (const auto& r : DrawsOf(Record([] { DrawMap(tileZoom, 1, 0); }), assets.tileImg))
      if (r.blend == platform::LIGHTBLEND) alphas.push_back(r.alpha);
  ASSERT_EQ(alphas.size(), 60u);
  EXPECT_FLOAT_EQ(alphas[0], 0.0f);
  EXPECT_NEAR(alphas[1], 0.04f, 1e-6);
  EXPECT_GT(alphas[20], 0.8f);
  EXPECT_LT(alphas[19], 0.8f);
  EXPECT_LT(alphas[41], 0.0f);
  for (int k = 0; k + 42 < 60; ++k) EXPECT_NEAR(alphas[k + 42], alphas[k], 1e-4) << k;

  // The board loop restarts the pulse when the selection changes.
  board.alphaGlow = 0.0f;
  board.alphaDir = 0.04f;
  DrawMap(tileZoom, 1, 0);
  EXPECT_NEAR(board.alphaGlow, 0.04f, 1e-6);
}

TEST_F(BoardDraw, FadingCopyIsDrawnInItsPlaceAndGoneAfterThirtySteps) {
  SetBoard({{0, 0, 0, 44}, {2, 0, 1, 60}, {6, 0, 0, 46}});
  FadingTiles::add(1, -1);
  board.tileMap->map[1]->image = -1;   // the caller takes the face off afterwards

  std::vector<float> alphas;
  for (int step = 0; step < 40 && !FadingTiles::List.empty(); ++step) {
    const Log tiles = DrawsOf(Record([] { DrawMap(tileZoom, 1, 0); }), assets.tileImg);
    ASSERT_EQ(tiles.size(), 3u);
    // Tile 0, then the copy (normal face, its layer's tint, at its old place), then tile 2 over it.
    EXPECT_EQ(tiles[0].frame, 45);
    EXPECT_EQ(tiles[1].frame, 61);
    EXPECT_EQ(tiles[1].r, 231);
    EXPECT_FLOAT_EQ(tiles[1].x, FaceX(1));
    EXPECT_EQ(tiles[2].frame, 47);
    alphas.push_back(tiles[1].alpha);
    FadingTiles::Update();
  }
  ASSERT_EQ(alphas.size(), 30u) << "drawn 30 times, removed by the 30th step";
  EXPECT_FLOAT_EQ(alphas[0], 1.0f);
  EXPECT_NEAR(alphas[1], 0.965f, 1e-6);
  EXPECT_NEAR(alphas[28], 0.02f, 1e-4);

  // Without any draw the copies still go by the 30th step.
  FadingTiles::add(0, -1);
  FadingTiles::add(2, -1);
  for (int step = 1; step <= 30; ++step) {
    FadingTiles::Update();
    EXPECT_EQ(FadingTiles::List.empty(), step == 30) << step;
  }
}

// Mean brightness of a small square in the middle of a tile's face on the back buffer.
double FaceBrightness(const platform::PixmapRef& frame, float x, float y) {
  double sum = 0;
  int n = 0;
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const uint32_t c = harness::PixelRGB(frame, static_cast<int>(x + 44 * tileZoom) + dx,
                                           static_cast<int>(y + 72 * tileZoom) + dy);
      sum += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
      ++n;
    }
  return sum / n / 3.0;
}

TEST_F(BoardDraw, CapturedFrameShowsDimmedBlockedTilesAndTheGlow) {
  // Three plain tiles in a row (the middle one blocked) and a fourth, free, that will be selected.
  SetBoard({{0, 0, 0, 44}, {2, 0, 0, 44}, {4, 0, 0, 44}, {0, 6, 0, 44}, {4, 6, 0, 44}});
  auto frame = [&] {
    platform::SetScale(1, 1);
    platform::SetBlend(platform::SOLIDBLEND);
    platform::DrawImage(assets.bkg, 0, 0, 0);
    DrawMap(tileZoom, 1, 0);
    return T::CaptureFrame();
  };
  platform::PixmapRef shot = frame();
  const double freeTile = FaceBrightness(shot, FaceX(0), FaceY(0));
  const double blocked = FaceBrightness(shot, FaceX(1), FaceY(1));
  EXPECT_LT(blocked + 30, freeTile) << "blocked " << blocked << " free " << freeTile;

  board.tileMap->map[4]->selected = 1;
  board.alphaGlow = 0.8f;
  board.alphaDir = 0.04f;
  shot = frame();
  const double plain = FaceBrightness(shot, FaceX(3), FaceY(3));
  const double lit = FaceBrightness(shot, FaceX(4), FaceY(4));
  EXPECT_GT(lit, plain + 10) << "lit " << lit << " plain " << plain;
}

}  // namespace
