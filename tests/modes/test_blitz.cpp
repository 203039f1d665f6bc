// The blitz challenges: challenge 0 through the top loop, its four layouts on one candle up to the
// won flag of the player, and a quit request in the middle of a challenge.
#include "modes_fixture.h"
#include "play/blitz.h"

namespace modes {
namespace {

int titlePasses = 0;
int ScriptedTitle() { return titlePasses++ == 0 ? 10 : 3; }

class BlitzTest : public ModesTest {
 protected:
  // Leaves a just-started board with one pair of free tiles and clicks it over two frames; on the last
  // board it then clicks the summary's OK.
  void ClearEachBoard() {
    hook = [this](const T::FrameInfo&) {
      if (play.gameMode != MODE_BLITZ || (!InPlay() && board.gameCleared == 0)) return;
      if (board.gameCleared != 0) {
        ClickDesign(399, 498);
        return;
      }
      if (boardOf != blitzSeries.curBlitzMap) {
        boardOf = blitzSeries.curBlitzMap;
        names.push_back(board.tileMap->name);
        limits.push_back(Candle::st.totalTime);
        burnt.push_back(Candle::st.time);
        pair.clear();
        for (int i = 0; i < board.MAX_TILES && pair.size() < 2; ++i)
          if (board.tileMap->map[i]->layer == 0) pair.push_back(i);
        for (int i = 0; i < board.MAX_TILES; ++i) board.tileMap->map[i]->image = -1;
        for (int i : pair) board.tileMap->map[i]->image = 50;
        clicks = 0;
      }
      if (clicks < 2) ClickTile(pair[clicks++]);
    };
  }

  int boardOf = -1;
  std::vector<int> pair;
  int clicks = 0;
  std::vector<std::string> names;
  std::vector<int64_t> limits, burnt;
};

TEST_F(BlitzTest, ChallengeZeroPlaysItsFourLayoutsOnOneCandleAndIsWon) {
  curPlayer->tutorial[5] = 1;
  curPlayer->BlitzWon.fill(0);
  ClearEachBoard();
  titlePasses = 0;
  modeScreens().titleScreen = ScriptedTitle;
  RunTopLevelLoop();

  EXPECT_EQ(curPlayer->BlitzWon[0], 1);
  EXPECT_EQ(curPlayer->BlitzWon[1], 0);
  EXPECT_EQ(names, (std::vector<std::string>{"butterfly", "layers", "dna", "crosses"}));
  EXPECT_EQ(limits, (std::vector<int64_t>(4, 15 * 60000)));
  ASSERT_EQ(burnt.size(), 4u);
  for (size_t i = 1; i < burnt.size(); ++i) EXPECT_GT(burnt[i], burnt[i - 1]);
  EXPECT_EQ(blitzSeries.curBlitzMap, 4);
  // The score runs on: four pairs' points, nothing lost between boards.
  EXPECT_GT(TScore::st.points, 0);
}

TEST_F(BlitzTest, QuitRequestOnTheSecondBoardEndsTheChallengeUnwon) {
  curPlayer->tutorial[5] = 1;
  ClearEachBoard();
  auto clear = hook;
  hook = [&, clear](const T::FrameInfo& f) {
    if (play.gameMode == MODE_BLITZ && InPlay() && blitzSeries.curBlitzMap == 1 && boardOf == 0 && clicks == 2) {
      T::InjectQuit();
      return;
    }
    clear(f);
  };
  EXPECT_EQ(doBlitzGame(0), 0);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(blitzSeries.curBlitzMap, 1);
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(Candle::st.state, 1);
}

TEST_F(BlitzTest, TimeOutOnTheSecondBoardEndsTheChallengeOnItsSummaryOk) {
  curPlayer->tutorial[5] = 1;
  ClearEachBoard();
  auto clear = hook;
  hook = [&, clear](const T::FrameInfo& f) {
    if (play.gameMode == MODE_BLITZ && blitzSeries.curBlitzMap == 1) {
      if (board.timeOut != 0) {
        ClickDesign(399, 498);
      } else if (InPlay()) {
        Candle::st.time = Candle::st.totalTime - 5;
      }
      return;
    }
    clear(f);
  };
  EXPECT_EQ(doBlitzGame(0), 0);
  EXPECT_EQ(program.force_gexit, 0);
  EXPECT_EQ(blitzSeries.curBlitzMap, 1);   // board 3 is never loaded
  EXPECT_EQ(board.timeOut, 1);
  EXPECT_EQ(Candle::st.state, 1);
}

}  // namespace
}  // namespace modes
