// Start-up shared by the screen fixtures that run over the built archive: the archive as the data
// folder and the few shared assets every screen draws with.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "archive_password_for_tests.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "platform/timer.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/sound.h"
#include "shell/translation.h"
#include "ui/options.h"

namespace testsupport {

inline std::string ArchivePath() { return std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat"; }

// Points dataPath at the built archive, keeping the old one in saved.
inline void UseBuiltArchive(std::string& saved) {
  ASSERT_TRUE(platform::FileExists(ArchivePath())) << ArchivePath();
  platform::SetZipStreamPassword(ArchivePath(), TESSAROON_TEST_ARCHIVE_PASSWORD);
  saved = program.dataPath;
  program.dataPath = "zip::" + ArchivePath() + "//";
}

// The English messages, the pointer, the particle image, the click sound and the options dialog; a
// fresh player and the 60 Hz timer (the fixture has reset the shell's state first).
inline void LoadScreenBasics() {
  Translation::init(program.dataPath + "lang.def");
  Translation::loadLanguage("en");
  assets.pointer = platform::LoadImage(program.dataPath + "data/gui/pointer.png", 3);
  assets.imgParticle = platform::LoadImage(program.dataPath + "data/fx/part.png", -1);
  assets.clickSound = Sound::Load(program.dataPath + "data/sounds/click2.wav", 0, 0, 1.0f, 1.0f);
  TOptions::Load();
  curPlayer = tPlayer::New();
  program.timer1 = platform::CreateTimer(60);
}

}  // namespace testsupport
