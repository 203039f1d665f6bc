// The campaign's step table: the chapters' order of steps, the rule sets and paths of the boards,
// the sign's walk after a won board, the story steps' games and rewards, and what the map, the info
// panel, the boards and the record tables read from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "adventure/quest.h"
#include "adventure/queststeps.h"
#include "shell/config.h"
#include "shell/msgid.h"

namespace {

bool SameRect(const QuestRect& a, const QuestRect& b) { return a.sx == b.sx && a.sy == b.sy && a.w == b.w && a.h == b.h; }

// The rows of the table of one of the kinds, in campaign order.
std::vector<int32_t> StepsOfKind(std::initializer_list<QuestStepKind> kinds) {
  std::vector<int32_t> steps;
  for (int32_t s = 0; IsCampaignStep(s); ++s)
    for (QuestStepKind k : kinds)
      if (QuestKindOf(s) == k) steps.push_back(s);
  return steps;
}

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
  for (int32_t key = 0; key <= NUM_QUEST_STEPS; ++key)
    if (QuestKindOf(key - 1) != QUEST_BOARD || !IsCampaignStep(key - 1)) {
      EXPECT_FALSE(QuestSignAfterBoard(key, spot)) << key;
    }
  EXPECT_EQ(spot.x, -1);
}

TEST(QuestTables, StoryStepsSendTheSignWhereTheMapPutsTheNextStep) {
  for (int32_t s : StepsOfKind({QUEST_FOUND, QUEST_CHAPTER_END})) {
    const QuestSpot next = CampaignStepAt(s + 1).spot;
    const QuestSpot map = MapSpot(s + 1);
    EXPECT_EQ(next.x, map.x) << s;
    EXPECT_EQ(next.y, map.y) << s;
  }
  for (int32_t s : StepsOfKind({QUEST_MEMORY})) {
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
  ASSERT_EQ(StepsOfKind({QUEST_CHAPTER_END}).size(), 4u);
  for (int32_t s : StepsOfKind({QUEST_CHAPTER_END})) {
    EXPECT_EQ(CampaignStepAt(s).trophy, trophies[i]);
    EXPECT_EQ(CampaignStepAt(s).tileSet, i + 1);
    ++i;
  }
}

// The record tables hold every step that plays a game: all but the final step, the table's last row.
TEST(QuestTables, EveryStepThatPlaysAGameHasARecordSlot) {
  for (int32_t s : StepsOfKind({QUEST_BOARD, QUEST_MEMORY, QUEST_TEMPLE, QUEST_LAST_TEMPLE}))
    EXPECT_LT(s, GameConfig::numQuestSteps) << s;
  EXPECT_EQ(QuestKindOf(GameConfig::numQuestSteps), QUEST_FINAL);
  EXPECT_FALSE(IsCampaignStep(GameConfig::numQuestSteps + 1));
}

// Each game has its half chapter's background, the opening and the final step the first and last
// one (read past the table too); found steps and the final step have a picture.
TEST(QuestTables, GamesHaveBackgroundsAndStoryStepsPictures) {
  std::set<std::string> backgrounds;
  for (int32_t s = 0; IsCampaignStep(s); ++s) {
    const CampaignStep& step = CampaignStepAt(s);
    const bool story = step.kind == QUEST_FOUND || step.kind == QUEST_CHAPTER_END;
    EXPECT_EQ(std::string(step.background).empty(), story) << s;
    if (!story) backgrounds.insert(step.background);
    EXPECT_EQ(std::string(step.picture).empty(), step.kind != QUEST_FOUND && step.kind != QUEST_FINAL) << s;
    // A board shares its background with the step before it unless that one closed a half.
    if (s > 0 && !story && QuestKindOf(s - 1) != QUEST_FOUND && QuestKindOf(s - 1) != QUEST_CHAPTER_END) {
      EXPECT_STREQ(step.background, CampaignStepAt(s - 1).background) << s;
    }
  }
  EXPECT_EQ(backgrounds.size(), 10u);
  EXPECT_STREQ(CampaignSceneryAt(QUEST_FINISHED).background, CampaignStepAt(NUM_QUEST_STEPS - 1).background);
  EXPECT_STREQ(CampaignSceneryAt(QUEST_FINISHED).picture, CampaignStepAt(NUM_QUEST_STEPS - 1).picture);
  EXPECT_STREQ(CampaignSceneryAt(-1).background, "");
}

// The info panel counts the boards and names each one; story steps carry the treasure hunt's or the
// temple's title.
TEST(QuestTables, InfoPanelNumbersAndNamesEveryBoard) {
  std::set<int32_t> names;
  for (int32_t s = 0; IsCampaignStep(s); ++s) {
    const int32_t title = StepTitleAt(s);
    switch (QuestKindOf(s)) {
      case QUEST_BOARD:
        EXPECT_EQ(BoardNumberAt(s), BoardNumberAt(s - 1) + 1) << s;
        EXPECT_EQ(title, msg::FirstBoardName + BoardNumberAt(s) - 1) << s;
        names.insert(title);
        break;
      case QUEST_MEMORY:
      case QUEST_FOUND: EXPECT_EQ(title, msg::TreasureHunt) << s; break;
      case QUEST_OPENING: break;
      default: EXPECT_EQ(title, msg::TempleBoard) << s; break;
    }
    if (QuestKindOf(s) != QUEST_BOARD) {
      EXPECT_EQ(BoardNumberAt(s), BoardNumberAt(s - 1)) << s;
    }
  }
  EXPECT_EQ(static_cast<int32_t>(names.size()), CampaignBoardCount());
  EXPECT_EQ(BoardNumberAt(QUEST_FINISHED), CampaignBoardCount());
}

// A map opened on any step after a chapter end uses the tile set that chapter end granted.
TEST(QuestTables, TileSetOfTheMapIsTheLastChapterEndsGrant) {
  const int saved = play.curTile;
  int32_t granted = 0;
  for (int32_t s = QUEST_START; IsCampaignStep(s); ++s) {
    if (QuestKindOf(s) == QUEST_CHAPTER_END) {
      GrantChapterRewards(CampaignStepAt(s));
      granted = play.curTile;
    }
    EXPECT_EQ(TileSetAt(s), granted) << s;
  }
  EXPECT_EQ(TileSetAt(QUEST_FINISHED), granted);
  play.curTile = saved;
}

// The opening lights the first board's stretch, which the map shows again under a found step's
// reveal; the map as it opens lights only pieces the steps themselves light.
TEST(QuestTables, MapPiecesAreTheStepsOwn) {
  const QuestRect opening = CampaignStepAt(QUEST_START).reveal;
  ASSERT_EQ(CampaignStepAt(QUEST_START + 1).path.size(), 1u);
  EXPECT_TRUE(SameRect(opening, CampaignStepAt(QUEST_START + 1).path[0]));
  std::vector<QuestRect> lit;
  for (int32_t s = 0; IsCampaignStep(s); ++s) {
    lit.insert(lit.end(), CampaignStepAt(s).path.begin(), CampaignStepAt(s).path.end());
    if (CampaignStepAt(s).reveal.w > 0) lit.push_back(CampaignStepAt(s).reveal);
  }
  for (int32_t s = 0; IsCampaignStep(s); ++s)
    for (const QuestRect& r : CampaignStepAt(s).mapPath)
      EXPECT_TRUE(std::any_of(lit.begin(), lit.end(), [&](const QuestRect& l) { return SameRect(l, r); }))
          << "step " << s << " piece " << r.sx << "," << r.sy << "," << r.w << "," << r.h;
}

}  // namespace
