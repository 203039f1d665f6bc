// Stand-in until the campaign steps land: the map shows, but no step past the opening acts.
#include "adventure/quest.h"

int QuestStep(QuestScreen& /*q*/, QuestStepKind /*kind*/) { return 0; }
