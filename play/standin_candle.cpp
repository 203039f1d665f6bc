// Stand-in until the candle lands: its time globals.
#include "play/candle.h"

int64_t Candle::time = 0;
int64_t Candle::totalTime = 0;
int32_t Candle::relaxed = 0;
