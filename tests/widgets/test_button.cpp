// The button state machine: hit square, hover zoom, hint phases, pressed look, disabled and hidden
// buttons, the blink, and the list.
#include "platform/font.h"
#include "platform/image.h"
#include "widgets_fixture.h"

namespace widgets {
namespace {

// Fixture for tests that place a button or two, move the pointer and the virtual clock, and call
// Button::update() once per simulated frame, then read the button's fields or the draw log.
// Nothing advances by itself: zoom and blink move per update call, while the hint and the pressed
// look also need Advance().
class ButtonTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    img = platform::CreateImage(70, 62);
    // Parks the pointer in the bottom left corner, off the buttons, so that no test starts with a
    // hover it did not ask for.
    MoveTo(0, 599);
  }
  // The centre comes from the position plus half the 70 x 62 image: 280 + 35 and 1 + 31. The 23 is
  // the half side, so the square spans x 292 to 338 and y 9 to 55.
  ButtonRef Undo() { return Button::add("Undo", 280, 1, img, 23, 12, 8); }   // hit centre (315, 32)
  platform::ImageRef img;
};

TEST_F(ButtonTest, HitSquareIsInclusiveAndFollowsTheLetterBox) {
  ButtonRef b = Undo();
  for (auto [x, y, over] : {std::tuple{292, 9, 1}, {338, 55, 1}, {291, 32, 0}, {339, 32, 0}, {315, 56, 0}}) {
    EXPECT_EQ(b->isOver(x, y), over) << x << "," << y;
  }
  Open(1280, 720);   // bars of 160 px, scale 1.2: centre (538, 38.4), half side 27.6
  EXPECT_EQ(b->isOver(160 + 378, 38), 1);
  EXPECT_EQ(b->isOver(538 - 27, 11), 1);
  EXPECT_EQ(b->isOver(538 - 28, 38), 0);
}

TEST_F(ButtonTest, ClickFindsTheFirstAddedWhateverItsState) {
  ButtonRef a = Undo();
  // Its centre is x 325, so it spans 302 to 348: x 320 lies in both squares, x 345 in this one
  // alone.
  ButtonRef b = Button::add("Hint", 290, 1, img, 23, 12, 8);   // overlaps a
  EXPECT_EQ(Button::click(320, 32), a);
  a->state = BTN_DISABLED;
  EXPECT_EQ(Button::click(320, 32), a);
  a->state = BTN_HIDDEN;
  EXPECT_EQ(Button::click(320, 32), a);
  EXPECT_EQ(Button::click(345, 32), b);
  EXPECT_EQ(Button::click(700, 500), nullptr);
  // Empties the list only; the references held here keep both buttons alive, so a can still be
  // read below.
  Button::free();
  EXPECT_EQ(Button::click(320, 32), nullptr);
  Button::update();   // nothing listed: nothing drawn, no fault
  EXPECT_EQ(a->state, BTN_HIDDEN);
}

TEST_F(ButtonTest, HoverZoomStepsToExactlyTheLimitsAndFollowsTheScale) {
  ButtonRef b = Undo();
  MoveTo(315, 32);
  Button::update();
  EXPECT_FLOAT_EQ(b->bScaleX, 1.025f);   // 0.025 a frame at scale 1
  // Six steps of 0.025 reach 1.15; the remaining ones check that the zoom stays there. The limit
  // is compared exactly because summed float steps alone could miss it slightly.
  for (int i = 0; i < 9; ++i) Button::update();
  EXPECT_EQ(b->bScaleX, 1.15f);          // capped exactly
  EXPECT_EQ(b->bScaleY, 1.15f);
  MoveTo(600, 400);
  Button::update();
  EXPECT_FLOAT_EQ(b->bScaleX, 1.125f);
  for (int i = 0; i < 9; ++i) Button::update();
  EXPECT_EQ(b->bScaleX, 1.0f);

  Open(1600, 1200);   // scale 2: twice as quick
  MoveTo(630, 64);
  b->bScaleX = b->bScaleY = 1.0f;
  Button::update();
  EXPECT_FLOAT_EQ(b->bScaleX, 1.05f);
  for (int i = 0; i < 3; ++i) Button::update();
  EXPECT_EQ(b->bScaleX, 1.15f);

  b->state = BTN_INACTIVE;   // no hover reaction at all
  b->bScaleX = b->bScaleY = 1.0f;
  Button::update();
  EXPECT_EQ(b->bScaleX, 1.0f);
  EXPECT_EQ(b->mouseOver, 0);
}

// Also across 2^31 and 2^32 ms of the clock, during the rest and during the hint.
TEST_F(ButtonTest, HintShowsAfterHalfASecondAndExpiresAfterFive) {
  ButtonRef b = Undo();
  b->hint = "Undo the last move";
  // With 300 the clock boundary falls inside the 500 ms rest, with 3000 inside the 5000 ms the
  // hint is shown.
  for (int64_t before : {300, 3000}) {
    for (int64_t start : Starts(before)) {
      platform::test::SetVirtualTime(start);
      MoveTo(315, 32);
      Button::update();
      EXPECT_EQ(b->hintState, 1) << start;
      Advance(500);
      Button::update();
      EXPECT_EQ(b->hintState, 1) << start;   // not more than 500 ms yet
      Advance(1);
      Button::update();
      EXPECT_EQ(b->hintState, 2) << start;
      Advance(5000);
      Button::update();
      EXPECT_EQ(b->hintState, 2) << start;
      Advance(1);
      Button::update();
      EXPECT_EQ(b->hintState, 3) << start;
      Advance(10000);
      Button::update();
      EXPECT_EQ(b->hintState, 3) << start;   // an expired hint waits for the pointer to leave
      // Leaving the square resets the phase to 0, which also gives the next start value a fresh
      // hover.
      MoveTo(100, 300);
      Button::update();
      EXPECT_EQ(b->hintState, 0) << start;
    }
  }

  ButtonRef plain = Button::add("Next", 710, 203, img, 23, 4, 2);
  MoveTo(737, 228);
  Advance(2000);
  Button::update();
  EXPECT_EQ(plain->hintState, 0);   // no hint text: no phases
  EXPECT_EQ(plain->mouseOver, 1);
}

TEST_F(ButtonTest, HintIsDrawnCentredUnderTheHitSquare) {
  ButtonRef b = Undo();
  b->hint = "Undo";
  MoveTo(315, 32);
  Button::update();
  // The first update began the rest; 501 ms later the next one both enters the showing phase and
  // draws the text.
  Advance(501);
  platform::test::RecordDraws(true);
  Button::update();
  bool drawn = false;
  for (const auto& r : platform::test::DrawLog())
    if (r.op == "text" && r.text == "Undo") {
      drawn = true;
      EXPECT_FLOAT_EQ(r.y, 61.0f);
      EXPECT_NEAR(r.x + platform::TextWidth("Undo") / 2.0f, 315.0f, 1.0f);
      EXPECT_FLOAT_EQ(r.alpha, 0.8f);
    }
  EXPECT_TRUE(drawn);
}

TEST_F(ButtonTest, PressedLookIsSmallFor250MsThenZoomsBack) {
  ButtonRef b = Undo();
  b->state = BTN_PRESSED;
  Button::update();
  EXPECT_EQ(b->bScaleX, 0.8f);
  Advance(250);
  Button::update();
  EXPECT_EQ(b->state, BTN_PRESSED);
  EXPECT_EQ(b->bScaleX, 0.8f);
  // The limit is exclusive: 250 ms still counts as pressed, 251 ms does not. The same update that
  // restores the normal state already takes the first zoom step, 0.8 + 0.025.
  Advance(1);
  Button::update();
  EXPECT_EQ(b->state, BTN_NORMAL);
  EXPECT_FLOAT_EQ(b->bScaleX, 0.825f);   // back by the normal step
  for (int i = 0; i < 10; ++i) Button::update();
  EXPECT_EQ(b->bScaleX, 1.0f);
  EXPECT_EQ(b->timer, -1);
}

TEST_F(ButtonTest, BlinkOnlyFromNormalAndEndsWhenCleared) {
  ButtonRef b = Undo();
  // A refused Blink() must leave both the state and the flag untouched.
  for (uint8_t s : {BTN_DISABLED, BTN_PRESSED, BTN_INACTIVE}) {
    b->state = s;
    b->Blink();
    EXPECT_EQ(b->state, s);
    EXPECT_EQ(b->blinking, 0);
  }
  b->state = BTN_NORMAL;
  b->Blink();
  EXPECT_EQ(b->state, BTN_BLINKING);
  for (int i = 0; i < 20; ++i) Button::update();
  EXPECT_EQ(b->blinkDir, -1);            // turned just below 1
  EXPECT_NEAR(b->blinkAlpha, 0.99f, 0.02f);
  for (int i = 0; i < 20; ++i) Button::update();
  EXPECT_EQ(b->blinkDir, 1);             // turned at about 0
  EXPECT_NEAR(b->blinkAlpha, 0.01f, 0.02f);

  // Clearing the flag is the way to end a blink; the state itself returns to normal only in the
  // next update.
  b->blinking = 0;
  platform::test::RecordDraws(true);
  Button::update();
  EXPECT_EQ(b->state, BTN_NORMAL);
  EXPECT_TRUE(platform::test::DrawLog().empty());   // not drawn in the frame it ends
  Button::update();
  EXPECT_FALSE(platform::test::DrawLog().empty());
}

TEST_F(ButtonTest, DisabledIsGreyAndHiddenIsNotDrawn) {
  ButtonRef b = Undo();
  b->state = BTN_DISABLED;
  // A leftover blink flag must not survive on a disabled button: the update clears it.
  b->blinking = 1;
  platform::test::RecordDraws(true);
  Button::update();
  // Stops the test here if nothing was drawn, since the next line indexes the first entry.
  ASSERT_EQ(platform::test::DrawLog().size(), 1u);
  const auto& r = platform::test::DrawLog()[0];
  EXPECT_EQ(r.r, 160);
  EXPECT_FLOAT_EQ(r.alpha, 0.85f);
  EXPECT_EQ(b->blinking, 0);
  b->state = BTN_HIDDEN;
  // Drops the disabled button's draw, which would otherwise make the empty check below fail.
  platform::test::ClearDrawLog();
  Button::update();
  EXPECT_TRUE(platform::test::DrawLog().empty());
}

}  // namespace
}  // namespace widgets
