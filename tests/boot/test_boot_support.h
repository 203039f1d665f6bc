// Small helpers shared by the start-up tests: reading and writing files, the texts of the boxes shown.
#pragma once
#include <filesystem>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <gtest/gtest.h>
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "tests/support/archive_screens.h"

namespace boottest {

namespace fs = std::filesystem;

inline void WriteText(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The output of a shell command.
inline std::string CommandOutput(const std::string& cmd) {
  std::string text;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  pclose(p);
  return text;
}

// Whether the screen of the display shows about this colour at (x, y).
inline bool ScreenShows(const std::string& display, int x, int y, int r, int g, int b) {
  const std::string text = CommandOutput("xwd -root -silent -display " + display + " 2>/dev/null | convert xwd:- -format '%[pixel:p{" +
                                         std::to_string(x) + "," + std::to_string(y) + "}]' info:- 2>/dev/null");
  int pr = -1, pg = -1, pb = -1;
  if (std::sscanf(text.c_str(), "srgb(%d,%d,%d)", &pr, &pg, &pb) != 3) return false;
  return std::abs(pr - r) <= 6 && std::abs(pg - g) <= 6 && std::abs(pb - b) <= 6;
}

// Whether the title screen shows on the display (1024 x 768, the game full screen on its first
// start): its player box, and its menu open with the lower roller down. Start-up has then ended.
inline bool TitleShows(const std::string& display) {
  return ScreenShows(display, 345, 660, 26, 20, 18) && ScreenShows(display, 380, 500, 181, 152, 67);
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The archive the build wrote, with the second half of one member's packed bytes zeroed (as a copy
// damaged on its way would be); "" when the archive or the member is not there.
inline std::string ArchiveWithDamagedMember(const std::string& member) {
  return testsupport::ArchiveWithDamagedMembers({member});
}

// The members of the archive the build wrote, in their stored order, read through the game's own
// reader under the build's password (read once).
inline const std::vector<std::pair<std::string, std::string>>& BuiltMembers(const std::string& password) {
  static const std::vector<std::pair<std::string, std::string>> members = [&] {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string path = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
    const std::string zip = ReadText(path);
    auto u16 = [&](size_t at) { return size_t(uint8_t(zip[at])) | size_t(uint8_t(zip[at + 1])) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (zip.size() < 22) return out;
    size_t end = zip.size() - 22;
    while (end > 0 && u32(end) != 0x06054b50u) --end;
    platform::SetZipStreamPassword(path, password);
    size_t entry = u32(end + 16);
    for (size_t k = 0, count = u16(end + 10); k < count && entry + 46 <= zip.size(); ++k) {
      const std::string name = zip.substr(entry + 46, u16(entry + 28));
      std::vector<uint8_t> bytes;
      if (!platform::LoadBytes("zip::" + path + "//" + name, bytes)) return std::vector<std::pair<std::string, std::string>>{};
      out.emplace_back(name, std::string(bytes.begin(), bytes.end()));
      entry += 46 + name.size() + u16(entry + 30) + u16(entry + 32);
    }
    return out;
  }();
  return members;
}

inline std::vector<std::string> NotifyTexts() {
  std::vector<std::string> out;
  for (const auto& n : platform::test::NotifyLog()) out.push_back(n.text);
  return out;
}

// The minimise chord as a player presses it (Super, Tab held, M), seen by one frame's fix; the display
// log holds what that frame did. The keys stay held.
inline void PressMinimiseChord() {
  platform::test::ClearDisplayLog();
  platform::test::SetPollStep(1);
  platform::test::InjectKey(platform::KEY_LSYS, true);
  platform::test::InjectKey(platform::KEY_TAB, true);
  platform::test::InjectKey(platform::KEY_M, true);
  WidescreenFix(0);
}

}  // namespace boottest
