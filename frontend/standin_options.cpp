// Stand-in until the options dialog lands: nothing to load.
#include "frontend/options.h"

int32_t TOptions::Load() { return 0; }
