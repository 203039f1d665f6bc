// The damaged-archive stop met in play, after a screen has faded to black to load the next one: the
// box opens over the screen whole, not over the black of the fade.
#include <filesystem>
#include <fstream>

#include "play/levelselect.h"
#include "shell/fatalstop.h"
#include "tests/support/archive_screens.h"
#include "boardloop_fixture.h"

namespace boardloop {
namespace {

namespace fs = std::filesystem;

class StopTest : public BoardLoopTest {
 protected:
  // The game reads from a copy of the built archive, watched as start-up watches it, so that the
  // copy can be removed under the running game.
  void SetUp() override {
    BoardLoopTest::SetUp();
    archive = session.root() + "/game.dat";
    fs::copy_file(testsupport::ArchivePath(), archive);
    platform::SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
    program.archivePath = archive;
    program.dataPath = "zip::" + archive + "//";
    WatchDataArchive();
    T::SetNotifyHook([this](const std::string& text, bool, bool) {
      boxes.push_back(text);
      underBox = LitPlaces(session.frame());
      return true;
    });
  }
  void TearDown() override {
    T::SetNotifyHook(nullptr);
    StopWatchingDataArchive();
    BoardLoopTest::TearDown();
  }

  // How many of a grid of places over the play area are not black.
  static int LitPlaces(const platform::PixmapRef& frame) {
    const harness::Mapping m = harness::VideoMapping();
    int lit = 0;
    for (int gy = 0; gy < 12; ++gy)
      for (int gx = 0; gx < 16; ++gx)
        lit += !harness::PixelNear(frame, harness::DesignX(25.0f + 50.0f * float(gx), m),
                                   harness::DesignY(25.0f + 50.0f * float(gy), m), 0x000000, 12);
    return lit;
  }

  // Runs part of the game that is to meet the stop; true when it did, with the box's words.
  bool MeetsTheStop(const std::function<void()>& part) {
    try {
      part();
    } catch (const T::ProgramEnded& e) {
      EXPECT_EQ(e.status, 255);
      EXPECT_EQ(boxes.size(), 1u);
      if (!boxes.empty()) {
        EXPECT_EQ(boxes[0].rfind("The game data file is missing.", 0), 0u) << boxes[0];
      }
      return true;
    }
    return false;
  }

  std::string archive;
  std::vector<std::string> boxes;
  int underBox = -1;
};

// The pause menu's "Choose board" fades the board to black and releases it; the level select then
// meets the archive gone as it sets up.
TEST_F(StopTest, ChooseBoardFromThePauseMenuStopsOverTheScreenWhole) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}});
  Frames(2);
  fs::remove(archive);
  bool chosen = false;
  session.onFrame([&](const T::FrameInfo&) {
    if (chosen || !gui.Menu || gui.Menu->state != MENU_OPEN) return;
    chosen = true;
    ClickPixel(DX(137), static_cast<int>(gui.Menu->rowY(1)) + 6);
  });
  EXPECT_TRUE(MeetsTheStop([&] {
    ClickDesign(100, 40);
    MainGame();
    EXPECT_EQ(board.ExitGame, 1);
    ChooseLevel();
  }));
  EXPECT_TRUE(chosen);
  EXPECT_GE(underBox, 150) << "of 192 places, lit under the box";
}

// The level select's Play fades the page to black; the board's tiles, background and layout are then
// loaded, and the first load meets the archive gone.
TEST_F(StopTest, PlayFromTheLevelSelectStopsOverTheScreenWhole) {
  bool played = false;
  session.onFrame([&](const T::FrameInfo&) {
    const SelectScreenState* s = ActiveSelectScreen();
    if (played || !s || s->stage != STAGE_MAIN) return;
    played = true;
    fs::remove(archive);
    ClickDesign(640, 538);
  });
  EXPECT_TRUE(MeetsTheStop([] { ChooseLevel(); }));
  EXPECT_TRUE(played);
  EXPECT_GE(underBox, 150) << "of 192 places, lit under the box";
}

}  // namespace
}  // namespace boardloop
