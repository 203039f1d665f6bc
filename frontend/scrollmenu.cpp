// The scroll menu: loading, the page state machine and the hit test of a click.
#include "frontend/scrollmenu.h"

#include "frontend/title.h"

#include "shell/msgid.h"
#include "ui/msgbox.h"
#include "ui/options.h"
#include "frontend/player.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

tScrollMenu::State tScrollMenu::st;

int32_t tScrollMenu::Load() {
  st.menuFont = LoadImageFont(program.dataPath + "data/fonts/serious.ttf", 32, SMOOTHFONT);
  st.scrollTop = LoadImage(program.dataPath + "data/gui/scroll-top.png", 3);
  st.scrollBottom = LoadImage(program.dataPath + "data/gui/scroll-bottom.png", 3);
  st.scrollBack = LoadImage(program.dataPath + "data/gui/scroll-back.png", 3);
  st.scrollX = static_cast<float>(display.ScreenLeft) + 278.0f * display.XScale;
  st.scrollY = static_cast<float>(display.ScreenTop) + 289.0f * display.YScale;
  st.scrollY2 = st.scrollY + 15.0f * display.YScale;
  st.scrollH = 0;
  st.str1 = sMsg[msg::TitlePlay];
  st.str2 = sMsg[msg::TitleOptions];
  st.str3 = sMsg[msg::TitleQuit];
  st.state = PAGE_CLOSED;
  st.clicked = 0;
  // The options panel over the title hands its clicks back here and rebuilds the pages' texts.
  TOptions::st.titleLanguageChanged = [] {
    st.menuTxtImg = nullptr;
    st.menuTxtImg2 = nullptr;
    st.menuTxtImg4 = nullptr;
    GenerateImages();
  };
  TOptions::st.closed = [] { st.state = 1; };
  return 0;
}

int32_t tScrollMenu::free() {
  st.scrollTop = nullptr;
  st.scrollBottom = nullptr;
  st.scrollBack = nullptr;
  st.menuTxtImg = nullptr;
  st.menuTxtImg2 = nullptr;
  st.menuTxtImg3 = nullptr;
  st.menuTxtImg4 = nullptr;
  st.menuFont = nullptr;
  return 0;
}

namespace {

// Whether the pointer lies on a row whose text is w font pixels wide, the row's top at display y
// `top`; every bound counts as inside.
bool PointerOnRow(float left, float top, int w, int h) {
  const float right = left + static_cast<float>(w) * display.XScale;
  const float bottom = top + static_cast<float>(h) * display.YScale;
  return PointerInPixels(left, top, right, bottom);
}

bool BlitzUnlocked() { return curPlayer && curPlayer->trophy(TROPHY_CAMPAIGN) > 0; }

}  // namespace

int32_t tScrollMenu::testClick() {
  if (TOptions::st.state != 0 || SelectPlayer::st.state != 0) return TITLE_NONE;
  int32_t r = st.clicked > 0 ? st.clicked : TITLE_NONE;
  SetImageFont(st.menuFont);
  const int32_t page = st.state;
  if ((page != PAGE_MAIN && page != PAGE_PLAY && page != PAGE_BLITZ) || st.scrollH < 155.0f) return r;

  const std::string* rows[3] = {&st.str1, &st.str2, &st.str3};
  const int h = TextHeight("");
  for (int i = 0; i < 3; ++i) {
    const int w = TextWidth(*rows[i]);
    const float left = st.scrollX + 18.5f * display.XScale + (static_cast<float>(179 - w) / 2.0f) * display.XScale;
    const float top = st.scrollY + (38.0f + 40.0f * static_cast<float>(i)) * display.YScale;
    if (!PointerOnRow(left, top, w, h)) continue;
    if (page == PAGE_MAIN) {
      if (i == 0) {
        r = TITLE_PLAY_PAGE;
        st.state = PAGE_MAIN_TO_PLAY;
      } else if (i == 1) {
        r = TITLE_OPTIONS;
        st.state = PAGE_OPTIONS;
        TOptions::st.state = 1;
      } else {
        r = TITLE_QUIT;
        st.state = PAGE_MAIN_LEAVE;
        st.clicked = TITLE_QUIT;
        // The quit has begun (its fade, then the shut-down): a copy started meanwhile waits for it.
        platform::MarkLockLeaving();
      }
    } else if (page == PAGE_PLAY) {
      if (i < 2) {
        r = i == 0 ? TITLE_QUEST : TITLE_ARCADE;
        st.state = PAGE_PLAY_LEAVE;
        st.clicked = r;
      } else if (BlitzUnlocked()) {
        r = TITLE_BLITZ_PAGE;
        st.state = PAGE_PLAY_TO_BLITZ;
      } else {
        Msgbox::init(sMsg[msg::Locked], sMsg[msg::BlitzClosed], sMsg[msg::FinishQuestToOpen],
                     sMsg[msg::AllBlitzChallenges], 1, "", "");
      }
    } else {
      r = TITLE_BLITZ_FIRST + i;
      st.state = PAGE_BLITZ_LEAVE;
      st.clicked = r;
    }
  }
  return r;
}
