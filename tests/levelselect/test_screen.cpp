// The level-select screen run whole, headless, on the virtual clock: page arithmetic at both ends,
// the page turn's frames, click routing, the cyclers with locked sets, the background chooser and
// every way off the screen.
#include <type_traits>

#include "levelselect_fixture.h"
#include "play/levelselect_draw.h"
#include "play/tutorial.h"
#include "shell/saver.h"

// The background chooser and the tutorial overlay keep their slide states apart: one unit sees both.
static_assert(!std::is_same_v<SelBG::SlideState, SlideState>);

namespace lstest {
namespace {

struct ButtonStates {
  int prev, next;
};
ButtonStates States() {
  const SelectScreenState& s = *ActiveSelectScreen();
  return {s.btnPrev->state, s.btnNext->state};
}

TEST(LevelSelectBoxes, EdgesAreInclusiveAndKeepTheirFractions) {
  harness::Session session;
  session.openDisplay(1440, 900);
  bv::video::ComputePlayArea(1440, 900);   // ScreenLeft 120, both scales 1.5
  ASSERT_EQ(bv::video::display.ScreenLeft, 120);
  // The Back plate, 92..221 x 513..564: x 258..451 (right edge 451.5), y 770..846 (top edge 769.5).
  const struct { int x, y; bool in; } cases[] = {
      {258, 800, true}, {257, 800, false}, {451, 800, true}, {452, 800, false},
      {300, 770, true}, {300, 769, false}, {300, 846, true}, {300, 847, false},
  };
  for (auto c : cases) EXPECT_EQ(InDesignBox(c.x, c.y, 92, 513, 221, 564), c.in) << c.x << "," << c.y;
}

// --- pages --------------------------------------------------------------------------------------

struct PageCase {
  int layouts, startMap;
  int page0, sel0;
  ButtonStates open;
  int pageAfterNext, selAfterNext;
  ButtonStates afterNext;
  int pageAfterPrev, selAfterPrev;
};

class PageTest : public SelectTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageTest, PageButtonsAndTurnsStopAtBothEnds) {
  const PageCase c = GetParam();
  WriteLayouts(c.layouts);
  struct Seen { int page, sel; ButtonStates b; };
  std::vector<Seen> seen;
  auto look = [&] { seen.push_back({Screen().page, Screen().startMap, States()}); };
  Then([&] { look(); Press(kNext[0], kNext[1]); });
  Then([&] { look(); Press(kPrev[0], kPrev[1]); });
  Then([&] { look(); });
  EXPECT_EQ(Run(c.startMap), "");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].page, c.page0);
  EXPECT_EQ(seen[0].sel, c.sel0);
  EXPECT_EQ(seen[0].b.prev, c.open.prev);
  EXPECT_EQ(seen[0].b.next, c.open.next);
  EXPECT_EQ(seen[1].page, c.pageAfterNext);
  EXPECT_EQ(seen[1].sel, c.selAfterNext);
  EXPECT_EQ(seen[1].b.prev, c.afterNext.prev);
  EXPECT_EQ(seen[1].b.next, c.afterNext.next);
  EXPECT_EQ(seen[2].page, c.pageAfterPrev);
  EXPECT_EQ(seen[2].sel, c.selAfterPrev);
  const int turns = (c.open.next != 0) + (c.afterNext.prev != 0);
  EXPECT_EQ(Count(stages, STAGE_TURN), 33 * turns);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PageTest,
    ::testing::Values(
        // One page: both buttons disabled, no turn either way.
        PageCase{7, 6, 0, 6, {0, 0}, 0, 6, {0, 0}, 0, 6},
        PageCase{8, 7, 0, 7, {0, 0}, 0, 7, {0, 0}, 0, 7},
        // A second page of one layout.
        PageCase{9, 0, 0, 0, {0, 1}, 1, 8, {1, 0}, 0, 0},
        // A start past the list selects the first layout.
        PageCase{9, 20, 0, 0, {0, 1}, 1, 8, {1, 0}, 0, 0},
        // 104 layouts: the last page is 12 (96..103).
        PageCase{104, 103, 12, 103, {1, 0}, 12, 103, {1, 0}, 11, 88},
        PageCase{104, 95, 11, 95, {1, 1}, 12, 96, {1, 0}, 11, 88}));

class TurnTest : public SelectTest {};

TEST_F(TurnTest, FadesSlotBySlotAroundOneHeldEmptyFrame) {
  WriteLayouts(11);
  std::vector<std::array<float, 8>> alphas;
  std::vector<int> selections;
  std::vector<int> turnSyncs;
  std::array<bool, 8> filled{};
  session->onFrame([&](const T::FrameInfo& f) {
    const SelectScreenState* s = ActiveSelectScreen();
    if (!s || s->stage != STAGE_TURN) return;
    alphas.push_back(s->thumbAlpha);
    selections.push_back(s->startMap);
    turnSyncs.push_back(f.sync);
  });
  Then([&] { Press(kNext[0], kNext[1]); });
  Then([&] {
    for (int i = 0; i < 8; ++i) filled[static_cast<size_t>(i)] = Screen().thumbs[static_cast<size_t>(i)] != nullptr;
    Press(kPrev[0], kPrev[1]);
  });
  EXPECT_EQ(Run(3), "");
  ASSERT_EQ(alphas.size(), 66u);
  // Only the 11 layouts of the list are built: page 1 holds 8, 9 and 10.
  EXPECT_EQ(filled, (std::array<bool, 8>{true, true, true, false, false, false, false, false}));
  for (int turn = 0; turn < 2; ++turn) {
    const bool forward = turn == 0;
    const int base = turn * 33;
    for (int k = 0; k < 33; ++k) EXPECT_EQ(turnSyncs[static_cast<size_t>(base + k)], k == 16 ? -1 : 0) << k;
    for (int k = 0; k < 16; ++k) {
      for (int step = 0; step < 8; ++step) {
        const int slot = forward ? step : 7 - step;
        const float out = step < k / 2 ? 0.0f : step > k / 2 ? 1.0f : (k % 2 == 0 ? 1.0f : 0.5f);
        const float in = step < k / 2 ? 1.0f : step > k / 2 ? 0.0f : (k % 2 == 0 ? 0.0f : 0.5f);
        EXPECT_EQ(alphas[static_cast<size_t>(base + k)][static_cast<size_t>(slot)], out) << turn << " " << k;
        EXPECT_EQ(alphas[static_cast<size_t>(base + 17 + k)][static_cast<size_t>(slot)], in) << turn << " " << k;
      }
    }
    // The old selection shows until the new page is built; then its first layout is selected.
    EXPECT_EQ(selections[static_cast<size_t>(base + 16)], forward ? 3 : 8);
    EXPECT_EQ(selections[static_cast<size_t>(base + 17)], forward ? 8 : 0);
  }
}

// --- clicks ---------------------------------------------------------------------------------------

class ClickTest : public SelectTest {
 protected:
  static size_t Emitters() { return tParticleSystem::List ? tParticleSystem::List->items().size() : 0; }
};

TEST_F(ClickTest, ControlsCellsAndSparklesInTheirOrder) {
  WriteLayouts(5);
  play.curEstilo = 4;
  std::vector<std::string> log;
  auto note = [&](const std::string& what) {
    log.push_back(what + " sel=" + std::to_string(Screen().startMap) + " relaxed=" + std::to_string(Candle::st.relaxed) +
                  " blitz9=" + std::to_string(curPlayer->BlitzWon[9]) + " estilo=" + std::to_string(play.curEstilo) +
                  " mode=" + std::to_string(play.gameMode) + " emitters=" + std::to_string(Emitters()));
  };
  Then([&] { note("open"); Press(234, 470); });                 // candle
  Then([&] { note("candle"); Press(157, 444); });               // rule picture: Search -> Classic
  Then([&] { note("rule"); Press(638, 157); });                 // cell of layout 3
  Then([&] { note("cell3"); Press(638, 157); });                // the same cell again
  Then([&] { note("again"); Press(240, 157); });                // the gap between two cells
  Then([&] { note("gap"); Press(479, 304); });                  // empty cell of the last page
  Then([&] { note("empty"); Press(161, 304); });                // cell of layout 4
  Then([&] { note("cell4"); Press(234, 470); });                // candle back off
  Then([&] { note("candle2"); });
  EXPECT_EQ(Run(1), "");
  EXPECT_EQ(log, (std::vector<std::string>{
                     "open sel=1 relaxed=0 blitz9=0 estilo=4 mode=32 emitters=0",
                     "candle sel=1 relaxed=1 blitz9=1 estilo=4 mode=32 emitters=0",
                     "rule sel=1 relaxed=1 blitz9=1 estilo=0 mode=1 emitters=0",
                     "cell3 sel=3 relaxed=1 blitz9=1 estilo=0 mode=1 emitters=2",
                     "again sel=3 relaxed=1 blitz9=1 estilo=0 mode=1 emitters=2",
                     "gap sel=3 relaxed=1 blitz9=1 estilo=0 mode=1 emitters=2",
                     "empty sel=3 relaxed=1 blitz9=1 estilo=0 mode=1 emitters=2",
                     "cell4 sel=4 relaxed=1 blitz9=1 estilo=0 mode=1 emitters=4",
                     "candle2 sel=4 relaxed=0 blitz9=0 estilo=0 mode=1 emitters=4",
                 }));
}

TEST_F(ClickTest, SparkleIsCentredOnTheChosenCell) {
  WriteLayouts(8);
  Then([&] { Press(638, 304); });
  std::vector<float> where;
  Then([&] {
    for (const auto& e : tParticleSystem::List->items()) where.push_back(e->pos->x), where.push_back(e->pos->y);
  });
  Run(0);
  EXPECT_EQ(where, (std::vector<float>{638, 304, 638, 304}));
}

TEST_F(ClickTest, TheChooserTakesEveryPressWhileItIsOut) {
  WriteLayouts(9);
  curPlayer->curBG = 0;
  std::vector<std::string> log;
  auto note = [&](const std::string& what) {
    log.push_back(what + " bg=" + std::to_string(SelBG::st.state) + " pick=" + std::to_string(SelBG::st.selBG) +
                  " cur=" + std::to_string(curPlayer->curBG) + " next=" + std::to_string(States().next) +
                  " sel=" + std::to_string(Screen().startMap));
  };
  Then([&] { note("open"); Press(150, 50); });             // background button
  Then([&] { note("sliding"); Press(kNext[0], kNext[1]); });  // ignored while sliding
  WaitUntil([] { return SelBG::st.state == SelBG::SLIDE_SHOWN; }, [&] {
    note("shown");
    Press(388, 258);                                       // chooser cell 7
  });
  Then([&] { note("picked"); Press(320, 304); });          // over a thumbnail: ignored
  Then([&] {
    note("ignored");
    harness::Mapping m = harness::VideoMapping();
    T::InjectMouseMove(harness::DesignX(391, m), harness::DesignY(322, m));   // onto OK
  });
  Then([&] { Press(391, 322); });                          // OK, seen by this frame's drawing
  Then([&] { note("ok"); });
  WaitUntil([] { return SelBG::st.state == SelBG::SLIDE_HIDDEN; }, [&] { note("closed"); });
  EXPECT_EQ(Run(0), "");
  EXPECT_EQ(log, (std::vector<std::string>{
                     "open bg=0 pick=0 cur=0 next=1 sel=0",
                     "sliding bg=1 pick=0 cur=0 next=3 sel=0",
                     "shown bg=2 pick=0 cur=0 next=3 sel=0",
                     "picked bg=2 pick=7 cur=0 next=3 sel=0",
                     "ignored bg=2 pick=7 cur=0 next=3 sel=0",
                     "ok bg=3 pick=7 cur=7 next=3 sel=0",
                     "closed bg=0 pick=7 cur=7 next=1 sel=0",
                 }));
  EXPECT_EQ(Count(stages, STAGE_TURN), 0);
}

TEST_F(ClickTest, EscapeWithTheChooserOpenKeepsTheOldBackground) {
  WriteLayouts(3);
  curPlayer->curBG = 2;
  Then([&] { Press(150, 50); });
  WaitUntil([] { return SelBG::st.state == SelBG::SLIDE_SHOWN; }, [&] { Press(388, 258); });
  Then([&] { Key(platform::KEY_ESCAPE); });
  EXPECT_EQ(Run(0), "");
  EXPECT_EQ(curPlayer->curBG, 2);
  EXPECT_GT(Count(stages, STAGE_FADEOUT), 0);
}

TEST_F(ClickTest, CyclersStepThroughLockedSetsWhichPlayRefuses) {
  WriteLayouts(4);
  curPlayer->tileset = {1, 0, 1, 0, 0};
  play.curTile = 4;
  play.curEstilo = 2;
  std::vector<int> tiles, modes;
  auto tile = [&] { tiles.push_back(play.curTile); Press(638, 444); };
  Then(tile);                                  // 4 -> 0
  Then(tile);                                  // 0 -> 1 (locked)
  Then([&] { tiles.push_back(play.curTile); Press(kPlay[0], kPlay[1]); });   // refused
  for (int i = 0; i < 5; ++i) Then([&] { modes.push_back(play.gameMode); Press(157, 444); });
  Then([&] { modes.push_back(play.gameMode); Press(638, 444); });   // 1 -> 2 (open)
  Then([&] { tiles.push_back(play.curTile); Press(kPlay[0], kPlay[1]); });
  EXPECT_EQ(Run(2), "L002.lay");
  EXPECT_EQ(tiles, (std::vector<int>{4, 0, 1, 2}));
  // The fade-in set Gold's bit; then Addiction, Search, Classic, FreeCell and Gold again.
  EXPECT_EQ(modes, (std::vector<int>{2, 8, 0x20, 1, 0x10, 2}));
  EXPECT_EQ(play.curEstilo, 2);
  EXPECT_EQ(board.curMap, 2);
}

// --- leaving -------------------------------------------------------------------------------------

struct LeaveCase {
  const char* name;
  std::function<void()> act;
  std::string result;
  int curMapAfter, terminated;
  bool fadeOut;
};

class LeaveTest : public SelectTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, ResultFlagsAndFadeOut) {
  const LeaveCase& c = GetParam();
  WriteLayouts(12);
  board.curMap = 5;
  Then([&] { Press(320, 157); });   // layout 9: opened on page 1, its slot 1
  Then(c.act);
  EXPECT_EQ(Run(10), c.result);
  EXPECT_EQ(board.curMap, c.curMapAfter);
  EXPECT_EQ(program.Terminated, c.terminated);
  EXPECT_EQ(Count(stages, STAGE_FADEOUT) > 0, c.fadeOut);
  // Clean-up on every path.
  EXPECT_TRUE(levelList::st.list.empty());
  EXPECT_EQ(Button::st.List->items().size(), 0u);
  EXPECT_EQ(tParticleSystem::List->items().size(), 0u);
  EXPECT_EQ(ActiveSelectScreen(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(
        LeaveCase{"Play", [] { SelectTest::Press(SelectTest::kPlay[0], SelectTest::kPlay[1]); }, "L009.lay", 9, 0, true},
        LeaveCase{"Back", [] { SelectTest::Press(SelectTest::kBack[0], SelectTest::kBack[1]); }, "", 5, 0, true},
        LeaveCase{"Escape", [] { SelectTest::Key(platform::KEY_ESCAPE); }, "", 5, 0, true},
        LeaveCase{"Quit", [] { T::InjectQuit(); }, "", 5, 1, false},
        LeaveCase{"EscapeAndQuit", [] { SelectTest::Key(platform::KEY_ESCAPE); T::InjectQuit(); }, "", 5, 1, false},
        LeaveCase{"TrophyRoomQuit", [] { T::InjectQuit(); SelectTest::Press(630, 50); }, "", 5, 1, false},
        // Play and an Escape in one frame: the click wins, the Escape is not read.
        LeaveCase{"PlayAndEscape",
                  [] { SelectTest::Key(platform::KEY_ESCAPE); SelectTest::Press(SelectTest::kPlay[0], SelectTest::kPlay[1]); },
                  "L009.lay", 9, 0, true}),
    [](const ::testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.name); });

// After a quit taken in the trophy room nothing else of that press acts, even with the pointer on
// Next by the time the page buttons would be looked at.
TEST_F(SelectTest, NoPageTurnAfterAQuitInTheTrophyRoom) {
  for (bool quit : {false, true}) {
    WriteLayouts(20);
    stages.clear();
    program.force_gexit = 0;
    program.Terminated = 0;
    Then([&] {
      if (quit) T::InjectQuit();
      Press(630, 50);
      // Each input query now costs 100 ms: the pointer moves onto Next after the press has been
      // read and before the page buttons are looked at.
      const int64_t now = T::VirtualTime();
      T::SetPollStep(100);
      T::QueueEvent(now + 17 + 450, -1, [] {
        harness::Mapping m = harness::VideoMapping();
        T::InjectMouseMove(harness::DesignX(737, m), harness::DesignY(228, m));
      });
    });
    Then([&] { T::SetPollStep(0); });
    EXPECT_EQ(Run(0), "");
    T::SetPollStep(0);
    EXPECT_EQ(Count(stages, STAGE_TURN), quit ? 0 : 33) << quit;
    EXPECT_EQ(program.Terminated, quit ? 1 : 0);
  }
}

TEST_F(SelectTest, AnEmptyListEndsTheProgramAfterItsNotices) {
  EXPECT_THROW(Run(0), T::ProgramEnded);
  ASSERT_EQ(T::NotifyLog().size(), 2u);
  EXPECT_EQ(T::NotifyLog()[0].text, "N\xe3o foi poss\xedvel ler a lista de fases!");
  EXPECT_EQ(T::NotifyLog()[1].text, "N\xe3o foi poss\xedvel achar as fases!");
}

// --- the slots ----------------------------------------------------------------------------------

// Each slot's row of five stars (19 units wide, 20 apart) stands centred under the pictures of its
// thumbnail, which fill the image's left 108 of 128 units.
TEST_F(SelectTest, StarsStandCentredUnderTheirThumbnails) {
  WriteLayouts(8);
  ASSERT_TRUE(platform::CreateDir(dataRoot + "data/gui", true));
  ASSERT_TRUE(harness::WritePNG(dataRoot + "data/gui/stars.png", 38, 16, std::vector<uint8_t>(38 * 16 * 4, 200)));
  std::vector<T::DrawRecord> drawn;
  Then([] {
    T::RecordDraws(true);
    T::ClearDrawLog();
  });
  Then([&] {
    drawn = T::DrawLog();
    T::RecordDraws(false);
  });
  EXPECT_EQ(Run(0), "");
  int slots = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    // A thumbnail's draw, then its five stars (the image of two 19-wide frames).
    const T::DrawRecord& thumb = drawn[i];
    if (thumb.op != "image" || i + 5 >= drawn.size()) continue;
    const T::DrawRecord &first = drawn[i + 1], &last = drawn[i + 5];
    bool row = first.image != thumb.image && first.y > thumb.y;
    for (size_t k = i + 1; k <= i + 5; ++k) row = row && drawn[k].op == "image" && drawn[k].image == first.image;
    if (!row) continue;
    ++slots;
    EXPECT_NEAR((first.x + last.x + 19.0f) / 2.0f, thumb.x + 54.0f, 1.0f) << "slot at " << thumb.x << "," << thumb.y;
  }
  EXPECT_EQ(slots, 8);
}

// --- the whole road on the built archive ---------------------------------------------------------

TEST_F(SelectTest, FadeInTurnAPageChooseAndPlay) {
  UseArchive();
  play.curEstilo = 3;
  T::InjectMouseMove(400, 300);
  platform::PixmapRef first;
  std::vector<int> modes;
  std::vector<float> volumes;   // the music's own volume as each fade-out frame is shown
  session->onFrame([&](const T::FrameInfo& f) {
    if (f.index == 1) first = session->frame();
    const SelectScreenState* s = ActiveSelectScreen();
    if (s && s->stage == STAGE_FADEIN) modes.push_back(play.gameMode);
    if (s && s->stage == STAGE_FADEOUT) volumes.push_back(s->selectMusic->Volume);
  });
  int lastLevel = -1, emittersAfterPick = 0;
  std::string chosen;
  std::array<bool, 8> page1{};
  Then([&] {
    lastLevel = Screen().lastLevel;
    Press(kNext[0], kNext[1]);
  });
  Then([&] {
    for (int i = 0; i < 8; ++i) page1[static_cast<size_t>(i)] = Screen().thumbs[static_cast<size_t>(i)] != nullptr;
    Press(479, 157);   // layout 10
  });
  Then([&] {
    emittersAfterPick = static_cast<int>(tParticleSystem::List->items().size());
    chosen = levelList::at(Screen().startMap);
    Press(kPlay[0], kPlay[1]);
  });
  const std::string result = Run(3);

  EXPECT_EQ(lastLevel, 103);
  ASSERT_TRUE(first);
  EXPECT_TRUE(harness::PixelNear(first, 150, 450, 0x000000, 2));   // black cover over the page
  EXPECT_TRUE(harness::PixelNear(first, 700, 150, 0x000000, 2));
  EXPECT_FALSE(harness::PixelNear(first, 402, 302, 0x000000, 24));  // the pointer over the cover
  ASSERT_FALSE(modes.empty());
  for (int m : modes) EXPECT_EQ(m, 8);
  const int fadeIn = Count(stages, STAGE_FADEIN);
  EXPECT_GE(fadeIn, 24);
  EXPECT_LE(fadeIn, 26);
  EXPECT_EQ(page1, (std::array<bool, 8>{true, true, true, true, true, true, true, true}));
  EXPECT_EQ(Count(stages, STAGE_TURN), 33);
  EXPECT_EQ(emittersAfterPick, 2);
  EXPECT_FALSE(chosen.empty());
  EXPECT_EQ(result, chosen);
  EXPECT_EQ(board.curMap, 10);
  const int fadeOut = Count(stages, STAGE_FADEOUT);
  EXPECT_GE(fadeOut, 72);
  EXPECT_LE(fadeOut, 74);
  ASSERT_GE(volumes.size(), 3u);
  EXPECT_FLOAT_EQ(volumes[0], 0.8f);
  EXPECT_LT(volumes[1], 0.5f);
  EXPECT_GT(volumes[1], 0.45f);
  EXPECT_EQ(volumes.back(), 0.0f);
  EXPECT_TRUE(levelList::st.list.empty());
}

// A save that failed as the screen was entered (a full disk) is told in a box over the screen
// whole: the frame behind it is the first one past the fade-in, not the black of its start.
TEST_F(SelectTest, AFailedSaveIsToldOverTheScreenWhole) {
  UseArchive();
  const std::string file = session->userDir() + "/players.cfg";
  T::FailWritesAfter(0);
  SaveFilesInBackground({{file, "a"}});
  ASSERT_TRUE(WaitForSaves(10000));
  T::FailWritesAfter(-1);
  struct Shown { std::string text; std::vector<int> stages; uint32_t page; };
  std::vector<Shown> shown;
  T::SetNotifyHook([&](const std::string& t, bool, bool) {
    shown.push_back({t, stages, harness::PixelRGB(session->frame(), 150, 450)});
    return true;
  });
  Run(0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.rfind("The game could not save these files:\n\n" + file + ": No space left on device", 0), 0u)
      << shown[0].text;
  ASSERT_FALSE(shown[0].stages.empty());
  EXPECT_EQ(shown[0].stages.back(), STAGE_MAIN);
  EXPECT_EQ(Count(shown[0].stages, STAGE_MAIN), 1);
  EXPECT_GE(Count(shown[0].stages, STAGE_FADEIN), 24);
  EXPECT_NE(shown[0].page, 0u);   // the page drawn, where the fade-in's first frame is black
}

TEST_F(SelectTest, SuspensionIsSeenInEveryFrameAndClearedOnce) {
  WriteLayouts(3);
  std::vector<int> flags;
  Then([&] { T::InjectSuspend(true); });
  Then([&] { flags.push_back(program.suspended); });
  Then([&] { flags.push_back(program.suspended); T::InjectSuspend(false); });
  Then([&] { flags.push_back(program.suspended); });
  EXPECT_EQ(Run(0), "");
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 0}));
}

}  // namespace
}  // namespace lstest
