// The campaign's steps on the quest map: board, memory, found, temple, chapter-end and last-temple
// steps (QuestStep in quest.h dispatches to them). What each step plays, lights and grants is its
// row of the campaign's step table (shell/campaignsteps.h).
#pragma once
#include <cstdint>
#include <vector>

#include "adventure/quest.h"
#include "shell/campaignsteps.h"

// Where the sign walks after a won board left questLevel at level: the map's spot of that step;
// false (the sign left where it is) unless the step before level is a board step.
bool QuestSignAfterBoard(int32_t level, QuestSpot& spot);

// A chapter end's rewards: its trophy won (unless already won), its tile set unlocked and current;
// what it newly gives is saved at once.
void GrantChapterRewards(const CampaignStep& chapterEnd);

// One interactive frame of each step kind (called through QuestStep).
int BoardStepFrame(QuestScreen& q);
int MemoryStepFrame(QuestScreen& q);
int FoundStepFrame(QuestScreen& q);
int TempleStepFrame(QuestScreen& q);
int ChapterEndStepFrame(QuestScreen& q);
int LastTempleStepFrame(QuestScreen& q);
// The final step: its picture, lines and the ring puzzle; built with the finale.
int FinalStepFrame(QuestScreen& q);

// Carries a click into the next frame (clickPending), to be tested where it was made: records the
// pointer with it.
void QuestRememberClick(QuestScreen& q);
