// Pair scoring, floating score texts, the move history and the hint.
#include <gtest/gtest.h>

#include <cmath>

#include "board/gamemessage.h"
#include "board/hint.h"
#include "board/movelist.h"
#include "board/rules.h"
#include "board/scoring.h"
#include "board_fixture.h"
#include "platform/font.h"
#include "platform/timer.h"
#include "ui/warning.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/video.h"

using namespace boardtest;

namespace {

// Kind of the newest notice queued (0: none).
int LastSpecial() {
  auto w = Warning::st.list->last();
  return w ? w->id : 0;
}

class Scoring : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    using namespace bv::video;
    display.XScale = display.YScale = 1.0f;
    display.ScreenLeft = display.ScreenTop = 0;
    display.ScreenWidth = 800;
    display.ScreenHeight = 600;
    sMsg.reset(3);
    sMsg.set(0, "Group");
    sMsg.set(1, "Double");
    sMsg.set(2, "Fast");
    curPlayer = tPlayer::New();
    Warning::clear();
    // Plenty of tiles, far apart, so every position is free.
    std::vector<Tile> tiles;
    for (int i = 0; i < 16; ++i) tiles.push_back({4 * (i % 8), 4 * (i / 8), 0, 44});
    SetBoard(tiles);
    TScore::init(1);
  }

  // Scores the pair of faces a and b on positions 0 and 1, dt ms after the previous action.
  void score(int a, int b, int dt) {
    platform::test::AdvanceVirtualTime(dt);
    board.tileMap->map[0]->image = a;
    board.tileMap->map[1]->image = b;
    TScore::add(0, 1);
  }
  std::string lastText() const { return GameMessage::st.list->empty() ? "" : GameMessage::st.list->back()->Text; }
};

struct FakeFont : platform::ImageFont {
  platform::GlyphRef glyph(int) override { return nullptr; }
};

}  // namespace

TEST_F(Scoring, PairPointsLabelsAndStreaks) {
  struct Step {
    int a, b, dt;
    const char* text;
    int bonusRow, fastRow;
  } steps[] = {
      {44, 44, 0, "100", 0, 0},                // first pair: always 100, streaks zero
      {44, 44, 1000, "Fast Double 250", 1, 1}, // repeated face, fast
      {45, 45, 2000, "Group 150", 2, 0},       // same group (suit 1), 2000 ms is not fast
      {71, 73, 1999, "Fast 150", 0, 1},        // another group, 1999 ms is fast
      {72, 74, 2500, "Group 150", 1, 0},       // group 3 again without a repeated face
      {74, 75, 1500, "Fast Double 250", 2, 1}, // 74 repeats although the group differs
      {86, 86, 5000, "100", 0, 0},             // the gold face has no group
      {86, 86, 5000, "Double 200", 1, 0},
      {44, 61, 3000, "100", 0, 0},             // group from the first face only
      {45, 70, 3000, "Group 150", 1, 0},
  };
  int64_t total = 0;
  for (const Step& s : steps) {
    score(s.a, s.b, s.dt);
    EXPECT_EQ(lastText(), s.text) << s.a << "/" << s.b;
    EXPECT_EQ(TScore::st.BonusRow, s.bonusRow) << s.text;
    EXPECT_EQ(TScore::st.FastRow, s.fastRow) << s.text;
    total += TScore::st.list->back()->lastPoints;
  }
  EXPECT_EQ(TScore::st.points, total);
  EXPECT_EQ(TScore::st.points, 100 + 250 + 150 + 150 + 150 + 250 + 100 + 200 + 100 + 150);
  EXPECT_EQ(board.doubleCount, 3);
  EXPECT_EQ(board.fastCount, 3);
  EXPECT_EQ(TScore::st.FastBonus, 3);
  EXPECT_EQ(TScore::st.list->size(), 10u);
  EXPECT_EQ(TScore::st.list->back()->lastType, 0);
  EXPECT_EQ(TScore::st.list->back()->lastTile2, 70);
}

TEST_F(Scoring, TextStartsOverTheSecondTile) {
  board.tileMap->Width = 20;
  board.tileMap->Height = 10;
  board.tileMap->map[1]->x = 4;
  board.tileMap->map[1]->y = 2;
  board.tileMap->map[1]->layer = 3;  // no layer shift
  TScore::add(0, 1);
  const GameMessage& m = *GameMessage::st.list->back();
  EXPECT_NEAR(m.fromX, 319.84f, 1e-3);
  EXPECT_NEAR(m.fromY, 272.72f, 1e-3);
  EXPECT_EQ(m.toX, m.fromX);
  EXPECT_NEAR(m.toY, 272.72f - 400.0f, 1e-3);
  EXPECT_FLOAT_EQ(m.speedY, -0.1f);
  EXPECT_FLOAT_EQ(m.acc, 1.01f);
}

TEST_F(Scoring, MovesWithoutTwoBoardTilesScoreNothing) {
  const int64_t idle = TScore::st.idleTime;
  platform::test::AdvanceVirtualTime(500);
  TScore::add(3, -1);
  TScore::add(-1, -1);
  EXPECT_EQ(TScore::st.points, 0);
  EXPECT_TRUE(TScore::st.list->empty());
  EXPECT_TRUE(GameMessage::st.list->empty());
  EXPECT_EQ(TScore::st.idleTime, idle);
  score(50, 50, 10);
  EXPECT_EQ(TScore::st.idleTime, platform::MilliSecs64());
}

TEST_F(Scoring, StreakTrophiesAreWonOnce) {
  score(44, 44, 0);
  for (int i = 1; i <= 9; ++i) score(44, 44, 3000);
  EXPECT_EQ(TScore::st.BonusRow, 9);
  EXPECT_EQ(curPlayer->achUnlocked[2], 0);
  score(44, 44, 3000);
  EXPECT_EQ(TScore::st.BonusRow, 10);
  EXPECT_EQ(curPlayer->achUnlocked[2], 1);
  EXPECT_EQ(LastSpecial(), 5);
  EXPECT_EQ(curPlayer->achUnlocked[0], 0);

  // Five fast pairs in a row; a trophy already won raises no second notice.
  Warning::clear();
  curPlayer->achUnlocked[2] = 2;
  for (int i = 0; i < 4; ++i) score(50 + i, 50 + i, 100);
  EXPECT_EQ(curPlayer->achUnlocked[0], 0);
  score(60, 60, 100);
  EXPECT_EQ(TScore::st.FastRow, 5);
  EXPECT_EQ(curPlayer->achUnlocked[0], 1);
  EXPECT_EQ(LastSpecial(), 4);
  EXPECT_EQ(curPlayer->achUnlocked[2], 2);
}

TEST_F(Scoring, RemoveSubtractAndInit) {
  TScore::remove();  // empty: nothing
  EXPECT_EQ(TScore::st.points, 0);
  TScore::addBonus(150);
  TScore::subtract(200);
  EXPECT_EQ(TScore::st.points, 0);

  score(44, 44, 0);
  score(44, 44, 100);  // 250, streaks 1
  TScore::remove();
  EXPECT_EQ(TScore::st.points, 100);
  EXPECT_EQ(TScore::st.list->size(), 1u);
  EXPECT_EQ(TScore::st.FastRow, 1);  // not rewound
  EXPECT_EQ(board.fastCount, 1);
  score(44, 44, 100);  // compares with the first record again
  EXPECT_EQ(TScore::st.list->back()->lastPoints, 250);

  TScore::init(0);
  EXPECT_EQ(TScore::st.points, 350);
  score(44, 44, 100);  // a first pair again
  EXPECT_EQ(lastText(), "100");
  TScore::init(1);
  EXPECT_EQ(TScore::st.points, 0);
}

TEST_F(Scoring, FloatingTextsMoveFadeAndDrop) {
  // Target equal to start: dropped at the first update without moving.
  GameMessage::add("x", 10, 10, 10, 10, 0, 0, 1.01f);
  GameMessage::update(16);
  EXPECT_TRUE(GameMessage::st.list->empty());

  // A score text rises 400 units: opaque at first, invisible from the middle on, dropped one update
  // after it arrived.
  GameMessage::add("100", 100, 500, 100, 100, 0, -0.1f, 1.01f);
  GameMessage& m = *GameMessage::st.list->front();
  EXPECT_EQ(m.alpha, 1.0f);
  int updates = 0;
  bool arrived = false;
  while (!GameMessage::st.list->empty() && updates < 1000) {
    arrived = m.fromY == m.toY;
    GameMessage::update(16);
    ++updates;
    if (GameMessage::st.list->empty()) break;
    if (m.fromY > 300.0f) {
      EXPECT_GT(m.alpha, 0.0f) << m.fromY;
    } else {
      EXPECT_LE(m.alpha, 0.0f) << m.fromY;
    }
    EXPECT_FALSE(std::isnan(m.alpha));
  }
  EXPECT_TRUE(arrived);
  EXPECT_LT(updates, 1000);

  // A zero-millisecond update moves nothing but still accelerates.
  GameMessage::add("- 200", 290, 30, 290, 230, 0, 0.1f, 1.01f);
  GameMessage& d = *GameMessage::st.list->back();
  GameMessage::update(0);
  EXPECT_EQ(d.fromY, 30.0f);
  EXPECT_FLOAT_EQ(d.speedY, 0.1f * 1.01f);
  // Moving down it stops exactly at its target, where it is fully faded (no division by zero).
  for (int i = 0; i < 200 && d.fromY != d.toY; ++i) GameMessage::update(16);
  EXPECT_EQ(d.fromY, 230.0f);
  EXPECT_EQ(d.alpha, 0.0f);
}

TEST_F(Scoring, FloatingTextFontAndList) {
  auto font = std::make_shared<FakeFont>();
  GameMessage::st.font = font;
  GameMessage::add("a", 1, 1, 1, 0, 0, -0.1f, 1.01f);
  GameMessage::add("b", 1, 1, 1, 0, 0, -0.1f, 1.01f);
  EXPECT_EQ(GameMessage::st.list->front()->Text, "a");
  GameMessage::init();
  EXPECT_TRUE(GameMessage::st.list->empty());
  EXPECT_EQ(GameMessage::st.font, font);  // not reloaded
  GameMessage::st.font.reset();
  EXPECT_EQ(GameMessage::draw(), 0);   // nothing to draw with: no fault
}

TEST_F(Scoring, UndoOfEachMoveKind) {
  play.gameMode = MODE_FREECELL;
  board.freeCellSlot[0] = std::make_shared<tFreeCellSlot>();
  board.freeCellSlot[1] = std::make_shared<tFreeCellSlot>();
  MoveList::goback();  // empty history: nothing
  EXPECT_EQ(MoveList::hasMoves(), 0);
  EXPECT_TRUE(GameMessage::st.list->empty());

  // A matched board pair: recorded and scored, then cleared by the board loop.
  board.tileMap->map[2]->image = 60;
  board.tileMap->map[3]->image = 60;
  MoveList::add(2, 3, -1, -1, 0);
  board.tileMap->map[2]->image = board.tileMap->map[3]->image = -1;
  EXPECT_EQ(MoveList::list->back()->img1, 60);  // the faces of the moment
  EXPECT_EQ(TScore::st.points, 100);

  // A board tile put into cell 1.
  board.tileMap->map[4]->image = 75;
  MoveList::add(4, -1, 1, -1, 0);
  board.tileMap->map[4]->image = -1;
  board.freeCellSlot[1]->image = 75;
  board.freeCellSlot[1]->alpha = 1.0f;

  // A board tile matched with cell 1 (slot1 -1).
  board.tileMap->map[5]->image = 75;
  MoveList::add(5, -1, -1, 75, 2);
  board.tileMap->map[5]->image = -1;
  board.freeCellSlot[1]->image = -1;
  board.freeCellSlot[1]->alpha = 0.0f;

  // The two cells matched with each other.
  MoveList::add(-1, -1, 80, 81, 1);
  board.freeCellSlot[0]->image = board.freeCellSlot[1]->image = -1;
  EXPECT_EQ(TScore::st.list->size(), 1u);  // only the board pair scored
  EXPECT_EQ(MoveList::list->size(), 4u);
  TScore::addBonus(1000);               // points to take from: 1100

  // Undo in reverse order.
  MoveList::goback();  // cells: both faces fade back in, board untouched
  EXPECT_EQ(board.freeCellSlot[0]->image, 80);
  EXPECT_EQ(board.freeCellSlot[1]->image, 81);
  EXPECT_FLOAT_EQ(board.freeCellSlot[0]->alpha, 0.001f);
  EXPECT_EQ(board.freeCellSlot[1]->alphaSpd, 1);
  EXPECT_EQ(TScore::st.points, 900);
  EXPECT_EQ(lastText(), "- 200");
  EXPECT_EQ(GameMessage::st.list->back()->toY, 230.0f);

  board.freeCellSlot[0]->image = -1;
  board.freeCellSlot[1]->image = -1;
  MoveList::goback();  // tile with cell 1: cell 1 only gets its face back, the tile returns
  EXPECT_EQ(board.freeCellSlot[0]->image, -1);
  EXPECT_EQ(board.freeCellSlot[1]->image, 75);
  EXPECT_EQ(board.tileMap->map[5]->image, 75);
  EXPECT_EQ(TScore::st.points, 700);

  board.freeCellSlot[1]->alpha = 1.0f;
  board.freeCellSlot[1]->alphaSpd = 0;
  MoveList::goback();  // tile into cell 1: the cell fades out, the tile returns
  // The model takes the move back without its flight, which the board screen plays: the cell is
  // left fading out.
  EXPECT_LE(board.freeCellSlot[1]->alpha, 0.99f);
  EXPECT_TRUE(board.freeCellSlot[1]->alphaSpd == -1 || board.freeCellSlot[1]->image == -1);
  EXPECT_EQ(board.tileMap->map[4]->image, 75);
  EXPECT_EQ(TScore::st.points, 500);
  EXPECT_EQ(TScore::st.list->size(), 1u);  // earlier pair's record stays

  MoveList::goback();  // the board pair: both faces back, its 100 points and 200 more
  EXPECT_EQ(board.tileMap->map[2]->image, 60);
  EXPECT_EQ(board.tileMap->map[3]->image, 60);
  EXPECT_EQ(TScore::st.points, 200);
  EXPECT_TRUE(TScore::st.list->empty());
  EXPECT_EQ(MoveList::hasMoves(), 0);

  // The score never falls below zero.
  TScore::subtract(1000);
  MoveList::add(-1, -1, 80, 81, 1);
  MoveList::goback();
  EXPECT_EQ(TScore::st.points, 0);
  MoveList::add(-1, -1, 80, 81, 1);
  MoveList::free();
  EXPECT_EQ(MoveList::hasMoves(), 0);
}

TEST_F(Scoring, HintSearch) {
  play.gameMode = MODE_CLASSIC;
  // 0 and 2 match but 2 is blocked by 1 and 3; 4 and 5 match and are free.
  SetBoard({{0, 0, 0, 60}, {2, 0, 0, 50}, {4, 0, 0, 60}, {6, 0, 0, 51}, {12, 0, 0, 70}, {16, 0, 0, 70}});
  auto h = FindMatch();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->pos1, 4);
  EXPECT_EQ(h->pos2, 5);
  board.tileMap->map[5]->image = -1;
  EXPECT_FALSE(FindMatch());

  // Cells: ignored without FreeCell; under FreeCell only settled cells count, cell 0 first.
  board.freeCellSlot[0] = std::make_shared<tFreeCellSlot>();
  board.freeCellSlot[1] = std::make_shared<tFreeCellSlot>();
  board.freeCellSlot[0]->image = board.freeCellSlot[1]->image = 70;
  board.freeCellSlot[0]->alpha = 0.5f;
  board.freeCellSlot[1]->alpha = 1.0f;
  EXPECT_FALSE(FindMatch());
  play.gameMode = MODE_FREECELL;
  h = FindMatch();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->pos1, 4);
  EXPECT_EQ(h->pos2, -1);
  EXPECT_EQ(board.freeCellSlot[0]->selected, 0);
  EXPECT_EQ(board.freeCellSlot[1]->selected, 1);
  board.freeCellSlot[1]->selected = 0;
  board.freeCellSlot[0]->alpha = 1.0f;
  h = FindMatch();
  ASSERT_TRUE(h);
  EXPECT_EQ(board.freeCellSlot[0]->selected, 1);
  EXPECT_EQ(board.freeCellSlot[1]->selected, 0);
  // A board pair goes first.
  board.tileMap->map[5]->image = 70;
  h = FindMatch();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->pos2, 5);
  // Only the two cells left to match.
  board.freeCellSlot[0]->selected = 0;
  board.tileMap->map[4]->image = board.tileMap->map[5]->image = -1;
  h = FindMatch();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->pos1, -1);
  EXPECT_EQ(h->pos2, -1);
  EXPECT_EQ(board.freeCellSlot[0]->selected + board.freeCellSlot[1]->selected, 2);

  // Addiction: 3 + 7 across suits; equal faces other than 5 do not.
  play.gameMode = MODE_ADDICTION;
  SetBoard({{0, 0, 0, 46}, {4, 0, 0, 46}, {8, 0, 0, 59}});
  h = FindMatch();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->pos1, 0);
  EXPECT_EQ(h->pos2, 2);
  board.tileMap->map[2]->image = -1;
  EXPECT_FALSE(FindMatch());
}
