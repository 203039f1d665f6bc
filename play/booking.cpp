// The booking of a finished board.
#include "play/booking.h"

#include "board/model.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "play/blitz.h"
#include "shell/campaign.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/savefiles.h"
#include "shell/saver.h"
#include "shell/saveread.h"
#include "shell/tables.h"
#include "ui/candle.h"

namespace {

// The candle figures of an ended board (see EndBurntTime).
bool endTimeKept = false;
int64_t keptBurnt = 0;
int64_t keptLimit = 0;

// The booking of the board in play, once it is booked.
bool booked = false;
BoardBooking booking;

void forgetCandleFigures() {
  endTimeKept = false;
  keptBurnt = 0;
  keptLimit = 0;
}

}  // namespace

void KeepEndTime() {
  endTimeKept = true;
  keptBurnt = Candle::st.time;
  keptLimit = Candle::st.totalTime;
}

int64_t EndBurntTime() { return endTimeKept ? keptBurnt : Candle::st.time; }
int64_t EndTimeLimit() { return endTimeKept ? keptLimit : Candle::st.totalTime; }

void ForgetEndTime() {
  forgetCandleFigures();
  booked = false;
  booking = BoardBooking{};
}

BoardTally TallyBoard() {
  BoardTally t;
  const int64_t burnt = EndBurntTime();
  t.points = TScore::st.points;
  t.secondsLeft = static_cast<int32_t>((EndTimeLimit() - burnt) / 1000);
  t.secondsUsed = static_cast<int32_t>(burnt / 1000);
  t.fastPairs = board.fastCount;
  t.bonusPairs = board.doubleCount;
  t.timeCounts = board.gameCleared != 0 && (Candle::st.relaxed == 0 || (play.gameMode & MODE_SEARCH) != 0);
  t.bonus = EndOfBoardBonus(t.timeCounts ? t.secondsLeft : 0);
  return t;
}

RecordKey BoardRecordKey() {
  if ((play.gameMode & (MODE_QUEST | MODE_MEMORY)) != 0) {
    const int step = campaign.questLevel;
    return {step >= 0 && step < GameConfig::numQuestSteps ? 1 : 0, step};
  }
  if ((play.gameMode & MODE_BLITZ) != 0) return {};
  return {board.curMap >= 0 && board.curMap < GameConfig::numLevels ? 2 : 0, board.curMap};
}

namespace {

// A won board's total (its score with the end bonus) and time kept in the record tables of store
// where they beat them.
void KeepRecords(GameConfig& store, const BoardTally& tally) {
  const int64_t total = tally.total();
  const auto keep = [&](int32_t& high, int32_t& best) {
    // Scores stay 64-bit; the stored record is held at the largest 32-bit value.
    if (total > static_cast<int64_t>(high)) high = recordScore(total);
    if (best == 0 || (tally.secondsUsed > 0 && tally.secondsUsed < best)) best = tally.secondsUsed;
  };
  const RecordKey record = BoardRecordKey();
  const auto at = static_cast<size_t>(record.key);
  if (record.kind == 1) keep(store.questHighScore[at], store.questBestTime[at]);
  if (record.kind == 2) {
    for (const GameConfig::RuleRecords& rules : store.ruleRecords())
      if ((play.gameMode & rules.bit) != 0) keep(rules.highScore[at], rules.bestTime[at]);
  }
}

}  // namespace

RecordsBeaten RecordsBeatenBy(int64_t total) {
  RecordsBeaten beaten;
  const RecordKey r = BoardRecordKey();
  if (r.kind == 0) return beaten;
  beaten.highScore = total > static_cast<int64_t>(gameConfig.getHighScoreInt(r.key, r.kind, play.gameMode));
  if (Candle::st.relaxed == 0) {
    const int32_t t = static_cast<int32_t>(Candle::st.time / 1000);
    const int32_t best = gameConfig.getBestTimeInt(r.key, r.kind, play.gameMode);
    beaten.bestTime = t < best || best == 0;
  }
  return beaten;
}

namespace {

// The victory and defeat counters of one rule letter, in booking order: C, G, T, F, S.
struct RuleCounters {
  int bit;
  tPlayer::Counters tPlayer::*victories;
  tPlayer::Counters tPlayer::*defeats;
};
const RuleCounters kRuleCounters[] = {
    {MODE_CLASSIC, &tPlayer::victoriesC, &tPlayer::defeatsC},
    {MODE_GOLD, &tPlayer::victoriesG, &tPlayer::defeatsG},
    {MODE_ADDICTION, &tPlayer::victoriesT, &tPlayer::defeatsT},
    {MODE_FREECELL, &tPlayer::victoriesF, &tPlayer::defeatsF},
    {MODE_SEARCH, &tPlayer::victoriesS, &tPlayer::defeatsS},
};

// The profile's part of an ended board, by the kind of board.
void BookProfile(tPlayer& p) {
  const bool won = board.gameCleared != 0;
  // A game the quest map launched: the step and line it leads to.
  if (campaign.launched) {
    p.curQuest = won ? campaign.launch.nextStep : campaign.launch.step;
    p.curLine = won ? campaign.launch.lineOk : campaign.launch.lineFail;
    return;
  }
  if ((play.gameMode & MODE_BLITZ) != 0) {
    // A series is won by clearing its last board.
    const int n = blitzSeries.maxBlitzMaps / 4;
    if (won && blitzSeries.curBlitzMap >= blitzSeries.maxBlitzMaps && n >= 0 && n < GameConfig::numBlitz) {
      p.BlitzWon[static_cast<size_t>(n)] = 1;
      platform::DebugLog("blitzwon[" + platform::IntText(n) + "]=1");
    }
    p.CheckAchievements();
    return;
  }
  // An arcade or Search board: a victory, or a defeat on time, under each rule letter.
  if (board.curMap >= 0 && board.curMap < tPlayer::numLayoutCounters && (won || board.timeOut != 0)) {
    for (const RuleCounters& rule : kRuleCounters) {
      if ((play.gameMode & rule.bit) == 0) continue;
      bumpCounter((p.*(won ? rule.victories : rule.defeats))[board.curMap]);
    }
  }
  p.CheckAchievements();
}

}  // namespace

const BoardBooking& BookBoard() {
  if (booked) return booking;
  booked = true;
  booking.tally = TallyBoard();
  // The memory game keeps no records.
  if (board.gameCleared != 0 && (play.gameMode & MODE_MEMORY) == 0) {
    booking.beaten = RecordsBeatenBy(booking.tally.total());
    KeepRecords(gameConfig, booking.tally);
  }
  if (curPlayer) BookProfile(*curPlayer);
  booking.savedAs = SaveProgress();
  const bool newRecords = booking.beaten.highScore || booking.beaten.bestTime;
  booking.held.records = newRecords && SaveFileHeld(path + savefiles::kScores);
  booking.held.profile = curPlayer && SaveFileHeld(path + savefiles::kProfiles);
  return booking;
}

bool BookedBoardNotSaved() { return booked && booking.savedAs != 0 && FateOfSet(booking.savedAs) == SetFate::failed; }

HeldParts BookedBoardHeld() { return booked ? booking.held : HeldParts{}; }

BoardTally SettleBoard() {
  const BoardTally tally = BookBoard().tally;
  forgetCandleFigures();
  if (board.gameCleared != 0) TScore::addBonus(tally.bonus.sum());
  return tally;
}
