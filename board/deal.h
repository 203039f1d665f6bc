// The solvable deal: a pass removes random pairs of free positions from the full, faceless board until
// it is empty (starting over when stuck), then gives each removed pair matching faces, so the board can
// be cleared by playing the pairs back. Also the Gold rule set's choice of the gold pair.
#pragma once
#include <vector>

#include "board/model.h"
#include "shell/pair.h"

// Restarts of the removal pass after which a deal gives up (the layout cannot be emptied).
constexpr int DEAL_MAX_RESTARTS = 1000;

// Seeds the generator from the clock and deals tileMap (DealBoard). 1 when every position got a face;
// 0 when the board cannot be dealt (too few or an odd number of positions, fewer than two free on the
// full board, or still stuck after DEAL_MAX_RESTARTS restarts).
int ShuffleMap_new();
// The deal without seeding: clear the faces, shuffle the positions, shuffle the deck, ForwardSolve.
int DealBoard();

// 1001 passes; at each index i, a random other index j (drawn again while it equals i) swaps places.
void ShuffleBoardPos();
// a and b exchange x, y, layer and face; selected, counted and alpha stay.
void SwapTiles(tilePos& a, tilePos& b);
// 500 exchanges of two whole deck pairs of allTiles.
void ShuffleDeck();
// The removal pass and the faces (see ShuffleMap_new for the result).
int ForwardSolve();

// Index in pairList of the pair that gets the gold faces under Gold, else -1. Reads positions only.
int GetMaxStack();
// The choice among pairs with these neighbour counts of their first and second tiles: a new running
// maximum of one count wins; a balanced pair (a count of 1 with the other within 2, or both above 1)
// that reaches the maximum wins with a higher total. -1 when no tile has a neighbour.
int GoldPairChoice(const std::vector<int>& countA, const std::vector<int>& countB);

// A seam for tests: when set, each removal pass clears it and a deal that succeeds fills it with its
// removal steps, in removal order (pairList itself is freed when the deal ends). Unset in the game.
extern std::vector<tPair>* dealPairsOut;
// How often the removal pass of the last deal started over.
int LastDealRestarts();
