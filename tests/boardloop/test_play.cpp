// Whole boards through MainGame: a layout of the list cleared pair by pair up to the win summary and
// its booking, a board lost on time, the pause menu from its tab and after a suspension, and a quit
// request in the middle of a board.
#include <map>
#include <tuple>

#include "board/deal.h"
#include "tests/support/shuffle_seams.h"
#include "board/order.h"
#include "play/pause.h"
#include "play/summary.h"
#include "shell/config.h"
#include "adventure/quest.h"
#include "play/booking.h"
#include "boardloop_fixture.h"

namespace boardloop {
namespace {

using Place = std::tuple<int, int, int>;

Place PlaceOf(int i) {
  const tilePos& t = *board.tileMap->map[i];
  return {t.x, t.y, t.layer};
}

class PlayTest : public BoardLoopTest {
 protected:
  // Loads the first layout of the list as the board loader does and returns the deal's removal
  // pairs as indices of the sorted board.
  std::vector<std::pair<int, int>> LoadFirstLayout() {
    platform::StreamRef list = platform::ReadStream(program.dataPath + "data/layouts/level_list.txt");
    EXPECT_TRUE(list);
    std::string name;
    while (list && name.empty() && !platform::Eof(list)) name = platform::Trim(platform::ReadLine(list));
    ResetBoardArrays();
    EXPECT_EQ(LoadKyodai(program.dataPath + "data/layouts/" + name), 1) << name;
    board.tileMap->TILEW = board.bkpMap->TILEW = CELL_W;
    board.tileMap->TILEH = board.bkpMap->TILEH = CELL_H;
    EXPECT_EQ(ShuffleMap_new(), 1);
    std::vector<std::pair<Place, Place>> places;
    for (const tPair& p : LastDealPairs()) places.push_back({PlaceOf(p.pos1), PlaceOf(p.pos2)});
    SortMapTiles();
    std::map<Place, int> index;
    for (int i = 0; i < board.MAX_TILES; ++i) index[PlaceOf(i)] = i;
    std::vector<std::pair<int, int>> pairs;
    for (const auto& pp : places) pairs.push_back({index.at(pp.first), index.at(pp.second)});
    return pairs;
  }
};

TEST_F(PlayTest, ClassicLayoutClearedByItsDealReachesTheWinSummaryAndIsBookedAsShown) {
  play.gameMode = MODE_CLASSIC;
  const auto pairs = LoadFirstLayout();
  ASSERT_EQ(static_cast<int>(pairs.size()) * 2, board.MAX_TILES);
  board.curMap = 0;
  gameConfig.arcadeHighScoreC[0] = 0;
  MoveList::free();
  InitGame(1, 1);
  board.ExitGame = 0;
  MainGame();
  for (const auto& p : pairs) {
    ASSERT_EQ(ClickTileFrame(p.first), 0);
    ASSERT_EQ(board.tile1, p.first);
    ASSERT_EQ(ClickTileFrame(p.second), 0);
    ASSERT_EQ(board.tile1, -1);
    ASSERT_EQ(board.tileMap->map[p.first]->image, -1);
  }
  EXPECT_EQ(board.gameCleared, 1);
  EXPECT_EQ(board.numMatchs, 0);
  EXPECT_GT(board.fastCount, 0);
  EXPECT_EQ(static_cast<int>(MoveList::list->size()), board.MAX_TILES / 2);

  // The first cleared frame stops the candle; from then on the summary holds the same numbers.
  MainGame();
  EXPECT_EQ(Candle::st.state, 1);
  const int32_t secs = static_cast<int32_t>((Candle::st.totalTime - Candle::st.time) / 1000);
  const int64_t total = TScore::st.points + secs * 5 + board.fastCount * 10 + board.doubleCount * 10;
  const std::vector<std::string> texts = FrameTexts();
  const std::string unit = " " + sMsg[46];
  EXPECT_TRUE(Contains(texts, sMsg[44] + ": " + std::to_string(TScore::st.points) + unit));
  EXPECT_TRUE(Contains(texts, sMsg[53] + ": " + SummaryTime(secs) + " x 5 = +" + std::to_string(secs * 5) + unit));
  EXPECT_TRUE(Contains(texts, sMsg[55] + ": " + std::to_string(total) + unit));
  // No records yet: both a high score and a best time.
  EXPECT_TRUE(Contains(texts, sMsg[68]));
  EXPECT_LT(board.textZoom, 2.0f);

  // The dimming reaches its cap, the OK button ends the board without leaving the arcade.
  Frames(40);
  EXPECT_FLOAT_EQ(board.endAlpha, 0.8f);
  ClickDesign(399, 498);
  EXPECT_EQ(MainGame(), 0);
  EXPECT_EQ(board.ExitGame, 1);

  // The booking stores the total that was shown.
  arcadeBookkeeping(false);
  EXPECT_EQ(gameConfig.arcadeHighScoreC[0], total);
}

// A won board is booked with the total and the time its summary showed, whether it is left through
// OK, either pause entry (the second releases the board first, resetting the candle) or a quit request,
// in the arcade and in the campaign.
TEST_F(PlayTest, WonBoardIsBookedAsItsSummaryShowedWhicheverWayItIsLeft) {
  enum Way { kOk, kPauseLeave, kPauseRelease, kQuit };
  for (const bool inCampaign : {false, true}) {
    for (const Way way : {kOk, kPauseLeave, kPauseRelease, kQuit}) {
      SCOPED_TRACE(std::string(inCampaign ? "campaign" : "arcade") + " way " + std::to_string(way));
      campaign.questLevel = 3;
      program.force_gexit = 0;
      gameConfig.questHighScore[3] = gameConfig.questBestTime[3] = 0;
      board.curMap = 0;
      gameConfig.arcadeHighScoreC[0] = gameConfig.arcadeBestTimeC[0] = 0;
      Start({{0, 0, 0, 44}, {4, 0, 0, 44}}, inCampaign ? (MODE_CLASSIC | MODE_QUEST) : MODE_CLASSIC);
      Frames(150);   // a few seconds burn
      ClickTileFrame(0);
      ClickTileFrame(1);
      ASSERT_EQ(board.gameCleared, 1);
      Frames(3);
      const int64_t shownUsed = Candle::st.time / 1000;
      ASSERT_GT(shownUsed, 0);
      const std::string prefix = sMsg[55] + ": ";
      int64_t shownTotal = -1;
      for (const std::string& t : FrameTexts())
        if (t.rfind(prefix, 0) == 0) shownTotal = std::stoll(t.substr(prefix.size()));
      ASSERT_GT(shownTotal, 0);

      if (way == kOk) {
        ClickDesign(399, 498);
        MainGame();
      } else if (way == kQuit) {
        T::InjectQuit();
        MainGame();
        EXPECT_EQ(program.force_gexit, 1);
      } else {
        const int row = way == kPauseLeave ? 0 : 1;
        const int open = T::FrameCount() + 150;
        session.at(open, [row] { T::InjectMouseMove(DX(137), static_cast<int>(gui.Menu->rowY(row)) + 6); });
        session.at(open + 2, [] {
          T::InjectMouseButton(1, true);
          T::InjectMouseButton(1, false);
        });
        ClickDesign(100, 40);
        MainGame();
      }
      ASSERT_EQ(board.ExitGame, 1);

      if (inCampaign) {
        SettleBoard();
        ReleaseGame(1);
        EXPECT_EQ(gameConfig.questHighScore[3], shownTotal);
        EXPECT_EQ(gameConfig.questBestTime[3], shownUsed);
      } else {
        arcadeBookkeeping(false);
        EXPECT_EQ(gameConfig.arcadeHighScoreC[0], shownTotal);
        EXPECT_EQ(gameConfig.arcadeBestTimeC[0], shownUsed);
      }
      program.force_gexit = 0;
      if (gui.Menu) gui.Menu->state = MENU_CLOSED;
    }
  }
}

TEST_F(PlayTest, BurntCandleShowsTheTimeOutSummaryAndOnlyOkActs) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}});
  ClickTileFrame(0);
  ClickTileFrame(1);
  ASSERT_EQ(TScore::st.points, 100);
  Candle::st.startTime = platform::MilliSecs64();
  Candle::st.time = Candle::st.totalTime - 50;
  for (int k = 0; k < 20 && board.timeOut == 0; ++k) MainGame();
  ASSERT_EQ(board.timeOut, 1);
  EXPECT_EQ(Candle::st.state, 1);

  // A tile click, a button and the menu tab do nothing now.
  ClickTileFrame(2);
  EXPECT_EQ(board.tile1, -1);
  ClickDesignFrame(380, 32);
  EXPECT_EQ(gui.hintCount, 0);
  ClickDesignFrame(100, 40);
  EXPECT_EQ(gui.Menu->state, MENU_CLOSED);

  const std::vector<std::string> texts = FrameTexts();
  const std::string unit = " " + sMsg[46];
  EXPECT_TRUE(Contains(texts, sMsg[44] + ": 100" + unit));
  EXPECT_TRUE(Contains(texts, sMsg[55] + ": " + std::to_string(100 + board.fastCount * 10 + board.doubleCount * 10) + unit));
  EXPECT_FALSE(Contains(texts, sMsg[53]));   // no time line
  EXPECT_EQ(board.ExitGame, 0);
  ClickDesign(399, 498);
  EXPECT_EQ(MainGame(), 0);
  EXPECT_EQ(board.ExitGame, 1);
}

TEST_F(PlayTest, PauseMenuFromTheTabHandsTheCandleTimeBackOnce) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
  Frames(60);   // the candle burns
  const int64_t burnt = Candle::st.time;
  const float xs = bv::video::display.XScale, ys = bv::video::display.YScale;
  const int32_t left = bv::video::display.ScreenLeft, width = bv::video::display.ScreenWidth;
  const int64_t t0 = platform::MilliSecs64();

  // The tab opens the menu; Escape closes it once it is open.
  session.at(T::FrameCount() + 150, [] {
    T::InjectKey(platform::KEY_ESCAPE, true);
    T::InjectKey(platform::KEY_ESCAPE, false);
  });
  ClickDesign(100, 40);
  EXPECT_EQ(MainGame(), 0);
  EXPECT_GT(platform::MilliSecs64() - t0, 2000);
  EXPECT_EQ(gui.Menu->state, MENU_CLOSED);
  EXPECT_EQ(board.ExitGame, 0);
  EXPECT_EQ(Candle::st.state, 0);
  EXPECT_EQ(Candle::st.pauseDepth, 0);
  // The letter-box is exactly as before the snapshots.
  EXPECT_EQ(bv::video::display.XScale, xs);
  EXPECT_EQ(bv::video::display.YScale, ys);
  EXPECT_EQ(bv::video::display.ScreenLeft, left);
  EXPECT_EQ(bv::video::display.ScreenWidth, width);

  MainGame();
  EXPECT_GE(Candle::st.time, burnt);
  EXPECT_LE(Candle::st.time, burnt + 200);
}

// A tile set changed from the menu retakes the snapshot while the menu holds the candle: the candle
// is held once all the same, and burns again once the menu has closed.
TEST_F(PlayTest, TileSetChangedInThePauseMenuLeavesTheCandleBurningAfterIt) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
  Frames(60);
  const int open = T::FrameCount() + 150;
  session.at(open, [] {   // as the tile-set dialog leaves it after a new pick
    gui.Menu->state = MENU_DIALOG;
    play.curTile = play.curTile == 0 ? 1 : 0;
  });
  session.at(open + 5, [] {
    T::InjectKey(platform::KEY_ESCAPE, true);
    T::InjectKey(platform::KEY_ESCAPE, false);
  });
  ClickDesign(100, 40);
  EXPECT_EQ(MainGame(), 0);
  EXPECT_EQ(gui.Menu->state, MENU_CLOSED);
  EXPECT_EQ(Candle::st.pauseDepth, 0);
  EXPECT_EQ(Candle::st.state, 0);
}

TEST_F(PlayTest, PauseMenuFirstEntryLeavesTheBoard) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
  // Once the panel is open, the pointer over its first entry, then a click there.
  const int open = T::FrameCount() + 150;
  session.at(open, [] { T::InjectMouseMove(DX(137), static_cast<int>(gui.Menu->rowY(0)) + 6); });
  session.at(open + 2, [] {
    T::InjectMouseButton(1, true);
    T::InjectMouseButton(1, false);
  });
  ClickDesign(100, 40);
  EXPECT_EQ(MainGame(), 1);
  EXPECT_EQ(board.ExitGame, 1);
  EXPECT_EQ(program.force_gexit, 0);
}

TEST_F(PlayTest, FullScreenSuspensionDoesNotBurnTheCandle) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
  ASSERT_NE(bv::video::display.ScreenBpp, 0);
  Candle::st.time = Candle::st.totalTime - 100000;
  MainGame();
  const int64_t left = Candle::st.totalTime - Candle::st.time;

  const int64_t now = platform::MilliSecs64();
  // The display re-opened on return fails once: the fall-backs take over and play goes on.
  T::FailGraphics(1);
  T::ClearDisplayLog();
  T::InjectSuspend(true);
  session.atTime(now + 600000, [] { T::InjectSuspend(false); });
  session.atTime(now + 600000 + 3000, [] {
    T::InjectKey(platform::KEY_ESCAPE, true);
    T::InjectKey(platform::KEY_ESCAPE, false);
  });
  EXPECT_EQ(MainGame(), 0);
  EXPECT_EQ(board.timeOut, 0);
  EXPECT_EQ(gui.Menu->state, MENU_CLOSED);
  MainGame();
  EXPECT_NEAR(static_cast<double>(Candle::st.totalTime - Candle::st.time), static_cast<double>(left), 200.0);
  EXPECT_EQ(program.suspended, 0);
  EXPECT_TRUE(platform::CurrentGraphics());
  int opened = 0;
  for (const auto& e : T::DisplayLog()) opened += e.op == "Graphics";
  EXPECT_GE(opened, 2);
  T::FailGraphics(0);
}

// A quit request (a logout's SIGTERM) while the full-screen board is away ends the wait for the
// window's return at once: the board is left for the game's normal end within a second.
TEST_F(PlayTest, AQuitRequestWhileAwayEndsTheWaitAtOnce) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
  ASSERT_NE(bv::video::display.ScreenBpp, 0);
  MainGame();
  const int64_t quitAt = platform::MilliSecs64() + 2000;
  T::InjectSuspend(true);
  session.atTime(quitAt, [] { T::InjectQuit(); });
  session.atTime(quitAt + 600000, [] { T::InjectSuspend(false); });
  EXPECT_EQ(MainGame(), 1);
  EXPECT_LT(platform::MilliSecs64(), quitAt + 1000);
  EXPECT_EQ(board.ExitGame, 1);
  EXPECT_EQ(program.force_gexit, 1);
  T::ClearQueuedEvents();
  T::InjectSuspend(false);
  program.force_gexit = 0;
}

// The pause menu closed by Escape waits for the key's release before the board goes on; a quit
// request ends that wait too, and the board is left at once.
TEST_F(PlayTest, AQuitRequestEndsThePauseMenusWaitForAHeldKey) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
  int64_t quitAt = -1;
  session.at(T::FrameCount() + 150, [&] {
    T::InjectKey(platform::KEY_ESCAPE, true);   // held: it closes the menu and is not let go
    quitAt = platform::MilliSecs64() + 1000;
    session.atTime(quitAt, [] { T::InjectQuit(); });
    session.atTime(quitAt + 600000, [] { T::InjectKey(platform::KEY_ESCAPE, false); });
  });
  ClickDesign(100, 40);
  int frames = 0;
  while (MainGame() == 0 && ++frames < 5) {}
  ASSERT_GE(quitAt, 0);
  EXPECT_LT(platform::MilliSecs64(), quitAt + 1000);
  EXPECT_EQ(board.ExitGame, 1);
  EXPECT_EQ(program.force_gexit, 1);
  T::ClearQueuedEvents();
  T::InjectKey(platform::KEY_ESCAPE, false);
  program.force_gexit = 0;
}

TEST_F(PlayTest, QuitRequestMidBoardEndsTheFrameAndTheReleaseEmptiesEverything) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 45}, {8, 0, 0, 44}, {12, 0, 0, 45}}, MODE_FREECELL);
  ClickTileFrame(0);
  // The press of the same frame is still handled before the quit test.
  T::InjectQuit();
  ClickDesign(660, 33);
  EXPECT_EQ(MainGame(), 1);
  EXPECT_EQ(board.ExitGame, 1);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(board.freeCellSlot[0]->image, 44);
  program.force_gexit = 0;

  Msgbox::st.state = 1;
  ReleaseGame(1);
  ReleaseGame(1);
  EXPECT_EQ(Candle::st.state, 1);
  EXPECT_EQ(Candle::st.time, 0);
  EXPECT_EQ(Candle::st.penalty, 0);
  EXPECT_EQ(board.freeCellSlot[0]->image, -1);
  EXPECT_EQ(board.freeCellSlot[0]->source, -1);
  EXPECT_EQ(MoveList::hasMoves(), 0);
  EXPECT_EQ(Msgbox::st.state, 0);
  EXPECT_TRUE(tParticleSystem::List->empty());
  for (int i = 0; i < board.MAX_TILES; ++i) EXPECT_FALSE(board.tileMap->map[i]);
}

}  // namespace
}  // namespace boardloop
