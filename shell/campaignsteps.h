// The campaign's 71 steps, one row each: what the step is, the game it plays (layout and rule set),
// where the sign stands for it and which path lights on the map, the info panel's caption, and the
// memory game, picture or trophy of a story step. The start tables, the quest map and its steps all
// read this one table.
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
  QuestSpot spot{0, 0};             // where the sign stands for the step (steps 1..70)
  std::vector<QuestRect> path;      // lit while the step runs, in drawing order
  QuestRect reveal{0, 0, 0, 0};     // found and chapter-end steps: the next stretch, faded in
  int32_t memoryType = 0;           // memory steps: the game's board type 1..5
  const char* picture = "";         // found steps: the picture under "data/gui/"
  Trophy trophy = TROPHY_FAST_ROW;  // chapter ends: the chapter's trophy and the tile set it opens
  int32_t tileSet = 0;
};

// The row of step level 0..70; any other level (a damaged profile) reads as a board step with no
// layout, rule set, caption, spot or path.
const CampaignStep& CampaignStepAt(int32_t level);

QuestStepKind QuestKindOf(int32_t level);
