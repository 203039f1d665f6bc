// The booking of a finished board against its end summary: under every rule set, in the arcade and
// the campaign, a won board, a board lost on time and a won board on a relaxed candle are booked
// with the figures their summary shows.
#include "play/booking.h"
#include "play/summary.h"
#include "play/temple.h"
#include "shell/campaign.h"
#include "shell/config.h"
#include "shell/msgid.h"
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

      const EndSummary shown = r.search ? SearchSummary() : BoardSummary();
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
      // A board-loop win announces its new records (none are stored yet).
      EXPECT_EQ(static_cast<bool>(shown.beforeOk), !r.search && o.cleared != 0);

      const RecordKey key = BoardRecordKey();
      ASSERT_EQ(key.kind, (r.mode & MODE_QUEST) != 0 ? 1 : 2);
      const BoardTally booked = BookBoard();
      EXPECT_EQ(booked.total(), shownTotal);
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

}  // namespace
}  // namespace boardloop
