// The quest map's way into a memory step: the fade to black, the game, and the map's story state
// after it (next line and step after a win, the retry after a loss).
#include "adventure/memory.h"
#include "adventure/quest.h"
#include "adventure/questlaunch.h"
#include "board/rules.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/video/video.h"

using namespace platform;

int32_t FadeMemory(const LaunchMap& map, const LaunchStory& story, int32_t type) {
  // A lost game keeps the line the map is on.
  const LaunchStory kept{story.step, story.nextStep, story.lineOk, map.line};
  return LaunchFromMap(map, kept, [&] {
    int32_t r = PlayMemoryGame(type);
    // A quit request answered in the pause menu leaves the map, as one seen in play does: the map's
    // music is not started again for the frame before the program ends.
    if (r == MEMORY_QUIT_IN_MENU) r = MEMORY_DONE;
    // The time-out and the pause menu's return to the map stay on the map, as does a won game.
    if (r == MEMORY_LOST) r = 0;
    if (board.gameCleared != 0 && r == 1) r = 0;
    return static_cast<int>(r);
  });
}
