#include "play/reset.h"

#include "play/blitz.h"
#include "play/levelselect_draw.h"
#include "play/levelselect_list.h"
#include "play/booking.h"
#include "play/temple.h"
#include "play/tutorial.h"
#include "ui/reset.h"

void ResetPlayState() {
  ResetKeeping(SelBG::st, &SelBG::State::image, &SelBG::State::selSound);
  ResetKeeping(TTutorial::st, &TTutorial::State::bigD, &TTutorial::State::tutimg, &TTutorial::State::tutFont);
  TTutorial::park();
  ResetKeeping(levelList::st);
  searchBoard = SearchBoard{};
  blitzSeries = BlitzSeries{};
  ForgetEndTime();
}
