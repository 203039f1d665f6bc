// The blitz challenges: challenge 0 through the top loop, its four layouts on one candle up to the
// won flag of the player, a quit request in the middle of a challenge, and what a won challenge
// leaves to the candle of the arcade board played next.
#include "modes_fixture.h"
#include "play/blitz.h"
#include "tests/support/away_and_back.h"
#include "tests/support/saved_files.h"

namespace modes {
namespace {

int titlePasses = 0;
int ScriptedTitle() { return titlePasses++ == 0 ? 10 : 3; }
// Challenge 0, then the arcade, then quit.
int BlitzThenArcadeTitle() {
  const int codes[] = {10, 5, 3};
  return codes[titlePasses < 2 ? titlePasses++ : 2];
}
// The arcade's first layout under Classic with the first tile set and background, once; Back the
// next time.
int chooserPasses = 0;
int ChooseFirstClassicLayout() {
  if (chooserPasses++ > 0) return 0;
  play.gameMode = MODE_CLASSIC;
  board.curMap = 0;
  assets.tileImg = platform::LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
  assets.bkg = platform::LoadImage(program.dataPath + "data/bgs/bkg01.jpg", -1);
  Load_Selected_Map("0001-butterfly.lay");
  return 1;
}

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

// A won challenge is on disk while its last summary shows (a crash there keeps the win), and the
// arcade board played next is booked and saved at its own summary too.
TEST_F(BlitzTest, AWonChallengeAndTheBoardAfterItAreOnDiskAtTheirSummaries) {
  curPlayer->tutorial.fill(1);
  curPlayer->BlitzWon.fill(0);
  curPlayer->victoriesC[0] = 0;
  testCurPlayer();
  ClearEachBoard();
  auto clear = hook;
  int blitzSummaryFrames = 0, arcadeSummaryFrames = 0;
  tPlayer onBlitzSummary, onArcadeSummary;
  std::vector<int> arcadePair;
  bool arcadeInPlay = false;
  hook = [&](const T::FrameInfo& f) {
    if (play.gameMode == MODE_BLITZ) {
      if (board.gameCleared != 0 && blitzSeries.curBlitzMap >= blitzSeries.maxBlitzMaps && ++blitzSummaryFrames == 3)
        onBlitzSummary = testsupport::SavedProfile(0);
      if (blitzSummaryFrames == 0 || blitzSummaryFrames >= 3) clear(f);
      return;
    }
    if ((play.gameMode & MODE_CLASSIC) == 0) return;
    if (board.gameCleared == 0 && InPlay()) arcadeInPlay = true;
    if (!arcadeInPlay) return;   // the fall-in still shows the challenge's end
    if (board.gameCleared != 0) {
      if (++arcadeSummaryFrames == 3) {
        onArcadeSummary = testsupport::SavedProfile(0);
        ClickDesign(399, 498);
      }
      return;
    }
    if (!InPlay()) return;
    if (arcadePair.empty()) {
      for (int i = 0; i < board.MAX_TILES && arcadePair.size() < 2; ++i)
        if (board.tileMap->map[i]->layer == 0) arcadePair.push_back(i);
      for (int i = 0; i < board.MAX_TILES; ++i) board.tileMap->map[i]->image = -1;
      for (int i : arcadePair) board.tileMap->map[i]->image = 50;
      clicks = 0;
    }
    if (clicks < 2) ClickTile(arcadePair[static_cast<size_t>(clicks++)]);
  };
  titlePasses = 0;
  chooserPasses = 0;
  modeScreens().titleScreen = BlitzThenArcadeTitle;
  modeScreens().chooseLevel = ChooseFirstClassicLayout;
  RunTopLevelLoop();

  ASSERT_GE(blitzSummaryFrames, 3);
  EXPECT_EQ(onBlitzSummary.BlitzWon[0], 1);
  EXPECT_EQ(curPlayer->BlitzWon[0], 1);
  ASSERT_GE(arcadeSummaryFrames, 3);
  EXPECT_EQ(onArcadeSummary.victoriesC[0], 1);
  EXPECT_EQ(onArcadeSummary.BlitzWon[0], 1);
  EXPECT_EQ(curPlayer->victoriesC[0], 1);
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

// A won challenge (its last board charged with help penalties), then the arcade's first Classic
// board: its tutorial turned twice and closed, the application suspended soon after (its focus taken
// by another window) and back, the pause menu closed, two seconds of play. The candle holds only
// the time the board was in play, whether the suspension begins while the tutorial slides away or a
// second later, in full screen or in a window, for seconds or ten minutes.
TEST_F(BlitzTest, ArcadeBoardAfterAWonChallengeBurnsOnlyItsOwnPlayTime) {
  struct Case {
    bool window;
    int64_t after, away;   // suspension: ms after the tutorial's close, and its length
  };
  const Case cases[] = {{false, 0, 3000}, {false, 1000, 600000}, {true, 1000, 8000}};
  const int32_t bpp = bv::video::display.ScreenBpp;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.window << " after " << c.after << " away " << c.away);
    curPlayer->tutorial.fill(0);
    curPlayer->tutorial[5] = 1;
    curPlayer->BlitzWon.fill(0);
    curPlayer->defeatsC[0] = 0;
    program.force_gexit = 0;
    bv::video::display.ScreenBpp = c.window ? 0 : bpp;
    titlePasses = 0;
    chooserPasses = 0;
    modeScreens().titleScreen = BlitzThenArcadeTitle;
    modeScreens().chooseLevel = ChooseFirstClassicLayout;
    boardOf = -1;
    ClearEachBoard();
    auto clear = hook;
    bool charged = false, suspended = false, menuSeen = false;
    int turns = 0;
    int64_t closedAt = -1, lastInPlay = -1, played = 0, burnt = 0, burntAtReturn = -1, quitAt = -1;
    int timeOut = 0;
    hook = [&, clear](const T::FrameInfo& f) {
      if (play.gameMode == MODE_BLITZ) {
        if (!charged && blitzSeries.curBlitzMap == 3 && InPlay()) {
          Candle::st.penalty += 300;   // as if Hint had been used fifteen times
          charged = true;
        }
        clear(f);
        return;
      }
      if (TTutorial::st.state == SLIDE_OPEN) {
        if (turns < 2) {
          ++turns;
          ClickPixel(platform::GraphicsWidth() / 2, static_cast<int>(TTutorial::st.bigDY + 195.0f * bv::video::display.YScale));
        } else if (f.index % 10 == 0) {
          ClickPixel(static_cast<int>(TTutorial::st.bigDX + 455.0f * bv::video::display.XScale),
                     static_cast<int>(TTutorial::st.bigDY + 40.0f * bv::video::display.YScale));
        }
        return;
      }
      if (turns < 2) return;   // the board's fall-in
      if (closedAt < 0) closedAt = f.timeMs;
      if (!suspended && f.timeMs >= closedAt + c.after) {
        suspended = true;
        testsupport::AwayThenEscape(session, f.timeMs, c.away, 500);
      }
      if (suspended && gui.Menu->state != MENU_CLOSED) menuSeen = true;
      timeOut |= board.timeOut;
      if (board.timeOut != 0) T::InjectQuit();   // lost on time: no need to play on
      if (board.ExitGame != 0 || !InPlay()) {
        lastInPlay = -1;
        return;
      }
      if (lastInPlay >= 0) played += f.timeMs - lastInPlay;
      lastInPlay = f.timeMs;
      burnt = Candle::st.time;
      if (menuSeen && quitAt < 0) {
        burntAtReturn = burnt;
        quitAt = f.timeMs + 2000;
      }
      if (quitAt >= 0 && f.timeMs >= quitAt) T::InjectQuit();
    };
    RunTopLevelLoop();

    EXPECT_EQ(curPlayer->BlitzWon[0], 1);
    EXPECT_EQ(TTutorial::st.curMsg, 2);   // closed on the third page
    EXPECT_TRUE(menuSeen);
    EXPECT_GE(burntAtReturn, -500);
    EXPECT_LE(burntAtReturn, c.after);
    EXPECT_GE(played, 2000);
    EXPECT_NEAR(static_cast<double>(burnt), static_cast<double>(played), 600.0);
    EXPECT_EQ(timeOut, 0);
    EXPECT_EQ(curPlayer->defeatsC[0], 0);
  }
  bv::video::display.ScreenBpp = bpp;
}

}  // namespace
}  // namespace modes
