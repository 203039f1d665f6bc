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

int32_t FadeMemory(float& fade, int32_t type, int32_t lineOk, int32_t /*lineFail*/, int32_t step, int32_t nextStep,
                   int32_t& questScreenState, int32_t& typedPos, int32_t& line, float& ladyX, float& ladyY,
                   float& ladyOffset, int32_t& typing, int32_t& ladyFrame, int32_t& questLevelRef,
                   const SoundRef& music) {
  if (!LaunchFadeFrame(fade, music)) return 0;
  int32_t r = PlayMemoryGame(type);
  // Keys and clicks of the game stay with it: an Escape there must not close the map.
  FlushKeys();
  FlushMouse();
  if (r == MEMORY_LOST) r = 0;
  if (board.gameCleared != 0) {
    line = lineOk;
    questLevelRef = nextStep;
    if (r == 1) r = 0;
    failed = 0;
  } else {
    failed = 1;
    questLevelRef = step;
  }
  MapAfterLaunch(r, questScreenState, typedPos, ladyX, ladyY, ladyOffset, typing, ladyFrame, music);
  return r;
}
