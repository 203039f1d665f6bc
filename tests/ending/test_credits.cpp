// The credits roll: the campaign's sixty lines, the fade bands, removal and drawing.
#include "adventure/credits.h"
#include "ending_fixture.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/strings.h"

namespace endingtest {
namespace {

class CreditsTest : public SceneTest {
 public:
  void SetUp() override {
    SceneTest::SetUp();
    font = platform::LoadImageFont("incbin::data/fonts/seag.ttf", 18, 4);
    ASSERT_NE(font, nullptr);
    platform::SetImageFont(font);
    // The list and curY are static and shared between tests, so each test starts and ends with a
    // cleared roll.
    Credits::clear();
  }
  void TearDown() override {
    Credits::clear();
    SceneTest::TearDown();
  }
  platform::FontRef font;
};

TEST_F(CreditsTest, CampaignCreditsAreMessages274To333InTheirStyle) {
  Credits::addCampaignCredits();
  ASSERT_EQ(Credits::list.size(), 60u);
  int i = 0;
  for (const CreditsRef& c : Credits::list) {
    EXPECT_EQ(c->texto, platform::Trim(sMsg[274 + i])) << i;
    // Every line is centred on the 800 unit wide design screen by its own measured width.
    EXPECT_NEAR(c->x, (800.0f - c->width) / 2.0f, 0.01f) << i;
    ++i;
  }
  EXPECT_FLOAT_EQ(Credits::list.front()->y, 560.0f);
  EXPECT_FLOAT_EQ(Credits::list.back()->y, 4372.0f);
  // curY is where the next line would be added, so it already lies below the last line at 4372.
  EXPECT_FLOAT_EQ(Credits::curY, 4400.0f);

  struct Style {
    int message, r, g, b, bold, underlined;
  };
  const Style styles[] = {
      {274, 220, 220, 220, 0, 1}, {275, 255, 255, 255, 0, 0}, {312, 220, 220, 220, 0, 1},
      {314, 220, 220, 220, 0, 1}, {319, 220, 220, 220, 0, 1}, {325, 0, 50, 255, 1, 1},
      {327, 255, 255, 64, 0, 1},  {332, 255, 0, 0, 0, 0},     {333, 255, 255, 255, 0, 0},
  };
  for (const Style& s : styles) {
    auto it = Credits::list.begin();
    // Lines stand in message order, so the offset from 274 finds one: message 312 is 38 places in.
    std::advance(it, s.message - 274);
    const Credits& c = **it;
    EXPECT_EQ(c.R, s.r) << s.message;
    EXPECT_EQ(c.G, s.g) << s.message;
    EXPECT_EQ(c.B, s.b) << s.message;
    EXPECT_EQ(c.bold, s.bold) << s.message;
    EXPECT_EQ(c.underlined, s.underlined) << s.message;
  }
}

TEST_F(CreditsTest, LinesFadeInTheirBandsAndLeaveAbove200) {
  Credits::add("line", 255, 255, 255, 0, 0, 0);
  // This reference lets the loop read the line's position and alpha directly after each update.
  const CreditsRef line = Credits::list.front();
  struct Step {
    float ms, y, alpha;
  };
  // From y 560 at 0.025 units per ms.
  const Step steps[] = {
      {800, 540, 0.0f},   {400, 530, 0.5f},   {400, 520, 1.0f},    {4000, 420, 1.0f},
      {7600, 230, 1.0f},  {800, 210, 0.5f},   {400, 200, 0.0f},
  };
  for (const Step& s : steps) {
    Credits::update(s.ms);
    ASSERT_EQ(Credits::list.size(), 1u) << s.y;
    EXPECT_NEAR(line->y, s.y, 0.01f);
    EXPECT_NEAR(line->alpha, s.alpha, 0.001f) << s.y;
  }
  // At exactly 200 the line is kept; one more millisecond takes it to 199.975 and removes it.
  Credits::update(1);
  EXPECT_TRUE(Credits::list.empty());
}

TEST_F(CreditsTest, LinesThatMissTheFadeInBandStayInvisible) {
  Credits::curY = 520;            // added at the band's upper edge
  Credits::add("early", 255, 255, 255, 0, 0, 0);
  // Adding a line moves curY on, so the second start position is set explicitly.
  Credits::curY = 560;
  Credits::add("jumped", 255, 255, 255, 0, 0, 0);
  Credits::update(1700);          // 42.5 units: the second line leaps over the band
  // The lines now stand at 477.5 and 517.5, both past the band. Alpha changes only while a line is
  // inside it, so neither becomes visible.
  for (const CreditsRef& c : Credits::list) EXPECT_FLOAT_EQ(c->alpha, 0.0f) << c->texto;
}

TEST_F(CreditsTest, ClearStartsAFreshRollAtTheBottom) {
  Credits::addCampaignCredits();
  Credits::update(3000);
  Credits::clear();
  Credits::addCampaignCredits();
  EXPECT_EQ(Credits::list.size(), 60u);
  // Clearing must also put curY back to 560, or the new roll would start where the old one ended.
  EXPECT_FLOAT_EQ(Credits::list.front()->y, 560.0f);
}

TEST_F(CreditsTest, UnderlineBarAndShadowSitBelowTheText) {
  Credits::curY = 300;
  Credits::add("Underlined", 255, 0, 0, 0, 1, 0);
  // No update runs in this test to fade the line in, so its alpha is set by hand.
  Credits::list.front()->alpha = 1.0f;
  platform::SetClsColor(100, 100, 100);
  platform::Cls();
  Credits::draw();
  const platform::PixmapRef shot = session->frame();
  // Bar at design y 322..323 in the line's colour, its shadow two rows lower.
  EXPECT_TRUE(harness::PixelNear(shot, 400, 322, 0xFF0000, 10));
  EXPECT_TRUE(harness::PixelNear(shot, 400, 325, 0x000000, 10));
  // Below the shadow the background shows again: 100 is 0x64 in each channel.
  EXPECT_TRUE(harness::PixelNear(shot, 400, 330, 0x646464, 10));
  float sx = 0, sy = 0;
  platform::GetScale(sx, sy);
  // Drawing must leave alpha at 1 and the scale at the display's own, or whatever is drawn next
  // would inherit the roll's settings.
  EXPECT_FLOAT_EQ(platform::GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(sx, bv::video::display.XScale);
}

}  // namespace
}  // namespace endingtest
