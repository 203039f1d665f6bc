// The in-game interface of the board screens: buttons, holding cells or target slots, the candle,
// the score plate, notices and the pause-menu tab, drawn once per frame.
#pragma once

// Draws the interface for one frame. enable 1 gives the Undo, Hint and Shuffle buttons their normal
// states where allowed (any non-zero value updates the menu tab); full is handed to the candle's
// drawing (non-zero: whole height); updateCandle non-zero burns the candle first. Leaves scale (1, 1)
// and colour white. Always 0.
int DrawGameGUI(int enable, int full, int updateCandle);
