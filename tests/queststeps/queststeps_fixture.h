// Campaign steps run frame by frame on a started program (the built archive): one quest-map visit
// state, the map's sign, and a scripted board in place of real play where only the outcome matters.
#pragma once
#include <string>
#include <vector>

#include "adventure/quest.h"
#include "adventure/questlaunch.h"
#include "adventure/queststeps.h"
#include "adventure/reset.h"
#include "shell/config.h"
#include "tests/modes/modes_fixture.h"

namespace queststeps {

struct BoardCall {
  std::string layout;
  int mode;
  int32_t step;   // questLevel while the board was set up
};

class QuestStepsTest : public modes::ModesTest {
 protected:
  void SetUp() override {
    modes::ModesTest::SetUp();
    q = QuestScreen{};
    q.questScreenState = 1;
    q.questFade = 0.0f;
    q.dialogueHeight = 81.0f;
    q.infoAlpha = 1.0f;
    q.questMusic = Sound::Load("nothing/here.ogg", 3, 1, 0.8f, 1.0f);
    ResetAdventureState();
    Sign::st.visible = 1;
    QuestLaunchHooks::playBoard = [this](const std::string& layout, int mode) {
      calls.push_back({layout, mode, campaign.questLevel});
      board.gameCleared = clearBoard ? 1 : 0;
      return boardResult;
    };
    platform::test::InjectMouseMove(DX(300), DY(300));
  }
  void TearDown() override {
    ResetAdventureState();
    modes::ModesTest::TearDown();
  }

  // Runs n frames of the step in questLevel.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) QuestStep(q, QuestKindOf(campaign.questLevel));
  }
  void Click(float x, float y) { ClickDesign(x, y); }

  QuestScreen q;
  std::vector<BoardCall> calls;
  bool clearBoard = true;
  int boardResult = 0;
};

}  // namespace queststeps
