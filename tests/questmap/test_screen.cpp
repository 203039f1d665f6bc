// Whole quest map visits: the fade-in, the lady's entrance, the dialogue panel, the opening step with
// its typing, sign and hand-over; resuming at a stored step; Exit, Escape, quit; the restart box.
#include <vector>

#include "adventure/questlaunch.h"
#include "platform/strings.h"
#include "play/game.h"
#include "questmap_fixture.h"
#include "tests/support/stop_frame.h"

using namespace platform;

namespace questtest {
namespace {

using ScreenTest = QuestTest;

// A new campaign, after the intro: 41 fade frames, 48 frames of the lady's entrance, 21 frames of the panel opening,
// the first line typed word by word, the sign popping in, a click on line 0 sending it to step 1,
// and the automatic hand-over once it has arrived and line 1 is said.
TEST_F(ScreenTest, NewCampaignOpensAndHandsOverToStepOne) {
  std::vector<int> states;          // screen state after each flip
  std::vector<float> heights;
  int clickFlip = 0, handOverFlip = 0, firstWordFlip = 0, signShownFlip = 0;
  int32_t firstWordLength = 0;
  perFlip = [&] {
    const QuestScreen& q = Q();
    states.push_back(q.questScreenState);
    heights.push_back(q.dialogueHeight);
    if (firstWordFlip == 0 && q.dialogueHeight == 81.0f && q.typedPos > 0) {
      firstWordFlip = flips;
      firstWordLength = q.typedPos;
    }
    if (signShownFlip == 0 && Sign::st.visible != 0) signShownFlip = flips;
    if (firstWordFlip != 0 && flips == firstWordFlip + 30) Save("questmap_opening_line0.png");
    if (clickFlip == 0 && firstWordFlip != 0 && flips == firstWordFlip + 40) {
      EXPECT_EQ(q.curLine, 0);
      ClickDesign(300, 300);
      clickFlip = flips;
    }
    if (clickFlip != 0 && flips == clickFlip + 1) {
      EXPECT_EQ(q.curLine, 1);
      EXPECT_EQ(Sign::st.visible, 1);
      EXPECT_EQ(Sign::st.destX, 459);
      EXPECT_EQ(Sign::st.destY, 409);
    }
    if (handOverFlip == 0 && campaign.questLevel == 1) {
      handOverFlip = flips;
      Save("questmap_handover.png");
      EXPECT_EQ(q.curLine, 1);
      EXPECT_EQ(static_cast<int>(Sign::st.x), 459);
      EXPECT_FLOAT_EQ(q.pieceAlpha, 1.0f);
      EXPECT_EQ(q.infoAlpha, 0.0f);
      TapKey(platform::KEY_ESCAPE);
    }
  };
  EXPECT_EQ(DoQuest(), 0);
  EXPECT_GT(introFlips, 0);   // the intro ran (and was skipped) before the map

  // Fade-in: 41 frames start in state -1; the lady's entrance takes 48 frames.
  int fadeFrames = 1, ladyFrames = 0;
  while (states[fadeFrames - 1] == -1) ++fadeFrames;
  for (size_t i = fadeFrames - 1; states[i] == 0; ++i) ++ladyFrames;
  EXPECT_EQ(fadeFrames, 41);
  EXPECT_EQ(ladyFrames, 48);
  // The panel opens over 21 interactive frames and is whole in the 22nd, where the line begins.
  const int firstInteractive = fadeFrames + ladyFrames + 1;
  EXPECT_FLOAT_EQ(heights[firstInteractive - 1], 2.0f);
  EXPECT_FLOAT_EQ(heights[firstInteractive + 19], 42.0f);
  EXPECT_FLOAT_EQ(heights[firstInteractive + 20], 81.0f);
  EXPECT_EQ(firstWordFlip, firstInteractive + 21);
  const std::string line0 = sMsg[107];
  EXPECT_EQ(firstWordLength, Instr(line0, " ", 1));
  // The sign stays hidden until line 0 reaches a pause (or the click).
  EXPECT_GT(signShownFlip, firstWordFlip);
  EXPECT_LE(signShownFlip, clickFlip + 1);
  // The sign walks 53 units at one a frame before the hand-over.
  ASSERT_GT(handOverFlip, 0);
  EXPECT_GE(handOverFlip - clickFlip, 53);
  EXPECT_EQ(curPlayer->curQuest, 1);
  EXPECT_EQ(curPlayer->curLine, 1);
  EXPECT_EQ(program.Terminated, 0);
}

// The typewriter: a word only after more than 70 ms, and more than 370 ms after "." or ",".
TEST_F(ScreenTest, OpeningLineRevealsAWordPerStepWithPauses) {
  std::vector<std::pair<int64_t, int32_t>> reveals;   // (virtual ms, typedPos) at each change
  int32_t last = 0;
  perFlip = [&] {
    const QuestScreen& q = Q();
    if (q.dialogueHeight == 81.0f && q.curLine == 0 && q.typedPos != last) {
      last = q.typedPos;
      reveals.emplace_back(T::VirtualTime(), q.typedPos);
      if (q.typedPos >= static_cast<int32_t>(sMsg[107].size())) TapKey(platform::KEY_ESCAPE);
    }
  };
  DoQuest();
  const std::string line = sMsg[107];
  ASSERT_GE(reveals.size(), 2u);
  for (size_t i = 1; i < reveals.size(); ++i) {
    const std::string before = Trim(line.substr(0, reveals[i - 1].second));
    const bool pause = before.back() == '.' || before.back() == ',';
    const int64_t gap = reveals[i].first - reveals[i - 1].first;
    EXPECT_GT(gap, pause ? 370 : 70) << "after " << before;
    EXPECT_LE(gap, pause ? 370 + 34 : 70 + 34) << "after " << before;
    EXPECT_EQ(reveals[i].second, i + 1 < reveals.size() ? Instr(line, " ", reveals[i - 1].second + 1)
                                                        : static_cast<int32_t>(line.size()));
  }
}

// A player who stopped at step 9 on line 10: no visible fade, the sign on its spot at once, and the
// panel shows the board counter; Exit leaves with the progress unchanged.
TEST_F(ScreenTest, ResumesAtTheStoredStepAndExitKeepsIt) {
  curPlayer->curQuest = 9;
  curPlayer->curLine = 10;
  board.gameCleared = 1;   // left over from an arcade board: no campaign result
  std::vector<int> states;
  bool exitClicked = false;
  perFlip = [&] {
    const QuestScreen& q = Q();
    states.push_back(q.questScreenState);
    if (flips == 1) {
      EXPECT_EQ(Sign::st.visible, 1);
      EXPECT_EQ(Sign::st.x, 475.0f);
      EXPECT_EQ(Sign::st.y, 357.0f);
      EXPECT_EQ(play.curTile, 0);
      EXPECT_EQ(board.gameCleared, 0);
    }
    if (!exitClicked && q.dialogueHeight == 81.0f && q.infoAlpha >= 1.0f) {
      EXPECT_EQ(q.curLine, 10);
      Save("questmap_step9.png");
      ClickDesign(680, 440);
      exitClicked = true;
    }
  };
  DoQuest();
  EXPECT_TRUE(exitClicked);
  EXPECT_EQ(states[0], 0);   // one frame of fade-in
  EXPECT_EQ(curPlayer->curQuest, 9);
  EXPECT_EQ(curPlayer->curLine, 10);
}

// Step 14 and beyond select the chapter's tile set.
TEST_F(ScreenTest, TileSetFollowsTheChapterReached) {
  const int32_t cases[][2] = {{13, 0}, {14, 1}, {27, 1}, {28, 2}, {42, 3}, {55, 3}, {56, 4}, {70, 4}};
  for (const auto& c : cases) {
    curPlayer->curQuest = c[0];
    perFlip = [] { TapKey(platform::KEY_ESCAPE); };
    DoQuest();
    EXPECT_EQ(play.curTile, c[1]) << "step " << c[0];
  }
}

// Escape during the fade-in: the frame is finished and written back; a quit request leaves at the
// top of the next frame without writing that frame.
TEST_F(ScreenTest, EscapeInTheFadeInLeavesAfterItsFrameAndAQuitBeforeTheNext) {
  curPlayer->curQuest = 3;
  curPlayer->curLine = 4;
  perFlip = [&] { if (flips == 1) TapKey(platform::KEY_ESCAPE); };
  DoQuest();
  EXPECT_EQ(flips, 1);
  EXPECT_EQ(program.Terminated, 0);
  EXPECT_EQ(curPlayer->curQuest, 3);

  flips = 0;
  perFlip = [&] {
    if (flips == 5) {
      session->quit(flips);
    }
  };
  DoQuest();
  EXPECT_EQ(program.Terminated, 1);
  EXPECT_EQ(flips, 5);   // the quit seen at the next frame top draws nothing more
}

// An Escape (and a click) made during a campaign board, here on its time-out summary, stays with the
// board: the map goes on after it and closes only on Exit.
TEST_F(ScreenTest, EscapeDuringALaunchedBoardDoesNotCloseTheMap) {
  curPlayer->curQuest = 5;
  curPlayer->curLine = 6;
  int boardAt = -1;
  QuestLaunchHooks::playBoard = [&](const std::string&, int) {
    TapKey(platform::KEY_ESCAPE);
    T::InjectMouseButton(1, true);
    T::InjectMouseButton(1, false);
    board.gameCleared = 0;
    board.timeOut = 1;
    boardAt = flips;
    return 0;
  };
  bool exited = false;
  perFlip = [&] {
    const QuestScreen& q = Q();
    if (boardAt < 0 && q.questFade == 0.0f && q.dialogueHeight == 81.0f && q.infoAlpha >= 1.0f && flips % 10 == 0)
      ClickDesign(300, 300);
    // Once the map is interactive again, Exit.
    if (boardAt >= 0 && flips > boardAt + 1 && !exited && q.questScreenState == 1 && q.dialogueHeight == 81.0f &&
        q.infoAlpha >= 1.0f) {
      ClickDesign(680, 440);
      exited = true;
    }
  };
  DoQuest();
  ASSERT_GE(boardAt, 0);
  EXPECT_TRUE(exited) << "the map closed " << flips - boardAt << " frames after the board";
  EXPECT_EQ(program.Terminated, 0);
  EXPECT_EQ(curPlayer->curQuest, 5);
}

// A step's launch fades the map to black, then loads the board's tiles, background and layout: an
// archive gone by then is the stop, its box over the map as last shown before the fade.
TEST_F(ScreenTest, AStopMetInTheLaunchsBlackOpensOverTheMapAsShown) {
  curPlayer->curQuest = 5;
  curPlayer->curLine = 6;
  testsupport::WatchedArchiveCopy archive(*session);
  bool launched = false;
  QuestLaunchHooks::playBoard = [&](const std::string& layout, int mode) {
    launched = true;
    archive.Remove();
    return PlayQuestGame(layout, mode);
  };
  perFlip = [&] {
    const QuestScreen& q = Q();
    if (launched || q.questFade != 0.0f) return;
    archive.NoteShown();
    if (q.dialogueHeight == 81.0f && q.infoAlpha >= 1.0f && flips % 10 == 0) ClickDesign(300, 300);
  };
  EXPECT_TRUE(archive.MeetsTheStop([] { DoQuest(); }));
  QuestLaunchHooks::playBoard = nullptr;
  EXPECT_TRUE(launched);
  archive.ExpectTheScreenShown();
}

// The finished campaign asks first: No leaves without a map frame, Yes starts over at step 0.
TEST_F(ScreenTest, FinishedCampaignAsksToPlayAgain) {
  curPlayer->curQuest = 999;
  curPlayer->curLine = 5;
  perFlip = [&] {
    if (ActiveQuestScreen() && Q().questScreenState != -1) return;
    if (flips == 2) MoveTo(469.5f, 370);   // No
    if (flips == 3) Save("questmap_restart_box.png");
    if (flips == 4) ClickDesign(469.5f, 370);
  };
  DoQuest();
  EXPECT_EQ(curPlayer->curQuest, 999);
  EXPECT_EQ(curPlayer->curLine, 5);
  EXPECT_EQ(flips, 4);

  flips = 0;
  bool inMap = false;
  perFlip = [&] {
    if (flips == 1) MoveTo(335.5f, 370);   // Yes
    if (flips == 2) ClickDesign(335.5f, 370);
    if (flips > 2 && !inMap) {
      inMap = true;
      TapKey(platform::KEY_ESCAPE);
    }
  };
  DoQuest();
  EXPECT_EQ(curPlayer->curQuest, 0);
  EXPECT_EQ(curPlayer->curLine, 0);

  // A damaged record past the last step asks the same; a negative one starts the opening.
  curPlayer->curQuest = 85;
  flips = 0;
  perFlip = [&] {
    if (flips == 1) MoveTo(469.5f, 370);
    if (flips == 2) ClickDesign(469.5f, 370);
  };
  DoQuest();
  EXPECT_EQ(curPlayer->curQuest, 85);
  curPlayer->curQuest = -3;
  curPlayer->curLine = -2;
  perFlip = [] { TapKey(platform::KEY_ESCAPE); };
  DoQuest();
  EXPECT_EQ(curPlayer->curQuest, 0);
  EXPECT_EQ(curPlayer->curLine, 0);
}

}  // namespace
}  // namespace questtest
