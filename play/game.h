// One arcade board from choice to end: the level choice and load, the board start, one frame of
// play and the release, with the play flags of the board in play.
#pragma once
#include <cstdint>
#include <string>

#include "board/playstate.h"
#include "board/rules.h"


// Level-select screen, then the chosen layout loaded and dealt; 0 for Back or a quit request.
int ChooseLevel();
// Loads, deals and orders layout name into tileMap (bkpMap keeps the deal; FreeCell boards get six
// more face swaps in tileMap only). "" does nothing. A layout found nowhere, or a name that would
// leave the layouts folder, saves the settings and profiles and ends the program. Always 0.
int Load_Selected_Map(const std::string& name);
// Prepares the board in tileMap for play (with newGame: score, counts and candle start afresh).
int InitGame(int newGame, int intro);
// One frame of the board; 1 to go back to the title screen, else 0. Sets ExitGame when it ends.
int MainGame();
// Paints the background, the board and the fading tiles, leaving alpha 1.
void DrawBoardBackdrop();
// Paints the board frame: background, board, fading tiles, (the particles,) then the interface
// (DrawGameGUI with its first argument guiFull).
void DrawBoardScene(int32_t guiFull, bool withParticles);
// Ends a board; with stop also the candle, the particle emitters and the music.
int ReleaseGame(int stop);

// The restart: the tiles fall away, the dealt board comes back with empty cells and no undo
// history, and the tiles fall in again. Score, candle and use counts stay. Always 0.
int ResetGameAnim();
// The Gold finale after the gold pair: the candle stops and every tile left goes, one by one in
// drawing order, with its sparkles and 125 points. Returns 0 once the board is empty.
int GoldenEnd();

// The click stages of a board frame (each handles the click at the pointer).
// Interface buttons; false when no button is under the pointer.
bool BoardButtonClick();
// The answer to the open no-moves box: reshuffle or restart (Restart alone where no shuffle can help).
void NoMovesBoxClick();
// FreeCell cells; false when the click goes on to the tiles.
bool CellStageClick();
// Tiles: picks, matches, the gold pair and (under FreeCell) pairings with a selected cell.
void TileStageClick();
// Clears both picks and their glow flags (the cells keep theirs).
void DropSelection();
