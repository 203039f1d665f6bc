// Stand-in for the undo animation until the board drawing lands: no animation.
#include "board/undoanim.h"

int UndoAnim(int, int, int, int) { return 0; }
