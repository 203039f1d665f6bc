// Stand-in until the campaign intro lands: plays nothing.
#include "adventure/quest.h"

int gameIntro() { return 0; }
