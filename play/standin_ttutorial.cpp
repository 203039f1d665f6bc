// Stand-in until the tutorial overlay lands: nothing to load.
#include "play/tutorial.h"

int32_t TTutorial::Load() { return 0; }
