// A FreeCell board played through MainGame: tiles parked in the two cells, the cell pair, pairings
// of a tile with a selected cell in both orders, the board's end once the last faces have faded, the
// undo of a park, and a hinted partner that must not stay picked behind a cell pairing.
#include "ui/warning.h"
#include "boardloop_fixture.h"
#include "tests/support/fresh_state.h"

namespace boardloop {
namespace {

constexpr float kCell0 = 660, kCell1 = 710, kCellY = 33;

class FreeCellTest : public BoardLoopTest {
 protected:
  static const MoveList& LastMove() { return *MoveList::list->back(); }
};

TEST_F(FreeCellTest, ResetsAfterABoardWithAFaceInACellGiveAFreshProgramsState) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 45}, {8, 0, 0, 44}, {12, 0, 0, 45}}, MODE_FREECELL);
  ClickTileFrame(0);
  ClickDesignFrame(kCell0, kCellY);
  ASSERT_EQ(board.freeCellSlot[0]->image, 44);
  testsupport::ExpectFreshStateAfterResets();
}

TEST_F(FreeCellTest, CellsParkPairAndEmptyTheBoard) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 45}, {8, 0, 0, 44}, {12, 0, 0, 45}, {16, 0, 0, 46}, {20, 0, 0, 46}},
        MODE_FREECELL);
  tFreeCellSlot& c0 = *board.freeCellSlot[0];
  tFreeCellSlot& c1 = *board.freeCellSlot[1];

  // Park tile 0: the face leaves the board and fades into cell 0 over ten frames.
  ClickTileFrame(0);
  ClickDesignFrame(kCell0, kCellY);
  EXPECT_EQ(c0.image, 44);
  EXPECT_EQ(c0.source, 0);
  EXPECT_EQ(board.tileMap->map[0]->image, -1);
  EXPECT_EQ(board.tile1, -1);
  EXPECT_EQ(LastMove().moveType, 0);
  EXPECT_EQ(LastMove().slot1, 0);
  Frames(9);
  EXPECT_LT(c0.alpha, 1.0f);
  Frames(1);
  EXPECT_EQ(c0.alpha, 1.0f);

  // An empty cell with nothing picked takes nothing; then tile 2 goes to cell 1.
  ClickDesignFrame(kCell1, kCellY);
  EXPECT_EQ(c1.image, -1);
  ClickTileFrame(2);
  ClickDesignFrame(kCell1, kCellY);
  Frames(10);

  // Both cells selected: the pair is taken, scores nothing and the cells empty.
  ClickDesignFrame(kCell0, kCellY);
  EXPECT_EQ(c0.selected, 1);
  ClickDesignFrame(kCell1, kCellY);
  EXPECT_EQ(LastMove().moveType, 1);
  EXPECT_EQ(c0.alphaSpd, -1);
  EXPECT_EQ(c1.alphaSpd, -1);
  EXPECT_EQ(c0.selected + c1.selected, 0);
  Frames(10);
  EXPECT_EQ(c0.image, -1);
  EXPECT_EQ(c1.image, -1);

  // Cell first: a selected settled cell pairs with the next tile picked.
  ClickTileFrame(1);
  ClickDesignFrame(kCell0, kCellY);
  Frames(10);
  ClickDesignFrame(kCell0, kCellY);
  ClickTileFrame(3);
  EXPECT_EQ(board.tileMap->map[3]->image, -1);
  EXPECT_EQ(LastMove().moveType, 2);
  EXPECT_EQ(LastMove().slot1, 45);
  EXPECT_EQ(c0.alphaSpd, -1);
  EXPECT_EQ(board.tile1, -1);

  // Tile first: the click on the cell selects it and pairs it on the same click.
  ClickTileFrame(4);
  ClickDesignFrame(kCell1, kCellY);
  Frames(10);
  ClickTileFrame(5);
  ClickDesignFrame(kCell1, kCellY);
  EXPECT_EQ(board.tileMap->map[5]->image, -1);
  EXPECT_EQ(LastMove().slot2, 46);
  EXPECT_EQ(TScore::st.points, 0);
  EXPECT_EQ(MoveList::list->size(), 7u);

  // No face is left on the board, but the board ends only when the cell has emptied.
  EXPECT_EQ(board.gameCleared, 0);
  Frames(10);
  EXPECT_EQ(board.gameCleared, 1);
}

// The plate's "Left" counter counts every tile still to clear: the faces on the board and the tiles
// parked in the cells.
TEST_F(FreeCellTest, LeftCounterCountsTheTilesParkedInTheCells) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 45}, {8, 0, 0, 44}, {12, 0, 0, 45}, {16, 0, 0, 46}, {20, 0, 0, 46}},
        MODE_FREECELL);
  auto left = [&] {
    const std::vector<std::string> texts = FrameTexts();
    const auto at = std::find(texts.begin(), texts.end(), sMsg[42] + ":");
    return at != texts.end() && texts.end() - at > 4 ? *(at + 4) : std::string("?");
  };
  EXPECT_EQ(left(), "006");
  ClickTileFrame(0);
  ClickDesignFrame(kCell0, kCellY);
  Frames(10);
  EXPECT_EQ(left(), "006");
  ClickTileFrame(1);
  ClickDesignFrame(kCell1, kCellY);
  Frames(10);
  EXPECT_EQ(left(), "006");
  // A pair taken from the board counts two less.
  ClickTileFrame(4);
  ClickTileFrame(5);
  EXPECT_EQ(left(), "004");
}

TEST_F(FreeCellTest, UndoOfAParkBringsTheFaceBack) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}}, MODE_FREECELL);
  tFreeCellSlot& c0 = *board.freeCellSlot[0];
  ClickTileFrame(2);
  ClickDesignFrame(kCell0, kCellY);
  Frames(10);
  ClickDesignFrame(kCell0, kCellY);
  ASSERT_EQ(c0.selected, 1);
  ClickDesignFrame(315, 32);   // Undo: the cell empties during the fly-back
  EXPECT_EQ(board.tileMap->map[2]->image, 45);
  EXPECT_EQ(c0.image, -1);
  EXPECT_EQ(MoveList::hasMoves(), 0);
  // The same tile parked again settles unselected.
  ClickTileFrame(2);
  ClickDesignFrame(kCell0, kCellY);
  Frames(10);
  EXPECT_EQ(c0.image, 45);
  EXPECT_EQ(c0.selected, 0);
}

TEST_F(FreeCellTest, CellPairingAfterAHintLeavesNothingPicked) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 46}}, MODE_FREECELL);
  ClickTileFrame(2);
  ClickDesignFrame(kCell0, kCellY);
  Frames(10);
  ClickDesignFrame(380, 32);   // Hint: the board pair 0, 1
  ASSERT_EQ(board.tile1, 0);
  ASSERT_EQ(board.tile2, 1);
  // The click selects the cell, and the picked tile is tried against it: no match.
  ClickDesignFrame(kCell0, kCellY);
  EXPECT_EQ(Warning::st.id3, 1);
  EXPECT_EQ(board.freeCellSlot[0]->selected, 0);
  EXPECT_EQ(board.tile1, -1);
  EXPECT_EQ(board.tile2, -1);
  EXPECT_EQ(Selected(), 0);
  // The next tile click is a first pick.
  ClickTileFrame(1);
  EXPECT_EQ(board.tile1, 1);
  EXPECT_EQ(Selected(), 1);
}

}  // namespace
}  // namespace boardloop
