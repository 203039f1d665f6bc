// The pause menu of the board screens.
#pragma once
#include <cstdint>
#include <memory>

struct tMenu {
  int32_t state = 0;   // 0 closed (tab only), 1 opening, 2 open, 3 closing, 4 a dialog of the menu shown
  // Lays the menu out for the current gameMode: resting bottom, scroll position, entry texts,
  // nothing selected, every entry enabled. Always 0.
  int ResetOptions();
  // Loads the tab and panel images and lays out the tab text (needs chiFont and sMsg). Always 0.
  int32_t Load();
};

extern std::shared_ptr<tMenu> Menu;   // the one pause menu, created at start-up
