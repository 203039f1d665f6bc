/*
 * Puts each interface state back to its defaults while the named pictures, fonts and menu object
 * are carried over. The candle hands back its particles first, because its state is overwritten
 * right after.
 */
#include "ui/reset.h"

#include "ui/button.h"
#include "ui/candle.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/options.h"
#include "ui/selecttiles.h"
#include "ui/warning.h"

void ResetUiState() {
  Candle::reset();   // lets the flame and the smoke go from the particle system
  ResetKeeping(Candle::st, &Candle::State::image);
  ResetKeeping(Button::st, &Button::State::hintFont);
  ResetKeeping(Warning::st);
  ResetKeeping(Msgbox::st, &Msgbox::State::img);
  ResetKeeping(TOptions::st, &TOptions::State::diagFont, &TOptions::State::dialogImg,
               &TOptions::State::selectImg, &TOptions::State::checkImg);
  // A fresh State has its corner at 0, 0, so park works it out again from the display.
  TOptions::park();
  ResetKeeping(SelectTilesDialog::st, &SelectTilesDialog::State::bgImage,
               &SelectTilesDialog::State::selImage, &SelectTilesDialog::State::lockImg);
  SelectTilesDialog::init();
  ResetKeeping(gui, &GameInterface::Menu);
  if (gui.Menu) {
    gui.Menu->state = MENU_CLOSED;
    gui.Menu->ResetOptions();
  }
}
