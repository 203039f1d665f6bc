// The damaged-archive stop met in play, after a screen has faded to black to load the next one: the
// box opens over the screen whole, not over the black of the fade.
#include "play/levelselect.h"
#include "tests/support/stop_frame.h"
#include "boardloop_fixture.h"

namespace boardloop {
namespace {

using testsupport::WatchedArchiveCopy;

// The pause menu's "Choose board" fades the board to black and releases it; the level select then
// meets the archive gone as it sets up.
TEST_F(BoardLoopTest, ChooseBoardFromThePauseMenuStopsOverTheScreenWhole) {
  const WatchedArchiveCopy archive(session);
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}});
  Frames(2);
  archive.Remove();
  bool chosen = false;
  session.onFrame([&](const T::FrameInfo&) {
    if (chosen || !gui.Menu || gui.Menu->state != MENU_OPEN) return;
    chosen = true;
    ClickPixel(DX(137), static_cast<int>(gui.Menu->rowY(1)) + 6);
  });
  EXPECT_TRUE(archive.MeetsTheStop([&] {
    ClickDesign(100, 40);
    MainGame();
    EXPECT_EQ(board.ExitGame, 1);
    ChooseLevel();
  }));
  EXPECT_TRUE(chosen);
  EXPECT_GE(archive.LitUnderBox(), 150) << "of " << WatchedArchiveCopy::kPlaces << " places, lit under the box";
}

// The level select's Play fades the page to black; the board's tiles, background and layout are then
// loaded, and the first load meets the archive gone.
TEST_F(BoardLoopTest, PlayFromTheLevelSelectStopsOverTheScreenWhole) {
  const WatchedArchiveCopy archive(session);
  bool played = false;
  session.onFrame([&](const T::FrameInfo&) {
    const SelectScreenState* s = ActiveSelectScreen();
    if (played || !s || s->stage != STAGE_MAIN) return;
    played = true;
    archive.Remove();
    ClickDesign(640, 538);
  });
  EXPECT_TRUE(archive.MeetsTheStop([] { ChooseLevel(); }));
  EXPECT_TRUE(played);
  EXPECT_GE(archive.LitUnderBox(), 150) << "of " << WatchedArchiveCopy::kPlaces << " places, lit under the box";
}

}  // namespace
}  // namespace boardloop
