// Every clickable place of a board and what opens over it (end summaries, the pause menu and its
// dialogs, the tutorial overlay) acts on a quick tap: the pointer rests elsewhere for a few drawn
// frames, then moves onto the place and clicks before another frame is drawn.
#include "board/reset.h"
#include "boardloop_fixture.h"
#include "play/tutorial.h"
#include "shell/assets.h"
#include "shell/player.h"
#include "tests/support/tap.h"
#include "ui/options.h"
#include "ui/selecttiles.h"

namespace boardloop {
namespace {

using testsupport::TapPlace;
using P = std::pair<int, int>;

// Drives one tap for each table row from inside the frame hook. A row's run function sets up the
// board or dialog and lets the game's own loops draw; after each frame the hook gives the tapper
// its turn and, where the row asks for it, ends the loop with a quit.
class TapTest : public BoardLoopTest {
 protected:
  void SetUp() override {
    BoardLoopTest::SetUp();
    // The hook is the way in while MainGame or Tutorial sits in a loop of its own: the row's code
    // has no control until that loop returns, but the frames drawn inside it still come here.
    session.onFrame([this](const T::FrameInfo&) {
      // Runs before the tapper, so the tapper sees the state that an opening in this frame has
      // set.
      if (opener) opener();
      tapper.afterFlip();
      if (tapper.leaveNow(quitAfter)) T::InjectQuit();
    });
  }

  // A fresh board of two free pairs.
  void Board() { Start({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}}); }
  // Board frames until the tap was answered (and a frame more), at most n.
  void PlayUntilTapped(int n = 40) {
    // Also stops once the board is left, which for the summaries' OK buttons is itself the answer
    // to the tap. With n at 40 and no answer, the extra frame below makes 41 calls of MainGame.
    for (int k = 0; k < n && !tapper.acted() && board.ExitGame == 0; ++k) MainGame();
    if (board.ExitGame == 0) MainGame();
  }
  // The board's pause menu from its tab; the menu's loop runs until the tap was answered.
  void PauseMenu() {
    Board();
    // Set before MainGame, which does not return while the menu's loop runs; the hook reads the
    // flag during that call.
    quitAfter = true;
    ClickDesign(100, 40);
    MainGame();
  }
  // Opens a dialog from the open pause menu once, as its entry does.
  void OpenFromMenu(std::function<void()> open) {
    // Only stores the closure, so it must come before PauseMenu, whose MainGame call draws the
    // frames that run it.
    opener = [this, open] {
      // Returning here keeps opener set, so it is tried again on the next frame until the menu
      // stands open.
      if (gui.Menu->state != MENU_OPEN) return;
      open();
      gui.Menu->state = MENU_DIALOG;
      // Clearing opener destroys the closure now running, so nothing it captured may be read after
      // this line.
      opener = nullptr;
    };
  }

  static P Design(float x, float y) { return {DX(x), DY(y)}; }
  // The cast covers the row's position alone and the 6 is in unscaled display pixels: a row at
  // 200.7 gives 206.
  static P MenuEntry(int row) { return {DX(137), static_cast<int>(gui.Menu->rowY(row)) + 6}; }
  // bigDX and bigDY are used as display pixels and only the offsets are scaled: at an XScale of
  // 1.25 the box lies 568.75 columns right of bigDX, and the sum is then truncated.
  static P TutorialCloseBox() {
    return {static_cast<int>(TTutorial::st.bigDX + 455.0f * bv::video::display.XScale),
            static_cast<int>(TTutorial::st.bigDY + 40.0f * bv::video::display.YScale)};
  }
  static P TutorialButton() {
    return {platform::GraphicsWidth() / 2, static_cast<int>(TTutorial::st.bigDY + 195.0f * bv::video::display.YScale)};
  }

  testsupport::Tapper tapper;
  std::function<void()> opener;
  // Stays false for rows whose frames PlayUntilTapped counts; true for those that may end up
  // inside a menu or tutorial loop.
  bool quitAfter = false;
};

// Two pairs with no free pair: the no-moves box opens at once.
const std::vector<Tile> kStuck = {{0, 0, 0, 44}, {2, 0, 0, 45}, {4, 0, 0, 44}, {6, 0, 0, 45}};

TEST_F(TapTest, EveryPlaceActsOnATapThatArrivesWithItsPointerMove) {
  auto always = [] { return true; };
  auto menuOpen = [] { return gui.Menu->state == MENU_OPEN; };
  auto tutorialOpen = [] { return TTutorial::st.state == SLIDE_OPEN; };
  auto tutorialLeaving = [] { return TTutorial::st.state == SLIDE_OUT; };
  // The mode decides what the same button does: in MODE_CLASSIC a tap moves curMsg to 1, in
  // MODE_ADDICTION it closes the tutorial.
  auto runTutorial = [&](int mode) {
    Board();
    play.gameMode = mode;
    quitAfter = true;
    Tutorial(0, 1, assets.gameMusic);
  };
  // Puts the candle 50 short of its total, counted from now, so that time runs out while
  // PlayUntilTapped is still drawing.
  auto timeOutBoard = [&] {
    Board();
    Candle::st.startTime = platform::MilliSecs64();
    Candle::st.time = Candle::st.totalTime - 50;
    PlayUntilTapped();
  };
  // The board's only two tiles match, so the two clicks clear it and the summary opens.
  auto wonBoard = [&] {
    Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
    ClickTileFrame(0);
    ClickTileFrame(1);
    PlayUntilTapped();
  };
  struct Row {
    TapPlace place;
    std::function<void()> run;
  };
  // Conditions and points are functions because the table is built before any board, menu or
  // dialog of a row exists; they read the state as it is when called.
  const std::vector<Row> rows = {
      {{"a free tile", always, [] { int x, y; TilePoint(0, x, y); return P{x, y}; }, [] { return board.tile1 == 0; }},
       [&] { Board(); PlayUntilTapped(); }},
      {{"the Hint button", always, [] { return Design(380, 32); }, [] { return gui.hintCount == 1; }},
       [&] { Board(); PlayUntilTapped(); }},
      {{"the no-moves box's first button", [] { return Msgbox::st.state == 1; }, [] { return Design(335.5f, 371); },
        [] { return Msgbox::st.state == 0; }},
       [&] { Start(kStuck); PlayUntilTapped(); }},
      {{"the no-moves box's second button", [] { return Msgbox::st.state == 1; }, [] { return Design(469.5f, 371); },
        [] { return Msgbox::st.state == 0; }},
       [&] { Start(kStuck); PlayUntilTapped(); }},
      {{"a free cell", [] { return board.tile1 == 0; }, [] { return Design(660, 33); },
        [] { return board.freeCellSlot[0]->image == 44; }},
       [&] {
         Start({{0, 0, 0, 44}, {4, 0, 0, 45}, {8, 0, 0, 44}, {12, 0, 0, 45}}, MODE_FREECELL);
         // Selects tile 0, which makes board.tile1 0 and so lets the tap on the cell begin; the
         // tile's image, 44, is then looked for in the first cell.
         ClickTileFrame(0);
         PlayUntilTapped();
       }},
      {{"the win summary's OK", [] { return board.gameCleared == 1; }, [] { return Design(399, 498); },
        [] { return board.ExitGame == 1; }},
       wonBoard},
      {{"the time-out summary's OK", [] { return board.timeOut == 1; }, [] { return Design(399, 498); },
        [] { return board.ExitGame == 1; }},
       timeOutBoard},
      {{"the pause menu's tab", always, [] { return Design(100, 40); },
        [] { return gui.Menu->state != MENU_CLOSED; }},
       [&] { Board(); quitAfter = true; PlayUntilTapped(); }},
      {{"the pause menu's first entry", menuOpen, [] { return MenuEntry(0); }, [] { return board.ExitGame == 1; }},
       [&] { PauseMenu(); }},
      {{"the pause menu's options entry", menuOpen, [] { return MenuEntry(2); },
        [] { return TOptions::st.state != 0; }},
       [&] { PauseMenu(); }},
      {{"the pause menu's tile-set entry", menuOpen, [] { return MenuEntry(3); },
        [] { return SelectTilesDialog::st.state != 0; }},
       [&] { PauseMenu(); }},
      {{"the pause menu's help entry", menuOpen, [] { return MenuEntry(4); },
        [] { return TTutorial::st.state != SLIDE_HIDDEN; }},
       [&] { PauseMenu(); }},
      {{"the pause menu's last entry", menuOpen, [] { return MenuEntry(gui.Menu->numOptions); },
        [] { return gui.Menu->state == MENU_CLOSING; }},
       [&] { PauseMenu(); }},
      {{"the options dialog's close button", [] { return TOptions::st.state == 2; },
        [] { return P{static_cast<int>(TOptions::st.posX + 199 * bv::video::display.XScale),
                      static_cast<int>(TOptions::st.posY + 301 * bv::video::display.YScale)}; },
        [] { return TOptions::st.state == 3; }},
       [&] { OpenFromMenu([] { TOptions::st.state = 1; }); PauseMenu(); }},
      {{"the tile-set dialog's OK", [] { return SelectTilesDialog::st.state == 2; },
        [] { return P{static_cast<int>(SelectTilesDialog::st.xPos + 144 * bv::video::display.XScale),
                      static_cast<int>(SelectTilesDialog::st.yPos + 304 * bv::video::display.YScale)}; },
        [] { return SelectTilesDialog::st.state == 3; }},
       [&] { OpenFromMenu([] { SelectTilesDialog::init(); SelectTilesDialog::st.state = 1; }); PauseMenu(); }},
      {{"a tile-set dialog's row", [] { return SelectTilesDialog::st.state == 2; },
        [] { return P{static_cast<int>(SelectTilesDialog::st.xPos + 140 * bv::video::display.XScale),
                      static_cast<int>(SelectTilesDialog::st.yPos + 103 * bv::video::display.YScale)}; },
        [] { return play.curTile == 1; }},
       [&] {
         // The row counts as answered when curTile is 1, so it must start from another value.
         play.curTile = 0;
         curPlayer->tileset[1] = 1;
         OpenFromMenu([] { SelectTilesDialog::init(); SelectTilesDialog::st.state = 1; });
         PauseMenu();
       }},
      {{"the help's close box", tutorialOpen, TutorialCloseBox, tutorialLeaving},
       [&] { OpenFromMenu([] { TTutorial::init(0, 1); TTutorial::st.state = SLIDE_IN; }); PauseMenu(); }},
      {{"the help's Next", tutorialOpen, TutorialButton, [] { return TTutorial::st.curMsg == 1; }},
       [&] { OpenFromMenu([] { TTutorial::init(0, 1); TTutorial::st.state = SLIDE_IN; }); PauseMenu(); }},
      {{"the tutorial's close box", tutorialOpen, TutorialCloseBox, tutorialLeaving},
       [&] { runTutorial(MODE_CLASSIC); }},
      {{"the tutorial's Next", tutorialOpen, TutorialButton, [] { return TTutorial::st.curMsg == 1; }},
       [&] { runTutorial(MODE_CLASSIC); }},
      {{"the tutorial's Got it!", tutorialOpen, TutorialButton, tutorialLeaving},
       [&] { runTutorial(MODE_ADDICTION); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.place.name);
    quitAfter = false;
    // Armed before the run, since the hook calls the tapper from the first frame drawn.
    tapper.arm(row.place, DX(700), DY(580));
    row.run();
    // An opener whose menu never opened would otherwise fire in the next row.
    opener = nullptr;
    testsupport::EndRowLeftByQuit(tapper);
    ResetBoardState();
    ResetPlayState();
    // Rows leave these changed: the tile-set row ends with curTile at 1, the last tutorial row
    // with MODE_ADDICTION.
    play.curTile = 0;
    play.gameMode = MODE_CLASSIC;
  }
}

}  // namespace
}  // namespace boardloop
