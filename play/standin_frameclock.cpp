// Stand-in until the board loop lands: the board frame clock and the open-pair count.
#include "play/game.h"

int64_t StartTime = 0;
int64_t FrameTime = 0;
int32_t numMatchs = 0;
