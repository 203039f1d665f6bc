// Stand-in until the campaign lands: returns at once.
#include "adventure/quest.h"

int32_t questLevel = 0;

int DoQuest() { return 0; }
