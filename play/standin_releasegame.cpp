// Stand-in until the board release lands: nothing to release.
#include "play/game.h"

int ReleaseGame(int /*stop*/) { return 0; }
