// Stand-in until the title screen lands: opens the arcade once, then quits.
#include "frontend/title.h"

#include "shell/globals.h"

int TitleScreen() {
  static bool shown = false;
  if (force_gexit != 0 || shown) return -1000;
  shown = true;
  return 5;
}
