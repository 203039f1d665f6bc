// The two holding cells of the FreeCell rule set, which the Search rule set uses as its target slots:
// making them empty for a board, and the per-frame fade that the in-game interface advances.
// A cell is empty (no face, alpha 0), fading in (alphaSpd 1), settled (alpha exactly 1.0, alphaSpd 0)
// or fading out (alphaSpd -1).
#pragma once
#include <cstdint>

#include "shell/tables.h"

// Makes both cells empty: image -1, source -1, alpha 0, alphaSpd 0, selected 0, counted 0. Cells that
// exist are emptied in place; missing ones are made. Always 0.
int InitFreeCell();

// One fade step of a cell: alpha moves by 0.1 in the direction of alphaSpd; a fade-in settles at
// exactly 1.0, a fade-out that is no longer above 0 empties the cell. Returns 1 when the cell settled
// or emptied in this step (the open pairs must then be counted again), else 0.
int StepCellFade(tFreeCellSlot& cell);

// True when the cell holds a face at full alpha (it can be paired or selected).
bool CellSettled(const tFreeCellSlot* cell);
