// The title screen's main menu: a parchment scroll between two rollers that unrolls one page of three
// rows (main, play, blitz), takes a click on a row of the open page, rolls up again and then opens the
// next page or ends the title screen with the chosen action code. A singleton: all state is type-level,
// driven by the title screen (Load, GenerateImages, draw every frame, testClick on a click, free).
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"

// The page states of tScrollMenu::st.state.
enum pageState : int32_t {
  PAGE_CLOSED = 0,         // rolled up, waiting for the title logo
  PAGE_MAIN = 1,           // main page, unrolling then open
  PAGE_MAIN_TO_PLAY = 3,   // main page rolling up, then the play page opens
  PAGE_MAIN_LEAVE = 4,     // main page rolling up to leave the title
  PAGE_PLAY = 5,           // play page
  PAGE_PLAY_LEAVE = 6,     // play page rolling up to leave
  PAGE_PLAY_TO_BLITZ = 7,  // play page rolling up, then the blitz page opens
  PAGE_BLITZ = 8,          // blitz page
  PAGE_BLITZ_LEAVE = 9,    // blitz page rolling up to leave
  PAGE_OPTIONS = 99,       // main page open under the options dialog
  PAGE_DONE = 999,         // rolled up after a choice that leaves the title screen
};

struct tScrollMenu {
  struct State {
    platform::ImageRef scrollTop;      // upper roller
    platform::ImageRef scrollBottom;   // lower roller
    platform::ImageRef scrollBack;     // the empty parchment
    float scrollX = 0;    // display x of the upper roller
    float scrollY = 0;    // display y of the upper roller
    float scrollY2 = 0;   // display y of the lower roller
    float scrollH = 0;    // parchment opening in design units; a page is open at >= 155
    platform::ImageRef menuTxtImg;    // main page image (parchment with its rows)
    platform::ImageRef menuTxtImg2;   // play page image
    platform::ImageRef menuTxtImg3;   // unused; released with the others
    platform::ImageRef menuTxtImg4;   // blitz page image
    platform::FontRef menuFont;       // "data/fonts/serious.ttf" at 32 px
    int32_t state = PAGE_CLOSED;      // pageState
    int32_t clicked = 0;  // kept code of the last row that leaves the title (else 0 or -1)
    std::string str1, str2, str3;     // row texts of the page on show (hit boxes measure them)
  };
  static State st;        // the one menu's state

  // Releases the pictures, the font and the page images; state, clicked and positions stay. 0.
  static int32_t free();
  // Loads the font and the roller and parchment pictures, closes the scroll on the main page. 0.
  static int32_t Load();
  // Bakes the three pages into menuTxtImg, menuTxtImg2 and menuTxtImg4 through the back buffer,
  // which it leaves cleared; the play page's blitz row is dimmed while trophy 5 is not won. 0.
  static int32_t GenerateImages();
  // Hit test of one click: a row's code, the kept code, or -1; moves the menu and may open the
  // options dialog or the locked-page message box.
  static int32_t testClick();
  // Draws the scroll for its state and advances its animation by one frame. 0.
  static int32_t draw();
};
