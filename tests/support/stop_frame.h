// The damaged-archive stop met in play, for screen fixtures: the game reading from a copy of the built
// archive, watched as start-up watches it (so the copy can be removed under the running game), and
// the frame the stop's box opens over.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testhooks.h"
#include "shell/fatalstop.h"
#include "shell/globals.h"
#include "tests/harness/harness.h"
#include "tests/support/archive_screens.h"

namespace testsupport {

class WatchedArchiveCopy {
 public:
  explicit WatchedArchiveCopy(harness::Session& session) : session_(session), file_(session.root() + "/game.dat") {
    std::filesystem::copy_file(ArchivePath(), file_, std::filesystem::copy_options::overwrite_existing);
    platform::SetZipStreamPassword(file_, TESSAROON_TEST_ARCHIVE_PASSWORD);
    program.archivePath = file_;
    program.dataPath = "zip::" + file_ + "//";
    WatchDataArchive();
    platform::test::InterceptEnd(true);
    platform::test::SetNotifyHook([this](const std::string& text, bool, bool) {
      boxes_.push_back(text);
      litUnderBox_ = LitPlaces(session_.frame());
      return true;
    });
  }
  ~WatchedArchiveCopy() {
    platform::test::SetNotifyHook(nullptr);
    StopWatchingDataArchive();
    platform::test::InterceptEnd(false);
  }
  WatchedArchiveCopy(const WatchedArchiveCopy&) = delete;
  WatchedArchiveCopy& operator=(const WatchedArchiveCopy&) = delete;

  void Remove() const { std::filesystem::remove(file_); }

  // Runs part of the game that is to meet the stop: true when it did, with status 255 and one box
  // saying the archive is missing.
  bool MeetsTheStop(const std::function<void()>& part) const {
    try {
      part();
    } catch (const platform::test::ProgramEnded& e) {
      EXPECT_EQ(e.status, 255);
      EXPECT_EQ(boxes_.size(), 1u);
      if (!boxes_.empty()) {
        EXPECT_EQ(boxes_[0].rfind("The game data file is missing.", 0), 0u) << boxes_[0];
      }
      return true;
    }
    return false;
  }

  // Of a grid of 16 x 12 places over the play area, how many were not black under the box.
  int LitUnderBox() const { return litUnderBox_; }
  static constexpr int kPlaces = 16 * 12;

 private:
  static int LitPlaces(const platform::PixmapRef& frame) {
    const harness::Mapping m = harness::VideoMapping();
    int lit = 0;
    for (int gy = 0; gy < 12; ++gy)
      for (int gx = 0; gx < 16; ++gx)
        lit += !harness::PixelNear(frame, harness::DesignX(25.0f + 50.0f * float(gx), m),
                                   harness::DesignY(25.0f + 50.0f * float(gy), m), 0x000000, 12);
    return lit;
  }

  harness::Session& session_;
  std::string file_;
  std::vector<std::string> boxes_;
  int litUnderBox_ = -1;
};

}  // namespace testsupport
