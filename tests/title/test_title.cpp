// The title screen run whole, headless, on the virtual clock: the codes each menu row returns, the
// opening and the scroll's unroll and roll-up frames, the leaving fade with its music, the locked
// blitz page, click routing, the trophy-room trip and a quit request at every stage.
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "play/game.h"
#include "shell/msgid.h"
#include "shell/saver.h"
#include "tests/support/stop_frame.h"
#include "title_fixture.h"

namespace titletest {
namespace {

// --- codes ---------------------------------------------------------------------------------------

struct Pick {
  int32_t page;
  int row;
};
struct CodeCase {
  const char* name;
  uint8_t campaignTrophy;   // entry 5 of achUnlocked: unlocks the blitz page
  std::vector<Pick> picks;
  int expected;
};

class CodeTest : public TitleTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CodeTest, RowReturnsItsCodeAfterRollUpAndLeavingFade) {
  const CodeCase c = GetParam();
  curPlayer->achUnlocked[5] = c.campaignTrophy;
  for (const Pick& p : c.picks) ClickRowWhenOpen(p.page, p.row);
  float lastVolume = -1;
  perFrame = [&] {
    const TitleVisit& v = Visit();
    if (v.music && v.music->channel) lastVolume = v.music->channel->volume;
  };
  EXPECT_EQ(TitleScreen(), c.expected);
  ASSERT_EQ(clickFrames.size(), c.picks.size());
  // 29 rolling frames and the closing one, then 201 frames of fade.
  EXPECT_EQ(titleFrames - clickFrames.back(), 30 + 201);
  EXPECT_EQ(tScrollMenu::st.state, PAGE_DONE);
  EXPECT_FLOAT_EQ(lastVolume, 0.0f);
  EXPECT_EQ(platform::MouseHit(1), 0);
  EXPECT_TRUE(!tParticleSystem::List || tParticleSystem::List->count() == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CodeTest,
    ::testing::Values(CodeCase{"quit", 0, {{PAGE_MAIN, 2}}, 3},
                      CodeCase{"adventure", 0, {{PAGE_MAIN, 0}, {PAGE_PLAY, 0}}, 4},
                      CodeCase{"arcade", 0, {{PAGE_MAIN, 0}, {PAGE_PLAY, 1}}, 5},
                      CodeCase{"blitz0", 1, {{PAGE_MAIN, 0}, {PAGE_PLAY, 2}, {PAGE_BLITZ, 0}}, 10},
                      CodeCase{"blitz1", 2, {{PAGE_MAIN, 0}, {PAGE_PLAY, 2}, {PAGE_BLITZ, 1}}, 11},
                      CodeCase{"blitz2", 1, {{PAGE_MAIN, 0}, {PAGE_PLAY, 2}, {PAGE_BLITZ, 2}}, 12}),
    [](const ::testing::TestParamInfo<CodeCase>& i) { return std::string(i.param.name); });

// The leaving fade lasts its 3.35 seconds however slowly the title's frames come (each frame's fade
// step taken once for each tick of the 60 Hz timer the frame took), and a frame held up far longer
// than any frame (the window away) moves it on by six steps, no further.
TEST_F(TitleTest, TheLeavingFadeLastsAsLongWhereFramesComeSlowly) {
  const struct {
    int frameMs;   // virtual milliseconds each title frame takes beyond its drawing (0: the ticks')
  } paces[] = {{0}, {50}, {100}};
  for (const auto& pace : paces) {
    SCOPED_TRACE(std::to_string(pace.frameMs) + " ms a frame");
    int64_t fadeStart = -1;
    perFrame = [&] {
      if (fadeStart < 0 && Visit().fadingOut == 1 && Visit().titleReady == 1) fadeStart = T::VirtualTime();
      T::AdvanceVirtualTime(pace.frameMs);
    };
    ClickRowWhenOpen(PAGE_MAIN, 2);
    EXPECT_EQ(TitleScreen(), TITLE_QUIT);
    ASSERT_GE(fadeStart, 0);
    EXPECT_NEAR(static_cast<double>(T::VirtualTime() - fadeStart) / 1000.0, 3.35, 0.15);
    FreshFrontend();
  }

  // A frame of two seconds in the middle of the fade.
  std::vector<float> alphas;
  bool held = false;
  perFrame = [&] {
    const TitleVisit& v = Visit();
    if (v.fadingOut != 1 || v.titleReady != 1) return;
    alphas.push_back(v.fadeAlpha);
    if (!held && v.fadeAlpha > 0.3f) {
      held = true;
      T::AdvanceVirtualTime(2000);
    }
  };
  ClickRowWhenOpen(PAGE_MAIN, 2);
  EXPECT_EQ(TitleScreen(), TITLE_QUIT);
  ASSERT_TRUE(held);
  // The frame after the long one waits for its tick; the one after that draws the fade's steps.
  size_t at = 0;
  while (at < alphas.size() && alphas[at] <= 0.3f) ++at;
  ASSERT_LT(at + 2, alphas.size());
  EXPECT_NEAR(alphas[at + 1] - alphas[at], 0.005f, 1e-4f);
  EXPECT_NEAR(alphas[at + 2] - alphas[at + 1], 6 * 0.005f, 1e-4f);
}

TEST_F(TitleTest, LockedBlitzRowOpensTheMessageBoxAndKeepsThePlayPage) {
  std::vector<int32_t> seen;
  ClickRowWhenOpen(PAGE_MAIN, 0);
  ClickRowWhenOpen(PAGE_PLAY, 2);
  Then([&] {
    seen = {Visit().actionCode, tScrollMenu::st.state, Msgbox::st.state, Msgbox::st.justOk};
    Press(kRowX, RowY(1));   // the arcade row, under the box: goes to the box alone
  });
  Then([&] {
    seen.push_back(Visit().actionCode);
    seen.push_back(tScrollMenu::st.state);
    MoveTo(146.5f + 254.0f, 194.0f + 177.0f);   // onto the box's OK, which the next drawing sees
  });
  Then([] { Press(146.5f + 254.0f, 194.0f + 177.0f); });
  Then([&] {
    seen.push_back(Msgbox::st.state);
    Press(kRowX, RowY(1));
  });
  EXPECT_EQ(TitleScreen(), 5);
  EXPECT_EQ(seen, (std::vector<int32_t>{-1, PAGE_PLAY, 1, 1, -1, PAGE_PLAY, 0}));
}

TEST_F(TitleTest, OptionsRowHoldsTheMainPageUnderTheDialog) {
  int32_t code = 0, page = 0, dialog = 0;
  ClickRowWhenOpen(PAGE_MAIN, 1);
  Then([&] {
    code = Visit().actionCode;
    page = tScrollMenu::st.state;
    dialog = TOptions::st.state;
    T::InjectQuit();
  });
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_EQ(code, -10);
  EXPECT_EQ(page, PAGE_OPTIONS);
  EXPECT_NE(dialog, 0);
}

// A notice that start-up left for the title (settings kept in a fall-back folder, no lock, a save
// file put aside), and that of a save that failed before the title (a full disk), shows once, in a
// box over the finished title: the frame behind it is the first one with the logo whole and the
// menu's scroll open, at every display size. The title runs on, and a later visit shows nothing.
TEST_F(TitleTest, StartUpNoticeShowsOnceOverTheFinishedTitle) {
  struct Case { const char* text; int w, h; const char* unsaved; };
  const Case cases[] = {
      {"The game's settings are kept in another folder.", 800, 600, nullptr},
      {"The game could not use these files:\n\n/home/anna/.local/share/Brevolt/Tessaroon/scores.dat\n"
       "It was put aside as scores.dat.damaged-20261229-002400.", 1024, 768, nullptr},
      {"The game could not save these files:\n\n", 800, 600, "game.cfg"},
      {"The game could not save these files:\n\n", 1024, 768, "players.cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Open(c.w, c.h);
    FreshFrontend();
    steps.clear();
    std::string expected = c.text;
    if (c.unsaved) {
      // Saved on a full disk as the title is about to open: the saver's report waits for a frame end.
      const std::string file = session->userDir() + "/" + c.unsaved;
      T::FailWritesAfter(0);
      SaveFilesInBackground({{file, "a"}});
      ASSERT_TRUE(WaitForSaves(10000));
      T::FailWritesAfter(-1);
      expected += file + ": No space left on device";
    } else {
      program.startNotice = c.text;
    }
    struct Shown { std::string text; bool serious; int frame; float logo, scroll; };
    std::vector<Shown> shown;
    T::SetNotifyHook([&](const std::string& t, bool serious, bool) {
      shown.push_back({t, serious, Frame(), Visit().logoAlpha, tScrollMenu::st.scrollH});
      return true;
    });
    WaitUntil([] { return tScrollMenu::st.state == PAGE_MAIN && tScrollMenu::st.scrollH >= 155.0f; },
              [] { T::InjectQuit(); });
    EXPECT_EQ(TitleScreen(), -1000);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.rfind(expected, 0), 0u) << shown[0].text;
    EXPECT_TRUE(shown[0].serious);
    EXPECT_EQ(shown[0].frame, 364);   // the logo whole at 335, the scroll open 29 frames later
    EXPECT_EQ(shown[0].logo, 1.0f);
    EXPECT_EQ(shown[0].scroll, 155.0f);
    EXPECT_EQ(program.startNotice, "");

    shown.clear();
    FreshFrontend();
    Then([] { T::InjectQuit(); });
    EXPECT_EQ(TitleScreen(), -1000);
    EXPECT_TRUE(shown.empty());
    T::SetNotifyHook(nullptr);
  }
}

// The title's background damaged in the archive: named once on stderr, and the scene stands on a
// plain black fill. The place in the empty sky that the pointer has left holds nothing of it.
TEST_F(TitleTest, ABackgroundLeftOutLeavesNothingOfThePointer) {
  const std::string file = session->root() + "/damaged.dat";
  std::string saved;
  ASSERT_NO_FATAL_FAILURE(testsupport::UseDamagedArchive(file, {"data/bgs/titlebg.jpg"}, saved));
  T::ClearOutputs();
  const harness::Mapping m = harness::VideoMapping();
  const int px = harness::DesignX(150, m), py = harness::DesignY(230, m);
  size_t pointerShown = 0, pointerLeft = 1;
  auto notBlack = [&] {
    size_t n = 0;
    for (int y = py - 8; y < py + 40; ++y)
      for (int x = px - 8; x < px + 40; ++x) n += harness::PixelRGB(session->frame(), x, y) != 0;
    return n;
  };
  // After the cover has lifted, before the birds reach the left or the light comes.
  WaitUntil([] { return Visit().coverAlpha == 0.0f; }, [&] { MoveTo(150, 230); });
  Then([&] {
    pointerShown = notBlack();
    MoveTo(600, 230);
  });
  Then([&] {
    pointerLeft = notBlack();
    T::InjectQuit();
  });
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_EQ(T::ErrorOutput(),
            "Tessaroon: data/bgs/titlebg.jpg in " + file + " is damaged or cannot be read; the picture is left out\n");
  EXPECT_GT(pointerShown, 0u);
  EXPECT_EQ(pointerLeft, 0u);
}

// --- the opening and the scroll's frames -----------------------------------------------------------

TEST_F(TitleTest, OpeningFadesThenUnrollsAndRollsUpFrameByFrame) {
  struct Seen {
    float cover, logo;
    int32_t page;
    float h, top, bottom;   // rollers in design units
  };
  std::vector<Seen> seen;
  perFrame = [&] {
    seen.push_back({Visit().coverAlpha, Visit().logoAlpha, tScrollMenu::st.state, tScrollMenu::st.scrollH,
                    tScrollMenu::st.scrollY, tScrollMenu::st.scrollY2});
  };
  ClickRowWhenOpen(PAGE_MAIN, 0);   // to the play page
  ClickRowWhenOpen(PAGE_PLAY, 1);   // arcade
  EXPECT_EQ(TitleScreen(), 5);
  auto at = [&](int frame) { return seen[static_cast<size_t>(frame - 1)]; };

  // The cover is gone in 112 frames, the logo full 223 frames later; the menu opens with it.
  EXPECT_GT(at(111).cover, 0.0f);
  EXPECT_EQ(at(112).cover, 0.0f);
  EXPECT_EQ(at(112).logo, 0.0f);
  EXPECT_EQ(at(113).logo, 0.0045f);
  EXPECT_LT(at(334).logo, 1.0f);
  EXPECT_EQ(at(334).page, PAGE_CLOSED);
  EXPECT_EQ(at(335).logo, 1.0f);
  EXPECT_EQ(at(335).page, PAGE_MAIN);

  // 29 unrolling frames, the 30th open: rollers from 289 / 304 to 216 / 377.
  for (int k = 1; k <= 29; ++k) {
    const Seen s = at(334 + k);
    EXPECT_FLOAT_EQ(s.h, 2.5f * static_cast<float>(k)) << k;
    EXPECT_FLOAT_EQ(s.top, 289.0f - 2.5f * static_cast<float>(k)) << k;
    EXPECT_FLOAT_EQ(s.bottom, 304.0f + 2.5f * static_cast<float>(k)) << k;
  }
  EXPECT_EQ(at(364).h, 155.0f);
  EXPECT_EQ(at(364).top, 216.0f);
  EXPECT_EQ(at(364).bottom, 377.0f);
  ASSERT_EQ(clickFrames.size(), 2u);
  EXPECT_EQ(clickFrames[0], 364);

  // Roll-up: visible heights 141, 136, ... 1, then the rollers close and the play page follows.
  const int c = clickFrames[0];
  for (int k = 1; k <= 29; ++k) {
    EXPECT_EQ(at(c + k).page, PAGE_MAIN_TO_PLAY);
    EXPECT_NEAR(at(c + k).h, 146.0f - 5.0f * static_cast<float>(k), 1e-3) << k;
  }
  EXPECT_EQ(at(c + 30).page, PAGE_PLAY);
  EXPECT_EQ(at(c + 30).h, 0.0f);
  EXPECT_EQ(at(c + 30).top, 289.0f);
  EXPECT_EQ(at(c + 30).bottom, 304.0f);
  EXPECT_EQ(at(c + 31).h, 2.5f);
  EXPECT_EQ(clickFrames[1], c + 60);
}

// --- click routing ---------------------------------------------------------------------------------

TEST_F(TitleTest, NamePlateAnswersOnlyOnAnOpenPage) {
  std::vector<int32_t> seen;
  Then([&] { Press(400, 530); });   // the plate, before the menu has opened
  Then([&] {
    seen.push_back(Visit().actionCode);
    seen.push_back(SelectPlayer::st.state);
  });
  ClickRowWhenOpen(PAGE_MAIN, 0);
  Then([&] { Press(262, 574); });   // the plate's corner, while the main page rolls up
  Then([&] { seen.push_back(SelectPlayer::st.state); });
  WaitUntil([] { return tScrollMenu::st.state == PAGE_PLAY && tScrollMenu::st.scrollH >= 155.0f; },
            [] { Press(538, 486); });   // the opposite corner, on the open play page
  Then([&] {
    seen.push_back(SelectPlayer::st.state);
    T::InjectQuit();
  });
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_EQ(seen, (std::vector<int32_t>{-1, 0, 0, 1}));
}

TEST_F(TitleTest, TrophyTripFadesFortyOneFramesEachWay) {
  curPlayer->achUnlocked[2] = 1;   // a newly won trophy: sparkles over the button
  int click = 0, sparkleFrame = 0;
  std::vector<TitleVisit> seen;
  perFrame = [&] {
    const TitleVisit& v = Visit();
    if (sparkleFrame == 0 && v.trophySparkle) sparkleFrame = Frame();
    if (click != 0) seen.push_back(v);
  };
  WaitUntil([] { return tScrollMenu::st.state == PAGE_MAIN && tScrollMenu::st.scrollH >= 155.0f; }, [&] {
    Press(323.0f, 434.0f);   // the first pixel column of the box, on its top edge
    click = Frame();
  });
  platform::PixmapRef blackFrame;
  WaitUntil([&] { return click != 0 && Frame() == click + 41; }, [&] { blackFrame = session->frame(); });
  WaitUntil([&] { return click != 0 && Frame() == click + 82; }, [] { T::InjectQuit(); });
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_EQ(sparkleFrame, 335);
  ASSERT_GE(seen.size(), 82u);
  auto at = [&](int k) { return seen[static_cast<size_t>(k - 1)]; };   // k frames after the click
  EXPECT_EQ(at(1).titleReady, 0);
  EXPECT_EQ(at(40).fadingOut, 1);
  EXPECT_FLOAT_EQ(at(40).fadeAlpha, at(39).fadeAlpha + 0.025f);
  EXPECT_EQ(at(41).fadingOut, 0);   // the room ran in this frame's overlay step
  EXPECT_EQ(at(41).fadeAlpha, 1.0f);
  EXPECT_TRUE(at(41).trophySparkle->freed());
  EXPECT_TRUE(harness::PixelNear(blackFrame, 100, 100, 0x000000, 2));
  EXPECT_EQ(at(81).titleReady, 0);
  EXPECT_EQ(at(82).titleReady, 1);
  EXPECT_EQ(at(82).fadeAlpha, 0.0f);
}

// The arcade's row fades the title to black, and the level select sets up in the black: an archive
// gone by the fade's end is the stop, its box over the title as last shown before the fade.
TEST_F(TitleTest, AStopMetAfterTheLeavingFadeOpensOverTheTitleAsShown) {
  testsupport::WatchedArchiveCopy archive(*session);
  ClickRowWhenOpen(PAGE_MAIN, 0);
  ClickRowWhenOpen(PAGE_PLAY, 1);
  bool removed = false;
  perFrame = [&] {
    if (Visit().fadingOut != 1) archive.NoteShown();
    if (removed || Visit().fadingOut != 1 || Visit().fadeAlpha < 0.99f) return;
    removed = true;
    archive.Remove();
  };
  EXPECT_TRUE(archive.MeetsTheStop([] {
    EXPECT_EQ(TitleScreen(), TITLE_ARCADE);
    ChooseLevel();
  }));
  EXPECT_TRUE(removed);
  archive.ExpectTheScreenShown();
}

// --- quit requests ---------------------------------------------------------------------------------

TEST_F(TitleTest, ForceGexitOnEntryReturnsAtOnceLoadingNothing) {
  program.force_gexit = 1;
  show_Intro = 0;
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_EQ(show_Intro, 0);
  EXPECT_EQ(T::FrameCount(), 0);
  EXPECT_FALSE(tScrollMenu::st.menuFont);
}

enum QuitWhen { QUIT_SPLASH, QUIT_OPENING, QUIT_ROLLUP, QUIT_LEAVING_FADE };

class QuitTest : public TitleTest, public ::testing::WithParamInterface<QuitWhen> {};

TEST_P(QuitTest, ReturnsMinus1000AfterTheFrameThatSeesIt) {
  int quitFrame = 0, splashFlips = 0;
  auto quitNow = [&] {
    quitFrame = Frame();
    T::InjectQuit();
  };
  switch (GetParam()) {
    case QUIT_SPLASH:
      show_Intro = 0;
      otherFlip = [&](const T::FrameInfo&) {
        if (++splashFlips == 10) T::InjectQuit();
      };
      quitFrame = 1;
      break;
    case QUIT_OPENING:
      WaitUntil([] { return Frame() == 50; }, quitNow);
      break;
    case QUIT_ROLLUP:
      ClickRowWhenOpen(PAGE_MAIN, 2);
      WaitUntil([] { return tScrollMenu::st.state == PAGE_MAIN_LEAVE; }, quitNow);
      break;
    case QUIT_LEAVING_FADE:
      ClickRowWhenOpen(PAGE_MAIN, 2);
      WaitUntil([] { return Visit().fadingOut == 1 && Visit().fadeAlpha > 0.5f; }, quitNow);
      break;
  }
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_EQ(titleFrames, quitFrame);
  EXPECT_EQ(show_Intro, 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, QuitTest,
                         ::testing::Values(QUIT_SPLASH, QUIT_OPENING, QUIT_ROLLUP, QUIT_LEAVING_FADE));

// --- suspension and frames ----------------------------------------------------------------------------

TEST_F(TitleTest, SuspensionPausesTheMusicOnceAndResumesIt) {
  std::vector<platform::ChannelState> states;
  perFrame = [&] { states.push_back(Visit().music->channel->state); };
  WaitUntil([] { return Frame() == 10; }, [] { T::InjectSuspend(true); });
  WaitUntil([] { return Frame() == 20; }, [] { T::InjectSuspend(false); });
  WaitUntil([] { return Frame() == 25; }, [] { T::InjectQuit(); });
  EXPECT_EQ(TitleScreen(), -1000);
  using CS = platform::ChannelState;
  EXPECT_EQ(states[9], CS::Playing);    // frame 10: the suspension starts after it
  EXPECT_EQ(states[10], CS::Paused);    // frame 11 saw it
  EXPECT_EQ(states[19], CS::Paused);
  EXPECT_EQ(states[20], CS::Playing);
  EXPECT_EQ(program.suspended, 0);
}

TEST_F(TitleTest, WideDisplayShowsTheOpenMenuBetweenBlackBars) {
  Open(1066, 600);   // bars of 133 pixels
  platform::PixmapRef shot;
  WaitUntil([] { return tScrollMenu::st.state == PAGE_MAIN && tScrollMenu::st.scrollH >= 155.0f; }, [&] {
    MoveTo(kRowX, RowY(0));
  });
  Then([&] {
    shot = session->frame();
    session->saveFrame(std::string(TEST_BUILD_DIR) + "/title-open-wide.png");
    T::InjectQuit();
  });
  EXPECT_EQ(TitleScreen(), -1000);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(harness::PixelNear(shot, 20, 300, 0x000000, 0));
  EXPECT_TRUE(harness::PixelNear(shot, 1050, 300, 0x000000, 0));
  // The sky of the background shows inside the play area.
  EXPECT_FALSE(harness::PixelNear(shot, 133 + 100, 100, 0x000000, 16));
}

}  // namespace
}  // namespace titletest

namespace titletest {
namespace {

// The captions over the trophy button and the name plate are drawn at 22 and 14 units: after a
// switch of display the title's fonts follow the new scale, so "Trophies" stays inside its plate.
TEST_F(TitleTest, DisplaySwitchReloadsTheTitleFontsAtTheNewScale) {
  int before = 0, after = 0;
  float scaleBefore = 0, scaleAfter = 0;
  ClickRowWhenOpen(PAGE_MAIN, 1);
  WaitUntil([] { return TOptions::st.state == 2; }, [&] {
    platform::SetImageFont(Visit().titleBigFont);
    before = platform::TextHeight("Troféus");
    scaleBefore = bv::video::display.YScale;
    // The options dialog's full-screen box.
    T::InjectMouseMove(static_cast<int>(TOptions::st.posX + 130 * bv::video::display.XScale),
                       static_cast<int>(TOptions::st.posY + 187 * bv::video::display.YScale));
    T::InjectMouseButton(1, true);
    T::InjectMouseButton(1, false);
  });
  // The display is reopened inside the click's frame; the title reads the switch when it ends.
  WaitUntil([] { return bv::video::display.YScale != 1.0f; }, [] {});
  Then([&] {
    platform::SetImageFont(Visit().titleBigFont);
    after = platform::TextHeight("Troféus");
    scaleAfter = bv::video::display.YScale;
    T::InjectQuit();
  });
  EXPECT_EQ(TitleScreen(), -1000);
  ASSERT_FLOAT_EQ(scaleBefore, 1.0f);
  ASSERT_GT(scaleAfter, 1.1f);
  ASSERT_GT(before, 0);
  EXPECT_NEAR(static_cast<double>(after) / before, scaleAfter / scaleBefore, 0.08);
}

// Ctrl+M in full screen makes the display the start-up window and minimises it: the captions over
// the trophy button and the name plate are then drawn at the window's scale, the sizes a title
// started in that window draws them at.
TEST_F(TitleTest, CtrlMFromFullScreenDrawsTheCaptionsAtTheWindowsScale) {
  T::SetDesktop(1280, 800, 32, 60, {});
  platform::EndGraphics();
  bv::video::SetupVideo(-1, -1, -1);
  ASSERT_NE(bv::video::display.ScreenBpp, 0);
  const float fullScale = bv::video::display.YScale;
  // The captions' sizes in the visit's fonts: "Trophies", the player's name, "Click here ...".
  const auto captions = [] {
    std::vector<int> sizes;
    platform::SetImageFont(Visit().titleBigFont);
    for (const std::string& text : std::vector<std::string>{sMsg[msg::Trophies], curPlayer->name})
      sizes.insert(sizes.end(), {platform::TextWidth(text), platform::TextHeight(text)});
    platform::SetImageFont(Visit().titleSmallFont);
    sizes.insert(sizes.end(), {platform::TextWidth(sMsg[msg::ChangePlayer]), platform::TextHeight(sMsg[msg::ChangePlayer])});
    platform::SetImageFont(nullptr);
    return sizes;
  };
  std::vector<int> afterCtrlM, inWindow;
  int minimisedAt = 0;
  WaitUntil([] { return tScrollMenu::st.state == PAGE_MAIN && tScrollMenu::st.scrollH >= 155.0f; }, [] {
    T::InjectKey(platform::KEY_LSYS, true);
    T::InjectKey(platform::KEY_M, true);
    T::InjectKey(platform::KEY_M, false);
  });
  Then([] { T::InjectKey(platform::KEY_LSYS, false); });
  WaitUntil([&] { return bv::video::display.ScreenBpp == 0; }, [&] { minimisedAt = Frame(); });
  Then([&] {
    afterCtrlM = captions();
    T::InjectQuit();
  });
  EXPECT_EQ(TitleScreen(), -1000);
  ASSERT_GT(minimisedAt, 0);
  ASSERT_LT(bv::video::display.YScale, fullScale - 0.01f);

  // A visit that starts in that window.
  clickFrames.clear();
  WaitUntil([] { return Frame() == 5; }, [&] {
    inWindow = captions();
    T::InjectQuit();
  });
  EXPECT_EQ(TitleScreen(), -1000);
  ASSERT_EQ(inWindow.size(), 6u);
  EXPECT_EQ(afterCtrlM, inWindow);
}

}  // namespace
}  // namespace titletest

namespace titletest {
namespace {

// The title's animated scene drawn the light way (a moving layer drawn again only where it
// changed, background held back under the lake strips, turned copies sampled four at a time) shows,
// frame for frame, the pixels of the plain way: the opening, the flare rising and turning, the
// trees swaying through their angle steps, birds, fish.
TEST_F(TitleTest, LightDrawingShowsThePixelsOfThePlainDrawing) {
  constexpr int kFrames = 900;
  Open(1280, 800);   // bars, and a scale between the design's steps
  auto run = [&](bool light) {
    platform::SeedRnd(4321);
    T::SetVirtualTime(0);
    T::HoldSolidCopies(light);
    T::UseWideBlends(light);
    T::EnableStillLayers(light);
    std::vector<uint64_t> sums;
    perFrame = [&] {
      if (titleFrames % 5 == 0) {
        const platform::PixmapRef p = session->frame();
        const auto* w = reinterpret_cast<const uint64_t*>(p->pixels.data());
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 0; i < p->pixels.size() / 8; ++i) h = (h ^ w[i]) * 1099511628211ull;
        sums.push_back(h);
      }
      if (titleFrames == kFrames) T::InjectQuit();
    };
    EXPECT_EQ(TitleScreen(), -1000);
    perFrame = nullptr;
    return sums;
  };
  const std::vector<uint64_t> plain = run(false), light = run(true);
  T::HoldSolidCopies(true);
  T::EnableStillLayers(true);
  ASSERT_EQ(plain.size(), size_t(kFrames / 5));
  ASSERT_EQ(light.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(light[i], plain[i]) << "title frame " << 5 * (i + 1);
}

}  // namespace
}  // namespace titletest
