// Every clickable place of a Search board acts on a quick tap: the pointer rests elsewhere for a few
// drawn frames, then moves onto the place and clicks before another frame is drawn.
#include "board/reset.h"
#include "modes_fixture.h"
#include "tests/support/tap.h"

namespace modes {
namespace {

using testsupport::TapPlace;
using P = std::pair<int, int>;

class TapTest : public ModesTest {
 protected:
  void SetUp() override {
    ModesTest::SetUp();
    curPlayer->tutorial[6] = 1;
  }
  static P Design(float x, float y) { return {DX(x), DY(y)}; }
  static P TileAt(int i) {
    int x = 0, y = 0;
    TilePoint(i, x, y);
    return {x, y};
  }
  testsupport::Tapper tapper;
};

TEST_F(TapTest, EveryPlaceActsOnATapThatArrivesWithItsPointerMove) {
  // Six free tiles, no two faces alike.
  const std::vector<Tile> row = {{0, 0, 0, 44}, {4, 0, 0, 45}, {8, 0, 0, 46},
                                 {12, 0, 0, 47}, {16, 0, 0, 48}, {20, 0, 0, 49}};
  // A free tile whose face a target slot shows, -1 while none does.
  auto wanted = [] {
    const int want = board.freeCellSlot[0]->image > 0 ? board.freeCellSlot[0]->image : board.freeCellSlot[1]->image;
    return want > 0 ? TileWithFace(want) : -1;
  };
  struct Row {
    TapPlace place;
    std::function<void()> before;   // after every frame, ahead of the tap: brings the place up
  };
  const std::vector<Row> rows = {
      {{"a wanted tile", [&] { return InPlay() && wanted() >= 0; }, [&] { return TileAt(wanted()); },
        [] { return TilesLeft() == 5; }},
       nullptr},
      {{"the pause menu's tab", InPlay, [] { return Design(100, 40); }, [] { return gui.Menu->state != MENU_CLOSED; }},
       nullptr},
      {{"the time-out summary's OK", [] { return board.timeOut != 0; }, [] { return Design(399, 498); },
        [] { return board.ExitGame == 1 && program.force_gexit == 0; }},
       [] {
         if (InPlay()) Candle::st.time = Candle::st.totalTime - 5;
       }},
      {{"the win summary's OK", [] { return board.gameCleared != 0; }, [] { return Design(399, 498); },
        [] { return board.ExitGame == 1 && program.force_gexit == 0; }},
       [&] {
         if (InPlay() && wanted() >= 0) ClickTile(wanted());
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.place.name);
    play.gameMode = MODE_SEARCH;
    SetBoard(row);
    hook = [&](const T::FrameInfo&) {
      if (!tapper.tapped() && r.before) r.before();
      tapper.afterFlip();
      // The screen is left by a quit request once the tap was answered, or long after it.
      if (tapper.leaveNow()) T::InjectQuit();
    };
    tapper.arm(r.place, DX(700), DY(590));
    TempleGame("0");
    hook = nullptr;
    testsupport::EndRowLeftByQuit(tapper);
    ResetBoardState();
  }
}

}  // namespace
}  // namespace modes
