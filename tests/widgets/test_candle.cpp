// The candle's time arithmetic: limits per rule set and mode, the 500 ms lead, burn steps with
// penalties, nesting pauses, the relaxed toggle, drawing heights and the burn-out.
#include <cmath>

#include "platform/image.h"
#include "app/assets.h"
#include "widgets_fixture.h"

namespace widgets {
namespace {

using platform::test::ClearDrawLog;
using platform::test::DrawLog;
using platform::test::RecordDraws;

class CandleTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Candle::st.image = platform::CreateImage(86, 508);
  }
};

// Body top (design y) of the last candle drawn, from the draw log (the body is the first cut-out).
float LastBodyTop() {
  float y = -1;
  const auto& log = DrawLog();
  for (size_t i = 0; i + 1 < log.size(); ++i)
    if (log[i].op == "part" && log[i + 1].op == "part") y = log[i].y;
  return y;
}

TEST_F(CandleTest, LimitFollowsTheRuleBitsAndTheCampaignStep) {
  struct Case {
    int mode, quest, seconds;
  } cases[] = {
      {MODE_CLASSIC, 0, 420},           {MODE_FREECELL, 0, 420},       {MODE_GOLD, 0, 360},
      {MODE_ADDICTION, 0, 370},         {MODE_SEARCH, 0, 460},         {MODE_BLITZ, 0, 420},
      // The campaign's first Classic chapter (last board 12) keeps the full candle; its last one
      // (first board 57) burns 20 seconds shorter.
      {MODE_MEMORY, 0, 420},            {MODE_QUEST | MODE_CLASSIC, 12, 420},
      {MODE_QUEST | MODE_CLASSIC, 57, 400}, {MODE_QUEST | MODE_GOLD, 40, 360},
      {MODE_QUEST | MODE_SEARCH, 40, 460},
  };
  for (const Case& c : cases) {
    play.gameMode = c.mode;
    campaign.questLevel = c.quest;
    Candle::start(240);
    EXPECT_EQ(Candle::st.totalTime, int64_t{c.seconds} * 1000) << "mode " << c.mode << " step " << c.quest;
  }
}

TEST_F(CandleTest, BurnsFromHalfASecondAfterStartAndFormatsItsTime) {
  Candle::start(240);
  EXPECT_EQ(Candle::st.state, 0);
  Advance(200);
  Candle::update();
  EXPECT_EQ(Candle::st.time, -300);
  EXPECT_EQ(Candle::getTime(), "00:00:00");
  RecordDraws(true);
  Candle::draw(0);
  EXPECT_FLOAT_EQ(LastBodyTop(), 116.0f);   // whole candle while time is negative
  Advance(10300);
  Candle::update();
  EXPECT_EQ(Candle::st.time, 10000);
  EXPECT_EQ(Candle::getTime(), "00:00:10");

  for (auto [ms, text] : {std::pair<int64_t, const char*>{3723000, "01:02:03"}, {360000000, "100:00:00"},
                          {999, "00:00:00"}, {-999, "00:00:00"}}) {
    Candle::st.time = ms;
    EXPECT_EQ(Candle::getTime(), text);
  }
}

TEST_F(CandleTest, PenaltySecondsBurnOnePerStepAndStopAtTheLimit) {
  Candle::start(240);
  Advance(500);
  Candle::update();
  Candle::st.penalty = 3;
  Candle::update();
  EXPECT_EQ(Candle::st.time, 1000);
  EXPECT_EQ(Candle::st.penalty, 2);
  Candle::update();
  Candle::update();
  EXPECT_EQ(Candle::st.time, 3000);
  EXPECT_EQ(Candle::st.penalty, 0);

  Candle::st.time = Candle::st.totalTime - 1500;
  Candle::st.penalty = 4;
  Candle::update();
  Candle::update();
  EXPECT_EQ(Candle::st.time, Candle::st.totalTime);
  Candle::update();
  EXPECT_EQ(Candle::st.time, Candle::st.totalTime);
  EXPECT_EQ(Candle::st.penalty, 1);   // still counting down at the limit
}

// A hold (a screen over the board, such as the tutorial) gives back the time it lasted: the candle
// burns on afterwards from where it stood when the hold began.
TEST_F(CandleTest, AHoldGivesBackTheTimeItHeld) {
  Candle::start(240);
  Advance(1500);
  Candle::update();
  const int64_t burnt = Candle::st.time;
  const Candle::Hold h = Candle::hold();
  Advance(4000);
  EXPECT_EQ(Candle::giveBack(h), 4000);
  EXPECT_EQ(Candle::st.time, burnt);
  Advance(300);
  Candle::update();
  EXPECT_EQ(Candle::st.time, burnt + 300);
}

// Whatever runs inside a hold (pauses opened or closed there, burn steps, another hold), the candle
// afterwards stands where it would if the hold's time had not passed; the penalty seconds burnt in it
// stay burnt. Each sequence starts 1 s into the burn (or, where named, 200 ms into the lead) and ends
// with one burn step.
TEST_F(CandleTest, AHoldComposesWithWhateverRunsInsideIt) {
  enum Op { Wait, Hold, Give, Hold2, Give2, Pause, Resume, Burn, Charge };
  struct Step {
    Op op;
    int64_t ms = 0;   // Wait: how long; Charge: seconds
  };
  struct Case {
    const char* name;
    bool inLead;
    std::vector<Step> steps;
    int64_t burnt;
  } cases[] = {
      {"nothing inside", false, {{Hold}, {Wait, 4000}, {Give}, {Wait, 300}}, 1300},
      {"a pause and its resume inside", false,
       {{Hold}, {Wait, 1000}, {Pause}, {Wait, 2000}, {Resume}, {Wait, 1000}, {Give}, {Wait, 300}}, 1300},
      {"burn steps inside", false, {{Hold}, {Wait, 1000}, {Burn}, {Wait, 1000}, {Burn}, {Give}, {Wait, 300}}, 1300},
      {"a pause begun before, resumed inside", false,
       {{Wait, 200}, {Pause}, {Wait, 500}, {Hold}, {Wait, 1000}, {Resume}, {Burn}, {Wait, 1000}, {Give}, {Wait, 300}},
       1500},
      {"a pause begun inside, resumed after", false,
       {{Hold}, {Wait, 1000}, {Pause}, {Wait, 1000}, {Give}, {Wait, 2000}, {Burn}, {Resume}, {Wait, 300}}, 1300},
      {"paused all through", false,
       {{Wait, 200}, {Pause}, {Hold}, {Wait, 1000}, {Give}, {Wait, 700}, {Resume}, {Wait, 300}}, 1500},
      {"nested pauses across the hold", false,
       {{Pause}, {Hold}, {Pause}, {Wait, 1000}, {Resume}, {Wait, 1000}, {Give}, {Wait, 500}, {Resume}, {Wait, 300}},
       1300},
      {"a hold inside a hold", false,
       {{Hold}, {Wait, 1000}, {Hold2}, {Wait, 1000}, {Burn}, {Give2}, {Wait, 1000}, {Burn}, {Give}, {Wait, 300}}, 1300},
      {"a penalty burnt inside", false, {{Charge, 1}, {Hold}, {Wait, 1000}, {Burn}, {Give}, {Wait, 300}}, 2300},
      {"the lead kept across a hold", true, {{Hold}, {Wait, 1000}, {Burn}, {Give}, {Wait, 300}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Candle::start(240);
    Advance(c.inLead ? 200 : 1500);
    if (!c.inLead) {
      Candle::update();
      ASSERT_EQ(Candle::st.time, 1000);
    }
    Candle::Hold outer, inner;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Wait: Advance(s.ms); break;
        case Hold: outer = Candle::hold(); break;
        case Give: Candle::giveBack(outer); break;
        case Hold2: inner = Candle::hold(); break;
        case Give2: Candle::giveBack(inner); break;
        case Pause: Candle::pause(); break;
        case Resume: Candle::resume(); break;
        case Burn: Candle::update(); break;
        case Charge: Candle::charge(static_cast<int32_t>(s.ms)); break;
      }
    }
    Candle::update();
    EXPECT_EQ(Candle::st.time, c.burnt);
  }
}

TEST_F(CandleTest, NestedPausesHoldTheWholeTimeOnce) {
  Candle::start(240);
  Advance(500);
  Candle::update();
  const int64_t before = Candle::st.time;
  Candle::pause();            // the no-moves box
  Advance(4000);
  Candle::pause();            // a menu over it
  Candle::st.penalty = 2;        // charged while paused: burns after the resume
  Advance(3000);
  Candle::resume();           // menu closes: still held
  EXPECT_EQ(Candle::st.state, 1);
  Advance(3000);
  Candle::update();
  EXPECT_EQ(Candle::st.time, before);
  Candle::resume();           // box answered
  EXPECT_EQ(Candle::st.state, 0);
  Candle::update();
  EXPECT_EQ(Candle::st.time, before + 1000);   // 10 s held, one penalty second
  EXPECT_EQ(TScore::st.idleTime, platform::MilliSecs64());

  Candle::resume();           // an extra resume changes nothing
  Advance(100);
  Candle::update();
  EXPECT_EQ(Candle::st.time, before + 2100);
}

// The clock runs on 64 bits: past 2^31 ms (about 25 days of running) a pause still holds exactly
// its own length, and the idle clock of the Hint blink is moved by it, not cut to 32 bits.
TEST_F(CandleTest, PauseHoldsItsLengthOnAClockPastThirtyTwoBits) {
  for (int64_t base : {int64_t{100000}, (int64_t{1} << 31) + 5000, (int64_t{1} << 33) + 7}) {
    SCOPED_TRACE(base);
    platform::test::SetVirtualTime(base);
    Candle::start(240);
    Advance(1500);
    Candle::update();
    EXPECT_EQ(Candle::st.time, 1000);
    Candle::pause();
    Advance(600000);
    Candle::resume();
    EXPECT_EQ(TScore::st.idleTime, platform::MilliSecs64());
    Advance(250);
    Candle::update();
    EXPECT_EQ(Candle::st.time, 1250);
  }
}

TEST_F(CandleTest, StoppedOrUnstartedCandleIgnoresPauseAndResume) {
  Candle::pause();
  Candle::resume();
  EXPECT_EQ(Candle::st.state, 1);   // reset, never started

  Candle::start(240);
  Advance(2500);
  Candle::update();
  Candle::stop();
  const int64_t frozen = Candle::st.time;
  Candle::pause();
  Candle::resume();
  EXPECT_EQ(Candle::st.state, 1);
  Advance(5000);
  Candle::update();
  EXPECT_EQ(Candle::st.time, frozen);
}

TEST_F(CandleTest, RelaxedCandleDoesNotBurnOnArcadeBoardsOnly) {
  Candle::st.relaxed = 1;
  Candle::start(240);
  Candle::st.penalty = 5;
  Advance(60000);
  Candle::update();
  EXPECT_EQ(Candle::st.time, 0);
  EXPECT_EQ(Candle::st.penalty, 5);

  for (int mode : {MODE_QUEST | MODE_CLASSIC, MODE_BLITZ, MODE_MEMORY}) {
    Candle::st.relaxed = 1;
    play.gameMode = mode;
    Candle::start(240);
    EXPECT_EQ(Candle::st.relaxed, 0) << mode;
  }
  Candle::st.relaxed = 1;
  play.gameMode = MODE_SEARCH;
  Candle::start(240);
  EXPECT_EQ(Candle::st.relaxed, 1);
}

TEST_F(CandleTest, DrawBeforeAnyStartIsAWholeCandle) {
  Candle::st.totalTime = 0;
  Candle::st.time = 0;
  RecordDraws(true);
  Candle::draw(0);
  EXPECT_FLOAT_EQ(LastBodyTop(), 116.0f);
  EXPECT_EQ(board.timeOut, 0);
  EXPECT_EQ(Candle::burnHeight(), 404);
}

TEST_F(CandleTest, HeightFollowsTheTimeLeftAndTheFlameStandsOnTop) {
  Candle::start(240);
  Candle::st.time = Candle::st.totalTime / 4;   // three quarters left: h = 303
  RecordDraws(true);
  ClearDrawLog();
  Candle::draw(0);
  EXPECT_FLOAT_EQ(LastBodyTop(), 520.0f - 303.0f);
  ASSERT_TRUE(Candle::st.emitter);
  EXPECT_FLOAT_EQ(Candle::st.emitter->pos->x, 47.0f);
  EXPECT_FLOAT_EQ(Candle::st.emitter->pos->y, 503.0f - 303.0f);
  ClearDrawLog();
  Candle::draw(1);
  EXPECT_FLOAT_EQ(LastBodyTop(), 116.0f);
}

TEST_F(CandleTest, BurnsOutOnceWithSmokeAndSetsTimeOut) {
  Candle::start(240);
  Candle::st.time = Candle::st.totalTime;
  Candle::draw(0);
  EXPECT_EQ(board.timeOut, 1);
  EXPECT_FALSE(Candle::st.emitter);
  ASSERT_TRUE(Candle::st.emitter2);
  EXPECT_FLOAT_EQ(Candle::st.emitter2->pos->y, 503.0f);
  const tEmitterRef smoke = Candle::st.emitter2;
  Candle::draw(0);
  EXPECT_EQ(Candle::st.emitter2, smoke);   // no second puff

  // A burn-out seen while the candle is drawn whole smokes from the whole candle's top.
  Candle::start(240);
  board.timeOut = 0;
  Candle::st.time = Candle::st.totalTime;
  Candle::draw(1);
  EXPECT_EQ(board.timeOut, 1);
  ASSERT_TRUE(Candle::st.emitter2);
  EXPECT_FLOAT_EQ(Candle::st.emitter2->pos->y, 99.0f);

  // A burnt-out candle cannot be paused or resumed back into burning.
  Candle::pause();
  EXPECT_EQ(Candle::st.state, 0);
}

TEST_F(CandleTest, FlamePointFollowsTheLetterBox) {
  Open(1280, 720);   // bars of 160 px, scale 1.2
  Candle::start(240);
  ASSERT_TRUE(Candle::st.emitter);
  EXPECT_FLOAT_EQ(Candle::st.emitter->pos->x, 160 + 47 * 1.2f);
  EXPECT_FLOAT_EQ(Candle::st.emitter->pos->y, static_cast<float>(static_cast<int>(116 * 1.2f)) - 17 * 1.2f);
}

TEST_F(CandleTest, DisplayChangeCarriesTheLiveFlameOntoTheNewTop) {
  Candle::start(240);
  Advance(600);
  Candle::update();
  Candle::draw(0);
  tParticleSystem::update(16);   // a few flame particles
  const tParticle* live = nullptr;
  for (const auto& p : Candle::st.emitter->particles)
    if (p.life > 0) live = &p;
  ASSERT_NE(live, nullptr);
  const float px = live->pos->x, py = live->pos->y;
  const float oldX = Candle::st.emitter->pos->x, oldY = Candle::st.emitter->pos->y;
  Open(1600, 1200);   // scale 2
  Candle::fixpos();
  const float h = static_cast<float>(Candle::burnHeight());
  EXPECT_FLOAT_EQ(live->pos->x, px + (47 * 2.0f - oldX));
  EXPECT_FLOAT_EQ(live->pos->y, py + ((503 - h) * 2.0f - oldY));
}

}  // namespace
}  // namespace widgets
