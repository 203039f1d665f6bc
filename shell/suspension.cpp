// The wait for the window's return after a suspension, shared by the screens that pause on one.
#include "shell/suspension.h"

#include "shell/video/video.h"

void WaitForReturn(ReturnWait wait) {
  const bool fullScreen = bv::video::display.ScreenBpp != 0;
  if (!fullScreen && wait == ReturnWait::FullScreenOnly) return;
  while (platform::AppSuspended()) {
    if (platform::QuitPending()) return;
    platform::Delay(250);
  }
  if (fullScreen) bv::video::ReopenDisplay();
}
