// After a game, the layer resets must give the play state a fresh program has: the rule and tile
// choice, the deck's order, the holding cells, the memory cards, the thumbnail grid, the message box,
// the booking's kept candle figures and the help counts; no message table, language or screen hooks
// in the options dialog, and the built-in rule-set names, as before start-up.
#pragma once
#include <gtest/gtest.h>

#include "adventure/memory.h"
#include "adventure/reset.h"
#include "board/model.h"
#include "board/reset.h"
#include "frontend/reset.h"
#include "play/levelselect_list.h"
#include "play/reset.h"
#include "play/booking.h"
#include "shell/reset.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "ui/candle.h"
#include "ui/gui.h"
#include "ui/msgbox.h"
#include "ui/options.h"
#include "ui/reset.h"

namespace testsupport {

inline void ExpectFreshStateAfterResets() {
  ResetShellState();
  ResetBoardState();
  ResetUiState();
  ResetPlayState();
  ResetFrontendState();
  ResetAdventureState();

  const PlayChoice freshPlay;
  EXPECT_EQ(play.gameMode, freshPlay.gameMode);
  EXPECT_EQ(play.curEstilo, freshPlay.curEstilo);
  EXPECT_EQ(play.curTile, freshPlay.curTile);
  EXPECT_TRUE(play.estilos == freshPlay.estilos);
  EXPECT_TRUE(sMsg.empty());
  EXPECT_TRUE(lang.empty());
  EXPECT_EQ(TOptions::st.closed, nullptr);
  EXPECT_EQ(TOptions::st.titleLanguageChanged, nullptr);

  const BoardState freshBoard;
  EXPECT_TRUE(std::equal(std::begin(board.allTiles), std::end(board.allTiles), std::begin(freshBoard.allTiles)));
  EXPECT_FALSE(board.freeCellSlot[0]);
  EXPECT_FALSE(board.freeCellSlot[1]);
  EXPECT_EQ(board.ExitGame, 0);
  EXPECT_EQ(board.gameCleared, 0);

  EXPECT_EQ(memGame.maxTilesno, 72);
  ASSERT_EQ(memGame.memtiles.size(), 72u);
  for (const auto& card : memGame.memtiles) EXPECT_FALSE(card);

  for (const auto& layer : levelList::st.map)
    for (const auto& row : layer)
      for (int cell : row) EXPECT_EQ(cell, 0);

  EXPECT_EQ(Msgbox::st.state, 0);
  EXPECT_FALSE(Msgbox::st.drawnSinceInit);
  EXPECT_EQ(EndBurntTime(), Candle::st.time);
  EXPECT_EQ(EndTimeLimit(), Candle::st.totalTime);
  EXPECT_EQ(gui.undoCount, 0);
  EXPECT_EQ(gui.hintCount, 0);
  EXPECT_EQ(gui.ShuffleCount, 0);
}

}  // namespace testsupport
