// The interface kit drawn whole, headless, over the real data archive: the four buttons with hover,
// hint, pressed and disabled looks, the candle burning down to its gong, a notice, the FreeCell cells,
// the pause-menu panel, the tile-set dialog and the no-moves box answered by a click.
#include <cstdlib>

#include "../board/board_fixture.h"
#include "archive_password_for_tests.h"
#include "board/movelist.h"
#include "embedded_fonts.h"
#include "ui/options.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "ui/cells.h"
#include "ui/gui.h"
#include "ui/selecttiles.h"
#include "app/assets.h"
#include "shell/globals.h"
#include "widgets_fixture.h"

namespace widgets {
namespace {

using namespace platform;
using boardtest::SetBoard;
using boardtest::Tile;

class ScreenTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
    if (!FileExists(archive)) GTEST_SKIP() << "no data archive in this build";
    RegisterEmbeddedFile("data/fonts/wonton.ttf", tessaroon_font_wonton, tessaroon_font_wonton_size);
    RegisterEmbeddedFile("data/fonts/seag.ttf", tessaroon_font_seag, tessaroon_font_seag_size);
    SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
    program.dataPath = "zip::" + archive + "//";
    Translation::init(program.dataPath + "lang.def");
    Translation::loadLanguage("en");
    CreateStartTables();
    LoadGraphics();
    LoadAudio();
    TOptions::st.diagFont = LoadImageFont(program.dataPath + "data/fonts/seag.ttf", 18, SMOOTHFONT);
    assets.tileImg = LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
    ASSERT_TRUE(assets.tileImg && assets.placar && Candle::st.image && gui.Menu->image && assets.warnImg);

    SetBoard({Tile{0, 0, 0, 44}, Tile{10, 0, 0, 44}, Tile{20, 0, 0, 50}, Tile{30, 0, 0, 60}});
    InitFreeCell();
    MoveList::free();
    Button::free();
    gui.btnUndo = Button::add("Undo", 280, 1, assets.imgUndo, 23, 12, 8);
    gui.btnHint = Button::add("Hint", 345, 1, assets.imgHint, 23, 12, 8);
    gui.btnShuffle = Button::add("Shuffle", 410, 1, assets.imgShuffle, 23, 12, 8);
    gui.btnRestart = Button::add("Restart", 475, 1, assets.imgRestart, 23, 12, 8);
    gui.btnUndo->hint = sMsg[48];
    gui.btnHint->hint = sMsg[49];
    Candle::start(240);
    MoveTo(0, 599);
  }
  void TearDown() override {
    TOptions::st.diagFont = nullptr;
    Msgbox::free();
    Candle::free();
    ReleaseAudio();
    FreeGraphics();
    WidgetTest::TearDown();
  }
  // One frame of a board screen without its board: interface, particles, flip; 16 ms pass.
  static void Frame(int updateCandle = 1) {
    SetClsColor(20, 40, 30);
    Cls();
    DrawGameGUI(1, 0, updateCandle);
    tParticleSystem::draw();
    Flip(0);
    Advance(16);
    tParticleSystem::update(16);
  }
  void Save(const std::string& name) {
    if (std::getenv("WIDGETS_FRAMES")) session->saveFrame(std::string(TEST_BUILD_DIR) + "/widgets_" + name + ".png");
  }
  // True when the frame has a pixel unlike the background in the design rectangle.
  bool Drawn(int x0, int y0, int x1, int y1) const {
    auto f = session->frame();
    for (int y = y0; y <= y1; y += 2)
      for (int x = x0; x <= x1; x += 2)
        if (!harness::PixelNear(f, x, y, 0x14281E, 6)) return true;
    return false;
  }
};

TEST_F(ScreenTest, ButtonsCandlePlateNoticeAndMenuTabAreDrawn) {
  MoveList::list->push_back(std::make_shared<MoveList>());   // Undo available
  Warning::add(WARN_COVERED);
  for (int i = 0; i < 45; ++i) Frame();
  Save("board");
  EXPECT_TRUE(Drawn(285, 5, 340, 55));     // Undo button
  EXPECT_TRUE(Drawn(6, 120, 90, 590));     // candle body
  EXPECT_TRUE(Drawn(140, 560, 660, 598));  // score plate
  EXPECT_TRUE(Drawn(10, 490, 200, 548));   // the notice at rest, above the plate
  EXPECT_TRUE(Drawn(10, 2, 250, 40));      // menu tab
  EXPECT_FALSE(Drawn(600, 1, 735, 60));    // no cells on a Classic board
  // wholly on screen and clear of the 48-row score plate (top at 553)
  EXPECT_EQ(Warning::st.list->first()->yPos, 486.0f);
  EXPECT_LE(Warning::st.list->first()->yPos + Warning::kPanelHeight, 553.0f - Warning::kRestGap);
}

TEST_F(ScreenTest, HoverShowsTheHintAfterHalfASecond) {
  MoveList::list->push_back(std::make_shared<MoveList>());
  MoveTo(315, 32);
  platform::test::RecordDraws(true);
  auto hintDrawn = [] {
    for (const auto& r : platform::test::DrawLog())
      if (r.op == "text" && r.text == sMsg[48]) return true;
    return false;
  };
  for (int i = 0; i < 31; ++i) Frame();    // 496 ms on the button
  EXPECT_FALSE(hintDrawn());
  EXPECT_EQ(gui.btnUndo->bScaleX, 1.15f);
  platform::test::ClearDrawLog();
  Frame();
  Frame();
  EXPECT_TRUE(hintDrawn());
  Save("hint");
  gui.btnRestart->state = BTN_PRESSED;   // never gated back to normal, unlike Undo and Shuffle
  Frame();
  EXPECT_EQ(gui.btnRestart->bScaleX, 0.8f);
  gui.btnUndo->state = BTN_PRESSED;
  Frame();
  EXPECT_EQ(gui.btnUndo->state, BTN_NORMAL);
  Save("pressed");
}

TEST_F(ScreenTest, CandleBurnsDownStrikesTheGongAndTimesOut) {
  Candle::st.totalTime = 2000;
  ASSERT_TRUE(assets.gongSound && assets.gongSound->snd);
  const platform::ChannelRef quiet = assets.gongSound->channel;
  int frames = 0;
  while (board.timeOut == 0 && frames < 500) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(board.timeOut, 1);
  EXPECT_NE(assets.gongSound->channel, quiet);   // the gong was struck
  EXPECT_NEAR(frames, (2000 + 500) / 16, 2);
  EXPECT_FALSE(Candle::st.emitter);
  ASSERT_TRUE(Candle::st.emitter2);
  for (int i = 0; i < 10; ++i) Frame();
  Save("burnt");
  EXPECT_FALSE(Drawn(6, 120, 90, 380));    // only the holder is left (and the last sparks)
  EXPECT_TRUE(Drawn(6, 500, 90, 590));
}

TEST_F(ScreenTest, FreeCellCellsFadeInOnTheirFrame) {
  play.gameMode = MODE_FREECELL;
  board.freeCellSlot[0]->image = 75;
  board.freeCellSlot[0]->source = 2;
  board.freeCellSlot[0]->alphaSpd = 1;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(board.freeCellSlot[0]->alpha, 1.0f);
  Save("cells");
  EXPECT_TRUE(Drawn(645, 10, 670, 50));
}

TEST_F(ScreenTest, MenuTabOpensThePanelAndTheTileDialogAnswers) {
  ASSERT_EQ(gui.Menu->click(100, 30), 0);
  for (int i = 0; i < 60 && gui.Menu->state != MENU_OPEN; ++i) {
    Cls();
    gui.Menu->update(16);
    Flip(0);
  }
  EXPECT_EQ(gui.Menu->state, MENU_OPEN);
  Save("menu");
  EXPECT_TRUE(Drawn(50, 60, 220, 200));

  curPlayer->tileset = {1, 0, 1, 0, 0};
  SelectTilesDialog::init();
  SelectTilesDialog::st.state = 1;
  for (int i = 0; i < 60 && SelectTilesDialog::st.state != 2; ++i) {
    Cls();
    SelectTilesDialog::draw();
    Flip(0);
    SelectTilesDialog::update(16);
  }
  Cls();
  SelectTilesDialog::draw();
  Flip(0);
  Save("tiles");
  MoveTo(251 + 100, 130 + 150);   // set 2: unlocked
  Press();
  SelectTilesDialog::update(16);
  EXPECT_EQ(play.curTile, 2);
}

TEST_F(ScreenTest, NoMovesBoxIsShownAndAnsweredByAClick) {
  board.tileMap->map[1]->image = 45;   // no pair left
  Frame();
  ASSERT_EQ(Msgbox::st.state, 1);
  Frame();
  Save("nomoves");
  EXPECT_TRUE(Drawn(160, 210, 640, 390));
  MoveTo(470, 370);               // second button
  Frame();
  Msgbox::click();
  EXPECT_EQ(Msgbox::st.done, 1);
  EXPECT_EQ(Msgbox::st.retval, 0);
}

}  // namespace
}  // namespace widgets
