// Stand-in until the finale lands: the final step shows the map and does nothing more.
#include "adventure/queststeps.h"

int FinalStepFrame(QuestScreen& /*q*/) { return 0; }
