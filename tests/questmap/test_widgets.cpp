// The quest map's widgets one by one: typed speech and its pauses, the prompt arrow, the lady's
// mouth, the sign's pop, pulse and walk, the step tables, the lit path, the panel's hit boxes, the
// trophy button's click area and the yes/no question's answers.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/testhooks.h"
#include "questmap_fixture.h"
#include "shell/assets.h"
#include "ui/msgbox.h"

namespace questtest {
namespace {

using WidgetTest = QuestTest;

TEST_F(WidgetTest, SpeakRevealsWordByWordAndPausesAfterPunctuation) {
  const std::string line = "I'm so close... I shouldn't give up now!";
  T::SetVirtualTime(100000);
  int64_t speakTime = 0;
  int32_t typedPos = 0, typing = 1;
  std::vector<int32_t> stops;
  std::vector<int32_t> waits;   // ms each step waited since the previous
  int32_t lastStep = 0;
  for (int ms = 0; ms < 5000 && typing != 0; ++ms) {
    const int32_t before = typedPos;
    Speak(speakTime, line, typedPos, typing, 0, nullptr);
    if (typedPos != before) {
      stops.push_back(typedPos);
      waits.push_back(platform::MilliSecs() - lastStep);
      lastStep = platform::MilliSecs();
    }
    T::AdvanceVirtualTime(1);
  }
  EXPECT_EQ(stops, (std::vector<int32_t>{4, 7, 16, 18, 28, 33, 36, 40}));
  EXPECT_EQ(typing, 0);
  for (size_t i = 1; i < waits.size(); ++i) EXPECT_EQ(waits[i], i == 3 ? 371 : 71) << "step " << i;
  EXPECT_EQ(Sign::st.maxZoom, 1.2f);
  EXPECT_EQ(Sign::st.minZoom, 0.8f);

  // No blank: the whole line at the first step.
  speakTime = 0;
  typedPos = 0;
  typing = 1;
  Speak(speakTime, "Hello!", typedPos, typing, 0, nullptr);
  EXPECT_EQ(typedPos, 6);
  EXPECT_EQ(typing, 0);
}

TEST_F(WidgetTest, MoreArrowTurnsAndBobsWithinItsLimits) {
  More::reset();
  More::update(0);
  EXPECT_EQ(More::st.triScale, 1.0f);
  More::update(1000);
  EXPECT_EQ(More::st.triScale, -1.0f);
  EXPECT_EQ(More::st.triDir, 1);
  EXPECT_EQ(More::st.triY, 2.0f);
  EXPECT_EQ(More::st.triDir2, -1);
  More::reset();
}

TEST_F(WidgetTest, LadyOpensHerMouthWhenALineStartsAndClosesItAtRest) {
  T::SetVirtualTime(50000);
  int64_t timer = platform::MilliSecs64() - 2000;
  int32_t interval = 0, frame = 0;
  doWoman(1, timer, interval, frame, nullptr, 0, 0);
  EXPECT_EQ(frame, 2);
  EXPECT_GE(interval, 150);
  EXPECT_LE(interval, 200);
  doWoman(0, timer, interval, frame, nullptr, 0, 0);
  EXPECT_EQ(frame, 0);
  // At rest with interval 0 the next call shuts her eyes.
  interval = 0;
  T::AdvanceVirtualTime(10);
  doWoman(0, timer, interval, frame, nullptr, 0, 0);
  EXPECT_EQ(frame, 1);
  EXPECT_GE(interval, 2000);
}

TEST_F(WidgetTest, SignPopsInThenPulsesAndWalksOneUnitAFrame) {
  Sign::st.visible = 1;
  Sign::st.first = 1;
  Sign::st.zoomDir = 1;
  Sign::st.x = 100.0f;
  Sign::st.y = 200.0f;
  Sign::st.destX = 130;
  Sign::st.destY = 190;
  Sign::init();
  std::vector<float> zooms;
  for (int i = 0; i < 30; ++i) {
    Sign::draw();
    zooms.push_back(Sign::st.curZoom);
    if (i < 10) {
      EXPECT_EQ(Sign::st.y, 199.0f - static_cast<float>(i));
    }
  }
  EXPECT_EQ(Sign::st.x, 130.0f);
  EXPECT_EQ(Sign::st.y, 190.0f);
  // Up by 0.1 to 1.5, down to 0.8, then the slow pulse with the ceiling 1.2.
  EXPECT_NEAR(zooms[0], 0.1f, 1e-6);
  EXPECT_EQ(*std::max_element(zooms.begin(), zooms.end()), 1.5f);
  EXPECT_EQ(Sign::st.first, 0);
  EXPECT_EQ(Sign::st.maxZoom, 1.2f);

  // A fraction above the destination snaps to it; a hidden sign does nothing.
  Sign::st.x = 100.5f;
  Sign::st.destX = 100;
  Sign::draw();
  EXPECT_EQ(Sign::st.x, 100.0f);
  Sign::st.visible = 0;
  Sign::st.x = 0.0f;
  Sign::draw();
  EXPECT_EQ(Sign::st.x, 0.0f);
}

TEST_F(WidgetTest, StepTables) {
  struct Row {
    int32_t step;
    int32_t trueLevel;
    const char* background;
    int32_t signX, signY;   // -1: no entry (destination unchanged)
  };
  const Row rows[] = {
      {0, 0, "bkg10.jpg", -1, -1},   {1, 1, "bkg10.jpg", 459, 409},  {6, 5, "bkg10.jpg", 526, 355},
      {7, 5, "", 526, 355},          {8, 6, "bkg03.jpg", 499, 357},  {12, 10, "bkg03.jpg", 408, 357},
      {14, 10, "", 373, 357},        {27, 20, "bkg05.jpg", 139, 287}, {28, 20, "", 139, 287},
      {36, 26, "bkg08.jpg", 266, 213}, {56, 40, "", 498, 171},      {57, 41, "bkg01.jpg", 448, 165},
      {63, 45, "", 350, 139},        {64, 46, "bkg02.jpg", 322, 143}, {68, 50, "bkg02.jpg", 230, 143},
      {69, 50, "bkg02.jpg", 171, 139}, {70, 50, "bkg02.jpg", 171, 139}, {999, 50, "bkg02.jpg", -1, -1},
      {-1, 0, "", -1, -1},
  };
  for (const Row& r : rows) {
    campaign.questLevel = r.step;
    Sign::st.destX = -7;
    Sign::st.destY = -7;
    updateSignPos();
    EXPECT_EQ(BoardNumberAt(r.step), r.trueLevel) << r.step;
    EXPECT_EQ(GetBackground(), r.background) << r.step;
    EXPECT_EQ(Sign::st.destX, r.signX == -1 ? -7 : r.signX) << r.step;
    EXPECT_EQ(Sign::st.destY, r.signY == -1 ? -7 : r.signY) << r.step;
  }
  campaign.questLevel = 0;
}

TEST_F(WidgetTest, LitPathDrawsTheRowsOfEachStep) {
  auto img = platform::LoadImage(program.dataPath + "data/gui/questmap.png");
  ASSERT_TRUE(img);
  struct Row {
    int32_t step;
    size_t pieces;
    float firstX, firstY;   // design place of the first piece
  };
  const Row rows[] = {{1, 0, 0, 0},    {2, 1, 451, 377},  {6, 3, 451, 377},  {13, 1, 353, 316},
                      {15, 2, 285, 302}, {29, 6, 285, 302}, {57, 10, 285, 302}, {999, 2, 285, 302},
                      {-4, 0, 0, 0}};
  for (const Row& r : rows) {
    campaign.questLevel = r.step;
    T::ClearDrawLog();
    T::RecordDraws(true);
    drawQuestMap(img);
    T::RecordDraws(false);
    const auto& log = T::DrawLog();
    EXPECT_EQ(log.size(), r.pieces) << r.step;
    if (!log.empty() && r.pieces > 0) {
      EXPECT_FLOAT_EQ(log[0].x, r.firstX) << r.step;
      EXPECT_FLOAT_EQ(log[0].y, r.firstY) << r.step;
    }
  }
  campaign.questLevel = 0;
}

TEST_F(WidgetTest, ButtonBoxesIncludeTheirEdges) {
  struct Case {
    float x, y;
    int32_t start, exit;
  };
  const Case cases[] = {{605, 374, 1, 0}, {756, 416, 1, 0}, {604, 380, 0, 0}, {680, 418, 0, 0},
                        {605, 420, 0, 1}, {756, 462, 0, 1}, {757, 440, 0, 0}};
  for (const Case& c : cases) {
    MoveTo(c.x, c.y);
    platform::PollSystem();
    EXPECT_EQ(CheckStart(), c.start) << c.x << "," << c.y;
    EXPECT_EQ(CheckExit(), c.exit) << c.x << "," << c.y;
  }
}

// The trophy button takes clicks only once the panel is open, and down to y 80 below its highlight.
TEST_F(WidgetTest, TrophyButtonTakesClicksOnlyWhenReady) {
  MoveTo(700, 75);
  platform::PollSystem();
  EXPECT_EQ(checkTrophy(nullptr, 80), 0);
  MoveTo(700, 81);
  platform::PollSystem();
  EXPECT_EQ(checkTrophy(nullptr, 81), 0);
  // Below the highlight but inside the click area: the trophy room opens (left with Escape).
  MoveTo(700, 75);
  platform::PollSystem();
  perFlip = [] { TapKey(platform::KEY_ESCAPE); };
  EXPECT_EQ(checkTrophy(nullptr, 81), 1);
  EXPECT_GT(flips, 0);
  perFlip = nullptr;

  // A won, unseen trophy starts one sparkle emitter; the next frame draws the particles.
  curPlayer->achUnlocked[3] = 1;
  int32_t state = 0;
  tEmitterRef emitter;
  drawTrophyButton(nullptr, state, emitter, nullptr);
  EXPECT_EQ(state, 1);
  ASSERT_TRUE(emitter);
  const tEmitterRef first = emitter;
  drawTrophyButton(nullptr, state, emitter, nullptr);
  EXPECT_EQ(emitter, first);
}

// The question answers 1 for Yes and 0 for No; a press beside the buttons leaves it open, and a quit
// request answers 0. No answer makes a sound, and the box is closed afterwards.
TEST_F(WidgetTest, QuestionAnswersByItsButtonsWithoutASound) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> presses;   // one after each frame from the first
    bool quit;                                      // a quit request after the second frame
    int32_t answer;
    int frames;
  };
  const Case cases[] = {
      {"Yes", {{335.5f, 370}}, false, 1, 1},
      {"No", {{469.5f, 370}}, false, 0, 1},
      {"between the buttons, above them, then No's far corner", {{402, 370}, {335.5f, 355}, {523.5f, 385}}, false, 0, 3},
      {"a quit request", {}, true, 0, 2},
  };
  auto clicks = [] {
    auto live = T::LiveChannels();
    return std::count_if(live.begin(), live.end(), [](const platform::ChannelRef& c) {
      return c->sample == assets.clickSound->snd && c->state == platform::ChannelState::Playing;
    });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flips = 0;
    program.force_gexit = 0;
    perFlip = [&] {
      if (flips <= static_cast<int>(c.presses.size())) ClickDesign(c.presses[flips - 1].first, c.presses[flips - 1].second);
      if (c.quit && flips == 2) session->quit(flips);
    };
    const auto before = clicks();
    EXPECT_EQ(showmsgbox("a", "b", "c", "d"), c.answer);
    EXPECT_EQ(flips, c.frames);
    EXPECT_EQ(program.force_gexit, c.quit ? 1 : 0);
    EXPECT_EQ(clicks(), before);
    EXPECT_EQ(Msgbox::st.state, 0);
  }
  perFlip = nullptr;
  program.force_gexit = 0;
}

}  // namespace
}  // namespace questtest
