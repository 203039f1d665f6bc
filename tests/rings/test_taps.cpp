// Every clickable place of the ring puzzle acts on a quick tap: the pointer rests elsewhere for a few
// drawn frames, then moves onto the place and clicks before another frame is drawn.
#include <gtest/gtest.h>

#include "adventure/finalpuzzle.h"
#include "shell/globals.h"
#include "tests/queststeps/queststeps_fixture.h"
#include "tests/support/tap.h"

namespace {

using testsupport::TapPlace;
using P = std::pair<int, int>;

class RingTapTest : public queststeps::QuestStepsTest {
 protected:
  void SetUp() override {
    QuestStepsTest::SetUp();
    campaign.questLevel = 70;
  }
  testsupport::Tapper tapper;
};

TEST_F(RingTapTest, EveryPlaceActsOnATapThatArrivesWithItsPointerMove) {
  constexpr int kPuzzle = 320;   // the two narrations end on clicks at frames 70 and 300
  int base = 0;
  bool gaveUp = false;
  auto puzzleUp = [&] { return session.frames() >= base + kPuzzle; };
  struct Row {
    TapPlace place;
  };
  const std::vector<Row> rows = {
      {{"the puzzle's quit button", puzzleUp, [] { return P{DX(100), DY(540)}; },
        [&] { return !gaveUp && q.stepPhase == 8 && program.force_gexit == 0; }}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.place.name);
    q.stepPhase = 7;
    base = session.frames();
    gaveUp = false;
    session.clickDesign(base + 70, 300, 300);
    session.clickDesign(base + 300, 300, 300);
    int after = 0;
    hook = [&](const platform::test::FrameInfo&) {
      tapper.afterFlip();
      if (tapper.tapped() && !gaveUp && !tapper.acted() && ++after > 60) {
        gaveUp = true;   // a puzzle the tap did not leave is left by a quit request
        platform::test::InjectQuit();
      }
    };
    tapper.arm(row.place, DX(300), DY(100));
    Frames(1);
    EXPECT_TRUE(tapper.tapped()) << row.place.name << ": never showed";
    EXPECT_TRUE(tapper.acted()) << row.place.name << ": the tap did nothing";
    tapper.disarm();
    hook = nullptr;
    program.force_gexit = 0;
  }
}

}  // namespace
