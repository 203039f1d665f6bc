// End-of-board summaries: the dimming behind them, the shared panel (banner with its outline and
// drop shadow, shadowed text lines, separator rule, total line, OK button with its hover), and the
// win and time-out summaries of a tile board. The panel and the dimming also serve the Search and
// memory screens, each with its own lines.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

struct BoardTally;
struct BoardBooking;
struct RecordsBeaten;

// One shadowed, centred text line at a design row.
struct SummaryLine {
  float row = 0;
  std::string text;
};

// What an end summary shows; drawn top to bottom.
struct EndSummary {
  platform::ImageRef banner;        // baked banner in display pixels, handle top-left
  platform::ImageRef bannerShadow;  // the same text in black
  float bannerRow = 70;             // design row of the banner's top edge
  std::vector<SummaryLine> lines;   // the amounts above the rule
  float ruleRow = 380;              // design row of the separator
  float ruleSpan = 410;             // the separator (400 long) is centred as if this wide: the board
                                    // summaries' 410 stands it 5 units left of the middle
  SummaryLine total;                // the line under the rule
  std::function<void()> beforeOk;   // anything drawn between the total and the OK button
  float lowestRow = 0;              // the design row of the lowest line beforeOk draws (0: none)
};

// An empty end summary under the banner of a won board ("cleared", row 70) or of a board lost on
// time (row 90).
EndSummary EndSummaryFor(bool won);

// Dark area behind a summary.
enum EndDimArea { DIM_FULL = 0, DIM_TIMEOUT = 1 };

// One dimming step: the dark area drawn at the alpha from before the step, then endAlpha raised by
// 0.025 (held at 0.8). Leaves alpha 1 and white. Returns the new endAlpha.
float EndDim(int area);

// Whether the board (or the memory game) has ended and its summary is still fading in (its dark
// area not yet drawn at 0.8): the frame then holds the notice of a failed save (ScreenOpening), so
// its box opens over the summary whole.
bool SummaryOpening();

// Draws the whole panel under the summary alpha 0.2 + endAlpha and sets summaryOkShown and, from
// the pointer, mouseOK. While the board booked could not be saved (BookedBoardNotSaved), a note
// above the OK button says so; else, where its records or profile are not saved while the game runs
// (BookedBoardHeld), the note says which. The note takes the lines it needs to stand inside the
// dark panel, each a step of the summary's lines (40) below the line above, and the OK button moves
// down where the note reaches it.
// Leaves scale (1, 1), white, alpha 1, the alpha blend and sumFont.
void EndSummaryPanel(const EndSummary& s);

// Pieces of the panel, for screens that lay theirs out differently.
void SummaryBanner(const platform::ImageRef& image, const platform::ImageRef& shadow, float row);
void SummaryText(const std::string& text, float row);
// The separator, 400 design units long, centred on the screen as if it were span wide.
void SummaryRule(float row, float span);
// The OK button with its top at a design row (470 unless a note makes it stand lower).
void SummaryOkButton(float row = 470);
// Whether the pointer lies on the summary's OK button as last drawn, now.
bool PointerOnSummaryOk();
// Whether a press now is on the OK of a summary that has been shown: judged where the press lands,
// whatever the last drawing saw.
bool SummaryOkClicked();

// "hh:mm:ss" of a number of seconds (each part at least two digits).
std::string SummaryTime(int32_t secs);

// The steps of a board frame: the cleared board's end (blitz early end, candle stop, dimming,
// fireworks) and the time-out dimming, which draws the particles again over its band and box once it
// is 0.6 dark (a tile board's and the memory game's alike). BoardEndStep returns 1 when a blitz board
// with more boards to follow has just ended.
int BoardEndStep();
void TimeOutDimStep();
// The end summary of a tile board, won or lost on time, with the figures of its booking (BookBoard):
// the score, the time bonus (won only), the pair bonuses, the total, and on a won board its record text.
EndSummary BoardSummary(const BoardBooking& booked);

// The lines of the end summaries, from a board's tally: each amount with the points unit.
std::string ScoreText(int64_t points);
std::string TimeLeftText(const BoardTally& t);   // seconds left "hh:mm:ss", x 5 or x 0, the time part
std::string FastPairsText(const BoardTally& t);
std::string BonusPairsText(const BoardTally& t);
std::string TotalText(int64_t total);

// The words of a won board's new records: the new high score and/or best time message, "" for none.
std::string RecordWords(const RecordsBeaten& beaten);
// The words of what a total and the candle's burnt time beat in the board's record table now.
std::string RecordText(int64_t total);
