// Hover and click of every kind of control follow the pointer's presence: lit while it is over the
// control, dark once it leaves the window however it left the last place, and lit again when it
// comes back; every reader of the pointer's place whose control can be set up alone (menus, buttons,
// the dialogs' and boxes' buttons, the notices' close boxes, the summary's OK, the title's plate and
// trophy button, the quest map's buttons).
#include <functional>

#include "adventure/quest.h"
#include "frontend/player_namebox.h"
#include "frontend/title_steps.h"
#include "platform/font.h"
#include "platform/image.h"
#include "app/assets.h"
#include "play/summary.h"
#include "shell/config.h"
#include "ui/options.h"
#include "ui/selecttiles.h"
#include "widgets_fixture.h"

namespace widgets {
namespace {

namespace T = platform::test;

class HoverTest : public WidgetTest {
 protected:
  void TearDown() override {
    T::RecordDraws(false);
    SelectTilesDialog::free();
    Msgbox::free();
    InputBox::free();
    InputBox::st.state = 0;
    TOptions::park();
    Warning::clear();
    assets.btnOKImg = nullptr;
    WidgetTest::TearDown();
  }
  // Whether a frame's draws hold a rectangle filled in a lit button's grey at (x, y).
  static bool LitRectAt(const std::function<void()>& frame, float x, float y) {
    bool lit = false;
    for (const auto& r : Drawn(frame)) lit |= r.op == "rect" && r.x == x && r.y == y && r.r == 64;
    return lit;
  }
  // Draws of a frame, logged.
  static const std::vector<T::DrawRecord>& Drawn(const std::function<void()>& frame) {
    T::ClearDrawLog();
    T::RecordDraws(true);
    frame();
    T::RecordDraws(false);
    return T::DrawLog();
  }
};

TEST_F(HoverTest, EveryKindGoesDarkWhenThePointerLeavesAndLightsAgainWhenItComesBack) {
  auto menu = std::make_shared<tMenu>();
  menu->image = platform::CreateImage(270, 48);
  menu->bgImage = platform::CreateImage(187, 220);
  menu->ResetOptions();
  ButtonRef undo;

  struct Kind {
    const char* name;
    std::function<void()> show;
    std::function<std::pair<int, int>()> over;   // a point over the control
    std::function<bool()> lit;                   // a frame drawn: whether the control shows lit
    std::function<bool()> press;                 // a press where the pointer is: whether it took it
  };
  std::shared_ptr<Warning> notice;
  const auto judged = [](bool (*test)()) { return [test] { return test(); }; };
  const Kind kinds[] = {
      {"menu entry",
       [&] {
         ASSERT_EQ(menu->click(100, 30), 0);
         menu->update(10000);
         ASSERT_EQ(menu->state, MENU_OPEN);
         menu->Options[2] = "x";
       },
       [&] {
         platform::SetImageFont(assets.chiFont);
         const float tw = static_cast<float>(platform::TextWidth("x"));
         return std::make_pair(static_cast<int>(45 + (185 - tw) / 2), static_cast<int>(menu->rowY(2)) + 5);
       },
       [&] {
         bool lit = false;
         for (const auto& r : Drawn([&] { menu->Draw(); }))
           lit |= r.op == "text" && r.text == "x" && r.r == 255 && r.g == 255 && r.b == 64;
         EXPECT_EQ(menu->selOption, lit ? 2 : -1);
         return lit;
       },
       [&] { return menu->click() == 2; }},
      {"button",
       [&] { undo = Button::add("Undo", 280, 1, platform::CreateImage(70, 62), 23, 12, 8); },
       [] { return std::make_pair(315, 32); },
       [&] {
         Button::update();
         return undo->mouseOver == 1;
       },
       [&] { return Button::click() == undo; }},
      {"dialog button",
       [&] {
         SelectTilesDialog::st.bgImage = platform::CreateImage(298, 330);
         SelectTilesDialog::st.selImage = platform::CreateImage(242, 52);
         SelectTilesDialog::st.lockImg = platform::CreateImage(34, 40);
         SelectTilesDialog::init();
         SelectTilesDialog::st.state = 1;
         SelectTilesDialog::update(10000);
         ASSERT_EQ(SelectTilesDialog::st.state, 2);
       },
       [] { return std::make_pair(251 + 140, 130 + 300); },   // the OK button
       [&] {
         bool lit = false;
         for (const auto& r : Drawn([] { SelectTilesDialog::draw(); }))
           lit |= r.op == "rect" && r.x == 251 + 90 && r.y == 130 + 290 && r.r == 64;
         return lit;
       },
       [] {
         Press();
         SelectTilesDialog::update(16);
         const bool taken = SelectTilesDialog::st.state == 3;
         SelectTilesDialog::st.state = 2;
         return taken;
       }},
      {"message box's button",
       [] {
         Msgbox::st.img = platform::CreateImage(507, 212);
         Msgbox::init("title", "line", "", "", 0, "", "");
         Msgbox::draw();
       },
       [] { return std::make_pair(146 + 135 + 54, 194 + 163 + 14); },   // the first button
       [] { return LitRectAt([] { Msgbox::draw(); }, 146.5f + 135, 194 + 163) && Msgbox::st.over1 == 1; },
       [] {
         Msgbox::click();
         const bool taken = Msgbox::st.done == 1 && Msgbox::st.retval == 1;
         Msgbox::st.done = 0;
         Msgbox::st.retval = -1;
         return taken;
       }},
      {"name box's button",
       [] {
         InputBox::st.image = platform::CreateImage(507, 212);
         InputBox::init("name", 12);
       },
       [] { return std::make_pair(146 + 269 + 54, 194 + 163 + 14); },   // Cancel
       [] { return LitRectAt([] { InputBox::draw(); }, 146.5f + 269, 194 + 163) && InputBox::st.over2 == 1; },
       [] {
         InputBox::click();
         const bool taken = InputBox::st.state == 0;
         InputBox::st.state = 2;
         return taken;
       }},
      {"options dialog's button",
       [] {
         TOptions::st.state = 2;
         TOptions::st.posX = 200;
         TOptions::st.posY = 148;
         TOptions::st.curLang = gameConfig.language;
       },
       [] { return std::make_pair(200 + 200, 148 + 300); },   // its OK
       [] { return LitRectAt([] { TOptions::draw(nullptr); }, 200 + 146, 148 + 287); },
       [] {
         Press();
         TOptions::update(0, 0);
         const bool taken = TOptions::st.state == 3;
         TOptions::st.state = 2;
         TOptions::st.posY = 148;
         return taken;
       }},
      {"notice's close box",
       [&] {
         Warning::add(WARN_COVERED);
         notice = Warning::st.list->last();
         notice->yPos = 480;
       },
       [&] { return std::make_pair(5 + 181, 480 + 20); },
       nullptr,   // the box has no lit look
       [&] {
         const int64_t shown = notice->time;
         Warning::click();
         const bool taken = notice->time != shown;   // sent down at once
         notice->time = shown;
         return taken;
       }},
      {"summary's OK",
       [] { assets.btnOKImg = platform::CreateImage(182, 58); },
       [] { return std::make_pair(400, 470 + 28); },
       [] {
         SummaryOkButton();
         return board.mouseOK == 1;
       },
       judged(SummaryOkClicked)},
      {"title's name plate", [] {}, [] { return std::make_pair(400, 530); }, judged(InNamePlate), judged(InNamePlate)},
      {"title's trophy button", [] {}, [] { return std::make_pair(400, 455); }, judged(InTrophiesButton),
       judged(InTrophiesButton)},
      {"quest map's Start", [] {}, [] { return std::make_pair(680, 395); }, [] { return CheckStart() == 1; },
       [] { return CheckStart() == 1; }},
      {"quest map's Exit", [] {}, [] { return std::make_pair(680, 441); }, [] { return CheckExit() == 1; },
       [] { return CheckExit() == 1; }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    k.show();
    const auto [x, y] = k.over();
    const auto lit = [&] { return k.lit ? k.lit() : false; };
    MoveTo(x, y);
    if (k.lit) {
      EXPECT_TRUE(lit());
    }
    EXPECT_TRUE(k.press());
    T::InjectPointerLeft();   // its last place is still over the control
    EXPECT_FALSE(lit());
    EXPECT_FALSE(lit());
    EXPECT_FALSE(k.press());
    MoveTo(x, y);
    if (k.lit) {
      EXPECT_TRUE(lit());
    }
    EXPECT_TRUE(k.press());
  }

  // A button's hover zoom goes back down while the pointer is away, as beside the button.
  MoveTo(315, 32);
  for (int i = 0; i < 10; ++i) Button::update();
  EXPECT_EQ(undo->bScaleX, 1.15f);
  T::InjectPointerLeft();
  for (int i = 0; i < 10; ++i) Button::update();
  EXPECT_EQ(undo->bScaleX, 1.0f);
}

}  // namespace
}  // namespace widgets
