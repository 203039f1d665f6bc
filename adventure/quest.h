// The adventure campaign: the quest map and every step launched from it.
#pragma once
#include <cstdint>
#include <string>

extern int32_t questLevel;   // current campaign step 0..70, 999 once finished

// Runs the quest map until the player leaves it or the ending has played; a quit request sets
// Terminated. Always 0.
int DoQuest();

// The background picture under "data/bgs/" of the step in questLevel; "" for story steps.
std::string GetBackground();
