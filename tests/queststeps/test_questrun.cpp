// Whole quest-map visits: the map opens at a stored step, a click launches the step's board through
// the black fade, and the outcome is stored in the player's progress.
#include "tests/queststeps/queststeps_fixture.h"

namespace queststeps {
namespace {

class QuestRunTest : public QuestStepsTest {
 protected:
  // Clicks on the map once it is interactive; leaves with Escape 120 frames after the board.
  void ScriptVisit() {
    hook = [this](const platform::test::FrameInfo& f) {
      const QuestScreen* s = ActiveQuestScreen();
      if (!s) return;
      if (!clicked && s->questScreenState == 1 && s->dialogueHeight >= 81.0f) {
        clicked = true;
        session.clickDesign(f.index + 1, 300, 300);
      }
      if (playedAt == 0 && !calls.empty()) playedAt = f.index;
      if (playedAt != 0 && f.index == playedAt + 120) session.key(f.index + 1, platform::KEY_ESCAPE);
    };
  }
  bool clicked = false;
  int playedAt = 0;
};

TEST_F(QuestRunTest, AWonBoardIsStoredAsTheNextStepWithItsLine) {
  curPlayer->curQuest = 12;
  curPlayer->curLine = 13;
  ScriptVisit();
  DoQuest();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].layout, CampaignStepAt(12).layout);
  EXPECT_EQ(calls[0].step, 12);
  EXPECT_EQ(curPlayer->curQuest, 13);
  EXPECT_EQ(curPlayer->curLine, 14);
}

TEST_F(QuestRunTest, ALostTempleKeepsTheStepAndItsLine) {
  curPlayer->curQuest = 27;
  curPlayer->curLine = 28;
  clearBoard = false;
  ScriptVisit();
  DoQuest();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].layout, "0028-bat.lay");
  EXPECT_EQ(curPlayer->curQuest, 27);
  EXPECT_EQ(curPlayer->curLine, 28);
}

TEST_F(QuestRunTest, LeavingFromTheBoardClosesTheMapAfterThatFrame) {
  curPlayer->curQuest = 3;
  curPlayer->curLine = 4;
  clearBoard = false;
  boardResult = 1;
  ScriptVisit();
  DoQuest();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(curPlayer->curQuest, 3);
  EXPECT_EQ(program.Terminated, 0);
}

}  // namespace
}  // namespace queststeps
