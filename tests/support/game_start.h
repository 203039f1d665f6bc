// Starting and ending the whole game body headless for screen tests: the program's own start-up
// on the built bundle, with the board widgets put back to rest between tests.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "board/reset.h"
#include "ui/msgbox.h"
#include "platform/image.h"
#include "platform/testhooks.h"
#include "ui/button.h"
#include "play/game.h"
#include "play/reset.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "ui/reset.h"
#include "play/tutorial.h"
#include "ui/warning.h"
#include "app/assets.h"
#include "shell/commondata/commondata.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "app/program.h"
#include "shell/reset.h"
#include "shell/tables.h"
#include "app/toploop.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"

namespace testsupport {

// Runs the program's start-up on the built bundle (a 1024 x 768 desktop unless another is given),
// with the clock then at 1,000,000 ms. Use with ASSERT_NO_FATAL_FAILURE.
inline void StartGameHeadless(harness::Session& session, int desktopW = 1024, int desktopH = 768) {
  namespace T = platform::test;
  T::InterceptEnd(true);
  T::ClearOutputs();
  T::ClearNotifyLog();
  T::SetDesktop(desktopW, desktopH, 32, 60, {});
  Translation::resetState();
  bv::video::ResetState();
  bv::commondata::ResetNames();
  ResetShellState();
  resetModeScreens();
  ResetBoardState();
  ASSERT_TRUE(session.linkBundle(TEST_BUILD_DIR));
  StartUp();
  ASSERT_TRUE(gui.Menu);
  ASSERT_TRUE(curPlayer);
  T::SetVirtualTime(1000000);
}

// The first tile set and a plain dark background, as a board screen has them.
inline void LoadPlainBoardArt() {
  assets.tileImg = platform::LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
  assets.bkg = platform::CreateImage(800, 600, 1, 0);
  platform::ClearPixels(platform::LockImage(assets.bkg), 0xFF204030u);
  platform::UnlockImage(assets.bkg);
}

// Pause menu closed, no message box, no buttons, no notices, no tutorial, the board not ended.
inline void ResetBoardWidgets() {
  ResetUiState();
  ResetPlayState();
}

inline void EndGameHeadless() {
  ReleaseGame(1);
  ResetUiState();
  ResetPlayState();
  resetModeScreens();
  platform::test::SetAppDir("");
  platform::test::InterceptEnd(false);
}

// What the fixtures of the game body's screens share: the session, a hook after every flipped frame
// (while set), and the board widgets at rest from the start. Fixtures take it as a base class.
struct HookedGame {
  // After the program's start-up and the fixture's own set-up.
  void StartHooked() {
    ResetBoardWidgets();
    session.onFrame([this](const platform::test::FrameInfo& f) {
      if (hook) hook(f);
    });
  }
  void EndHooked() {
    hook = nullptr;
    EndGameHeadless();
  }

  harness::Session session;
  std::function<void(const platform::test::FrameInfo&)> hook;   // runs after every flipped frame
};

}  // namespace testsupport
