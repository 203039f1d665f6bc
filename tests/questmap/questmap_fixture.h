// Headless quest map visits over the built archive: an 800 x 600 display, the English messages, a
// fresh player, the virtual clock, and a hook that runs after every flip of the map.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "board/reset.h"
#include "adventure/intro.h"
#include "adventure/quest.h"
#include "adventure/reset.h"
#include "adventure/speak.h"
#include "archive_password_for_tests.h"
#include "board/rules.h"
#include "ui/options.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "app/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "tests/support/archive_screens.h"
#include "tests/support/design_input.h"
#include "shell/reset.h"

namespace questtest {

namespace T = platform::test;

using testsupport::ArchivePath;

class QuestTest : public ::testing::Test, public testsupport::DesignInput {
 public:
  void SetUp() override {
    ResetShellState();
    session = std::make_unique<harness::Session>(2468, 8000);
    session->openDisplay(800, 600);
    bv::video::ComputePlayArea(800, 600);
    ASSERT_NO_FATAL_FAILURE(testsupport::UseBuiltArchive(savedDataPath));
    testsupport::LoadScreenBasics();
    ResetBoardState();
    ResetAdventureState();
    session->onFrame([this](const T::FrameInfo&) {
      // A new campaign opens with the intro; the player clicks the skip bar until it fades out. Its
      // frames are counted apart, so flips and perFlip see only the map's own frames.
      if (Boss::st.image != nullptr) {
        ++introFlips;
        ClickDesign(400, 10);
        return;
      }
      ++flips;
      if (perFlip) perFlip();
    });
  }

  void TearDown() override {
    ResetAdventureState();
    tParticleSystem::freeEmitters();
    assets.pointer = nullptr;
    assets.imgParticle = nullptr;
    assets.clickSound = nullptr;
    ResetShellState();
    curPlayer = nullptr;
    session.reset();
  }

  static const QuestScreen& Q() { return *ActiveQuestScreen(); }
  static void MoveTo(float x, float y) {
    const harness::Mapping m = harness::VideoMapping();
    T::InjectMouseMove(harness::DesignX(x, m), harness::DesignY(y, m));
  }
  void Save(const std::string& name) const { session->saveFrame(std::string(TEST_BUILD_DIR) + "/" + name); }

  std::unique_ptr<harness::Session> session;
  std::function<void()> perFlip;   // after every flip, before the frame's end-of-frame checks
  int flips = 0;        // map frames only
  int introFlips = 0;   // frames of the campaign intro, skipped through its bar
  std::string savedDataPath;
};

}  // namespace questtest
