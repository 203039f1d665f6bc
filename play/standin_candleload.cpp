// Stand-in until the candle lands: nothing to load.
#include "play/candle.h"

int32_t Candle::Load() { return 0; }
