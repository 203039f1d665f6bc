// Holding cells: the empty state of a new board and the fade steps.
#include "ui/cells.h"

#include "board/model.h"

#include <memory>

// Empties the board's two holding cells in place and moves a cell's fade one step per call; a fade
// that reaches either end zeroes alphaSpd, which makes later steps return 0 at once.
int InitFreeCell() {
  for (auto& cell : board.freeCellSlot) {
    if (!cell) cell = std::make_shared<tFreeCellSlot>();
    cell->image = -1;
    cell->source = -1;
    cell->alpha = 0.0f;
    cell->alphaSpd = 0;
    cell->selected = 0;
    cell->counted = 0;
  }
  return 0;
}

int StepCellFade(tFreeCellSlot& cell) {
  if (cell.alphaSpd == 0) return 0;
  int changed = 0;
  cell.alpha += 0.1f * static_cast<float>(cell.alphaSpd);
  if (cell.alpha >= 1.0f) {
    cell.alpha = 1.0f;
    cell.alphaSpd = 0;
    changed = 1;
  }
  // Emptying clears source and image but leaves selected and counted as they were.
  if (!(cell.alpha > 0.0f)) {
    cell.alpha = 0.0f;
    cell.alphaSpd = 0;
    cell.source = -1;
    cell.image = -1;
    changed = 1;
  }
  return changed;
}

bool CellSettled(const tFreeCellSlot* cell) {
  return cell != nullptr && cell->image > 0 && cell->alpha >= 1.0f;
}
