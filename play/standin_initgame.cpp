// Stand-in until the board start lands: nothing to prepare.
#include "play/game.h"

int InitGame(int /*newGame*/, int /*intro*/) { return 0; }
