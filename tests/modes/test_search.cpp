// The Search loop as a whole: a board cleared by clicks on the tiles the target slots ask for up to its
// summary, a board lost on time, a quit during play and during the opening tutorial, the pause tab,
// and the refill rule of the target slots.
#include "adventure/quest.h"
#include "board/gamemessage.h"
#include "play/summary.h"
#include "modes_fixture.h"
#include "tests/support/away_and_back.h"
#include "tests/support/fresh_state.h"
#include "tests/support/summary_box.h"

namespace modes {
namespace {

// Six tiles side by side on the bottom layer: every one is free; no two faces are alike.
const std::vector<Tile> kRow = {{0, 0, 0, 44}, {4, 0, 0, 45}, {8, 0, 0, 46},
                                {12, 0, 0, 47}, {16, 0, 0, 48}, {20, 0, 0, 49}};

class SearchTest : public ModesTest {
 protected:
  void SetUp() override {
    ModesTest::SetUp();
    play.gameMode = MODE_SEARCH;
    SetBoard(kRow);
    curPlayer->tutorial[6] = 1;
  }
  // A free tile that neither slot shows.
  static int UnwantedTile() {
    for (int i = 0; i < board.MAX_TILES; ++i) {
      const int f = board.tileMap->map[i]->image;
      if (f > -1 && f != board.freeCellSlot[0]->image && f != board.freeCellSlot[1]->image) return i;
    }
    return -1;
  }
  static void ClickOk() { ClickDesign(399, 498); }
};

TEST_F(SearchTest, BoardClearedThroughItsRefillingSlotsEndsOnTheSummaryOk) {
  int frame = 0;
  bool slotsValid = true;
  int missNoticed = -1;
  int64_t shownTotal = -1;
  std::vector<std::string> summaryTexts;
  hook = [&](const T::FrameInfo&) {
    if (!InPlay() && board.gameCleared == 0) return;
    if (board.gameCleared == 0) {
      // Each showing slot offers the face of a free tile still on the board.
      for (int k = 0; k < 2; ++k) {
        const tFreeCellSlot& s = *board.freeCellSlot[k];
        if (s.image > 0 && (s.source < 0 || board.tileMap->map[s.source]->image != s.image ||
                            IsFree(board.tileMap->map[s.source]) == 0))
          slotsValid = false;
      }
      ++frame;
      if (frame == 1) {
        ClickTile(UnwantedTile());
      } else {
        if (frame == 2) missNoticed = Warning::st.id3 == 1 && TilesLeft() == 6 ? 1 : 0;
        const int want = board.freeCellSlot[0]->image > 0 ? board.freeCellSlot[0]->image : board.freeCellSlot[1]->image;
        ClickTile(TileWithFace(want));
      }
      return;
    }
    if (shownTotal < 0 && board.endAlpha > 0.5f) {
      const int32_t secs = static_cast<int32_t>((Candle::st.totalTime - Candle::st.time) / 1000);
      shownTotal = TScore::st.points + 5 * secs + 10 * board.fastCount;
      T::ClearDrawLog();
      T::RecordDraws(true);
      return;
    }
    if (shownTotal >= 0 && summaryTexts.empty()) {
      T::RecordDraws(false);
      for (const auto& r : T::DrawLog())
        if (r.op == "text") summaryTexts.push_back(r.text);
      T::ClearDrawLog();
    }
    if (!summaryTexts.empty()) ClickOk();
  };
  EXPECT_EQ(TempleGame("0"), 0);

  EXPECT_EQ(missNoticed, 1);
  EXPECT_TRUE(slotsValid);
  EXPECT_EQ(TilesLeft(), 0);
  EXPECT_EQ(board.gameCleared, 1);
  EXPECT_EQ(board.timeOut, 0);
  EXPECT_EQ(board.ExitGame, 1);
  EXPECT_EQ(program.force_gexit, 0);
  // Every hit after the first follows within a frame: 10 points, 150 more when quick.
  EXPECT_GE(board.fastCount, 5);
  EXPECT_EQ(TScore::st.points, 6 * 10 + 150 * board.fastCount);
  EXPECT_EQ(Candle::st.state, 1);
  const std::string unit = " " + Msg(46);
  EXPECT_NE(std::find(summaryTexts.begin(), summaryTexts.end(), Msg(55) + ": " + std::to_string(shownTotal) + unit),
            summaryTexts.end());
  EXPECT_NE(std::find(summaryTexts.begin(), summaryTexts.end(),
                      Msg(44) + ": " + std::to_string(TScore::st.points) + unit),
            summaryTexts.end());
}

TEST_F(SearchTest, BurntCandleShowsTheTimeOutSummaryAndOnlyItsOkEndsTheBoard) {
  int ended = 0;
  hook = [&](const T::FrameInfo&) {
    if (board.timeOut == 0) {
      if (InPlay()) Candle::st.time = Candle::st.totalTime - 5;
      return;
    }
    ++ended;
    if (ended == 2) ClickTile(TileWithFace(board.freeCellSlot[0]->image));   // no tile is taken now
    if (ended >= 3) ClickOk();
  };
  EXPECT_EQ(TempleGame("0"), 0);
  EXPECT_EQ(board.timeOut, 1);
  EXPECT_EQ(board.gameCleared, 0);
  EXPECT_EQ(TilesLeft(), 6);
  EXPECT_EQ(board.ExitGame, 1);
}

// A save that fails as a Search board is lost (a full disk at its booking) is told in a box over the
// summary whole, not while it still fades in.
TEST_F(SearchTest, AFailedBookingIsToldOverTheSummaryWhole) {
  testsupport::SummarySaveBox box(session);
  hook = [&](const T::FrameInfo&) {
    box.FrameShown();
    if (board.timeOut == 0) {
      if (InPlay()) {
        testsupport::SummarySaveBox::FailSaves();
        Candle::st.time = Candle::st.totalTime - 5;
      }
      return;
    }
    if (box.Standing()) ClickOk();
  };
  EXPECT_EQ(TempleGame("0"), 0);
  EXPECT_EQ(board.timeOut, 1);
  hook = nullptr;
  box.ExpectOneBoxOverTheSummaryWhole();
}

TEST_F(SearchTest, QuitRequestDuringPlayStopsTheCandleAndReturnsOne) {
  hook = [&](const T::FrameInfo&) {
    if (InPlay()) T::InjectQuit();
  };
  EXPECT_EQ(TempleGame("0"), 1);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(program.Terminated, 0);
  EXPECT_EQ(board.ExitGame, 1);
  EXPECT_EQ(Candle::st.state, 1);
}

TEST_F(SearchTest, ResetsAfterASearchBoardGiveAFreshProgramsState) {
  hook = [&](const T::FrameInfo&) {
    if (InPlay()) T::InjectQuit();
  };
  TempleGame("0");
  testsupport::ExpectFreshStateAfterResets();
}

TEST_F(SearchTest, QuitRequestDuringTheOpeningTutorialReturnsBeforeTheFirstFrame) {
  curPlayer->tutorial[6] = 0;
  int playFrames = 0;
  hook = [&](const T::FrameInfo&) {
    if (TTutorial::st.state == SLIDE_OPEN) T::InjectQuit();
    if (InPlay()) ++playFrames;
  };
  EXPECT_EQ(TempleGame("0"), 1);
  EXPECT_EQ(playFrames, 0);
  EXPECT_EQ(program.Terminated, 1);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(board.ExitGame, 0);
  EXPECT_EQ(curPlayer->tutorial[6], 1);
}

TEST_F(SearchTest, ResumingFromTheTabMenuTakesNoTileUnderThePointer) {
  int stage = 0;
  int tilesAfterResume = -1;
  hook = [&](const T::FrameInfo&) {
    if (stage == 0 && InPlay()) {
      ClickDesign(100, 40);   // the pause tab
      stage = 1;
    } else if (stage == 1 && gui.Menu->state == MENU_OPEN) {
      // While the menu is open the pointer comes to rest on a wanted tile; Escape resumes.
      int x = 0, y = 0;
      TilePoint(TileWithFace(board.freeCellSlot[0]->image), x, y);
      T::InjectMouseMove(x, y);
      T::InjectKey(platform::KEY_ESCAPE, true);
      T::InjectKey(platform::KEY_ESCAPE, false);
      stage = 2;
    } else if (stage == 2 && InPlay()) {
      tilesAfterResume = TilesLeft();
      T::InjectQuit();
      stage = 3;
    }
  };
  EXPECT_EQ(TempleGame("0"), 1);
  EXPECT_EQ(tilesAfterResume, 6);
  EXPECT_EQ(gui.Menu->state, MENU_CLOSED);
}

TEST_F(SearchTest, FullScreenSuspensionHoldsTheCandleAndOpensTheMenuOnReturn) {
  ASSERT_NE(bv::video::display.ScreenBpp, 0);
  int stage = 0;
  int64_t leftBefore = 0, leftAfter = -1;
  hook = [&](const T::FrameInfo&) {
    if (stage == 0 && InPlay()) {
      Candle::st.time = Candle::st.totalTime - 100000;
      leftBefore = Candle::st.totalTime - Candle::st.time;
      const int64_t now = platform::MilliSecs64();
      T::ClearDisplayLog();
      testsupport::AwayThenEscape(session, now, 600000, 3000);
      stage = 1;
    } else if (stage == 1 && InPlay()) {
      leftAfter = Candle::st.totalTime - Candle::st.time;
      stage = 2;
    } else if (stage == 2 && InPlay()) {
      // The music comes back at the head of the first frame after the menu.
      T::InjectQuit();
      stage = 3;
    }
  };
  EXPECT_EQ(TempleGame("0"), 1);
  EXPECT_EQ(stage, 3);
  EXPECT_EQ(board.timeOut, 0);
  EXPECT_NEAR(static_cast<double>(leftAfter), static_cast<double>(leftBefore), 500.0);
  EXPECT_EQ(program.suspended, 0);
  EXPECT_FALSE(T::DisplayLog().empty());   // the full-screen display was opened again
}

TEST_F(SearchTest, TempleLayoutIsLoadedAndDealtWithItsStepsBackground) {
  play.gameMode = MODE_SEARCH | MODE_QUEST;
  campaign.questLevel = 13;
  ResetBoardArrays();
  assets.bkg.reset();
  int tiles = -1;
  hook = [&](const T::FrameInfo&) {
    if (!InPlay()) return;
    tiles = TilesLeft();
    T::InjectQuit();
  };
  EXPECT_EQ(TempleGame("0009-saucer.lay"), 1);
  EXPECT_EQ(tiles, board.MAX_TILES);
  EXPECT_GT(board.MAX_TILES, 0);
  EXPECT_EQ(board.tileMap->name, "saucer");
  EXPECT_TRUE(assets.bkg);
  EXPECT_EQ(TScore::st.points, 0);
  EXPECT_EQ(gui.Menu->numOptions, 5);
  EXPECT_EQ(gui.Menu->Options[1], Msg(52));   // the campaign's leave entry
}

TEST_F(SearchTest, AHitScoresTenAndOneHundredFiftyMoreWithinASecondOfThePrevious) {
  struct Case {
    int64_t gap;   // ms since the previous hit
    int64_t points;
    int fast;
    size_t texts;
  };
  const Case cases[] = {{999, 160, 1, 1}, {1000, 10, 0, 0}, {-999, 160, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    SetBoard(kRow);
    InitGame(0, 0);
    TScore::st.points = 0;
    searchBoard.TempleTile1 = searchBoard.TempleTile2 = -1;
    GetNewTiles(-1, -1);
    DrawMap(tileZoom, 1, 0);
    const int target = board.freeCellSlot[0]->source;
    int64_t last = platform::MilliSecs64() - c.gap;
    ClickTile(target);
    TempleTileClick(last);
    EXPECT_EQ(board.tileMap->map[target]->image, -1);
    EXPECT_EQ(board.tileMap->map[target]->selected, 0);
    EXPECT_EQ(TScore::st.points, c.points);
    EXPECT_EQ(board.fastCount, c.fast);
    EXPECT_EQ(GameMessage::st.list->size(), c.texts);
    EXPECT_EQ(last, platform::MilliSecs64());
    EXPECT_EQ(board.tile1, -1);
    // Slot 0 shows a new face at once, never the removed tile's.
    EXPECT_GT(board.freeCellSlot[0]->source, -1);
    EXPECT_NE(board.freeCellSlot[0]->source, target);
    EXPECT_NE(board.freeCellSlot[0]->source, board.freeCellSlot[1]->source);
    EXPECT_EQ(board.freeCellSlot[0]->alpha, 1.0f);
  }
}

TEST_F(SearchTest, BothSlotsOnOneFaceGoToSlotZeroAndSlotOneKeepsItsTile) {
  // Three tiles of one face; slot 1 was given tile 0, slot 0 tile 1.
  SetBoard({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 44}, {12, 0, 0, 45}});
  InitGame(0, 0);
  searchBoard.TempleTile1 = 1;
  searchBoard.TempleTile2 = 0;
  *board.freeCellSlot[0] = tFreeCellSlot{44, 1.0f, 0, 0, 0, 1};
  *board.freeCellSlot[1] = tFreeCellSlot{44, 1.0f, 0, 0, 0, 0};
  DrawMap(tileZoom, 1, 0);
  int64_t last = 0;
  ClickTile(0);
  TempleTileClick(last);
  EXPECT_EQ(board.tileMap->map[0]->image, -1);
  // Slot 1 still wants 44 through the removed tile; slot 0 was refilled from the others.
  EXPECT_EQ(board.freeCellSlot[1]->image, 44);
  EXPECT_EQ(board.freeCellSlot[1]->source, 0);
  EXPECT_EQ(searchBoard.TempleTile2, 0);
  EXPECT_TRUE(board.freeCellSlot[0]->source == 2 || board.freeCellSlot[0]->source == 3);

}

TEST_F(SearchTest, RefillTakesFreeUnusedTilesSlotZeroFirstAndWaitsWhenNoneIsLeft) {
  // Tile 2 lies under tile 3: three free tiles, 0, 1 and 3.
  SetBoard({{0, 0, 0, 44}, {8, 0, 0, 45}, {16, 0, 0, 46}, {16, 0, 1, 47}});
  InitGame(0, 0);
  searchBoard.TempleTile1 = searchBoard.TempleTile2 = -1;
  GetNewTiles(-1, -1);
  const tFreeCellSlot& s0 = *board.freeCellSlot[0];
  const tFreeCellSlot& s1 = *board.freeCellSlot[1];
  ASSERT_GT(s0.source, -1);
  ASSERT_GT(s1.source, -1);
  EXPECT_NE(s0.source, s1.source);
  EXPECT_NE(s0.source, 2);
  EXPECT_NE(s1.source, 2);
  EXPECT_EQ(s0.image, board.tileMap->map[s0.source]->image);
  EXPECT_EQ(s1.image, board.tileMap->map[s1.source]->image);
  EXPECT_EQ(s0.alpha, 1.0f);
  EXPECT_EQ(searchBoard.TempleTile1, s0.source);
  EXPECT_EQ(searchBoard.TempleTile2, s1.source);

  // The one free tile left is the only candidate; passed over, there is none.
  const int rest = 0 + 1 + 3 - s0.source - s1.source;
  EXPECT_EQ(GetNewTile(-1, -1), rest);
  EXPECT_EQ(GetNewTile(rest, -1), -1);
  board.tileMap->map[rest]->selected = 1;
  EXPECT_EQ(GetNewTile(-1, -1), -1);
  board.tileMap->map[rest]->selected = 0;

  // Slot 0 found on another tile of its face: its former tile and the last free one are passed over,
  // so it waits; the next refill may take either.
  const int former = searchBoard.TempleTile1;
  board.freeCellSlot[0]->source = -1;
  board.freeCellSlot[0]->image = -1;
  board.freeCellSlot[0]->alpha = 0.9f;
  searchBoard.TempleTile1 = -1;
  GetNewTiles(former, rest);
  EXPECT_EQ(searchBoard.TempleTile1, -1);
  EXPECT_EQ(board.freeCellSlot[0]->image, -1);
  GetNewTiles(-1, -1);
  EXPECT_TRUE(searchBoard.TempleTile1 == former || searchBoard.TempleTile1 == rest);
  EXPECT_EQ(board.freeCellSlot[1]->source, searchBoard.TempleTile2);
}

}  // namespace
}  // namespace modes
