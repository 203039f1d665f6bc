// Notices: small panels that slide up from the bottom edge of a board screen, stay five seconds and
// sink again. At rest a panel stands wholly on screen, just above the score plate. Left-hand panels
// say why a click did nothing (one of each kind at a time); right-hand panels announce a trophy won
// in play. A click on a panel's close box sends the top one away early.
#pragma once
#include <cstdint>
#include <string>

#include "platform/list.h"

// Kinds of notice.
enum WarningKind : int32_t {
  WARN_COVERED = 1,      // the clicked tile lies under another
  WARN_BLOCKED = 2,      // the clicked tile is blocked on both sides
  WARN_NO_MATCH = 3,     // the two tiles do not match
  WARN_FAST_TROPHY = 4,  // five fast pairs in a row
  WARN_BONUS_TROPHY = 5  // ten bonus pairs in a row
};

class Warning {
 public:
  float yPos = 0;        // top edge of the panel, display pixels
  int64_t time = 0;      // clock when queued; a close click sets it 5000 ms back
  std::string title;
  std::string text1;
  std::string text2;
  int32_t id = 0;        // a WarningKind
  int32_t special = 0;   // 1 for a trophy notice (right-hand panel)

  static constexpr float kPanelHeight = 64.0f;   // design rows of the panel shown at rest
  static constexpr float kRestGap = 3.0f;        // design units between a resting panel and the score plate
  static constexpr int kTitleFontSize = 16;      // design size of the title's display face (drawn at 0.8)
  static constexpr int kBodyFontSize = 14;       // design size of the body lines' clear face (drawn at 0.74)

  // The notices' shared state; a fresh State is the state before start-up.
  struct State {
    platform::ListRef<Warning> list = platform::CreateList<Warning>();   // notices in play, oldest first
    int32_t id1 = 0, id2 = 0, id3 = 0;   // 1 while a notice of kind 1, 2, 3 is in the list
  };
  static State st;

  // Drops every notice; every kind can be raised again. Always 0.
  static int32_t clear();
  // Queues a trophy notice (4 or 5) with the unlock sound. Always 0.
  static int32_t addSpecial(int32_t n);
  // Queues a left-hand notice (1..3) with the error sound unless one of its kind is in play. Always 0.
  static int32_t add(int32_t kind);
  // Moves every notice one step (rise, hold 5000 ms, sink) and draws it in the current font. Always 0.
  static int32_t update();
  // Sends away the newest notice whose close box holds the display point. Always 0.
  static int32_t click(float x, float y);
  // The same where the pointer is; nothing off the window.
  static int32_t click();
};
