// The booking of a finished board, one routine for the arcade, Search and campaign boards: what the
// board counts for (its score, the seconds left, the end bonus under the relaxed-candle rule), which
// its end summary shows, and the records it keeps (high score and best time).
#pragma once
#include <cstdint>

#include "board/scoring.h"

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
// Forgets the kept figures and the board's booking (a new board starts).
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

// What a won board's total and the candle's burnt time beat in its record table (the table its
// summary names), judged before the board's records are kept.
struct RecordsBeaten {
  bool highScore = false;
  bool bestTime = false;   // only while the candle burns (not relaxed)
};
RecordsBeaten RecordsBeatenBy(int64_t total);

// The parts of a board's booking that no save writes while the game runs, as their file is held
// (SaveFileHeld, shell/saveread: it could not be read nor put aside, as a profiles file linked into a
// folder that is not there at the start).
struct HeldParts {
  bool records = false;   // the new records it beat (the records file held)
  bool profile = false;   // the profile's part (the profiles file held)
};

// The outcome of a board as it was booked: what its summary shows.
struct BoardBooking {
  BoardTally tally;       // taken as the board ended, before its end bonus joins the score
  RecordsBeaten beaten;   // a won board's new records (none for a lost board, a blitz or memory game)
  uint64_t savedAs = 0;   // the set its save handed to the saver (0: none was handed over)
  HeldParts held;
};

// Books the board in play as it ended into the state in use, once per board (until the next board
// starts, ForgetEndTime): a won board's total and time replace its records where they beat them
// (a higher score; a shorter time of a second or more, or any time where none is stored), under
// each rule letter of gameMode for an arcade board (none for a blitz board or the memory game); the
// current profile's part by the kind of board: an arcade or Search board's victory (won) or defeat
// (lost on time) under each rule letter and the trophy rules; a campaign board's or memory game's
// step and dialogue line reached (campaign.launch, the story the quest map launched it with); a
// blitz series won when its last board is cleared, and the trophy rules. Then the progress is
// saved. Called as the board ends, before its summary's first frame, so every later save (the
// summary's OK, the shut-down, a fatal stop, a lost display) writes the state booked; a board left
// without its end (the pause menu, a quit) is booked by its release. Later calls return the same
// booking and change nothing.
const BoardBooking& BookBoard();
// Whether the board booked could not be saved: the saver reported that the set its booking handed
// over failed, and no set since has reached the disk whole. Its summary says so while it shows.
bool BookedBoardNotSaved();
// What of the board booked is not saved while the game runs (none before a booking). Its summary
// says so.
HeldParts BookedBoardHeld();

// The release of a board (arcade, Search, campaign): books it if its end did not (BookBoard), joins
// a won board's end bonus to its score (TScore::addBonus), and forgets the kept candle figures. The
// booking stays readable through BookBoard until the next board starts. Returns its tally.
BoardTally SettleBoard();
