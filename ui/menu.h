// The pause-menu panel of every board screen: closed, a tab at the top-left corner with the menu
// label; opened, a panel that unrolls downward and lists the entries of the current game mode, the one
// under the pointer lit. The panel draws itself, slides, tracks the hovered entry and reports clicks;
// the pause loops act on the entries and move it between its states.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/types.h"
#include "shell/video/pointer.h"

// Panel states.
enum MenuState : int32_t {
  MENU_CLOSED = 0,    // only the tab shows
  MENU_OPENING = 1,
  MENU_OPEN = 2,
  MENU_CLOSING = 3,
  MENU_DIALOG = 4     // a dialog opened from the panel shows; the panel is drawn open, unlit
};

class tMenu {
 public:
  float x = 0, y = 0;
  int32_t state = 0;                 // a MenuState
  std::string Text;                  // the tab's label (message 16), read again at every draw
  float textX = 0, textY = 0;        // label's top-left in display pixels
  platform::ImageRef image;          // the roller: upper edge and moving lower edge
  platform::ImageRef bgImage;        // the panel's background
  float scrollY = 0;                 // y of the moving lower edge, display pixels
  std::array<std::string, 6> Options;
  std::array<int32_t, 6> enabled{};  // non-zero: the entry can be hovered and chosen
  int32_t numOptions = 0;            // index of the last entry (always the close entry)
  int32_t selOption = 0;             // entry under the pointer at the last draw or press, -1 none (999: tab)
  int32_t bottom = 0;                // open position of the lower edge, design units (211 or 187)

  // Loads the two pictures, places the label, closes the panel and lays out the entries. Always 0.
  int32_t Load();
  // Entry texts and the last entry's index for the current gameMode (blitz and memory: bottom 187).
  int32_t ResetText();
  // The resting layout for the current gameMode: bottom, lower edge open, texts, nothing hovered,
  // every entry enabled. Leaves state alone. Always 0.
  int32_t ResetOptions();
  // Draws the panel, then slides it by ms milliseconds. Always 0.
  int32_t update(int32_t ms);
  // A press at the display point: 0 on the closed tab (the panel starts opening); on the open panel
  // the entry at the point, 999 on its tab or -1; -1 in the other states.
  int32_t click(int32_t mx, int32_t my);
  // The same where the pointer is: off the window no tab and no entry is pressed.
  int32_t click();
  // Draws the panel for its state and finds the hovered entry. Always 0.
  int32_t Draw();
  // Lets go of the pictures and the label. Always 0.
  int32_t free();

  // Closed and open positions of the lower edge, display pixels.
  float closedY() const;
  float openY() const;
  // Top of entry i's row, display pixels.
  float rowY(int32_t i) const;

 private:
  // Whether the display point lies on enabled entry i's text (its row, its text's width in the
  // current font).
  bool onEntry(int32_t i, float mx, float my) const;
  int32_t press(const std::optional<PointerSpot>& at);
  void placeLabel();
  void drawLabel() const;
};
