// The blitz challenges: four fixed layouts played in a row through the board loop, on one candle,
// with the score and the use counts carried from board to board.
#include "play/blitz.h"

#include <string>

#include "ui/msgbox.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "platform/input.h"
#include "play/booking.h"
#include "play/game.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "play/tutorial.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "shell/video/video.h"
#include "shell/drawhelpers.h"

using namespace platform;
namespace video = bv::video;

BlitzSeries blitzSeries;

namespace {

// Four layouts per challenge, in playing order.
const char* const kBlitzLayouts[12] = {
    "0001-butterfly.lay", "0005-layers.lay",   "0008-dna.lay",         "0022-crosses.lay",
    "0063-poly.lay",      "0074-skull.lay",    "0065-fortress.lay",    "0054-egypt walk.lay",
    "0096-questao.lay",   "0038-money.lay",    "0035-five points.lay", "0072-tralha.lay",
};
const char* const kBlitzBackgrounds[3] = {"data/bgs/bkg10.jpg", "data/bgs/bkg07.jpg", "data/bgs/bkg09.jpg"};

}  // namespace

int doBlitzGame(int n) {
  if (n < 0 || n > 2) return 0;
  play.gameMode = MODE_BLITZ;
  if (gui.Menu) gui.Menu->ResetOptions();
  blitzSeries.curBlitzMap = 4 * n;
  blitzSeries.maxBlitzMaps = 4 * n + 3;
  int finished = 0;
  int won = 0;

  while (finished == 0) {
    SetScale(video::display.XScale, video::display.YScale);
    SetClsColor(0, 0, 0);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    SetBlend(ALPHABLEND);
    // Presses left over from the previous board do not reach the next one.
    FlushKeys();
    FlushMouse();
    Load_Selected_Map(kBlitzLayouts[blitzSeries.curBlitzMap]);
    tParticleSystem::update(0);
    Button::free();
    if (blitzSeries.curBlitzMap == 4 * n) {
      Warning::clear();
      assets.tileImg = LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
      assets.bkg = LoadBackdrop(program.dataPath + kBlitzBackgrounds[n]);
      InitGame(1, 1);
      Candle::setLimit(static_cast<int64_t>(15 - n) * 60000);
      Sound::Play(assets.gameMusic);
    } else {
      // The score and the candle go on from the board before (InitGame keeps the score).
      Candle::carryOn();
      InitGame(0, 1);
    }
    if (gui.Menu) gui.Menu->ResetOptions();
    board.ExitGame = 0;
    board.gameCleared = 0;
    board.timeOut = 0;
    Tutorial(0, 0, assets.gameMusic);
    if (program.force_gexit == 1) {
      finished = 1;
      board.ExitGame = 1;
    }
    Msgbox::st.done = 0;
    while (board.ExitGame == 0) MainGame();

    if ((board.ExitGame == 1 && board.gameCleared == 0) || program.force_gexit != 0) finished = 1;
    // The board that ends the series books it (a win of its last board wins the series); its summary
    // booked it already where one showed.
    if (finished != 0 || (board.gameCleared != 0 && blitzSeries.curBlitzMap >= blitzSeries.maxBlitzMaps)) BookBoard();
    if (blitzSeries.curBlitzMap < blitzSeries.maxBlitzMaps && finished == 0)
      ReleaseGame(0);
    else
      ReleaseGame(1);
    if (board.gameCleared != 0) {
      ++blitzSeries.curBlitzMap;
      if (blitzSeries.curBlitzMap > blitzSeries.maxBlitzMaps) {
        finished = 1;
        won = 1;
      }
    }
    if (board.timeOut != 0) {
      finished = 1;
      won = 0;
    }
  }
  return won;
}
