// The campaign's step table: the chapters' order of steps, the rule sets and paths of the boards,
// the sign's walk after a won board, and the story steps' games and rewards.
#include <gtest/gtest.h>

#include "adventure/quest.h"
#include "adventure/queststeps.h"

namespace {

// The map's spot of a step (the place the sign is put when the map opens there).
QuestSpot MapSpot(int32_t level) {
  const int32_t saved = campaign.questLevel;
  campaign.questLevel = level;
  Sign::st.destX = Sign::st.destY = -1;
  updateSignPos();
  campaign.questLevel = saved;
  return {Sign::st.destX, Sign::st.destY};
}

// A board step's rule bit and caption; 0 for any other step.
int32_t BoardMode(int32_t level) {
  const CampaignStep& step = CampaignStepAt(level);
  return step.kind == QUEST_BOARD ? step.mode : 0;
}
int32_t BoardCaption(int32_t level) {
  const CampaignStep& step = CampaignStepAt(level);
  return step.kind == QUEST_BOARD ? step.caption : 0;
}

TEST(QuestTables, EveryChapterRunsItsStepsInTheSameOrder) {
  EXPECT_EQ(QuestKindOf(0), QUEST_OPENING);
  for (int32_t s = 1; s <= 68; ++s) {
    QuestStepKind kind = QUEST_BOARD;
    switch (s % 14) {
      case 6: kind = QUEST_MEMORY; break;
      case 7: kind = QUEST_FOUND; break;
      case 13: kind = QUEST_TEMPLE; break;
      case 0: kind = QUEST_CHAPTER_END; break;
      default: break;
    }
    EXPECT_EQ(QuestKindOf(s), kind) << s;
  }
  EXPECT_EQ(QuestKindOf(69), QUEST_LAST_TEMPLE);
  EXPECT_EQ(QuestKindOf(70), QUEST_FINAL);
  EXPECT_EQ(QuestKindOf(71), QUEST_BOARD);
  EXPECT_EQ(QuestKindOf(-1), QUEST_BOARD);
  EXPECT_STREQ(CampaignStepAt(71).layout, "");
}

TEST(QuestTables, BoardStepsTakeTheRuleSetOfTheirChapterHalf) {
  struct Row {
    int32_t step, mode, caption;
  };
  for (const Row& r : {Row{1, 1, 7}, Row{12, 1, 7}, Row{15, 2, 9}, Row{26, 2, 9}, Row{29, 8, 10}, Row{40, 8, 10},
                       Row{43, 0x10, 8}, Row{54, 0x10, 8}, Row{57, 1, 7}, Row{68, 1, 7}, Row{6, 0, 0},
                       Row{7, 0, 0}, Row{13, 0, 0}, Row{14, 0, 0}, Row{69, 0, 0}, Row{0, 0, 0}, Row{-3, 0, 0}}) {
    EXPECT_EQ(BoardMode(r.step), r.mode) << r.step;
    EXPECT_EQ(BoardCaption(r.step), r.caption) << r.step;
    if (QuestKindOf(r.step) == QUEST_BOARD) {
      EXPECT_EQ(CampaignStepAt(r.step).path.empty(), r.mode == 0) << r.step;
    }
  }
  // The lit path grows with each chapter half and ends on the river pieces.
  EXPECT_EQ(CampaignStepAt(5).path.size(), 1u);
  EXPECT_EQ(CampaignStepAt(64).path.size(), 6u);
}

TEST(QuestTables, SignAfterEveryWonBoardGoesToTheMapsSpotOfTheNextStep) {
  for (int32_t s = 1; s <= 68; ++s) {
    if (BoardMode(s) == 0) continue;
    QuestSpot spot{};
    ASSERT_TRUE(QuestSignAfterBoard(s + 1, spot)) << s;
    const QuestSpot map = MapSpot(s + 1);
    EXPECT_EQ(spot.x, map.x) << s + 1;
    EXPECT_EQ(spot.y, map.y) << s + 1;
  }
  QuestSpot spot{-1, -1};
  for (int32_t key : {1, 7, 8, 14, 15, 21, 28, 35, 42, 49, 56, 63, 70}) EXPECT_FALSE(QuestSignAfterBoard(key, spot)) << key;
  EXPECT_EQ(spot.x, -1);
}

TEST(QuestTables, StoryStepsSendTheSignWhereTheMapPutsTheNextStep) {
  for (int32_t s : {7, 21, 35, 49, 63, 14, 28, 42, 56}) {
    const QuestSpot next = CampaignStepAt(s + 1).spot;
    const QuestSpot map = MapSpot(s + 1);
    EXPECT_EQ(next.x, map.x) << s;
    EXPECT_EQ(next.y, map.y) << s;
  }
  for (int32_t s : {6, 20, 34, 48, 62}) {
    EXPECT_EQ(CampaignStepAt(s).spot.x, MapSpot(s).x) << s;
    EXPECT_EQ(CampaignStepAt(s).spot.y, MapSpot(s).y) << s;
  }
  EXPECT_NE(QuestKindOf(8), QUEST_FOUND);
  EXPECT_NE(QuestKindOf(13), QUEST_CHAPTER_END);
}

TEST(QuestTables, MemoryTypesTemplesAndChapterRewards) {
  EXPECT_EQ(CampaignStepAt(6).memoryType, 1);
  EXPECT_EQ(CampaignStepAt(62).memoryType, 5);
  EXPECT_EQ(CampaignStepAt(7).memoryType, 0);
  EXPECT_EQ(CampaignStepAt(76).memoryType, 0);
  EXPECT_STREQ(CampaignStepAt(13).layout, "0009-saucer.lay");
  EXPECT_STREQ(CampaignStepAt(55).layout, "0013-droid.lay");
  EXPECT_STREQ(CampaignStepAt(69).layout, "0003-fish.lay");
  EXPECT_STREQ(CampaignStepAt(14).layout, "");
  // Trophies 3, 4, 7, 6 in that order; tile sets 1..4.
  const int32_t trophies[] = {3, 4, 7, 6};
  int i = 0;
  for (int32_t s : {14, 28, 42, 56}) {
    EXPECT_EQ(CampaignStepAt(s).trophy, trophies[i]);
    EXPECT_EQ(CampaignStepAt(s).tileSet, i + 1);
    ++i;
  }
}

}  // namespace
