// Clicks of a running board: picks, refusals and matches; the Undo, Hint, Shuffle and Restart buttons
// with their prices; the no-moves box and its answers, with Restart alone where no shuffle can help;
// the gold pair and its finale.
#include "ui/warning.h"
#include "boardloop_fixture.h"
#include "shell/msgid.h"

namespace boardloop {
namespace {

// Six free tiles in a row: three pairs.
const std::vector<Tile> kRow = {{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45},
                                {12, 0, 0, 45}, {16, 0, 0, 46}, {20, 0, 0, 46}};

// Design centres of the buttons' hit squares.
constexpr float kUndo = 315, kHint = 380, kShuffle = 445, kRestart = 510, kButtonY = 32;

class HelpsTest : public BoardLoopTest {
 protected:
  // A frame with a press on a button, with no penalty pending before it (so what is pending
  // afterwards is the price).
  void PressButton(float x) {
    Candle::st.penalty = 0;
    ClickDesignFrame(x, kButtonY);
  }
};

TEST_F(HelpsTest, TileClicksPickRefuseAndMatch) {
  // 0 and 2 flank the blocked 1; 3 lies under 4.
  Start({{0, 0, 0, 44}, {2, 0, 0, 45}, {4, 0, 0, 44}, {10, 0, 0, 46}, {10, 0, 1, 47}});
  ClickTileFrame(1);
  EXPECT_EQ(board.tile1, -1);
  EXPECT_EQ(Warning::st.id2, 1);
  // The covered tile's lower right corner lies outside the tile above it.
  int x = 0, y = 0;
  TilePoint(3, x, y);
  ClickPixel(x + static_cast<int>(28 * tileZoom * bv::video::display.XScale), y + static_cast<int>(40 * tileZoom * bv::video::display.YScale));
  MainGame();
  EXPECT_EQ(board.tile1, -1);
  EXPECT_EQ(Warning::st.id1, 1);

  ClickTileFrame(0);
  EXPECT_EQ(board.tile1, 0);
  EXPECT_EQ(board.tileMap->map[0]->selected, 1);
  ClickTileFrame(0);   // the same tile again lets it go
  EXPECT_EQ(board.tile1, -1);
  EXPECT_EQ(Selected(), 0);

  ClickTileFrame(0);
  ClickTileFrame(4);   // faces that do not match
  EXPECT_EQ(Warning::st.id3, 1);
  EXPECT_EQ(board.tile1, -1);
  EXPECT_EQ(Selected(), 0);

  ClickTileFrame(0);
  ClickTileFrame(2);
  EXPECT_EQ(Faces(), (std::vector<int>{-1, 45, -1, 46, 47}));
  EXPECT_EQ(TScore::st.points, 100);
  EXPECT_EQ(MoveList::hasMoves(), 1);
  EXPECT_EQ(board.numMatchs, 0);   // 1 is free now but 45 has no partner; 4 is the only other free tile
}

TEST_F(HelpsTest, ButtonsChargeTheirPricesAndDropTheSelection) {
  Start(kRow);
  // A disabled Undo (nothing to take back) changes nothing but the idle time.
  gui.btnHint->blinking = 1;
  PressButton(kUndo);
  EXPECT_EQ(gui.undoCount, 0);
  EXPECT_EQ(Candle::st.penalty, 0);
  EXPECT_EQ(gui.btnHint->blinking, 0);

  ClickTileFrame(0);
  ClickTileFrame(1);
  ASSERT_EQ(TScore::st.points, 100);

  // Undo: the pair's points and 200 more (not below 0); 5 s, then 10 s.
  PressButton(kUndo);
  EXPECT_EQ(TScore::st.points, 0);
  EXPECT_EQ(Faces(), Faces(board.bkpMap));
  EXPECT_EQ(gui.undoCount, 1);
  EXPECT_EQ(Candle::st.penalty, 5);

  // Hint: an earlier pick gives way to the hinted pair; 10 s, then 20 s.
  ClickTileFrame(2);
  PressButton(kHint);
  EXPECT_EQ(board.tileMap->map[2]->selected, 0);
  EXPECT_EQ(board.tile1, 0);
  EXPECT_EQ(board.tile2, 1);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(gui.hintCount, 1);
  EXPECT_EQ(Candle::st.penalty, 10);
  PressButton(kHint);
  EXPECT_EQ(gui.hintCount, 2);
  EXPECT_EQ(Candle::st.penalty, 20);

  // Taking the hinted pair clears both glows, so an Undo brings both back unselected.
  ClickTileFrame(1);
  EXPECT_EQ(board.tileMap->map[0]->image, -1);
  PressButton(kUndo);
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Candle::st.penalty, 10);

  // Shuffle: 1000 points each; 5, 20, then 30 s; the selection is dropped, the history cleared.
  // (The relaxed candle keeps the penalty from burning off during the re-deal, so it adds up.)
  TScore::st.points = 2700;
  Candle::st.relaxed = 1;
  Candle::st.penalty = 0;
  const int expected[] = {5, 25, 55, 85};
  for (int k = 0; k < 4; ++k) {
    ClickTileFrame(0);
    ClickDesignFrame(kShuffle, kButtonY);
    EXPECT_EQ(gui.ShuffleCount, k + 1);
    EXPECT_EQ(Candle::st.penalty, expected[k]);
    EXPECT_EQ(board.tile1, -1);
    EXPECT_EQ(Selected(), 0);
  }
  EXPECT_EQ(TScore::st.points, 0);   // 2700 - 3000 stops at 0
  EXPECT_EQ(MoveList::hasMoves(), 0);

  // Restart: 2000 points, streaks cleared, the dealt board back; counts and penalty kept.
  TScore::st.points = 5000;
  TScore::st.FastRow = 3;
  ClickTileFrame(2);
  PressButton(kRestart);
  EXPECT_EQ(TScore::st.points, 3000);
  EXPECT_EQ(TScore::st.FastRow, 0);
  EXPECT_EQ(Faces(), Faces(board.bkpMap));
  EXPECT_EQ(Candle::st.penalty, 0);
  EXPECT_EQ(gui.ShuffleCount, 4);
  EXPECT_EQ(gui.undoCount, 2);
  EXPECT_EQ(Selected(), 0);
}

TEST_F(HelpsTest, ShuffleThatCannotActIsNotCharged) {
  Start({{0, 0, 0, 44}, {8, 0, 0, 44}}, MODE_FREECELL);
  ClickTileFrame(0);
  ClickDesignFrame(660, 33);   // parked: one face left on the board
  ASSERT_EQ(board.freeCellSlot[0]->image, 44);
  TScore::st.points = 5000;
  PressButton(kShuffle);
  EXPECT_EQ(TScore::st.points, 5000);
  EXPECT_EQ(gui.ShuffleCount, 0);
  EXPECT_EQ(Candle::st.penalty, 0);
  EXPECT_EQ(board.tileMap->map[1]->image, 44);
}

// No free pair: 0 and 3 are free but do not match; 1 and 2 are blocked.
const std::vector<Tile> kStuck = {{0, 0, 0, 44}, {2, 0, 0, 45}, {4, 0, 0, 44}, {6, 0, 0, 45}};

TEST_F(HelpsTest, NoMovesBoxPausesTheCandleAndItsAnswersCharge) {
  struct Case {
    const char* what;
    float buttonX;
    int64_t points;
    int shuffles, penalty;
    bool reopens;
  };
  const Case cases[] = {
      {"first button: reshuffle", 335.5f, 2000, 1, 5, false},
      {"second button: restart", 469.5f, 1000, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(kStuck);
    ASSERT_EQ(Msgbox::st.state, 1);
    EXPECT_EQ(Candle::st.state, 1);
    Candle::st.startTime = platform::MilliSecs64();
    Candle::st.time = 10000;
    TScore::st.points = 3000;
    TScore::st.FastRow = 2;
    Candle::st.penalty = 0;

    // While the box shows, the candle holds and clicks beside its buttons change nothing.
    Frames(120);
    ClickTileFrame(0);
    EXPECT_EQ(Msgbox::st.state, 1);
    EXPECT_EQ(board.tile1, -1);
    EXPECT_EQ(Candle::st.time, 10000);

    Candle::st.relaxed = 1;   // the answer's penalty stays visible through its animation
    ClickDesignFrame(c.buttonX, 371);
    EXPECT_EQ(Msgbox::st.state, 0);
    EXPECT_EQ(Msgbox::st.done, 0);
    EXPECT_EQ(Msgbox::st.retval, -1);
    EXPECT_EQ(TScore::st.points, c.points);
    EXPECT_EQ(TScore::st.FastRow, 0);
    EXPECT_EQ(gui.ShuffleCount, c.shuffles);
    EXPECT_EQ(Candle::st.penalty, c.penalty);
    EXPECT_EQ(gui.btnHint->state, BTN_NORMAL);
    EXPECT_EQ(Candle::st.pauseDepth, 0);
    if (!c.reopens) {
      EXPECT_GT(board.numMatchs, 0);
    }
    // The restarted board is stuck again: the box opens in the next frame.
    MainGame();
    EXPECT_EQ(Msgbox::st.state, c.reopens ? 1 : 0);
    ReleaseGame(1);
    ResetUiState();
  }
}

// A 144-position deal whose play has left four tiles in one stack and one free pair: no order of
// removal can ever free two of the stacked tiles together, so no shuffle can help. Shuffle is off
// (a press costs and changes nothing), and once the pair is taken the no-moves box says so and offers
// Restart alone; nothing offered leaves the player where they were.
TEST_F(HelpsTest, FourTilesInOneStackOfferRestartAlone) {
  std::vector<Tile> deal;
  for (int k = 0; k < 140; ++k) deal.push_back({(k % 14) * 2, (k / 14) * 2, 0, 44 + (k % 14) / 2});
  for (int layer = 0; layer < 4; ++layer) deal.push_back({40, 4, layer, layer % 2 == 0 ? 80 : 81});
  ASSERT_EQ(deal.size(), 144u);
  SetBoard(deal);
  for (int k = 1; k < 139; ++k) board.tileMap->map[k]->image = -1;
  board.tileMap->map[139]->image = board.tileMap->map[0]->image;   // the free pair: 0 and 139
  MoveList::free();
  InitGame(1, 0);
  board.ExitGame = 0;
  MainGame();
  ASSERT_EQ(board.numMatchs, 1);
  EXPECT_EQ(Msgbox::st.state, 0);
  EXPECT_EQ(gui.btnShuffle->state, BTN_DISABLED);

  TScore::st.points = 3000;
  std::vector<int> faces = Faces();
  PressButton(kShuffle);
  EXPECT_EQ(TScore::st.points, 3000);
  EXPECT_EQ(gui.ShuffleCount, 0);
  EXPECT_EQ(Candle::st.penalty, 0);
  EXPECT_EQ(Faces(), faces);

  ClickTileFrame(0);
  ClickTileFrame(139);
  ASSERT_EQ(board.numMatchs, 0);
  const std::vector<std::string> texts = FrameTexts();
  ASSERT_EQ(Msgbox::st.state, 1);
  EXPECT_EQ(Msgbox::st.justOk, 1);
  EXPECT_EQ(Msgbox::st.title, sMsg[msg::NoMoreMoves]);
  EXPECT_EQ(Msgbox::st.msg2, sMsg[msg::NoShuffleCanHelp]);
  EXPECT_TRUE(Contains(texts, sMsg[msg::Restart]));
  EXPECT_FALSE(Contains(texts, sMsg[msg::Shuffle]));
  EXPECT_FALSE(Contains(texts, sMsg[msg::Ok]));
  EXPECT_EQ(gui.btnShuffle->state, BTN_DISABLED);

  // Where the two-button box had Shuffle there is no button now; the one button restarts the deal.
  faces = Faces();
  const int64_t points = TScore::st.points;
  ClickDesignFrame(335.5f, 371);
  EXPECT_EQ(Msgbox::st.state, 1);
  EXPECT_EQ(Faces(), faces);
  ClickDesignFrame(400, 371);
  EXPECT_EQ(Msgbox::st.state, 0);
  EXPECT_EQ(TScore::st.points, std::max<int64_t>(0, points - 2000));
  EXPECT_EQ(gui.ShuffleCount, 0);
  EXPECT_EQ(Faces(), Faces(board.bkpMap));
  EXPECT_EQ(Candle::st.pauseDepth, 0);
  MainGame();
  EXPECT_EQ(Msgbox::st.state, 0);
  EXPECT_EQ(gui.btnShuffle->state, BTN_NORMAL);   // the full deal can be shuffled again
}

TEST_F(HelpsTest, GoldPairEndsTheBoardWithTheFinale) {
  Start({{0, 0, 0, 86}, {4, 0, 0, 86}, {8, 0, 0, 44}, {8, 0, 1, 44}, {12, 0, 0, 45}, {16, 0, 0, 45}},
        MODE_GOLD);
  Frames(60);
  const int64_t burnt = Candle::st.time;
  ClickTileFrame(0);
  ClickTileFrame(1);
  EXPECT_EQ(board.gameCleared, 1);
  EXPECT_EQ(Faces(), std::vector<int>(6, -1));
  EXPECT_EQ(TScore::st.points, 4 * 125);   // the gold pair itself scores nothing
  EXPECT_EQ(MoveList::hasMoves(), 0);
  EXPECT_EQ(board.numMatchs, 0);
  EXPECT_EQ(board.totalPairs, 0);
  EXPECT_EQ(Candle::st.state, 1);
  EXPECT_NEAR(static_cast<double>(Candle::st.time), static_cast<double>(burnt), 50.0);   // the finale costs no time
  EXPECT_EQ(board.tile1, -1);
}

}  // namespace
}  // namespace boardloop
