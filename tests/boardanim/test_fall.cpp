// The fall-in of a dealt board and the fall-away of a restart: start places, the end of the run, the
// board left as it was, and when the landing clicks and fall sounds play.
#include "boardanim_fixture.h"

#include "ui/msgbox.h"
#include "board/animgather.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "play/game.h"

using namespace animtest;

namespace {

class FallAnim : public AnimTest {};

// Each entry gives x, y, layer and face. The rows run from 0 to 4 and the layers from 0 to 2, so
// start and rest places that depend on either one differ between tiles.
const std::vector<Tile> kBoard = {{0, 0, 0, 44}, {2, 0, 0, 45}, {4, 0, 0, 46}, {0, 4, 0, 47},
                                  {2, 4, 0, 48}, {1, 1, 1, 49}, {3, 2, 2, 50}};

TEST_F(FallAnim, FallInStartsHigherForUpperLayersAndLowerRows) {
  SetBoard(kBoard);
  platform::SeedRnd(99);
  FallingTile::init();
  // Seeding again with the same number replays the random numbers init drew. The loop must
  // therefore call Rand once per position, in index order, or the expected heights no longer
  // match.
  platform::SeedRnd(99);
  const int h = platform::GraphicsHeight();
  for (int i = 0; i < board.MAX_TILES; ++i) {
    SCOPED_TRACE(i);
    const FallingTile& f = *FallingTile::st.map[i];
    const tilePos& t = *board.tileMap->map[i];
    // With h = 600, the tile at row 2 on layer 2 starts at -300 - 2 * (10 to 20) - 400, so between
    // -740 and -720. It comes to rest at y = 2 * 41 - 2 * 9 = 64 and x = 3 * 31 - 2 * 6 = 81.
    EXPECT_FLOAT_EQ(f.y, static_cast<float>(-(h / 2) - t.y * platform::Rand(10, 20) - t.layer * (h / 3)));
    EXPECT_FLOAT_EQ(f.endY, static_cast<float>(t.y * 41 - t.layer * 9));
    EXPECT_FLOAT_EQ(f.x, static_cast<float>(t.x * 31 - t.layer * 6));
    EXPECT_FLOAT_EQ(f.speed, 4.0f);
  }
}

// Tiles move by amounts proportional to the display scale: with a zero scale each blocking
// animation still ends, at its frame cap, and the board is as it was.
TEST_F(FallAnim, BlockingAnimationsEndAtAZeroScale) {
  SetBoard(kBoard);
  const auto before = Snapshot();
  bv::video::XScale = 0.0f;
  bv::video::YScale = 0.0f;
  struct Case {
    const char* what;
    void (*run)();
  } cases[] = {
      {"fall-in", [] { ShowIntro(0); }},
      {"fall-away", [] { ShowFall(0); }},
      {"gather", [] { MoveTilesToCenter(); }},
  };
  for (const Case& c : cases) {
    const int start = session->frames();
    EXPECT_NO_THROW(c.run()) << c.what;
    const int ran = session->frames() - start;
    // At least one flipped frame shows that the animation really ran and did not return at once.
    EXPECT_GT(ran, 0) << c.what;
    EXPECT_LE(ran, 2 * kMaxAnimationFrames) << c.what;   // the gather has two stages
  }
  // Checked once for all three runs, each of which starts from the board the one before it left.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FallAnim, FallInRunsUntilTheLastTileRestsWhereTheBoardDrawsIt) {
  SetBoard(kBoard);
  const auto before = Snapshot();
  // This reference must be taken before RecordFrames, because Record switches the draw recording
  // off and clears the log when it finishes.
  const Log settled = DrawsOf(Record([] { DrawMap(tileZoom, 1, 0); }), tileImg);
  // Set to a nonzero value so that the later check for 0 proves ShowIntro cleared it.
  Msgbox::done = 1;
  RecordFrames();
  ShowIntro(0);

  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Msgbox::done, 0);
  EXPECT_TRUE(FallingTile::st.map[0] == nullptr) << "the falling tiles are released";
  for (const Log& f : frames) ASSERT_EQ(f.back().image, pointer.get()) << "the pointer is drawn last";

  // Compares places exactly, without a tolerance: the falling tiles must end on the very values
  // the board draw computes, in the same drawing order.
  auto atRest = [&](const Log& frame) {
    const Log tiles = DrawsOf(frame, tileImg);
    if (tiles.size() != settled.size()) return false;
    for (size_t i = 0; i < tiles.size(); ++i)
      if (tiles[i].x != settled[i].x || tiles[i].y != settled[i].y || tiles[i].frame != settled[i].frame)
        return false;
    return true;
  };
  EXPECT_TRUE(atRest(frames.back()));
  EXPECT_FALSE(atRest(frames[frames.size() - 2])) << "the run ends in the frame of the last landing";
  // Every tile casts its shadow while falling, also the covered ones.
  EXPECT_EQ(DrawsOf(frames[0], tileShadow).size(), kBoard.size());
}

TEST_F(FallAnim, OnALetterBoxedDisplayTheFallStillEndsWhereTheBoardDrawsIt) {
  session->openDisplay(1280, 720);
  bv::video::ComputePlayArea(1280, 720);
  // Without a left margin the test would not show whether the fall adds the screen offset.
  ASSERT_GT(bv::video::ScreenLeft, 0);
  SetBoard(kBoard);
  const Log settled = DrawsOf(Record([] { DrawMap(tileZoom, 1, 0); }), tileImg);
  RecordFrames();
  ShowIntro(-1);
  const Log last = DrawsOf(frames.back(), tileImg);
  ASSERT_EQ(last.size(), settled.size());
  for (size_t i = 0; i < last.size(); ++i) {
    EXPECT_FLOAT_EQ(last[i].x, settled[i].x) << i;
    EXPECT_FLOAT_EQ(last[i].y, settled[i].y) << i;
  }
}

TEST_F(FallAnim, FacelessPositionsFallUnseenAndTheRunWaitsForThem) {
  auto run = [&](const std::vector<Tile>& board) {
    SetBoard(board);
    platform::SeedRnd(7);
    // The one frame hook keeps appending to frames, so each run has to empty it first; the shared
    // seed keeps the random start heights comparable.
    frames.clear();
    ShowIntro(-1);
    return frames;
  };
  RecordFrames();
  const auto plain = run({{0, 0, 0, 44}, {2, 0, 0, 45}});
  // The faceless tile at row 6 on layer 4 starts at -1160 or higher above the display and rests at
  // 6 * 41 - 4 * 9 = 210, while the row 0 tiles fall only from -300 to 0. The extra frames
  // therefore come from it alone.
  const auto withHidden = run({{0, 0, 0, 44}, {2, 0, 0, 45}, {6, 6, 4, -1}});
  EXPECT_GT(withHidden.size(), plain.size());
  for (const Log& f : withHidden) EXPECT_EQ(DrawsOf(f, tileImg).size(), 2u);
}

TEST_F(FallAnim, LandingClicksOneAtATimeMoreThan50MsApartAndNoneBeyondTheDisplay) {
  // Two tiles about to land together (the second a removed position: unseen, it still clicks), and
  // one whose rest (row 16: 656 board pixels) lies below the 600-pixel display.
  SetBoard({{0, 0, 0, 44}, {4, 0, 0, -1}, {8, 16, 0, 46}});
  FallingTile::init();
  for (auto& f : FallingTile::st.map)
    if (f) f->y = f->endY - 1.0f;
  // Puts the last sound a full second back, so the minimum gap cannot hold up the first click.
  FallingTile::st.lastSound = platform::MilliSecs64() - 1000;

  const void* channel = tileSound->channel.get();
  // Reports whether the sound was started since the previous call, since a play gives it a new
  // channel. Each call also moves the reference on, so one play is reported once.
  auto clicked = [&] {
    const bool c = tileSound->channel.get() != channel;
    channel = tileSound->channel.get();
    return c;
  };
  FallingTile::update(0);
  EXPECT_TRUE(clicked());
  EXPECT_EQ(FallingTile::st.map[0]->soundPlayed, 1) << "the lower index clicks first";
  EXPECT_EQ(FallingTile::st.map[1]->soundPlayed, 0);
  // The fall already counts as done although tile 1 still owes its click.
  EXPECT_EQ(FallingTile::st.done, 1);

  T::AdvanceVirtualTime(50);
  FallingTile::update(0);
  EXPECT_FALSE(clicked()) << "50 ms is not enough";
  T::AdvanceVirtualTime(1);
  FallingTile::update(0);
  EXPECT_TRUE(clicked());
  EXPECT_EQ(FallingTile::st.map[1]->soundPlayed, 1);
  // The gap is long past here, so the silence comes from tile 2's resting place and not from the
  // wait.
  T::AdvanceVirtualTime(100);
  FallingTile::update(0);
  EXPECT_FALSE(clicked());
  EXPECT_EQ(FallingTile::st.map[2]->soundPlayed, 0);
}

TEST_F(FallAnim, OneFallSoundCoversTheNeighbouringRowsAndTheNextWaitsOver80Ms) {
  SetBoard({{0, 0, 0, 44}, {2, 1, 0, 45}, {4, 4, 0, 46}});
  FallingTile::init();
  FallingTile::st.lastSound = platform::MilliSecs64() - 1000;
  const void* channel = fallSound->channel.get();
  auto played = [&] {
    const bool p = fallSound->channel.get() != channel;
    channel = fallSound->channel.get();
    return p;
  };
  // The argument picks the direction: 0 falls in, 1 falls away.
  FallingTile::update(0);
  EXPECT_FALSE(played()) << "the fall-in plays no fall sounds";

  FallingTile::update(1);
  EXPECT_TRUE(played());
  EXPECT_EQ(FallingTile::st.map[0]->soundFall, 1);
  EXPECT_EQ(FallingTile::st.map[1]->soundFall, 1) << "row 1 lies next to row 0";
  EXPECT_EQ(FallingTile::st.map[2]->soundFall, 0);
  // Exactly 80 ms must still be silent; the extra millisecond below brings the sound for row 4,
  // which the first one did not cover.
  T::AdvanceVirtualTime(80);
  FallingTile::update(1);
  EXPECT_FALSE(played());
  T::AdvanceVirtualTime(1);
  FallingTile::update(1);
  EXPECT_TRUE(played());
  EXPECT_EQ(FallingTile::st.map[2]->soundFall, 1);
}

TEST_F(FallAnim, FallAwayLeavesTheBoardAndTheFrameClockAndNeverClicks) {
  SetBoard(kBoard);
  const auto before = Snapshot();
  // Marker values that would show any write to the clock during the animation.
  board.StartTime = 111;
  board.FrameTime = 222;
  // A watch compares against the channel at the time it is made, so both are set up before the run
  // they observe.
  const auto clicks = Watch(tileSound);
  const auto falls = Watch(fallSound);
  RecordFrames();
  ShowFall(1);

  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(board.StartTime, 111);
  EXPECT_EQ(board.FrameTime, 222);
  EXPECT_TRUE(clicks->frames.empty());
  EXPECT_FALSE(falls->frames.empty());
  // At 60 frames a second four frames last about 67 ms and five about 83 ms, so five is the
  // smallest distance beyond 80 ms.
  for (size_t k = 1; k < falls->frames.size(); ++k)
    EXPECT_GE(falls->frames[k] - falls->frames[k - 1], 5) << "over 80 ms apart at 60 frames a second";
  // In the last frame every tile lies below the display.
  for (const auto& r : DrawsOf(frames.back(), tileImg)) EXPECT_GT(r.y, 600.0f);

  // Silent when asked.
  falls->frames.clear();
  ShowFall(0);
  EXPECT_TRUE(falls->frames.empty());
}

}  // namespace
