// One arcade board from choice to end: the level choice and load, the board start, one frame of
// play and the release, with the play flags of the board in play.
#pragma once
#include <cstdint>
#include "board/rules.h"

extern int32_t ExitGame;    // 1 ends the board's frames
extern int32_t timeOut;     // 1 once the candle of the board in play has burnt down
extern int32_t tile1;       // board positions of the first and second selected tile, -1 none
extern int32_t tile2;
extern int32_t curMap;      // chosen layout: index in the level-select list, 0..998
extern int64_t StartTime;   // clock (ms) at the start of the current board frame
extern int64_t FrameTime;   // length (ms) of the last board frame
extern int32_t numMatchs;   // open pairs last counted on the board in play (CountMatchs(-1))

// Level-select screen, then the chosen layout loaded and dealt; 0 for Back or a quit request.
int ChooseLevel();
// Prepares the board in tileMap for play (with newGame: score, counts and candle start afresh).
int InitGame(int newGame, int intro);
// One frame of the board; 1 to go back to the title screen, else 0. Sets ExitGame when it ends.
int MainGame();
// Ends a board; with stop also the candle, the particle emitters and the music.
int ReleaseGame(int stop);
