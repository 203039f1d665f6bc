// The damaged-archive stop met in play, for screen fixtures: the game reading from a copy of the built
// archive, watched as start-up watches it (so the copy can be removed under the running game), and
// the frame the stop's box opens over, against the last frame shown before the fade to black. The
// game's pointer is a plain blue square meanwhile, so that the box's frame can be seen to be without it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/input.h"
#include "platform/testhooks.h"
#include "shell/assets.h"
#include "shell/fatalstop.h"
#include "shell/globals.h"
#include "shell/video/video.h"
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
    pointerWas_ = assets.pointer;
    assets.pointer = platform::CreateImage(kPointerSide, kPointerSide, 1, 0);
    platform::ClearPixels(platform::LockImage(assets.pointer), 0xFF0000FFu);
    platform::UnlockImage(assets.pointer);
    platform::test::InterceptEnd(true);
    platform::test::SetNotifyHook([this](const std::string& text, bool, bool) {
      boxes_.push_back(text);
      underBox_ = session_.frame();
      return true;
    });
  }
  ~WatchedArchiveCopy() {
    platform::test::SetNotifyHook(nullptr);
    assets.pointer = pointerWas_;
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

  // The frame just shown, as the one a fade to black begun next leaves: a screen's test calls it after
  // every flip up to the fade's first frame.
  void NoteShown() {
    shown_ = session_.frame();
    pointer_ = PointerBox();
  }

  // Under the box: the bars beside the play area black, as every frame has them, and the play area the
  // picture last shown before the fade, colour for colour (softened alike, for the kept copy's half
  // size and 16 bits a pixel), but for the game's pointer: it was drawn there, and is not under the box.
  void ExpectTheScreenShown() const {
    ASSERT_TRUE(shown_ && underBox_) << "no frame noted before the fade, or no box";
    ASSERT_EQ(shown_->width, underBox_->width);
    ASSERT_EQ(shown_->height, underBox_->height);
    ASSERT_GT(pointer_.w, 0) << "the pointer was not over the window in the frame noted";
    const int px = pointer_.x + pointer_.w / 2, py = pointer_.y + pointer_.h / 2;
    EXPECT_TRUE(harness::PixelNear(shown_, px, py, 0x0000FF, 8)) << "the pointer is not in the frame noted";
    EXPECT_FALSE(harness::PixelNear(underBox_, px, py, 0x0000FF, 64)) << "the pointer is in the frame under the box";
    const int w = underBox_->width, h = underBox_->height, bar = bv::video::display.ScreenLeft;
    int lit = 0, brightest = 0, brightestX = -1;
    for (int y = 0; y < h && bar > 0; ++y)
      for (int x = 0; x < w; ++x) {
        if (x >= bar && x < w - bar - 1) continue;   // the right bar covers the area's last column too
        const uint32_t c = harness::PixelRGB(underBox_, x, y);
        const int most = int(std::max({c >> 16, (c >> 8) & 255, c & 255}));
        lit += most != 0;
        if (most > brightest) brightest = most, brightestX = x;
      }
    EXPECT_EQ(lit, 0) << "pixels of the bars not black; the brightest " << brightest << " at x=" << brightestX;

    const int left = bar > 0 ? bar : 0, right = bar > 0 ? w - bar - 1 : w;
    const Sums a(shown_, left, right), b(underBox_, left, right);
    int places = 0, differ = 0;
    std::string first;
    for (int y = kRadius; y < h - kRadius; y += kStep)
      for (int x = left + kRadius; x < right - kRadius; x += kStep) {
        if (x + kRadius >= pointer_.x && x - kRadius < pointer_.x + pointer_.w && y + kRadius >= pointer_.y &&
            y - kRadius < pointer_.y + pointer_.h)
          continue;
        ++places;
        int ca[3], cb[3];
        a.Mean(x, y, ca);
        b.Mean(x, y, cb);
        bool same = true;
        for (int k = 0; k < 3; ++k) same = same && std::abs(ca[k] - cb[k]) <= kTolerance;
        if (same) continue;
        if (differ++ == 0) {
          std::ostringstream o;
          o << "at (" << x << ", " << y << ") shown " << ca[0] << "," << ca[1] << "," << ca[2] << ", under the box "
            << cb[0] << "," << cb[1] << "," << cb[2];
          first = o.str();
        }
      }
    EXPECT_GT(places, 100);
    EXPECT_EQ(differ, 0) << "of " << places << " places, unlike the frame last shown; first " << first;
  }

 private:
  // The game's pointer as drawn now (its place kept under it, with the same margin).
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  static Box PointerBox() {
    Box r;
    if (!platform::PointerInWindow() || !assets.pointer) return r;
    const float sx = bv::video::display.XScale, sy = bv::video::display.YScale;
    r.x = int(std::floor(float(platform::MouseX()) - assets.pointer->handleX * sx)) - 2;
    r.y = int(std::floor(float(platform::MouseY()) - assets.pointer->handleY * sy)) - 2;
    r.w = int(std::ceil(float(assets.pointer->width) * sx)) + 4;
    r.h = int(std::ceil(float(assets.pointer->height) * sy)) + 4;
    return r;
  }

  // A frame's colours summed over the columns [left, right), for the means of squares around a place.
  class Sums {
   public:
    Sums(const platform::PixmapRef& p, int left, int right) : left_(left), w_(right - left + 1), h_(p->height + 1) {
      sums_.assign(size_t(w_) * size_t(h_) * 3, 0);
      for (int y = 1; y < h_; ++y)
        for (int x = 1; x < w_; ++x) {
          const uint32_t c = harness::PixelRGB(p, left + x - 1, y - 1);
          for (int k = 0; k < 3; ++k)
            At(x, y, k) = int64_t((c >> (16 - 8 * k)) & 255) + At(x - 1, y, k) + At(x, y - 1, k) - At(x - 1, y - 1, k);
        }
    }
    void Mean(int x, int y, int out[3]) const {
      const int x0 = x - kRadius - left_, x1 = x + kRadius + 1 - left_, y0 = y - kRadius, y1 = y + kRadius + 1;
      const int64_t n = int64_t(x1 - x0) * (y1 - y0);
      for (int k = 0; k < 3; ++k)
        out[k] = int((At(x1, y1, k) - At(x0, y1, k) - At(x1, y0, k) + At(x0, y0, k) + n / 2) / n);
    }

   private:
    int64_t& At(int x, int y, int k) { return sums_[(size_t(y) * size_t(w_) + size_t(x)) * 3 + size_t(k)]; }
    int64_t At(int x, int y, int k) const { return sums_[(size_t(y) * size_t(w_) + size_t(x)) * 3 + size_t(k)]; }
    int left_, w_, h_;
    std::vector<int64_t> sums_;
  };

  static constexpr int kPointerSide = 16;  // in design units
  static constexpr int kRadius = 8;        // squares of 17 x 17 pixels
  static constexpr int kStep = 8;          // between places
  static constexpr int kTolerance = 16;    // in each colour, for the kept copy's softness

  harness::Session& session_;
  std::string file_;
  std::vector<std::string> boxes_;
  platform::PixmapRef underBox_, shown_;
  platform::ImageRef pointerWas_;
  Box pointer_;
};

}  // namespace testsupport
