// The reshuffle of the tiles left on a board: the positions that hold a face keep a tile and get new
// faces, dealt by taking pairs of free positions off the board one after the other so that the board
// can again be cleared by playing the pairs back (FreeCell boards keep their faces but get a few random
// swaps, and so carry no such promise). Plays the gather-and-drop and the fall-in around it.
#pragma once
#include <vector>

#include "shell/pair.h"

// Stuck random removal attempts after which an exhaustive (bounded) search orders the removal; when
// it finds no order the remaining positions are paired in index order.
constexpr int RESHUFFLE_MAX_RESTARTS = 5;

// 1 when a reshuffle of tileMap can help: two faces (set side by side when stacked), or more of them
// that some order of removal can empty whatever their faces (under FreeCell, whose cells can dig
// tiles out, any two or more). The last verdict is kept, so asking again for the same tiles is cheap.
int ReshuffleCanHelp();

// Deals the faces left on tileMap again and clears the undo history. 1 when it did; 0 when it cannot
// help (ReshuffleCanHelp): nothing changes, no animation plays, and nothing is to be charged.
int ReShuffle();

// The deal of a reshuffle without its animations: new faces for the faced positions, in drawing
// order, the undo history cleared. 1 when dealt; 0 with fewer than two faces.
int ReshuffleDeal();

// Puts the faced positions of tileMap into drawing order at indices 0 .. t - 1 (layer, then column +
// row, then column), with selection and count flags cleared and alpha 1; the entries behind them lose
// their faces. The position objects stay in place. Always 0.
int ResortMapTiles();

// A seam for tests: when set, called once the removal pass has taken its pairs and the faces are
// given, while pairList still holds them in removal order (indices of tileMap before the drawing-order
// sort; a second position of -1 marks the lone tile of a FreeCell board). Unset in the game.
extern void (*reshufflePairsTaken)();
// How often the removal pass of the last reshuffle started over.
int LastReshuffleRestarts();
