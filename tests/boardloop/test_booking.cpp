// The booking of a finished board against its end summary: under every rule set, in the arcade and
// the campaign, a won board, a board lost on time and a won board on a relaxed candle are booked
// with the figures their summary shows.
#include <vector>

#include "platform/files.h"
#include "platform/stream.h"
#include "play/booking.h"
#include "play/summary.h"
#include "play/temple.h"
#include "shell/campaign.h"
#include "shell/config.h"
#include "shell/fatalstop.h"
#include "shell/msgid.h"
#include "shell/saveread.h"
#include "tests/support/saved_files.h"
#include "tests/support/summary_box.h"
#include "boardloop_fixture.h"

namespace boardloop {
namespace {

using BookingTest = BoardLoopTest;

// The amount a summary line ends with ("... = +1595 points": 1595).
int64_t Amount(const std::string& line) {
  const std::string unit = " " + Msg(msg::Points);
  EXPECT_EQ(line.substr(line.size() - std::min(line.size(), unit.size())), unit) << line;
  const std::string figure = line.substr(0, line.size() - unit.size());
  return std::stoll(figure.substr(figure.find_last_not_of("0123456789") + 1));
}

TEST_F(BookingTest, EachRuleSetIsBookedWithTheFiguresItsSummaryShows) {
  struct RuleSet {
    const char* name;
    int mode;
    bool search;   // played by the Search loop, with its own summary and no bonus pairs
  };
  const RuleSet ruleSets[] = {
      {"Classic", MODE_CLASSIC, false},
      {"Gold", MODE_GOLD, false},
      {"Addiction", MODE_ADDICTION, false},
      {"FreeCell", MODE_FREECELL, false},
      {"Search", MODE_SEARCH, true},
      {"campaign board", MODE_CLASSIC | MODE_QUEST, false},
      {"campaign temple", MODE_SEARCH | MODE_QUEST, true},
  };
  // 1000 points, 3 fast pairs and (off Search) 2 bonus pairs; a 420 s candle.
  struct Outcome {
    const char* name;
    int cleared, timedOut, relaxed;
    int64_t burnt;
    int64_t timePart, total;             // shown by a board-loop summary
    int64_t searchTimePart, searchTotal;  // shown by a Search summary
    int32_t best;                         // the best time stored (0: none)
  };
  const Outcome outcomes[] = {
      {"won", 1, 0, 0, 100500, 1595, 2645, 1595, 2625, 100},
      {"timed out", 0, 1, 0, 420000, 0, 1050, 0, 1030, 0},
      // A relaxed candle does not burn: a board loop gives its seconds nothing, the Search loop all.
      {"relaxed", 1, 0, 1, 0, 0, 1050, 2100, 3130, 0},
  };
  for (const RuleSet& r : ruleSets) {
    for (const Outcome& o : outcomes) {
      SCOPED_TRACE(std::string(r.name) + ", " + o.name);
      gameConfig.resetScores();
      play.gameMode = r.mode;
      board.curMap = 5;
      campaign.questLevel = 7;
      TScore::init(1);
      TScore::addBonus(1000);
      board.fastCount = 3;
      board.doubleCount = r.search ? 0 : 2;
      board.gameCleared = o.cleared;
      board.timeOut = o.timedOut;
      ForgetEndTime();
      Candle::st.totalTime = 420000;
      Candle::st.time = o.burnt;
      Candle::st.relaxed = o.relaxed;

      const RecordKey key = BoardRecordKey();
      ASSERT_EQ(key.kind, (r.mode & MODE_QUEST) != 0 ? 1 : 2);
      // The board is booked as it ends; its summary shows what the booking holds.
      const BoardBooking& booked = BookBoard();
      EXPECT_EQ(gameConfig.getHighScoreInt(key.key, key.kind, r.mode), o.cleared != 0 ? booked.tally.total() : 0);
      EXPECT_EQ(gameConfig.getBestTimeInt(key.key, key.kind, r.mode), o.best);
      const EndSummary shown = r.search ? SearchSummary(booked) : BoardSummary(booked);
      const int64_t shownTotal = Amount(shown.total.text);
      int64_t linesSum = 0;
      for (const SummaryLine& line : shown.lines) linesSum += Amount(line.text);
      EXPECT_EQ(linesSum, shownTotal);
      EXPECT_EQ(shownTotal, r.search ? o.searchTotal : o.total);
      if (o.cleared != 0) {
        // The line under the score: the seconds left and what they earn.
        const int64_t timePart = r.search ? o.searchTimePart : o.timePart;
        ASSERT_GE(shown.lines.size(), 2u);
        EXPECT_NE(shown.lines[1].text.find(timePart > 0 ? " x 5 = +" : " x 0 = +"), std::string::npos);
        EXPECT_EQ(Amount(shown.lines[1].text), timePart);
      }
      // A board-loop win announces its new records (none were stored before).
      EXPECT_EQ(static_cast<bool>(shown.beforeOk), !r.search && o.cleared != 0);

      EXPECT_EQ(TScore::st.points, 1000);   // the score plate keeps its figure while the summary shows
      const BoardTally settled = SettleBoard();
      EXPECT_EQ(settled.total(), shownTotal);
      EXPECT_EQ(TScore::st.points, o.cleared != 0 ? shownTotal : 1000);
      EXPECT_EQ(gameConfig.getHighScoreInt(key.key, key.kind, r.mode), o.cleared != 0 ? shownTotal : 0);
      EXPECT_EQ(gameConfig.getBestTimeInt(key.key, key.kind, r.mode), o.best);
      // What the summary announced as a record is what was stored: nothing is left to beat.
      if (o.cleared != 0) {
        EXPECT_EQ(RecordText(shownTotal), "");
      }
    }
  }
}

// The save files as they stand in the settings folder: what a start after a crash would read.
struct OnDisk {
  GameConfig store;
  tPlayer slot0;
  int32_t lastPlayer = -2;
  bool read = false;
};

OnDisk ReadSaveFiles(const std::filesystem::path& folder) {
  EXPECT_TRUE(WaitForSaves(10000));
  OnDisk d;
  std::vector<uint8_t> raw;
  if (platform::LoadBytes((folder / "scores.dat").string(), raw)) d.store.parseScores(std::string(raw.begin(), raw.end()));
  if (platform::LoadBytes((folder / "game.cfg").string(), raw)) {
    d.store.parseSettings(std::string(raw.begin(), raw.end()));
    d.lastPlayer = d.store.lastPlayer;
  }
  d.slot0.name.clear();
  if (platform::LoadBytes((folder / "players.cfg").string(), raw)) d.slot0.readRecord(std::string(raw.begin(), raw.end()), 0);
  d.read = true;
  return d;
}

// A board of one pair, won by two clicks and left through its summary's OK, played by the arcade
// visit: while its summary shows, before any booking or shut-down, the settings folder already holds
// the new profile, the record and the win (a crash or a kill there keeps them). The booking after the
// OK then has nothing left to write.
struct ArcadeRun {
  int chooses = 0, frames = 0, summaryFrames = 0;
  OnDisk onSummary;
  platform::FileStamp playersOnSummary;
  std::filesystem::path folder;
  std::string summarySet, afterLoss;   // the three files at the summary, and after a lost display's save
};
ArcadeRun arcadeRun;

int OnePairLevel() {
  if (arcadeRun.chooses++ > 0) return 0;
  play.gameMode = MODE_CLASSIC;
  board.curMap = 5;
  testsupport::SetBoard({{0, 0, 0, 44}, {4, 0, 0, 44}}, true);
  MoveList::free();
  return 1;
}

int WinOnePair() {
  ++arcadeRun.frames;
  int x = 0, y = 0;
  if (arcadeRun.frames == 2 || arcadeRun.frames == 3) {
    BoardLoopTest::TilePoint(arcadeRun.frames - 2, x, y);
    BoardLoopTest::ClickPixel(x, y);
  }
  if (board.gameCleared != 0 && ++arcadeRun.summaryFrames == 3) {
    arcadeRun.onSummary = ReadSaveFiles(arcadeRun.folder);
    arcadeRun.summarySet = testsupport::SavedSet();
    // The display is lost here: its save runs as the platform layer runs it, and must write the
    // state the summary's save wrote.
    SaveBeforeEnd();
    arcadeRun.afterLoss = testsupport::SavedSet();
    MarkSaveFilesRead(true);
    arcadeRun.playersOnSummary = platform::StampOf((arcadeRun.folder / "players.cfg").string());
    BoardLoopTest::ClickDesign(399, 498);
  }
  return MainGame();
}

TEST_F(BookingTest, WonArcadeBoardIsOnDiskWhileItsSummaryShows) {
  arcadeRun = ArcadeRun{};
  arcadeRun.folder = Settings();
  ASSERT_FALSE(std::filesystem::exists(Settings() / "players.cfg"));   // a first start
  ModeScreens& m = modeScreens();
  m.chooseLevel = OnePairLevel;
  m.initGame = [](int, int) { return InitGame(1, 0); };
  m.tutorial = [](int, int, const SoundRef&) { return 0; };
  m.mainGame = WinOnePair;
  int32_t quit = 0;
  arcadeVisit(quit);

  ASSERT_GE(arcadeRun.summaryFrames, 3);
  const OnDisk& d = arcadeRun.onSummary;
  EXPECT_EQ(d.lastPlayer, 0);
  EXPECT_EQ(d.slot0.index, 0);
  EXPECT_EQ(d.slot0.name, curPlayer->name);
  EXPECT_EQ(d.slot0.victoriesC[5], 1);
  EXPECT_EQ(d.slot0.curMap, 5);
  EXPECT_GT(d.store.arcadeHighScoreC[5], 0);
  EXPECT_TRUE(arcadeRun.afterLoss == arcadeRun.summarySet) << "the lost display's save wrote another state";
  // The booking made the same progress in play, and found the files already holding it.
  EXPECT_EQ(curPlayer->victoriesC[5], 1);
  EXPECT_EQ(gameConfig.arcadeHighScoreC[5], d.store.arcadeHighScoreC[5]);
  EXPECT_EQ(gameConfig.arcadeBestTimeC[5], d.store.arcadeBestTimeC[5]);
  EXPECT_TRUE(platform::StampOf((Settings() / "players.cfg").string()) == arcadeRun.playersOnSummary);
  const OnDisk after = ReadSaveFiles(Settings());
  EXPECT_EQ(after.slot0.victoriesC[5], 1);
  EXPECT_EQ(after.store.arcadeHighScoreC[5], d.store.arcadeHighScoreC[5]);
}

// A save that fails as a board ends (a full disk at its booking) is told in a box over the board's
// summary whole, a won board's and a board lost on time's alike: not while the summary still fades in.
TEST_F(BookingTest, AFailedBookingIsToldOverTheSummaryWhole) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost on time");
    testsupport::SummarySaveBox box(session);
    ASSERT_NO_FATAL_FAILURE(PlayTwoPairsToTheSummary(box, won, true));
    EXPECT_EQ(board.gameCleared, won ? 1 : 0);
    box.ExpectOneBoxOverTheSummaryWhole();
    ReleaseGame(1);
    testsupport::ResetBoardWidgets();
  }
}

// A won board's summary names the records it beat, and only those: a board that beat none shows no
// record line at all, under its total or anywhere.
TEST_F(BookingTest, AWonBoardsSummaryNamesOnlyTheRecordsItBeat) {
  const struct {
    const char* what;
    int32_t high, best;   // stored before the board: the board's total is 2xxx, its time 5 s
    int words;            // 0: no record line
  } cases[] = {
      {"none beaten", 1000000, 2, 0},
      {"high score", 0, 2, msg::NewHighScore},
      {"best time", 1000000, 9, msg::NewBestTime},
      {"both", 0, 0, msg::NewHighScoreAndTime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gameConfig.resetScores();
    Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
    gameConfig.arcadeHighScoreC[static_cast<size_t>(board.curMap)] = c.high;
    gameConfig.arcadeBestTimeC[static_cast<size_t>(board.curMap)] = c.best;
    Candle::st.time = 5000;
    ClickTileFrame(0);
    ClickTileFrame(1);
    ASSERT_EQ(board.gameCleared, 1);
    Frames(50);   // the record words zoomed in to their size
    T::ClearDrawLog();
    T::RecordDraws(true);
    MainGame();
    T::RecordDraws(false);
    std::vector<std::string> under;   // the texts drawn between the total's row and the OK button
    const float ys = bv::video::display.YScale;
    for (const auto& r : T::DrawLog())
      if (r.op == "text" && r.y > 395.0f * ys && r.y < 470.0f * ys) under.push_back(r.text);
    T::ClearDrawLog();
    for (const int words : {msg::NewHighScore, msg::NewBestTime, msg::NewHighScoreAndTime})
      EXPECT_EQ(Contains(under, Msg(words)), words == c.words) << Msg(words);
    if (c.words == 0) {
      EXPECT_TRUE(under.empty()) << under.front();
    }
    ReleaseGame(1);
    testsupport::ResetBoardWidgets();
  }
}

// A won board whose records or profiles file is held (linked into a folder that is not there at the
// start, so no save writes it while the game runs): its summary announces the new records and says,
// above its OK button, which part of the board is not saved; the held file stays as it was.
TEST_F(BookingTest, ASummarySaysWhatIsNotSavedWhileItsFileIsHeld) {
  const struct {
    const char* what;
    std::vector<const char*> held;
    int words;
  } cases[] = {
      {"profiles held", {"players.cfg"}, msg::ProfileNotSavedWhileRunning},
      {"records held", {"scores.dat"}, msg::RecordsNotSavedWhileRunning},
      {"both held", {"scores.dat", "players.cfg"}, msg::RecordsAndProfileNotSavedWhileRunning},
      {"none held", {}, 0},
  };
  const std::filesystem::path away = std::filesystem::path(session.root()) / "drive";
  const int lines[] = {msg::BoardNotSaved, msg::ProfileNotSavedWhileRunning, msg::RecordsNotSavedWhileRunning,
                       msg::RecordsAndProfileNotSavedWhileRunning};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::EndGameHeadless();
    for (const char* name : {"scores.dat", "players.cfg"}) std::filesystem::remove(Settings() / name);
    for (const char* name : c.held) std::filesystem::create_symlink(away / name, Settings() / name);
    std::filesystem::remove(std::filesystem::path(session.appDir()) / "Tessaroon.app");   // started again
    T::SetAppDir(session.appDir());
    ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session));
    testsupport::LoadPlainBoardArt();
    testsupport::ResetBoardWidgets();
    for (const char* name : c.held) ASSERT_TRUE(SaveFileHeld((Settings() / name).string())) << name;
    Start({{0, 0, 0, 44}, {4, 0, 0, 44}});
    ClickTileFrame(0);
    ClickTileFrame(1);
    ASSERT_EQ(board.gameCleared, 1);
    Frames(3);
    const std::vector<std::string> texts = FrameTexts();
    EXPECT_TRUE(Contains(texts, Msg(msg::NewHighScoreAndTime)));
    // The words of a note as the frame's texts tell them, each line once (its shadow left out).
    std::string told;
    for (size_t k = 0; k < texts.size(); ++k)
      if (k == 0 || texts[k] != texts[k - 1]) told += " " + texts[k];
    for (const int line : lines)
      EXPECT_EQ(told.find(" " + Msg(line)) != std::string::npos, line == c.words) << Msg(line);
    ASSERT_TRUE(WaitForSaves(10000));
    for (const char* name : c.held) EXPECT_TRUE(std::filesystem::is_symlink(Settings() / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(away));
    ReleaseGame(1);
    for (const char* name : c.held) std::filesystem::remove(Settings() / name);
  }
}

}  // namespace
}  // namespace boardloop
