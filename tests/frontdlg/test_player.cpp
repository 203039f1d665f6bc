// The player dialog and its name entry box run headless in a title-like host frame: typed names
// (dead keys, refused characters, the length limit, Backspace, Enter, Cancel), new profiles in the
// lowest free slot, deletion with its question and the next selection, and the choice of the
// current player.
#include "frontdlg_fixture.h"
#include "play/game.h"
#include "shell/fatalstop.h"

namespace frontdlg {
namespace {

using namespace platform;

class PlayerTest : public DialogTest {
 protected:
  // Fills the given slots with profiles named "P<slot>".
  static void UseSlots(std::initializer_list<int> slots) {
    for (int s : slots) {
      players[static_cast<size_t>(s)]->index = s;
      players[static_cast<size_t>(s)]->name = std::string("P") + static_cast<char>('0' + s);
    }
  }
  void OpenDialog() {
    SelectPlayer::st.state = 1;
    FramesUntil([] { return SelectPlayer::st.state == 2; });
    ASSERT_EQ(SelectPlayer::st.state, 2);
  }
  // A click on a design point, taken by the next frame.
  void ClickFrame(float x, float y) {
    ClickDesign(x, y);
    Frame();
  }
  // Rows and buttons of the open panel (corner at design 200, 136).
  void ClickRow(int i) { ClickFrame(300, 136 + 61 + 40 * i + 15); }
  void ClickNew() { ClickFrame(200 + 84.5f, 136 + 285); }
  void ClickDelete() { ClickFrame(200 + 199.5f, 136 + 285); }
  void ClickOk() { ClickFrame(200 + 314.5f, 136 + 285); }
  // The message box's and the name box's buttons (box corner at design 146.5, 194).
  void ClickFirstBoxButton() { ClickFrame(146.5f + 189, 194 + 177); }
  void ClickSecondBoxButton() { ClickFrame(146.5f + 323, 194 + 177); }
  // Types text and runs a frame for each character (the open box takes them all in the first).
  void TypeText(const std::string& text) {
    for (unsigned char c : text) T::InjectChar(c);
    for (size_t i = 0; i < text.size() + 1; ++i) Frame();
  }
};

TEST_F(PlayerTest, NameBoxAdmitsLettersDigitsSpaceAndAccentsOrTheirPlainLetters) {
  struct Case { const char* what; std::vector<int> codes; std::string text; };
  const Case cases[] = {
      {"plain letters, digits and a space", {'A', 'n', 'a', ' ', '7'}, "Ana 7"},
      {"dead acute (read as a negative code) then e", {180 - 256, 'e'}, "\xE9"},
      {"dead tilde then n stays plain", {'~', 'n'}, "n"},
      {"dead circumflex then O", {'^', 'O'}, "\xD4"},
      {"a negative code is raised by 256", {-23}, "\xE9"},
      {"letters composed by the desktop fall back to their plain letter", {224, 252, 241, 209, 0xFF}, "aunNy"},
      {"so do letters beyond Latin-1", {0x14D, 0x141, 0x11F}, "oLg"},
      {"symbols and other scripts are refused", {0xD7, 0xF7, 0xC6, 0x3B1}, ""},
      {"c-cedilla both cases admitted", {231, 199}, "\xE7\xC7"},
      {"punctuation and controls refused", {'!', '-', '.', 9, 27}, ""},
  };
  for (const Case& c : cases) {
    InputBox::init("caption", 20);
    const int sounds = Plays(assets.tileSound);
    for (int code : c.codes) {
      T::InjectChar(code);
      InputBox::update(16);
    }
    EXPECT_EQ(InputBox::st.texto, c.text) << c.what;
    EXPECT_EQ(Plays(assets.tileSound) - sounds, static_cast<int>(c.text.size())) << c.what;
    EXPECT_EQ(read_again, 0) << c.what;
  }
}

TEST_F(PlayerTest, NameBoxKeepsTwentyCharactersAndEditsWithBackspaceAndEnter) {
  InputBox::init("caption", 20);
  for (int code : {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's'}) {
    T::InjectChar(code);
    InputBox::update(16);
  }
  for (int code : {int('t'), int('u'), int('1'), int(' '), 233}) {   // the twentieth fits; no later kind does
    T::InjectChar(code);
    InputBox::update(16);
  }
  EXPECT_EQ(InputBox::st.texto, "abcdefghijklmnopqrst");

  InputBox::init("caption", 20);
  for (int code : {'x', 'y'}) {
    T::InjectChar(code);
    InputBox::update(16);
  }
  const int before = Plays(assets.tileSound);
  for (int i = 0; i < 3; ++i) {   // the third press finds the text empty and still clacks
    Key(KEY_BACKSPACE);
    InputBox::update(16);
  }
  EXPECT_EQ(InputBox::st.texto, "");
  EXPECT_EQ(Plays(assets.tileSound) - before, 3);

  // Several presses within one frame count once.
  for (int code : {'x', 'y'}) {
    T::InjectChar(code);
    InputBox::update(16);
  }
  Key(KEY_BACKSPACE);
  Key(KEY_BACKSPACE);
  InputBox::update(16);
  EXPECT_EQ(InputBox::st.texto, "x");

  // Enter on a blank text clicks and stays open; on a padded name it confirms the trimmed name.
  InputBox::init("caption", 20);
  for (int code : {' ', ' '}) {
    T::InjectChar(code);
    InputBox::update(16);
  }
  const int clicks = Plays(assets.clickSound);
  Key(KEY_ENTER);
  InputBox::update(16);
  EXPECT_EQ(InputBox::st.state, 2);
  EXPECT_EQ(InputBox::st.texto, "  ");
  EXPECT_EQ(Plays(assets.clickSound) - clicks, 1);
  for (int code : {'B', 'o', ' ', 'b', ' ', ' '}) {
    T::InjectChar(code);
    InputBox::update(16);
  }
  Key(KEY_ENTER);
  InputBox::update(16);
  EXPECT_EQ(InputBox::st.state, 4);
  EXPECT_EQ(InputBox::st.texto, "Bo b");
}

// A whole name and its Enter arriving in one frame (a fast typist on a slow frame, a paste, an input
// method) give that name; nothing typed into one box, or before a box opened, fills the next one.
TEST_F(PlayerTest, NameTypedInOneFrameIsKeptWholeAndTheNextBoxOpensEmpty) {
  OpenDialog();
  ClickNew();
  ASSERT_EQ(InputBox::st.state, 2);
  const int sounds = Plays(assets.tileSound);
  for (unsigned char c : std::string("Abcdefghijklmno7")) T::InjectChar(c);
  Key(KEY_ENTER);
  Frame();
  EXPECT_EQ(InputBox::st.state, 0);
  EXPECT_EQ(players[0]->name, "Abcdefghijklmno7");
  EXPECT_EQ(Plays(assets.tileSound) - sounds, 1);   // one clack for the frame's letters, not sixteen at once

  ClickNew();
  ASSERT_EQ(InputBox::st.state, 2);
  Frame();
  EXPECT_EQ(InputBox::st.texto, "");
  EXPECT_EQ(InputBox::st.state, 2);

  // Past the limit letters are dropped; refused ones and dead keys keep their rules within the frame.
  for (int c : {'^', 'o', '-', ' '}) T::InjectChar(c);
  for (unsigned char c : std::string("abcdefghijklmnopqrstuvwxyz")) T::InjectChar(c);
  Key(KEY_ENTER);
  Frame();
  EXPECT_EQ(players[1]->name, "\xF4 abcdefghijklmnopqr");   // twenty

  // Letters typed while no box is open (the dialog takes none) and a dead key left pending stay out
  // of the next box.
  for (int c : {'x', 'y', '~'}) T::InjectChar(c);
  Frame();
  ClickNew();
  T::InjectChar('a');
  Frame();
  EXPECT_EQ(InputBox::st.texto, "a");
}

TEST_F(PlayerTest, FirstStartNewProfileIsChosenWithOk) {
  OpenDialog();
  EXPECT_EQ(SelectPlayer::st.selected, -1);
  EXPECT_EQ(SelectPlayer::st.delDisabled, 1);
  EXPECT_EQ(SelectPlayer::st.newDisabled, 0);
  ClickRow(0);   // an empty row takes no click
  EXPECT_EQ(SelectPlayer::st.selected, -1);

  ClickNew();
  ASSERT_EQ(InputBox::st.state, 2);
  EXPECT_EQ(InputBox::st.titleTxt, sMsg[366]);
  EXPECT_EQ(InputBox::st.maxSize, 20);
  TypeText("  Mei Lin ");
  Key(KEY_ENTER);
  Frame();
  EXPECT_EQ(InputBox::st.state, 0);
  EXPECT_EQ(InputBox::st.texto, "");
  EXPECT_EQ(players[0]->index, 0);
  EXPECT_EQ(players[0]->name, "Mei Lin");
  EXPECT_EQ(SelectPlayer::st.selected, 0);
  EXPECT_EQ(curPlayer->index, -1);   // only OK makes it current
  session->saveFrame(std::string(TEST_BUILD_DIR) + "/frontdlg_players.png");

  players[0]->curMap = 17;
  players[0]->curEstilo = 3;
  players[0]->curTile = 2;
  auto spark = std::make_shared<tEmitter>();
  spark->Init(10, 10, 1, 5, "", 4, 4);
  ClickOk();
  EXPECT_EQ(SelectPlayer::st.state, 3);
  EXPECT_EQ(curPlayer, players[0]);
  EXPECT_EQ(gameConfig.lastPlayer, 0);
  EXPECT_EQ(check, 0);
  EXPECT_TRUE(tParticleSystem::List->items().empty());
  EXPECT_EQ(board.curMap, 17);
  EXPECT_EQ(play.curEstilo, 3);
  EXPECT_EQ(play.curTile, 2);
  EXPECT_FALSE(InputBox::st.image);
  FramesUntil([] { return SelectPlayer::st.state == 0; });
  EXPECT_FLOAT_EQ(SelectPlayer::st.posY, 610.0f);
}

// Once start-up has read the save files, a profile made, chosen or deleted in the dialog is saved at
// once: a start after a crash or a kill finds it as the dialog left it.
TEST_F(PlayerTest, ProfilesMadeChosenAndDeletedAreSavedAtOnce) {
  MarkSaveFilesRead(true);
  const auto slot = [](int s) {
    tPlayer p;
    std::vector<uint8_t> raw;
    EXPECT_TRUE(WaitForSaves(10000));
    if (LoadBytes(path + "players.cfg", raw)) p.readRecord(std::string(raw.begin(), raw.end()), s * tPlayer::recordBytes);
    return p;
  };
  UseSlots({0});
  OpenDialog();
  ClickNew();
  TypeText("Mei Lin");
  Key(KEY_ENTER);
  Frame();
  ASSERT_EQ(players[1]->name, "Mei Lin");
  EXPECT_EQ(slot(1).name, "Mei Lin");
  EXPECT_EQ(slot(1).index, 1);

  ClickOk();   // Mei Lin, selected, becomes current
  ASSERT_EQ(gameConfig.lastPlayer, 1);
  const std::string cfg = ReadText(path + "game.cfg");
  EXPECT_EQ(cfg.substr(cfg.size() - 3), "1\r\n") << cfg;

  FramesUntil([] { return SelectPlayer::st.state == 0; });
  OpenDialog();
  ClickRow(0);
  ClickDelete();
  ClickFirstBoxButton();
  EXPECT_EQ(players[0]->index, -1);
  EXPECT_EQ(slot(0).index, -1);
  EXPECT_EQ(slot(1).name, "Mei Lin");
  MarkSaveFilesRead(false);
}

TEST_F(PlayerTest, NameBoxOkAndCancelButtons) {
  UseSlots({0});
  OpenDialog();
  ClickNew();
  TypeText("Zed");
  ClickSecondBoxButton();   // Cancel: nothing stored
  EXPECT_EQ(InputBox::st.state, 0);
  EXPECT_EQ(SelectPlayer::countPlayers(), 1);

  ClickNew();
  ClickFrame(146.5f + 189, 194 + 100);   // the text field takes no click
  EXPECT_EQ(InputBox::st.state, 2);
  ClickFirstBoxButton();                 // OK on an empty text does nothing
  EXPECT_EQ(InputBox::st.state, 2);
  TypeText("Zed");
  ClickFirstBoxButton();   // OK: the name is stored by the next frame
  Frame();
  EXPECT_EQ(players[1]->name, "Zed");
  EXPECT_EQ(SelectPlayer::st.selected, 1);
}

TEST_F(PlayerTest, DeletionAsksAndSelectsTheNearestProfile) {
  struct Case { std::initializer_list<int> used; int deleted; int next; };
  const Case cases[] = {{{0, 2, 4}, 2, 0}, {{0, 3}, 0, 3}, {{1, 3, 4}, 4, 3}};
  for (const Case& c : cases) {
    for (auto& p : players) p = tPlayer::New();
    UseSlots(c.used);
    curPlayer = players[static_cast<size_t>(*c.used.begin())];
    OpenDialog();
    ClickRow(c.deleted);
    ClickDelete();
    ASSERT_EQ(Msgbox::st.state, 1);
    EXPECT_EQ(Msgbox::st.msg2, sMsg[369] + " \"P" + std::to_string(c.deleted) + "\"?");
    ClickFirstBoxButton();
    EXPECT_EQ(players[static_cast<size_t>(c.deleted)]->index, -1) << c.deleted;
    EXPECT_EQ(SelectPlayer::st.selected, c.next) << c.deleted;
    EXPECT_EQ(Msgbox::st.state, 0);
    EXPECT_EQ(Msgbox::st.done, 1);
    SelectPlayer::st.state = 0;
    Frame();
  }
}

// A click that arrives with its pointer move after the frame was drawn (a tap, a fast click after a
// move) acts where it lands: a row, New, the name box's Cancel, Delete and the question's first button.
TEST_F(PlayerTest, ClickArrivingWithItsPointerMoveActsWhereItLands) {
  UseSlots({0, 1});
  curPlayer = players[0];
  OpenDialog();
  auto tap = [&](float x, float y) {
    MoveDesign(10, 10);   // the pointer rests elsewhere while the frame is drawn
    Frame();
    session->at(T::FrameCount() + 1, [x, y] {
      MoveDesign(x, y);
      Press();
    });
    Frame();
  };
  tap(300, 136 + 61 + 40 + 15);
  EXPECT_EQ(SelectPlayer::st.selected, 1);
  tap(200 + 84.5f, 136 + 285);
  ASSERT_EQ(InputBox::st.state, 2);
  tap(146.5f + 323, 194 + 177);
  EXPECT_EQ(InputBox::st.state, 0);
  tap(200 + 199.5f, 136 + 285);
  ASSERT_EQ(Msgbox::st.state, 1);
  tap(146.5f + 189, 194 + 177);
  EXPECT_EQ(players[1]->index, -1);
  EXPECT_EQ(SelectPlayer::countPlayers(), 1);
}

TEST_F(PlayerTest, KeepingTheProfileLeavesTheListAndLetsTheBoxGo) {
  UseSlots({0, 1});
  curPlayer = players[0];
  OpenDialog();
  ClickDelete();
  ClickSecondBoxButton();
  EXPECT_EQ(SelectPlayer::countPlayers(), 2);
  EXPECT_EQ(Msgbox::st.state, 0);
  EXPECT_FALSE(Msgbox::st.img);
}

TEST_F(PlayerTest, DeletingTheCurrentProfileLeavesNoStaleCurrentPlayer) {
  UseSlots({0, 1});
  curPlayer = players[1];
  gameConfig.lastPlayer = 1;
  OpenDialog();
  ASSERT_EQ(SelectPlayer::st.selected, 1);
  ClickDelete();
  ClickFirstBoxButton();
  EXPECT_EQ(curPlayer->index, -1);
  for (const auto& p : players) EXPECT_NE(p, curPlayer);
  EXPECT_EQ(gameConfig.lastPlayer, -1);
  SaveProgress(SaveMoment::last);   // as at shut-down after a quit request
  const std::string cfg = ReadText(path + "game.cfg");
  EXPECT_EQ(cfg.substr(cfg.size() - 4), "-1\r\n") << cfg;

  // The next start reads the files as the quit left them: the player is on a new profile, and its
  // first win (the arcade's entry gives it a slot) leaves the kept profile as it was.
  const auto slot0 = [] {
    std::vector<uint8_t> raw;
    EXPECT_TRUE(WaitForSaves(10000));
    EXPECT_TRUE(LoadBytes(path + "players.cfg", raw));
    return std::string(raw.begin(), raw.end()).substr(0, tPlayer::recordBytes);
  };
  const std::string kept = slot0();
  fillPlayerSlots();
  curPlayer = tPlayer::New();
  gameConfig.Load();
  loadPlayers();
  EXPECT_EQ(gameConfig.lastPlayer, -1);
  EXPECT_EQ(curPlayer->index, -1);
  EXPECT_EQ(players[0]->name, "P0");
  testCurPlayer();
  EXPECT_EQ(curPlayer->index, 1);
  bumpCounter(curPlayer->victoriesC[5]);
  SaveProgress(SaveMoment::last);
  EXPECT_TRUE(slot0() == kept) << "the kept profile was changed by the next win";
}

TEST_F(PlayerTest, UnavailableButtonsTakeNoClick) {
  UseSlots({0, 1, 2, 3, 4});
  curPlayer = players[2];
  OpenDialog();
  session->saveFrame(std::string(TEST_BUILD_DIR) + "/frontdlg_player_list.png");
  EXPECT_EQ(SelectPlayer::st.newDisabled, 1);
  ClickNew();
  EXPECT_EQ(InputBox::st.state, 0);

  for (int s : {0, 1, 3, 4}) players[static_cast<size_t>(s)] = tPlayer::New();
  Frame();
  EXPECT_EQ(SelectPlayer::st.delDisabled, 1);
  ClickDelete();
  EXPECT_EQ(Msgbox::st.state, 0);
}

TEST_F(PlayerTest, ChoosingAnotherPlayerRendersTheMenuPagesOnlyWhenTheCampaignTrophyDiffers) {
  tScrollMenu::Load();
  tScrollMenu::GenerateImages();
  UseSlots({0, 1, 2});
  players[1]->achUnlocked[5] = 2;
  players[2]->achUnlocked[5] = 0;
  struct Case { int from, to; bool rendered; };
  const Case cases[] = {{0, 1, true}, {1, 1, false}, {0, 2, false}};
  for (const Case& c : cases) {
    curPlayer = players[static_cast<size_t>(c.from)];
    const auto page = tScrollMenu::st.menuTxtImg;
    OpenDialog();
    ClickRow(c.to);
    ClickOk();
    EXPECT_EQ(curPlayer, players[static_cast<size_t>(c.to)]);
    EXPECT_EQ(tScrollMenu::st.menuTxtImg != page, c.rendered) << c.from << " -> " << c.to;
    FramesUntil([] { return SelectPlayer::st.state == 0; });
  }
  tScrollMenu::free();
}

// A name of twenty wide letters stays inside its row (shrunk, then cut) and inside the deletion
// question's box (cut with "..."); the stored name is unchanged.
TEST_F(PlayerTest, LongNamesAreFittedInTheRowAndTheQuestion) {
  const std::string wide(20, 'W');
  UseSlots({0, 1});
  players[1]->name = wide;
  curPlayer = players[0];
  OpenDialog();
  T::RecordDraws(true);
  T::ClearDrawLog();
  Frame();
  bool seen = false;
  SetImageFont(TOptions::st.diagFont);
  for (const T::DrawRecord& d : T::DrawLog()) {
    if (d.op != "text" || d.text.rfind("WWW", 0) != 0) continue;
    seen = true;
    const float right = d.x + d.sx * static_cast<float>(TextWidth(d.text));
    EXPECT_GE(d.x, 200 + 41.0f);
    EXPECT_LE(right, 200 + 41 + 319.0f - 4);
    EXPECT_GE(d.sx, 0.7f);
  }
  T::RecordDraws(false);
  EXPECT_TRUE(seen);

  ClickRow(1);
  ClickDelete();
  ASSERT_EQ(Msgbox::st.state, 1);
  const std::string& q = Msgbox::st.msg2;
  EXPECT_EQ(q.rfind(sMsg[369] + " \"WWW", 0), 0u) << q;
  EXPECT_EQ(q.substr(q.size() - 5), "...\"?") << q;
  EXPECT_LE(TextWidth(q), 470);
  EXPECT_EQ(players[1]->name, wide);
  ClickSecondBoxButton();
}

}  // namespace
}  // namespace frontdlg
