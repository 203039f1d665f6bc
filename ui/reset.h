// The interface kit's state back to its start-up values, for the test fixtures: the candle, the
// buttons, the notices, the message box, the options and tile-set dialogs and the in-game interface.
// Loaded pictures, fonts and the pause menu object stay as they are.
#pragma once
#include "shell/reset.h"   // ResetKeeping

void ResetUiState();
