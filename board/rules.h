// The rules of the board: which positions are free, which position the pointer is on, how faces are
// classed, which faces make a pair under the current rule set, and how many pairs are open.
#pragma once
#include "board/model.h"

// 1 when the position is free: no tile with a face on any higher layer within one cell in both
// directions, and not flanked by tiles two columns to the left and to the right (within one row).
// A position without a face is free. Sets blockReason.
int IsFree(const TilePosRef& p);
int IsFree(const tilePos* p);

// Index of the free position under the pointer (window pixels), -1 otherwise; when the topmost tile
// under the pointer is not free, blockReason tells why.
int SelectTile(float px, float py);

// 1 when two faces pair under the rule set of gameMode (Addiction: number values summing to 10).
int ImageMatch(int face1, int face2);
int tileMatch(const TilePosRef& a, const TilePosRef& b);

// Sparkle and sound class of a face: 1 for 71-74, 2 for 75-78, 3 for 79-82, 4 for 83-85, else 0.
int GetImageType(int face);
int GetTileType(int index);
// Score group of a face: 0..2 the suits, 3..6 the honour groups, -1 for any other value.
int faceGroup(int face);

// Open pairs on the board (and with the holding cells under FreeCell); layer -1 for all layers.
// Sets totalPairs, gameCleared, endAlpha and the counted flags; flushes input once when the board
// becomes cleared.
int CountMatchs(int layer);
