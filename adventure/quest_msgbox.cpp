// The quest map's own yes/no box: a modal loop on a black screen, asked before the map starts.
#include <cstdlib>

#include "adventure/quest.h"
#include "shell/msgid.h"
#include "ui/options.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/video/design.h"

using namespace platform;

namespace {
constexpr int kEnter = 13, kEscape = 27;
}

int32_t showmsgbox(const std::string& row1, const std::string& row2, const std::string& row3,
                   const std::string& row4, int32_t yesNo) {
  SetClsColor(0, 0, 0);
  ImageRef box = LoadImage(program.dataPath + "data/gui/msgbox.png");
  SetImageFont(TOptions::diagFont);
  const float left = static_cast<float>(display.ScreenLeft) + 146.5f * display.XScale;
  const float top = static_cast<float>(display.ScreenTop) + 194.0f * display.YScale;
  const std::string* rows[4] = {&row1, &row2, &row3, &row4};
  const float offsets[4] = {13.0f, 56.0f, 90.0f, 116.0f};
  for (;;) {
    const int64_t frameStart = FrameClock();
    if (AppTerminate()) {
      program.force_gexit = 1;
      return 0;
    }
    Cls();
    SetScale(display.XScale, display.YScale);
    DrawImage(box, left, top, 0);
    SetScale(1, 1);
    for (int i = 0; i < 4; ++i) {
      if (rows[i]->empty()) continue;
      const float w = static_cast<float>(TextWidth(fixString(*rows[i])));
      DrawText(*rows[i], static_cast<float>(display.ScreenLeft) + (800.0f * display.XScale - w) / 2.0f, top + offsets[i] * display.YScale);
    }
    int32_t overYes = 0, overNo = 0;
    // Yes and No under the pointer where it is now (for the look and, again, for a click).
    auto track = [&] {
      overYes = overNo = 0;
      const float mx = static_cast<float>(MouseX()), my = static_cast<float>(MouseY());
      if (my >= top + 163.0f * display.YScale && my <= top + 191.0f * display.YScale) {
        if (mx >= left + 135.0f * display.XScale && mx <= left + 243.0f * display.XScale) overYes = 1;
        if (mx >= left + 269.0f * display.XScale && mx <= left + 377.0f * display.XScale) overNo = 1;
      }
    };
    if (yesNo != 0) {
      track();
      SetAlpha(0.48f);
      auto shade = [&](float bx, int32_t over) {
        if (over != 0) SetColor(64, 64, 64);
        else SetColor(0, 0, 0);
        DrawRect(left + bx * display.XScale, top + 163.0f * display.YScale, 108.0f * display.XScale, 28.0f * display.YScale);
      };
      shade(135.0f, overYes);
      shade(269.0f, overNo);
      SetColor(255, 255, 255);
      SetAlpha(1.0f);
      auto caption = [&](const std::string& text, float cx) {
        const float w = static_cast<float>(TextWidth(fixString(text)));
        DrawText(text, left + cx * display.XScale - w / 2.0f, top + 165.0f * display.YScale);
      };
      caption(sMsg[msg::Yes], 189.0f);
      caption(sMsg[msg::No], 323.0f);
    }
    SetAlpha(1.0f);
    SetScale(display.XScale, display.YScale);
    WidescreenFix(0);
    DrawImage(assets.pointer, static_cast<float>(MouseX()), static_cast<float>(MouseY()), 0);
    Flip(-1);
    PaceFrame(frameStart);
    if (MouseHit(1) != 0) {
      if (yesNo != 0) {
        track();
        if (overYes != 0) return 1;
        if (overNo != 0) return 0;
      } else {
        return 1;   // a box without buttons closes on any click
      }
    }
    if (yesNo == 0 && (KeyHit(kEnter) != 0 || KeyHit(kEscape) != 0)) return 1;
  }
}
