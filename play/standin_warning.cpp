// Stand-in for Warning::addSpecial: remembers the notice asked for; shows nothing.
#include "play/standin_warning.h"

int Warning::lastSpecial = 0;

int Warning::addSpecial(int id) {
  lastSpecial = id;
  return 0;
}
