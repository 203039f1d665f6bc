// Headless board play: the program started on the built archive (a 1024 x 768 full-screen desktop,
// so design units are 1.28 display pixels), then boards set up by hand or from the layout list and
// played frame by frame through MainGame with injected clicks.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/draw.h"
#include "board/model.h"
#include "board/movelist.h"
#include "board/rules.h"
#include "board/scoring.h"
#include "ui/msgbox.h"
#include "platform/platform.h"
#include "platform/testhooks.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "play/game.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "ui/warning.h"
#include "app/assets.h"
#include "shell/commondata/commondata.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "app/program.h"
#include "shell/tables.h"
#include "app/toploop.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "tests/support/board_tiles.h"
#include "tests/support/design_input.h"
#include "tests/support/game_start.h"

namespace boardloop {

namespace T = platform::test;

using testsupport::Tile;

class BoardLoopTest : public ::testing::Test, public testsupport::DesignInput {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session, desktopW, desktopH));
    play.gameMode = MODE_CLASSIC;
    testsupport::LoadPlainBoardArt();
    testsupport::ResetBoardWidgets();
  }

  void TearDown() override { testsupport::EndGameHeadless(); }

  std::filesystem::path Settings() const {
    return std::filesystem::path(session.userDir()) / "Brevolt" / "Tessaroon";
  }

  // tileMap holds exactly these positions in this index order; bkpMap holds a copy (the deal).
  static void SetBoard(const std::vector<Tile>& tiles) { testsupport::SetBoard(tiles, true); }

  static std::vector<int> Faces(const TMapRef& m = board.tileMap) { return testsupport::Faces(m); }

  static int Selected() {
    int n = 0;
    for (int i = 0; i < board.MAX_TILES; ++i) n += board.tileMap->map[i]->selected;
    return n;
  }

  // A new board from the hand-made tiles, started without the fall-in, one frame drawn (which
  // centres the board, so tile points can be worked out).
  int Start(const std::vector<Tile>& tiles, int mode = MODE_CLASSIC) {
    play.gameMode = mode;
    SetBoard(tiles);
    MoveList::free();
    InitGame(1, 0);
    board.ExitGame = 0;
    return MainGame();
  }

  // One frame with a click on tile i / at a design point.
  int ClickTileFrame(int i) {
    int x = 0, y = 0;
    TilePoint(i, x, y);
    ClickPixel(x, y);
    return MainGame();
  }
  int ClickDesignFrame(float x, float y) {
    ClickDesign(x, y);
    return MainGame();
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) MainGame();
  }

  // A board of two pairs played to its end, won or lost on time (its candle run out after the
  // first pair), the box's saves failing from the first pair where failSaves, until the box sees
  // its summary stand whole.
  template <class SaveBox>
  void PlayTwoPairsToTheSummary(SaveBox& box, bool won, bool failSaves) {
    Start({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}});
    ClickTileFrame(0);
    ClickTileFrame(1);
    if (failSaves) box.FailSaves();
    if (won) {
      ClickTileFrame(2);
      ClickTileFrame(3);
    } else {
      Candle::st.startTime = platform::MilliSecs64();
      Candle::st.time = Candle::st.totalTime - 50;
    }
    for (int k = 0; k < 400 && !box.Standing(); ++k) {
      MainGame();
      box.FrameShown();
    }
    ASSERT_TRUE(box.Standing());
  }

  // Text draws of one frame.
  std::vector<std::string> FrameTexts() {
    T::ClearDrawLog();
    T::RecordDraws(true);
    MainGame();
    T::RecordDraws(false);
    std::vector<std::string> texts;
    for (const auto& r : T::DrawLog())
      if (r.op == "text") texts.push_back(r.text);
    T::ClearDrawLog();
    return texts;
  }
  static bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }

  harness::Session session{12345, 4000};
  int desktopW = 1024, desktopH = 768;   // a fixture of its own may start on a wider desktop
};

}  // namespace boardloop
