// The Search rule: the two target slots, their refill, and the click judged against them.
#include <vector>

#include "board/animshine.h"
#include "board/gamemessage.h"
#include "board/model.h"
#include "board/rules.h"
#include "board/scoring.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "play/game.h"
#include "play/temple.h"
#include "shell/msgid.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/pointer.h"
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

// Matches clicks on board tiles against two target slots by face, then refills the slot that was
// used. A click resolves to a tile, a settled slot with that face takes it, tile and slot are
// cleared, points are added and a new free tile supplies the next face. Slot state lives both in
// board.freeCellSlot and in searchBoard's indices, and both must be reset before a refill, since a
// slot still occupied in either is skipped.
SearchBoard searchBoard;

namespace {

// A missing slot and a waiting one both give -1, which equals no board index and so excludes
// nothing in GetNewTile.
int SlotSource(int k) { return board.freeCellSlot[k] ? board.freeCellSlot[k]->source : -1; }

// A slot takes face f when it shows f and has settled.
bool SlotTakes(int k, int f) {
  const tFreeCellSlot* s = board.freeCellSlot[k].get();
  return s != nullptr && s->image == f && s->alpha >= 1.0f && s->source > -1;
}

// When no candidate is left the slot keeps source -1 and alpha below 1, so it takes no click and a
// later call tries it again.
void FillSlot(int k, int32_t& global, int exclude1, int exclude2) {
  tFreeCellSlot* s = board.freeCellSlot[k].get();
  if (s == nullptr) return;
  if (global != -1 || !(s->alpha < 1.0f) || s->source != -1) return;
  global = GetNewTile(exclude1, exclude2);
  if (global > -1) {
    s->image = board.tileMap->map[global]->image;
    s->alphaSpd = 1;
    s->source = global;
    s->alpha = 1.0f;
  }
}

}  // namespace

int GetNewTile(int exclude1, int exclude2) {
  const int n = board.MAX_TILES;
  std::vector<int> candidates;
  candidates.reserve(static_cast<size_t>(n > 0 ? n : 0));
  const int s0 = SlotSource(0);
  const int s1 = SlotSource(1);
  for (int j = 0; j < n; ++j) {
    if (j == exclude1 || j == exclude2) continue;
    const TilePosRef& p = board.tileMap->map[j];
    if (!p || p->selected != 0) continue;
    // A removed tile keeps its place in the map with image -1, so it must be skipped here.
    if (!(p->image > -1)) continue;
    if (j == searchBoard.TempleTile1 || j == searchBoard.TempleTile2) continue;
    if (IsFree(p) == 0) continue;
    if (j == s0 || j == s1) continue;
    candidates.push_back(j);
  }
  if (candidates.empty()) return -1;
  return candidates[static_cast<size_t>(Rand(0, static_cast<int>(candidates.size()) - 1))];
}

int GetNewTiles(int exclude1, int exclude2) {
  FlushMouse();
  // Slot 0's new index is stored before slot 1 draws, so both cannot get the same tile: if slot 0
  // takes 12, slot 1 passes over 12.
  FillSlot(0, searchBoard.TempleTile1, exclude1, exclude2);
  FillSlot(1, searchBoard.TempleTile2, exclude1, exclude2);
  return 0;
}

void TempleTileClick(int64_t& lastMatchTime) {
  const std::optional<PointerSpot> at = PointerPlace();
  if (!at) return;   // a press off the window lands on no tile
  board.tile1 = SelectTile(static_cast<float>(at->x), static_cast<float>(at->y));
  if (board.tile1 == -1) {
    if (board.blockReason == 1) Warning::add(WARN_COVERED);
    if (board.blockReason == 2) Warning::add(WARN_BLOCKED);
    return;
  }
  tilePos& t = *board.tileMap->map[board.tile1];
  const int f = t.image;
  int k = -1;
  // Only the face counts, not the index: a slot filled from tile 12 also takes tile 30 with the
  // same face, and 12 stays on the board. Slot 0 wins when both match.
  if (SlotTakes(0, f))
    k = 0;
  else if (SlotTakes(1, f))
    k = 1;
  if (k < 0) {
    Warning::add(WARN_NO_MATCH);
    board.tile1 = -1;
    return;
  }
  tFreeCellSlot& slot = *board.freeCellSlot[k];
  // Read before the source is cleared, so the refill cannot pick the old source tile again.
  const int s0 = SlotSource(0);
  const int s1 = SlotSource(1);
  slot.source = -1;
  slot.alpha = 0.9f;
  slot.alphaSpd = -1;
  t.selected = 1;
  Sound::Play(assets.clickSound);
  const float px = k == 0 ? 660.0f : 710.0f;
  // Needs the slot's face, so it must run before slot.image becomes -1.
  AddShineFX(-1, GetImageType(slot.image), video::display.ScreenLeft + px * video::display.XScale,
             video::display.ScreenTop + 33.0f * video::display.YScale, 1);
  AddShineFX(board.tile1, -1, -1.0f, -1.0f, 0);
  t.image = -1;
  slot.image = -1;
  board.numMatchs = CountMatchs(-1);
  TScore::addBonus(10);
  const int64_t now = AwakeMilliSecs64();
  // Tested both ways so that a lastMatchTime far ahead of now earns no bonus either; a gap of 999
  // ms gives 10 + 150, one of 1000 ms just 10.
  if (now - lastMatchTime < 1000 && lastMatchTime - now < 1000) {
    TScore::addBonus(150);
    ++board.fastCount;
    const float bx = CentredBoardX(tileZoom);
    const float by = CentredBoardY(tileZoom);
    const float x = (video::display.ScreenLeft + bx) / video::display.XScale + t.x * board.tileMap->TILEW * tileZoom;
    const float y = (video::display.ScreenTop + by) / video::display.YScale + (t.y * board.tileMap->TILEH + 10) * tileZoom;
    GameMessage::add(Msg(msg::Fast) + " +150", x, y, x, y - 400.0f, 0.0f, -0.1f, 1.01f);
  }
  lastMatchTime = now;
  if (k == 0)
    searchBoard.TempleTile1 = -1;
  else
    searchBoard.TempleTile2 = -1;
  GetNewTiles(s0, s1);
  t.selected = 0;
  board.tile1 = -1;
}
