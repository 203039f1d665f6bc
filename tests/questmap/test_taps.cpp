// Every clickable place of the quest map and its restart question acts on a quick tap: the pointer
// rests elsewhere for a few drawn frames, then moves onto the place and clicks before another frame
// is drawn.
#include "adventure/questlaunch.h"
#include "shell/tables.h"
#include "questmap_fixture.h"
#include "tests/support/tap.h"

namespace questtest {
namespace {

using testsupport::TapPlace;
using P = std::pair<int, int>;

class TapTest : public QuestTest {
 protected:
  static P Design(float x, float y) {
    const harness::Mapping m = harness::VideoMapping();
    return {harness::DesignX(x, m), harness::DesignY(y, m)};
  }
  // The map takes clicks: faded in, the lady in place, the panel shown.
  static bool Interactive() {
    if (!ActiveQuestScreen()) return false;
    const QuestScreen& q = Q();
    return q.questScreenState == 1 && q.questFade == 0.0f && q.dialogueHeight == 81.0f && q.infoAlpha >= 1.0f;
  }
  static bool RestartQuestion() { return ActiveQuestScreen() == nullptr || Q().questScreenState == -1; }

  testsupport::Tapper tapper;
};

TEST_F(TapTest, EveryPlaceActsOnATapThatArrivesWithItsPointerMove) {
  bool left = false, gaveUp = false, launched = false;
  QuestLaunchHooks::playBoard = [&](const std::string&, int) {
    launched = true;
    return 0;
  };
  struct Row {
    TapPlace place;
    int quest, line;
  };
  const std::vector<Row> rows = {
      {{"Exit", Interactive, [] { return Design(680, 440); }, [&] { return left; }}, 5, 6},
      {{"the map on a board step", Interactive, [] { return Design(300, 300); }, [&] { return launched; }}, 5, 6},
      {{"the restart question's Yes", RestartQuestion, [] { return Design(335.5f, 370); },
        [] { return curPlayer->curQuest == 0; }},
       999, 5},
      {{"the restart question's No", RestartQuestion, [] { return Design(469.5f, 370); }, [&] { return left; }},
       999, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.place.name);
    curPlayer->curQuest = row.quest;
    curPlayer->curLine = row.line;
    left = gaveUp = launched = false;
    int after = 0;
    TapPlace place = row.place;
    place.acted = [&gaveUp, acted = row.place.acted] { return !gaveUp && acted(); };
    perFlip = [&] {
      tapper.afterFlip();
      // The map is left by Escape once the tap was answered, or long after it.
      if (tapper.tapped() && (tapper.acted() || ++after > 60)) {
        if (!tapper.acted()) gaveUp = true;
        TapKey(platform::KEY_ESCAPE);
      }
    };
    tapper.arm(place, Design(300, 100).first, Design(300, 100).second);
    DoQuest();
    left = true;
    EXPECT_TRUE(tapper.tapped()) << row.place.name << ": never showed";
    EXPECT_TRUE(tapper.acted()) << row.place.name << ": the tap did nothing";
    tapper.disarm();
    perFlip = nullptr;
    program.force_gexit = 0;
    program.Terminated = 0;
  }
}

}  // namespace
}  // namespace questtest
