// The steps' frames on the quest map: clicks launch boards through the fade, outcomes move the
// campaign, story steps play their phases and hand over to the next board.
#include "tests/queststeps/queststeps_fixture.h"

namespace queststeps {
namespace {

using StepsTest = QuestStepsTest;
namespace T = platform::test;

constexpr float kMap = 300.0f;   // a design point on the map, on no button
constexpr float kStartX = 680.0f, kStartY = 395.0f;
constexpr float kExitX = 680.0f, kExitY = 440.0f;

TEST_F(StepsTest, BoardStepClickLaunchesItsBoardAndAWinMovesTheSignToTheNextStep) {
  campaign.questLevel = 5;
  q.curLine = 6;
  Click(kMap, kMap);
  Frames(1);
  EXPECT_EQ(q.questFade, 0.001f);
  EXPECT_EQ(q.curLine, 6);
  Frames(47);
  EXPECT_TRUE(calls.empty());
  Frames(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].layout, CampaignStepAt(5).layout);
  EXPECT_EQ(calls[0].mode, 1);
  EXPECT_EQ(campaign.questLevel, 6);
  EXPECT_EQ(q.curLine, 7);
  EXPECT_EQ(campaign.failed, 0);
  EXPECT_EQ(board.gameCleared, 0);
  EXPECT_EQ(Sign::st.destX, 526);   // the memory step's spot
  EXPECT_EQ(Sign::st.destY, 355);
  EXPECT_EQ(q.questScreenState, -1);
}

TEST_F(StepsTest, LostBoardKeepsTheStepWithTheRetryLineAndOneClickRelaunches) {
  campaign.questLevel = 29;
  q.curLine = 30;
  clearBoard = false;
  Click(kMap, kMap);
  Frames(49);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mode, 8);
  EXPECT_EQ(campaign.questLevel, 29);
  EXPECT_EQ(q.curLine, 30);
  EXPECT_EQ(campaign.failed, 1);
  EXPECT_EQ(QuestLineText(q), sMsg[104]);
  q.questFade = 0.0f;   // the map's fade-in has run
  q.questScreenState = 1;
  Click(kMap, kMap);
  Frames(49);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(StepsTest, DuringTheFadeOnlyExitActsAndItClosesTheMapBeforeTheBoard) {
  campaign.questLevel = 8;
  q.curLine = 9;
  Click(kMap, kMap);
  Frames(10);
  Click(kStartX, kStartY);   // a dialogue click while fading: ignored
  Frames(1);
  EXPECT_EQ(q.curLine, 9);
  EXPECT_EQ(q.exitQuest, 0);
  Click(kExitX, kExitY);
  Frames(1);
  EXPECT_EQ(q.exitQuest, 1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(StepsTest, StepOneStartLaunchesAtOnceWhileADialogueClickTypesLineTwo) {
  campaign.questLevel = 1;
  q.curLine = 1;
  Click(kMap, kMap);
  Frames(1);
  EXPECT_EQ(q.curLine, 2);
  EXPECT_EQ(q.questFade, 0.0f);

  q.curLine = 1;
  Click(kStartX, kStartY);
  Frames(1);
  EXPECT_EQ(q.curLine, 2);
  EXPECT_EQ(q.questFade, 0.001f);
  Frames(48);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(campaign.questLevel, 2);
  EXPECT_EQ(q.curLine, 3);   // the win line is the launch line + 1
}

TEST_F(StepsTest, AStoredLineAheadLaunchesWithTheNextLine) {
  campaign.questLevel = 10;
  q.curLine = 15;
  Click(kMap, kMap);
  Frames(1);
  EXPECT_EQ(q.curLine, 12);
  EXPECT_EQ(q.questFade, 0.001f);
}

TEST_F(StepsTest, FoundStepWipesInSpeaksWipesOutRevealsThePathAndAdvances) {
  campaign.questLevel = 7;
  q.curLine = 0;
  q.stepPhase = 0;
  Frames(1);
  EXPECT_EQ(q.stepPhase, 1);
  EXPECT_EQ(q.curLine, 8);
  Click(kMap, kMap);   // no effect while the picture wipes in
  Frames(60);
  EXPECT_EQ(q.stepPhase, 1);
  EXPECT_EQ(q.pictureHidden, 0.0f);
  Frames(1);
  EXPECT_EQ(q.stepPhase, 2);
  EXPECT_EQ(q.pictureAlpha, 1.0f);
  Click(kMap, kMap);
  Frames(1);
  EXPECT_EQ(q.stepPhase, 3);
  Frames(60);
  EXPECT_EQ(q.stepPhase, 3);
  Frames(1);
  EXPECT_EQ(q.stepPhase, 4);
  EXPECT_EQ(campaign.questLevel, 7);
  Click(kMap, kMap);
  Frames(1);
  EXPECT_EQ(campaign.questLevel, 8);
  EXPECT_EQ(q.curLine, 9);
  EXPECT_EQ(Sign::st.destX, 499);
  EXPECT_EQ(Sign::st.destY, 357);
  EXPECT_EQ(q.questFade, 0.0f);   // the board waits for the player's click
  EXPECT_EQ(q.clickPending, 0);
}

TEST_F(StepsTest, StartOnAFoundStepLaunchesTheNextBoardAndTheCarriedClickStaysWhereItWasMade) {
  campaign.questLevel = 35;
  q.stepPhase = 4;
  Click(kStartX, kStartY);
  Frames(1);
  EXPECT_EQ(campaign.questLevel, 36);
  EXPECT_EQ(q.curLine, 37);
  EXPECT_EQ(q.questFade, 0.0001f);
  EXPECT_EQ(q.clickPending, 1);
  EXPECT_EQ(Sign::st.destX, 266);
  EXPECT_EQ(Sign::st.destY, 213);
  T::InjectMouseMove(DX(kExitX), DY(kExitY));   // the pointer has moved onto Exit since
  Frames(1);
  EXPECT_EQ(q.exitQuest, 0);
  EXPECT_EQ(q.clickPending, 0);
  Frames(47);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].step, 36);
  EXPECT_EQ(campaign.questLevel, 37);
}

TEST_F(StepsTest, TempleWinLeadsToTheChapterEndWhichGrantsItsRewardsAtOnce) {
  campaign.questLevel = 41;
  q.curLine = 42;
  curPlayer->achUnlocked[7] = 0;
  curPlayer->tileset[3] = 0;
  Click(kStartX, kStartY);   // Start is a plain launch click on a temple
  Frames(49);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].layout, "0007-cup.lay");
  EXPECT_EQ(calls[0].mode, MODE_SEARCH);
  EXPECT_EQ(campaign.questLevel, 42);
  EXPECT_EQ(q.curLine, 43);
  EXPECT_EQ(q.stepPhase, 0);
  EXPECT_EQ(board.gameCleared, 0);
  q.questScreenState = 1;
  Frames(1);
  EXPECT_EQ(curPlayer->achUnlocked[7], 1);
  EXPECT_EQ(curPlayer->tileset[3], 1);
  EXPECT_EQ(play.curTile, 3);
}

TEST_F(StepsTest, ChapterEndVisitsTheTrophyRoomThenRevealsAndMovesOn) {
  campaign.questLevel = 28;
  q.curLine = 0;
  curPlayer->achUnlocked[4] = 2;   // already shown: not announced again
  Frames(1);
  EXPECT_EQ(q.curLine, 29);
  EXPECT_EQ(curPlayer->achUnlocked[4], 2);
  EXPECT_EQ(play.curTile, 2);
  Click(kMap, kMap);
  Frames(1);
  EXPECT_EQ(q.stepPhase, 1);
  session.key(session.frames() + 20, platform::KEY_ESCAPE);
  Frames(1);   // the trophy room runs inside this frame
  EXPECT_EQ(q.stepPhase, 2);
  EXPECT_EQ(q.typedPos, 0);
  Frames(25);
  EXPECT_EQ(q.pieceAlpha, 1.0f);
  Click(kMap, kMap);
  Frames(1);
  EXPECT_EQ(campaign.questLevel, 29);
  EXPECT_EQ(q.curLine, 30);
  EXPECT_EQ(Sign::st.destX, 137);
  EXPECT_EQ(Sign::st.destY, 239);
  EXPECT_EQ(q.questFade, 0.0f);
}

TEST_F(StepsTest, StartOnAChapterEndSkipsTheTrophyRoomAndPlaysTheNextChapterWithItsTileSet) {
  campaign.questLevel = 56;
  q.curLine = 57;
  q.typedPos = 17;
  Click(kStartX, kStartY);
  Frames(1);
  EXPECT_GE(q.typedPos, 17);   // the next line types on from where this one stood
  EXPECT_EQ(campaign.questLevel, 57);
  EXPECT_EQ(q.curLine, 58);
  EXPECT_EQ(q.questFade, 0.0001f);
  EXPECT_EQ(play.curTile, 4);
  EXPECT_EQ(curPlayer->achUnlocked[6], 1);
  Frames(48);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].step, 57);
  EXPECT_EQ(calls[0].mode, 1);
}

TEST_F(StepsTest, WinningTheLastTempleLeadsToStepSeventy) {
  campaign.questLevel = 69;
  q.curLine = 60;
  Frames(1);
  EXPECT_EQ(q.curLine, 70);
  Click(kMap, kMap);
  Frames(1);
  EXPECT_EQ(q.stepPhase, 1);
  EXPECT_EQ(q.questFade, 0.0001f);
  board.gameCleared = 1;   // a flag left over during the fade is no win
  Frames(1);
  EXPECT_EQ(campaign.questLevel, 69);
  EXPECT_EQ(q.stepPhase, 1);
  Frames(47);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].layout, "0003-fish.lay");
  EXPECT_EQ(campaign.questLevel, 70);
  EXPECT_EQ(q.stepPhase, 2);
  EXPECT_EQ(q.pictureHidden, 239.0f);
  EXPECT_EQ(q.pictureAlpha, 0.0f);
}

TEST_F(StepsTest, LosingTheLastTempleWaitsOnItAgain) {
  campaign.questLevel = 69;
  q.curLine = 70;
  clearBoard = false;
  Click(kMap, kMap);
  Frames(49);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(campaign.questLevel, 69);
  EXPECT_EQ(q.stepPhase, 0);
  EXPECT_EQ(campaign.failed, 1);
}

TEST_F(StepsTest, MemoryStepLaunchesOnAClickAndATimeOutPutsTheSignBackOnItsPlace) {
  campaign.questLevel = 20;
  q.curLine = 21;
  board.timeOut = 1;
  Frames(1);
  EXPECT_EQ(board.timeOut, 0);
  EXPECT_EQ(Sign::st.destX, 292);
  EXPECT_EQ(Sign::st.destY, 283);
  Click(kStartX, kStartY);   // no Start rule: a dialogue click
  Frames(1);
  EXPECT_EQ(q.questFade, 0.001f);
  EXPECT_EQ(q.curLine, 21);
  Click(kExitX, kExitY);
  Frames(1);
  EXPECT_EQ(q.exitQuest, 1);
}

TEST_F(StepsTest, AMemoryGameEndedByAQuitRequestKeepsTheStepAndClosesTheMap) {
  campaign.questLevel = 6;
  q.curLine = 7;
  Click(kMap, kMap);
  Frames(1);
  session.quit(session.frames() + 30);   // inside the memory game
  Frames(48);
  EXPECT_EQ(q.exitQuest, 1);
  EXPECT_EQ(campaign.questLevel, 6);
  EXPECT_EQ(campaign.failed, 1);
  EXPECT_EQ(q.questScreenState, -1);
}

}  // namespace
}  // namespace queststeps
