// Taps as a quick hand makes them, for the tables of clickable places: once the place shows, the
// pointer rests elsewhere for a few drawn frames, then moves onto the place, presses and releases
// between two frames, so no drawing has seen the pointer there before the click is taken.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "platform/testhooks.h"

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
  // Whether the place acted after the tap, as seen after a later frame (or now).
  bool acted() const { return tapped_ && (actedSeen_ || (place_ && place_->acted())); }

 private:
  const TapPlace* place_ = nullptr;
  int restX_ = 0, restY_ = 0;
  int rested_ = -1;
  bool tapped_ = false;
  bool actedSeen_ = false;
};

}  // namespace testsupport
