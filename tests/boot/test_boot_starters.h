// What the start-up tests start: a program (the real game, or a tool of the desktop) in a process
// of its own, and a private X server, bare or as a desktop as players have it (a window manager,
// openbox, and a panel, tint2, on the tests' own settings) with the tools that read it (xprop,
// xwininfo, xdotool); and a fixture that starts the game on such a desktop.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_boot_support.h"

namespace boottest {

// Polls until the condition holds; false once the patience is spent. The patience is what the wait
// takes at rest: on a loaded machine, where the program and the window manager waited on get a
// share of a processor, it stretches by the load seen over the wait, so that a wait ends on what it
// waits for, not on the machine's load. The condition is asked every `every` (more often for what
// lasts a moment only, as a helper process may).
bool PollUntil(const std::function<bool()>& condition, std::chrono::seconds patience,
               std::chrono::milliseconds every = std::chrono::milliseconds(50));
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds patience) {
  return PollUntil(condition, patience);
}

struct Outcome {
  int status = -1;       // exit status; -1 when it had to be killed
  std::string err;
};

// How a start differs from the plain one: arguments after the program's name, standard output and
// error closed (as some launchers and services start programs), or, when the tests run as root, the
// game run as the ordinary user nobody (so that the permissions of its files count); the
// environment given alone (with PATH and the sanitizers' options), not the tests' own less the
// display's; a process group of its own, which an ending kills whole.
struct Launch {
  std::vector<std::string> args;
  bool closedOutputs = false;
  bool asNobody = false;
  bool onlyTheEnvironmentGiven = false;
  bool groupOfItsOwn = false;
};
constexpr uid_t kNobody = 65534;

// Starts exe (a path, or a tool's name found on PATH) with the current environment less the display
// variables, plus extra ones (which stand in place of the same variables inherited); stderr goes to errFile, stdout to outFile (or nowhere). Under the
// sanitized run the game's leak check takes the game's own options (TESSAROON_GAME_LSAN_OPTIONS) in
// place of the test program's. Its pid.
pid_t StartProgram(const std::string& exe, const std::vector<std::string>& extra, const fs::path& errFile,
                   const fs::path& outFile = fs::path(), const Launch& how = Launch{});
// Waits for the program to end; kills it (its group, where it has one of its own) after the patience
// (a program left running unseen). errFile is read as it ended.
Outcome FinishProgram(pid_t pid, const fs::path& errFile = fs::path(),
                      std::chrono::seconds patience = std::chrono::seconds(30));
inline Outcome RunProgram(const std::string& exe, const std::vector<std::string>& extra, const fs::path& errFile) {
  return FinishProgram(StartProgram(exe, extra, errFile), errFile);
}

// A private X server (Xvfb) of the size given, for the tests that need windows and boxes to really
// show: with a scalable font the system's box can write in (a bare Xvfb has only its built-in fixed
// font, which the box does not take), or with the server's own fonts alone. display() is "" when
// none could be started here. endsWithLastClient: the server ends as its last client leaves (as a
// kiosk's, or xinit's with the game alone, does).
class PrivateXServer {
 public:
  explicit PrivateXServer(int w = 1024, int h = 768, bool boxFont = true, bool endsWithLastClient = false);
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  const std::string& display() const { return display_; }
  // The server stops answering (SIGSTOP) or answers again.
  void Pause(bool paused) const;
  // The server ends (as a crashed or closed X server does, with SIGKILL).
  void End(int sig = SIGKILL);
  // Whether a top-level window of this title is on the server now.
  bool HasWindow(const std::string& title) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string fonts_;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// How the window manager frames the game's window: as it foretells (a title bar above a thick
// border), or with the border alone (a rule of its own for windows titled as the game), so that the
// frame drawn differs from the one foretold and the window is moved once it is known.
enum class Framing { Foretold, BorderOnly };

// A private X server of the given size with openbox (a theme of a 5 px border) and tint2 (30 px
// along the bottom, reserving its height) on the test's own settings. display() is empty when it
// did not come up: why() says why, and present() whether the tools are all here (as the project's
// set-up installs them): with them all here, a desktop that does not come up is a failure, not a
// reason to skip.
class Desktop {
 public:
  Desktop(int w, int h, Framing framing = Framing::Foretold);
  ~Desktop();
  const std::string& display() const { return display_; }
  bool present() const { return present_; }
  const std::string& why() const { return why_; }
  // Stops the window manager (it then answers nothing) or lets it go on.
  void HoldManager(bool hold) const;

  static std::string Prop(const std::string& display, const std::string& window, const std::string& name);
  std::string Prop(unsigned long window, const std::string& name) const { return Prop(display_, Id(window), name); }
  static std::string Id(unsigned long window) { return "-id " + std::to_string(window); }
  // The numbers of a property (cardinals, window ids), in order.
  std::vector<unsigned long> Numbers(const std::string& window, const std::string& name) const;
  Rect WorkArea() const;
  unsigned long Active() const;
  // The managed windows, bottom to top.
  std::vector<unsigned long> Stacking() const;
  // The window on top of the others (the panel aside).
  unsigned long Top() const;
  // A text as xprop quotes it.
  static std::string Quoted(const std::string& text);
  // The managed windows titled as the game is.
  std::vector<unsigned long> Titled(const std::string& title) const;
  // The sizes of a window's icons (_NET_WM_ICON), as "w x h" in order. (The window manager gives a
  // window without one a 48 x 48 icon of its own.)
  std::vector<std::string> IconSizes(unsigned long w) const;
  bool OfTheGame(unsigned long w) const;
  bool Dialog(unsigned long w) const;
  bool Viewable(unsigned long w) const;
  // The game's own (not a box) viewable window; 0 while there is none.
  unsigned long GameWindow() const;
  // The client area on the screen, and the same with the window manager's frame around it.
  Rect Client(unsigned long w) const;
  Rect Framed(unsigned long w) const;
  // Minimises a window as the panel does; true once the window manager is done with it: minimised,
  // no longer shown, and the focus gone from it (it marks the window minimised before it moves the
  // focus, so a copy started in between would find the window still in front).
  bool Minimise(unsigned long w) const;
  // Ctrl+M on the game full screen in its window `full`: the game's window that is then minimised
  // (the start-up window); 0 when none comes.
  unsigned long MinimisedToAWindow(unsigned long full) const;
  // Restores a minimised window as the panel does; true once it is shown and its frame has slid
  // back into the work area (the window manager's animation).
  bool Restore(unsigned long w) const;
  // The window's pixels as the X server holds them, rows of 3 bytes a pixel; empty when unread.
  std::string Capture(unsigned long w) const;
  void Key(const std::string& keys) const;

 private:
  std::string home_;
  std::string display_;
  std::string why_;
  bool present_ = false;
  std::unique_ptr<PrivateXServer> server_;
  pid_t manager_ = -1, panel_ = -1;
};

// The desktop must be up: where its tools are all here a desktop that does not come up fails the
// test; where one is missing the test is skipped.
#define NEED_DESKTOP(d)                                   \
  do {                                                    \
    if (!(d).display().empty()) break;                    \
    if ((d).present()) FAIL() << (d).why();               \
    GTEST_SKIP() << (d).why();                            \
  } while (false)

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  static std::string Exe();
  fs::path Settings(const std::string& user) const { return fs::path(root_) / user / "Brevolt/Tessaroon"; }
  // The game (the program given) on the desktop with the settings of `user` (a folder of its own),
  // or with the data and home folders given.
  pid_t Game(const Desktop& d, const std::string& user, const fs::path& errFile, const std::string& exe = Exe(),
             const std::string& home = "");
  // The program and its data as an install lays them out (no bundle's folder to fall back on), in a
  // folder of the test's root.
  fs::path Install(const std::string& folder = "prefix") const;
  // Asks the game to end (it saves as it ends); its status.
  int End(pid_t p);
  std::string root_;
  std::vector<pid_t> started_;
};

}  // namespace boottest
