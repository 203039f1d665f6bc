// Drawing order: a dealt board sorted by layer, then column + row, then column; the same pass copies
// the dealt board into bkpMap for Restart.
#pragma once
#include <vector>

// Sorts tileMap into drawing order in place (its position objects are overwritten, alpha kept) and
// gives bkpMap new positions with the same content. Positions without a face (never left by a deal)
// are kept after the faced ones, with face -1.
int SortMapTiles();

// The faced positions among tileMap's first n, in drawing order: by layer (0..4), then column + row
// (at most 59), then column, the lower index first; of two positions on one cell only the first.
std::vector<int> DrawingOrder(int n);
