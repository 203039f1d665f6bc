// The in-game interface: button gates, the no-moves box, the idle blink of Hint, the cells, the
// candle, the score plate, the notices and the menu tab.
#include "ui/gui.h"

#include <cstdlib>

#include "board/model.h"
#include "board/movelist.h"
#include "board/reshuffle.h"
#include "board/rules.h"
#include "board/scoring.h"
#include "board/draw.h"
#include "board/screenhooks.h"
#include "shell/msgid.h"
#include "ui/msgbox.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/timer.h"
#include "ui/candle.h"
#include "ui/cells.h"
#include "board/playstate.h"
#include "ui/menu.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

GameInterface gui;

namespace {

// True when at most ms of the candle's limit are left.
bool LeftAtMost(int64_t ms) { return Candle::st.time + ms >= Candle::st.totalTime; }

std::string ZeroPadded(int64_t v, size_t width) {
  std::string s = std::to_string(v);
  while (s.size() < width) s = "0" + s;
  return s;
}

// Shuffle is off while the board in play holds tiles that no reshuffle can act on (a press would
// change nothing), and back on, where the frame enables buttons, once one can. An ended board (cleared,
// timed out, or in the Gold finale, whose candle is out) keeps the button as it was.
void GateShuffleByUse(int enable) {
  if (!gui.btnShuffle || board.gameCleared != 0 || board.timeOut != 0 || Candle::st.lit == 0) return;
  const int n = BoardCount();
  bool tilesLeft = false;
  for (int i = 0; i < n && !tilesLeft; ++i)
    tilesLeft = board.tileMap->map[i] && board.tileMap->map[i]->image >= 0;
  if (!tilesLeft) return;
  if (ReshuffleCanHelp() == 0) {
    gui.btnShuffle->state = BTN_DISABLED;
    gui.shuffleCannotHelp = true;
  } else if (gui.shuffleCannotHelp && enable == 1) {
    gui.btnShuffle->state = BTN_NORMAL;
    gui.shuffleCannotHelp = false;
  }
}

// The no-moves box, with the candle held from its opening to its answer (CloseNoMovesBox). Where no
// shuffle can help, Restart is the one answer offered.
void OpenNoMovesBox() {
  if (ReshuffleCanHelp() != 0)
    Msgbox::init(sMsg[msg::NoMoreMoves], "", sMsg[msg::ShuffleOrRestart], "", 0, sMsg[msg::Shuffle],
                 sMsg[msg::Restart]);
  else
    Msgbox::init(sMsg[msg::NoMoreMoves], "", sMsg[msg::NoShuffleCanHelp], "", 1, sMsg[msg::Restart], "");
  Sound::Play(assets.errorSound);
  Candle::pause();
}

}  // namespace

void CloseNoMovesBox() {
  Msgbox::st.state = 0;
  Candle::resume();
}

namespace {

// Step 1: button gates and the no-moves box (not on Search boards, whose loop sets the buttons).
void GateButtons(int enable) {
  if (gui.btnUndo) {
    if (MoveList::hasMoves() == 0 || (gui.undoCount < 2 && LeftAtMost(5000)) || (gui.undoCount > 1 && LeftAtMost(10000)))
      gui.btnUndo->state = BTN_DISABLED;
    else if (enable == 1)
      gui.btnUndo->state = BTN_NORMAL;
  }
  if (gui.btnShuffle && enable == 1 &&
      ((gui.ShuffleCount <= 2 && !LeftAtMost(20000)) || (gui.ShuffleCount > 2 && !LeftAtMost(30000))))
    gui.btnShuffle->state = BTN_NORMAL;
  GateShuffleByUse(enable);

  if (board.numMatchs <= 0) board.numMatchs = CountMatchs(-1);

  const bool hintOff = board.numMatchs <= 0 || (gui.hintCount == 1 && LeftAtMost(10000)) || (gui.hintCount > 1 && LeftAtMost(20000));
  if (gui.btnHint) {
    if (hintOff) gui.btnHint->state = BTN_DISABLED;
    else if (enable == 1 && gui.btnHint->state < BTN_PRESSED) gui.btnHint->state = BTN_NORMAL;
  }
  if (!hintOff || (play.gameMode & MODE_MEMORY) != 0) return;

  const bool cellsFull = (play.gameMode & MODE_FREECELL) == 0 ||
                         (CellSettled(board.freeCellSlot[0].get()) && CellSettled(board.freeCellSlot[1].get()));
  if (board.numMatchs > 0 || !cellsFull) return;
  if (Msgbox::st.state == 0 && Msgbox::st.done == 0 && board.gameCleared == 0 && board.timeOut == 0)
    OpenNoMovesBox();
  if (Msgbox::st.state == 1 && Msgbox::st.done == 0) {
    Msgbox::draw();
    TScore::noteActivity();
  }
}

// Step 4: the frame of the two cells, and each cell's fade step, face and glow.
void DrawCells() {
  SetScale(0.72f * display.XScale, 0.72f * display.YScale);
  DrawImage(assets.imgSlots, DX(600), DY(1), 0);
  SetScale(tileZoom * display.XScale, tileZoom * display.YScale);
  const float cellX[2] = {641.0f, 691.0f};
  for (int i = 0; i < 2; ++i) {
    tFreeCellSlot* cell = board.freeCellSlot[i].get();
    if (cell == nullptr || cell->image <= 0) continue;
    if (StepCellFade(*cell) != 0) board.numMatchs = CountMatchs(-1);
    if (cell->image <= 0) continue;   // emptied in this step: drawn at alpha 0, unseen
    const int frame = faceFrame(cell->image);
    SetAlpha(cell->alpha);
    DrawImage(assets.tileImg, DX(cellX[i]), DY(6), frame);
    if (cell->selected != 0) {
      SetBlend(LIGHTBLEND);
      SetScale(tileZoom * 1.025f * display.XScale, tileZoom * 1.025f * display.YScale);
      SetAlpha(board.alphaGlow);
      DrawImage(assets.tileImg, DX(cellX[i] - 0.0995f * tileZoom), DY(6.0f - 0.0995f * tileZoom), frame);
      SetScale(tileZoom * display.XScale, tileZoom * display.YScale);
      SetBlend(ALPHABLEND);
      SetAlpha(1.0f);
    }
  }
}

// Tiles still to clear: the faces on the board and, under FreeCell, the tiles parked in its cells.
int TilesStillToClear() {
  int left = 0;
  const int n = BoardCount();
  for (int i = 0; i < n; ++i)
    if (board.tileMap->map[i] && board.tileMap->map[i]->image != -1) ++left;
  if ((play.gameMode & MODE_FREECELL) != 0)
    for (const auto& cell : board.freeCellSlot)
      if (cell && cell->image != -1) ++left;
  return left;
}

// Step 7: the score plate with free pairs, tiles left and points, and the red blink without pairs.
void DrawScorePlate() {
  const float w = static_cast<float>(ImageWidth(assets.placar));
  const float h = static_cast<float>(ImageHeight(assets.placar));
  const float px = static_cast<float>(display.ScreenLeft) + (static_cast<float>(display.ScreenWidth) - w * display.XScale) / 2.0f;
  const float py = static_cast<float>(display.ScreenTop + display.ScreenHeight) - (h - 1.0f) * display.YScale;
  DrawImage(assets.placar, px, py, 0);

  SetImageFont(assets.chiFont);
  SetScale(1, 1);
  const std::string L1 = sMsg[msg::Pairs] + ":", L2 = sMsg[msg::PairsLeft] + ":", L3 = sMsg[msg::Score] + ":";
  const std::string V1 = PairsText(board.numMatchs), V2 = TilesText(TilesStillToClear()), V3 = PointsText(TScore::st.points);
  const float o1 = static_cast<float>(static_cast<int32_t>(28.0f * display.XScale + static_cast<float>(TextWidth(L1))));
  const float o2 = static_cast<float>(TextWidth(L2));
  const float o3 = static_cast<float>(TextWidth(L3));

  float y = py + 13.0f * display.YScale;
  SetColor(0, 32, 0);
  SetAlpha(0.8f);
  DrawText(L1, px + 24 * display.XScale, y);
  DrawText(L2, px + 206 * display.XScale, y);
  DrawText(L3, px + 351 * display.XScale, y);
  DrawText(V1, px + o1 + 1 * display.XScale, y);
  DrawText(V2, px + 211 * display.XScale + o2, y);
  DrawText(V3, px + 356 * display.XScale + o3, y);

  y = py + 12.0f * display.YScale;
  const bool noPairs = board.numMatchs == 0;
  if (noPairs) {
    SetColor(255, 0, 0);
    SetAlpha(gui.matchAlpha);
  } else {
    SetColor(142, 112, 44);
    SetAlpha(1.0f);
  }
  DrawText(L1, px + 23 * display.XScale, y);
  SetColor(142, 112, 44);
  SetAlpha(1.0f);
  DrawText(L2, px + 205 * display.XScale, y);
  DrawText(L3, px + 350 * display.XScale, y);
  if (noPairs) {
    SetColor(255, 0, 0);
    SetAlpha(gui.matchAlpha);
    gui.matchAlpha += 0.05f * static_cast<float>(gui.matchBlink);
    if (gui.matchAlpha > 1.0f) {
      gui.matchAlpha = 1.0f;
      gui.matchBlink = -gui.matchBlink;
    } else if (gui.matchAlpha < 0.0f) {
      gui.matchAlpha = 0.0f;
      gui.matchBlink = -gui.matchBlink;
    }
  } else {
    SetColor(200, 150, 50);
    SetAlpha(1.0f);
  }
  DrawText(V1, px + o1, y);
  SetColor(200, 150, 50);
  SetAlpha(1.0f);
  DrawText(V2, px + 210 * display.XScale + o2, y);
  DrawText(V3, px + 355 * display.XScale + o3, y);
}

}  // namespace

std::string PairsText(int32_t pairs) { return ZeroPadded(pairs, 2); }
std::string TilesText(int32_t tiles) { return ZeroPadded(tiles, 3); }
std::string PointsText(int64_t points) { return ZeroPadded(points, 8); }

int DrawGameGUI(int enable, int full, int updateCandle) {
  if ((play.gameMode & MODE_SEARCH) == 0) GateButtons(enable);

  if (gui.btnHint && std::llabs(AwakeMilliSecs64() - TScore::st.idleTime) > 30000 &&
      gui.btnHint->blinking == 0 && Candle::st.state == 0)
    gui.btnHint->Blink();

  Button::update();

  if ((play.gameMode & (MODE_FREECELL | MODE_SEARCH)) != 0) DrawCells();

  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  SetBlend(ALPHABLEND);

  if (updateCandle != 0) Candle::update();
  Candle::draw(full);

  DrawScorePlate();
  Warning::update();
  if (enable != 0 && gui.Menu) gui.Menu->update(1);

  SetScale(1, 1);
  SetColor(255, 255, 255);
  return 0;
}

void InstallBoardScreenHooks() {
  boardScreenHooks.paintInterface = [](int enable, int full, int updateCandle) {
    DrawGameGUI(enable, full, updateCandle);
  };
  boardScreenHooks.introEnded = [] { Msgbox::st.done = 0; };
  boardScreenHooks.trophyNotice = [](Trophy won) {
    Warning::addSpecial(won == TROPHY_FAST_ROW ? WARN_FAST_TROPHY : WARN_BONUS_TROPHY);
  };
}

void SetButtonHints() {
  if (gui.btnUndo) gui.btnUndo->hint = sMsg[msg::HintUndo];
  if (gui.btnHint) gui.btnHint->hint = sMsg[msg::HintShowPair];
  if (gui.btnShuffle) gui.btnShuffle->hint = sMsg[msg::HintShuffle];
  if (gui.btnRestart) gui.btnRestart->hint = sMsg[msg::HintRestart];
}
