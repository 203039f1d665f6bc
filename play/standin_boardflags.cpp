// Stand-in until the board loop lands: the play flags of the board in play.
#include "play/game.h"

int32_t ExitGame = 0;
int32_t timeOut = 0;
int32_t tile1 = -1;
int32_t tile2 = -1;
int32_t curMap = 0;
int gameCleared = 0;
float endAlpha = 0.0f;
