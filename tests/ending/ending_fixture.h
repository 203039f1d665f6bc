// Headless scenes over the built archive: an 800 x 600 display, the English messages, a fresh
// player, the virtual clock and a hook after every flip.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "adventure/speak.h"
#include "archive_password_for_tests.h"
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
#include "app/program.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "tests/support/archive_screens.h"
#include "tests/support/design_input.h"
#include "shell/reset.h"
#include "adventure/reset.h"

namespace endingtest {

namespace T = platform::test;

using testsupport::ArchivePath;

// Base for scene tests. SetUp clears the shared shell and adventure state before opening the
// session, since those globals outlive a test; a derived fixture calls SetUp first and TearDown
// last.
class SceneTest : public ::testing::Test, public testsupport::DesignInput {
 public:
  void SetUp() override {
    ResetShellState();
    ResetAdventureState();
    session = std::make_unique<harness::Session>(1357, 20000);
    session->openDisplay(800, 600);
    bv::video::ComputePlayArea(800, 600);
    // A fatal failure in the helper only returns from the helper; this wrapper also ends SetUp, so
    // nothing is loaded without the archive.
    ASSERT_NO_FATAL_FAILURE(testsupport::UseBuiltArchive(savedDataPath));
    RegisterEmbeddedFonts();
    testsupport::LoadScreenBasics();
    More::Load();
    session->onFrame([this](const T::FrameInfo&) {
      ++flips;
      // Empty unless a test sets it, and calling an empty std::function would throw.
      if (perFlip) perFlip();
    });
  }

  void TearDown() override {
    // Emitters, images and sounds held in globals are let go while the session still exists; the
    // session itself goes last.
    tParticleSystem::freeEmitters();
    More::free();
    ResetAdventureState();
    assets.pointer = nullptr;
    assets.imgParticle = nullptr;
    assets.clickSound = nullptr;
    ResetShellState();
    curPlayer = nullptr;
    session.reset();
  }

  void Save(const std::string& name) const { session->saveFrame(std::string(TEST_BUILD_DIR) + "/" + name); }

  std::unique_ptr<harness::Session> session;
  std::function<void()> perFlip;
  // Counts flips from the moment SetUp installs the hook, and is raised before perFlip runs, so
  // the callback sees 1 on the first.
  int flips = 0;
  std::string savedDataPath;
};

}  // namespace endingtest
