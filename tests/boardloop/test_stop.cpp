// The damaged-archive stop met in play, after a screen has faded to black to load the next one: the
// box opens over the screen last shown, not over the black of the fade, with the bars beside the play
// area as black as every frame has them.
#include "play/levelselect.h"
#include "tests/support/stop_frame.h"
#include "boardloop_fixture.h"

namespace boardloop {
namespace {

using testsupport::WatchedArchiveCopy;

// Board play on a wide desktop: the bars beside the play area are W - 1024 * H / 768 columns wide.
template <int W, int H>
class DesktopOf : public BoardLoopTest {
 protected:
  DesktopOf() {
    desktopW = W;
    desktopH = H;
  }
};
using At1920x1080 = DesktopOf<1920, 1080>;   // bars 240 columns wide
using At1366x768 = DesktopOf<1366, 768>;     // bars of an odd width (171 columns)

// The pause menu's "Choose board", lit under the pointer and clicked, fades the board to black and
// releases it; the level select then meets the archive gone as it sets up. The fade shows the
// board's bottom line through its softened picture; the menu at rest, the screen last shown, does not.
TEST_F(At1920x1080, ChooseBoardFromThePauseMenuStopsOverTheMenuAsShown) {
  WatchedArchiveCopy archive(session);
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}});
  Frames(2);
  archive.Remove();
  bool lit = false, chosen = false;
  session.onFrame([&](const T::FrameInfo&) {
    if (chosen) return;
    archive.NoteShown();
    if (!gui.Menu || gui.Menu->state != MENU_OPEN) return;
    const int x = DX(137), y = static_cast<int>(gui.Menu->rowY(1)) + 6;
    if (!lit) {
      lit = true;
      T::InjectMouseMove(x, y);
      return;
    }
    chosen = true;
    ClickPixel(x, y);
  });
  EXPECT_TRUE(archive.MeetsTheStop([&] {
    ClickDesign(100, 40);
    MainGame();
    EXPECT_EQ(board.ExitGame, 1);
    ChooseLevel();
  }));
  EXPECT_TRUE(chosen);
  archive.ExpectTheScreenShown();
}

// The level select's Play fades the page to black; the board's tiles, background and layout are then
// loaded, and the first load meets the archive gone.
TEST_F(At1366x768, PlayFromTheLevelSelectStopsOverThePageAsShown) {
  WatchedArchiveCopy archive(session);
  bool played = false;
  session.onFrame([&](const T::FrameInfo&) {
    if (played) return;
    archive.NoteShown();
    const SelectScreenState* s = ActiveSelectScreen();
    if (!s || s->stage != STAGE_MAIN) return;
    played = true;
    archive.Remove();
    ClickDesign(640, 538);
  });
  EXPECT_TRUE(archive.MeetsTheStop([] { ChooseLevel(); }));
  EXPECT_TRUE(played);
  archive.ExpectTheScreenShown();
}

}  // namespace
}  // namespace boardloop
