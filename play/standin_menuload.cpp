// Stand-in until the pause menu lands: nothing to load.
#include "play/menu.h"

int32_t tMenu::Load() { return 0; }
