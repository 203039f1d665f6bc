// The booking of arcade boards and the top-level loop, driven through scripted screens: end bonus,
// records per rule letter, victories and defeats, trophies, and how quits end the loop.
#include <vector>
#include "board/reset.h"
#include "play/blitz.h"
#include "play/booking.h"
#include "play/summary.h"
#include "shell/fatalstop.h"
#include "adventure/quest.h"
#include "embedded_fonts.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "board/score.h"
#include "platform/testhooks.h"
#include "ui/candle.h"
#include "play/game.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "ui/reset.h"
#include "app/assets.h"
#include "shell/msgid.h"
#include "shell/saver.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "app/toploop.h"
#include "tests/shell/test_records_support.h"

using namespace recordstest;

namespace {

// What the scripted screens were asked, and what they answer next.
struct Script {
  // What the loop does with a code shows in the tests below: 5 opens the level select, 4 the
  // quest, 10 to 12 a Blitz series; 1, 2 and 6 show the title again, and 3 and -1000 end the loop.
  std::vector<int> titleCodes;   // answered in order; -1000 once used up
  std::vector<int> chooseResults;
  int titles = 0, chooses = 0, inits = 0, tutorials = 0, frames = 0, releases = 0, quests = 0;
  int blitzResult = 0, blitzRuns = 0, temples = 0;
  int templeResult = 0;
  int chosenMode = 1;
  bool quitInTutorial = false;
  bool quitAfterOk = false;      // a quit request arrives right after the OK frame
  bool clearBoard = true;        // the board frame clears the board (else: left through the menu)
  int frameResult = 0;
};
// The scripted screens are free functions, so their answers and counters live in this one global;
// SetUp replaces it with a fresh one before each test.
Script script;

int ScriptedTitle() {
  // The visit is counted before the quit is looked at, so a title shown after a quit request would
  // still raise the count that the tests compare.
  const int i = script.titles++;
  if (program.force_gexit != 0) return -1000;
  return i < static_cast<int>(script.titleCodes.size()) ? script.titleCodes[i] : -1000;
}
int ScriptedQuest() { ++script.quests; return 0; }
// A series played to its end: a win clears its last board, which books it as the real series does.
int ScriptedBlitz(int n) {
  ++script.blitzRuns;
  play.gameMode = MODE_BLITZ;
  ForgetEndTime();
  // The series stands on its last board (n = 2 gives 11 of 11), so BookBoard sees a finished
  // series. Cleared and timed out are set as opposites, which makes any result but 0 a win and 0 a
  // defeat.
  blitzSeries.maxBlitzMaps = 4 * n + 3;
  blitzSeries.curBlitzMap = blitzSeries.maxBlitzMaps;
  board.gameCleared = script.blitzResult;
  board.timeOut = script.blitzResult != 0 ? 0 : 1;
  BookBoard();
  return script.blitzResult;
}
int ScriptedChoose() {
  const int i = script.chooses++;
  // Mode and layout are set whatever the answer is, so a test that answers 0 (back) can still
  // check that layout 6 reached the profile. Once the answers are used up, each further visit also
  // goes back, which keeps a script from playing boards without end.
  play.gameMode = script.chosenMode;
  board.curMap = 6;
  return i < static_cast<int>(script.chooseResults.size()) ? script.chooseResults[i] : 0;
}
int ScriptedTemple(const std::string&) {
  ++script.temples;
  // Neither points nor candle are touched here, so a Search board is booked with the values the
  // test itself put there before the loop started.
  board.gameCleared = 1;
  board.ExitGame = 1;
  return script.templeResult;
}
int ScriptedInit(int, int) {
  ++script.inits;
  TScore::st.points = 0;
  board.fastCount = board.doubleCount = 0;
  // Times on the candle are milliseconds. Together with the 100500 burnt in ScriptedFrame this
  // leaves 319500, of which 319 whole seconds count for the bonus.
  Candle::st.totalTime = 420000;
  Candle::st.time = 0;
  return 0;
}
int ScriptedTutorial(int, int, const SoundRef&) {
  ++script.tutorials;
  if (script.quitInTutorial) program.force_gexit = 1;
  return 0;
}
int ScriptedFrame() {
  ++script.frames;
  if (script.clearBoard) {
    TScore::st.points = 1000;
    Candle::st.time = 100500;
    board.gameCleared = 1;
  }
  // One frame is enough to leave the board, so the frame counter equals the number of boards
  // entered and not quit beforehand.
  board.ExitGame = 1;
  // This only queues the request; force_gexit is not set here, unlike in ScriptedTutorial. The
  // loop has to notice the request itself after the board's last frame.
  if (script.quitAfterOk) platform::test::InjectQuit();
  return script.frameResult;
}
int ScriptedRelease(int) { ++script.releases; return 0; }

class Booking : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    // The counters must start from zero and the hooks must point at the scripted screens before a
    // test calls the loop or the booking, as arcadeBookkeeping itself calls releaseGame.
    script = Script{};
    ModeScreens& m = modeScreens();
    m.titleScreen = ScriptedTitle;
    m.doQuest = ScriptedQuest;
    m.doBlitzGame = ScriptedBlitz;
    m.chooseLevel = ScriptedChoose;
    m.templeGame = ScriptedTemple;
    m.initGame = ScriptedInit;
    m.tutorial = ScriptedTutorial;
    m.mainGame = ScriptedFrame;
    m.releaseGame = ScriptedRelease;
    ResetBoardState();
    ResetUiState();
    ForgetEndTime();
    MarkSaveFilesRead(true);   // as start-up leaves it: the files were read, saves go ahead
  }
  void TearDown() override {
    // The real screens go back in, so that no later test runs against this script.
    resetModeScreens();
    ResetBoardState();
    RecordsTest::TearDown();
  }
};

// --- the booking ---------------------------------------------------------------------------------

struct BookCase {
  const char* name;
  int mode;
  bool search;
  int cleared, timedOut;
  // Both are milliseconds, whereas the best times below are whole seconds: 185700 burnt is stored
  // as 185.
  int64_t burnt, limit;
  int relaxed, fast, doubles;
  int64_t points;
  // Records are 32 bits wide and the running score 64, and the win and loss counters are single
  // bytes. The cases therefore include a counter that is already full, and a later test covers a
  // score too large for its record.
  int32_t highBefore, bestBefore;
  uint8_t winsBefore;
  int64_t pointsAfter;
  int32_t highAfter, bestAfter;
  uint8_t winsAfter, lossesAfter;
};

// A cleared board earns 10 points per fast and per double match and 5 per whole second left. In
// the worked example 420000 - 185700 leaves 234 seconds, so 12340 + 70 + 30 + 1170 is 13610. The
// seconds left and the seconds burnt are cut separately: 100500 of 420000 gives 319 and 100, not
// 420 together. A best time of 0 means none is stored, so a board under one second never replaces
// or sets one.
TEST_F(Booking, BooksTheBoardAsItEnded) {
  const BookCase cases[] = {
      {"worked example", 1, false, 1, 0, 185700, 420000, 0, 7, 3, 12340, 0, 0, 0,
       13610, 13610, 185, 1, 0},
      {"seconds truncated separately", 1, false, 1, 0, 100500, 420000, 0, 0, 0, 0, 0, 200, 0,
       1595, 1595, 100, 1, 0},
      {"equal score and equal time keep the records", 1, false, 1, 0, 185700, 420000, 0, 7, 3, 12340,
       13610, 185, 4, 13610, 13610, 185, 5, 0},
      {"under one second: a stored time stays", 1, false, 1, 0, 500, 420000, 0, 0, 0, 10, 0, 50, 0,
       2105, 2105, 50, 1, 0},
      {"under one second: an empty time stays empty", 1, false, 1, 0, 500, 420000, 0, 0, 0, 10, 0, 0, 0,
       2105, 2105, 0, 1, 0},
      {"relaxed Classic: no time part, no time", 1, false, 1, 0, 0, 420000, 1, 2, 1, 1000, 0, 0, 0,
       1030, 1030, 0, 1, 0},
      {"relaxed Search: the whole limit", 0x20, true, 1, 0, 0, 460000, 1, 0, 0, 500, 0, 0, 0,
       2800, 2800, 0, 1, 0},
      {"cleared and timed out: a victory only", 2, false, 1, 1, 420000, 420000, 0, 1, 0, 300, 0, 0, 0,
       310, 310, 420, 1, 0},
      {"timed out: a defeat only", 0x10, false, 0, 1, 300000, 300000, 0, 5, 5, 800, 900, 100, 0,
       800, 900, 100, 0, 1},
      {"left without an outcome: nothing", 8, false, 0, 0, 1000, 420000, 0, 5, 5, 800, 0, 0, 0,
       800, 0, 0, 0, 0},
      {"a counter at 255 stays 255", 1, false, 1, 0, 185700, 420000, 0, 0, 0, 0, 0, 0, 255,
       1170, 1170, 185, 255, 0},
      {"lower score keeps the record", 1, false, 1, 0, 185700, 420000, 0, 0, 0, 0, 5000, 100, 0,
       1170, 5000, 100, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one process state, so the player, the records and the end time are renewed
    // for each; otherwise wins and high scores of one case would show up in the next.
    curPlayer = tPlayer::New();
    gameConfig.resetScores();
    ForgetEndTime();   // a new board
    play.gameMode = c.mode;
    board.curMap = 6;
    board.gameCleared = c.cleared;
    board.timeOut = c.timedOut;
    Candle::st.time = c.burnt;
    Candle::st.totalTime = c.limit;
    Candle::st.relaxed = c.relaxed;
    board.fastCount = c.fast;
    board.doubleCount = c.doubles;
    TScore::st.points = c.points;
    board.tile1 = board.tile2 = 3;
    const int bit = c.mode;
    // The last branch stands for 0x20, the Search bit. The four chains must pick the same letter,
    // or the values set before the booking and those read after it would belong to different
    // tables.
    auto& high = bit == 1 ? gameConfig.arcadeHighScoreC : bit == 2 ? gameConfig.arcadeHighScoreG
               : bit == 8 ? gameConfig.arcadeHighScoreT : bit == 0x10 ? gameConfig.arcadeHighScoreF
               : gameConfig.arcadeHighScoreS;
    auto& best = bit == 1 ? gameConfig.arcadeBestTimeC : bit == 2 ? gameConfig.arcadeBestTimeG
               : bit == 8 ? gameConfig.arcadeBestTimeT : bit == 0x10 ? gameConfig.arcadeBestTimeF
               : gameConfig.arcadeBestTimeS;
    auto& wins = bit == 1 ? curPlayer->victoriesC : bit == 2 ? curPlayer->victoriesG
               : bit == 8 ? curPlayer->victoriesT : bit == 0x10 ? curPlayer->victoriesF
               : curPlayer->victoriesS;
    auto& losses = bit == 1 ? curPlayer->defeatsC : bit == 2 ? curPlayer->defeatsG
                 : bit == 8 ? curPlayer->defeatsT : bit == 0x10 ? curPlayer->defeatsF
                 : curPlayer->defeatsS;
    high[6] = c.highBefore;
    best[6] = c.bestBefore;
    wins[6] = c.winsBefore;
    // The release counter runs on through the cases, so only the difference tells that each
    // booking releases the board exactly once, whether it was won, lost or left without an
    // outcome.
    const int releasesBefore = script.releases;

    arcadeBookkeeping(c.search);

    EXPECT_EQ(TScore::st.points, c.pointsAfter);
    EXPECT_EQ(high[6], c.highAfter);
    EXPECT_EQ(best[6], c.bestAfter);
    EXPECT_EQ(wins[6], c.winsAfter);
    EXPECT_EQ(losses[6], c.lossesAfter);
    EXPECT_EQ(script.releases, releasesBefore + 1);
    EXPECT_EQ(board.tile1, c.search ? 3 : -1);   // the Search loop keeps its own selection
  }
}

TEST_F(Booking, TwoRuleBitsBookBothLetters) {
  play.gameMode = 1 | 2;
  board.curMap = 1;
  board.gameCleared = 1;
  // No time is burnt, so the ten seconds add 50 to the 40 points. Both letters get 90: the bonus
  // is added once, not once per rule bit.
  Candle::st.totalTime = 10000;
  TScore::st.points = 40;
  arcadeBookkeeping(false);
  EXPECT_EQ(gameConfig.arcadeHighScoreC[1], 90);
  EXPECT_EQ(gameConfig.arcadeHighScoreG[1], 90);
  EXPECT_EQ(curPlayer->victoriesC[1], 1);
  EXPECT_EQ(curPlayer->victoriesG[1], 1);
  EXPECT_EQ(curPlayer->victoriesT[1], 0);
}

TEST_F(Booking, HugeScoreIsStoredClampedAndKeysOutsideTheTablesWriteNoRecord) {
  play.gameMode = 1;
  board.curMap = 2;
  board.gameCleared = 1;
  Candle::st.totalTime = 0;
  gameConfig.arcadeHighScoreC[2] = 2000000000;
  // The score lies above 2147483647, the largest 32-bit value. The record must stop there, while
  // the running score keeps its full amount; a plain narrowing would turn it negative and lose to
  // the old record.
  TScore::st.points = 3000000000LL;
  arcadeBookkeeping(false);
  EXPECT_EQ(TScore::st.points, 3000000000LL);
  EXPECT_EQ(gameConfig.arcadeHighScoreC[2], 2147483647);

  const std::string before = gameConfig.scoresBytes();
  ForgetEndTime();   // another board
  // 999 is a valid index for the victory counters but lies outside the score tables, so the win is
  // counted and the records stay byte for byte the same.
  board.curMap = 999;
  TScore::st.points = 50;
  arcadeBookkeeping(false);
  EXPECT_EQ(gameConfig.scoresBytes(), before);
  EXPECT_EQ(curPlayer->victoriesC[999], 1);   // the counters hold 1000 layouts
}

TEST_F(Booking, VictoryOnTheLastMissingLayoutWinsTheTrophyAtOnce) {
  // All 104 layouts are won but number 40, so this one booking completes the set. The trophy must
  // be there when arcadeBookkeeping returns, without a later check.
  for (int j = 0; j < 104; ++j) curPlayer->victoriesF[j] = j == 40 ? 0 : 1;
  play.gameMode = 0x10;
  board.curMap = 40;
  board.gameCleared = 1;
  arcadeBookkeeping(false);
  EXPECT_EQ(curPlayer->achUnlocked[12], 1);
}

TEST_F(Booking, BannersAreBakedFromTheirMessagesAtTheDisplayScale) {
  platform::RegisterEmbeddedFile("data/fonts/wonton.ttf", tessaroon_font_wonton, tessaroon_font_wonton_size);
  std::string table = "<supported_languages>en\n<number_of_messages>48\n<en>\n";
  for (int k = 0; k < 48; ++k) {
    // Only messages 45 and 47 differ from the filler, and their lengths differ fourfold, so the
    // widths below show which message went into which banner.
    const std::string text = k == 45 ? "W" : k == 47 ? "WWWW" : "x";
    table += (k < 10 ? "00" : "0") + std::to_string(k) + " " + text + "\n";
  }
  WriteBytes(file("lang.def"), table);
  Translation::init(file("lang.def").string());
  Translation::loadLanguage("en");
  const float xs = bv::video::display.XScale;
  bv::video::display.XScale = 1024.0f / 800.0f;   // font size 89 (from 89.6)
  // A scale other than 1 is set on purpose: the check after the call then shows that bakeBanners
  // leaves the scale at 1 and does not just find it there.
  platform::SetScale(2, 2);

  bakeBanners();

  EXPECT_EQ(assets.bigFont, nullptr);
  float sx = 0, sy = 0;
  platform::GetScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
  // The same face and size are loaded again to measure against: each banner's height is checked as
  // one text line plus 10.
  const platform::FontRef font = platform::LoadImageFont("incbin::data/fonts/wonton.ttf", 89, 4);
  ASSERT_TRUE(font);
  ASSERT_TRUE(assets.bigFontImage && assets.bigFontShadow && assets.timeOutImage && assets.timeOutShadow);
  EXPECT_EQ(platform::ImageHeight(assets.bigFontImage), font->lineHeight + 10);
  EXPECT_EQ(platform::ImageWidth(assets.bigFontShadow), platform::ImageWidth(assets.bigFontImage));
  EXPECT_GT(platform::ImageWidth(assets.timeOutImage), 3 * platform::ImageWidth(assets.bigFontImage));
  EXPECT_EQ(platform::ImageWidth(assets.timeOutShadow), platform::ImageWidth(assets.timeOutImage));

  bv::video::display.XScale = xs;
  Translation::free();
}

// A won board whose save cannot be written: its summary says so, and stops saying so once a later
// save has put the outcome on disk. A board saved as it ended shows no such line.
TEST_F(Booking, ASummaryTellsThatItsBoardCouldNotBeSaved) {
  // Message numbers start at 0, so the count is one more than the highest id used.
  std::string table = "<supported_languages>en\n<number_of_messages>" + std::to_string(msg::BoardNotSaved + 1) +
                      "\n<en>\n";
  for (int k = 0; k <= msg::BoardNotSaved; ++k)
    table += (k < 10 ? "00" : k < 100 ? "0" : "") + std::to_string(k) + (k == msg::BoardNotSaved ? " not kept" : " x") + "\n";
  WriteBytes(file("lang.def"), table);
  Translation::init(file("lang.def").string());
  Translation::loadLanguage("en");
  const auto shows = [] {
    platform::test::ClearDrawLog();
    // BookBoard is called again on a board already booked, with no ForgetEndTime in between, so
    // the summary is drawn for that same board and not for a new one.
    EndSummaryPanel(BoardSummary(BookBoard()));
    // The line's words, in the lines the panel breaks them into (each drawn with its shadow).
    std::string told, last;
    for (const platform::test::DrawRecord& d : platform::test::DrawLog()) {
      // A line and its shadow are drawn with the same text one after the other, so a repeat is
      // dropped. Trimming each piece and joining with one space lets " not kept" be found even
      // when the panel breaks it over two lines.
      if (d.op != "text" || d.text == last) continue;
      last = d.text;
      const size_t from = d.text.find_first_not_of(' '), to = d.text.find_last_not_of(' ');
      if (from != std::string::npos) told += " " + d.text.substr(from, to - from + 1);
    }
    return told.find(" not kept") != std::string::npos;
  };
  const auto winBoard = [](int64_t points) {   // a new high score each time
    ForgetEndTime();
    play.gameMode = 1;
    board.curMap = 6;
    board.gameCleared = 1;
    TScore::st.points = points;
    Candle::st.time = 60000;
  };
  platform::test::RecordDraws(true);
  winBoard(500);
  BookBoard();
  ASSERT_TRUE(WaitForSaves(5000));
  EXPECT_FALSE(BookedBoardNotSaved());
  EXPECT_FALSE(shows());

  winBoard(900);
  // With 0 writes allowed the save fails at once, and -1 lifts the limit again. The wait has to
  // come before the lifting, since a save still under way could otherwise succeed and leave
  // nothing to report.
  platform::test::FailWritesAfter(0);
  BookBoard();
  ASSERT_TRUE(WaitForSaves(5000));
  platform::test::FailWritesAfter(-1);
  EXPECT_TRUE(BookedBoardNotSaved());
  EXPECT_TRUE(shows());
  // The summary's OK saves again (as any later save does): now it is kept.
  SaveProgressNow();
  EXPECT_FALSE(BookedBoardNotSaved());
  EXPECT_FALSE(shows());
  platform::test::RecordDraws(false);
  Translation::free();
}

// --- the top-level loop ----------------------------------------------------------------------------

TEST_F(Booking, ArcadeBoardIsPlayedBookedAndTheLoopEndsOnQuit) {
  script.titleCodes = {5, -1000};
  // After the booked board the loop returns to the level select, which answers 0 and leads back to
  // the title, where -1000 ends the run; hence two visits to each screen but one board.
  script.chooseResults = {1, 0};
  RunTopLevelLoop();
  EXPECT_EQ(script.titles, 2);
  EXPECT_EQ(script.chooses, 2);
  EXPECT_EQ(script.inits, 1);
  EXPECT_EQ(script.tutorials, 1);
  EXPECT_EQ(script.frames, 1);
  EXPECT_EQ(script.releases, 1);
  // A new player took slot 0 and the settings were written; the board was booked under Classic.
  EXPECT_EQ(curPlayer->index, 0);
  // Saves are written in the background, so the file may be looked for only after they have
  // finished.
  EXPECT_TRUE(WaitForSaves(10000));
  EXPECT_TRUE(fs::exists(file("game.cfg")));
  EXPECT_EQ(curPlayer->victoriesC[6], 1);
  EXPECT_EQ(gameConfig.arcadeHighScoreC[6], 1000 + 319 * 5);
  EXPECT_EQ(gameConfig.arcadeBestTimeC[6], 100);
  EXPECT_EQ(curPlayer->curMap, 6);   // the choice is stored back into the profile
  EXPECT_EQ(board.tile1, -1);
}

TEST_F(Booking, QuitDuringTheTutorialPlaysNoFrameAndShutsDown) {
  // The second 5 and the second 1 are never meant to be used. If the loop went on after the quit,
  // they would start another board and the counts would give it away.
  script.titleCodes = {5, 5};
  script.chooseResults = {1, 1};
  script.quitInTutorial = true;
  RunTopLevelLoop();
  EXPECT_EQ(script.titles, 1);
  EXPECT_EQ(script.frames, 0);
  EXPECT_EQ(script.releases, 1);
  EXPECT_EQ(curPlayer->victoriesC[6], 0);
  EXPECT_EQ(curPlayer->defeatsC[6], 0);
}

TEST_F(Booking, QuitAfterTheOkFrameIsNotLost) {
  script.titleCodes = {5, 5};
  script.chooseResults = {1, 1};
  script.quitAfterOk = true;
  RunTopLevelLoop();
  EXPECT_EQ(script.frames, 1);        // no further frame
  EXPECT_EQ(script.chooses, 1);       // no further level-select screen
  EXPECT_EQ(script.titles, 1);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(curPlayer->victoriesC[6], 1);   // booked before the shut-down
}

TEST_F(Booking, BoardLeftToTheTitleBooksNothingAndShowsTheTitleAgain) {
  // Five titles are expected from five codes: 1, 2 and 6 each lead back to the title, and 3 ends
  // the loop, as a sixth visit would otherwise follow.
  script.titleCodes = {5, 1, 2, 6, 3};
  script.chooseResults = {1, 1};
  script.clearBoard = false;
  script.frameResult = 1;            // the pause menu's entry back to the title
  RunTopLevelLoop();
  EXPECT_EQ(script.chooses, 1);
  EXPECT_EQ(script.titles, 5);
  EXPECT_EQ(script.releases, 1);
  EXPECT_EQ(curPlayer->victoriesC[6], 0);
  EXPECT_EQ(gameConfig.arcadeHighScoreC[6], 0);
}

// Each mode loads the tile set and the background of its boards; back at the title they are let go.
TEST_F(Booking, BackAtTheTitleTheBoardsPicturesAreLetGo) {
  script.titleCodes = {5, -1000};
  script.chooseResults = {1, 0};
  static int picturesAtTitle;
  // A static keeps its value if the test is run again in the same process, so it is cleared here.
  // It is static so that the lambdas can use it without a capture.
  picturesAtTitle = 0;
  modeScreens().chooseLevel = [] {
    assets.tileImg = platform::CreateImage(8, 8, 3, 0);
    assets.bkg = platform::CreateImage(8, 8, 1, 0);
    return ScriptedChoose();
  };
  modeScreens().titleScreen = [] {
    // The sum is taken before ScriptedTitle answers, on both visits, so 0 at the end means that
    // neither picture was held at either of them.
    picturesAtTitle += (assets.tileImg ? 1 : 0) + (assets.bkg ? 1 : 0);
    return ScriptedTitle();
  };
  RunTopLevelLoop();
  EXPECT_EQ(script.titles, 2);
  EXPECT_EQ(picturesAtTitle, 0);
}

TEST_F(Booking, BackOnTheSelectScreenStoresTheChoiceOnly) {
  curPlayer->curMap = 2;
  script.titleCodes = {5, -1000};
  script.chooseResults = {0};
  RunTopLevelLoop();
  EXPECT_EQ(script.inits, 0);
  EXPECT_EQ(script.releases, 0);
  EXPECT_EQ(curPlayer->curMap, 6);
}

TEST_F(Booking, EachArcadePassFollowsTheSuspensionEdge) {
  platform::test::InjectSuspend(true);
  script.titleCodes = {5, 5, -1000};
  script.chooseResults = {0, 0};
  modeScreens().titleScreen = [] {
    // Back from a suspended visit: the application becomes active before the second one.
    if (script.titles == 1) {
      EXPECT_EQ(program.suspended, 1);
      platform::test::InjectSuspend(false);
    }
    return ScriptedTitle();
  };
  RunTopLevelLoop();
  EXPECT_EQ(script.titles, 3);
  EXPECT_EQ(program.suspended, 0);
}

TEST_F(Booking, SearchBoardIsPlayedByItsOwnLoop) {
  script.titleCodes = {5, -1000};
  script.chooseResults = {1, 1};
  script.chosenMode = 0x20;
  script.templeResult = 1;           // back to the title
  // No init screen runs for Search, so this limit is still in place at the booking: 460 seconds
  // left at 5 points each give the 2300 below.
  Candle::st.totalTime = 460000;
  RunTopLevelLoop();
  EXPECT_EQ(script.temples, 1);
  EXPECT_EQ(script.inits, 0);
  EXPECT_EQ(script.tutorials, 0);
  EXPECT_EQ(script.chooses, 1);
  EXPECT_EQ(curPlayer->victoriesS[6], 1);
  EXPECT_EQ(gameConfig.arcadeHighScoreS[6], 2300);
}

TEST_F(Booking, PlayerWithoutSlotKeepsTheChoiceInTheGlobals) {
  // With all five slots taken the player stays at index -1. The chosen layout 6 is then found in
  // board.curMap only, and the profile keeps its 3.
  for (int j = 0; j < 5; ++j) players[j]->index = j;
  curPlayer->curMap = 3;
  script.titleCodes = {5, -1000};
  script.chooseResults = {0};
  RunTopLevelLoop();
  EXPECT_EQ(curPlayer->index, -1);
  EXPECT_EQ(curPlayer->curMap, 3);
  EXPECT_EQ(board.curMap, 6);
}

TEST_F(Booking, BlitzWinIsRecordedAndTrophiesChecked) {
  // Entries 0 and 1 are already won, so the win that fills entry 2 is the one that unlocks trophy
  // 8.
  curPlayer->BlitzWon[0] = curPlayer->BlitzWon[1] = 1;
  script.titleCodes = {12, 11, -1000};
  script.blitzResult = 1;
  RunTopLevelLoop();
  EXPECT_EQ(script.blitzRuns, 2);
  EXPECT_EQ(curPlayer->BlitzWon[2], 1);
  EXPECT_EQ(curPlayer->achUnlocked[8], 1);
  EXPECT_EQ(curPlayer->index, 0);
}

TEST_F(Booking, LostBlitzLeavesItsEntryAndTerminatedSkipsTheTitle) {
  script.titleCodes = {10, 4};
  script.blitzResult = 0;
  RunTopLevelLoop();   // 10, 4, then the script's -1000
  EXPECT_EQ(curPlayer->BlitzWon[0], 0);
  EXPECT_EQ(script.quests, 1);
  // ScriptedQuest leaves the mode alone, so this value was set outside the quest screen.
  EXPECT_EQ(play.gameMode, 0x81);
  EXPECT_EQ(campaign.questLevel, 0);

  script = Script{};
  script.titleCodes = {5};
  // Terminated is set before the loop starts, so the title must not be asked even once, though the
  // script has a code ready; the menu's state is still put back to 0.
  program.Terminated = 1;
  gui.Menu->state = 2;
  RunTopLevelLoop();
  EXPECT_EQ(script.titles, 0);
  EXPECT_EQ(gui.Menu->state, 0);
}

}  // namespace
