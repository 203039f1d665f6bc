// Headless title screens over the built archive: an 800 x 600 display (or another size), the English
// message table, a fresh player, the virtual clock, and a driver that acts once per title frame.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive_password_for_tests.h"
#include "ui/msgbox.h"
#include "ui/options.h"
#include "ui/reset.h"
#include "frontend/player.h"
#include "frontend/reset.h"
#include "frontend/scrollmenu.h"
#include "frontend/title.h"
#include "platform/audio.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "app/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "tests/support/archive_screens.h"
#include "tests/support/step_script.h"
#include "shell/reset.h"

namespace titletest {

namespace T = platform::test;

// Design points inside the rows of the open page (rows are centred on x 386, tops at 254, 294, 334).
inline float RowY(int row) { return 254.0f + 40.0f * static_cast<float>(row) + 12.0f; }
constexpr float kRowX = 386.0f;

using testsupport::ArchivePath;

class TitleTest : public ::testing::Test, public testsupport::StepScript {
 public:
  void SetUp() override {
    ResetShellState();
    session = std::make_unique<harness::Session>(4321, 6000);
    Open(800, 600);
    ASSERT_NO_FATAL_FAILURE(testsupport::UseBuiltArchive(savedDataPath));
    testsupport::LoadScreenBasics();
    ResetUiState();
    FreshFrontend();
    session->onFrame([this](const T::FrameInfo& f) { OnFlip(f); });
  }

  void TearDown() override {
    tParticleSystem::freeEmitters();
    ResetUiState();
    FreshFrontend();
    assets.pointer = nullptr;
    assets.imgParticle = nullptr;
    assets.clickSound = nullptr;
    ResetShellState();
    session.reset();
  }

  // The frontend as a run starts it, but with the splash already shown: the splash only where a test
  // asks for it.
  static void FreshFrontend() {
    ResetFrontendState();
    show_Intro = 1;
  }

  void Open(int w, int h) {
    session->openDisplay(w, h);
    bv::video::ComputePlayArea(w, h);
  }

  // Waits for a page of the menu to be open, then clicks row 0..2 of it.
  void ClickRowWhenOpen(int32_t page, int row) {
    WaitUntil([page] { return tScrollMenu::st.state == page && tScrollMenu::st.scrollH >= 155.0f; },
              [this, row] {
                Press(kRowX, RowY(row));
                clickFrames.push_back(Frame());
              });
  }

  static void Press(float x, float y) {
    const harness::Mapping m = harness::VideoMapping();
    T::InjectMouseMove(harness::DesignX(x, m), harness::DesignY(y, m));
    T::InjectMouseButton(1, true);
    T::InjectMouseButton(1, false);
  }
  static void MoveTo(float x, float y) {
    const harness::Mapping m = harness::VideoMapping();
    T::InjectMouseMove(harness::DesignX(x, m), harness::DesignY(y, m));
  }
  static const TitleVisit& Visit() { return *ActiveTitleScreen(); }
  // The title frame being shown, counting the visit's first frame as 1.
  static int Frame() { return Visit().frames + 1; }

  // Called in every title frame (after the flip) before the scripted steps.
  std::function<void()> perFrame;
  // Called on flips that are not title frames (the splash, the trophy room).
  std::function<void(const T::FrameInfo&)> otherFlip;

  std::unique_ptr<harness::Session> session;
  std::vector<int> clickFrames;
  int titleFrames = 0;
  std::string savedDataPath;

 private:
  void OnFlip(const T::FrameInfo& f) {
    const TitleVisit* v = ActiveTitleScreen();
    if (!v || v->stage != 1 || v->inTrophyRoom != 0) {
      if (v && v->inTrophyRoom != 0) {
        T::InjectKey(platform::KEY_ESCAPE, true);
        T::InjectKey(platform::KEY_ESCAPE, false);
      }
      if (otherFlip) otherFlip(f);
      return;
    }
    titleFrames = Frame();
    if (perFrame) perFrame();
    RunNextStep();
  }
};

}  // namespace titletest
