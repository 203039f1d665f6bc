// The pause-menu panel: entries per game mode, the slide and its timing, clicks by state, hover by
// text width, and a panel without its pictures.
#include "platform/font.h"
#include "platform/image.h"
#include "app/assets.h"
#include "widgets_fixture.h"

namespace widgets {
namespace {

// Each test gets its own panel, driven directly through click, update and Draw, so no game loop or
// real artwork is involved.
class MenuTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    menu = std::make_shared<tMenu>();
    // Both pictures are blank surfaces set before any drawing, because a panel whose image is null
    // draws nothing and leaves its selection alone.
    menu->image = platform::CreateImage(270, 48);
    menu->bgImage = platform::CreateImage(187, 220);
    menu->ResetOptions();
  }
  // Opens the panel all the way.
  void OpenPanel() {
    // A press on the tab starts the slide. One 10000 ms step is far longer than the slide takes,
    // so it ends clamped and open.
    ASSERT_EQ(menu->click(100, 30), 0);
    menu->update(10000);
    ASSERT_EQ(menu->state, MENU_OPEN);
  }
  std::shared_ptr<tMenu> menu;
};

TEST_F(MenuTest, EntriesFollowTheGameMode) {
  // last is the index of the final entry, not a count: 5 means six entries. bottom is the resting
  // place of the open panel, 24 px higher for one entry fewer (211 against 187).
  struct Case {
    int mode, last, bottom;
    std::vector<std::string> entries;
  } cases[] = {
      {MODE_CLASSIC, 5, 211, {"m20", "m21", "m22", "m23", "m24", "m25"}},
      {MODE_SEARCH, 5, 211, {"m20", "m21", "m22", "m23", "m24", "m25"}},
      {MODE_QUEST, 5, 211, {"m20", "m52", "m22", "m23", "m24", "m25"}},
      {MODE_QUEST | MODE_SEARCH, 5, 211, {"m20", "m52", "m22", "m23", "m24", "m25"}},
      {MODE_BLITZ, 4, 187, {"m20", "m22", "m23", "m24", "m25"}},
      {MODE_MEMORY, 4, 187, {"m20", "m52", "m22", "m24", "m25"}},
  };
  for (const Case& c : cases) {
    play.gameMode = c.mode;
    // The marker text shows which slots ResetOptions really writes, since the same panel is reused
    // for every mode.
    menu->Options.fill("old");
    menu->ResetOptions();
    EXPECT_EQ(menu->numOptions, c.last) << c.mode;
    EXPECT_EQ(menu->bottom, c.bottom) << c.mode;
    for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(menu->Options[i], c.entries[i]) << c.mode;
    if (c.last == 4) {
      EXPECT_EQ(menu->Options[5], "old");   // the unused slot keeps its text
    }
    EXPECT_FLOAT_EQ(menu->scrollY, static_cast<float>(c.bottom));
    EXPECT_EQ(menu->selOption, -1);
  }
}

TEST_F(MenuTest, OpensAndClosesAtItsSpeedsAndClampsLongFrames) {
  EXPECT_EQ(menu->click(100, 62), -1);   // below the tab
  EXPECT_EQ(menu->click(7, 61), 0);      // tab corner
  EXPECT_EQ(menu->state, MENU_OPENING);
  EXPECT_FLOAT_EQ(menu->scrollY, 15.0f);  // from closed, though ResetOptions left it open
  int frames = 0;
  // The frame cap ends the loop if the panel never arrives. Steps of 1 ms make the frame count
  // equal the slide's milliseconds: 196 / 0.3 is about 653.3, so 654 steps.
  while (menu->state == MENU_OPENING && frames < 1000) {
    menu->update(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 654, 1);   // 196 px at 0.3 px/ms
  EXPECT_FLOAT_EQ(menu->scrollY, 211.0f);

  // 999 lies outside the entry indexes, so closing by the tab can't be taken for choosing an
  // entry.
  EXPECT_EQ(menu->click(262, 37), 999);   // tab of the open panel
  EXPECT_EQ(menu->state, MENU_CLOSING);
  frames = 0;
  while (menu->state == MENU_CLOSING && frames < 1000) {
    menu->update(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 490, 1);   // 0.4 px/ms
  EXPECT_FLOAT_EQ(menu->scrollY, 15.0f);

  menu->click(100, 30);
  // Unclamped, 5000 ms at 0.3 px/ms would carry the panel 1500 px, far past its stop at 211.
  menu->update(5000);
  EXPECT_EQ(menu->state, MENU_OPEN);
  EXPECT_FLOAT_EQ(menu->scrollY, 211.0f);
}

TEST_F(MenuTest, ClicksWhileSlidingOrInADialogAreIgnored) {
  menu->click(100, 30);
  // After 100 ms only 30 of the 196 px are covered, so the second press meets a moving panel and
  // must not turn it round.
  menu->update(100);
  EXPECT_EQ(menu->click(100, 30), -1);
  EXPECT_EQ(menu->state, MENU_OPENING);
  menu->update(10000);
  menu->state = MENU_DIALOG;
  EXPECT_EQ(menu->click(100, 30), -1);
  EXPECT_EQ(menu->state, MENU_DIALOG);
}

TEST_F(MenuTest, HoverFollowsTheEntryTextAndClickReportsIt) {
  OpenPanel();
  menu->Options[1] = "A rather long entry";
  menu->Options[2] = std::string("x");
  // TextWidth measures in the current font, so the menu's font has to be selected first.
  platform::SetImageFont(assets.chiFont);
  const float row2 = menu->rowY(2);
  const float tw = static_cast<float>(platform::TextWidth("x"));
  // Entries are centred in a 185 px column starting at x = 45. A text 9 px wide would start at 45
  // + 176 / 2 = 133, the first column that counts as a hit.
  const int ix = static_cast<int>(45 + (185 - tw) / 2);

  MoveTo(ix, static_cast<int>(row2) + 5);
  menu->Draw();
  EXPECT_EQ(menu->selOption, 2);
  EXPECT_EQ(menu->click(ix, static_cast<int>(row2) + 5), 2);
  EXPECT_EQ(menu->state, MENU_OPEN);

  MoveTo(ix - 1, static_cast<int>(row2) + 5);   // beside the short text, within the long one's width
  menu->Draw();
  EXPECT_EQ(menu->selOption, -1);
  EXPECT_EQ(menu->click(ix - 1, static_cast<int>(row2) + 5), -1);

  menu->enabled[2] = 0;
  MoveTo(ix, static_cast<int>(row2) + 5);
  menu->Draw();
  EXPECT_EQ(menu->selOption, -1);

  menu->state = MENU_DIALOG;   // hover still tracked, nothing lit
  menu->enabled[2] = 1;
  // Recording starts only now, so the lit "x" drawn earlier in this test is not in the log.
  platform::test::RecordDraws(true);
  menu->Draw();
  EXPECT_EQ(menu->selOption, 2);
  for (const auto& r : platform::test::DrawLog()) EXPECT_FALSE(r.op == "text" && r.r == 255 && r.text == "x");
}

// A press is judged where it lands, whatever the last drawing saw under the pointer.
TEST_F(MenuTest, PressTakesTheEntryWhereItLandsNotTheLastDrawnHover) {
  OpenPanel();
  platform::SetImageFont(assets.chiFont);
  // The extra 2 px step inside the text, clear of rounding at its left edge.
  const int x = static_cast<int>(45 + (185 - platform::TextWidth(menu->Options[3])) / 2.0f) + 2;
  const int y = static_cast<int>(menu->rowY(3)) + 5;
  const int x1 = static_cast<int>(45 + (185 - platform::TextWidth(menu->Options[1])) / 2.0f) + 2;
  MoveTo(x1, static_cast<int>(menu->rowY(1)) + 5);   // drawn over entry 1
  menu->Draw();
  ASSERT_EQ(menu->selOption, 1);
  EXPECT_EQ(menu->click(x, y), 3);
  MoveTo(700, 500);   // drawn over nothing
  menu->Draw();
  EXPECT_EQ(menu->click(x, y), 3);
  EXPECT_EQ(menu->click(700, 500), -1);
  EXPECT_EQ(menu->state, MENU_OPEN);
}

TEST_F(MenuTest, BoundaryRowSelectsTheLowerEntryAndLightsBoth) {
  OpenPanel();
  // Equal texts have equal widths, so one x lies over both entries and only the row decides.
  menu->Options[0] = "same";
  menu->Options[1] = "same";
  const float boundary = menu->rowY(1);
  // The pointer has whole coordinates, so it can sit exactly on the shared edge only if that edge
  // is a whole number.
  ASSERT_EQ(boundary, static_cast<float>(static_cast<int>(boundary)));
  platform::SetImageFont(assets.chiFont);
  const int ix = static_cast<int>(45 + (185 - platform::TextWidth("same")) / 2.0f);
  MoveTo(ix + 1, static_cast<int>(boundary));
  platform::test::RecordDraws(true);
  menu->Draw();
  EXPECT_EQ(menu->selOption, 1);
  int lit = 0;
  for (const auto& r : platform::test::DrawLog()) lit += r.op == "text" && r.text == "same" && r.b == 64 && r.r == 255;
  EXPECT_EQ(lit, 2);
}

TEST_F(MenuTest, WithoutPicturesNothingIsDrawnButTheSlideWorks) {
  menu->image = nullptr;
  // A marker value: a draw with pictures would replace it with the hovered entry or -1.
  menu->selOption = 3;
  platform::test::RecordDraws(true);
  menu->click(100, 30);
  // update draws the panel as well as moving it, so the empty log covers drawing without a
  // separate Draw call.
  menu->update(10000);
  EXPECT_TRUE(platform::test::DrawLog().empty());
  EXPECT_EQ(menu->state, MENU_OPEN);
  EXPECT_EQ(menu->selOption, 3);   // untouched by the draw
}

}  // namespace
}  // namespace widgets
