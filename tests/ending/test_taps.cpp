// Every clickable place of the story scenes acts on a quick tap: the pointer rests elsewhere for a
// few drawn frames, then moves onto the place and clicks before another frame is drawn. (The other
// clicks of the scenes take the whole screen.)
#include "adventure/intro.h"
#include "adventure/quest.h"
#include "ending_fixture.h"
#include "tests/support/tap.h"

namespace endingtest {
namespace {

using testsupport::TapPlace;
using P = std::pair<int, int>;

TEST_F(SceneTest, EveryPlaceActsOnATapThatArrivesWithItsPointerMove) {
  auto design = [](float x, float y) {
    const harness::Mapping m = harness::VideoMapping();
    return P{harness::DesignX(x, m), harness::DesignY(y, m)};
  };
  bool ended = false, gaveUp = false;
  int tapFrame = -1;
  const std::vector<TapPlace> rows = {
      // The office scene is up 320 frames in (after the caption and the fade-in).
      {"the intro's skip bar", [&] { return flips >= 320; }, [&] { return design(400, 10); },
       [&] { return ended && !gaveUp && flips - tapFrame < 90; }},
  };
  testsupport::Tapper tapper;
  for (const TapPlace& row : rows) {
    SCOPED_TRACE(row.name);
    flips = 0;
    ended = gaveUp = false;
    tapFrame = -1;
    T::InjectMouseMove(600, 500);
    perFlip = [&] {
      tapper.afterFlip();
      if (tapper.tapped() && tapFrame < 0) tapFrame = flips;
      // A scene the tap did not end is left by a quit request.
      if (tapFrame >= 0 && !gaveUp && flips - tapFrame > 120) {
        gaveUp = true;
        T::InjectQuit();
      }
    };
    tapper.arm(row, design(400, 300).first, design(400, 300).second);
    gameIntro();
    ended = true;
    EXPECT_TRUE(tapper.tapped()) << row.name << ": never showed";
    EXPECT_TRUE(tapper.acted()) << row.name << ": the tap did nothing";
    tapper.disarm();
    perFlip = nullptr;
    program.force_gexit = 0;
  }
}

}  // namespace
}  // namespace endingtest
