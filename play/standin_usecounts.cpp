// Stand-in until the board loop lands: the board's buttons and their use counts, which the board start
// makes and the button actions raise.
#include "play/gui.h"

ButtonRef btnUndo, btnHint, btnShuffle, btnRestart;
int undoCount = 0;
int hintCount = 0;
int ShuffleCount = 0;
