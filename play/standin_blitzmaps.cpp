// Stand-in until the blitz challenges land: the series indices that the board loop reads.
#include "play/blitz.h"

int32_t curBlitzMap = 0;
int32_t maxBlitzMaps = 0;
