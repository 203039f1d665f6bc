// Stand-in until the blitz challenges land: returns at once, not won.
#include "play/blitz.h"

int doBlitzGame(int /*n*/) { return 0; }
