// The whole program with the real title screen: it opens on the logo splash, then the animated title,
// whose menu picks the arcade and, back on the title, quits with its own row.
#include "platform/platform.h"
#include "play/levelselect.h"
#include "shell/commondata/commondata.h"
#include "app/program.h"
#include "app/toploop.h"
#include "title_fixture.h"
#include "shell/reset.h"

namespace titletest {
namespace {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    T::InterceptEnd(true);
    T::SetDesktop(1440, 900, 32, 60, {});
    Translation::resetState();
    bv::video::ResetState();
    bv::commondata::ResetNames();
    resetModeScreens();
    ResetFrontendState();
  }
  void TearDown() override {
    T::InterceptEnd(false);
    T::SetAppDir("");
    resetModeScreens();
    bv::video::ResetState();
    Translation::resetState();
    ResetShellState();
  }
  harness::Session session_;
};

TEST_F(ProgramTest, OpensOnTheSplashThenTheTitleAndQuitsThroughTheMenu) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  int splashFlips = 0, titleVisits = 0, lastVisit = -1, selectFrames = 0;
  ModeScreens& m = modeScreens();
  m.titleScreen = [] { return TitleScreen(); };
  auto chosen = [&] { return tScrollMenu::st.scrollH >= 155.0f; };
  auto press = [](float x, float y) {
    const harness::Mapping map = harness::VideoMapping();
    T::InjectMouseMove(harness::DesignX(x, map), harness::DesignY(y, map));
    T::InjectMouseButton(1, true);
    T::InjectMouseButton(1, false);
  };
  session_.onFrame([&](const T::FrameInfo&) {
    if (ActiveSelectScreen()) {   // the arcade's level select: leave it with Escape
      if (++selectFrames % 30 == 0) {
        T::InjectKey(platform::KEY_ESCAPE, true);
        T::InjectKey(platform::KEY_ESCAPE, false);
      }
      return;
    }
    const TitleVisit* v = ActiveTitleScreen();
    if (!v) return;
    if (v->stage == 0) {
      ++splashFlips;
      return;
    }
    if (v->stage != 1 || v->frames == lastVisit) return;
    if (v->frames == 0) ++titleVisits;
    lastVisit = v->frames;
    // First visit: Play, then Arcade; second visit: Quit.
    if (titleVisits == 1 && tScrollMenu::st.state == PAGE_MAIN && chosen()) press(386, RowY(0));
    if (titleVisits == 1 && tScrollMenu::st.state == PAGE_PLAY && chosen()) press(386, RowY(1));
    if (titleVisits == 2 && tScrollMenu::st.state == PAGE_MAIN && chosen()) press(386, RowY(2));
  });
  std::string error;
  int status = -999;
  try {
    char arg0[] = "Tessaroon";
    char* argv[] = {arg0, nullptr};
    RunGame(1, argv);
  } catch (const T::ProgramEnded& e) {
    status = e.status;
    error = e.what();
  }
  EXPECT_EQ(status, 0) << error;
  EXPECT_GT(splashFlips, 200);
  EXPECT_EQ(titleVisits, 2);
  EXPECT_GT(selectFrames, 0);
  EXPECT_EQ(show_Intro, 1);
  EXPECT_EQ(T::NotifyLog().size(), 0u);
}

}  // namespace
}  // namespace titletest
