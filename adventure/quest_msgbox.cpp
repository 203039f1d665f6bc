// The quest map's own yes/no question: the shared message box in a modal loop on a black screen,
// asked before the map starts. Its answers make no click sound.
#include "adventure/quest.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/pacing.h"
#include "shell/video/design.h"
#include "shell/video/video.h"
#include "ui/msgbox.h"

using namespace platform;

int32_t showmsgbox(const std::string& row1, const std::string& row2, const std::string& row3,
                   const std::string& row4) {
  SetClsColor(0, 0, 0);
  Msgbox::init(row1, row2, row3, row4, 0, "", "");
  int32_t answer = 0;
  for (;;) {
    const int64_t frameStart = FrameClock();
    if (AppTerminate()) {
      program.force_gexit = 1;
      break;
    }
    Cls();
    Msgbox::draw();
    SetScale(display.XScale, display.YScale);
    WidescreenFix(0);
    DrawGamePointer();
    EndFrame(FramePace::DefaultSyncFlipHold, frameStart);
    if (MouseHit(1) != 0) {
      Msgbox::click(false);
      if (Msgbox::st.done != 0) {
        answer = Msgbox::st.retval;
        break;
      }
    }
  }
  Msgbox::free();
  return answer;
}
