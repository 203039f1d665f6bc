// The booking of a finished board.
#include "play/booking.h"

#include <memory>
#include <utility>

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

// The profile's part of the booking in force, and whether the board's end has been saved ahead.
std::function<void(tPlayer&)> profileBooking;
bool savedAhead = false;

}  // namespace

void KeepEndTime() {
  endTimeKept = true;
  keptBurnt = Candle::st.time;
  keptLimit = Candle::st.totalTime;
}

int64_t EndBurntTime() { return endTimeKept ? keptBurnt : Candle::st.time; }
int64_t EndTimeLimit() { return endTimeKept ? keptLimit : Candle::st.totalTime; }

void ForgetEndTime() {
  ForgetBookingAhead();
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

BoardTally BookBoard() {
  const BoardTally tally = TallyBoard();
  ForgetEndTime();
  if (board.gameCleared == 0) return tally;
  TScore::addBonus(tally.bonus.sum());
  KeepRecords(gameConfig, tally);
  return tally;
}

ProfileBooking::ProfileBooking(std::function<void(tPlayer&)> book) : kept_(std::move(profileBooking)) {
  profileBooking = std::move(book);
}

ProfileBooking::~ProfileBooking() { profileBooking = std::move(kept_); }

void BookProfile(tPlayer& profile) {
  if (profileBooking) profileBooking(profile);
}

void SaveBookingAhead(bool records) {
  if (savedAhead) return;
  savedAhead = true;
  GameConfig store = gameConfig;
  if (records && board.gameCleared != 0) KeepRecords(store, TallyBoard());
  std::array<PlayerRef, 5> slots = players;
  if (curPlayer && profileBooking) {
    const PlayerRef booked = std::make_shared<tPlayer>(*curPlayer);
    profileBooking(*booked);
    for (PlayerRef& slot : slots)
      if (slot == curPlayer) slot = booked;
  }
  SaveProgressAs(store, slots);
}

void ForgetBookingAhead() { savedAhead = false; }
