// The Search rule set's own board loop.
#pragma once
#include <string>

// Plays one Search board ("0": the board already loaded); 1 to go back to the title screen, else 0.
int TempleGame(const std::string& layout);
