// Start-up shared by the screen fixtures that run over the built archive: the archive as the data
// folder and the few shared assets every screen draws with.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive_password_for_tests.h"
#include "platform/files.h"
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

// The built archive's bytes with the second half of each named member's packed bytes zeroed (as a
// copy damaged on its way would be); "" when the archive or a member is not there.
inline std::string ArchiveWithDamagedMembers(const std::vector<std::string>& members) {
  std::ifstream in(ArchivePath(), std::ios::binary);
  std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](size_t at) { return size_t(uint8_t(zip[at])) | size_t(uint8_t(zip[at + 1])) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (zip.size() < 22) return "";
  size_t end = zip.size() - 22;
  while (end > 0 && u32(end) != 0x06054b50u) --end;
  if (u32(end) != 0x06054b50u) return "";
  size_t damaged = 0;
  size_t entry = u32(end + 16);
  for (size_t k = 0, count = u16(end + 10); k < count && entry + 46 <= zip.size(); ++k) {
    const size_t nameLen = u16(entry + 28);
    for (const std::string& member : members) {
      if (nameLen != member.size() || zip.compare(entry + 46, nameLen, member) != 0) continue;
      const size_t packed = u32(entry + 20), local = u32(entry + 42);
      const size_t data = local + 30 + u16(local + 26) + u16(local + 28);
      if (data + packed > zip.size()) return "";
      std::fill(zip.begin() + long(data + packed / 2), zip.begin() + long(data + packed), '\0');
      ++damaged;
    }
    entry += 46 + nameLen + u16(entry + 30) + u16(entry + 32);
  }
  return damaged == members.size() ? zip : "";
}

// Points dataPath at a copy of the built archive written to file with the named members damaged,
// keeping the old data path in saved.
inline void UseDamagedArchive(const std::string& file, const std::vector<std::string>& members, std::string& saved) {
  const std::string zip = ArchiveWithDamagedMembers(members);
  ASSERT_FALSE(zip.empty());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << zip;
  platform::SetZipStreamPassword(file, TESSAROON_TEST_ARCHIVE_PASSWORD);
  saved = program.dataPath;
  program.dataPath = "zip::" + file + "//";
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
