// The booking of a finished board.
#include "play/booking.h"

#include "board/model.h"
#include "shell/campaign.h"
#include "shell/config.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "ui/candle.h"

namespace {

// The candle figures of an ended board (see EndBurntTime).
bool endTimeKept = false;
int64_t keptBurnt = 0;
int64_t keptLimit = 0;

}  // namespace

void KeepEndTime() {
  endTimeKept = true;
  keptBurnt = Candle::st.time;
  keptLimit = Candle::st.totalTime;
}

int64_t EndBurntTime() { return endTimeKept ? keptBurnt : Candle::st.time; }
int64_t EndTimeLimit() { return endTimeKept ? keptLimit : Candle::st.totalTime; }

void ForgetEndTime() {
  endTimeKept = false;
  keptBurnt = 0;
  keptLimit = 0;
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

BoardTally BookBoard() {
  const BoardTally tally = TallyBoard();
  ForgetEndTime();
  if (board.gameCleared == 0) return tally;
  TScore::addBonus(tally.bonus.sum());
  const int64_t total = TScore::st.points;
  const auto keep = [&](int32_t& high, int32_t& best) {
    // Scores stay 64-bit; the stored record is held at the largest 32-bit value.
    if (total > static_cast<int64_t>(high)) high = recordScore(total);
    if (best == 0 || (tally.secondsUsed > 0 && tally.secondsUsed < best)) best = tally.secondsUsed;
  };
  const RecordKey record = BoardRecordKey();
  const auto at = static_cast<size_t>(record.key);
  if (record.kind == 1) keep(gameConfig.questHighScore[at], gameConfig.questBestTime[at]);
  if (record.kind == 2) {
    for (const GameConfig::RuleRecords& rules : gameConfig.ruleRecords())
      if ((play.gameMode & rules.bit) != 0) keep(rules.highScore[at], rules.bestTime[at]);
  }
  return tally;
}
