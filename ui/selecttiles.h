// The tile-set dialog of the pause menu: slides up from the bottom of the display, shows the five
// tile sets (the current one framed, locked ones veiled with a padlock), makes a clicked unlocked set
// current at once (curTile) and slides away on OK. Reloading the tile sheet is its host's work.
#pragma once
#include <cstdint>

#include "platform/types.h"

struct SelectTilesDialog {
  // The dialog's state; a fresh State is the state before start-up (the pictures aside).
  struct State {
    int32_t state = 0;              // 0 hidden, 1 sliding in, 2 shown, 3 sliding out
    platform::ImageRef bgImage;     // the dialog with its five rows of sample tiles
    platform::ImageRef selImage;    // the frame round the current set's row
    platform::ImageRef lockImg;     // the padlock over a locked set
    float xPos = 0;                 // display x of the left edge
    float yPos = 0;                 // display y of the top edge (moves while sliding)
    float yTop = 0;                 // display y of the top edge when shown
  };
  static State st;

  // Parks the dialog, hidden, just below the display. Always 0.
  static int32_t init();
  // Loads the dialog's pictures, then init. Always 0.
  static int32_t loadImages();
  // Lets go of the pictures. Always 0.
  static int32_t free();
  // Slides by ms milliseconds (states 1, 3) or, when shown, takes a press of the first mouse
  // button: OK slides the dialog away, a row of an unlocked set makes it current. Always 0.
  static int32_t update(float ms);
  // Draws the dialog in every state but 0. Always 0.
  static int32_t draw();

  // 1 when the current player may choose tile set n (set 0 always).
  static int32_t selectable(int32_t n);
};
