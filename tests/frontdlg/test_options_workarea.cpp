// The options' switch from full screen to a window on a desktop whose panel and window frames leave
// less than the whole display: the window opened is the largest 4:3 window that fits.
#include "frontdlg_fixture.h"
#include "tests/support/window_room.h"
#include "ui/gui.h"

namespace frontdlg {
namespace {

class OptionsWorkAreaTest : public DialogTest {
 protected:
  void TearDown() override {
    T::SetWindowRoom(platform::WindowRoom{});
    DialogTest::TearDown();
  }
};

// 1024 x 768 with a 30 px panel and a frame of 20 px above, 1 px around: 956 x 717, where the whole
// display would give 960 x 721.
TEST_F(OptionsWorkAreaTest, BackToAWindowThatFitsTheWorkArea) {
  T::SetWindowRoom(testsupport::PanelRoom(1024, 768));
  TOptions::st.state = 1;
  FramesUntil([] { return TOptions::st.state == 2; });
  ClickDesign(200 + 130, 148 + 187);
  Frame();
  ASSERT_NE(V::display.ScreenBpp, 0);
  ClickDesign(200 + 130, (148.0f + 187 * 1.28f) / 1.28f);
  Frame();
  EXPECT_EQ(V::display.ScreenBpp, 0);
  EXPECT_EQ(platform::GraphicsWidth(), 956);
  EXPECT_EQ(platform::GraphicsHeight(), 717);
}

}  // namespace
}  // namespace frontdlg
