// The room for windows on the desktop the window-fit tests stand for: a 30 px panel along the bottom
// of the display and a window manager's frame of 20 px above and 1 px around.
#pragma once
#include "platform/graphics.h"

namespace testsupport {

inline platform::WindowRoom PanelRoom(int displayW, int displayH) {
  platform::WindowRoom room;
  room.w = displayW;
  room.h = displayH - 30;
  room.top = 20;
  room.left = room.bottom = room.right = 1;
  return room;
}

}  // namespace testsupport
