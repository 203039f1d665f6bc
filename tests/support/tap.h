// Taps as a quick hand makes them, for the tables of clickable places: once the place shows, the
// pointer rests elsewhere for a few drawn frames, then moves onto the place, presses and releases
// between two frames, so no drawing has seen the pointer there before the click is taken.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/testhooks.h"
#include "shell/globals.h"
#include "ui/reset.h"

namespace testsupport {

// One row of a table: where the place is, when it is showing, and whether it acted.
struct TapPlace {
  std::string name;
  std::function<bool()> showing;                 // the place is up and takes clicks
  std::function<std::pair<int, int>()> where;    // its display pixel, worked out at the tap
  std::function<bool()> acted;                   // what the click on it does has happened
};

// Drives one tap at a time from a hook that runs after every flipped frame.
class Tapper {
 public:
  static constexpr int kRestFrames = 3;

  void arm(const TapPlace& place, int restX, int restY) {
    place_ = &place;
    restX_ = restX;
    restY_ = restY;
    rested_ = -1;
    tapped_ = false;
    actedSeen_ = false;
    framesAfter_ = 0;
    left_ = false;
    gaveUp_ = false;
  }
  // After every flipped frame.
  void afterFlip() {
    if (!place_) return;
    if (tapped_) {
      if (!actedSeen_ && place_->acted()) actedSeen_ = true;
      return;
    }
    if (rested_ < 0) {
      if (!place_->showing()) return;
      platform::test::InjectMouseMove(restX_, restY_);
      rested_ = 0;
      return;
    }
    if (++rested_ < kRestFrames) return;
    const auto [x, y] = place_->where();
    platform::test::InjectMouseMove(x, y);
    platform::test::InjectMouseButton(1, true);
    platform::test::InjectMouseButton(1, false);
    tapped_ = true;
  }
  void disarm() { place_ = nullptr; }
  bool tapped() const { return tapped_; }
  // Whether the place acted after the tap, as seen after a later frame (or now); never once the
  // screen was left because the tap did nothing.
  bool acted() const { return !gaveUp_ && tapped_ && (actedSeen_ || (place_ && place_->acted())); }
  // True once, at the frame the screen is to be left by a quit request: when the tap was answered
  // (if `onActed`), or 60 frames after a tap that did nothing, which then never counts as acted.
  bool leaveNow(bool onActed = true) {
    if (left_ || !tapped_) return false;
    if (acted()) {
      if (!onActed) return false;
    } else if (++framesAfter_ <= 60) {
      return false;
    } else {
      gaveUp_ = true;
    }
    left_ = true;
    return true;
  }
  // The row's verdict, then the tapper is free for the next row.
  void expectActed() {
    const std::string name = place_ ? place_->name : "";
    EXPECT_TRUE(tapped()) << name << ": never showed";
    EXPECT_TRUE(acted()) << name << ": the tap did nothing";
    disarm();
  }

 private:
  const TapPlace* place_ = nullptr;
  int restX_ = 0, restY_ = 0;
  int rested_ = -1;
  bool tapped_ = false;
  bool actedSeen_ = false;
  int framesAfter_ = 0;
  bool left_ = false;
  bool gaveUp_ = false;
};

// A row's end on a screen left by a quit request: the row's verdict, then the quit (or one the
// screen did not take) spent, the program's stop flags cleared and the interface's state fresh for
// the next row.
inline void EndRowLeftByQuit(Tapper& tapper) {
  tapper.expectActed();
  platform::AppTerminate();
  program.force_gexit = 0;
  program.Terminated = 0;
  ResetUiState();
}

}  // namespace testsupport
