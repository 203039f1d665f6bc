// Shared by the data tests of the archive's tiles, backgrounds, layouts and fonts: one built archive
// opened the way the game opens it, and pixel helpers over decoded pictures.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/data/test_lang_archive.h"

namespace datatest {

using wordstest::BuiltArchive;
using wordstest::kArchive;
using wordstest::kDataPath;

// A fresh sandboxed session per test that sees the built archive (other suites' sessions may have
// moved the working folder); the test is skipped when this build has no archive or password header.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = std::make_unique<BuiltArchive>();
    if (!archive_->ready()) GTEST_SKIP() << archive_->why();
  }
  void TearDown() override { archive_.reset(); }
  BuiltArchive& Archive() { return *archive_; }
  static platform::PixmapRef Load(const std::string& member) { return platform::LoadPixmap(kDataPath + member); }

 private:
  std::unique_ptr<BuiltArchive> archive_;
};

struct Px { int r, g, b, a; };
inline Px At(const platform::PixmapRef& p, int x, int y) {
  const uint8_t* q = p->row(y) + x * 4;
  return {q[0], q[1], q[2], q[3]};
}

// Counts opaque-enough (alpha >= 128, what the masked blend shows) pixels that are exactly black.
inline int MaskedBlackPixels(const platform::PixmapRef& p) {
  int n = 0;
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      Px c = At(p, x, y);
      if (c.a >= 128 && c.r == 0 && c.g == 0 && c.b == 0) ++n;
    }
  return n;
}

inline bool FullyOpaque(const platform::PixmapRef& p) {
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x)
      if (At(p, x, y).a != 255) return false;
  return true;
}

}  // namespace datatest
