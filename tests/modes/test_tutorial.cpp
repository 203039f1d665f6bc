// The tutorial overlay: which pages show for whom, the runner over a board (pages turned by their
// button, the close box, a quit), the time given back to the candle, and what each page draws.
#include <cmath>

#include "modes_fixture.h"

namespace modes {
namespace {

class TutorialTest : public ModesTest {
 protected:
  // A small board set up as a board starter does, candle lit.
  void StartBoard(int mode) {
    play.gameMode = mode;
    SetBoard({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}});
    MoveList::free();
    InitGame(1, 0);
  }
  // Points the mouse at the middle of the open page's button (or the close box) and clicks once the
  // pointer rested there for a drawn frame. True when it clicked.
  static bool ClickAt(int x, int y) {
    if (platform::MouseX() == x && platform::MouseY() == y) {
      ClickPixel(x, y);
      return true;
    }
    T::InjectMouseMove(x, y);
    return false;
  }
  static bool ClickPageButton() {
    return ClickAt(platform::GraphicsWidth() / 2, static_cast<int>(TTutorial::st.bigDY + 195.0f * bv::video::display.YScale));
  }
  static bool ClickCloseBox() {
    return ClickAt(static_cast<int>(TTutorial::st.bigDX + 455.0f * bv::video::display.XScale),
                   static_cast<int>(TTutorial::st.bigDY + 40.0f * bv::video::display.YScale));
  }
};

TEST_F(TutorialTest, SeenFlagsDecideWhetherAModeShowsAndHowManyStepsItHas) {
  struct Case {
    int mode, flag, before, force;
    int result, maxMsg, after;
  };
  const Case cases[] = {
      {MODE_CLASSIC, 0, 0, 0, 1, 4, 1},
      {MODE_FREECELL, 1, 0, 0, 1, 1, 1},
      {MODE_ADDICTION, 2, 0, 0, 1, 0, 1},
      {MODE_GOLD, 3, 0, 0, 1, 0, 1},
      {MODE_MEMORY, 4, 0, 0, 1, 0, 1},
      {MODE_BLITZ, 5, 0, 0, 1, 0, 1},
      {MODE_SEARCH, 6, 0, 0, 1, 1, 1},
      {MODE_SEARCH | MODE_QUEST, 6, 0, 0, 1, 1, 1},   // a temple shares the arcade's flag
      {MODE_SEARCH, 6, 1, 0, 0, 1, 1},                // seen: nothing shows
      {MODE_SEARCH, 6, 2, 0, 1, 1, 1},                // only exactly 1 counts as seen
      {MODE_SEARCH, 6, 1, 1, 1, 1, 1},                // the pause menu's help forces it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " flag " << c.before << " force " << c.force);
    curPlayer->tutorial.fill(0);
    curPlayer->tutorial[c.flag] = static_cast<uint8_t>(c.before);
    play.gameMode = c.mode;
    TTutorial::st.curMsg = 3;
    EXPECT_EQ(TTutorial::init(0, c.force), c.result);
    EXPECT_EQ(TTutorial::st.curMsg, 0);
    EXPECT_EQ(TTutorial::st.maxMsg, c.maxMsg);
    EXPECT_EQ(curPlayer->tutorial[c.flag], c.after);
    EXPECT_EQ(TTutorial::st.state, SLIDE_HIDDEN);
  }
}

TEST_F(TutorialTest, SearchPagesShowOnceTurnByTheirButtonAndCostTheCandleNothing) {
  StartBoard(MODE_SEARCH);
  curPlayer->tutorial.fill(0);
  Candle::st.time = 12345;
  const int64_t burnt = Candle::st.time;
  const int64_t start = Candle::st.startTime;
  std::vector<int> steps;   // the step at every click on the button
  int slideOutClicks = 0;
  hook = [&](const T::FrameInfo&) {
    if (TTutorial::st.state == SLIDE_OPEN) {
      const int step = TTutorial::st.curMsg;
      if (ClickPageButton()) steps.push_back(step);
    } else if (TTutorial::st.state == SLIDE_OUT && slideOutClicks == 0) {
      ++slideOutClicks;
      ClickPixel(platform::MouseX(), platform::MouseY());   // a press while the dialog leaves
    }
  };
  const int64_t t0 = platform::MilliSecs64();
  EXPECT_EQ(Tutorial(0, 0, assets.gameMusic), 0);
  const int64_t spent = platform::MilliSecs64() - t0;

  EXPECT_EQ(steps, (std::vector<int>{0, 1}));
  EXPECT_EQ(TTutorial::st.curMsg, 1);
  EXPECT_EQ(TTutorial::st.state, SLIDE_HIDDEN);
  EXPECT_EQ(curPlayer->tutorial[6], 1);
  EXPECT_GT(spent, 500);
  EXPECT_EQ(Candle::st.time, burnt);
  EXPECT_EQ(Candle::st.startTime - start, spent);
  EXPECT_EQ(platform::MouseHit(1), 0);
  EXPECT_EQ(program.force_gexit, 0);

  // Seen: the next board of the mode gets no frame and the candle is left alone.
  hook = nullptr;
  const int frames = T::FrameCount();
  EXPECT_EQ(Tutorial(0, 0, assets.gameMusic), 0);
  EXPECT_EQ(T::FrameCount(), frames);
  EXPECT_EQ(Candle::st.startTime - start, spent);
}

TEST_F(TutorialTest, CloseBoxEndsOnTheShownStepAndAQuitLeavesTheDialogUp) {
  StartBoard(MODE_CLASSIC);
  curPlayer->tutorial.fill(0);
  hook = [&](const T::FrameInfo&) {
    if (TTutorial::st.state == SLIDE_OPEN) ClickCloseBox();
  };
  Tutorial(0, 0, assets.gameMusic);
  EXPECT_EQ(TTutorial::st.state, SLIDE_HIDDEN);
  EXPECT_EQ(TTutorial::st.curMsg, 0);
  EXPECT_EQ(program.force_gexit, 0);

  // Forced, as from the pause menu's help; a quit request while it is open ends the runner.
  const int64_t burnt = Candle::st.time;
  hook = [&](const T::FrameInfo&) {
    if (TTutorial::st.state == SLIDE_OPEN) T::InjectQuit();
  };
  Tutorial(0, 1, assets.gameMusic);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_NE(TTutorial::st.state, SLIDE_HIDDEN);
  EXPECT_EQ(Candle::st.time, burnt);
}

TEST_F(TutorialTest, EachPageDrawsItsPicturesCaptionsAndButton) {
  struct Case {
    int mode, step;
    std::vector<float> pictureScales;   // relative to the dialog's scale, in drawing order
    std::vector<int> texts;             // messages in drawing order, the button last
  };
  const std::vector<Case> cases = {
      {MODE_SEARCH, 0, {1, 0.9f, 0.9f}, {181, 182, 69}},
      {MODE_SEARCH, 1, {1}, {183, 184, 70}},
      {MODE_SEARCH | MODE_QUEST, 0, {1, 0.9f, 0.9f}, {181, 182, 69}},
      {MODE_SEARCH, 2, {}, {}},   // outside the mode's steps: nothing
      {MODE_CLASSIC, 3, {1}, {86, 87, 82, 83, 84, 85, 69}},
      {MODE_CLASSIC, 4, {1}, {88, 89, 70}},
      {MODE_FREECELL, 1, {1}, {92, 93, 70}},
      {MODE_GOLD, 7, {1}, {96, 97, 70}},   // one page whatever the step
      {MODE_BLITZ, 0, {1, 1}, {98, 99, 70}},
      {MODE_MEMORY, 0, {1}, {71, 72, 70}},
  };
  const float xs = bv::video::display.XScale;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " step " << c.step);
    play.gameMode = c.mode;
    platform::SetScale(xs, bv::video::display.YScale);
    T::ClearDrawLog();
    T::RecordDraws(true);
    TTutorial::DrawTutorialMessage(c.step, 100.0f, TTutorial::st.tutimg, TTutorial::st.tutFont);
    T::RecordDraws(false);
    std::vector<float> scales;
    std::vector<std::string> texts;
    for (const auto& r : T::DrawLog()) {
      if (r.op == "part") scales.push_back(r.sx / xs);
      if (r.op == "text") texts.push_back(r.text);
    }
    ASSERT_EQ(scales.size(), c.pictureScales.size());
    for (size_t i = 0; i < scales.size(); ++i) EXPECT_FLOAT_EQ(scales[i], c.pictureScales[i]);
    std::vector<std::string> want;
    for (int m : c.texts) want.push_back(Msg(m));
    EXPECT_EQ(texts, want);
  }
  T::ClearDrawLog();
}

TEST_F(TutorialTest, CaptionsCentreOnTheirDesignPointAndTheButtonBandIsInclusive) {
  play.gameMode = MODE_CLASSIC;
  const float y = 100.0f;
  T::ClearDrawLog();
  T::RecordDraws(true);
  TTutorial::DrawTutorialMessage(2, y, TTutorial::st.tutimg, TTutorial::st.tutFont);
  T::RecordDraws(false);
  platform::SetImageFont(TTutorial::st.tutFont);
  float captionX = -1;
  for (const auto& r : T::DrawLog())
    if (r.op == "text" && r.text == Msg(80)) captionX = r.x;
  EXPECT_FLOAT_EQ(captionX, bv::video::display.ScreenLeft + 313.5f * bv::video::display.XScale -
                                static_cast<float>(platform::TextWidth(Msg(80))) / 2.0f);

  // The button's band: its left and bottom edges count, one pixel further does not.
  const std::string label = Msg(69);
  const float left = static_cast<float>(platform::GraphicsWidth() - platform::TextWidth(label)) / 2.0f;
  const int inX = static_cast<int>(std::ceil(left));
  const int bottom = static_cast<int>(y + 203.0f * bv::video::display.YScale);
  platform::SetImageFont(nullptr);
  T::InjectMouseMove(inX, bottom);
  EXPECT_EQ(TTutorial::DrawTutorialMessage(2, y, TTutorial::st.tutimg, TTutorial::st.tutFont), 1);
  T::InjectMouseMove(inX - 1, bottom);
  EXPECT_EQ(TTutorial::DrawTutorialMessage(2, y, TTutorial::st.tutimg, TTutorial::st.tutFont), 0);
  T::InjectMouseMove(platform::GraphicsWidth() / 2, bottom + 1);
  EXPECT_EQ(TTutorial::DrawTutorialMessage(2, y, TTutorial::st.tutimg, TTutorial::st.tutFont), 0);
  T::ClearDrawLog();
}

}  // namespace
}  // namespace modes
