// The arcade screens' state back to its start-up values, for the test fixtures: the background
// chooser, the tutorial overlay, the layout list, the Search board's slots and the blitz series.
// Loaded pictures, fonts and sounds stay as they are.
#pragma once

void ResetPlayState();
