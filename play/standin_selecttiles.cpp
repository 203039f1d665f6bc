// Stand-in until the tile-set dialog lands: nothing to load or release.
#include "play/selecttiles.h"

int32_t SelectTilesDialog::loadImages() { return 0; }
int32_t SelectTilesDialog::free() { return 0; }
