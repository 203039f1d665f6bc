// The name entry box: a modal one-line box over the player dialog that takes a new profile's name
// from the keyboard, every character typed since the last frame, with dead-key accents. It admits digits, unaccented
// letters, the space and 26 accented Latin-1 letters, up to maxSize characters, and ends confirmed
// (state 4, the trimmed name in texto, for its consumer to take) or cancelled (state 0).
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"

struct InputBox {
  struct State {
    std::string texto;             // the text typed so far; the confirmed name in state 4
    int32_t maxSize = 0;           // most characters the text may hold
    platform::ImageRef image;      // the panel, "data/gui/msgbox.png"
    int32_t state = 0;             // 0 closed, 2 open, 4 confirmed
    int32_t blink = 0;             // caret: 0 shown, 1 hidden
    int64_t blinkTime = 0;         // clock of the last caret toggle
    float dx = 0, dy = 0;          // box corner, display pixels
    std::string titleTxt;          // caption
    int32_t over1 = 0, over2 = 0;  // pointer over OK / Cancel when last judged (draw or click)
  };
  static State st;                 // the one box's state

  // Loads the panel image. Always 0.
  static int32_t Load();
  // Lets go of the panel image. Always 0.
  static int32_t free();
  // Opens the box empty with this caption and length limit (in any state); characters typed before
  // it opened are dropped. Always 0.
  static int32_t init(const std::string& caption, int32_t maxSize);
  // Reads the frame's keys while open. Always 0.
  static int32_t update(float ms);
  // Draws the open box and records which button lies under the pointer. Always 0.
  static int32_t draw();
  // A click on the open box: Cancel closes it, OK confirms a name that is not blank. Always 0.
  static int32_t click();
  // One frame's keyboard input: the characters typed since the last frame, Backspace, Enter. Always 0.
  static int32_t readkey();

  // Whether the box admits a character code (before the length limit).
  static bool admits(int code);
};
