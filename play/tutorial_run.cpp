// The blocking tutorial runner: the frozen board (or memory board) behind the sliding overlay, with
// the time it stays open given back to the candle.
#include "board/draw.h"
#include "board/gamemessage.h"
#include "board/model.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "ui/candle.h"
#include "play/game.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "play/tutorial.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/suspension.h"

using namespace platform;
namespace video = bv::video;

int Tutorial(int kind, int force, const SoundRef& music) {
  TutorialBackdrop board;
  if (kind == 0) {
    board.board = [] { DrawBoardBackdrop(); };
    board.gui = [] { DrawGameGUI(1, 0, 0); };
  }
  return Tutorial(kind, force, music, board);
}

int Tutorial(int kind, int force, const SoundRef& music, const TutorialBackdrop& behind) {
  const Candle::Hold held = Candle::hold();
  if (TTutorial::init(kind, force) == 0) return 0;
  // Presses made before the dialog is up must not turn or close it.
  FlushMouse();
  FlushKeys();
  TTutorial::st.state = SLIDE_IN;
  bool done = false;
  while (!done) {
    FollowSuspension(music);
    const int64_t frameStart = MilliSecs64();
    if (behind.board) behind.board();
    tParticleSystem::draw();
    GameMessage::draw();
    if (behind.gui) behind.gui();
    if (kind != 0 && gui.Menu) gui.Menu->Draw();
    TTutorial::draw();
    EndFrameWithPointer();
    TTutorial::update(static_cast<float>(MilliSecs64() - frameStart));
    if (AppTerminate()) {
      program.force_gexit = 1;
      done = true;
    }
    if (TTutorial::st.state == SLIDE_HIDDEN) done = true;
  }
  // Presses made while the dialog slid away belong to no board.
  FlushMouse();
  FlushKeys();
  Candle::giveBack(held);
  return 0;
}
