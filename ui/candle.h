// The candle: the time limit of a board, drawn as a candle that burns down while the board is played.
// Its flame is a particle emitter; when it has burnt down it smokes, strikes the gong and sets timeOut.
// Pauses nest: only the outermost pause holds the clock, and its matching resume gives the whole
// held time back. A candle that is stopped, burnt out or never started ignores pause and resume.
// A hold (hold, giveBack) is the other way to keep a screen shown over a board from costing time: it
// gives back exactly the time it lasted, whatever ran inside it (pauses begun or ended there, burn
// steps, other holds): afterwards the candle stands where it would if that time had not passed. The
// penalty seconds burnt during a hold stay burnt.
// The candle reads the awake clock (platform/timer): a stretch in which the game did not run (the
// process stopped, the machine asleep) burns one frame's time, and play goes on where it was.
// Other files read the state; they change it only through the operations below.
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"
#include "shell/particles.h"

struct Candle {
  // The candle's state; a fresh State is the start-up state (the picture aside).
  struct State {
    platform::ImageRef image;   // "data/misc/candle.png": rows 0-23 the top, 25-507 the body
    int64_t startTime = 0;      // clock from which the next burn step counts
    int64_t time = 0;           // ms of the limit burnt so far (negative for 500 ms after start)
    int64_t totalTime = 0;      // the board's limit in ms
    int32_t state = 0;          // 0 burning, 1 stopped or paused
    int64_t lastTime = 0;       // clock at the outermost pause
    tEmitterRef emitter;        // the flame; null when none burns
    tEmitterRef emitter2;       // the smoke of the burn-out
    int32_t penalty = 0;        // penalty seconds still to burn, one per burn step
    int32_t relaxed = 0;        // non-zero: the candle does not burn (the select screen's toggle)
    int32_t pauseDepth = 0;     // pauses not yet resumed
    int32_t lit = 0;            // 1 from start until stop, reset, free or the burn-out
    int64_t penaltyBurnt = 0;   // ms of penalty burnt so far, a running count holds compare
  };
  static State st;

  // Penalty seconds of the board's helps, by how often the help has been used on the board.
  static constexpr int32_t kShufflePenalty[3] = {5, 20, 30};  // 1st, 2nd, 3rd and later shuffle
  static constexpr int32_t kUndoPenalty[2] = {5, 10};         // 1st undo, later undos
  static constexpr int32_t kHintPenalty[2] = {10, 20};        // 1st hint, later hints

  // The candle's picture, at start-up. Always 0.
  static int32_t Load();
  // Stops both emitters and lets go of them and of the picture. Always 0.
  static int32_t free();
  // Frees both emitters; no time burnt, no penalty, stopped, burning would count from 500 ms ahead.
  static int32_t reset();
  // Starts the limit of a new board: (extra + 180) s adjusted by the rule set, a new flame, burning
  // from 500 ms ahead. Campaign, blitz and memory boards clear relaxed: the select screen's toggle
  // holds for arcade boards only. Always 0.
  static int32_t start(int32_t extra);
  // Holds the burning (outermost pause only). Always 0.
  static int32_t pause();
  // Moves the live flame particles onto the candle's top after a display change. Always 0.
  static int32_t fixpos();
  // Ends the matching pause; the outermost gives back the held time. Always 0.
  static int32_t resume();
  // Stops burning for good; the flame lives out. Always 0.
  static int32_t stop();
  // One burn step: the time since the last step plus one penalty second. Always 0.
  static int32_t update();
  // Draws the candle at the height of the time left (full: whole height) and burns it out at the
  // limit. Always 0.
  static int32_t draw(int32_t full);
  // A hold begun: the burnt time, the clock when it began, the time the next burn step would then
  // have counted (negative in the lead) and the penalty burnt by then.
  struct Hold {
    int64_t burnt = 0;
    int64_t since = 0;
    int64_t pending = 0;
    int64_t penaltyBurnt = 0;
  };
  static Hold hold();
  // Ends a hold: the burnt time is the hold's again (with the penalty burnt since), and the next burn
  // step counts what it would have counted when the hold began. Returns the time held (ms).
  static int64_t giveBack(const Hold& h);
  // Sets the limit of the board under way (ms), for a series that keeps a limit of its own.
  static int32_t setLimit(int64_t ms);
  // Sets the candle burning again for the next board of a series, its time, limit, flame and
  // pauses as they stand. Always 0.
  static int32_t carryOn();
  // Adds penalty seconds, burnt one a step from the next one on. Always 0.
  static int32_t charge(int32_t seconds);
  // The select screen's toggle: non-zero keeps the candle from burning. Always 0.
  static int32_t setRelaxed(int32_t relaxed);

  // The burnt time as "hh:mm:ss".
  static std::string getTime();

  // The limit start(extra) gives under the current gameMode, in seconds.
  static int32_t limitSeconds(int32_t extra);
  // Shown height of the burning part, 0..404, for the current time (without full).
  static int32_t burnHeight();
};
