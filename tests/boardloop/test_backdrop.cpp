// The board's backdrop (background and tiles) is put back from pixels kept from earlier frames while
// it stays the same: after every kind of change (a pick and its pulsing glow, a pair taken and its
// fading copies, a hint, an undo) it must show exactly what drawing it afresh shows. A background
// left out is a plain black fill that nothing drawn over it outlives.
#include <algorithm>
#include <cstring>
#include <list>

#include "boardloop_fixture.h"
#include "board/movelist.h"
#include "shell/drawhelpers.h"
#include "tests/support/archive_screens.h"

namespace boardloop {
namespace {

// A blocked tile between two free ones, and a tile under another, so taking pairs frees tiles.
const std::vector<Tile> kBoard = {{0, 0, 0, 44},  {2, 0, 0, 45},  {4, 0, 0, 44},  {8, 0, 0, 45}, {12, 0, 0, 48},
                                  {12, 0, 1, 46}, {16, 0, 0, 47}, {20, 0, 0, 47}, {24, 0, 0, 46}};

constexpr float kHint = 380, kUndo = 315, kButtonY = 32;

class BackdropTest : public BoardLoopTest {
 protected:
  // Draws the backdrop once as the game does and once with still layers off, from the same state
  // on the same cleared display; the two must be the same pixels.
  void ExpectBackdropIsFresh(const char* when) {
    SCOPED_TRACE(when);
    const float glow = board.alphaGlow, dir = board.alphaDir;
    std::list<FadingTiles> fading;
    for (const auto& c : FadingTiles::List) fading.push_back(*c);

    // Cleared to a different colour each time: pixels left undrawn would show.
    auto draw = [&](int cls) {
      board.alphaGlow = glow;
      board.alphaDir = dir;
      FadingTiles::List.clear();
      for (const FadingTiles& c : fading) FadingTiles::List.push_back(std::make_shared<FadingTiles>(c));
      platform::ResetDrawState();
      platform::SetClsColor(cls, 2, 3);
      platform::Cls();
      DrawBoardBackdrop();
      return session.frame();
    };
    // A size drawn for the first time goes through SDL's scaler, which may differ by a unit from
    // the copies later draws use: every draw compared here comes at least second.
    T::EnableStillLayers(false);
    draw(0);
    T::EnableStillLayers(true);
    const platform::PixmapRef kept = draw(100);
    T::EnableStillLayers(false);
    const platform::PixmapRef fresh = draw(200);
    T::EnableStillLayers(true);
    ASSERT_TRUE(kept && fresh);
    ASSERT_EQ(kept->pixels.size(), fresh->pixels.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < kept->pixels.size(); i += 4)
      if (std::memcmp(&kept->pixels[i], &fresh->pixels[i], 4) != 0 && differ++ == 0) first = i / 4;
    EXPECT_EQ(differ, 0u) << "pixels differ from a fresh draw, the first at " << first % size_t(kept->width) << ","
                          << first / size_t(kept->width);
  }
  void FramesChecked(int n, const char* when) {
    for (int k = 0; k < n; ++k) {
      MainGame();
      ExpectBackdropIsFresh(when);
    }
  }
};

TEST_F(BackdropTest, KeptBackdropMatchesAFreshDrawThroughEveryChange) {
  Start(kBoard);
  const int64_t before = T::StillLayerRestores();
  FramesChecked(4, "unchanged board");
  EXPECT_GT(T::StillLayerRestores(), before) << "the unchanged backdrop is put back, not drawn";

  ClickTileFrame(0);
  ASSERT_EQ(board.tile1, 0);
  ExpectBackdropIsFresh("just picked");
  FramesChecked(6, "pick glowing");
  ClickTileFrame(0);
  ExpectBackdropIsFresh("pick let go");

  ClickTileFrame(0);
  ClickTileFrame(2);
  ASSERT_EQ(board.tileMap->map[0]->image, -1);
  ExpectBackdropIsFresh("pair just taken");
  FramesChecked(8, "taken pair fading");

  ClickDesignFrame(kUndo, kButtonY);
  ASSERT_EQ(board.tileMap->map[0]->image, 44);
  ExpectBackdropIsFresh("pair brought back");
  FramesChecked(3, "after undo");

  ClickDesignFrame(kHint, kButtonY);
  ASSERT_GE(board.tile1, 0);
  ExpectBackdropIsFresh("hinted");
  FramesChecked(4, "hint glowing");

  // The upper tile of the stack taken: the one below becomes free and shows its bright face.
  ClickTileFrame(board.tile1);
  ClickTileFrame(5);
  ClickTileFrame(8);
  ASSERT_EQ(board.tileMap->map[5]->image, -1);
  FramesChecked(40, "stack taken, fading out");
  FramesChecked(3, "settled again");
}

// Pixels of a display rectangle that are not black, in the last frame shown.
size_t NotBlack(const platform::PixmapRef& frame, int x0, int y0, int x1, int y1) {
  size_t n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += harness::PixelRGB(frame, x, y) != 0;
  return n;
}

// The board's background damaged in the archive: named once on stderr, and the board stands on a
// plain black fill. The tiles fall in through the band above their row, where none rests: at the
// fall's end the band is black, and so is the place the pointer left.
TEST_F(BackdropTest, ABackgroundLeftOutLeavesNoTrailOfTheFallOrThePointer) {
  const std::string file = session.root() + "/damaged.dat";
  std::string saved;
  ASSERT_NO_FATAL_FAILURE(testsupport::UseDamagedArchive(file, {"data/bgs/bkg01.jpg"}, saved));
  T::ClearOutputs();
  assets.bkg = LoadBackdrop(program.dataPath + "data/bgs/bkg01.jpg");   // as the board launchers load it
  program.dataPath = saved;
  EXPECT_EQ(T::ErrorOutput(),
            "Tessaroon: data/bgs/bkg01.jpg in " + file + " is damaged or cannot be read; the picture is left out\n");

  SetBoard(kBoard);
  MoveList::free();
  int fallFrames = 0;
  session.onFrame([&](const T::FrameInfo&) { ++fallFrames; });
  T::InjectMouseMove(DX(400), DY(590));
  InitGame(1, 1);   // the tiles fall in from above the display
  board.ExitGame = 0;
  EXPECT_GT(fallFrames, 20);

  // The band: over the tiles' columns, from below the buttons down to just above the highest face.
  int x0 = INT32_MAX, x1 = 0, top = INT32_MAX;
  for (int i = 0; i < static_cast<int>(kBoard.size()); ++i) {
    int x = 0, y = 0;
    TilePoint(i, x, y);
    x0 = std::min(x0, x), x1 = std::max(x1, x), top = std::min(top, y);
  }
  const int half = static_cast<int>(44.0f * tileZoom * bv::video::display.YScale);
  const int y0 = DY(90), y1 = top - half - 8;
  ASSERT_GT(y1 - y0, 50);
  EXPECT_EQ(NotBlack(session.frame(), x0, y0, x1, y1), 0u) << "the fall's last frame";
  MainGame();
  EXPECT_EQ(NotBlack(session.frame(), x0, y0, x1, y1), 0u) << "the board at rest";

  const int px = (x0 + x1) / 2, py = (y0 + y1) / 2;
  T::InjectMouseMove(px, py);
  MainGame();
  EXPECT_GT(NotBlack(session.frame(), px, py, px + 16, py + 16), 0u) << "the pointer over the band";
  T::InjectMouseMove(DX(400), DY(590));
  MainGame();
  EXPECT_EQ(NotBlack(session.frame(), x0, y0, x1, y1), 0u) << "the pointer gone on";
}

}  // namespace
}  // namespace boardloop
