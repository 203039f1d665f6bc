// Headless runs of the tutorial overlay, the Search loop and the blitz challenges: the program started
// on the built archive (a 1024 x 768 full-screen desktop), small hand-made boards, and scripted clicks
// given from a hook that runs after every flipped frame.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/animfall.h"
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
#include "play/temple.h"
#include "play/tutorial.h"
#include "ui/warning.h"
#include "app/assets.h"
#include "shell/commondata/commondata.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "app/program.h"
#include "shell/tables.h"
#include "app/toploop.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "tests/support/board_tiles.h"
#include "tests/support/design_input.h"
#include "tests/support/game_start.h"

namespace modes {

namespace T = platform::test;

using testsupport::Tile;

class ModesTest : public ::testing::Test, public testsupport::DesignInput, public testsupport::HookedGame {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session));
    play.gameMode = MODE_SEARCH;
    Candle::reset();
    testsupport::LoadPlainBoardArt();
    StartHooked();
  }

  void TearDown() override { EndHooked(); }

  // tileMap holds exactly these positions in this index order; bkpMap a copy.
  static void SetBoard(const std::vector<Tile>& tiles) { testsupport::SetBoard(tiles, true); }

  static void ClickTile(int i) {
    int x = 0, y = 0;
    TilePoint(i, x, y);
    ClickPixel(x, y);
  }
  // The first position that still bears face f, -1 none.
  static int TileWithFace(int f) {
    for (int i = 0; i < board.MAX_TILES; ++i)
      if (board.tileMap->map[i] && board.tileMap->map[i]->image == f) return i;
    return -1;
  }
  static int TilesLeft() {
    int n = 0;
    for (int i = 0; i < board.MAX_TILES; ++i) n += (board.tileMap->map[i] && board.tileMap->map[i]->image > -1) ? 1 : 0;
    return n;
  }

  // True in the frames of a board's own loop (not the fall-in, not the tutorial, not a pause menu).
  static bool InPlay() {
    const bool falling = std::any_of(FallingTile::st.map.begin(), FallingTile::st.map.end(), [](const auto& t) { return t != nullptr; });
    return Candle::st.state == 0 && !falling && TTutorial::st.state == SLIDE_HIDDEN &&
           gui.Menu->state == MENU_CLOSED;
  }

};

}  // namespace modes
