// Every clickable place of the level-select screen and its background chooser acts on a quick tap:
// the pointer rests elsewhere for a few drawn frames, then moves onto the place and clicks before
// another frame is drawn.
#include "levelselect_fixture.h"
#include "play/levelselect_draw.h"
#include "tests/support/tap.h"

namespace lstest {
namespace {

using testsupport::TapPlace;
using P = std::pair<int, int>;

// The frame hook drives the tapper while the screen runs, and each row of the test supplies the
// place to tap and the check that it answered.
class TapTest : public SelectTest {
 protected:
  void SetUp() override {
    SelectTest::SetUp();
    session->onFrame([this](const T::FrameInfo&) {
      if (ActiveSelectScreen()) tapper.afterFlip();
      // Counted after afterFlip, so a tap made in this very callback already counts as frame 1.
      if (tapper.tapped()) ++framesAfterTap;
    });
  }
  // Reads the video mapping on each call; the rows wrap their points in lambdas, so the conversion
  // waits until a point is asked for.
  static P Design(double x, double y) {
    const harness::Mapping m = harness::VideoMapping();
    return {harness::DesignX(static_cast<float>(x), m), harness::DesignY(static_cast<float>(y), m)};
  }
  static bool Main() { return ActiveSelectScreen() && ActiveSelectScreen()->stage == STAGE_MAIN; }
  static bool ChooserShown() { return Main() && SelBG::st.state == SelBG::SLIDE_SHOWN; }
  static bool Leaving() { return ActiveSelectScreen() && ActiveSelectScreen()->stage == STAGE_FADEOUT; }

  testsupport::Tapper tapper;
  int framesAfterTap = 0;
};

TEST_F(TapTest, EveryPlaceActsOnATapThatArrivesWithItsPointerMove) {
  // With nine layouts, one lies beyond the first eight, so the next page can start at index 8.
  WriteLayouts(9);
  struct Row {
    TapPlace place;
    bool openChooser;
  };
  const std::vector<Row> rows = {
      {{"Back", Main, [] { return Design(kBack[0], kBack[1]); }, Leaving}, false},
      {{"Play", Main, [] { return Design(kPlay[0], kPlay[1]); }, Leaving}, false},
      {{"the next page", Main, [] { return Design(kNext[0], kNext[1]); },
        [] { return ActiveSelectScreen() && ActiveSelectScreen()->startMap == 8; }},
       false},
      {{"a thumbnail", Main, [] { return Design(96 + 159 + 65, 92 + 65); },
        [] { return ActiveSelectScreen() && ActiveSelectScreen()->startMap == 1; }},
       false},
      {{"the rules cycler", Main, [] { return Design(150, 440); }, [] { return play.curEstilo == 1; }}, false},
      {{"the tile-set cycler", Main, [] { return Design(640, 440); }, [] { return play.curTile == 1; }}, false},
      {{"the relaxed candle", Main, [] { return Design(234, 470); }, [] { return Candle::st.relaxed == 1; }},
       false},
      {{"the background button", Main, [] { return Design(150, 50); },
        [] { return SelBG::st.state != SelBG::SLIDE_HIDDEN; }},
       false},
      {{"a background of the chooser", ChooserShown, [] { return Design(388, 258); },
        [] { return SelBG::st.selBG == 7; }},
       true},
      {{"the chooser's OK", ChooserShown, [] { return Design(391, 322); },
        [] { return SelBG::st.state == SelBG::SLIDE_OUT; }},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.place.name);
    // The cyclers and the candle are checked for the value 1, so a value left by an earlier row
    // would pass as an answer without any tap.
    curPlayer->curBG = 0;
    play.curEstilo = 0;
    play.curTile = 0;
    play.gameMode = MODE_CLASSIC;
    Candle::st.relaxed = 0;
    framesAfterTap = 0;
    steps.clear();
    // Queued ahead of the wait below, so the chooser slides in first; ChooserShown holds only once
    // it is fully shown.
    if (row.openChooser) Then([] { Press(150, 50); });
    // The screen runs until the tap was answered (or long after it), then Escape leaves it.
    bool gaveUp = false;
    // An answered tap short-circuits and leaves gaveUp false; otherwise it turns true at the 31st
    // counted frame.
    WaitUntil([&] { return tapper.acted() || (gaveUp = framesAfterTap > 30); }, [] {});
    TapPlace place = row.place;
    // Once given up, nothing counts as an answer: the Escape that follows could otherwise bring on
    // the fade-out that Leaving looks for, and pass a dead Back or Play.
    place.acted = [&gaveUp, acted = row.place.acted] { return !gaveUp && acted(); };
    tapper.arm(place, Design(400, 590).first, Design(400, 590).second);
    Run(0);
    EXPECT_TRUE(tapper.tapped()) << row.place.name << ": never showed";
    EXPECT_TRUE(tapper.acted()) << row.place.name << ": the tap did nothing";
    // The armed check refers to gaveUp, which ends with this pass of the loop.
    tapper.disarm();
    ResetPlayState();
  }
}

}  // namespace
}  // namespace lstest
