// Fixture of the settings, profile and booking tests: a headless sandbox whose settings folder is a
// scratch folder, with the store, the slots and the current player back at their start values.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <gtest/gtest.h>
#include "platform/testhooks.h"
#include "shell/commondata/commondata.h"
#include "shell/config.h"
#include "shell/fatalstop.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/sound.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "shell/reset.h"

namespace recordstest {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file once the saves handed over have landed.
inline std::string ReadBytes(const fs::path& file) {
  EXPECT_TRUE(WaitForSaves(10000));
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian 32-bit integer at a byte offset.
inline int32_t IntAt(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(bytes[offset + k]);
  return static_cast<int32_t>(v);
}

inline void PutIntAt(std::string& bytes, size_t offset, int32_t value) {
  const uint32_t u = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) bytes[offset + k] = static_cast<char>((u >> (8 * k)) & 255);
}

// Saves settings, records and profiles as the game does (SaveProgress, as a game that has read its
// files: progress on the saver thread, the last save on this one), waits for the save to land and
// tells what it met, as the next frame's end does.
inline void SaveProgressNow(SaveMoment moment = SaveMoment::progress) {
  const bool read = SaveFilesRead();
  MarkSaveFilesRead(true);
  SaveProgress(moment);
  MarkSaveFilesRead(read);
  EXPECT_TRUE(WaitForSaves(10000));
  TellSaveFailures();
}

inline bool HasTempFiles(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".tmp") return true;
  return false;
}

class RecordsTest : public ::testing::Test {
 protected:
  harness::Session session;
  fs::path folder;

  void SetUp() override {
    ResetShellState();
    session.setEnv("USER", "tester");
    folder = fs::path(session.root()) / "settings";
    fs::create_directories(folder);
    path = folder.string() + "/";
    platform::test::FailWritesAfter(-1);
    bv::commondata::ResetNames();
    bv::video::display.ScreenBpp = 0;
    curPlayer = tPlayer::New();
    fillPlayerSlots();
  }

  // The store and the slots are program-wide: leave them as a fresh start has them.
  void TearDown() override {
    platform::test::FailWritesAfter(-1);
    curPlayer = tPlayer::New();
    fillPlayerSlots();
    ResetShellState();
  }

  fs::path file(const std::string& name) const { return folder / name; }
};

}  // namespace recordstest
