// The campaign's steps on the quest map: board, memory, found, temple, chapter-end and last-temple
// steps (QuestStep in quest.h dispatches to them), with the tables that tell each step's rule set,
// lit path, layout, rewards and where the map sign walks next.
#pragma once
#include <cstdint>
#include <vector>

#include "adventure/quest.h"
#include "shell/player.h"

// A rectangle of the path overlay (image pixels); it is drawn at its own corner + (117, 84).
struct QuestRect {
  int16_t sx, sy, w, h;
};

struct QuestSpot {
  int32_t x, y;
};

// Board steps: rule bit (1 Classic, 2 Gold, 8 Addiction, 0x10 FreeCell) and the message index of
// its name; 0 for a step that is not a board step.
int32_t QuestBoardMode(int32_t level);
int32_t QuestBoardCaption(int32_t level);
// The lit path of a board step, in drawing order (empty for other steps).
const std::vector<QuestRect>& QuestBoardPath(int32_t level);
// Where the sign walks after a won board left questLevel at level; false leaves it where it is.
bool QuestSignAfterBoard(int32_t level, QuestSpot& spot);

// Memory steps: the game's board type 1..5 (0 elsewhere), the sign's place, and the lit path.
int32_t QuestMemoryType(int32_t level);
QuestSpot QuestMemorySign(int32_t level);
const std::vector<QuestRect>& QuestMemoryPath(int32_t level);

// Temples 13, 27, 41, 55 and the last temple 69: layout ("" for other steps) and lit path.
const char* QuestTempleLayout(int32_t level);
const std::vector<QuestRect>& QuestTemplePath(int32_t level);

// Found steps 7, 21, 35, 49, 63.
struct QuestFoundInfo {
  int32_t step;
  const char* picture;         // under "data/gui/"
  QuestSpot nextSign;          // the sign's destination for step + 1
  std::vector<QuestRect> path; // lit path while the step runs
  QuestRect stretch;           // the next chapter half's stretch that the last phase fades in
};
const QuestFoundInfo* QuestFound(int32_t level);

// Chapter ends 14, 28, 42, 56: the chapter's trophy and tile set, the sign's next spot, the lit path
// and the next chapter's first stretch.
struct QuestChapterEndInfo {
  int32_t step;
  Trophy trophy;
  int32_t tileSet;
  QuestSpot nextSign;
  std::vector<QuestRect> path;
  QuestRect reveal;
};
const QuestChapterEndInfo* QuestChapterEnd(int32_t level);
// The chapter's rewards: its trophy won (unless already won), its tile set unlocked and current.
void GrantChapterRewards(const QuestChapterEndInfo& info);

// One interactive frame of each step kind (called through QuestStep).
int BoardStepFrame(QuestScreen& q);
int MemoryStepFrame(QuestScreen& q);
int FoundStepFrame(QuestScreen& q);
int TempleStepFrame(QuestScreen& q);
int ChapterEndStepFrame(QuestScreen& q);
int LastTempleStepFrame(QuestScreen& q);
// The final step (70): its picture, lines and the ring puzzle; built with the finale.
int FinalStepFrame(QuestScreen& q);

// A click carried into the next frame (clickPending) is tested where it was made: the step that
// sets clickPending records the pointer here.
void QuestRememberClick();
