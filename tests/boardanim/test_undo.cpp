// The undo flight: 36 frames with the vertical sync, the tiles coming in from the screen edges to their
// places, which tile comes from which side, the sparkle trails, and how the rest of the board is drawn
// meanwhile.
#include "boardanim_fixture.h"

#include <cmath>

#include "play/undoanim.h"

using namespace animtest;

namespace {

class UndoFlight : public AnimTest {
 protected:
  // The draws of a face in a frame.
  static Log FaceDraws(const Log& frame, int face) {
    Log out;
    for (const auto& r : DrawsOf(frame, assets.tileImg))
      if (r.frame == face + 1) out.push_back(r);
    return out;
  }
};

TEST_F(UndoFlight, ThirtySixFramesFromBothScreenEdgesToTheirPlaces) {
  // Positions 1 and 3 are the removed pair; 3 is handed first but lies right of 1.
  SetBoard({{0, 0, 0, 44}, {4, 2, 0, -1}, {10, 8, 0, 46}, {14, 0, 0, -1}});
  board.tileMap->map[1]->selected = 1;
  std::vector<int> syncs;
  session->onFrame([&](const T::FrameInfo& f) { syncs.push_back(f.sync); });
  const auto undo = Watch(assets.undoSound);
  RecordFrames();
  UndoAnim(3, 1, 70, 60);

  ASSERT_EQ(frames.size(), 36u);
  for (int s : syncs) EXPECT_EQ(s, 1);
  EXPECT_EQ(undo->frames, std::vector<int>{1}) << "one undo sound, at the start";
  EXPECT_EQ(board.tileMap->map[1]->selected, 0);
  EXPECT_EQ(board.tileMap->map[1]->image, -1) << "the caller puts the faces back";

  // First frame (angle -180): the left tile (1, face 60) just left of the screen, the right one at W.
  const Log first60 = FaceDraws(frames[0], 60);
  const Log first70 = FaceDraws(frames[0], 70);
  ASSERT_EQ(first60.size(), 1u);
  ASSERT_EQ(first70.size(), 1u);
  EXPECT_NEAR(first60[0].x, -60.0f, 1e-3);
  EXPECT_NEAR(first70[0].x, 800.0f, 1e-3);
  // Each flying tile is drawn at its own place in the drawing order.
  const Log order = DrawsOf(frames[0], assets.tileImg);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[1].frame, 61);
  EXPECT_EQ(order[3].frame, 71);

  // Last frame (angle -5): nearly home across, half an ellipse away from the row at most.
  const Log last60 = FaceDraws(frames.back(), 60);
  const Log last70 = FaceDraws(frames.back(), 70);
  EXPECT_NEAR(last60[0].x, FaceX(1), 2.0f);
  EXPECT_NEAR(last70[0].x, FaceX(3), 2.0f);
  const float s1 = FaceX(1) / 2;
  EXPECT_NEAR(std::fabs(last60[0].y - FaceY(1)), s1 * std::sin(5 * M_PI / 180), 0.5f);
  // The tiles move toward their places in every frame.
  for (size_t k = 1; k < frames.size(); ++k) EXPECT_GT(FaceDraws(frames[k], 60)[0].x, FaceDraws(frames[k - 1], 60)[0].x);

  // Two sparkle trails, stopped at the end; they follow the tiles.
  int trails = 0;
  for (const auto& e : tParticleSystem::List->items()) {
    EXPECT_EQ(e->timeout, -1);
    ++trails;
  }
  EXPECT_EQ(trails, 2);
}

TEST_F(UndoFlight, OneTileComesFromTheLeftWithOneTrail) {
  SetBoard({{0, 0, 0, 44}, {12, 2, 0, -1}});
  RecordFrames();
  UndoAnim(1, -1, 50, -1);
  ASSERT_EQ(frames.size(), 36u);
  EXPECT_NEAR(FaceDraws(frames[0], 50)[0].x, -60.0f, 1e-3);
  EXPECT_EQ(tParticleSystem::List->count(), 1);
}

TEST_F(UndoFlight, OnALetterBoxedDisplayTheTilesStillStartBeyondTheScreenEdges) {
  session->openDisplay(1280, 720);
  bv::video::ComputePlayArea(1280, 720);
  SetBoard({{0, 0, 0, 44}, {4, 2, 0, -1}, {14, 0, 0, -1}});
  RecordFrames();
  UndoAnim(1, 2, 60, 70);
  EXPECT_NEAR(FaceDraws(frames[0], 60)[0].x, -60.0f * bv::video::display.XScale, 1e-3);
  EXPECT_NEAR(FaceDraws(frames[0], 70)[0].x, 1280.0f, 1e-3);
  EXPECT_NEAR(FaceDraws(frames.back(), 60)[0].x, FaceX(1), 2.0f);
  EXPECT_NEAR(FaceDraws(frames.back(), 70)[0].x, FaceX(2), 2.0f);
}

TEST_F(UndoFlight, InOneColumnTheUpperTileComesFromTheLeft) {
  SetBoard({{4, 6, 0, -1}, {4, 0, 0, -1}});
  RecordFrames();
  UndoAnim(0, 1, 66, 67);   // 0 is the lower one
  EXPECT_NEAR(FaceDraws(frames[0], 67)[0].x, -60.0f, 1e-3);
  EXPECT_NEAR(FaceDraws(frames[0], 66)[0].x, 800.0f, 1e-3);
}

TEST_F(UndoFlight, RestOfTheBoardDimsBlockedTilesWhateverTheOptionAndKeepsTheGlowPulsing) {
  // 0 and 2 flank the returning 1, so they are free until it is back; 4 is blocked by 3 and 5;
  // 6 is selected.
  SetBoard({{0, 0, 0, 44}, {2, 0, 0, -1}, {4, 0, 0, 46}, {8, 0, 0, 47}, {10, 0, 0, 48}, {12, 0, 0, 49},
            {0, 6, 0, 50}});
  curPlayer->showFreeTiles = 0;
  board.tileMap->map[6]->selected = 1;
  RecordFrames();
  UndoAnim(1, -1, 45, -1);

  std::vector<float> glow;
  for (const Log& f : frames) {
    EXPECT_EQ(FaceDraws(f, 44).size(), 1u) << "a tile the returning one will block is still free";
    EXPECT_EQ(FaceDraws(f, 46).size(), 1u);
    EXPECT_EQ(FaceDraws(f, 48).size(), 0u);
    Log dimmed;
    for (const auto& r : DrawsOf(f, assets.tileImg))
      if (r.frame == 48 - 43) dimmed.push_back(r);
    EXPECT_EQ(dimmed.size(), 1u);
    for (const auto& r : FaceDraws(f, 50))
      if (r.blend == platform::LIGHTBLEND) {
        glow.push_back(r.alpha);
        EXPECT_FLOAT_EQ(r.x, static_cast<float>(board.boardLeft) * 0.99f);
      }
  }
  ASSERT_EQ(glow.size(), 36u);
  EXPECT_FLOAT_EQ(glow[0], 0.0f);
  EXPECT_NEAR(glow[10], 0.4f, 1e-5);
}

}  // namespace
