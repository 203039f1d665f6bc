// Pair scoring.
#include "board/scoring.h"

#include <string>

#include "board/gamemessage.h"
#include "board/model.h"
#include "board/rules.h"
#include "platform/timer.h"
#include "board/screenhooks.h"
#include "shell/msgid.h"
#include "shell/numbers.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/video.h"

int fastCount = 0;
int doubleCount = 0;

int64_t EndOfBoardBonus(int64_t secondsLeft) {
  return static_cast<int64_t>(Product32(static_cast<int32_t>(secondsLeft), 5)) + Product32(board.fastCount, 10) +
         Product32(board.doubleCount, 10);
}

std::shared_ptr<std::list<TScore::Record>> TScore::st.list = std::make_shared<std::list<TScore::Record>>();
int64_t TScore::st.points = 0;
int TScore::st.FastBonus = 0;
int TScore::st.BonusRow = 0;
int TScore::st.FastRow = 0;
int TScore::st.LastBonus = 0;
int TScore::st.LastFast = 0;
int64_t TScore::st.idleTime = 0;

int TScore::init(int newGame) {
  if (newGame != 0) points = 0;
  FastBonus = FastRow = BonusRow = LastBonus = LastFast = 0;
  if (!list) list = std::make_shared<std::list<Record>>();
  list->clear();
  idleTime = platform::MilliSecs64();
  return 0;
}

int TScore::addBonus(int n) {
  points += n;
  return 0;
}

int TScore::add(int tile1, int tile2) {
  if (tile1 == -1 || tile2 == -1) return 0;
  if (!board.tileMap || tile1 < 0 || tile2 < 0 || tile1 >= static_cast<int>(board.tileMap->map.size()) ||
      tile2 >= static_cast<int>(board.tileMap->map.size()) || !board.tileMap->map[tile1] || !board.tileMap->map[tile2])
    return 0;
  if (!list) list = std::make_shared<std::list<Record>>();
  const int64_t now = platform::MilliSecs64();
  idleTime = now;

  // Where the text starts: over the second tile, from the board's centring origin (no layer shift).
  using namespace bv::video;
  const tilePos& second = *board.tileMap->map[tile2];
  const float L = 24.0f * display.XScale + (static_cast<float>(display.ScreenWidth) -
                                    static_cast<float>(board.tileMap->Width) * 31.0f * display.XScale * tileZoom) / 2.0f;
  const float T = 36.0f * display.YScale + (static_cast<float>(display.ScreenHeight) -
                                    static_cast<float>(board.tileMap->Height) * 41.0f * display.YScale * tileZoom) / 2.0f;
  const float x = (L + static_cast<float>(display.ScreenLeft)) / display.XScale +
                  static_cast<float>(second.x * board.tileMap->TILEW) * tileZoom;
  const float y = (T + static_cast<float>(display.ScreenTop)) / display.YScale +
                  static_cast<float>(second.y * board.tileMap->TILEH + 10) * tileZoom;

  const int face1 = board.tileMap->map[tile1]->image;
  const int face2 = second.image;
  const int group = faceGroup(face1);
  int p = 100;
  std::string label;
  auto bonusStep = [] {
    if (LastBonus == 0) {
      LastBonus = 1;
      BonusRow = 1;
    } else {
      ++BonusRow;
    }
  };

  auto rec = std::make_shared<TScore>();
  if (!list->empty()) {
    const TScore& prev = *list->back();
    if (face1 == prev.lastTile1 || face1 == prev.lastTile2 || face2 == prev.lastTile1 ||
        face2 == prev.lastTile2) {
      p += 100;
      label = Msg(msg::Double) + " ";
      ++board.doubleCount;
      bonusStep();
    } else if (group == prev.lastType && group > -1) {
      p += 50;
      label = Msg(msg::Combo) + " ";
      bonusStep();
    } else {
      LastBonus = 0;
      BonusRow = 0;
    }
    if (now - prev.lastTime < 2000) {
      p += 50;
      ++FastBonus;
      label = Msg(msg::Fast) + " " + label;
      ++board.fastCount;
      if (LastFast == 0) {
        LastFast = 1;
        FastRow = 1;
      } else {
        ++FastRow;
      }
    } else {
      LastFast = 0;
      FastRow = 0;
    }
  } else {
    FastRow = BonusRow = LastBonus = LastFast = 0;
  }
  rec->lastTile1 = face1;
  rec->lastTile2 = face2;
  rec->lastTime = now;
  rec->lastType = group;
  rec->lastPoints = p;

  GameMessage::add(label + std::to_string(p), x, y, x, y - 400.0f, 0.0f, -0.1f, 1.01f);
  list->push_back(rec);
  points += p;

  const auto win = [](Trophy t) {
    if (curPlayer->GrantTrophy(t) && boardScreenHooks.trophyNotice) boardScreenHooks.trophyNotice(t);
  };
  if (curPlayer && BonusRow >= 10) win(TROPHY_BONUS_ROW);
  if (curPlayer && FastRow >= 5) win(TROPHY_FAST_ROW);
  return 0;
}

int TScore::remove() {
  if (!list || list->empty()) return 0;
  subtract(list->back()->lastPoints);
  list->pop_back();
  return 0;
}

int TScore::subtract(int n) {
  points -= n;
  if (points < 0) points = 0;
  return 0;
}

int TScore::free() {
  if (list) list->clear();
  list.reset();
  return 0;
}
