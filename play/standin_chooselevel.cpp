// Stand-in until the level-select screen lands: the player goes Back at once.
#include "play/game.h"

int ChooseLevel() { return 0; }
