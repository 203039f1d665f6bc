// Every clickable place of the memory game, its end panels, its pause menu and the tutorial over it
// acts on a quick tap: the pointer rests elsewhere for a few drawn frames, then moves onto the place
// and clicks before another frame is drawn.
#include "memory_fixture.h"
#include "tests/support/tap.h"
#include "ui/options.h"

namespace memtest {
namespace {

using testsupport::TapPlace;
using P = std::pair<int, int>;

class TapTest : public MemoryTest {
 protected:
  static P Design(float x, float y) { return {DX(x), DY(y)}; }
  static P Card(int i) {
    const MemoryLayout g = MemoryGrid();
    return {static_cast<int>(g.cardX(i) + 20 * g.scaleX), static_cast<int>(g.cardY(i) + 40 * g.scaleY)};
  }
  static P MenuEntry(int row) { return {DX(137), static_cast<int>(gui.Menu->rowY(row)) + 6}; }

  testsupport::Tapper tapper;
};

TEST_F(TapTest, EveryPlaceActsOnATapThatArrivesWithItsPointerMove) {
  auto menuOpen = [] { return gui.Menu->state == MENU_OPEN; };
  struct Row {
    TapPlace place;
    std::function<void()> before;   // after every frame, ahead of the tap: brings the place up
  };
  bool tabClicked = false;
  auto openMenu = [&] {
    if (!tabClicked && InPlay()) {
      ClickPixel(DX(100), DY(40));
      tabClicked = true;
    }
  };
  const std::vector<Row> rows = {
      {{"a card", InPlay, [] { return Card(0); }, [] { return memGame.memtiles[0]->state != MEM_DOWN; }}, nullptr},
      {{"the win panel's OK", [] { return board.gameCleared != 0; }, [] { return Design(399, 498); },
        [] { return memGame.exitMemGame == 1; }},
       [] {
         if (InPlay())
           for (int i = 0; i < memGame.maxTilesno; ++i) memGame.memtiles[static_cast<size_t>(i)]->paired = 1;
       }},
      {{"the time-out panel's OK", [] { return board.timeOut != 0; }, [] { return Design(399, 498); },
        [] { return memGame.exitMemGame == 1; }},
       [] {
         if (InPlay()) Candle::st.time = Candle::st.totalTime - 5;
       }},
      {{"the pause menu's tab", InPlay, [] { return Design(100, 40); }, [] { return gui.Menu->state != MENU_CLOSED; }},
       nullptr},
      {{"the pause menu's first entry", menuOpen, [] { return MenuEntry(0); }, [] { return memGame.exitMemGame == 1; }},
       openMenu},
      {{"the pause menu's options entry", menuOpen, [] { return MenuEntry(2); },
        [] { return TOptions::st.state != 0; }},
       openMenu},
      {{"the pause menu's help entry", menuOpen, [] { return MenuEntry(3); },
        [] { return TTutorial::st.state != SLIDE_HIDDEN; }},
       openMenu},
      {{"the help's Got it!", [] { return TTutorial::st.state == SLIDE_OPEN; },
        [] { return P{platform::GraphicsWidth() / 2, static_cast<int>(TTutorial::st.bigDY + 195.0f * bv::video::display.YScale)}; },
        [] { return TTutorial::st.state == SLIDE_OUT; }},
       [&] {
         openMenu();
         if (menuOpen() && TTutorial::st.state == SLIDE_HIDDEN) {
           gui.Menu->state = MENU_DIALOG;
           TTutorial::init(1, 1);
           TTutorial::st.state = SLIDE_IN;
         }
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.place.name);
    tabClicked = false;
    play.gameMode = MODE_QUEST;
    gui.Menu->state = MENU_CLOSED;
    gui.Menu->ResetOptions();
    hook = [&](const T::FrameInfo&) {
      if (!tapper.tapped() && row.before) row.before();
      tapper.afterFlip();
      // The screen is left by a quit request once the tap was answered, or long after it.
      if (tapper.leaveNow()) T::InjectQuit();
    };
    tapper.arm(row.place, DX(700), DY(590));
    MemoryGame(2);
    hook = nullptr;
    testsupport::EndRowLeftByQuit(tapper);
    ResetPlayState();
  }
}

}  // namespace
}  // namespace memtest
