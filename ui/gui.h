// The in-game interface of the board screens: the four buttons with their availability, the no-moves
// box, the holding cells or target slots, the candle, the score plate, the notices and the pause-menu
// tab, drawn once per frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/button.h"
#include "ui/menu.h"

// The interface of the board screens; a fresh GameInterface is the state before the first board
// (the pause menu aside).
struct GameInterface {
  // The board's buttons "Undo", "Hint", "Shuffle" and "Restart", made for every board (null before).
  ButtonRef btnUndo, btnHint, btnShuffle, btnRestart;
  // Uses of Undo, Hint and Shuffle on the board in play; they tighten the buttons' time gates.
  int undoCount = 0, hintCount = 0, ShuffleCount = 0;
  // Shuffle was switched off because no reshuffle could help the tiles left.
  bool shuffleCannotHelp = false;

  // Blink of the free-pairs counter while no pair is left; kept from frame to frame and board to board.
  float matchAlpha = 0.0f;
  int32_t matchBlink = 1;

  std::shared_ptr<tMenu> Menu = std::make_shared<tMenu>();   // the one pause menu, created at start-up
};
extern GameInterface gui;

// Draws the interface for one frame. enable 1 gives the Undo, Hint and Shuffle buttons their normal
// states where allowed (any non-zero value updates the menu tab); full is handed to the candle's
// drawing (non-zero: whole height); updateCandle non-zero burns the candle first. Leaves scale (1, 1)
// and colour white. Always 0.
int DrawGameGUI(int enable, int full, int updateCandle);

// Closes the no-moves box that DrawGameGUI opened and ends its hold on the candle, once the box has
// been answered.
void CloseNoMovesBox();

// The in-game buttons' hints in the current language (buttons not made yet are skipped). A board's
// start and the options dialog's change of language both call it.
void SetButtonHints();

// Hands the board's own code what it draws and shows through this interface: DrawGameGUI behind
// its blocking animations, the message box's reset after the fall-in intro, the trophy notices.
void InstallBoardScreenHooks();

// The score plate's three values as shown: free pairs (at least 2 digits), tiles left (at least 3)
// and points (at least 8).
std::string PairsText(int32_t pairs);
std::string TilesText(int32_t tiles);
std::string PointsText(int64_t points);
