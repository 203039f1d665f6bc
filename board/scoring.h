// Pair scoring of the board in play: the running total, one record per matched pair, the repeat/group
// and fast streaks with their trophies, and the time of the last scoring action.
#pragma once
#include <cstdint>
#include <list>
#include <memory>

// The end-of-board bonus: 5 points a second left on the candle and 10 for each fast pair and each
// bonus pair of the board in play, each part the 32-bit product the summaries show.
struct EndBonus {
  int64_t timePart = 0;
  int64_t fastPart = 0;
  int64_t bonusPart = 0;
  int64_t sum() const { return timePart + fastPart + bonusPart; }
};
EndBonus EndOfBoardBonus(int64_t secondsLeft);

class TScore {
 public:
  int lastType = 0;       // score group of the pair's first face (-1: none)
  int lastTile1 = 0;      // faces of the pair (not board indices)
  int lastTile2 = 0;
  int64_t lastTime = 0;   // awake clock when the pair was scored
  int lastPoints = 0;     // 100 .. 250

  using Record = std::shared_ptr<TScore>;
  // The scoring of the board in play; a fresh State{} is the state before the first board.
  struct State {
    std::shared_ptr<std::list<Record>> list = std::make_shared<std::list<Record>>();
    int64_t points = 0;
    int FastBonus = 0;
    int BonusRow = 0;
    int FastRow = 0;
    int LastBonus = 0;
    int LastFast = 0;
    int64_t idleTime = 0;    // awake clock (platform/timer) of the last scoring action
  };
  static State st;

  // Starts a board: points to 0 when newGame is non-zero, streaks 0, no records, idleTime now.
  static int init(int newGame);
  // Points back to 0; the records and streaks stay.
  static int clearPoints();
  static int addBonus(int64_t n);
  // Scores one matched pair (board indices; -1 for a tile not on the board scores nothing).
  static int add(int tile1, int tile2);
  // Takes back the last record's points and the record.
  static int remove();
  // Subtracts n, never leaving points below 0.
  static int subtract(int n);
  // Ends the bonus and fast streaks: the next pair starts them again.
  static int endStreaks();
  // The player acted now: the idle wait (the hint's blinking) starts again.
  static int noteActivity();
  // Moves the last action on by a pause of held ms, so that the pause does not count as idle.
  static int holdIdle(int64_t held);
  static int free();
};
