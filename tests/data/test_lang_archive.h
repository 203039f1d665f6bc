// Opens the built data archive the way the game does (the bundle in the sandbox's AppDir, the
// archive password set on the zip layer), for the tests of the message table and the audio.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

#if __has_include("archive_password_for_tests.h")
#include "archive_password_for_tests.h"
#endif

namespace wordstest {

inline const std::string kArchive = "Tessaroon.app/Contents/Resources/game.dat";
inline const std::string kDataPath = "zip::" + kArchive + "//";

// A sandboxed session that sees the built archive; ready() is false (with the reason) when this
// build has no archive or no password header, and the archive tests then skip.
class BuiltArchive {
 public:
  BuiltArchive() {
#ifdef TESSAROON_TEST_ARCHIVE_PASSWORD
    if (!std::filesystem::exists(std::string(TEST_BUILD_DIR) + "/" + kArchive)) {
      why_ = "no game.dat in this build (build the gamedata target)";
      return;
    }
    session_ = std::make_unique<harness::Session>();
    if (!session_->linkBundle(TEST_BUILD_DIR)) {
      why_ = "cannot link the bundle into the sandbox";
      return;
    }
    platform::SetZipStreamPassword(kArchive, TESSAROON_TEST_ARCHIVE_PASSWORD);
    ready_ = true;
#else
    why_ = "no archive password header in this build";
#endif
  }
  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  // The member's bytes; empty when it cannot be read.
  std::vector<uint8_t> member(const std::string& name) const {
    std::vector<uint8_t> bytes;
    platform::LoadBytes(kDataPath + name, bytes);
    return bytes;
  }

 private:
  std::unique_ptr<harness::Session> session_;
  bool ready_ = false;
  std::string why_;
};

}  // namespace wordstest
