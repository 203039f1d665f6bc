// Every clickable place of the title screen acts on a quick tap: the pointer rests elsewhere for a few
// drawn frames, then moves onto the place and clicks before another frame is drawn.
#include "tests/support/tap.h"
#include "title_fixture.h"

namespace titletest {
namespace {

using testsupport::TapPlace;
using P = std::pair<int, int>;

class TapTest : public TitleTest {
 protected:
  static P Design(float x, float y) {
    const harness::Mapping m = harness::VideoMapping();
    return {harness::DesignX(x, m), harness::DesignY(y, m)};
  }
  static bool MainPageOpen() {
    return Msgbox::state == 0 && tScrollMenu::state == PAGE_MAIN && tScrollMenu::scrollH >= 155.0f;
  }
  testsupport::Tapper tapper;
};

TEST_F(TapTest, EveryPlaceActsOnATapThatArrivesWithItsPointerMove) {
  const std::vector<TapPlace> rows = {
      {"the menu's first row", MainPageOpen, [] { return Design(kRowX, RowY(0)); },
       [] { return tScrollMenu::state == PAGE_MAIN_TO_PLAY; }},
      {"the menu's options row", MainPageOpen, [] { return Design(kRowX, RowY(1)); },
       [] { return TOptions::state != 0; }},
      {"the menu's last row", MainPageOpen, [] { return Design(kRowX, RowY(2)); },
       [] { return tScrollMenu::state == PAGE_MAIN_LEAVE; }},
      {"the name plate", MainPageOpen, [] { return Design(400, 530); }, [] { return SelectPlayer::state != 0; }},
      {"the trophies button", MainPageOpen, [] { return Design(400, 455); },
       [] { return ActiveTitleScreen() && Visit().fadingOut == 1; }},
  };
  for (const TapPlace& row : rows) {
    SCOPED_TRACE(row.name);
    bool quitSent = false;
    int after = 0;
    perFrame = [&] {
      tapper.afterFlip();
      // The title is left by a quit request once the tap was answered, or long after it.
      if (!quitSent && tapper.tapped() && (tapper.acted() || ++after > 60)) {
        T::InjectQuit();
        quitSent = true;
      }
    };
    tapper.arm(row, Design(700, 100).first, Design(700, 100).second);
    TitleScreen();
    EXPECT_TRUE(tapper.tapped()) << row.name << ": never showed";
    EXPECT_TRUE(tapper.acted()) << row.name << ": the tap did nothing";
    tapper.disarm();
    perFrame = nullptr;
    platform::AppTerminate();   // a quit not taken by the title is spent
    program.force_gexit = 0;
    Msgbox::state = 0;
    TOptions::state = 0;
    SelectPlayer::state = 0;
  }
}

}  // namespace
}  // namespace titletest
