// The message box: opening, default and given captions, hover from the last drawing, answers of
// one- and two-button boxes, clicks before the first drawing, closing.
#include "platform/graphics.h"
#include "platform/system.h"
#include "widgets_fixture.h"

namespace widgets {
namespace {

class MsgboxTest : public WidgetTest {
 protected:
  // Moves the pointer, draws the box (hover is taken there) and clicks.
  static void ClickAt(float x, float y) {
    MoveTo(static_cast<int>(x), static_cast<int>(y));
    Msgbox::draw();
    Msgbox::click();
  }
};

// A box left open for a long session (100,000 frames, about 28 minutes) logs a line per frame:
// nothing is kept without the debug setting, and within the cap with it.
TEST_F(MsgboxTest, LongOpenBoxKeepsTheDebugLogBounded) {
  platform::test::SetRunLimit(0);
  for (bool debugSetting : {false, true}) {
    platform::test::KeepDebugLog(debugSetting);
    platform::test::ClearOutputs();
    Msgbox::init("T", "a", "b", "c", 0, "", "");
    MoveTo(10, 10);
    for (int frame = 0; frame < 100000; ++frame) {
      Msgbox::draw();
      Msgbox::click();
      platform::Flip(0);
    }
    EXPECT_EQ(Msgbox::st.done, 0);
    const size_t kept = platform::test::DebugOutput().size();
    if (debugSetting) {
      EXPECT_LE(kept, platform::kDebugKeepLimit);
      EXPECT_NE(platform::test::DebugOutput().find("drawing messagebox!"), std::string::npos);
    } else {
      EXPECT_EQ(kept, 0u);
    }
  }
}

TEST_F(MsgboxTest, OpensWaitingWithDefaultOrGivenCaptions) {
  Msgbox::st.done = 1;
  Msgbox::init("T", "a", "b", "c", 0, "", "");
  EXPECT_EQ(Msgbox::st.state, 1);
  EXPECT_EQ(Msgbox::st.done, 0);
  EXPECT_EQ(Msgbox::st.retval, -1);
  EXPECT_EQ(Msgbox::st.btn1text, "m360");
  EXPECT_EQ(Msgbox::st.btn2text, "m361");
  EXPECT_FLOAT_EQ(Msgbox::st.dx, 146.5f);
  EXPECT_FLOAT_EQ(Msgbox::st.dy, 194.0f);
  Msgbox::init("T", "", "", "", 0, "", "Restart");
  EXPECT_EQ(Msgbox::st.btn1text, "m360");
  EXPECT_EQ(Msgbox::st.btn2text, "Restart");
}

TEST_F(MsgboxTest, TwoButtonBoxAnswersAndStaysOpenForItsCaller) {
  struct Case {
    float x, y;
    int done, retval;
  } cases[] = {
      {282, 357, 1, 1},   // first button (281.5 .. 389.5), left and top edges
      {389, 385, 1, 1},   // right and bottom edges
      {416, 370, 1, 0},   // second button (415.5 .. 523.5)
      {523, 370, 1, 0},
      {400, 370, 0, -1},  // between the buttons
      {300, 356, 0, -1},  // above them
      {300, 386, 0, -1},  // below them
  };
  for (const Case& c : cases) {
    Msgbox::init("T", "", "", "", 0, "", "");
    ClickAt(c.x, c.y);
    EXPECT_EQ(Msgbox::st.done, c.done) << c.x << "," << c.y;
    EXPECT_EQ(Msgbox::st.retval, c.retval) << c.x << "," << c.y;
    EXPECT_EQ(Msgbox::st.state, 1);
  }
}

TEST_F(MsgboxTest, OneButtonBoxClosesItselfAndShowsOkOrItsCaption) {
  struct Case {
    const char* caption;
    const char* shown;
  } cases[] = {{"", "m56"}, {"Restart", "Restart"}};
  for (const Case& c : cases) {
    Msgbox::init("T", "x", "", "", 1, c.caption, "");
    platform::test::ClearDrawLog();
    platform::test::RecordDraws(true);
    MoveTo(347, 385);   // bottom-left corner of the button (346.5 .. 454.5 x 357 .. 385)
    Msgbox::draw();
    std::vector<std::string> texts;
    for (const auto& r : platform::test::DrawLog())
      if (r.op == "text") texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"T", "x", c.shown})) << c.caption;
    Msgbox::click();
    EXPECT_EQ(Msgbox::st.state, 0);
    EXPECT_EQ(Msgbox::st.done, 1);
    EXPECT_EQ(Msgbox::st.retval, 1);

    // An answered box is no longer drawn.
    platform::test::ClearDrawLog();
    Msgbox::draw();
    EXPECT_TRUE(platform::test::DrawLog().empty());
  }
}

TEST_F(MsgboxTest, ClickBeforeTheFirstDrawingAnswersNothing) {
  Msgbox::init("T", "", "", "", 0, "", "");
  ClickAt(300, 370);
  Msgbox::init("U", "", "", "", 0, "", "");   // a new box forgets the old hover
  Msgbox::click();
  EXPECT_EQ(Msgbox::st.done, 0);
  EXPECT_EQ(Msgbox::st.retval, -1);
}

TEST_F(MsgboxTest, EmptyLinesAreSkippedAndTextsCentredOnTheDesignSpace) {
  Msgbox::init("", "", "second", "", 0, "", "");
  platform::test::RecordDraws(true);
  Msgbox::draw();
  std::vector<platform::test::DrawRecord> texts;
  for (const auto& r : platform::test::DrawLog())
    if (r.op == "text") texts.push_back(r);
  ASSERT_EQ(texts.size(), 3u);   // the line and two captions
  EXPECT_EQ(texts[0].text, "second");
  EXPECT_FLOAT_EQ(texts[0].y, 194 + 90);
}

TEST_F(MsgboxTest, FollowsADisplayChangeAndFreeCloses) {
  Msgbox::init("T", "", "", "", 0, "", "");
  Open(1280, 720);   // bars of 160 px, scale 1.2
  Msgbox::draw();
  EXPECT_FLOAT_EQ(Msgbox::st.dx, 160 + 146.5f * 1.2f);
  ClickAt(Msgbox::st.dx + 270 * 1.2f, Msgbox::st.dy + 170 * 1.2f);
  EXPECT_EQ(Msgbox::st.retval, 0);
  Msgbox::free();
  EXPECT_EQ(Msgbox::st.state, 0);
  EXPECT_EQ(Msgbox::st.done, 0);
  EXPECT_FALSE(Msgbox::st.img);
}

}  // namespace
}  // namespace widgets
