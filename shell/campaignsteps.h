// The campaign's 71 steps, one row each: what the step is, the game it plays (layout, rule set,
// background and candle), where the sign stands for it and which path lights on the map, the info
// panel's caption, and the memory game, picture or trophy of a story step. The start tables, the
// quest map, its steps and the boards they launch all read this one table, through the row of a step
// or the queries below.
#pragma once
#include <cstdint>
#include <vector>

#include "shell/player.h"
#include "shell/tables.h"

// Kinds of campaign step.
enum QuestStepKind : int32_t {
  QUEST_OPENING = 0,
  QUEST_BOARD,
  QUEST_MEMORY,
  QUEST_FOUND,
  QUEST_TEMPLE,
  QUEST_CHAPTER_END,
  QUEST_LAST_TEMPLE,
  QUEST_FINAL
};

// The step a new or restarted campaign begins at: the opening, the table's first row.
constexpr int32_t QUEST_START = 0;
// The step a profile keeps once the final step is won: past the table, so it reads as a finished
// campaign (the map asks whether to play it again).
constexpr int32_t QUEST_FINISHED = 999;

// A rectangle of the path overlay (image pixels); it is drawn at its own corner + (117, 84).
struct QuestRect {
  int16_t sx, sy, w, h;
};

// A place on the map, in design pixels.
struct QuestSpot {
  int32_t x, y;
};

struct CampaignStep {
  QuestStepKind kind = QUEST_BOARD;
  const char* layout = "";          // board and temple steps: the layout under "data/layouts/"
  int32_t mode = 0;                 // the rule bit of the game a board or temple step plays
  int32_t caption = 0;              // the message naming the step's game on the info panel
  QuestSpot spot{0, 0};             // where the sign stands for the step; the opening's: where it
                                    // waits, hidden, until the opening sends it to the first board
  std::vector<QuestRect> path;      // lit while the step runs, in drawing order
  std::vector<QuestRect> mapPath;   // lit while the map opens on the step (fade-in, the lady's entrance)
  QuestRect reveal{0, 0, 0, 0};     // opening, found and chapter-end steps: the next stretch, faded in
  // The picture under "data/bgs/" behind the game of the step: one for each half chapter, from its
  // first board to its memory game or temple; "" for found steps and chapter ends, which close a half.
  const char* background = "";
  int32_t candleSecondsLess = 0;    // board steps: seconds the candle burns short of its rule set's
  int32_t memoryType = 0;           // memory steps: the game's board type 1..5
  const char* picture = "";         // found and final steps: the picture under "data/gui/"
  Trophy trophy = TROPHY_FAST_ROW;  // chapter ends: the chapter's trophy and the tile set it opens
  int32_t tileSet = 0;
};

// The row of step level 0..70; any other level (a damaged profile, a finished campaign) reads as a
// board step with no layout, rule set, caption, spot, path or background.
const CampaignStep& CampaignStepAt(int32_t level);

QuestStepKind QuestKindOf(int32_t level);

// True for the steps of the table, 0..70.
bool IsCampaignStep(int32_t level);

// The row whose scenery the map and the boards show at level: its own inside the table, the final
// step's past it (a finished campaign shows the whole path, the last background and picture), and
// the empty outside row below it.
const CampaignStep& CampaignSceneryAt(int32_t level);

// The board steps of the campaign (the info panel's "/50").
int32_t CampaignBoardCount();
// The number of the board reached at level (the info panel's "Board NN"): the board steps up to and
// including it, all of them past the table, 0 before the first.
int32_t BoardNumberAt(int32_t level);

// The message naming the step on the info panel: "Treasure hunt" for memory and found steps, the
// temple's name for temples, chapter ends and the final step, else the name of board BoardNumberAt.
int32_t StepTitleAt(int32_t level);

// The tile set in use at level: the one the last chapter end up to level opened, 0 before the first.
int32_t TileSetAt(int32_t level);
