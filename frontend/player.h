// The title screen's player dialog: a panel that slides up and lists the five profile slots, with
// New (a name typed in the name entry box goes to the lowest free slot), Delete (after a yes/no box)
// and OK, which slides the panel away and makes the selected profile the current player. The title
// screen opens it by setting state to 1 and drives it with update, draw and click every frame.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "frontend/player_namebox.h"
#include "platform/types.h"

// Widest name, in design units, drawn in a profile row (from x 46 in the 319-wide row at x 41).
constexpr float kRowNameWidth = 306.0f;
// Widest line of the message box, in design units (inside its 507-wide panel's rim).
constexpr float kMsgboxLineWidth = 470.0f;

// The deletion question about a profile: its prefix, then the name in quotes, the name cut with
// "..." so that the line fits the message box in the dialog font. The profile's name is unchanged.
std::string DeleteQuestion(const std::string& name);

struct SelectPlayer {
  struct State {
    platform::ImageRef image;        // the panel, "data/gui/selplayer.png"
    int32_t state = 0;               // 0 closed, 1 sliding in, 2 open, 3 sliding out
    float posX = 0, posY = 0;        // panel's top-left corner, display pixels
    float TopY = 0;                  // posY while open
    float speed = 0;                 // slide speed, display pixels per millisecond
    int32_t overNew = 0, overDel = 0, overOk = 0;  // pointer over an available button when last judged (draw or click)
    std::array<int32_t, 5> overPlayer{};           // pointer over a used slot's row when last judged (draw or click)
    int32_t selected = 0;            // highlighted slot 0..4, -1 none
    int32_t delDisabled = 0;         // fewer than two profiles: Delete is off
    int32_t newDisabled = 0;         // five profiles: New is off
  };
  static State st;                   // the one dialog's state

  // Loads the panel and puts the dialog at rest below the play area. Always 0.
  static int32_t Load();
  // Lets go of the panel image. Always 0.
  static int32_t free();
  // Slides the panel, keeps the selection on the current player when there is none, runs the name
  // entry box and stores a confirmed name in the lowest free slot. Always 0.
  static int32_t update(float ms);
  // Number of used slots.
  static int32_t countPlayers();
  // Draws the panel in every state but 0 with the boxes over it and records what lies under the
  // pointer. Always 0.
  static int32_t draw();
  // One click on the open dialog. check is the title screen's record that its trophies-button
  // sparkle exists; choosing a player clears it. Always 0.
  static int32_t click(int32_t& check);
};
