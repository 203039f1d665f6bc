// The steps' fixed tables against each other and against the map's own sign spots.
#include <gtest/gtest.h>

#include "adventure/quest.h"
#include "adventure/queststeps.h"

namespace {

// The map's spot of a step (the place the sign is put when the map opens there).
QuestSpot MapSpot(int32_t level) {
  const int32_t saved = questLevel;
  questLevel = level;
  Sign::st.destX = Sign::st.destY = -1;
  updateSignPos();
  questLevel = saved;
  return {Sign::st.destX, Sign::st.destY};
}

TEST(QuestTables, BoardStepsTakeTheRuleSetOfTheirChapterHalf) {
  struct Row {
    int32_t step, mode, caption;
  };
  for (const Row& r : {Row{1, 1, 7}, Row{12, 1, 7}, Row{15, 2, 9}, Row{26, 2, 9}, Row{29, 8, 10}, Row{40, 8, 10},
                       Row{43, 0x10, 8}, Row{54, 0x10, 8}, Row{57, 1, 7}, Row{68, 1, 7}, Row{6, 0, 0},
                       Row{7, 0, 0}, Row{13, 0, 0}, Row{14, 0, 0}, Row{69, 0, 0}, Row{0, 0, 0}, Row{-3, 0, 0}}) {
    EXPECT_EQ(QuestBoardMode(r.step), r.mode) << r.step;
    EXPECT_EQ(QuestBoardCaption(r.step), r.caption) << r.step;
    EXPECT_EQ(QuestBoardPath(r.step).empty(), r.mode == 0) << r.step;
  }
  // The lit path grows with each chapter half and ends on the river pieces.
  EXPECT_EQ(QuestBoardPath(5).size(), 1u);
  EXPECT_EQ(QuestBoardPath(64).size(), 6u);
}

TEST(QuestTables, SignAfterEveryWonBoardGoesToTheMapsSpotOfTheNextStep) {
  for (int32_t s = 1; s <= 68; ++s) {
    if (QuestBoardMode(s) == 0) continue;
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
  for (int32_t s : {7, 21, 35, 49, 63}) {
    const QuestFoundInfo* f = QuestFound(s);
    ASSERT_NE(f, nullptr);
    const QuestSpot map = MapSpot(s + 1);
    EXPECT_EQ(f->nextSign.x, map.x) << s;
    EXPECT_EQ(f->nextSign.y, map.y) << s;
    EXPECT_EQ(QuestMemorySign(s - 1).x, MapSpot(s - 1).x);
    EXPECT_EQ(QuestMemorySign(s - 1).y, MapSpot(s - 1).y);
  }
  for (int32_t s : {14, 28, 42, 56}) {
    const QuestChapterEndInfo* c = QuestChapterEnd(s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->nextSign.x, MapSpot(s + 1).x) << s;
    EXPECT_EQ(c->nextSign.y, MapSpot(s + 1).y) << s;
  }
  EXPECT_EQ(QuestFound(8), nullptr);
  EXPECT_EQ(QuestChapterEnd(13), nullptr);
}

TEST(QuestTables, MemoryTypesTemplesAndChapterRewards) {
  EXPECT_EQ(QuestMemoryType(6), 1);
  EXPECT_EQ(QuestMemoryType(62), 5);
  EXPECT_EQ(QuestMemoryType(7), 0);
  EXPECT_EQ(QuestMemoryType(76), 0);
  EXPECT_STREQ(QuestTempleLayout(13), "0009-saucer.lay");
  EXPECT_STREQ(QuestTempleLayout(55), "0013-droid.lay");
  EXPECT_STREQ(QuestTempleLayout(69), "0003-fish.lay");
  EXPECT_STREQ(QuestTempleLayout(14), "");
  // Trophies 3, 4, 7, 6 in that order; tile sets 1..4.
  const int32_t trophies[] = {3, 4, 7, 6};
  int i = 0;
  for (int32_t s : {14, 28, 42, 56}) {
    EXPECT_EQ(QuestChapterEnd(s)->trophy, trophies[i]);
    EXPECT_EQ(QuestChapterEnd(s)->tileSet, i + 1);
    ++i;
  }
}

}  // namespace
