// The campaign steps' readings of the step table that carry rules of their own (see queststeps.h).
#include "adventure/queststeps.h"

#include "shell/player.h"
#include "shell/tables.h"

bool QuestSignAfterBoard(int32_t level, QuestSpot& spot) {
  if (level < 1 || level >= NUM_QUEST_STEPS || CampaignStepAt(level - 1).kind != QUEST_BOARD) return false;
  spot = CampaignStepAt(level).spot;
  return true;
}

void GrantChapterRewards(const CampaignStep& chapterEnd) {
  if (curPlayer) {
    const bool won = curPlayer->GrantTrophy(chapterEnd.trophy);
    uint8_t& tileSet = curPlayer->tileset[static_cast<size_t>(chapterEnd.tileSet)];
    const bool opened = tileSet != 1;
    tileSet = 1;
    if (won || opened) SaveProgress();
  }
  play.curTile = chapterEnd.tileSet;
}
