// Notices: one per left-hand kind, the texts by kind and mode, rise-hold-sink timing, close clicks
// (newest first) and clearing.
#include "platform/font.h"
#include "platform/image.h"
#include "shell/assets.h"
#include "widgets_fixture.h"

namespace widgets {
namespace {

class WarningTest : public WidgetTest {
 protected:
  // The vector comes back by value and its shared pointers keep a notice readable after the list
  // has dropped it, so a test can hold one across the update that removes it.
  static std::vector<std::shared_ptr<Warning>> Notices() { return Warning::st.list->items(); }
  // The close box's centre of a notice in display pixels (design scale 1).
  static std::pair<float, float> CloseBox(const Warning& w) {
    // A left-hand notice has its box centre at x 186 and a trophy at x 771. The y follows the
    // notice as it moves, so a point taken before an update is stale after it.
    return {(w.special ? 590.0f : 5.0f) + 181.0f, w.yPos + 20.0f};
  }
};

TEST_F(WarningTest, OneNoticePerLeftKindAndAnyNumberOfTrophies) {
  Warning::add(WARN_COVERED);
  Warning::add(WARN_COVERED);
  Warning::add(WARN_BLOCKED);
  Warning::add(WARN_NO_MATCH);
  Warning::add(0);
  Warning::add(4);   // trophy kinds only through addSpecial
  Warning::addSpecial(WARN_BONUS_TROPHY);
  Warning::addSpecial(WARN_FAST_TROPHY);
  Warning::addSpecial(WARN_FAST_TROPHY);
  auto n = Notices();
  // Nine calls leave six notices: the second WARN_COVERED, kind 0 and kind 4 are refused, while
  // both WARN_FAST_TROPHY notices stay.
  ASSERT_EQ(n.size(), 6u);
  EXPECT_EQ(n[0]->id, 1);
  EXPECT_EQ(n[1]->id, 2);
  EXPECT_EQ(n[2]->id, 3);
  EXPECT_EQ(n[3]->id, 5);
  EXPECT_EQ(n[3]->special, 1);
  // Each left-hand kind marks itself as taken in its own field, and the three trophies add nothing
  // to the sum.
  EXPECT_EQ(Warning::st.id1 + Warning::st.id2 + Warning::st.id3, 3);
  EXPECT_EQ(n[0]->yPos, 600.0f);   // just out of sight

  Warning::clear();
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(Warning::st.id1, 0);
  Warning::add(WARN_COVERED);   // can be raised again at once
  EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(WarningTest, TextsByKindAndTheArcadeAddictionWording) {
  struct Case {
    int kind, mode;
    const char *title, *t1, *t2;
  } cases[] = {
      {1, MODE_CLASSIC, "m31", "m32", "m33"},  {2, MODE_CLASSIC, "m31", "m34", "m35"},
      {3, MODE_ADDICTION, "m36", "m37", "m38"}, {3, MODE_QUEST | MODE_ADDICTION, "m39", "m40", "m41"},
      {3, MODE_GOLD, "m39", "m40", "m41"},
  };
  for (const Case& c : cases) {
    // Kind 3 comes up three times; without clearing, the later ones would be refused as duplicates
    // and last() would return the old text.
    Warning::clear();
    play.gameMode = c.mode;
    Warning::add(c.kind);
    auto w = Warning::st.list->last();
    EXPECT_EQ(w->title + w->text1 + w->text2, std::string(c.title) + c.t1 + c.t2) << c.kind << " " << c.mode;
  }
  Warning::addSpecial(4);
  EXPECT_EQ(Warning::st.list->last()->text1 + Warning::st.list->last()->text2, "m353m354");
  Warning::addSpecial(5);
  EXPECT_EQ(Warning::st.list->last()->title, "m263");
  EXPECT_EQ(Warning::st.list->last()->text1, "m251");
  EXPECT_EQ(Warning::st.list->last()->text2, "");
}

// Also across 2^31 and 2^32 ms of the clock, while it holds.
TEST_F(WarningTest, RisesHoldsFiveSecondsAndSinksOut) {
  for (int64_t start : Starts(2000)) {
    platform::test::SetVirtualTime(start);
    Warning::add(WARN_COVERED);
    auto w = Notices()[0];
    int updates = 0;
    while (w->yPos > 536.0f && updates < 100) {
      Advance(16);
      Warning::update();
      ++updates;
    }
    // The way up is 64 units at 3 an update: 21 updates reach 537, and the 22nd stops at 536
    // instead of passing it.
    EXPECT_EQ(updates, 22) << start;
    EXPECT_EQ(w->yPos, 536.0f) << start;
    platform::test::SetVirtualTime(w->time + 5000);
    Warning::update();
    EXPECT_EQ(w->yPos, 536.0f) << start;   // exactly 5000 ms: still holding
    // The hold ends strictly after 5000 ms, so one more millisecond starts the descent, again 22
    // updates long.
    Advance(1);
    updates = 0;
    while (!Notices().empty() && updates < 100) {
      Warning::update();
      ++updates;
    }
    EXPECT_EQ(updates, 22) << start;
    EXPECT_EQ(Warning::st.id1, 0) << start;
  }
  Warning::add(WARN_COVERED);
  EXPECT_EQ(Notices().size(), 1u);
}

// Over a score plate a notice rests wholly on screen and clear of the plate, at every display size.
TEST_F(WarningTest, RestsAboveTheScorePlate) {
  for (auto [w, h] : {std::pair{800, 600}, std::pair{1280, 800}, std::pair{1920, 1080}}) {
    Open(w, h);
    assets.placar = platform::CreateImage(540, 44, 1);
    Warning::clear();
    Warning::add(WARN_BLOCKED);
    Warning::addSpecial(WARN_FAST_TROPHY);
    // The clock stands still here, so no hold can run out and the notices stay at rest however
    // many updates follow.
    for (int i = 0; i < 200; ++i) Warning::update();
    // At 800 x 600 the plate top is 557, so the notice's lower edge must lie above 549 and at most
    // at 555, which puts yPos between 485 and 491.
    const float plateTop = static_cast<float>(h) - 43.0f * bv::video::display.YScale;
    for (const auto& n : Notices()) {
      EXPECT_GE(n->yPos, 0.0f) << w;
      EXPECT_LE(n->yPos + 64.0f * bv::video::display.YScale, plateTop - 2.0f * bv::video::display.YScale) << w;
      EXPECT_GT(n->yPos + 64.0f * bv::video::display.YScale, plateTop - 8.0f * bv::video::display.YScale) << w;   // just above it
    }
    assets.placar = nullptr;
  }
}

TEST_F(WarningTest, RemovingANoticeKeepsTheOthersMoving) {
  Warning::add(WARN_COVERED);
  Advance(3000);
  Warning::add(WARN_BLOCKED);
  Warning::update();
  auto n = Notices();
  n[0]->yPos = 600.0f;                // the older one is one step from leaving
  n[0]->time -= 10000;
  const float before = n[1]->yPos;
  Warning::update();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0], n[1]);
  // The newer notice follows the removed one in the list. If the removal made the loop skip an
  // element, it would stay at 597 instead of reaching 594.
  EXPECT_EQ(n[1]->yPos, before - 3.0f);
}

TEST_F(WarningTest, CloseClickSendsAwayOnlyTheNewestUnderThePoint) {
  Warning::add(WARN_COVERED);
  Warning::add(WARN_NO_MATCH);
  for (int i = 0; i < 30; ++i) Warning::update();
  auto n = Notices();
  auto [x, y] = CloseBox(*n[0]);
  const int64_t now = platform::MilliSecs64();
  Warning::click(x, y);
  EXPECT_EQ(n[1]->time, now - 5000);
  EXPECT_EQ(n[0]->time, now);
  // The click sets the time back by exactly 5000 ms, which still counts as holding, so the clock
  // must move on before the notice sinks.
  Advance(1);
  Warning::update();
  EXPECT_GT(n[1]->yPos, 536.0f);   // sinking
  EXPECT_EQ(n[0]->yPos, 536.0f);
  EXPECT_EQ(Warning::st.id3, 1);      // its kind stays taken until it is out

  // Edges of the close box count; one pixel outside does not.
  Warning::click(5 + 176, 536 + 15);
  // The point (181, 551) is a corner of the older notice's box. The newer one has sunk to 539, so
  // its box now begins at y 554 and no longer takes the click.
  EXPECT_EQ(n[0]->time, now - 5000 + 1);
  Warning::clear();
  Warning::add(WARN_BLOCKED);
  for (int i = 0; i < 30; ++i) Warning::update();
  const int32_t t = Notices()[0]->time;
  Warning::click(5 + 187, 536 + 20);
  Warning::click(5 + 181, 536 + 26);
  // A hit would have moved the time back by 5000, so an unchanged time proves that both clicks
  // missed.
  EXPECT_EQ(Notices()[0]->time, t);
}

TEST_F(WarningTest, CloseClickOnARisingNoticeSendsItDownFromThere) {
  Warning::addSpecial(WARN_FAST_TROPHY);
  for (int i = 0; i < 5; ++i) Warning::update();
  auto w = Notices()[0];
  // Five updates of 3 units bring it from 600 to 585; after the click it goes down to 588 without
  // first finishing its rise.
  EXPECT_EQ(w->yPos, 585.0f);
  auto [x, y] = CloseBox(*w);
  Warning::click(x, y);
  Advance(1);
  Warning::update();
  EXPECT_EQ(w->yPos, 588.0f);
}

TEST_F(WarningTest, TrophyLinesAreCentredOnThePanel) {
  Warning::addSpecial(WARN_BONUS_TROPHY);
  platform::test::RecordDraws(true);
  Warning::update();
  bool seen = false;
  for (const auto& r : platform::test::DrawLog()) {
    if (r.op == "text" && r.text == "m251") {
      seen = true;
      // The spare width is split evenly: a text 100 wide is drawn 74 wide, leaving 131 of 205, so
      // it would start at 590 + 65.5.
      EXPECT_NEAR(r.x, 590 + (205 - 0.74f * platform::TextWidth("m251")) / 2, 0.01);
      EXPECT_EQ(r.g, 128);
      EXPECT_FLOAT_EQ(r.sx, 0.74f);
    }
  }
  // Without this flag the test would pass even if the line was never drawn.
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace widgets
