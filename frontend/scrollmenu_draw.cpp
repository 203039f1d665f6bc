// The scroll menu's frame: the unroll and roll-up animations with the page images, the open page's
// live rows with their shadow and pointer colour, and the rollers on top.
#include "frontend/scrollmenu.h"

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/drawhelpers.h"
#include "shell/msgid.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

using M = tScrollMenu;

// Each draw call moves the scroll one step and paints it: the page state picks unrolling or
// rolling up, which updates scrollH, scrollY and scrollY2, and the rollers are then drawn over the
// parchment's ends at those heights. A moving scroll shows the baked page images; an open one
// shows live text. A finished roll-up towards another page sets that page's state with scrollH at
// 0, so the next call starts unrolling it.
const ImageRef& PageImage(int32_t state) {
  switch (state) {
    case PAGE_PLAY:
    case PAGE_PLAY_LEAVE:
    case PAGE_PLAY_TO_BLITZ:
      return M::menuTxtImg2;
    case PAGE_BLITZ:
    case PAGE_BLITZ_LEAVE:
      return M::menuTxtImg4;
    default:
      return M::menuTxtImg;
  }
}

// The visible top-left part of the parchment and of the page image.
void DrawParchment(const ImageRef& page, float height, bool withPage) {
  const float x = M::scrollX + 20.0f * display.XScale, y = M::scrollY + 25.0f * display.YScale;
  DrawImageArea(M::scrollBack, x, y, 0, 0, 194, height, 0);
  if (withPage) DrawImageArea(page, x, y, 0, 0, 194, height, 0);
}

// The three rows of the open page, live: a three-pass shadow, then the faces in the pointer colour.
void DrawLiveRows(int32_t state) {
  const std::string* rows[3] = {&M::str1, &M::str2, &M::str3};
  float x[3], y[3];
  int w[3];
  for (int i = 0; i < 3; ++i) {
    w[i] = TextWidth(*rows[i]);
    // Centres the row 108 design units right of scrollX (18.5 + 179 / 2), where the baked image
    // has it too (20 + 16 + 144 / 2). If one changes alone, the text jumps when live rows replace
    // the image.
    x[i] = M::scrollX + 18.5f * display.XScale + (static_cast<float>(179 - w[i]) / 2.0f) * display.XScale;
    y[i] = M::scrollY + (38.0f + 40.0f * static_cast<float>(i)) * display.YScale;
  }
  SetColor(10, 10, 10);
  SetAlpha(0.85f);
  for (int i = 0; i < 3; ++i) {
    DrawText(*rows[i], x[i], y[i] + 2.0f * display.YScale);
    DrawText(*rows[i], x[i] + 1.0f * display.XScale, y[i]);
    DrawText(*rows[i], x[i], y[i] - 1.0f * display.YScale);
  }
  SetAlpha(1.0f);
  const int h = TextHeight("");
  const float mx = static_cast<float>(MouseX()), my = static_cast<float>(MouseY());
  const bool locked = !curPlayer || curPlayer->trophy(TROPHY_CAMPAIGN) == 0;
  for (int i = 0; i < 3; ++i) {
    const bool over = mx >= x[i] && mx <= x[i] + static_cast<float>(w[i]) * display.XScale && my >= y[i] &&
                      my <= y[i] + static_cast<float>(h) * display.YScale;
    // The lock wins over the pointer: this row stays dim even when hovered, as in the baked image.
    if (state == PAGE_PLAY && i == 2 && locked) SetColor(121, 121, 61);
    else if (over) SetColor(255, 255, 32);
    else SetColor(242, 242, 121);
    DrawText(*rows[i], x[i], y[i]);
  }
  SetScale(display.XScale, display.YScale);
  SetColor(255, 255, 255);
}

void UnrollOrOpen(int32_t state) {
  // From scrollH 0 this branch runs 29 times, up to 72.5; a further step would give 75, so the
  // next call opens the page. The rollers part by 2.5 units each way, hence a parchment height of
  // twice scrollH.
  if (M::scrollH + 2.5f <= 74.0f) {
    M::scrollH += 2.5f;
    M::scrollY -= 2.5f * display.YScale;
    M::scrollY2 += 2.5f * display.YScale;
    DrawParchment(PageImage(state), 2.0f * M::scrollH, true);
    if (state == PAGE_MAIN || state == PAGE_OPTIONS) M::clicked = -1;
    return;
  }
  // From here scrollH is the full height, not half. The title tests for 155 to know that the
  // scroll is open.
  M::scrollH = 155.0f;
  M::scrollY = static_cast<float>(display.ScreenTop) + 216.0f * display.YScale;
  M::scrollY2 = static_cast<float>(display.ScreenTop) + 377.0f * display.YScale;
  DrawParchment(nullptr, 155.0f, false);
  SetImageFont(M::menuFont);
  SetScale(display.XScale, display.YScale);
  // The main and options pages set no rows here and show what str1 to str3 already hold.
  if (state == PAGE_PLAY) {
    M::str1 = sMsg[msg::TitleQuest];
    M::str2 = sMsg[msg::TitleArcade];
    M::str3 = sMsg[msg::TitleBlitz];
  } else if (state == PAGE_BLITZ) {
    M::str1 = sMsg[msg::BlitzJade];
    M::str2 = sMsg[msg::BlitzRuby];
    M::str3 = sMsg[msg::BlitzPearl];
  }
  DrawLiveRows(state);
}

void RollUp(int32_t state) {
  const float closedY = static_cast<float>(display.ScreenTop) + 289.0f * display.YScale;
  if (M::scrollY + 2.5f * display.YScale >= closedY) {
    M::scrollH = 0;
    M::scrollY = closedY;
    M::scrollY2 = M::scrollY + 15.0f * display.YScale;
    // The leaving states end in PAGE_DONE, on which the title starts its fade-out.
    switch (state) {
      case PAGE_MAIN_TO_PLAY: M::state = PAGE_PLAY; break;
      case PAGE_PLAY_TO_BLITZ: M::state = PAGE_BLITZ; break;
      default: M::state = PAGE_DONE; break;
    }
    return;
  }
  M::scrollY += 2.5f * display.YScale;
  M::scrollY2 -= 2.5f * display.YScale;
  if (M::scrollY2 < M::scrollY + 15.0f * display.YScale) M::scrollY2 = M::scrollY + 15.0f * display.YScale;
  // With ScreenTop 0 and scale 1, the first step from the open page gives (374.5 + 10) - (218.5 +
  // 25) = 141. At the smallest roller gap, 15, it gives 0, so the clamp above rules out a negative
  // height.
  M::scrollH = ((M::scrollY2 + 10.0f * display.YScale) - (M::scrollY + 25.0f * display.YScale)) / display.YScale;
  DrawParchment(PageImage(state), M::scrollH, true);
}

}  // namespace

int32_t tScrollMenu::draw() {
  scrollX = static_cast<float>(display.ScreenLeft) + 278.0f * display.XScale;
  switch (state) {
    case PAGE_MAIN:
    case PAGE_OPTIONS:
    case PAGE_PLAY:
    case PAGE_BLITZ:
      UnrollOrOpen(state);
      break;
    case PAGE_MAIN_TO_PLAY:
    case PAGE_MAIN_LEAVE:
    case PAGE_PLAY_LEAVE:
    case PAGE_PLAY_TO_BLITZ:
    case PAGE_BLITZ_LEAVE:
      RollUp(state);
      break;
    default:
      break;
  }
  DrawImage(scrollTop, scrollX, scrollY, 0);
  DrawImage(scrollBottom, scrollX + 5.0f * display.XScale, scrollY2, 0);
  return 0;
}
