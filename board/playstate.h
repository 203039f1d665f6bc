// The play flags of the board in play, shared by the board loop, its interface and the screens that
// book or resume a board.
#pragma once
#include <cstdint>

extern int32_t ExitGame;    // 1 ends the board's frames
extern int32_t timeOut;     // 1 once the candle of the board in play has burnt down
extern int32_t tile1;       // board positions of the first and second selected tile, -1 none
extern int32_t tile2;
extern int32_t curMap;      // chosen layout: index in the level-select list, 0..998
extern int64_t StartTime;   // clock (ms) at the start of the current board frame
extern int64_t FrameTime;   // length (ms) of the last board frame
extern int32_t numMatchs;   // open pairs last counted on the board in play (CountMatchs(-1))
extern int32_t mouseOK;     // 1 while the pointer is over an end summary's OK button
extern int32_t summaryOkShown;  // 1 once the board's end summary has drawn its OK button
extern float textZoom;      // zoom of the win summary's record text, 2.0 down to 1
