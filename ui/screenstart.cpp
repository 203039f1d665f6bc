/*
 * Sets drawing values that would otherwise carry over from whatever drew last, then clears the old
 * buttons and notices.
 */
#include "ui/screenstart.h"

#include "platform/draw.h"
#include "ui/button.h"
#include "ui/warning.h"
#include "shell/video/video.h"

void StartScreenAfresh() {
  platform::SetScale(bv::video::display.XScale, bv::video::display.YScale);
  platform::SetClsColor(0, 0, 0);
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1.0f);
  platform::SetBlend(platform::ALPHABLEND);
  Button::free();
  Warning::clear();
}
