// The dialogs hosted by the whole title screen: a profile made through the name plate, New, typed
// characters and OK becomes the current player; the options opened from the menu save on closing and
// hand the main page back; a quit request with a dialog open ends the title.
#include "../title/title_fixture.h"
#include "shell/fatalstop.h"
#include "shell/config.h"

namespace frontdlg {
namespace {

using titletest::TitleTest;
namespace T = platform::test;

class OnTitleTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    path = session->userDir() + "/";
    fillPlayerSlots();
    gameConfig.reset();
    MarkSaveFilesRead(true);   // as start-up leaves it once the files are read
  }
  // Opens the play page, where the name plate answers, and clicks the plate.
  void OpenPlayerDialog() {
    ClickRowWhenOpen(PAGE_MAIN, 0);
    WaitUntil([] { return tScrollMenu::st.state == PAGE_PLAY && tScrollMenu::st.scrollH >= 155.0f; },
              [] { Press(400, 530); });
  }
  // The dialogs judge a click by the hover flags of the frame's drawing, so the pointer arrives a
  // frame before the press, as a player's hand does.
  void PressAfterHover(std::function<bool()> when, float x, float y) {
    WaitUntil(std::move(when), [x, y] { MoveTo(x, y); });
    Then([x, y] { Press(x, y); });
  }
};

TEST_F(OnTitleTest, ProfileMadeWithTheNamePlateBecomesTheCurrentPlayer) {
  OpenPlayerDialog();
  PressAfterHover([] { return SelectPlayer::st.state == 2; }, 200 + 84.5f, 136 + 285);
  Then([] {
    for (int c : {int('L'), 180 - 256, int('i'), int('n'), int('!')}) T::InjectChar(c);
  });
  WaitUntil([] { return InputBox::st.texto == "L\xEDn"; }, [] {
    T::InjectKey(platform::KEY_ENTER, true);
    T::InjectKey(platform::KEY_ENTER, false);
  });
  PressAfterHover([] { return players[0]->index == 0; }, 200 + 314.5f, 136 + 285);
  WaitUntil([] { return SelectPlayer::st.state == 0; }, [] { T::InjectQuit(); });
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_EQ(players[0]->name, "L\xEDn");
  EXPECT_EQ(curPlayer, players[0]);
  EXPECT_EQ(gameConfig.lastPlayer, 0);
}

TEST_F(OnTitleTest, OptionsFromTheMenuSaveOnClosingAndGiveTheMainPageBack) {
  ClickRowWhenOpen(PAGE_MAIN, 1);
  WaitUntil([] { return TOptions::st.state == 2; }, [] { Press(200 + 130, 148 + 222); });
  PressAfterHover([] { return true; }, 400, 148 + 301);
  WaitUntil([] { return TOptions::st.state == 0; }, [] { T::InjectQuit(); });
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_EQ(curPlayer->showFreeTiles, 0);
  EXPECT_EQ(tScrollMenu::st.state, PAGE_MAIN);
  EXPECT_TRUE(WaitForSaves(10000));
  EXPECT_TRUE(platform::FileExists(path + "game.cfg"));
}

TEST_F(OnTitleTest, QuitRequestWithTheNameBoxOpenEndsTheTitle) {
  OpenPlayerDialog();
  PressAfterHover([] { return SelectPlayer::st.state == 2; }, 200 + 84.5f, 136 + 285);
  WaitUntil([] { return InputBox::st.state == 2; }, [] { T::InjectQuit(); });
  EXPECT_EQ(TitleScreen(), -1000);
  EXPECT_EQ(SelectPlayer::countPlayers(), 0);
}

}  // namespace
}  // namespace frontdlg
