// The frontend's reset.
#include "frontend/reset.h"
#include "shell/reset.h"

#include "frontend/player.h"
#include "frontend/player_namebox.h"
#include "frontend/scrollmenu.h"
#include "frontend/title.h"
#include "frontend/title_birds.h"

void ResetFrontendState() {
  using SM = tScrollMenu::State;
  ResetKeeping(tScrollMenu::st, &SM::scrollTop, &SM::scrollBottom, &SM::scrollBack, &SM::menuTxtImg, &SM::menuTxtImg2,
        &SM::menuTxtImg3, &SM::menuTxtImg4, &SM::menuFont);
  ResetKeeping(SelectPlayer::st, &SelectPlayer::State::image);
  ResetKeeping(InputBox::st, &InputBox::State::image);
  // The flock's list stays (the title made it with its picture); its birds go.
  if (tBird::st.list) tBird::st.list->clear();
  show_Intro = 0;
}
