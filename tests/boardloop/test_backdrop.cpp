// The board's backdrop (background and tiles) is put back from pixels kept from earlier frames while
// it stays the same: after every kind of change (a pick and its pulsing glow, a pair taken and its
// fading copies, a hint, an undo) it must show exactly what drawing it afresh shows.
#include <cstring>
#include <list>

#include "boardloop_fixture.h"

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

}  // namespace
}  // namespace boardloop
