// The booking of a finished board, one routine for the arcade, Search and campaign boards: what the
// board counts for (its score, the seconds left, the end bonus under the relaxed-candle rule), which
// its end summary shows, and the records it keeps (high score and best time).
#pragma once
#include <cstdint>
#include <functional>

#include "board/scoring.h"

class tPlayer;

// What a board that has ended counts for.
struct BoardTally {
  int64_t points = 0;        // the score before the end bonus
  int32_t secondsLeft = 0;   // whole seconds left on the candle
  int32_t secondsUsed = 0;   // whole seconds burnt: what a best time keeps
  int32_t fastPairs = 0;     // pairs taken fast, one after the other
  int32_t bonusPairs = 0;    // pairs that repeated a face of the pair before
  // Whether the seconds left earn their 5 points: only on a won board, and not while the candle was
  // kept from burning (the select screen's toggle), except on a Search board.
  bool timeCounts = false;
  EndBonus bonus;            // its time part 0 unless timeCounts
  int64_t total() const { return points + bonus.sum(); }
};

// The candle's burnt time and limit (ms) as the board ended: kept by the board's end step
// (KeepEndTime) until the booking or the next board's start forgets them, so that the tally, and the
// end summary that shows it, read the same figures even after the board's release (which resets
// the candle). The live candle while none are kept.
void KeepEndTime();
int64_t EndBurntTime();
int64_t EndTimeLimit();
// Forgets the kept figures, and that the board's end was saved ahead (a booking, a new board).
void ForgetEndTime();

// The board in play as it ended: the score, the pair counts, the outcome, gameMode and the candle as
// it ended (EndBurntTime), also after the board's release.
BoardTally TallyBoard();

// The record table a board in play answers to: kind 1 the campaign step (campaign.questLevel, also
// for the memory game), 2 the arcade layout (board.curMap), 0 none (a blitz board, or a key outside
// the tables). The kinds are those of GameConfig's record lookups.
struct RecordKey {
  int kind = 0;
  int key = 0;
};
RecordKey BoardRecordKey();

// The profile's part of a board's booking, made by the screen that plays the board after it (the
// arcade visit: the layout's counters and the trophy rules; the campaign: the step reached). That
// screen names it for the length of the board, so that the save made as the summary shows holds it
// too. One at a time: the latest in force, the one before it back when it ends.
class ProfileBooking {
 public:
  explicit ProfileBooking(std::function<void(tPlayer&)> book);
  ~ProfileBooking();
  ProfileBooking(const ProfileBooking&) = delete;
  ProfileBooking& operator=(const ProfileBooking&) = delete;

 private:
  std::function<void(tPlayer&)> kept_;
};
// Books the profile's part in force into profile; nothing when none is.
void BookProfile(tPlayer& profile);

// Saves the settings, records and profiles as the booking of the board in play will leave them (its
// records when records is set and the board is won, and the profile's part in force), without
// changing what is in use: a crash or a killed process while the summary shows keeps the board. Once
// per board; what the booking then changes is the same, so its own save writes nothing again.
void SaveBookingAhead(bool records);
// Lets the next board's end be saved ahead (a board starts; ForgetEndTime calls it).
void ForgetBookingAhead();

// Books the board in play as it ended: a won board's end bonus joins its score (TScore::addBonus),
// and its total and time replace its records where they beat them (a higher score; a shorter time
// of a second or more, or any time where none is stored), under each rule letter of gameMode for an
// arcade board. A lost board books nothing. Either way the kept candle figures are forgotten.
// Returns the tally taken before the bonus joined the score.
BoardTally BookBoard();
