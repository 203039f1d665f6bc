// Steps of the title frame on their own, on a hand-made visit: the flare's life and its sparkles,
// the ripple phase, the trees' sway, the fish's replacement, and the hover and texts of the trophies
// button and the name plate.
#include "frontend/title_steps.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "title_fixture.h"

namespace titletest {
namespace {

// Each test calls single steps of the title frame directly on v and reads the results from v or
// from the draw log. GoogleTest builds the fixture anew for each test, so what one test does to v
// never reaches the next.
class PieceTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    T::SetVirtualTime(10000);
    v.shineImg = platform::LoadImage(program.dataPath + "data/fx/partshine.png", 3);
    v.flareImg = platform::LoadImage(program.dataPath + "data/bgs/flare.jpg", 3);
    v.trophiesImg = platform::LoadImage(program.dataPath + "data/gui/trophies.png", 3);
    v.loginImg = platform::LoadImage(program.dataPath + "data/gui/login.png", 3);
    v.titleSmallFont = platform::LoadImageFont(program.dataPath + "data/fonts/seag.ttf", 14, platform::SMOOTHFONT);
    v.titleBigFont = platform::LoadImageFont(program.dataPath + "data/fonts/seag.ttf", 22, platform::SMOOTHFONT);
    T::RecordDraws(true);
  }
  void TearDown() override {
    // The log lives outside the fixture, so recording is stopped and the records dropped here,
    // before the base class takes down the rest.
    T::RecordDraws(false);
    T::ClearDrawLog();
    TitleTest::TearDown();
  }
  // Draws of image img (any blend) since the log was last cleared.
  static int Draws(const platform::ImageRef& img, int blend = 0) {
    // Matches the image object itself, not its file. Blend 0 serves as "any", so passing
    // LIGHTBLEND counts only the additive draws.
    int n = 0;
    for (const T::DrawRecord& d : T::DrawLog())
      if (d.op == "image" && d.image == img.get() && (blend == 0 || d.blend == blend)) ++n;
    return n;
  }
  TitleVisit v;
};

TEST_F(PieceTest, FlareRisesAndFallsOver2002FramesWithOneSparkleEmitter) {
  v.flareTime = platform::MilliSecs64() + 3000;
  int calls = 0, drawn = 0, sparkleAt = 0, startCall = 0;
  tEmitterRef sparkle;
  for (;;) {
    T::ClearDrawLog();
    TitleFlare(v);
    ++calls;
    if (startCall == 0 && v.flareActive == 1) {
      // Call n runs (n - 1) * 16 ms after the first: call 188 is at 2992 ms, still short of 3000,
      // and call 189 at 3008 ms starts the flare.
      startCall = calls;
      EXPECT_GT(platform::MilliSecs64() - (v.flareTime), 0);
      EXPECT_EQ(Draws(v.flareImg), 0);   // the starting frame draws nothing
    } else if (v.flareActive == 1 || Draws(v.flareImg) == 1) {
      // A frame that draws the flare and clears flareActive in the same call is counted too,
      // because the branch also looks at the log.
      ++drawn;
      EXPECT_EQ(Draws(v.flareImg, platform::LIGHTBLEND), 1);
      if (!sparkle && v.flareSparkle) {
        sparkle = v.flareSparkle;
        sparkleAt = drawn;
      }
    }
    // Leaves before the clock moves on, so the check of the next flareTime below measures from the
    // very time the last call saw.
    if (startCall != 0 && v.flareActive == 0) break;
    // Stops a flare that never ends from hanging the test; a right run needs about 189 + 2002 =
    // 2191 calls.
    ASSERT_LT(calls, 3000);
    T::AdvanceVirtualTime(16);
  }
  EXPECT_EQ(startCall, 189);   // the first call more than 3000 ms on, 16 ms apart
  EXPECT_EQ(drawn, 2002);
  EXPECT_EQ(sparkleAt, 402);
  EXPECT_EQ(v.flareSparkle, sparkle);   // held until the first frame between flares
  EXPECT_EQ(sparkle->timeout, 21000);
  EXPECT_EQ(v.flareAlpha, 0.0f);
  EXPECT_EQ(v.flareDir, 1);
  EXPECT_GE(v.flareTime - platform::MilliSecs64(), 3000);
  EXPECT_LE(v.flareTime - platform::MilliSecs64(), 5000);
  EXPECT_EQ(platform::GetAlpha(), 1.0f);
  // The next flare is at least 3000 ms off, so this call falls between flares and lets the emitter
  // go.
  TitleFlare(v);
  EXPECT_FALSE(v.flareSparkle);
}

TEST_F(PieceTest, RippleSwayAndFishAdvancePerFrame) {
  T::RecordDraws(false);
  v.titleBg = platform::LoadImage(program.dataPath + "data/bgs/titlebg.jpg", 3);
  // The fish must be set up first, since the back scenery step also moves it.
  TitleFishStart(v);
  std::vector<float> phases;
  for (int frame = 1; frame <= 61; ++frame) {
    TitleSceneryBack(v);
    platform::Flip(0);
    phases.push_back(v.ripplePhase);
  }
  // The phase grows by 4.5 a frame: 90 + 60 * 4.5 = 360 at index 59, and the next step, 364.5,
  // wraps to 4.5. These values are exact in a float, so plain equality holds.
  EXPECT_EQ(phases[0], 94.5f);
  EXPECT_EQ(phases[59], 360.0f);   // exactly 360 is drawn as 360
  EXPECT_EQ(phases[60], 4.5f);

  float lowest = 0;
  int turns = 0;
  for (int frame = 1; frame <= 1300; ++frame) {
    // Taken before the call, so that a reversal made inside it adds one to turns.
    const int dir = v.treeSwayDir;
    TitleSceneryFront(v);
    lowest = std::min(lowest, v.treeAngle);
    turns += v.treeSwayDir != dir;
  }
  // The sway turns only once it has passed -2, so the lowest angle lies just beyond it.
  EXPECT_GE(lowest, -2.0035f);
  EXPECT_LT(lowest, -2.0f);
  EXPECT_EQ(turns, 3);   // up at once, down past -2, and back past 0

  // A fish that lands exactly on x 0 stays; one past it is replaced in the same frame.
  v.fishX = v.fishSpeed;
  // The fish swims left by fishSpeed a frame, so starting at x = fishSpeed brings it to exactly 0.
  TitleSceneryBack(v);
  EXPECT_EQ(v.fishX, 0.0f);
  TitleSceneryBack(v);
  EXPECT_GE(v.fishX, 750.0f);
  EXPECT_LE(v.fishX, 900.0f);
  EXPECT_GE(v.fishY, 380.0f);
  EXPECT_LE(v.fishY, 510.0f);
}

struct HoverCase {
  const char* name;
  float x, y;   // pointer, design units
  // Written to SelectPlayer::state and Msgbox::state; 0 means not open.
  int32_t playerDialog, msgbox;
  bool trophies, plate;   // highlighted
};

// PieceTest already brings in testing::Test, so only the parameter interface is added.
class HoverTest : public PieceTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTest, HighlightsOnlyUnderThePointerWithNoDialogOpen) {
  const HoverCase c = GetParam();
  SelectPlayer::state = c.playerDialog;
  Msgbox::state = c.msgbox;
  MoveTo(c.x, c.y);
  v.coverAlpha = 0;
  v.logoAlpha = 0.5f;
  TitleLogoAndTrophies(v);
  TitleNamePlate(v);
  // A highlight is one extra additive draw of the same picture. Both steps share one log, so each
  // row also shows that the other place stays unlit.
  EXPECT_EQ(Draws(v.trophiesImg, platform::LIGHTBLEND), c.trophies ? 1 : 0);
  EXPECT_EQ(Draws(v.loginImg, platform::LIGHTBLEND), c.plate ? 1 : 0);
  // Keeps the last draw of the hint that is not black, packed as RGB: 149, 255, 181 becomes
  // 0x95FFB5.
  uint32_t hint = 0;
  for (const T::DrawRecord& d : T::DrawLog())
    if (d.op == "text" && d.text == sMsg[59] && d.r + d.g + d.b > 0) hint = static_cast<uint32_t>(d.r << 16 | d.g << 8 | d.b);
  EXPECT_EQ(hint, c.plate ? 0x95FFB5u : 0x80FF80u);
}

// Edges belong to the boxes: x 323 and 477 light the trophies, 322 and 478 do not. The last two
// rows point well inside a box, so only the open dialog can keep it dark.
INSTANTIATE_TEST_SUITE_P(
    Boxes, HoverTest,
    ::testing::Values(HoverCase{"trophiesLeftEdge", 323, 434, 0, 0, true, false},
                      HoverCase{"trophiesLeftOut", 322, 450, 0, 0, false, false},
                      HoverCase{"trophiesRightEdge", 477, 476, 0, 0, true, false},
                      HoverCase{"trophiesRightOut", 478, 450, 0, 0, false, false},
                      HoverCase{"plateCorner", 262, 486, 0, 0, false, true},
                      HoverCase{"plateFarCorner", 538, 574, 0, 0, false, true},
                      HoverCase{"plateBelow", 400, 575, 0, 0, false, false},
                      HoverCase{"plateUnderDialog", 400, 530, 2, 0, false, false},
                      HoverCase{"trophiesUnderBox", 400, 450, 0, 1, false, false}),
    [](const ::testing::TestParamInfo<HoverCase>& i) { return std::string(i.param.name); });

TEST_F(PieceTest, PlateShowsThePlayerOrTheNoPlayerText) {
  // A player with an empty name must show that empty name, not the text for no player.
  const struct { bool player; const char* name; } cases[] = {{true, "Anna"}, {true, ""}, {false, ""}};
  for (const auto& c : cases) {
    curPlayer = c.player ? tPlayer::New() : nullptr;
    if (curPlayer) curPlayer->name = c.name;
    T::ClearDrawLog();
    TitleNamePlate(v);
    std::vector<std::string> texts;
    for (const T::DrawRecord& d : T::DrawLog())
      if (d.op == "text") texts.push_back(d.text);
    const std::string expectedName = c.player ? c.name : sMsg[60];
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], sMsg[58]);
    EXPECT_EQ(texts[1], expectedName);
    for (int i = 2; i < 7; ++i) EXPECT_EQ(texts[static_cast<size_t>(i)], sMsg[59]);
    // The name is centred on design x 405.
    platform::SetImageFont(v.titleBigFont);
    // TextWidth measures in the current font, so the plate's big font has to be set first.
    const float w = static_cast<float>(platform::TextWidth(expectedName));
    for (const T::DrawRecord& d : T::DrawLog())
      if (d.op == "text" && d.text == expectedName && d.y == 513.0f) {
        // d.x is the text's left edge: a name 40 wide would start at 385.
        EXPECT_FLOAT_EQ(d.x + w / 2.0f, 405.0f);
      }
  }
  // The last case left curPlayer null; it is global, so a player is put back.
  curPlayer = tPlayer::New();
}

// A name wider than the plate is drawn shrunk and cut, centred on x 405 inside the plate; the
// player's name itself stays whole.
TEST_F(PieceTest, PlateFitsALongName) {
  const std::string wide(20, 'W');
  curPlayer = tPlayer::New();
  curPlayer->name = wide;
  T::ClearDrawLog();
  TitleNamePlate(v);
  bool seen = false;
  platform::SetImageFont(v.titleBigFont);
  for (const T::DrawRecord& d : T::DrawLog()) {
    // The drawn name is cut, so it is found by its first letters rather than by the whole name.
    if (d.op != "text" || d.text.rfind("WWW", 0) != 0) continue;
    seen = true;
    EXPECT_EQ(d.text.substr(d.text.size() - 3), "...");
    EXPECT_GE(d.sx, 0.7f);
    EXPECT_LT(d.sx, 1.0f);
    // The measured width is unscaled: 200 drawn at 0.8 takes up 160.
    const float w = d.sx * static_cast<float>(platform::TextWidth(d.text));
    EXPECT_LE(w, kTitleNameWidth);
    EXPECT_NEAR(d.x + w / 2.0f, 405.0f, 1.0f);
  }
  // Without this, a plate that drew no such name would pass, as the loop would check nothing.
  EXPECT_TRUE(seen);
  EXPECT_EQ(curPlayer->name, wide);
  curPlayer = tPlayer::New();
}

}  // namespace
}  // namespace titletest
