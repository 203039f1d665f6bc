// Stand-in until the in-game interface lands: draws nothing.
#include "play/gui.h"

int DrawGameGUI(int, int, int) { return 0; }
