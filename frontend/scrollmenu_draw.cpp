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

const ImageRef& PageImage(int32_t state) {
  switch (state) {
    case PAGE_PLAY:
    case PAGE_PLAY_LEAVE:
    case PAGE_PLAY_TO_BLITZ:
      return M::st.menuTxtImg2;
    case PAGE_BLITZ:
    case PAGE_BLITZ_LEAVE:
      return M::st.menuTxtImg4;
    default:
      return M::st.menuTxtImg;
  }
}

// The visible top-left part of the parchment and of the page image.
void DrawParchment(const ImageRef& page, float height, bool withPage) {
  const float x = M::st.scrollX + 20.0f * display.XScale, y = M::st.scrollY + 25.0f * display.YScale;
  DrawImageArea(M::st.scrollBack, x, y, 0, 0, 194, height, 0);
  if (withPage) DrawImageArea(page, x, y, 0, 0, 194, height, 0);
}

// The three rows of the open page, live: a three-pass shadow, then the faces in the pointer colour.
void DrawLiveRows(int32_t state) {
  const std::string* rows[3] = {&M::st.str1, &M::st.str2, &M::st.str3};
  float x[3], y[3];
  int w[3];
  for (int i = 0; i < 3; ++i) {
    w[i] = TextWidth(*rows[i]);
    x[i] = M::st.scrollX + 18.5f * display.XScale + (static_cast<float>(179 - w[i]) / 2.0f) * display.XScale;
    y[i] = M::st.scrollY + (38.0f + 40.0f * static_cast<float>(i)) * display.YScale;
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
  const bool locked = !curPlayer || curPlayer->trophy(TROPHY_CAMPAIGN) == 0;
  for (int i = 0; i < 3; ++i) {
    const bool over =
        PointerInPixels(x[i], y[i], x[i] + static_cast<float>(w[i]) * display.XScale, y[i] + static_cast<float>(h) * display.YScale);
    if (state == PAGE_PLAY && i == 2 && locked) SetColor(121, 121, 61);
    else if (over) SetColor(255, 255, 32);
    else SetColor(242, 242, 121);
    DrawText(*rows[i], x[i], y[i]);
  }
  SetScale(display.XScale, display.YScale);
  SetColor(255, 255, 255);
}

void UnrollOrOpen(int32_t state) {
  if (M::st.scrollH + 2.5f <= 74.0f) {
    M::st.scrollH += 2.5f;
    M::st.scrollY -= 2.5f * display.YScale;
    M::st.scrollY2 += 2.5f * display.YScale;
    DrawParchment(PageImage(state), 2.0f * M::st.scrollH, true);
    if (state == PAGE_MAIN || state == PAGE_OPTIONS) M::st.clicked = -1;
    return;
  }
  M::st.scrollH = 155.0f;
  M::st.scrollY = static_cast<float>(display.ScreenTop) + 216.0f * display.YScale;
  M::st.scrollY2 = static_cast<float>(display.ScreenTop) + 377.0f * display.YScale;
  DrawParchment(nullptr, 155.0f, false);
  SetImageFont(M::st.menuFont);
  SetScale(display.XScale, display.YScale);
  if (state == PAGE_PLAY) {
    M::st.str1 = sMsg[msg::TitleQuest];
    M::st.str2 = sMsg[msg::TitleArcade];
    M::st.str3 = sMsg[msg::TitleBlitz];
  } else if (state == PAGE_BLITZ) {
    M::st.str1 = sMsg[msg::BlitzJade];
    M::st.str2 = sMsg[msg::BlitzRuby];
    M::st.str3 = sMsg[msg::BlitzPearl];
  }
  DrawLiveRows(state);
}

void RollUp(int32_t state) {
  const float closedY = static_cast<float>(display.ScreenTop) + 289.0f * display.YScale;
  if (M::st.scrollY + 2.5f * display.YScale >= closedY) {
    M::st.scrollH = 0;
    M::st.scrollY = closedY;
    M::st.scrollY2 = M::st.scrollY + 15.0f * display.YScale;
    switch (state) {
      case PAGE_MAIN_TO_PLAY: M::st.state = PAGE_PLAY; break;
      case PAGE_PLAY_TO_BLITZ: M::st.state = PAGE_BLITZ; break;
      default: M::st.state = PAGE_DONE; break;
    }
    return;
  }
  M::st.scrollY += 2.5f * display.YScale;
  M::st.scrollY2 -= 2.5f * display.YScale;
  if (M::st.scrollY2 < M::st.scrollY + 15.0f * display.YScale) M::st.scrollY2 = M::st.scrollY + 15.0f * display.YScale;
  M::st.scrollH = ((M::st.scrollY2 + 10.0f * display.YScale) - (M::st.scrollY + 25.0f * display.YScale)) / display.YScale;
  DrawParchment(PageImage(state), M::st.scrollH, true);
}

}  // namespace

int32_t tScrollMenu::draw() {
  st.scrollX = static_cast<float>(display.ScreenLeft) + 278.0f * display.XScale;
  switch (st.state) {
    case PAGE_MAIN:
    case PAGE_OPTIONS:
    case PAGE_PLAY:
    case PAGE_BLITZ:
      UnrollOrOpen(st.state);
      break;
    case PAGE_MAIN_TO_PLAY:
    case PAGE_MAIN_LEAVE:
    case PAGE_PLAY_LEAVE:
    case PAGE_PLAY_TO_BLITZ:
    case PAGE_BLITZ_LEAVE:
      RollUp(st.state);
      break;
    default:
      break;
  }
  DrawImage(st.scrollTop, st.scrollX, st.scrollY, 0);
  DrawImage(st.scrollBottom, st.scrollX + 5.0f * display.XScale, st.scrollY2, 0);
  return 0;
}
