// Hover and click of every kind of control follow the pointer's presence: lit while it is over the
// control, dark once it leaves the window however it left the last place, and lit again when it
// comes back.
#include <functional>

#include "platform/font.h"
#include "platform/image.h"
#include "app/assets.h"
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
    WidgetTest::TearDown();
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
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    k.show();
    const auto [x, y] = k.over();
    MoveTo(x, y);
    EXPECT_TRUE(k.lit());
    EXPECT_TRUE(k.press());
    T::InjectPointerLeft();   // its last place is still over the control
    EXPECT_FALSE(k.lit());
    EXPECT_FALSE(k.lit());
    EXPECT_FALSE(k.press());
    MoveTo(x, y);
    EXPECT_TRUE(k.lit());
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
