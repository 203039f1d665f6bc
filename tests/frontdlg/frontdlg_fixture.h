// Shared set-up of the dialog tests: a headless 800 x 600 window on a 1024 x 768 desktop, the built
// data archive (pictures, fonts, sounds, the English and Portuguese message tables), a settings
// folder in the sandbox, five empty player slots and a fresh current player. The dialogs run inside
// small host frames written here, in the order the title screen and the pause menus use.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "archive_password_for_tests.h"
#include "embedded_fonts.h"
#include "ui/msgbox.h"
#include "ui/reset.h"
#include "ui/options.h"
#include "frontend/player.h"
#include "frontend/reset.h"
#include "frontend/scrollmenu.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "ui/menu.h"
#include "app/assets.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/fatalstop.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "shell/textentry.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "shell/reset.h"

namespace frontdlg {

namespace T = platform::test;
namespace V = bv::video;

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
    if (!platform::FileExists(archive)) GTEST_SKIP() << "no data archive in this build";
    session = std::make_unique<harness::Session>(4242);
    T::InterceptEnd(true);
    T::SetDesktop(1024, 768, 32, 60, {});
    V::ResetState();
    V::SetupVideo(800, 600, 0, -1);
    platform::RegisterEmbeddedFile("data/fonts/wonton.ttf", tessaroon_font_wonton, tessaroon_font_wonton_size);
    platform::RegisterEmbeddedFile("data/fonts/seag.ttf", tessaroon_font_seag, tessaroon_font_seag_size);
    platform::SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
    program.dataPath = "zip::" + archive + "//";
    path = session->userDir() + "/";
    Translation::resetState();
    Translation::init(program.dataPath + "lang.def");
    gameConfig.reset();
    Translation::selectLanguage(gameConfig.language);
    CreateStartTables();
    LoadGraphics();
    LoadAudio();
    fillPlayerSlots();
    curPlayer = tPlayer::New();
    MarkSaveFilesRead(true);   // as start-up leaves it once the files are read
    ResetUiState();
    FreshDialogs();
    Msgbox::free();
    T::SetVirtualTime(100000);
  }

  // The frontend as a run starts it, with the player dialog loaded and closed.
  static void FreshDialogs() {
    ResetFrontendState();
    SelectPlayer::Load();
    SelectPlayer::st.selected = -1;   // as after the host's updates of the closed dialog
  }

  void TearDown() override {
    if (!session) return;
    tParticleSystem::freeEmitters();
    Msgbox::free();
    InputBox::free();
    SelectPlayer::free();
    TOptions::free();
    ReleaseAudio();
    FreeGraphics();
    T::InterceptEnd(false);
    ResetShellState();
    session.reset();
  }

  // Display pixel of a design point under the current letter-box.
  static int PX(float x) { return harness::DesignX(x, harness::VideoMapping()); }
  static int PY(float y) { return harness::DesignY(y, harness::VideoMapping()); }
  static void MoveDesign(float x, float y) { T::InjectMouseMove(PX(x), PY(y)); }
  static void Press() {
    T::InjectMouseButton(1, true);
    T::InjectMouseButton(1, false);
  }
  static void ClickDesign(float x, float y) {
    MoveDesign(x, y);
    Press();
  }
  static void Key(int code) {
    T::InjectKey(code, true);
    T::InjectKey(code, false);
  }

  // Sounds of a sample still playing (each Sound::Play makes a channel of its own).
  static int Plays(const SoundRef& s) {
    auto live = T::LiveChannels();
    return static_cast<int>(std::count_if(live.begin(), live.end(), [&](const platform::ChannelRef& c) {
      return s && c->sample == s->snd && c->state == platform::ChannelState::Playing;
    }));
  }

  // One frame of a host: its scene, the options panel, the player dialog, the flip; then the
  // updates with the frame's milliseconds, and the click of the frame (the player dialog takes it
  // while open; otherwise the host drops it).
  void Frame(int inGame = 0, float ms = 16.0f, const SoundRef& music = nullptr) {
    platform::SetClsColor(30, 60, 40);
    platform::Cls();
    platform::SetScale(V::display.XScale, V::display.YScale);
    platform::SetBlend(platform::ALPHABLEND);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(1.0f);
    V::WidescreenFix(0);
    TOptions::draw(music);
    SelectPlayer::draw();
    Msgbox::draw();
    platform::Flip(0);
    T::AdvanceVirtualTime(static_cast<int64_t>(ms));
    SelectPlayer::update(ms);
    TOptions::update(ms, inGame);
    if (platform::MouseHit(1) != 0 && SelectPlayer::st.state == 2) SelectPlayer::click(check);
  }
  // Frames until cond holds (at most limit); the number of frames run.
  template <class Cond>
  int FramesUntil(Cond cond, int inGame = 0, int limit = 400) {
    int n = 0;
    while (!cond() && n < limit) {
      Frame(inGame);
      ++n;
    }
    return n;
  }

  // A file of the settings folder once the saves handed over have landed.
  static std::string ReadText(const std::string& file) {
    EXPECT_TRUE(WaitForSaves(10000));
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::unique_ptr<harness::Session> session;
  int32_t check = 1;   // the title's record of its trophies-button sparkle
};

}  // namespace frontdlg
