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

EndBonus EndOfBoardBonus(int64_t secondsLeft) {
  return {Product32(static_cast<int32_t>(secondsLeft), 5), Product32(board.fastCount, 10),
          Product32(board.doubleCount, 10)};
}

TScore::State TScore::st;

int TScore::init(int newGame) {
  if (newGame != 0) clearPoints();
  endStreaks();
  if (!st.list) st.list = std::make_shared<std::list<Record>>();
  st.list->clear();
  return noteActivity();
}

int TScore::clearPoints() {
  st.points = 0;
  return 0;
}

int TScore::addBonus(int64_t n) {
  st.points += n;
  return 0;
}

int TScore::add(int tile1, int tile2) {
  if (tile1 == -1 || tile2 == -1) return 0;
  if (!board.tileMap || tile1 < 0 || tile2 < 0 || tile1 >= static_cast<int>(board.tileMap->map.size()) ||
      tile2 >= static_cast<int>(board.tileMap->map.size()) || !board.tileMap->map[tile1] || !board.tileMap->map[tile2])
    return 0;
  if (!st.list) st.list = std::make_shared<std::list<Record>>();
  // On the awake clock: a pair after the machine slept is as fast as it was for the player.
  const int64_t now = platform::AwakeMilliSecs64();
  st.idleTime = now;

  // Where the text starts: over the second tile, from the board's centring origin (no layer shift).
  using namespace bv::video;
  const tilePos& second = *board.tileMap->map[tile2];
  const float L = CentredBoardX(tileZoom);
  const float T = CentredBoardY(tileZoom);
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
    if (st.LastBonus == 0) {
      st.LastBonus = 1;
      st.BonusRow = 1;
    } else {
      ++st.BonusRow;
    }
  };

  auto rec = std::make_shared<TScore>();
  if (!st.list->empty()) {
    const TScore& prev = *st.list->back();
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
      st.LastBonus = 0;
      st.BonusRow = 0;
    }
    if (now - prev.lastTime < 2000) {
      p += 50;
      ++st.FastBonus;
      label = Msg(msg::Fast) + " " + label;
      ++board.fastCount;
      if (st.LastFast == 0) {
        st.LastFast = 1;
        st.FastRow = 1;
      } else {
        ++st.FastRow;
      }
    } else {
      st.LastFast = 0;
      st.FastRow = 0;
    }
  } else {
    st.FastRow = st.BonusRow = st.LastBonus = st.LastFast = 0;
  }
  rec->lastTile1 = face1;
  rec->lastTile2 = face2;
  rec->lastTime = now;
  rec->lastType = group;
  rec->lastPoints = p;

  GameMessage::add(label + std::to_string(p), x, y, x, y - 400.0f, 0.0f, -0.1f, 1.01f);
  st.list->push_back(rec);
  st.points += p;

  const auto win = [](Trophy t) {
    if (curPlayer->GrantTrophy(t) && boardScreenHooks.trophyNotice) boardScreenHooks.trophyNotice(t);
  };
  if (curPlayer && st.BonusRow >= 10) win(TROPHY_BONUS_ROW);
  if (curPlayer && st.FastRow >= 5) win(TROPHY_FAST_ROW);
  return 0;
}

int TScore::remove() {
  if (!st.list || st.list->empty()) return 0;
  subtract(st.list->back()->lastPoints);
  st.list->pop_back();
  return 0;
}

int TScore::subtract(int n) {
  st.points -= n;
  if (st.points < 0) st.points = 0;
  return 0;
}

int TScore::endStreaks() {
  st.FastBonus = st.FastRow = st.BonusRow = st.LastBonus = st.LastFast = 0;
  return 0;
}

int TScore::noteActivity() {
  st.idleTime = platform::AwakeMilliSecs64();
  return 0;
}

int TScore::holdIdle(int64_t held) {
  st.idleTime += held;
  return 0;
}

int TScore::free() {
  if (st.list) st.list->clear();
  st.list.reset();
  return 0;
}
