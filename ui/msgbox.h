// The one message box that screens share: a panel in the middle of the design space with a title, up
// to three lines and one button (OK or a caption of its own) or two. A screen opens it with init,
// draws it every frame, hands it each click while it is open and reads the answer from done and
// retval; it runs no loop of its own.
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"

struct Msgbox {
  // The box's state; a fresh State is the start-up state (the picture aside).
  struct State {
    int32_t state = 0;    // 0 closed, 1 open
    int32_t done = 0;     // 1 once a button has been clicked
    int32_t retval = 0;   // -1 waiting, 1 OK or the first button, 0 the second button
    int32_t justOk = 0;   // non-zero: one button (OK, or btn1text when that is not empty)
    std::string title, msg1, msg2, msg3;   // each drawn only when not empty
    std::string btn1text, btn2text;        // captions of a two-button box; btn1text of a one-button box
    int32_t over1 = 0, over2 = 0;   // pointer over the first / second button when last judged (drawing or click)
    float dx = 0.0f, dy = 0.0f;     // panel corner in display pixels
    bool drawnSinceInit = false;    // the open box has been drawn: a box not yet seen takes no click
    platform::ImageRef img;
  };
  static State st;

  // Opens the box (over whatever it showed): texts, one-button flag and captions ("" keeps the
  // default caption of that button: Yes, No, or OK for the one button); waits for an answer; flushes
  // the mouse. Always 0.
  static int32_t init(const std::string& title, const std::string& line1, const std::string& line2,
                      const std::string& line3, int32_t justOk, const std::string& caption1,
                      const std::string& caption2);
  // Draws a waiting box and records which button lies under the pointer. Always 0.
  static int32_t draw();
  // Answers the box from the buttons under the pointer where it is now, with the click sound unless
  // the box is a silent one (the quest map's question). Always 0.
  static int32_t click(bool withSound = true);
  // Closes the box and releases its picture. Always 0.
  static int32_t free();
  // Loads the panel picture. Always 0.
  static int32_t Load();
};
