// The options dialog run headless inside a host frame: sliding in and out with the settings saved,
// the two volume sliders, window and full screen, the free-tile dimming and the language with the
// texts rebuilt on the title and in game.
#include "frontdlg_fixture.h"
#include "ui/button.h"
#include "ui/gui.h"

namespace frontdlg {
namespace {

using namespace platform;

class OptionsTest : public DialogTest {
 protected:
  // Opens the panel and runs frames until it is shown.
  int Open(int inGame = 0) {
    TOptions::st.state = 1;
    return FramesUntil([] { return TOptions::st.state == 2; }, inGame);
  }
  // Closes the panel with its close button and runs frames until it has slid out.
  void Close(int inGame = 0) {
    ClickDesign(400, 148 + 301);
    Frame(inGame);
    ASSERT_EQ(TOptions::st.state, 3);
    FramesUntil([] { return TOptions::st.state == 0; }, inGame);
  }
  // Design point of a panel offset while the panel is shown.
  static float DX(float u) { return 200 + u; }
  static float DY(float v) { return 148 + v; }
};

TEST_F(OptionsTest, SlidesInTakesNoClickWhileMovingAndSavesWhenSlidOut) {
  tScrollMenu::Load();   // the title's menu, which takes the page back when the panel closes
  EXPECT_FLOAT_EQ(TOptions::st.posY, 600.0f);
  TOptions::st.state = 1;
  Frame();
  ClickDesign(DX(130), DY(222));   // where the free-tiles box will be: the panel is still moving
  const int frames = 1 + FramesUntil([] { return TOptions::st.state == 2; });
  EXPECT_EQ(frames, 47);           // 452 units at 0.605 units a millisecond, 16 ms a frame
  EXPECT_FLOAT_EQ(TOptions::st.posY, 148.0f);
  EXPECT_EQ(curPlayer->showFreeTiles, 1);

  tScrollMenu::st.state = PAGE_OPTIONS;
  Sound::st.MusicVolume = 0.25f;
  Close();
  EXPECT_FLOAT_EQ(TOptions::st.posY, 600.0f);
  EXPECT_EQ(tScrollMenu::st.state, PAGE_MAIN);
  const std::string cfg = ReadText(path + "game.cfg");
  EXPECT_EQ(cfg.substr(0, 7), "1\r\n0.25") << cfg;
  tScrollMenu::free();
}

TEST_F(OptionsTest, SlidersSetTheVolumesAndTheMusicFollowsAtOnce) {
  SoundRef music = Sound::Load(program.dataPath + "data/music/song01.ogg", 3, 1, 0.5f, 1.0f);
  Sound::Play(music);
  Open();
  struct Case { const char* what; float knobY; float toX; float volume; bool fx; };
  const Case cases[] = {
      {"music to the middle", 78, DX(74 + 129), 0.5f, false},
      {"music past the right end", 78, DX(74 + 400), 1.0f, false},
      {"music past the left end", 78, DX(0), 0.0f, false},
      {"effects to a third", 142, DX(74 + 86), 86.0f / 258.0f, true},
  };
  for (const Case& c : cases) {
    const float before = c.fx ? Sound::st.fxVolume : Sound::st.MusicVolume;
    // Take the knob 10 units right of its handle point, then drag it.
    MoveDesign(DX(74 + 258 * before + 10), DY(c.knobY));
    T::InjectMouseButton(1, true);
    Frame(0, 16, music);
    MoveDesign(c.toX, DY(c.knobY + 120));   // the knob follows x wherever y goes
    Frame(0, 16, music);
    const int firew = Plays(assets.firew1Sound);
    T::InjectMouseButton(1, false);
    Frame(0, 16, music);
    EXPECT_NEAR(c.fx ? Sound::st.fxVolume : Sound::st.MusicVolume, c.volume, 1e-6) << c.what;
    EXPECT_EQ(Plays(assets.firew1Sound) - firew, c.fx ? 1 : 0) << c.what;
    EXPECT_EQ(TOptions::st.draggingMus + TOptions::st.draggingFx, 0) << c.what;
    // The playing music follows the music slider (its own volume 0.5 times the master volume).
    EXPECT_NEAR(music->channel->volume, 0.5f * Sound::st.MusicVolume, 1e-6) << c.what;
  }
  Sound::Stop(music);
}

TEST_F(OptionsTest, KnobTakenWithTheButtonAlreadyHeld) {
  Open();
  MoveDesign(DX(500), DY(300));
  T::InjectMouseButton(1, true);
  Frame();
  MoveDesign(DX(74 + 258 * 0.8f), DY(78));
  Frame();
  EXPECT_EQ(TOptions::st.draggingMus, 1);
  MoveDesign(DX(74), DY(78));
  Frame();
  EXPECT_FLOAT_EQ(Sound::st.MusicVolume, 0.0f);
  T::InjectMouseButton(1, false);
  Frame();
}

TEST_F(OptionsTest, FullScreenAndBackReopenTheDisplayAndThePanelStillDraws) {
  Open();
  auto spark = std::make_shared<tEmitter>();
  spark->Init(10, 10, 1, 5, "", 4, 4);
  ClickDesign(DX(130), DY(187));
  Frame();
  EXPECT_EQ(TOptions::st.reset, 1);
  EXPECT_NE(V::display.ScreenBpp, 0);
  EXPECT_EQ(GraphicsWidth(), 1024);
  EXPECT_EQ(GraphicsHeight(), 768);
  EXPECT_FLOAT_EQ(V::display.XScale, 1.28f);
  EXPECT_TRUE(tParticleSystem::List->items().empty());   // the title's emitters are dropped
  EXPECT_FLOAT_EQ(TOptions::st.posY, 148.0f);                // keeps its pixel top
  Frame();
  EXPECT_EQ(TOptions::st.reset, 0);
  EXPECT_FLOAT_EQ(TOptions::st.posX, 256.0f);
  // The panel's picture still draws on the new display, with the tick in the full-screen box.
  const auto frame = T::CaptureFrame();
  EXPECT_FALSE(harness::PixelNear(frame, 512, 148 + 10, 0x1E3C28, 4));
  session->saveFrame(std::string(TEST_BUILD_DIR) + "/frontdlg_options_fullscreen.png");

  // Back to a window of 94 % of the desktop's height.
  ClickDesign(200 + 130, (148.0f + 187 * 1.28f) / 1.28f);
  Frame();
  EXPECT_EQ(V::display.ScreenBpp, 0);
  EXPECT_EQ(GraphicsWidth(), 960);
  EXPECT_EQ(GraphicsHeight(), 721);
}

TEST_F(OptionsTest, DisplaySwitchOverAPauseMenuKeepsTheEmitters) {
  Open(1);
  auto flame = std::make_shared<tEmitter>();
  flame->Init(10, 10, 1, 5, "", 4, 4);
  ClickDesign(DX(130), DY(187));
  Frame(1);
  EXPECT_NE(V::display.ScreenBpp, 0);
  ASSERT_EQ(tParticleSystem::List->items().size(), 1u);
}

TEST_F(OptionsTest, FreeTilesBoxTogglesTheCurrentPlayersDimming) {
  Open();
  for (int expected : {0, 1, 0}) {
    ClickDesign(DX(130), DY(222));
    Frame();
    EXPECT_EQ(curPlayer->showFreeTiles, expected);
  }
  T::RecordDraws(true);
  T::ClearDrawLog();
  Frame();
  int ticks = 0;
  for (const auto& r : T::DrawLog()) ticks += r.op == "image" && r.image == TOptions::st.checkImg.get();
  EXPECT_EQ(ticks, 0);   // a window and no dimming: no tick at all
  T::RecordDraws(false);
}

TEST_F(OptionsTest, LanguageLineCyclesThroughTheListAndTheAutomaticChoice) {
  ASSERT_EQ(Translation::st.numLang, 2);
  Open();
  EXPECT_EQ(TOptions::st.curLang, -1);
  for (int expected : {0, 1, -1, 0}) {
    ClickDesign(400, DY(258));
    Frame();
    EXPECT_EQ(TOptions::st.curLang, expected);
  }
  // Back at the saved choice before closing: nothing is reloaded, the settings are saved anyway.
  ClickDesign(400, DY(258));
  Frame();
  ClickDesign(400, DY(258));
  Frame();
  EXPECT_EQ(TOptions::st.curLang, -1);
  const auto banner = assets.bigFontImage;
  Close(1);
  EXPECT_EQ(assets.bigFontImage, banner);
  EXPECT_EQ(lang, "en");
  EXPECT_NE(ReadText(path + "game.cfg").find("\r\n-1\r\n"), std::string::npos);
}

TEST_F(OptionsTest, NewLanguageInGameRebakesBannersAndRefreshesTexts) {
  gui.Menu = std::make_shared<tMenu>();
  gui.Menu->Load();
  gui.Menu->state = MENU_DIALOG;
  gui.btnUndo = Button::add("Undo", 280, 1, assets.imgUndo, 23, 12, 8);
  const std::string englishHint = sMsg[48];
  gui.btnUndo->hint = englishHint;
  const auto englishMenu = gui.Menu->Options;
  const auto banner = assets.bigFontImage;
  Open(1);
  ClickDesign(400, DY(258));
  Frame(1);
  ClickDesign(400, DY(258));
  Frame(1);
  ASSERT_EQ(TOptions::st.curLang, 1);
  Close(1);
  EXPECT_EQ(gameConfig.language, 1);
  EXPECT_EQ(lang, "pt");
  EXPECT_NE(sMsg[48], englishHint);
  EXPECT_EQ(gui.btnUndo->hint, sMsg[48]);
  EXPECT_EQ(play.estilos[0], sMsg[7]);
  EXPECT_EQ(play.estilos[4], sMsg[106]);
  tMenu fresh;
  fresh.ResetText();
  EXPECT_EQ(gui.Menu->Options, fresh.Options);
  EXPECT_NE(gui.Menu->Options, englishMenu);
  EXPECT_TRUE(assets.bigFontImage);
  EXPECT_NE(assets.bigFontImage, banner);
  EXPECT_FALSE(assets.bigFont);   // the large font is let go after baking
  EXPECT_NE(ReadText(path + "game.cfg").find("\r\n1\r\n"), std::string::npos);
  ResetUiState();
  gui.Menu->free();
  gui.Menu = nullptr;
}

TEST_F(OptionsTest, NewLanguageOnTheTitleRendersTheMenuPagesAgain) {
  tScrollMenu::Load();
  tScrollMenu::GenerateImages();
  const auto page = tScrollMenu::st.menuTxtImg;
  ASSERT_TRUE(page);
  Open();
  ClickDesign(400, DY(258));
  Frame();
  Close();
  EXPECT_EQ(lang, "en");
  EXPECT_EQ(gameConfig.language, 0);
  EXPECT_TRUE(tScrollMenu::st.menuTxtImg);
  EXPECT_NE(tScrollMenu::st.menuTxtImg, page);
  EXPECT_TRUE(tScrollMenu::st.menuTxtImg2 && tScrollMenu::st.menuTxtImg4);
  tScrollMenu::free();
}

TEST_F(OptionsTest, EmptyMessageTableStillCyclesAndSaves) {
  Translation::resetState();
  Open();
  for (int expected : {-1, -1}) {
    ClickDesign(400, DY(258));
    Frame();
    EXPECT_EQ(TOptions::st.curLang, expected);
  }
  Close();
  EXPECT_TRUE(WaitForSaves(10000));
  EXPECT_TRUE(FileExists(path + "game.cfg"));
}

}  // namespace
}  // namespace frontdlg

namespace frontdlg {
namespace {

TEST_F(OptionsTest, DialogFontFollowsTheStartUpDisplayHeight) {
  struct Case { int w, h, size; };
  for (const Case& c : {Case{800, 600, 18}, Case{1400, 1050, 31}, Case{1024, 768, 23}}) {
    session->openDisplay(c.w, c.h);
    V::ComputePlayArea(c.w, c.h);
    TOptions::Load();
    ASSERT_TRUE(TOptions::st.diagFont) << c.h;
    EXPECT_EQ(TOptions::st.diagFont->size, c.size) << c.h;
    EXPECT_EQ(TOptions::st.state, 0);
    EXPECT_FLOAT_EQ(TOptions::st.posY, static_cast<float>(c.h));
  }
}

}  // namespace
}  // namespace frontdlg
