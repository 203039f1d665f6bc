// The in-game interface: button gates by uses and time left, Shuffle off where no reshuffle can
// help, the no-moves box in its two forms, the idle blink of Hint, the cells' fades, and the score
// plate's values.
#include "../board/board_fixture.h"
#include "board/movelist.h"
#include "ui/cells.h"
#include "ui/gui.h"
#include "widgets_fixture.h"

namespace widgets {
namespace {

using boardtest::SetBoard;
using boardtest::Tile;

class GuiTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // Two free tiles that match, far apart.
    SetBoard({Tile{0, 0, 0, 44}, Tile{10, 0, 0, 44}, Tile{20, 0, 0, 50}, Tile{30, 0, 0, 60}});
    InitFreeCell();
    MoveList::free();
    gui.btnUndo = Button::add("Undo", 280, 1, nullptr, 23, 12, 8);
    gui.btnHint = Button::add("Hint", 345, 1, nullptr, 23, 12, 8);
    gui.btnShuffle = Button::add("Shuffle", 410, 1, nullptr, 23, 12, 8);
    gui.btnRestart = Button::add("Restart", 475, 1, nullptr, 23, 12, 8);
    Candle::start(240);
    TScore::st.idleTime = platform::MilliSecs64();
    MoveTo(0, 599);
  }
  void TearDown() override {
    MoveList::free();
    WidgetTest::TearDown();
  }
  static void LeaveMs(int64_t ms) { Candle::st.time = Candle::st.totalTime - ms; }
  static void Frame(int enable = 1) { DrawGameGUI(enable, 0, 0); }
  static void OneMove() { MoveList::list->push_back(std::make_shared<MoveList>()); }
  static void NoPairsLeft() {
    board.tileMap->map[1]->image = 45;
    board.numMatchs = 0;
  }
};

TEST_F(GuiTest, UndoGateByHistoryUsesAndTimeLeft) {
  struct Case {
    bool moves;
    int uses;
    int64_t left;
    int state;
  } cases[] = {
      {false, 0, 100000, 0}, {true, 0, 5001, 1}, {true, 1, 5000, 0},
      {true, 2, 10001, 1},   {true, 2, 10000, 0}, {true, 1, 9000, 1},
  };
  for (const Case& c : cases) {
    MoveList::free();
    if (c.moves) OneMove();
    gui.undoCount = c.uses;
    LeaveMs(c.left);
    gui.btnUndo->state = BTN_PRESSED;   // re-enabled even from the pressed state
    Frame();
    EXPECT_EQ(gui.btnUndo->state, c.state) << c.moves << " " << c.uses << " " << c.left;
  }
}

TEST_F(GuiTest, HintGateByUsesTimeLeftAndOpenPairs) {
  struct Case {
    int uses;
    int64_t left;
    int state;
  } cases[] = {{0, 1000, 1}, {1, 10001, 1}, {1, 10000, 0}, {2, 20001, 1}, {2, 20000, 0}};
  for (const Case& c : cases) {
    gui.hintCount = c.uses;
    LeaveMs(c.left);
    gui.btnHint->state = BTN_DISABLED;
    Frame();
    EXPECT_EQ(gui.btnHint->state, c.state) << c.uses << " " << c.left;
  }
  LeaveMs(100000);
  gui.btnHint->state = BTN_PRESSED;   // a pressed or blinking Hint keeps its state
  Frame();
  EXPECT_EQ(gui.btnHint->state, BTN_PRESSED);
  NoPairsLeft();
  gui.btnHint->state = BTN_BLINKING;
  Frame();
  EXPECT_EQ(gui.btnHint->state, BTN_DISABLED);
}

TEST_F(GuiTest, ShuffleGateOnlyEverSwitchesOn) {
  struct Case {
    int uses;
    int64_t left;
    int state;
  } cases[] = {{2, 20001, 1}, {2, 20000, 0}, {3, 30001, 1}, {3, 25000, 0}};
  for (const Case& c : cases) {
    gui.ShuffleCount = c.uses;
    LeaveMs(c.left);
    gui.btnShuffle->state = BTN_DISABLED;
    Frame();
    EXPECT_EQ(gui.btnShuffle->state, c.state) << c.uses << " " << c.left;
  }
  gui.ShuffleCount = 0;
  LeaveMs(1000);
  gui.btnShuffle->state = BTN_NORMAL;
  Frame();
  EXPECT_EQ(gui.btnShuffle->state, BTN_NORMAL);   // stays available at its gate
}

// Four tiles in one stack: only the top one is ever free, so no reshuffle can help them.
const std::vector<Tile> kStackOfFour = {Tile{4, 4, 0, 44}, Tile{4, 4, 1, 45}, Tile{4, 4, 2, 44},
                                        Tile{4, 4, 3, 45}};

// Shuffle is off while no reshuffle can act on the tiles left, and back on (where the frame enables
// buttons) as soon as one can, whatever its time gate; a board that has ended keeps it as it was.
TEST_F(GuiTest, ShuffleIsOffWhileNoReshuffleCanHelp) {
  SetBoard(kStackOfFour);
  board.numMatchs = 1;   // a pair left: the no-moves box stays out of this test
  Frame();
  EXPECT_EQ(gui.btnShuffle->state, BTN_DISABLED);

  SetBoard({Tile{0, 0, 0, 44}, Tile{10, 0, 0, 44}, Tile{20, 0, 0, 50}, Tile{30, 0, 0, 60}});
  gui.ShuffleCount = 2;
  LeaveMs(20000);   // at its time gate, which never switches it on by itself
  Frame(0);
  EXPECT_EQ(gui.btnShuffle->state, BTN_DISABLED);
  Frame();
  EXPECT_EQ(gui.btnShuffle->state, BTN_NORMAL);
  Frame();
  EXPECT_EQ(gui.btnShuffle->state, BTN_NORMAL);

  // FreeCell: one tile left on the board, its partner in a cell.
  play.gameMode = MODE_FREECELL;
  for (int i = 1; i < 4; ++i) board.tileMap->map[i]->image = -1;
  board.freeCellSlot[0]->image = 44;
  board.freeCellSlot[0]->alpha = 1.0f;
  Frame();
  EXPECT_EQ(gui.btnShuffle->state, BTN_DISABLED);
  board.freeCellSlot[0]->image = -1;
  play.gameMode = MODE_CLASSIC;

  struct Ended {
    const char* what;
    int cleared, timedOut;
    bool candleStopped;
  } ended[] = {{"cleared", 1, 0, false}, {"timed out", 0, 1, false}, {"gold finale", 0, 0, true}};
  for (const Ended& e : ended) {
    SetBoard(kStackOfFour);
    board.gameCleared = e.cleared;
    board.timeOut = e.timedOut;
    if (e.candleStopped) Candle::stop();
    gui.btnShuffle->state = BTN_NORMAL;
    Frame();
    EXPECT_EQ(gui.btnShuffle->state, BTN_NORMAL) << e.what;
    board.gameCleared = board.timeOut = 0;
    Candle::start(240);
  }
}

TEST_F(GuiTest, WithoutEnableButtonsGoOffButNeverBackOn) {
  OneMove();
  gui.btnUndo->state = BTN_DISABLED;
  gui.btnHint->state = BTN_DISABLED;
  Frame(0);
  EXPECT_EQ(gui.btnUndo->state, BTN_DISABLED);
  EXPECT_EQ(gui.btnHint->state, BTN_DISABLED);
  MoveList::free();
  gui.btnUndo->state = BTN_NORMAL;
  Frame(0);
  EXPECT_EQ(gui.btnUndo->state, BTN_DISABLED);
}

TEST_F(GuiTest, NoMovesBoxOpensOncePausesTheCandleAndHoldsTheIdleClock) {
  NoPairsLeft();
  Advance(20000);
  Frame();
  EXPECT_EQ(Msgbox::st.state, 1);
  EXPECT_EQ(Msgbox::st.title, "m387");
  EXPECT_EQ(Msgbox::st.msg2, "m388");
  EXPECT_EQ(Msgbox::st.btn1text, "m84");
  EXPECT_EQ(Msgbox::st.btn2text, "m85");
  EXPECT_EQ(Msgbox::st.justOk, 0);
  EXPECT_EQ(Candle::st.state, 1);
  Advance(40000);
  Frame();
  EXPECT_EQ(Candle::st.pauseDepth, 1);   // not opened again
  EXPECT_EQ(TScore::st.idleTime, platform::MilliSecs64());
  EXPECT_EQ(gui.btnHint->state, BTN_DISABLED);

  Msgbox::st.done = 1;   // answered: not drawn, not reopened until the board loop resets it
  Frame();
  EXPECT_EQ(Candle::st.pauseDepth, 1);
}

TEST_F(GuiTest, NoMovesBoxOffersRestartAloneWhereNoShuffleCanHelp) {
  SetBoard(kStackOfFour);
  board.numMatchs = 0;
  Frame();
  EXPECT_EQ(Msgbox::st.state, 1);
  EXPECT_EQ(Msgbox::st.title, "m387");
  EXPECT_EQ(Msgbox::st.msg2, "m389");
  EXPECT_EQ(Msgbox::st.justOk, 1);
  EXPECT_EQ(Msgbox::st.btn1text, "m85");
  EXPECT_EQ(Candle::st.pauseDepth, 1);
}

TEST_F(GuiTest, NoMovesBoxStaysShutWhereItDoesNotBelong) {
  struct Case {
    int mode, cleared, timedOut;
  } cases[] = {{MODE_SEARCH, 0, 0}, {MODE_MEMORY, 0, 0}, {MODE_CLASSIC, 1, 0}, {MODE_CLASSIC, 0, 1}};
  for (const Case& c : cases) {
    play.gameMode = c.mode;
    board.timeOut = c.timedOut;
    NoPairsLeft();
    if (c.cleared != 0)
      for (int i = 0; i < 4; ++i) board.tileMap->map[i]->image = -1;   // the count finds it cleared
    Msgbox::st.state = 0;
    Frame();
    EXPECT_EQ(Msgbox::st.state, 0) << c.mode << " " << c.cleared << " " << c.timedOut;
  }
}

TEST_F(GuiTest, FreeCellBoxWaitsForTwoSettledCells) {
  play.gameMode = MODE_FREECELL;
  NoPairsLeft();
  board.freeCellSlot[0]->image = 71;
  board.freeCellSlot[0]->alpha = 1.0f;
  Frame();
  EXPECT_EQ(Msgbox::st.state, 0);   // one cell empty
  EXPECT_EQ(gui.btnHint->state, BTN_DISABLED);
  board.freeCellSlot[1]->image = 53;
  board.freeCellSlot[1]->alpha = 0.8f;
  board.freeCellSlot[1]->alphaSpd = 1;
  Frame();
  EXPECT_EQ(Msgbox::st.state, 0);   // still fading in (now 0.9)
  Frame();                       // settles in this frame; the box opens at the next
  Frame();
  EXPECT_EQ(Msgbox::st.state, 1);
}

TEST_F(GuiTest, CellFadesTakeTenStepsAndRunOnlyUnderFreeCellOrSearch) {
  struct Case {
    float from;
    int dir;
  } cases[] = {{0.0f, 1}, {0.001f, 1}, {0.999f, -1}, {0.99f, -1}};
  for (const Case& c : cases) {
    tFreeCellSlot cell;
    cell.image = 60;
    cell.source = 3;
    cell.alpha = c.from;
    cell.alphaSpd = c.dir;
    int steps = 0, ended = 0;
    while (ended == 0 && steps < 20) {
      ended = StepCellFade(cell);
      ++steps;
    }
    EXPECT_EQ(steps, 10) << c.from;
    EXPECT_EQ(cell.alpha, c.dir > 0 ? 1.0f : 0.0f);
    EXPECT_EQ(cell.alphaSpd, 0);
    EXPECT_EQ(cell.image, c.dir > 0 ? 60 : -1);
    EXPECT_EQ(cell.source, c.dir > 0 ? 3 : -1);
  }

  board.freeCellSlot[0]->image = 44;
  board.freeCellSlot[0]->alphaSpd = 1;
  Frame();
  EXPECT_EQ(board.freeCellSlot[0]->alpha, 0.0f);   // Classic: the cells are not drawn or faded
  play.gameMode = MODE_SEARCH;
  Frame();
  EXPECT_FLOAT_EQ(board.freeCellSlot[0]->alpha, 0.1f);

  // A settling cell counts the open pairs again: the cell pairs with a free board tile.
  play.gameMode = MODE_FREECELL;
  board.numMatchs = 1;
  board.tileMap->map[1]->image = 45;   // the board alone has no pair left
  board.freeCellSlot[0]->alpha = 0.95f;
  Frame();
  EXPECT_EQ(board.freeCellSlot[0]->alpha, 1.0f);
  EXPECT_EQ(board.numMatchs, 1);
  EXPECT_EQ(board.freeCellSlot[0]->counted, 1);
}

TEST_F(GuiTest, CellsAreEmptiedInPlace) {
  auto before = board.freeCellSlot[0];
  before->image = 50;
  before->selected = 1;
  before->alpha = 1.0f;
  before->counted = 1;
  InitFreeCell();
  EXPECT_EQ(board.freeCellSlot[0], before);
  EXPECT_EQ(before->image, -1);
  EXPECT_EQ(before->source, -1);
  EXPECT_EQ(before->selected, 0);
  EXPECT_EQ(before->alpha, 0.0f);
  EXPECT_EQ(before->counted, 0);
}

// Also with the idle time running across 2^31 and 2^32 ms of the clock.
TEST_F(GuiTest, HintBlinksAfterThirtyIdleSecondsWhileTheCandleBurns) {
  for (int64_t start : Starts(15000)) {
    gui.btnHint->state = BTN_NORMAL;
    gui.btnHint->blinking = 0;
    platform::test::SetVirtualTime(start);
    TScore::st.idleTime = platform::MilliSecs64();
    LeaveMs(100000);
    Advance(30000);
    Frame();
    EXPECT_EQ(gui.btnHint->state, BTN_NORMAL) << start;   // not more than 30000 ms
    Advance(1);
    Candle::pause();
    Frame();
    EXPECT_EQ(gui.btnHint->state, BTN_NORMAL) << start;   // paused candle: no blink
    Candle::resume();
    TScore::st.idleTime -= 30001;
    Frame();
    EXPECT_EQ(gui.btnHint->state, BTN_BLINKING) << start;
  }
}

TEST_F(GuiTest, ScorePlateValuesArePaddedAndTheCounterBlinksRed) {
  EXPECT_EQ(PairsText(7), "07");
  EXPECT_EQ(PairsText(12), "12");
  EXPECT_EQ(TilesText(0), "000");
  EXPECT_EQ(TilesText(88), "088");
  EXPECT_EQ(PointsText(0), "00000000");
  EXPECT_EQ(PointsText(123456789), "123456789");

  board.gameCleared = 1;   // no pair on a cleared board blinks too
  for (int i = 0; i < 4; ++i) board.tileMap->map[i]->image = -1;
  gui.matchAlpha = 0.0f;
  gui.matchBlink = 1;
  platform::test::RecordDraws(true);
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(gui.matchAlpha, 0.1f);
  bool red = false;
  for (const auto& r : platform::test::DrawLog())
    red |= r.op == "text" && r.text == "00" && r.r == 255 && r.g == 0 && r.alpha == 0.05f;
  EXPECT_TRUE(red);
}

}  // namespace
}  // namespace widgets
