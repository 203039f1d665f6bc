// The real program on a desktop as players have it: a private X server with a window manager
// (openbox) and a panel along the bottom (tint2) that reserves a strip, both run with the test's own
// settings. The window and its frame lie inside the work area, 4:3 and centred in it, after Ctrl+M
// from full screen and at a start in a window, under a frame the window manager foretells and under
// one it draws otherwise; a second start brings the running window to the front, or, where the copy
// holding the settings has no window or the window manager does not bring it, shows its box above
// with the focus; every window shown is the game's to the desktop (its class, process and icon), and
// a box over the game's window is a dialog of that window; the game draws its own pointer only while
// the real one is over its window.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <thread>

#include "test_boot_starters.h"

using namespace boottest;

namespace {

// Whether the process (a child of this one) has ended, not yet waited for.
bool Ended(pid_t pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0;
}

// Whether the process has started a box process of its own (one named as the box process is).
bool BoxProcessOf(pid_t parent) {
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadText(e.path() / "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || std::atol(stat.c_str() + close + 4) != parent) continue;
    if (ReadText(e.path() / "cmdline") == std::string("Tessaroon-box") + '\0') return true;
  }
  return false;
}

// What keeps the window from lying as it should, one line each; none when it does: the frame inside
// the work area, centred in it (to a pixel), the client area 4:3 (w = 4h/3 made even) and as high
// as the start-up rule allows or as the work area leaves.
std::vector<std::string> Misfits(const Desktop& d, unsigned long w, int desktopH) {
  const Rect area = d.WorkArea(), frame = d.Framed(w), client = d.Client(w);
  std::vector<std::string> out;
  auto check = [&](bool holds, const std::string& what) {
    if (!holds) out.push_back(what);
  };
  check(frame.h > client.h, "not framed by the window manager");
  check(frame.x >= area.x && frame.y >= area.y, "the frame begins before the work area");
  check(frame.x + frame.w <= area.x + area.w && frame.y + frame.h <= area.y + area.h,
        "the frame ends past the work area");
  check(std::abs((frame.x - area.x) - (area.x + area.w - frame.x - frame.w)) <= 1, "not centred across");
  check(std::abs((frame.y - area.y) - (area.y + area.h - frame.y - frame.h)) <= 1, "not centred down");
  check(client.w == ((4 * client.h / 3) & ~1), "not 4:3");
  const int rule = int(double(desktopH) * double(0.94f));
  check(client.h == std::min(rule, area.h - (frame.h - client.h)),
        "not " + std::to_string(std::min(rule, area.h - (frame.h - client.h))) + " high");
  if (!out.empty())
    out.push_back("client " + std::to_string(client.w) + "x" + std::to_string(client.h) + "+" +
                  std::to_string(client.x) + "+" + std::to_string(client.y) + ", frame " + std::to_string(frame.w) +
                  "x" + std::to_string(frame.h) + "+" + std::to_string(frame.x) + "+" + std::to_string(frame.y) +
                  ", work area " + std::to_string(area.w) + "x" + std::to_string(area.h) + "+" +
                  std::to_string(area.x) + "+" + std::to_string(area.y));
  return out;
}

// The window lies as it should once its place has settled: the game moves it when the window
// manager tells the frame it drew, so it is measured after that move, not before.
void ExpectFitsTheWorkArea(const Desktop& d, unsigned long w, int desktopH, const std::string& when) {
  std::vector<std::string> misfits;
  PollUntil([&] { return (misfits = Misfits(d, w, desktopH)).empty(); }, std::chrono::seconds(20));
  std::string said;
  for (const std::string& m : misfits) said += "\n  " + m;
  EXPECT_TRUE(misfits.empty()) << when << ":" << said;
}

// Ctrl+M from full screen, then the next start (in a window, as the game saved it): the window and
// its frame lie in the work area, on a desktop where the panel leaves less than the start-up
// window, on one where it leaves more, and where the frame drawn is not the one foretold (the
// window sized for the larger one foretold, then moved to centre the one drawn).
TEST_F(DesktopTest, TheWindowAndItsFrameLieInTheWorkArea) {
  struct Case { int w, h; Framing framing; };
  for (const Case& c : {Case{1280, 800, Framing::Foretold}, Case{1920, 1080, Framing::Foretold},
                        Case{2560, 1440, Framing::BorderOnly}}) {
    const int w = c.w, h = c.h;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size + (c.framing == Framing::BorderOnly ? ", a frame other than the one foretold" : ""));
    const Desktop d(w, h, c.framing);
    NEED_DESKTOP(d);
    const fs::path err = fs::path(root_) / "err.txt";
    const pid_t full = Game(d, size, err);
    unsigned long win = 0;
    ASSERT_TRUE(PollUntil([&] { return (win = d.GameWindow()) != 0 && d.Active() == win; }, std::chrono::seconds(60)))
        << ReadText(err);
    // Minimised in a window: brought back to be measured.
    const unsigned long windowed = d.MinimisedToAWindow(win);
    ASSERT_NE(windowed, 0u) << ReadText(err);
    d.Restore(windowed);
    ExpectFitsTheWorkArea(d, windowed, h, "Ctrl+M");
    ASSERT_EQ(End(full), 0) << ReadText(err);

    const pid_t again = Game(d, size, err);
    ASSERT_TRUE(PollUntil([&] { return (win = d.GameWindow()) != 0; }, std::chrono::seconds(60))) << ReadText(err);
    ExpectFitsTheWorkArea(d, win, h, "a start in a window");
    EXPECT_TRUE(d.OfTheGame(win));
    EXPECT_FALSE(d.Numbers(Desktop::Id(win), "_NET_WM_PID").empty());
    EXPECT_GT(d.IconSizes(win).size(), 1u);
    EXPECT_EQ(End(again), 0) << ReadText(err);
  }
}

// A second start beside a running game that is minimised: the running window comes back to the
// front with the focus, and the second copy ends at once with its one stderr line and status 255,
// no box shown.
TEST_F(DesktopTest, ASecondStartBringsTheRunningWindowForward) {
  const Desktop d(1280, 800);
  NEED_DESKTOP(d);
  const fs::path err = fs::path(root_) / "err.txt", err2 = fs::path(root_) / "err2.txt";
  const pid_t first = Game(d, "player", err);
  unsigned long win = 0;
  ASSERT_TRUE(PollUntil([&] { return (win = d.GameWindow()) != 0 && d.Active() == win; }, std::chrono::seconds(60)))
      << ReadText(err);
  ASSERT_TRUE(d.Minimise(win));
  const int status = FinishProgram(Game(d, "player", err2), {}, std::chrono::seconds(20)).status;
  EXPECT_EQ(status, 255) << ReadText(err2);
  const std::string line = ReadText(err2);
  EXPECT_EQ(line, "Tessaroon: The game is already running with the settings in " + Settings("player").string() +
                      "/. Close it before starting the game again.\n");
  // Shown, raised and focused by the window manager in steps of its own: waited for together.
  EXPECT_TRUE(PollUntil([&] { return d.Active() == win && d.Viewable(win) && d.Top() == win; },
                        std::chrono::seconds(10)))
      << "active " << d.Active() << ", top " << d.Top() << ", the game's " << win;
  EXPECT_EQ(d.Titled("Tessaroon"), std::vector<unsigned long>{win});

  // A window manager that does not answer: the running window is not brought forward, so the
  // second copy says so in its box (shown once the window manager goes on), and ends only then.
  ASSERT_TRUE(d.Minimise(win));
  d.HoldManager(true);
  const pid_t third = Game(d, "player", err2);
  const bool boxStarted =
      PollUntil([&] { return (ReadText(err2) == line && BoxProcessOf(third)) || Ended(third); },
                std::chrono::seconds(30)) && !Ended(third);
  d.HoldManager(false);
  EXPECT_TRUE(boxStarted) << "status " << FinishProgram(third, {}, std::chrono::seconds(1)).status << ": " << ReadText(err2);
  if (boxStarted) {
    unsigned long box = 0;
    EXPECT_TRUE(PollUntil([&] {
      for (unsigned long w : d.Titled("Tessaroon"))
        if (w != win && d.Dialog(w) && d.Viewable(w)) box = w;
      return box != 0 && d.OfTheGame(box) && d.Active() == box;
    }, std::chrono::seconds(20)));
    kill(third, SIGTERM);
    EXPECT_EQ(FinishProgram(third, {}, std::chrono::seconds(10)).status, 255) << ReadText(err2);
  }
  EXPECT_EQ(End(first), 0) << ReadText(err);
}

// The copy that holds the settings has no window (it is starting, or stands here as the test's
// lock), while another game plays full screen, started before the second copy or while its box
// shows: the box shows above that game with the focus, and it is the game's to the desktop: its
// class, the process that draws it (one of the second copy's) and the icon; it belongs to no
// window (that game is not its copy's).
TEST_F(DesktopTest, ASecondCopysBoxShowsAboveAFullScreenGameWithTheFocus) {
  for (const bool gameFirst : {true, false}) {
    SCOPED_TRACE(gameFirst ? "the game started first" : "the game started while the box shows");
    const Desktop d(1280, 800);
    NEED_DESKTOP(d);
    const fs::path err = fs::path(root_) / "err.txt", err2 = fs::path(root_) / "err2.txt";
    pid_t other = -1;
    unsigned long game = 0;
    const auto startGame = [&] {
      other = Game(d, "other", err);
      return PollUntil([&] { return (game = d.GameWindow()) != 0 && d.Active() != 0; }, std::chrono::seconds(60));
    };
    if (gameFirst) {
      ASSERT_TRUE(startGame()) << ReadText(err);
    }
    fs::create_directories(Settings("player"));
    const int lock = open((Settings("player") / "game.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    const pid_t second = Game(d, "player", err2);
    unsigned long box = 0;
    const auto boxInFront = [&] {
      // The game's window as it is now: a game whose first window finds its renderer on the
      // processor opens a second one for the software path.
      if (other > 0) game = d.GameWindow();
      for (unsigned long w : d.Titled("Tessaroon"))
        if (w != game && d.Dialog(w) && d.Viewable(w)) box = w;
      return box != 0 && d.Active() == box && d.Top() == box && d.OfTheGame(box) && d.IconSizes(box).size() > 1;
    };
    bool shown = PollUntil(boxInFront, std::chrono::seconds(20));
    if (!gameFirst) {
      EXPECT_TRUE(shown) << "before the game";
      ASSERT_TRUE(startGame()) << ReadText(err);
      // The game comes up full screen with the focus, and the box is put back in front of it.
      shown = PollUntil([&] { return boxInFront() && game != 0; }, std::chrono::seconds(20));
    }
    const unsigned long top = d.Top();
    const std::vector<unsigned long> drawer = d.Numbers(Desktop::Id(box), "_NET_WM_PID");
    const std::vector<std::string> icons = d.IconSizes(box), gameIcons = d.IconSizes(game);
    const std::string owner = d.Prop(box, "WM_TRANSIENT_FOR");
    const bool drawnBySecondCopy = !drawer.empty() && long(drawer[0]) == long(second);
    const std::vector<unsigned long> titled = d.Titled("Tessaroon");
    int ofTheGame = 0;
    for (unsigned long w : titled) ofTheGame += d.OfTheGame(w);
    kill(second, SIGTERM);
    EXPECT_EQ(FinishProgram(second, {}, std::chrono::seconds(10)).status, 255) << ReadText(err2);
    close(lock);
    EXPECT_EQ(End(other), 0) << ReadText(err);
    ASSERT_TRUE(shown) << "box " << box << ", game " << game << ", active " << d.Active() << ", top " << top << "; "
                       << ReadText(err2);
    EXPECT_EQ(top, box);
    EXPECT_TRUE(drawnBySecondCopy) << (drawer.empty() ? std::string("no _NET_WM_PID") : std::to_string(drawer[0]));
    EXPECT_GT(gameIcons.size(), 1u);
    EXPECT_EQ(icons, gameIcons);
    EXPECT_EQ(owner, "") << "the second copy has no window for its box to belong to";
    EXPECT_EQ(titled.size(), 2u);
    EXPECT_EQ(ofTheGame, int(titled.size()));
  }
}

// Every box is the game's to the desktop (its class, its icon at every size the game's window has),
// whatever opens it, and it asks to be moved and closed, not minimised or maximised: a box over the
// game's window (the settings kept elsewhere, said on the title) is a dialog transient for that
// window, so the panel shows one task and the box stays above it; a box at start-up, before the
// game has a window (no settings folder at all: an install, whose folder is not the bundle's to fall
// back on; the data archive cut short, whose icons the box cannot take), is a window of its own.
TEST_F(DesktopTest, EveryBoxIsTheGamesAndBelongsToItsWindow) {
  const Desktop d(1024, 768);
  NEED_DESKTOP(d);
  const fs::path notAFolder = fs::path(root_) / "not-a-folder";
  WriteText(notAFolder, "");
  struct Case {
    const char* what;
    bool overTheGame;
    std::string exe, data, home;
    int status;   // once asked to end while the box shows
  };
  const fs::path damaged = Install("damaged");
  fs::resize_file(damaged.parent_path().parent_path() / "share/tessaroon/game.dat", 4096);
  const Case cases[] = {
      {"the settings kept elsewhere, over the title", true, Exe(), notAFolder.string(), root_ + "/home", 0},
      {"no settings folder, at start-up", false, Install().string(), notAFolder.string(), notAFolder.string(), 0},
      {"a damaged data archive, at start-up", false, damaged.string(), "player", "", 255},
  };
  std::vector<std::string> gameIcons;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path err = fs::path(root_) / "err.txt";
    const pid_t game = Game(d, c.data, err, c.exe, c.home);
    unsigned long box = 0, win = 0;
    const bool shown = PollUntil([&] {
      for (unsigned long w : d.Titled("Tessaroon"))
        if (d.Dialog(w) && d.Viewable(w)) box = w;
      win = d.GameWindow();
      return box != 0 && d.OfTheGame(box) && d.Active() == box && (win != 0) == c.overTheGame;
    }, std::chrono::seconds(60));
    ASSERT_TRUE(shown) << "box " << box << ", game " << win << ": " << ReadText(err);
    if (c.overTheGame) {
      EXPECT_EQ(d.Numbers(Desktop::Id(box), "WM_TRANSIENT_FOR"), std::vector<unsigned long>{win});
      EXPECT_EQ(d.Top(), box);
      // Minimised from the panel and brought back, the game's window takes its box with it, and
      // the box comes back above it with the focus.
      d.Key("windowminimize " + std::to_string(win));
      EXPECT_TRUE(PollUntil([&] {
        return d.Prop(win, "WM_STATE").find("Iconic") != std::string::npos && !d.Viewable(box);
      }, std::chrono::seconds(10)));
      d.Key("windowactivate " + std::to_string(win));
      EXPECT_TRUE(PollUntil([&] { return d.Viewable(win) && d.Active() == box && d.Top() == box; },
                            std::chrono::seconds(10)))
          << "active " << d.Active() << ", top " << d.Top();
      gameIcons = d.IconSizes(win);
    } else {
      EXPECT_EQ(d.Prop(box, "WM_TRANSIENT_FOR"), "");
    }
    EXPECT_GT(gameIcons.size(), 1u);
    EXPECT_EQ(d.IconSizes(box), gameIcons);
    // Moved and closed (functions 0x24), a border, a title and its menu (decorations 0x1a).
    EXPECT_NE(d.Prop(box, "_MOTIF_WM_HINTS").find("= 0x3, 0x24, 0x1a, 0x0, 0x0"), std::string::npos)
        << d.Prop(box, "_MOTIF_WM_HINTS");
    EXPECT_EQ(End(game), c.status) << ReadText(err);
  }
}

// The pixels of two captures of a window `width` wide that differ (a channel by more than 24) in
// the square where the game draws its pointer with its tip at (x, y); -1 when either is not whole.
int PointerSquareChanges(const std::string& a, const std::string& b, int width, int height, int x, int y) {
  const size_t whole = size_t(width) * size_t(height) * 3;
  if (a.size() != whole || b.size() != whole) return -1;
  int changed = 0;
  for (int row = std::max(0, y - 2); row < std::min(height, y + 44); ++row)
    for (int col = std::max(0, x - 2); col < std::min(width, x + 44); ++col) {
      const size_t at = (size_t(row) * size_t(width) + size_t(col)) * 3;
      for (int k = 0; k < 3; ++k)
        if (std::abs(int(uint8_t(a[at + k])) - int(uint8_t(b[at + k]))) > 24) {
          ++changed;
          break;
        }
    }
  return changed;
}

// The game draws its own pointer only while the real one is over its window: minimised with the
// pointer inside it (Ctrl+M), the pointer then on the panel, the window restored from there shows
// no pointer at its last place; the pointer moved in, it is drawn where it came in.
TEST_F(DesktopTest, TheGamesPointerIsDrawnOnlyWhileThePointerIsOverTheWindow) {
  if (access("/usr/bin/import", X_OK) != 0) GTEST_SKIP() << "no import (ImageMagick) here";
  const int screenW = 1280, screenH = 800;
  const Desktop d(screenW, screenH);
  NEED_DESKTOP(d);
  const fs::path err = fs::path(root_) / "err.txt";
  const pid_t game = Game(d, "player", err);
  unsigned long full = 0;
  ASSERT_TRUE(PollUntil([&] { return (full = d.GameWindow()) != 0 && d.Active() == full; }, std::chrono::seconds(60)))
      << ReadText(err);
  const unsigned long win = d.MinimisedToAWindow(full);
  ASSERT_NE(win, 0u) << ReadText(err);
  ASSERT_TRUE(d.Restore(win));
  // Two places where the title holds still: the mountains on the left, the sky at the top right.
  const Rect c = d.Client(win);
  struct Spot { int x, y; };
  const Spot last{c.w * 7 / 100, c.h * 27 / 100}, entered{c.w * 87 / 100, c.h * 7 / 100};
  const auto moveTo = [&](Spot p) {
    const Rect now = d.Client(win);
    d.Key("mousemove " + std::to_string(now.x + p.x) + " " + std::to_string(now.y + p.y));
  };
  const auto changes = [&](const std::string& a, const std::string& b, Spot p) {
    return PointerSquareChanges(a, b, c.w, c.h, p.x, p.y);
  };
  // A frame of the title as it stands (past the logo's black, the same at both places in two
  // captures in a row).
  const std::string black(size_t(c.w) * size_t(c.h) * 3, '\0');
  const auto settled = [&](std::string& frame) {
    return PollUntil([&] {
      const std::string one = d.Capture(win);
      frame = d.Capture(win);
      return changes(one, frame, last) == 0 && changes(one, frame, entered) == 0 && changes(frame, black, last) > 1000;
    }, std::chrono::seconds(60));
  };
  // The pointer at its last place, drawn there; Ctrl+M, the pointer on the panel, the window
  // restored: the frame shown then, and the one once the pointer has come in at the other place.
  std::string before, restored, entering;
  ASSERT_TRUE(settled(before));
  moveTo(last);
  ASSERT_TRUE(PollUntil([&] { return changes(d.Capture(win), before, last) > 40; }, std::chrono::seconds(10)))
      << "no pointer drawn where the pointer is";
  d.Key("key ctrl+m");
  ASSERT_TRUE(PollUntil([&] { return d.Prop(win, "WM_STATE").find("Iconic") != std::string::npos; },
                        std::chrono::seconds(10)));
  d.Key("mousemove " + std::to_string(screenW / 2) + " " + std::to_string(screenH - 10));
  ASSERT_TRUE(d.Restore(win));
  ASSERT_TRUE(settled(restored));
  moveTo(entered);
  EXPECT_TRUE(PollUntil([&] { return changes(entering = d.Capture(win), restored, entered) > 40; },
                        std::chrono::seconds(10)))
      << "the pointer not drawn where it came in";
  EXPECT_EQ(changes(restored, entering, last), 0) << "the restored window showed a pointer at its last place";
  EXPECT_EQ(End(game), 0) << ReadText(err);
}

}  // namespace

namespace {

// The share of the pixels of two whole captures (3 bytes a pixel) that differ (a channel by more
// than 24); 1 when either is not whole.
double ChangedShare(const std::string& a, const std::string& b, size_t pixels) {
  if (a.size() != pixels * 3 || b.size() != pixels * 3) return 1;
  size_t changed = 0;
  for (size_t at = 0; at < a.size(); at += 3)
    for (int k = 0; k < 3; ++k)
      if (std::abs(int(uint8_t(a[at + k])) - int(uint8_t(b[at + k]))) > 24) {
        ++changed;
        break;
      }
  return double(changed) / double(pixels);
}

// A box over the full-screen game (the settings kept elsewhere, said on the title, the pointer
// over the window as it opens): the game stays full screen under it; the frame behind it shows no
// pointer of the game's once the system's pointer is on the box; minimised and restored with the
// box, the window comes back with that frame whole; answered, the title goes on.
TEST_F(DesktopTest, ABoxOverTheFullScreenGameLeavesItFullScreenDrawnAndWithOnePointer) {
  if (access("/usr/bin/import", X_OK) != 0) GTEST_SKIP() << "no import (ImageMagick) here";
  for (const int screenW : {1024, 2560}) {
    const int screenH = screenW == 1024 ? 768 : 1440;
    SCOPED_TRACE(std::to_string(screenW) + "x" + std::to_string(screenH));
    const Desktop d(screenW, screenH);
    NEED_DESKTOP(d);
    const fs::path notAFolder = fs::path(root_) / "not-a-folder", err = fs::path(root_) / "err.txt";
    WriteText(notAFolder, "");
    const pid_t game = Game(d, notAFolder.string(), err, Exe(), root_ + "/home");
    // Where the title holds still: the mountains on the left.
    const int spotX = screenW * 7 / 100, spotY = screenH * 27 / 100;
    unsigned long win = 0, box = 0;
    ASSERT_TRUE(PollUntil([&] { return (win = d.GameWindow()) != 0; }, std::chrono::seconds(60))) << ReadText(err);
    d.Key("mousemove " + std::to_string(spotX) + " " + std::to_string(spotY));
    ASSERT_TRUE(PollUntil([&] {
      for (unsigned long w : d.Titled("Tessaroon"))
        if (w != win && d.Dialog(w) && d.Viewable(w)) box = w;
      return box != 0 && d.Active() == box;
    }, std::chrono::seconds(60))) << ReadText(err);
    const Rect client = d.Client(win);
    EXPECT_NE(d.Prop(win, "_NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN"), std::string::npos)
        << d.Prop(win, "_NET_WM_STATE");
    EXPECT_EQ(client.x, 0);
    EXPECT_EQ(client.y, 0);
    EXPECT_EQ(client.w, screenW);
    EXPECT_EQ(client.h, screenH);
    EXPECT_EQ(d.Top(), box);

    const Rect onBox = d.Client(box);
    d.Key("mousemove " + std::to_string(onBox.x + onBox.w / 2) + " " + std::to_string(onBox.y + onBox.h / 4));
    const size_t pixels = size_t(screenW) * size_t(screenH);
    std::string underBox;
    ASSERT_TRUE(PollUntil([&] {
      const std::string one = d.Capture(win);
      underBox = d.Capture(win);
      return ChangedShare(one, underBox, pixels) == 0;
    }, std::chrono::seconds(20)));

    d.Key("windowminimize " + std::to_string(win));
    ASSERT_TRUE(PollUntil([&] { return d.Prop(win, "WM_STATE").find("Iconic") != std::string::npos; },
                          std::chrono::seconds(10)));
    d.Key("windowactivate " + std::to_string(win));
    ASSERT_TRUE(PollUntil([&] { return d.Viewable(win) && d.Viewable(box) && d.Active() == box; },
                          std::chrono::seconds(10)));
    double changed = 1;
    EXPECT_TRUE(PollUntil([&] { return (changed = ChangedShare(underBox, d.Capture(win), pixels)) < 0.01; },
                          std::chrono::seconds(10)))
        << "restored under its box, " << changed * 100 << " % of the window differs from its frame";
    EXPECT_NE(d.Prop(win, "_NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN"), std::string::npos);

    // Answered, the pointer on the panel: the title as it stands, to hold the frame under the box
    // against where the game's pointer was.
    d.Key("key Return");
    ASSERT_TRUE(PollUntil([&] { return !d.Viewable(box); }, std::chrono::seconds(10)));
    d.Key("mousemove " + std::to_string(screenW / 2) + " " + std::to_string(screenH - 10));
    std::string after;
    ASSERT_TRUE(PollUntil([&] {
      const std::string one = d.Capture(win);
      after = d.Capture(win);
      return PointerSquareChanges(one, after, screenW, screenH, spotX, spotY) == 0;
    }, std::chrono::seconds(20)));
    EXPECT_EQ(PointerSquareChanges(underBox, after, screenW, screenH, spotX, spotY), 0)
        << "the game's pointer stayed drawn behind the box";
    EXPECT_NE(d.Prop(win, "_NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN"), std::string::npos);
    EXPECT_EQ(End(game), 0) << ReadText(err);
  }
}

}  // namespace
