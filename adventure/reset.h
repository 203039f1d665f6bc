// The campaign layer's one reset: the credits roll, the boss, the map sign, the prompt arrow, the
// memory game and the board launcher's seam back to their start-up values (what a run has before
// its first screen); pictures already loaded stay loaded.
#pragma once

void ResetAdventureState();
