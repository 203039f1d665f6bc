// Stand-in until the board loop lands: the board ends in its first frame without an outcome.
#include "play/game.h"

int MainGame() {
  ExitGame = 1;
  return 0;
}
