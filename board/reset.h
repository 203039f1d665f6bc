// The board layer's one reset, which the test fixtures call between tests.
#pragma once

// Puts the board in play and its scoring, undo history, floating texts, fading copies and animations
// back to their start-up values. Loaded resources (the floating texts' font) and the hooks the board
// screen installs stay.
void ResetBoardState();
