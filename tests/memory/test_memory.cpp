// The memory game: the deal and the grid per board type, whole games cleared by clicks on known
// pairs, mismatches turning back, the time-out panel, the pause menu's entries, a suspension, quit
// requests and the quest map's launcher.
#include <algorithm>

#include "memory_fixture.h"
#include "tests/support/away_and_back.h"
#include "tests/support/fresh_state.h"
#include "tests/support/saved_files.h"
#include "tests/support/summary_box.h"

namespace memtest {
namespace {

TEST(MemoryDeal, EveryBoardTypeDealsItsSizeInPairsOfFaces45To86) {
  struct Case {
    int type, cards, perLine;
    float x0, y0;   // grid origin in design units
  };
  const Case cases[] = {{1, 24, 6, 271, 185.5f},
                        {2, 36, 6, 271, 120.5f},
                        {3, 48, 8, 225.5f, 120.5f},
                        {4, 60, 10, 180, 120.5f},
                        {5, 72, 12, 134.5f, 120.5f}};
  bv::video::display.XScale = bv::video::display.YScale = 1.0f;
  bv::video::display.ScreenLeft = bv::video::display.ScreenTop = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(MemoryBoardSize(c.type, memGame.maxTilesno, memGame.tilesPerLine));
    EXPECT_EQ(memGame.maxTilesno, c.cards);
    EXPECT_EQ(memGame.tilesPerLine, c.perLine);
    for (int seed = 1; seed <= 20; ++seed) {
      platform::SeedRnd(seed);
      DealMemoryTiles();
      ASSERT_EQ(memGame.memtiles.size(), static_cast<size_t>(c.cards));
      std::map<int, int> count;
      for (const auto& t : memGame.memtiles) {
        EXPECT_GE(t->image, 45);
        EXPECT_LE(t->image, 86);
        EXPECT_EQ(t->state, MEM_DOWN);
        EXPECT_EQ(t->paired, 0);
        ++count[t->image];
      }
      for (const auto& [face, n] : count) EXPECT_EQ(n % 2, 0) << "face " << face;
    }
    const MemoryLayout g = MemoryGrid();
    EXPECT_FLOAT_EQ(g.x0, c.x0);
    EXPECT_FLOAT_EQ(g.y0, c.y0);
    // Pitch 70 x 100 card pixels at 0.65: 45.5 across, 65 down.
    EXPECT_FLOAT_EQ(g.cardX(c.perLine + 1) - g.x0, 45.5f);
    EXPECT_FLOAT_EQ(g.cardY(c.perLine + 1) - g.y0, 65.0f);
  }
  // Other types keep the sizes of the game before.
  for (int bad : {0, 6, -1}) EXPECT_FALSE(MemoryBoardSize(bad, memGame.maxTilesno, memGame.tilesPerLine));
  EXPECT_EQ(memGame.maxTilesno, 72);
  EXPECT_EQ(memGame.tilesPerLine, 12);
}

TEST(MemoryDeal, SameSeedSameDeal) {
  MemoryBoardSize(3, memGame.maxTilesno, memGame.tilesPerLine);
  platform::SeedRnd(77);
  DealMemoryTiles();
  std::vector<int> first;
  for (const auto& t : memGame.memtiles) first.push_back(t->image);
  platform::SeedRnd(77);
  DealMemoryTiles();
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(memGame.memtiles[i]->image, first[i]);
}

// The amount a panel line ends on, before the unit: "Score: 240 points", "... x 5 = +2065 points".
int64_t PanelAmount(const std::string& line) {
  const size_t end = line.rfind(' ');
  const size_t start = line.find_last_of("+:", end);
  return std::stoll(line.substr(start + 1, end - start - 1));
}

TEST_F(MemoryTest, EachChaptersBoardIsClearedByItsPairsAndEndsOnTheOk) {
  for (int type = 1; type <= 5; ++type) {
    SCOPED_TRACE(type);
    pairStage = 0;
    matched = 0;
    clearedFrames = 0;
    play.gameMode = MODE_QUEST;
    gui.Menu->ResetOptions();
    Button::free();
    ClearByPairs();
    int64_t secsAtClear = -1;
    auto clear = hook;
    hook = [&, clear](const T::FrameInfo& f) {
      if (board.gameCleared != 0 && secsAtClear < 0) secsAtClear = (Candle::st.totalTime - Candle::st.time) / 1000;
      clear(f);
    };
    ASSERT_EQ(MemoryGame(type), MEMORY_DONE);
    const int pairs = memGame.maxTilesno / 2;
    for (const auto& t : memGame.memtiles) EXPECT_EQ(t->paired, 1);
    EXPECT_EQ(board.gameCleared, 1);
    EXPECT_EQ(board.timeOut, 0);
    EXPECT_EQ(memGame.tilesFree, 0);
    EXPECT_EQ(memGame.exitMemGame, 1);
    // Every match after the first came within two seconds of the one before.
    EXPECT_EQ(board.fastCount, pairs - 1);
    // 10 a pair, 10 a fast pair, and 5 a whole second left, booked once.
    const int64_t bonus = TScore::st.points - 10 * pairs - 10 * board.fastCount;
    EXPECT_EQ(bonus % 5, 0);
    EXPECT_GE(bonus / 5, secsAtClear);
    EXPECT_LE(bonus / 5, secsAtClear + 1);
    EXPECT_GT(bonus, 5 * 400);

    const EndSummary s = MemorySummary(BookBoard());
    EXPECT_EQ(s.banner, assets.bigFontImage);
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[2].text, Msg(54) + ": " + std::to_string(board.fastCount) + " x 10 = + " +
                                   std::to_string(10 * board.fastCount) + " " + Msg(46));
    // The total is the score itself: its bonuses are not counted a second time; the score line
    // shows the points before them, so score + time + fast = total on the panel.
    EXPECT_EQ(s.total.text, Msg(55) + ": " + std::to_string(TScore::st.points) + " " + Msg(46));
    EXPECT_EQ(s.lines[0].text, Msg(44) + ": " + std::to_string(10 * pairs) + " " + Msg(46));
    EXPECT_EQ(PanelAmount(s.lines[0].text) + PanelAmount(s.lines[1].text) + PanelAmount(s.lines[2].text),
              PanelAmount(s.total.text));

    // What the game changed is put back.
    EXPECT_EQ(play.gameMode, MODE_QUEST);
    EXPECT_EQ(memGame.turnImg, nullptr);
    EXPECT_EQ(gui.Menu->bottom, 211);
    EXPECT_EQ(Candle::st.state, 1);
  }
}

TEST_F(MemoryTest, MismatchIsShownASecondThenTurnsBackAndAThirdPickWaits) {
  int stage = 0, a = -1, b = -1, c = -1;
  int64_t shownAt = 0, downAt = 0;
  hook = [&](const T::FrameInfo&) {
    if (!InPlay()) return;
    auto card = [](int i) -> TMemTile& { return *memGame.memtiles[static_cast<size_t>(i)]; };
    if (stage == 0) {
      a = 0;
      for (b = 1; card(b).image == card(a).image; ++b) {
      }
      for (c = 1; c == b || card(c).image == card(a).image; ++c) {
      }
      ClickCard(a);
      stage = 1;
    } else if (stage == 1) {
      ClickCard(b);
      stage = 2;
    } else if (stage == 2) {
      ClickCard(c);   // two picks are waiting: this one is not taken
      stage = 3;
    } else if (stage == 3 && card(a).state == MEM_MISMATCH && card(b).state == MEM_MISMATCH) {
      shownAt = platform::MilliSecs64();
      EXPECT_EQ(card(c).state, MEM_DOWN);
      stage = 4;
    } else if (stage == 4 && card(a).state == MEM_DOWN && card(b).state == MEM_DOWN) {
      downAt = platform::MilliSecs64();
      T::InjectQuit();
      stage = 5;
    }
  };
  EXPECT_EQ(MemoryGame(1), MEMORY_DONE);
  EXPECT_EQ(stage, 5);
  EXPECT_GT(downAt - shownAt, 1000);
  EXPECT_LT(downAt - shownAt, 1300);
  EXPECT_EQ(TScore::st.points, 0);
  EXPECT_EQ(memGame.tilesFree, 24);
}

TEST_F(MemoryTest, BurntCandleShowsTheTimeOutPanelAndItsOkLosesTheStep) {
  int ended = 0;
  EndSummary seen;
  hook = [&](const T::FrameInfo&) {
    if (board.timeOut == 0) {
      if (InPlay()) Candle::st.time = Candle::st.totalTime - 5;
      return;
    }
    if (++ended == 2) {
      seen = MemorySummary(BookBoard());
      ClickCard(0);   // the panel is up: no card turns
    }
    if (ended >= 40) ClickOk();
  };
  EXPECT_EQ(MemoryGame(2), MEMORY_LOST);
  EXPECT_EQ(board.timeOut, 1);
  EXPECT_EQ(board.gameCleared, 0);
  EXPECT_EQ(memGame.memtiles[0]->state, MEM_DOWN);
  EXPECT_EQ(seen.banner, assets.timeOutImage);
  EXPECT_EQ(seen.lines.size(), 2u);
  EXPECT_EQ(seen.total.text, Msg(55) + ": 0 " + Msg(46));
  EXPECT_EQ(PanelAmount(seen.lines[0].text) + PanelAmount(seen.lines[1].text), PanelAmount(seen.total.text));
  EXPECT_EQ(play.gameMode, MODE_QUEST);
}

// The time-out's dim draws the particles over its band and box once it is 0.6 dark, as a tile
// board's does, so that from then on they are drawn twice in a frame (there and over everything).
TEST_F(MemoryTest, TimeOutDimDrawsTheParticlesAgainFromADimOf06) {
  const platform::ImageRef spark = platform::CreateImage(4, 4);
  std::shared_ptr<tEmitter> e;
  struct Seen { float dim; int draws; };
  std::vector<Seen> seen;
  int ended = 0;
  hook = [&](const T::FrameInfo&) {
    int draws = 0;
    for (const T::DrawRecord& d : T::DrawLog()) draws += d.image == spark.get();
    T::ClearDrawLog();
    if (board.timeOut == 0) {
      if (InPlay()) Candle::st.time = Candle::st.totalTime - 5;
      return;
    }
    if (!e) {   // one still particle that outlives the panel
      e = std::make_shared<tEmitter>();
      e->Init(400, 300, 0, 1, "", 0, 0);
      e->setImage(spark);
      e->setLife(1000000, 1000000, 0);
      e->setEmitterAlpha(1, 1, 0);
      e->setSize(1, 1, 0);
      e->timeout = -1;
      e->addParticle(400, 300, 0.001f, 0.001f, 0, 0);
      T::RecordDraws(true);
    } else {
      seen.push_back({board.endAlpha, draws});
    }
    if (++ended >= 40) ClickOk();
  };
  EXPECT_EQ(MemoryGame(2), MEMORY_LOST);
  T::RecordDraws(false);
  ASSERT_GE(seen.size(), 35u);
  int twice = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].draws, seen[i].dim >= 0.6f ? 2 : 1) << "end frame " << i + 2 << ", dim " << seen[i].dim;
    twice += seen[i].draws == 2;
  }
  EXPECT_EQ(twice, static_cast<int>(seen.size()) - 23);   // from end frame 25 on
}

// A save that fails as the game ends (a full disk at its booking) is told in a box over the end
// panel whole, a cleared game's and a game lost on time's alike: not while the panel still fades in.
TEST_F(MemoryTest, AFailedBookingIsToldOverTheEndPanelWhole) {
  for (const bool cleared : {true, false}) {
    SCOPED_TRACE(cleared ? "cleared" : "time-out");
    StartClearingAfresh();
    const auto clear = hook;
    testsupport::SummarySaveBox box(session);
    bool failing = false;
    hook = [&, clear](const T::FrameInfo& f) {
      if (play.gameMode != MODE_MEMORY) return;
      box.FrameShown();
      if (board.gameCleared != 0 || board.timeOut != 0) {
        if (box.Standing()) ClickOk();
        return;
      }
      if (!failing && InPlay()) {
        testsupport::SummarySaveBox::FailSaves();
        failing = true;
      }
      if (cleared)
        clear(f);
      else if (InPlay())
        Candle::st.time = Candle::st.totalTime - 5;
    };
    EXPECT_EQ(MemoryGame(1), cleared ? MEMORY_DONE : MEMORY_LOST);
    hook = nullptr;
    box.ExpectOneBoxOverTheSummaryWhole();
  }
}

// Both end panels draw their rule as the design rectangle (200, 370), 400 x 4: centred on the
// screen's middle, not where the board summaries stand theirs.
TEST_F(MemoryTest, EndPanelsRuleRunsFrom200To600) {
  using bv::video::display;
  for (const bool cleared : {true, false}) {
    SCOPED_TRACE(cleared ? "cleared" : "time-out");
    StartClearingAfresh();
    const auto clear = hook;
    int panelFrames = 0;
    std::vector<T::DrawRecord> rules;
    hook = [&, clear](const T::FrameInfo& f) {
      if (board.gameCleared != 0 || board.timeOut != 0) ++panelFrames;
      if (panelFrames == 2) {
        T::ClearDrawLog();
        T::RecordDraws(true);
      } else if (panelFrames == 3) {
        T::RecordDraws(false);
        for (const T::DrawRecord& r : T::DrawLog())
          if (r.op == "rect" && r.r == 255 && r.g == 255 && r.b == 64) rules.push_back(r);
        T::ClearDrawLog();
      }
      if (cleared) {
        clear(f);
      } else if (board.timeOut == 0) {
        if (InPlay()) Candle::st.time = Candle::st.totalTime - 5;
      } else if (panelFrames >= 40) {
        ClickOk();
      }
    };
    EXPECT_EQ(MemoryGame(1), cleared ? MEMORY_DONE : MEMORY_LOST);
    ASSERT_EQ(rules.size(), 1u);
    const T::DrawRecord& rule = rules[0];
    EXPECT_FLOAT_EQ(rule.x, display.ScreenLeft + 200 * display.XScale);
    EXPECT_FLOAT_EQ(rule.x + rule.w, display.ScreenLeft + 600 * display.XScale);
    EXPECT_FLOAT_EQ(rule.y, display.ScreenTop + 370 * display.YScale);
    EXPECT_FLOAT_EQ(rule.h, 4 * display.YScale);
    EXPECT_FLOAT_EQ(rule.sx, 1.0f);
  }
}

// Opens the pause menu from its tab, then clicks the given row once it is open.
struct MenuPick {
  int row;
  int stage = 0;
  int frames = 0;
  void operator()(bool inPlay) {
    if (stage == 0 && inPlay) {
      T::InjectMouseMove(0, 0);
      MemoryTest_ClickTab();
      stage = 1;
    } else if (stage == 1 && gui.Menu->state == MENU_OPEN) {
      T::InjectMouseMove(static_cast<int>(bv::video::display.ScreenLeft + 137 * bv::video::display.XScale),
                         static_cast<int>(gui.Menu->rowY(row)) + 6);
      stage = 2;
    } else if (stage == 2 && gui.Menu->selOption == row) {
      T::InjectMouseButton(1, true);
      T::InjectMouseButton(1, false);
      stage = 3;
    }
  }
  static void MemoryTest_ClickTab() {
    const int x = static_cast<int>(bv::video::display.ScreenLeft + 100 * bv::video::display.XScale);
    const int y = static_cast<int>(bv::video::display.ScreenTop + 40 * bv::video::display.YScale);
    T::InjectMouseMove(x, y);
    T::InjectMouseButton(1, true);
    T::InjectMouseButton(1, false);
  }
};

TEST_F(MemoryTest, PauseMenuEntriesLeaveForTheTitleOrTheMapAndRestoreTheMode) {
  struct Case {
    int row;
    int32_t result;
  };
  for (const Case c : {Case{0, MEMORY_DONE}, Case{1, MEMORY_LOST}}) {
    SCOPED_TRACE(c.row);
    play.gameMode = MODE_QUEST;
    gui.Menu->state = MENU_CLOSED;
    gui.Menu->ResetOptions();
    MenuPick pick{c.row};
    hook = [&](const T::FrameInfo&) { pick(InPlay()); };
    EXPECT_EQ(MemoryGame(3), c.result);
    EXPECT_EQ(pick.stage, 3);
    EXPECT_EQ(board.gameCleared, 0);   // leaving is no win
    EXPECT_EQ(memGame.exitMemGame, 1);
    EXPECT_EQ(gui.Menu->state, MENU_CLOSED);
    EXPECT_EQ(play.gameMode, MODE_QUEST);
    EXPECT_EQ(memGame.turnImg, nullptr);
    EXPECT_EQ(program.force_gexit, 0);
  }
}

TEST_F(MemoryTest, ResumeEntryGoesOnWithTheCandleHeldWhileTheMenuWasOpen) {
  MenuPick pick{4};
  int64_t burntBefore = 0, burntAfter = 0;
  int afterFrames = 0, options = -1;
  hook = [&](const T::FrameInfo&) {
    if (pick.stage == 0 && InPlay()) {
      burntBefore = Candle::st.time;
      options = gui.Menu->numOptions;
    }
    if (pick.stage == 1 && gui.Menu->state == MENU_OPEN && burntBefore >= 0) {
      // A long look at the menu costs no candle.
      T::SetVirtualTime(platform::MilliSecs64() + 60000);
    }
    if (pick.stage == 3 && InPlay() && ++afterFrames == 2) {
      burntAfter = Candle::st.time;
      T::InjectQuit();
      return;
    }
    pick(InPlay());
  };
  EXPECT_EQ(MemoryGame(1), MEMORY_DONE);
  EXPECT_EQ(pick.stage, 3);
  EXPECT_EQ(options, 4);
  ASSERT_EQ(afterFrames, 2);
  EXPECT_LT(burntAfter - burntBefore, 5000);
  EXPECT_EQ(program.Terminated, 1);
}

TEST_F(MemoryTest, SuspensionWaitsHoldsTheCandleAndOpensTheMenuOnReturn) {
  ASSERT_NE(bv::video::display.ScreenBpp, 0);
  const int32_t fullScreenBpp = bv::video::display.ScreenBpp;
  for (const bool fullScreen : {true, false}) {
    SCOPED_TRACE(fullScreen);
    // A window keeps its display; only the flag tells the game which it has.
    bv::video::display.ScreenBpp = fullScreen ? fullScreenBpp : 0;
    gui.Menu->state = MENU_CLOSED;
    int stage = 0;
    int64_t leftBefore = 0, leftAfter = -1, suspendedAt = 0;
    hook = [&](const T::FrameInfo&) {
      if (stage == 0 && InPlay()) {
        Candle::st.time = Candle::st.totalTime - 100000;
        leftBefore = Candle::st.totalTime - Candle::st.time;
        const int64_t now = platform::MilliSecs64();
        suspendedAt = now;
        T::ClearDisplayLog();
        testsupport::AwayThenEscape(session, now, 600000, 3000);
        stage = 1;
      } else if (stage == 1 && gui.Menu->state == MENU_OPEN) {
        // The game waited for the return before it drew the menu, in a window as well.
        EXPECT_GE(platform::MilliSecs64(), suspendedAt + 600000);
        stage = 2;
      } else if (stage == 2 && InPlay()) {
        leftAfter = Candle::st.totalTime - Candle::st.time;
        T::InjectQuit();
        stage = 3;
      }
    };
    program.force_gexit = 0;
    EXPECT_EQ(MemoryGame(1), MEMORY_DONE);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(board.timeOut, 0);
    EXPECT_NEAR(static_cast<double>(leftAfter), static_cast<double>(leftBefore), 500.0);
    EXPECT_EQ(T::DisplayLog().empty(), !fullScreen);   // only a full-screen display is opened again
  }
}

// A quit request (a logout's SIGTERM) while the window is away ends the wait for its return at
// once, full screen or in a window: the game ends within a second, the window still away.
TEST_F(MemoryTest, AQuitRequestWhileAwayEndsTheWaitAtOnce) {
  const int32_t fullScreenBpp = bv::video::display.ScreenBpp;
  for (const bool fullScreen : {true, false}) {
    SCOPED_TRACE(fullScreen);
    bv::video::display.ScreenBpp = fullScreen ? fullScreenBpp : 0;
    gui.Menu->state = MENU_CLOSED;
    int64_t quitAt = -1;
    hook = [&](const T::FrameInfo&) {
      if (quitAt >= 0 || !InPlay()) return;
      const int64_t now = platform::MilliSecs64();
      quitAt = now + 2000;
      T::InjectSuspend(true);
      session.atTime(quitAt, [] { T::InjectQuit(); });
      session.atTime(now + 600000, [] { T::InjectSuspend(false); });
    };
    program.force_gexit = 0;
    EXPECT_EQ(PlayMemoryGame(1), MEMORY_QUIT_IN_MENU);
    ASSERT_GE(quitAt, 0);
    EXPECT_LT(platform::MilliSecs64(), quitAt + 1000);
    EXPECT_EQ(program.force_gexit, 1);
    T::ClearQueuedEvents();
    T::InjectSuspend(false);
  }
}

TEST_F(MemoryTest, QuitRequestInPlayEndsTheGameAndRestoresTheMode) {
  hook = [&](const T::FrameInfo&) {
    if (InPlay()) T::InjectQuit();
  };
  EXPECT_EQ(MemoryGame(5), MEMORY_DONE);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(program.Terminated, 1);
  EXPECT_EQ(memGame.exitMemGame, 1);
  EXPECT_EQ(play.gameMode, MODE_QUEST);
  EXPECT_EQ(Candle::st.state, 1);
}

// The bottom bar counts the dealt cards from the first frame: while the memory pages show over a
// fresh deal, no pair is found and every pair is left.
TEST_F(MemoryTest, BottomBarCountsTheDealWhileTheTutorialIsOpen) {
  curPlayer->tutorial[4] = 0;   // the memory pages show before play
  std::vector<std::string> texts;
  int stage = 0;
  hook = [&](const T::FrameInfo&) {
    if (stage == 0 && TTutorial::st.state == SLIDE_OPEN) {
      T::ClearDrawLog();
      T::RecordDraws(true);
      stage = 1;
    } else if (stage == 1) {
      T::RecordDraws(false);
      for (const auto& r : T::DrawLog())
        if (r.op == "text") texts.push_back(r.text);
      T::ClearDrawLog();
      stage = 2;
      T::InjectQuit();
    }
  };
  MemoryGame(1);
  ASSERT_EQ(stage, 2);
  const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("00")) << "pairs found";
  EXPECT_FALSE(has("12")) << "pairs found";
  EXPECT_TRUE(has("012")) << "pairs left of 24 cards";
  EXPECT_FALSE(has("000")) << "pairs left";
}

TEST_F(MemoryTest, ResetsAfterAMemoryGameGiveAFreshProgramsState) {
  hook = [&](const T::FrameInfo&) {
    if (InPlay()) T::InjectQuit();
  };
  MemoryGame(1);
  ASSERT_EQ(memGame.maxTilesno, 24);
  testsupport::ExpectFreshStateAfterResets();
}

TEST_F(MemoryTest, QuitRequestInThePauseMenuSetsUpNoSecondGame) {
  int stage = 0;
  std::shared_ptr<TMemTile> firstCard;
  hook = [&](const T::FrameInfo&) {
    if (stage == 0 && InPlay()) {
      firstCard = memGame.memtiles[0];
      MenuPick::MemoryTest_ClickTab();
      stage = 1;
    } else if (stage == 1 && gui.Menu->state == MENU_OPEN) {
      T::InjectQuit();
      stage = 2;
    }
  };
  EXPECT_EQ(PlayMemoryGame(1), MEMORY_QUIT_IN_MENU);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(memGame.memtiles[0], firstCard);   // no fresh deal
  EXPECT_EQ(play.gameMode, MODE_QUEST);
}

// The map's music after each way out of the memory game's pause menu: a quit request leaves the map
// as the title entry does, so the music stays off; back to the map, it plays again.
TEST_F(MemoryTest, MapMusicAfterThePauseMenuPlaysOnlyWhenTheMapStays) {
  const SoundRef music = Sound::Load(program.dataPath + "data/music/song04.ogg", 3, 1, 0.8f, 1.01f);
  ASSERT_NE(music, nullptr);
  struct Case {
    const char* what;
    int row;   // -1: a quit request while the menu is open
    int result;
    bool musicOn;
  };
  const Case cases[] = {{"title entry", 0, 1, false}, {"quest map entry", 1, 0, true}, {"quit request", -1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play.gameMode = MODE_QUEST;
    program.force_gexit = 0;
    program.Terminated = 0;
    gui.Menu->state = MENU_CLOSED;
    gui.Menu->ResetOptions();
    Button::free();
    MenuPick pick{c.row};
    bool quitAsked = false;
    hook = [&](const T::FrameInfo&) {
      if (c.row >= 0) {
        pick(InPlay());
      } else if (pick.stage == 0 && InPlay()) {
        MenuPick::MemoryTest_ClickTab();
        pick.stage = 1;
      } else if (pick.stage == 1 && gui.Menu->state == MENU_OPEN && !quitAsked) {
        T::InjectQuit();
        quitAsked = true;
      }
    };
    Sound::Play(music);
    int32_t state = 1, typed = 0, line = 7, typing = 0, frame = 0, level = 6;
    float x = 0, y = 0, offset = 0, fade = 1.19f;
    EXPECT_EQ(FadeMemory({fade, state, typed, line, x, y, offset, typing, frame, level, music}, {6, 7, 9, 8}, 1), c.result);
    EXPECT_EQ(board.gameCleared, 0);
    EXPECT_EQ(level, 6);
    EXPECT_EQ(Sound::isPlaying(music), c.musicOn ? 1 : 0);
    EXPECT_EQ(program.force_gexit, c.row < 0 ? 1 : 0);
  }
  Sound::Stop(music);
}

// An Escape pressed in the game stays there: none is pending when the launcher hands back to the map,
// whose end-of-frame Escape would otherwise close it.
TEST_F(MemoryTest, EscapeInTheGameIsNotLeftPendingForTheMap) {
  int32_t state = 1, typed = 0, line = 3, typing = 0, frame = 0, level = 6;
  float x = 0, y = 0, offset = 0;
  ClearByPairs();
  auto clear = hook;
  bool pressed = false;
  hook = [&, clear](const T::FrameInfo& f) {
    if (!pressed && board.gameCleared != 0) {   // on the cleared panel
      T::InjectKey(platform::KEY_ESCAPE, true);
      T::InjectKey(platform::KEY_ESCAPE, false);
      pressed = true;
    }
    clear(f);
  };
  float fade = 1.19f;
  EXPECT_EQ(FadeMemory({fade, state, typed, line, x, y, offset, typing, frame, level, assets.gameMusic}, {6, 7, 9, 8}, 1), 0);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(platform::KeyHit(platform::KEY_ESCAPE), 0);
  EXPECT_EQ(platform::MouseHit(1), 0);
}

// A quit request that arrives while the launcher sets up the game ends the program in order: the
// game's own quit flag is set, no game is played, and the map is left without its music.
TEST_F(MemoryTest, QuitRequestSeenByTheLauncherIsKept) {
  int32_t state = 1, typed = 0, line = 3, typing = 0, frame = 0, level = 6;
  float x = 0, y = 0, offset = 0;
  const int before = T::FrameCount();
  T::InjectQuit();
  float fade = 1.19f;
  EXPECT_EQ(FadeMemory({fade, state, typed, line, x, y, offset, typing, frame, level, assets.gameMusic}, {6, 7, 9, 8}, 1), 1);
  EXPECT_EQ(program.force_gexit, 1);
  EXPECT_EQ(T::FrameCount(), before);
  EXPECT_EQ(level, 6);
}

TEST_F(MemoryTest, LauncherSetsTheMapsStoryStateForAWinAndForALoss) {
  struct Out {
    int32_t state = 1, typed = 7, line = 3, typing = 0, frame = 2, level = 6;
    float x = 0, y = 0, offset = 0;
  };
  auto launch = [](float& fade, Out& o) {
    return FadeMemory({fade, o.state, o.typed, o.line, o.x, o.y, o.offset, o.typing, o.frame, o.level, assets.gameMusic},
                      {6, 7, 9, 8}, 1);
  };

  // No fade running: nothing happens.
  {
    float fade = 0;
    Out o;
    EXPECT_EQ(launch(fade, o), 0);
    EXPECT_EQ(o.line, 3);
    EXPECT_EQ(o.state, 1);
  }
  // A won game: next line and step, stays on the map; they are on disk while its summary shows.
  {
    testCurPlayer();
    ClearByPairs();
    auto clear = hook;
    int summaryFrames = 0;
    tPlayer onSummary;
    hook = [&](const T::FrameInfo& f) {
      if (board.gameCleared != 0 && ++summaryFrames == 3) onSummary = testsupport::SavedProfile(0);
      if (summaryFrames == 0 || summaryFrames >= 3) clear(f);
    };
    float fade = 1.19f;
    Out o;
    campaign.failed = 1;
    EXPECT_EQ(launch(fade, o), 0);
    ASSERT_GE(summaryFrames, 3);
    EXPECT_EQ(onSummary.curQuest, 7);
    EXPECT_EQ(onSummary.curLine, 9);
    EXPECT_EQ(curPlayer->curQuest, 7);
    EXPECT_EQ(board.gameCleared, 1);
    EXPECT_EQ(o.line, 9);
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(campaign.failed, 0);
    EXPECT_FLOAT_EQ(fade, 1.0f);
    EXPECT_EQ(o.state, -1);
    EXPECT_EQ(o.typed, 0);
    EXPECT_EQ(o.typing, 1);
    EXPECT_EQ(o.frame, 0);
    EXPECT_FLOAT_EQ(o.offset, 40.0f);
  }
  // The menu's title entry before a win: the step is lost and the map is left; the line stays.
  {
    gui.Menu->state = MENU_CLOSED;
    MenuPick pick{0};
    hook = [&](const T::FrameInfo&) { pick(InPlay()); };
    float fade = 1.19f;
    Out o;
    EXPECT_EQ(launch(fade, o), 1);
    EXPECT_EQ(pick.stage, 3);
    EXPECT_EQ(o.line, 3);
    EXPECT_EQ(o.level, 6);
    EXPECT_EQ(campaign.failed, 1);
  }
}

}  // namespace
}  // namespace memtest
