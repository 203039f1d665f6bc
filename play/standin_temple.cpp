// Stand-in until the Search loop lands: the board ends at once without an outcome.
#include "play/game.h"
#include "play/temple.h"

int TempleGame(const std::string& /*layout*/) {
  ExitGame = 1;
  return 0;
}
