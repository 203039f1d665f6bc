// The tutorial overlay: a dialog that slides up over a board (or the memory board, or a pause menu),
// shows the pages of the mode being played and slides away when closed. Each mode's pages show once
// per player unless forced from a pause menu's help entry.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/types.h"
#include "shell/sound.h"

// The blocking runner that board starters call once a board is set up: shows the overlay of the mode
// in gameMode when due (or forced), over the board (kind 0) or the memory board (any other kind),
// without letting the candle burn. A quit request sets force_gexit. Always 0.
int Tutorial(int kind, int force, const SoundRef& music);

// What stands behind the overlay: the board (or memory board) and then its interface. Boards of the
// arcade use the board's own painters; a screen of a higher layer (the memory game) hands its own.
struct TutorialBackdrop {
  std::function<void()> board;
  std::function<void()> gui;
};
// The runner with the painters of what stands behind the overlay.
int Tutorial(int kind, int force, const SoundRef& music, const TutorialBackdrop& behind);

// Slide states of the dialog.
enum SlideState : int32_t { SLIDE_HIDDEN = 0, SLIDE_IN = 1, SLIDE_OPEN = 2, SLIDE_OUT = 3 };

// The overlay itself, driven frame by frame by its caller: init, state = 1, then draw and update
// every frame until state is 0 again.
struct TTutorial {
  // The overlay's state; a fresh State is the state before start-up (the pictures and the font aside).
  struct State {
    platform::ImageRef bigD;      // the dialog, close-box cross included
    platform::ImageRef tutimg;    // the sheet the page pictures are cut from
    platform::FontRef tutFont;    // page text, sized for the display at start-up
    float bigDX = 0, bigDY = 0;   // dialog's top-left, display pixels
    float finalY = 0;             // resting y of the open dialog
    int32_t state = SLIDE_HIDDEN; // a SlideState
    int32_t curMsg = 0, maxMsg = 0;   // current and last step of the mode's pages
    int32_t onX = 0;              // 1 while the pointer is on the close box
    int32_t onContinue = 0;       // 1 while the pointer is on the page button
  };
  static State st;

  // Loads the dialog, the sheet and the font, and parks the dialog below the display. Always 0.
  static int32_t Load();
  // Lets go of the dialog, the sheet and the font. Always 0.
  static int32_t free();
  // Centres the dialog for the display and parks it below the display (as Load leaves it). Always 0.
  static int32_t park();
  // Prepares the pages of the mode in gameMode: 1 when they are to show (marking them seen), 0 when
  // the player has seen them and force is 0.
  static int32_t init(int32_t kind, int32_t force);
  // Draws the dialog with the current page and works out the hover flags. Always 0.
  static int32_t draw();
  // Slides the dialog by ms display pixels, or acts on a click while it is open. Always 0.
  static int32_t update(float ms);
  // Draws the page of step for every mode bit in gameMode at dialog y; 1 when a page button is
  // under the pointer.
  static int32_t DrawTutorialMessage(int32_t step, float y, const platform::ImageRef& image,
                                     const platform::FontRef& font);
};
