// The window's size on a desktop whose panels and window frames leave less than the whole display:
// the start-up size where it fits, the largest 4:3 window that fits otherwise, and the same window
// when Ctrl+M leaves full screen.
#include "platform/platform.h"
#include "shell/video/video.h"
#include "test_boot_support.h"
#include "tests/support/window_room.h"

namespace T = platform::test;
namespace V = bv::video;

namespace {

TEST(WindowFit, TheStartUpSizeWhereItFitsElseTheLargestFourThirdsWindow) {
  // room: what the work area leaves once the frame is taken off.
  struct Case { const char* what; int desktopH, roomW, roomH, w, h; };
  const Case cases[] = {
      {"no work area, no frame", 800, 1280, 800, 1000, 751},
      {"1280x800, a 30 px panel, a 21 px frame", 800, 1278, 749, 998, 749},
      {"1920x1080, a 30 px panel: the start-up size fits", 1080, 1918, 1029, 1352, 1015},
      {"1024x768, a 30 px panel", 768, 1022, 717, 956, 717},
      {"a room narrower than 4:3", 1024, 1000, 1000, 1000, 750},
      {"an odd width made even", 1024, 999, 2000, 998, 749},
      {"exactly the start-up size", 768, 960, 721, 960, 721},
  };
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    V::FitWindowSize(c.desktopH, c.roomW, c.roomH, w, h);
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
    EXPECT_LE(w, c.roomW) << c.what;
    EXPECT_EQ(w, (4 * h / 3) & ~1) << c.what;
  }
}

class WorkAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    T::InterceptEnd(true);
    V::ResetState();
  }
  void TearDown() override {
    T::SetWindowRoom(platform::WindowRoom{});
    V::ResetState();
  }
  harness::Session session_;
};

// 1280 x 800 with a 30 px panel at the bottom and a frame of 20 px above, 1 px around: the window
// Ctrl+M opens from full screen is 998 x 749, not the 1000 x 751 the whole display would give.
TEST_F(WorkAreaTest, CtrlMFromFullScreenOpensTheWindowThatFits) {
  T::SetDesktop(1280, 800, 32, 60, {});
  T::SetWindowRoom(testsupport::PanelRoom(1280, 800));
  V::SetupVideo(-1, -1, -1, -1);
  boottest::PressMinimiseChord();
  T::InjectKey(platform::KEY_M, false);
  T::InjectKey(platform::KEY_TAB, false);
  T::InjectKey(platform::KEY_LSYS, false);
  EXPECT_EQ(V::display.ScreenBpp, 0);
  EXPECT_EQ(platform::GraphicsWidth(), 998);
  EXPECT_EQ(platform::GraphicsHeight(), 749);
  EXPECT_EQ(V::display.ScreenLeft, 0);
}

}  // namespace
