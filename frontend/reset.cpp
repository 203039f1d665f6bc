// The frontend's reset.
#include "frontend/reset.h"

#include <utility>

#include "frontend/player.h"
#include "frontend/player_namebox.h"
#include "frontend/scrollmenu.h"
#include "frontend/title.h"
#include "frontend/title_birds.h"

namespace {

// Puts an owner's state back to its defaults, keeping the members named (what it has loaded).
template <class S, class... Kept>
void Renew(S& st, Kept S::*... kept) {
  S fresh;
  ((fresh.*kept = std::move(st.*kept)), ...);
  st = std::move(fresh);
}

}  // namespace

void ResetFrontendState() {
  using SM = tScrollMenu::State;
  Renew(tScrollMenu::st, &SM::scrollTop, &SM::scrollBottom, &SM::scrollBack, &SM::menuTxtImg, &SM::menuTxtImg2,
        &SM::menuTxtImg3, &SM::menuTxtImg4, &SM::menuFont);
  Renew(SelectPlayer::st, &SelectPlayer::State::image);
  Renew(InputBox::st, &InputBox::State::image);
  // The flock's list stays (the title made it with its picture); its birds go.
  if (tBird::st.list) tBird::st.list->clear();
  show_Intro = 0;
}
