// The board launcher: the fade, the board played on the 48th call, the story state after a win or a
// loss, and the booking of a cleared board's records.
#include "play/booking.h"
#include "platform/stream.h"
#include "shell/fatalstop.h"
#include "tests/support/saved_files.h"
#include "tests/queststeps/queststeps_fixture.h"

namespace queststeps {
namespace {

using LaunchTest = QuestStepsTest;

struct Launch {
  float fade;
  int lineOk = 7, lineFail = 6, step = 5, nextStep = 6;
  int state = 1, typedPos = 12, line = 6, typing = 0, ladyFrame = 2;
  float ladyX = 99, ladyY = 99, ladyOffset = 0;
  int32_t level = 5;
  int call(const SoundRef& music) {
    return FadeQuest({fade, state, typedPos, line, ladyX, ladyY, ladyOffset, typing, ladyFrame, level, music},
                     {step, nextStep, lineOk, lineFail}, "0001-test.lay", 2);
  }
};

TEST_F(LaunchTest, IdleFadeDrawsNothingAndPlaysNothing) {
  for (float f : {0.0f, -0.5f}) {
    Launch l{f};
    Sound::SetVolume(q.questMusic, 0.3f);
    EXPECT_EQ(l.call(q.questMusic), 0);
    EXPECT_EQ(l.fade, f);
    EXPECT_FLOAT_EQ(q.questMusic->Volume, 0.3f);
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(LaunchTest, BoardPlaysOnThe48thCallFromEitherStartAndTheMusicFadesOut) {
  for (float start : {0.001f, 0.0001f}) {
    calls.clear();
    Launch l{start};
    int playedAt = 0;
    int silentFrom = 0;
    for (int call = 1; call <= 60 && playedAt == 0; ++call) {
      l.call(q.questMusic);
      if (silentFrom == 0 && q.questMusic->Volume == 0.0f) silentFrom = call;
      if (!calls.empty()) playedAt = call;
    }
    EXPECT_EQ(playedAt, 48) << start;
    EXPECT_EQ(silentFrom, 32) << start;
    EXPECT_EQ(l.fade, 1.0f);
    EXPECT_FLOAT_EQ(q.questMusic->Volume, 0.8f);   // back up for the map
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].layout, "0001-test.lay");
    EXPECT_EQ(calls[0].mode, 2);
  }
}

TEST_F(LaunchTest, OutcomeFollowsTheClearedFlagAloneAndResetsTheLady) {
  struct Case {
    bool cleared;
    int result;
    int line, level, failed;
  };
  for (const Case& c : {Case{true, 0, 7, 6, 0}, Case{true, 1, 7, 6, 0}, Case{false, 0, 6, 5, 1}, Case{false, 1, 6, 5, 1}}) {
    clearBoard = c.cleared;
    boardResult = c.result;
    Launch l{1.19f};
    EXPECT_EQ(l.call(q.questMusic), c.result);
    EXPECT_EQ(l.line, c.line);
    EXPECT_EQ(l.level, c.level);
    EXPECT_EQ(campaign.failed, c.failed);
    EXPECT_EQ(l.fade, 1.0f);
    EXPECT_EQ(l.state, -1);
    EXPECT_EQ(l.typedPos, 0);
    EXPECT_EQ(l.typing, 1);
    EXPECT_EQ(l.ladyFrame, 0);
    EXPECT_EQ(l.ladyOffset, 40.0f);
    EXPECT_FLOAT_EQ(l.ladyX, bv::video::display.ScreenLeft - 150.0f * bv::video::display.XScale);
  }
  // The last temple passes its own step for both ends: a win leaves it there.
  clearBoard = true;
  Launch last{1.19f};
  last.step = last.nextStep = last.level = 69;
  last.call(q.questMusic);
  EXPECT_EQ(last.level, 69);
}

TEST_F(LaunchTest, BookingKeepsOnlyBetterRecords) {
  struct Case {
    int32_t storedHigh, storedBest;
    int64_t timeMs;
    int32_t high, best;
  };
  // 1000 points; bonus: seconds left x 5 + 2 fast x 10 + 1 double x 10.
  for (const Case& c : {Case{0, 0, 80000, 1530, 80},      // no records yet
                        Case{2000, 70, 80000, 2000, 70},  // both kept
                        Case{1530, 90, 80000, 1530, 80},  // an equal score changes nothing
                        Case{5, 60, 500, 1925, 60},       // under one second never replaces a time
                        Case{5, 0, 500, 1925, 0},
                        Case{1530, 80, 81000, 1530, 80},  // a second slower keeps the best time
                        Case{2000000000, 10, 80000, 2147483647, 10}}) {  // 3,000,000,000 points
    gameConfig.questHighScore[12] = c.storedHigh;
    gameConfig.questBestTime[12] = c.storedBest;
    TScore::st.points = c.storedHigh == 2000000000 ? 3000000000LL - 530 : 1000;
    Candle::st.totalTime = 180000;
    Candle::st.time = c.timeMs;
    board.fastCount = 2;
    board.doubleCount = 1;
    board.gameCleared = 1;
    play.gameMode = 1 | MODE_QUEST;
    campaign.questLevel = 12;
    ForgetEndTime();   // a new board
    BookBoard();
    EXPECT_EQ(gameConfig.questHighScore[12], c.high) << c.storedHigh << "/" << c.storedBest;
    EXPECT_EQ(gameConfig.questBestTime[12], c.best) << c.storedHigh << "/" << c.storedBest;
  }
}

// A campaign board won, or lost on time, as its summary shows: the settings folder already holds the
// step and line it leads to and a win's record, for a start after a crash or a kill there; and the
// last save of a display lost there (or any fatal stop) writes that same state, not an older one.
TEST_F(LaunchTest, StepReachedIsOnDiskWhileItsSummaryShowsAndALostDisplayKeepsIt) {
  struct Case {
    const char* name;
    bool won;
    int32_t quest, line, level;   // on disk, in the profile and on the map afterwards
  };
  for (const Case& c : {Case{"won", true, 6, 7, 6}, Case{"lost on time", false, 5, 6, 5}}) {
    SCOPED_TRACE(c.name);
    MarkSaveFilesRead(true);
    testCurPlayer();   // the profile the campaign plays under, saved as it is made
    curPlayer->curQuest = 5;
    curPlayer->curLine = 6;
    gameConfig.questHighScore[5] = 0;
    campaign.questLevel = 5;
    tPlayer onSummary;
    int32_t highOnSummary = -1;
    std::string summarySet, afterLoss;
    QuestLaunchHooks::playBoard = [&](const std::string&, int mode) {
      play.gameMode = mode | MODE_QUEST;
      testsupport::LoadPlainBoardArt();
      testsupport::SetBoard({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}}, true);
      MoveList::free();
      InitGame(1, 0);
      board.ExitGame = 0;
      MainGame();
      for (int i = 0; i < (c.won ? 4 : 2); ++i) {
        int x = 0, y = 0;
        TilePoint(i, x, y);
        ClickPixel(x, y);
        MainGame();
      }
      if (!c.won) {
        Candle::st.startTime = platform::MilliSecs64();
        Candle::st.time = Candle::st.totalTime - 50;
        for (int k = 0; k < 20 && board.timeOut == 0; ++k) MainGame();
      }
      for (int i = 0; i < 3; ++i) MainGame();
      onSummary = testsupport::SavedProfile(0);
      highOnSummary = testsupport::SavedRecords().questHighScore[5];
      summarySet = testsupport::SavedSet();
      // The display is lost here: its save runs as the platform layer runs it.
      SaveBeforeEnd();
      afterLoss = testsupport::SavedSet();
      MarkSaveFilesRead(true);
      SettleBoard();
      ReleaseGame(1);
      return 0;
    };
    Launch l{1.2f};
    l.call(q.questMusic);
    ASSERT_EQ(board.gameCleared, c.won ? 1 : 0);
    ASSERT_EQ(board.timeOut, c.won ? 0 : 1);
    EXPECT_EQ(onSummary.index, 0);
    EXPECT_EQ(onSummary.curQuest, c.quest);
    EXPECT_EQ(onSummary.curLine, c.line);
    if (c.won) {
      EXPECT_GT(highOnSummary, 0);
    } else {
      EXPECT_EQ(highOnSummary, 0);
    }
    EXPECT_EQ(highOnSummary, gameConfig.questHighScore[5]);
    EXPECT_TRUE(afterLoss == summarySet) << "the lost display's save wrote another state";
    // The profile in use and the map reached the same step.
    EXPECT_EQ(curPlayer->curQuest, c.quest);
    EXPECT_EQ(curPlayer->curLine, c.line);
    EXPECT_EQ(l.level, c.level);
    EXPECT_EQ(l.line, c.line);
  }
  MarkSaveFilesRead(false);
}

TEST_F(LaunchTest, RelaxedCandleBooksNoTimeBonusOnABoardButATempleKeepsIt) {
  for (int mode : {1, MODE_SEARCH}) {
    gameConfig.questHighScore[3] = 0;
    TScore::st.points = 100;
    Candle::st.totalTime = 180000;
    Candle::st.time = 0;
    Candle::st.relaxed = 1;
    board.fastCount = board.doubleCount = 0;
    board.gameCleared = 1;
    play.gameMode = mode | MODE_QUEST;
    campaign.questLevel = 3;
    ForgetEndTime();   // a new board
    BookBoard();
    EXPECT_EQ(gameConfig.questHighScore[3], mode == 1 ? 100 : 100 + 180 * 5) << mode;
  }
  ResetUiState();
}

TEST_F(LaunchTest, AQuitRequestDuringARealTempleEndsItUnbookedAndSetsTheQuitFlag) {
  QuestLaunchHooks::playBoard = nullptr;
  campaign.questLevel = 13;
  play.curTile = 0;
  gameConfig.questHighScore[13] = 0;
  Sign::st.destX = 373;
  Sign::st.destY = 357;
  session.quit(30);
  const int r = PlayQuestGame("0009-saucer.lay", MODE_SEARCH);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(board.gameCleared, 0);
  EXPECT_EQ(play.gameMode, MODE_SEARCH | MODE_QUEST);
  EXPECT_EQ(gameConfig.questHighScore[13], 0);
  EXPECT_EQ(Sign::st.x, 373.0f);   // the sign stands on its destination for the return
  EXPECT_EQ(Sign::st.y, 357.0f);
}

TEST_F(LaunchTest, AQuitRequestDuringARealBoardEndsItAndSetsTheQuitFlag) {
  QuestLaunchHooks::playBoard = nullptr;
  campaign.questLevel = 1;
  session.quit(40);
  PlayQuestGame(CampaignStepAt(1).layout, 1);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(board.gameCleared, 0);
  EXPECT_EQ(play.gameMode, 1 | MODE_QUEST);
  EXPECT_EQ(gameConfig.questHighScore[1], 0);
}

}  // namespace
}  // namespace queststeps
