// The campaign's progress that screens below the campaign read: the step in play, the retry flag and
// the background picture of the step.
#pragma once
#include <cstdint>
#include <string>

extern int32_t questLevel;   // current campaign step 0..70, 999 once finished
extern int32_t failed;       // 1 after a lost step: the steps then speak the retry line
extern int32_t hideStart;    // 0: the info panel shows its Start button

// The background picture under "data/bgs/" of the step in questLevel; "" for story steps.
std::string GetBackground();
