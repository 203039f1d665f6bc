// Every clickable place of the dialogs and the trophy room acts on a quick tap: the pointer rests
// elsewhere for a few drawn frames, then moves onto the place and clicks before another frame is
// drawn.
#include "frontdlg_fixture.h"
#include "tests/support/tap.h"
#include "ui/trophyroom.h"

namespace frontdlg {
namespace {

using testsupport::TapPlace;
using P = std::pair<int, int>;

// Runs a table of clickable places with one tap each and checks that the place itself answered.
// SetUp hangs the tapper on the session's frame callback, so it also works inside TrophyRoom,
// which keeps control until the room is left. Each row is armed first and then run, because its
// run opens the dialog or room and draws the frames in which the tap must happen. The dialogs keep
// their state in statics shared by the rows, so every pass ends by resetting them.
class TapTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    if (!session) return;
    session->onFrame([this](const T::FrameInfo&) {
      tapper.afterFlip();
      // Counting starts once the tap was made, and the equality matches a single frame, so Escape
      // is pressed once per row and not on every later frame.
      if (tapper.tapped() && ++framesAfterTap == 90) {
        Key(platform::KEY_ESCAPE);   // a room the tap did not leave is left by Escape
        escaped = true;
      }
    });
  }

  static P Design(float x, float y) { return {PX(x), PY(y)}; }
  // Host frames until the tap was answered (and a frame more), at most n.
  void FramesUntilTapped(int n = 40) {
    // An unanswered tap ends the wait too: with n at 40 the loop draws 40 frames and the line
    // below one more, 41 in all.
    for (int k = 0; k < n && !tapper.acted(); ++k) Frame();
    Frame();
  }
  void PlayerDialog() {
    for (int s : {0, 1}) {
      players[static_cast<size_t>(s)]->index = s;
      players[static_cast<size_t>(s)]->name = std::string("P") + static_cast<char>('0' + s);
    }
    curPlayer = players[0];
    SelectPlayer::state = 1;
    FramesUntilTapped();
  }

  testsupport::Tapper tapper;
  int framesAfterTap = 0;
  bool escaped = false;
};

TEST_F(TapTest, EveryPlaceActsOnATapThatArrivesWithItsPointerMove) {
  int roomFrames = 0;
  bool roomLeft = false;
  int freeTilesBefore = 0;
  auto optionsShown = [] { return TOptions::state == 2; };
  // Both boxes must be closed, since the tap is meant for the list and not for a box opened from
  // it.
  auto playerList = [] { return SelectPlayer::state == 2 && InputBox::state == 0 && Msgbox::state == 0; };
  struct Row {
    TapPlace place;
    std::function<void()> run;
  };
  const std::vector<Row> rows = {
      {{"the trophy room's Back", [&] { return ++roomFrames > 40; }, [] { return Design(80, 555); },
        [&] { return roomLeft; }},
       [&] {
         TrophyRoom(nullptr);
         roomLeft = !escaped;
       }},
      {{"a row of the player list", playerList, [] { return Design(300, 136 + 61 + 40 + 15); },
        [] { return SelectPlayer::selected == 1; }},
       [&] { PlayerDialog(); }},
      {{"the player dialog's New", playerList, [] { return Design(200 + 84.5f, 136 + 285); },
        [] { return InputBox::state != 0; }},
       [&] { PlayerDialog(); }},
      {{"the player dialog's Delete", playerList, [] { return Design(200 + 199.5f, 136 + 285); },
        [] { return Msgbox::state == 1; }},
       [&] { SelectPlayer::selected = 1; PlayerDialog(); }},
      {{"the player dialog's OK", playerList, [] { return Design(200 + 314.5f, 136 + 285); },
        [] { return SelectPlayer::state == 3; }},
       [&] { PlayerDialog(); }},
      {{"the name box's Cancel", [] { return InputBox::state == 2; }, [] { return Design(146.5f + 323, 194 + 177); },
        [] { return InputBox::state == 0; }},
       [&] { InputBox::init(sMsg[366], 20); PlayerDialog(); }},
      {{"the deletion question's Yes", [] { return Msgbox::state == 1; },
        [] { return Design(146.5f + 189, 194 + 177); }, [] { return Msgbox::done == 1; }},
       [&] {
         SelectPlayer::selected = 1;
         Msgbox::init(sMsg[367], sMsg[368], "", "", 0, "", "");
         PlayerDialog();
       }},
      {{"the options dialog's close button", [] { return TOptions::state == 2; },
        [] { return Design(400, 148 + 301); }, [] { return TOptions::state == 3; }},
       [&] { TOptions::state = 1; FramesUntilTapped(60); }},
      {{"the options dialog's free-tiles box", optionsShown, [] { return Design(200 + 130, 148 + 222); },
        [&] { return curPlayer->showFreeTiles != freeTilesBefore; }},
       [&] {
         // Read before the dialog opens, because the row has to see a change from whatever value
         // the player already had.
         freeTilesBefore = curPlayer->showFreeTiles;
         TOptions::state = 1;
         FramesUntilTapped(60);
       }},
      {{"the options dialog's language line", optionsShown, [] { return Design(400, 148 + 258); },
        [] { return TOptions::curLang != gameConfig.language; }},
       [&] { TOptions::state = 1; FramesUntilTapped(60); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.place.name);
    framesAfterTap = 0;
    escaped = false;
    TapPlace place = row.place;
    // Escape also ends a room, so an answer that comes after it does not count. The row's own
    // condition is captured by copy because this wrapper takes its place.
    place.acted = [this, acted = row.place.acted] { return !escaped && acted(); };
    tapper.arm(place, PX(700), PY(40));
    row.run();
    EXPECT_TRUE(tapper.tapped()) << row.place.name << ": never showed";
    EXPECT_TRUE(tapper.acted()) << row.place.name << ": the tap did nothing";
    tapper.disarm();
    if (TOptions::state == 2) TOptions::state = 0;   // left open by a row on its controls
    FramesUntil([] { return TOptions::state == 0; });
    InputBox::free();
    // The next row may wait for playerList, which needs this at 0, while the row for New leaves
    // the name box open.
    InputBox::state = 0;
    Msgbox::free();
    SelectPlayer::state = 0;
    SelectPlayer::selected = -1;
  }
}

}  // namespace
}  // namespace frontdlg
