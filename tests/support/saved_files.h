// The save files as they stand in the settings folder, once the saves handed over have landed: what a
// start after a crash, a kill or a lost display would read.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/stream.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/saver.h"

namespace testsupport {

// The bytes of one save file of the settings folder ("" when it is missing).
inline std::string SavedBytes(const std::string& name) {
  EXPECT_TRUE(WaitForSaves(10000));
  std::vector<uint8_t> raw;
  if (!platform::LoadBytes(path + name, raw)) return "";
  return std::string(raw.begin(), raw.end());
}

// The three files together, for comparing the disk before and after a moment.
inline std::string SavedSet() { return SavedBytes("game.cfg") + "|" + SavedBytes("scores.dat") + "|" + SavedBytes("players.cfg"); }

// The profile in slot j of "players.cfg" (a blank profile when it is not there).
inline tPlayer SavedProfile(int j = 0) {
  tPlayer p;
  p.name.clear();
  const std::string bytes = SavedBytes("players.cfg");
  const size_t at = static_cast<size_t>(tPlayer::recordBytes) * static_cast<size_t>(j);
  if (bytes.size() >= at + static_cast<size_t>(tPlayer::recordBytes)) p.readRecord(bytes, static_cast<int64_t>(at));
  return p;
}

// The records of "scores.dat".
inline GameConfig SavedRecords() {
  GameConfig store;
  store.parseScores(SavedBytes("scores.dat"));
  return store;
}

}  // namespace testsupport
