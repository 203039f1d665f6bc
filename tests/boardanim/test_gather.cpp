// The reshuffle's gather-and-drop: the first frame shows the board as it was, the heap forms in the
// middle and drops off the screen, the board is left unchanged and the open pairs are recounted; and
// the step rules of a single tile.
#include "boardanim_fixture.h"

#include "board/rules.h"
#include "play/game.h"

using namespace animtest;

namespace {

class GatherDrop : public AnimTest {
 protected:
  static MovingTiles& Entry(int x, int y, float cx, float cy, float speed) {
    auto m = std::make_shared<MovingTiles>();
    m->x = x;
    m->y = y;
    m->centerX = cx;
    m->centerY = cy;
    m->speed = speed;
    m->alpha = 1.0f;
    MovingTiles::st.List.push_back(m);
    return *m;
  }
};

TEST_F(GatherDrop, TilesGatherAndDropAndTheBoardStaysAsItWas) {
  // 1 is blocked and 3 selected; neither shows it during the animation.
  SetBoard({{0, 0, 0, 44}, {2, 0, 0, 45}, {4, 0, 0, 44}, {0, 4, 1, 45}, {8, 2, 0, 60}, {8, 8, 2, 61}});
  board.tileMap->map[3]->selected = 1;
  Log drawn;
  for (const auto& r : DrawsOf(Record([] { DrawMap(tileZoom, 1, 0); }), assets.tileImg))
    if (r.blend != platform::LIGHTBLEND) drawn.push_back(r);   // the glow is no tile of its own
  const auto before = Snapshot();
  board.numMatchs = -7;
  const auto shuffles = Watch(assets.sndShuffle);
  RecordFrames();
  MoveTilesToCenter();

  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(MovingTiles::st.List.empty());
  EXPECT_FLOAT_EQ(MovingTiles::st.baseSpeed, 1.0f);
  EXPECT_EQ(board.numMatchs, CountMatchs(-1));

  // The first frame: every tile where the board showed it, to the whole pixel, normal face, own tint,
  // its shadow at 0.8, no glow.
  ASSERT_GE(frames.size(), 3u);
  const Log first = DrawsOf(frames[0], assets.tileImg);
  ASSERT_EQ(first.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first[i].x, static_cast<float>(static_cast<int>(drawn[i].x)));
    EXPECT_EQ(first[i].y, static_cast<float>(static_cast<int>(drawn[i].y)));
    EXPECT_EQ(first[i].frame, board.tileMap->map[i]->image + 1);
    EXPECT_EQ(first[i].r, drawn[i].r);
    EXPECT_EQ(first[i].blend, platform::ALPHABLEND);
  }
  for (const auto& s : DrawsOf(frames[0], assets.tileShadow)) EXPECT_FLOAT_EQ(s.alpha, 0.8f);

  // Somewhere in the middle every tile has reached the heap around the screen's centre.
  bool heap = false;
  for (const Log& f : frames) {
    const Log t = DrawsOf(f, assets.tileImg);
    bool all = true;
    for (const auto& r : t)
      all = all && std::abs(r.x - (400 - 31 * tileZoom / 2)) <= 20 * tileZoom + 1 &&
            std::abs(r.y - (300 - 41 * tileZoom / 2)) <= 20 * tileZoom + 1;
    heap = heap || all;
  }
  EXPECT_TRUE(heap);
  // The last frame shows every tile below the screen.
  for (const auto& r : DrawsOf(frames.back(), assets.tileImg)) EXPECT_GT(r.y, 1.25f * 600);

  ASSERT_FALSE(shuffles->frames.empty());
  for (size_t k = 1; k < shuffles->frames.size(); ++k)
    EXPECT_GE(shuffles->frames[k] - shuffles->frames[k - 1], 3) << "over 40 ms apart";
}

TEST_F(GatherDrop, SlowTilesMoveLeftAndUpAtOncePixelByPixelButWaitToMoveRightOrDown) {
  MovingTiles& left = Entry(100, 100, 50.0f, 50.0f, 0.5f);
  MovingTiles& right = Entry(100, 100, 150.0f, 150.0f, 0.5f);
  left.dangle = 2.5f;
  right.dangle = -0.5f;
  EXPECT_EQ(MovingTiles::Update(), 0);
  EXPECT_EQ(left.x, 99);
  EXPECT_EQ(left.y, 99);
  EXPECT_EQ(right.x, 100);
  EXPECT_EQ(right.y, 100);
  EXPECT_FLOAT_EQ(left.angle, 1.0f);
  EXPECT_FLOAT_EQ(right.angle, -0.5f) << "within a degree of its tilt: takes it";
  EXPECT_FLOAT_EQ(left.speed, 0.55f);

  // Arrival: within one step of the target; the tilt stays where it got to.
  MovingTiles::st.List.clear();
  MovingTiles& near = Entry(50, 51, 50.0f, 50.0f, 2.0f);
  near.dangle = 15.0f;
  MovingTiles::Update();
  EXPECT_EQ(near.done, 1);
  EXPECT_EQ(near.y, 50);
  EXPECT_FLOAT_EQ(near.angle, 1.0f);
  EXPECT_FLOAT_EQ(near.speed, 2.0f) << "an arrived tile speeds up no more";
  EXPECT_EQ(MovingTiles::Update(), 1);
  EXPECT_FLOAT_EQ(near.angle, 1.0f);
}

TEST_F(GatherDrop, DropStartsSlowestForTheLastAddedAndSoundsOnceOverSpeedEight) {
  Entry(10, 10, 0, 0, 0);
  Entry(20, 10, 0, 0, 0);
  Entry(30, 10, 0, 0, 0);
  MovingTiles::BeforeFall();
  const float step = 0.02f * tileZoom;
  EXPECT_EQ(MovingTiles::st.falling, 1);
  EXPECT_FLOAT_EQ(MovingTiles::st.List[2]->speed, step);
  EXPECT_FLOAT_EQ(MovingTiles::st.List[1]->speed, 2 * step);
  EXPECT_NEAR(MovingTiles::st.List[0]->speed, 3 * step, 1e-6);

  // A tile slower than a pixel a frame hangs in place.
  EXPECT_EQ(MovingTiles::UpdateFall(), 0);
  EXPECT_EQ(MovingTiles::st.List[2]->y, 10);

  MovingTiles::st.lastSound = platform::MilliSecs64() - 1000;
  const void* channel = assets.fallSound->channel.get();
  int sounds = 0, rounds = 0;
  while (MovingTiles::UpdateFall() == 0 && rounds < 1000) {
    ++rounds;
    if (assets.fallSound->channel.get() != channel) ++sounds;
    channel = assets.fallSound->channel.get();
    T::AdvanceVirtualTime(17);
  }
  for (const auto& m : MovingTiles::st.List) {
    EXPECT_GT(m->y, 750);
    EXPECT_EQ(m->soundPlayed, 1);
  }
  EXPECT_GE(sounds, 1);
  EXPECT_LE(sounds, 3);
}

}  // namespace
