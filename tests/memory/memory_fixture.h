// Headless runs of the memory game: the program started on the built archive (a 1024 x 768
// full-screen desktop), scripted clicks on cards and menu rows from a hook after every flipped frame.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "adventure/memory.h"
#include "adventure/quest.h"
#include "board/rules.h"
#include "board/scoring.h"
#include "platform/platform.h"
#include "platform/testhooks.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "play/game.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "play/tutorial.h"
#include "ui/warning.h"
#include "app/assets.h"
#include "shell/commondata/commondata.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "app/program.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "tests/support/game_start.h"
#include "tests/support/design_input.h"

namespace memtest {

namespace T = platform::test;

class MemoryTest : public ::testing::Test, public testsupport::DesignInput, public testsupport::HookedGame {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session));
    curPlayer->tutorial[4] = 1;   // the memory pages were seen
    campaign.questLevel = 6;
    play.gameMode = MODE_QUEST;
    Candle::reset();
    StartHooked();
  }

  void TearDown() override { EndHooked(); }

  static void ClickCard(int i) {
    const MemoryLayout g = MemoryGrid();
    ClickPixel(static_cast<int>(g.cardX(i) + 20 * g.scaleX), static_cast<int>(g.cardY(i) + 40 * g.scaleY));
  }
  static void ClickOk() { ClickPixel(DX(399), DY(498)); }
  static void HoverMenuRow(int row) { T::InjectMouseMove(DX(137), static_cast<int>(gui.Menu->rowY(row)) + 6); }

  // Frames of the game's own loop: no tutorial, no pause menu, no end panel, candle burning.
  static bool InPlay() {
    return play.gameMode == MODE_MEMORY && TTutorial::st.state == SLIDE_HIDDEN && gui.Menu->state == MENU_CLOSED &&
           Candle::st.state == 0 && board.gameCleared == 0 && board.timeOut == 0;
  }

  // Two face-down unpaired cards showing the same face; false when none is left.
  static bool FindPair(int& a, int& b) {
    std::map<int, int> seen;
    for (int i = 0; i < memGame.maxTilesno; ++i) {
      const TMemTile& t = *memGame.memtiles[static_cast<size_t>(i)];
      if (t.paired != 0 || t.state != MEM_DOWN) continue;
      auto it = seen.find(t.image);
      if (it != seen.end()) {
        a = it->second;
        b = i;
        return true;
      }
      seen[t.image] = i;
    }
    return false;
  }

  // Turns pair after pair, waiting for each to be matched; once cleared, confirms with OK.
  // A campaign's memory game about to start afresh, its cards to be cleared pair by pair.
  void StartClearingAfresh() {
    play.gameMode = MODE_QUEST;
    gui.Menu->state = MENU_CLOSED;
    gui.Menu->ResetOptions();
    Button::free();
    pairStage = 0;
    clearedFrames = 0;
    ClearByPairs();
  }
  void ClearByPairs() {
    hook = [this](const T::FrameInfo&) {
      if (play.gameMode != MODE_MEMORY) return;
      if (board.gameCleared != 0) {
        if (++clearedFrames >= 40) ClickOk();
        return;
      }
      if (!InPlay()) return;
      if (pairStage == 0) {
        if (FindPair(pa, pb)) {
          ClickCard(pa);
          pairStage = 1;
        }
      } else if (pairStage == 1) {
        ClickCard(pb);
        pairStage = 2;
      } else if (memGame.memtiles[static_cast<size_t>(pa)]->paired != 0 && memGame.memtiles[static_cast<size_t>(pb)]->paired != 0) {
        ++matched;
        pairStage = 0;
      }
    };
  }

  int pairStage = 0, pa = -1, pb = -1, matched = 0, clearedFrames = 0;
};

}  // namespace memtest
