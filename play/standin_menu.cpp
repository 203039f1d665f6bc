// Stand-in until the pause menu lands: the menu object and a layout that changes nothing.
#include "play/menu.h"

std::shared_ptr<tMenu> Menu = std::make_shared<tMenu>();

int tMenu::ResetOptions() { return 0; }
