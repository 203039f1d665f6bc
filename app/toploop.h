// The top-level loop: the title screen pass after pass and the mode its action code names (the
// adventure, the arcade visit with the booking of every board, the blitz challenges), until a quit.
#pragma once
#include <cstdint>
#include <string>
#include "shell/sound.h"

// The screens and board functions the loop drives. They start as the game's own; tests put
// scripted ones in their place and call resetModeScreens afterwards.
struct ModeScreens {
  int (*titleScreen)();
  int (*doQuest)();
  int (*doBlitzGame)(int n);
  int (*chooseLevel)();
  int (*templeGame)(const std::string& layout);
  int (*initGame)(int newGame, int intro);
  int (*tutorial)(int kind, int force, const SoundRef& music);
  int (*mainGame)();
  int (*releaseGame)(int stop);
};
ModeScreens& modeScreens();
void resetModeScreens();

// Runs passes of the title screen until a quit code, or a quit request during the arcade, ends it.
void RunTopLevelLoop();

// Bakes the four banner images (board cleared, time out, and their shadows) from messages 45 and
// 47 at the current display scale; leaves the drawing scale at 1 x 1 and bigFont null.
void bakeBanners();

// One arcade visit: level-select screen, board, booking, until the player goes back to the title.
// Sets quitLoop to 1 when the program is to shut down.
void arcadeVisit(int32_t& quitLoop);

// Settles the arcade board just played (SettleBoard: booked as it ended, with its records, the victory
// on a cleared board or the defeat on a board lost by time and the trophy rules, else booked now; the
// end bonus joins the score), then releases it. searchBoard: the board was played by the Search loop
// (its selection is its own and stays).
void arcadeBookkeeping(bool searchBoard);

