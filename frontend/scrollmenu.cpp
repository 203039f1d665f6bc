// The scroll menu: loading, the page state machine and the hit test of a click.
#include "frontend/scrollmenu.h"

#include "shell/msgid.h"
#include "ui/msgbox.h"
#include "ui/options.h"
#include "frontend/player.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

ImageRef tScrollMenu::scrollTop;
ImageRef tScrollMenu::scrollBottom;
ImageRef tScrollMenu::scrollBack;
float tScrollMenu::scrollX = 0;
float tScrollMenu::scrollY = 0;
float tScrollMenu::scrollY2 = 0;
float tScrollMenu::scrollH = 0;
ImageRef tScrollMenu::menuTxtImg;
ImageRef tScrollMenu::menuTxtImg2;
ImageRef tScrollMenu::menuTxtImg3;
ImageRef tScrollMenu::menuTxtImg4;
FontRef tScrollMenu::menuFont;
int32_t tScrollMenu::state = PAGE_CLOSED;
int32_t tScrollMenu::clicked = 0;
std::string tScrollMenu::str1, tScrollMenu::str2, tScrollMenu::str3;

int32_t tScrollMenu::Load() {
  menuFont = LoadImageFont(program.dataPath + "data/fonts/serious.ttf", 32, SMOOTHFONT);
  scrollTop = LoadImage(program.dataPath + "data/gui/scroll-top.png", 3);
  scrollBottom = LoadImage(program.dataPath + "data/gui/scroll-bottom.png", 3);
  scrollBack = LoadImage(program.dataPath + "data/gui/scroll-back.png", 3);
  scrollX = static_cast<float>(display.ScreenLeft) + 278.0f * display.XScale;
  scrollY = static_cast<float>(display.ScreenTop) + 289.0f * display.YScale;
  scrollY2 = scrollY + 15.0f * display.YScale;
  scrollH = 0;
  str1 = sMsg[msg::TitlePlay];
  str2 = sMsg[msg::TitleOptions];
  str3 = sMsg[msg::TitleQuit];
  state = PAGE_CLOSED;
  clicked = 0;
  // The options panel over the title hands its clicks back here and rebuilds the pages' texts.
  TOptions::titleLanguageChanged = [] {
    menuTxtImg = nullptr;
    menuTxtImg2 = nullptr;
    menuTxtImg4 = nullptr;
    GenerateImages();
  };
  TOptions::closed = [] { state = 1; };
  return 0;
}

int32_t tScrollMenu::free() {
  scrollTop = nullptr;
  scrollBottom = nullptr;
  scrollBack = nullptr;
  menuTxtImg = nullptr;
  menuTxtImg2 = nullptr;
  menuTxtImg3 = nullptr;
  menuTxtImg4 = nullptr;
  menuFont = nullptr;
  return 0;
}

namespace {

// Whether the pointer lies on a row whose text is w font pixels wide, the row's top at display y
// `top`; every bound counts as inside.
bool PointerOnRow(float left, float top, int w, int h) {
  const float mx = static_cast<float>(MouseX()), my = static_cast<float>(MouseY());
  const float right = left + static_cast<float>(w) * display.XScale;
  const float bottom = top + static_cast<float>(h) * display.YScale;
  return mx >= left && mx <= right && my >= top && my <= bottom;
}

bool BlitzUnlocked() { return curPlayer && curPlayer->trophy(TROPHY_CAMPAIGN) > 0; }

}  // namespace

int32_t tScrollMenu::testClick() {
  if (TOptions::state != 0 || SelectPlayer::state != 0) return -1;
  int32_t r = clicked > 0 ? clicked : -1;
  SetImageFont(menuFont);
  const int32_t page = state;
  if ((page != PAGE_MAIN && page != PAGE_PLAY && page != PAGE_BLITZ) || scrollH < 155.0f) return r;

  const std::string* rows[3] = {&str1, &str2, &str3};
  const int h = TextHeight("");
  for (int i = 0; i < 3; ++i) {
    const int w = TextWidth(*rows[i]);
    const float left = scrollX + 18.5f * display.XScale + (static_cast<float>(179 - w) / 2.0f) * display.XScale;
    const float top = scrollY + (38.0f + 40.0f * static_cast<float>(i)) * display.YScale;
    if (!PointerOnRow(left, top, w, h)) continue;
    if (page == PAGE_MAIN) {
      if (i == 0) {
        r = 1;
        state = PAGE_MAIN_TO_PLAY;
      } else if (i == 1) {
        r = -10;
        state = PAGE_OPTIONS;
        TOptions::state = 1;
      } else {
        r = 3;
        state = PAGE_MAIN_LEAVE;
        clicked = 3;
      }
    } else if (page == PAGE_PLAY) {
      if (i < 2) {
        r = 4 + i;
        state = PAGE_PLAY_LEAVE;
        clicked = r;
      } else if (BlitzUnlocked()) {
        r = 6;
        state = PAGE_PLAY_TO_BLITZ;
      } else {
        Msgbox::init(sMsg[msg::Locked], sMsg[msg::BlitzClosed], sMsg[msg::FinishQuestToOpen],
                     sMsg[msg::AllBlitzChallenges], 1, "", "");
      }
    } else {
      r = 10 + i;
      state = PAGE_BLITZ_LEAVE;
      clicked = r;
    }
  }
  return r;
}
