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

#include "test_boot_support.h"

extern char** environ;

using namespace boottest;

namespace {

const char* const kAppId = "com.brevolt.Tessaroon";

bool PollUntil(const std::function<bool()>& condition, std::chrono::seconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Starts a program in a process group of its own with the environment given (and PATH, and the
// sanitizers' options under the sanitized run), its stderr to errFile; its pid.
pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& errFile) {
  std::vector<std::string> all = env;
  for (const char* kept : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = std::getenv(kept)) all.push_back(std::string(kept) + "=" + value);
  if (const char* lsan = std::getenv("TESSAROON_GAME_LSAN_OPTIONS")) all.push_back(std::string("LSAN_OPTIONS=") + lsan);
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : all) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nul = open("/dev/null", O_RDWR);
    dup2(nul, 0);
    dup2(nul, 1);
    dup2(err, 2);
    setpgid(0, 0);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// The exit status once the process has ended within the patience; -1 otherwise (it is then killed).
int Finish(pid_t pid, std::chrono::seconds patience) {
  int status = 0;
  const bool ended = PollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, patience);
  if (!ended) {
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// How the window manager frames the game's window: as it foretells (a title bar above a thick
// border), or with the border alone (a rule of its own for windows titled as the game), so that the
// frame drawn differs from the one foretold and the window is moved once it is known.
enum class Framing { Foretold, BorderOnly };

// The test's own settings for the window manager (a theme of a 5 px border) and the panel (30 px
// along the bottom, reserving its height).
constexpr char kThemerc[] = R"(border.width: 5
padding.width: 3
padding.height: 2
window.client.padding.width: 0
window.client.padding.height: 0
border.color: #202020
window.active.title.bg: flat solid
window.active.title.bg.color: #3a5a8a
window.inactive.title.bg: flat solid
window.inactive.title.bg.color: #707070
window.active.label.text.color: #ffffff
window.inactive.label.text.color: #dddddd
)";
constexpr char kTint2rc[] = R"(rounded = 0
border_width = 0
background_color = #2a2a2a 100
border_color = #000000 0
rounded = 0
border_width = 1
background_color = #5a5a5a 100
border_color = #b0b0b0 100
panel_items = T
panel_size = 100% 30
panel_margin = 0 0
panel_padding = 2 2 4
panel_background_id = 1
panel_position = bottom center horizontal
panel_layer = top
panel_monitor = all
strut_policy = follow_size
panel_dock = 0
wm_menu = 0
taskbar_mode = single_desktop
task_icon = 1
task_text = 1
task_centered = 1
task_maximum_size = 180 26
task_padding = 4 2 4
task_font_color = #ffffff 100
task_active_font_color = #ffffff 100
task_background_id = 0
task_active_background_id = 2
)";
std::string OpenboxRc(Framing framing) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>tessaroon-test</name><keepBorder>yes</keepBorder><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
  <applications>)") +
         (framing == Framing::BorderOnly
              ? R"(<application title="Tessaroon" type="normal"><decor>no</decor></application>)"
              : "") +
         "</applications>\n</openbox_config>\n";
}

// A private X server of the given size with openbox and tint2 on the test's own settings. display()
// is empty when it did not come up: why() says why, and present() whether the tools are all here
// (as the project's set-up installs them): with them all here, a desktop that does not come up is
// a failure, not a reason to skip.
class Desktop {
 public:
  Desktop(int w, int h, Framing framing = Framing::Foretold) : home_(harness::MakeTempDir("tsr-desk")) {
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/tint2", "/usr/bin/xprop",
                             "/usr/bin/xwininfo", "/usr/bin/xdotool"})
      if (access(tool, X_OK) != 0) {
        why_ = std::string("no ") + tool + " here";
        return;
      }
    present_ = true;
    WriteText(fs::path(home_) / ".themes/tessaroon-test/openbox-3/themerc", kThemerc);
    WriteText(fs::path(home_) / "openbox.xml", OpenboxRc(framing));
    WriteText(fs::path(home_) / "tint2rc", kTint2rc);
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t x = fork();
    if (x == 0) {
      close(fds[0]);
      const int nul = open("/dev/null", O_RDWR);
      dup2(nul, 1);
      dup2(nul, 2);
      const std::string fd = std::to_string(fds[1]), screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-r", "-screen", "0",
            screen.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    pids_.push_back(x);
    close(fds[1]);
    char buf[32] = {};
    ssize_t got = 0, n = 0;
    while (got < ssize_t(sizeof buf) - 1 && (n = read(fds[0], buf + got, sizeof buf - 1 - got)) > 0) {
      got += n;
      if (std::memchr(buf, '\n', size_t(got))) break;
    }
    close(fds[0]);
    why_ = "Xvfb did not start";
    if (got <= 0 || buf[0] < '0' || buf[0] > '9') return;
    const std::string display = ":" + std::string(buf, std::strcspn(buf, "\n"));
    const std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "/config",
                                          "XDG_DATA_HOME=" + home_ + "/data"};
    pids_.push_back(Start({"openbox", "--sm-disable", "--config-file", home_ + "/openbox.xml"}, env,
                          home_ + "/openbox.err"));
    if (!PollUntil([&] { return !Prop(display, "-root", "_NET_SUPPORTING_WM_CHECK").empty(); }, std::chrono::seconds(20))) {
      why_ = "openbox did not come up within 20 s: " + ReadText(home_ + "/openbox.err");
      return;
    }
    pids_.push_back(Start({"tint2", "-c", home_ + "/tint2rc"}, env, home_ + "/tint2.err"));
    display_ = display;
    if (!PollUntil([&] { return WorkArea().h > 0 && WorkArea().h < h; }, std::chrono::seconds(20))) {
      why_ = "tint2 reserved no strip within 20 s: " + ReadText(home_ + "/tint2.err");
      display_.clear();
    }
  }
  ~Desktop() {
    for (auto p = pids_.rbegin(); p != pids_.rend(); ++p) {
      kill(-*p, SIGTERM);
      kill(*p, SIGTERM);
      kill(*p, SIGCONT);   // a window manager held stopped ends too
      waitpid(*p, nullptr, 0);
    }
    harness::RemoveTree(home_);
  }
  const std::string& display() const { return display_; }
  bool present() const { return present_; }
  const std::string& why() const { return why_; }
  // Stops the window manager (it then answers nothing) or lets it go on.
  void HoldManager(bool hold) const { kill(pids_.at(1), hold ? SIGSTOP : SIGCONT); }

  static std::string Prop(const std::string& display, const std::string& window, const std::string& name) {
    const std::string text = CommandOutput("xprop -display " + display + " " + window + " " + name + " 2>/dev/null");
    return text.find("not found") != std::string::npos || text.find("no such atom") != std::string::npos ? "" : text;
  }
  std::string Prop(unsigned long window, const std::string& name) const { return Prop(display_, Id(window), name); }
  static std::string Id(unsigned long window) { return "-id " + std::to_string(window); }

  // The numbers of a property (cardinals, window ids), in order.
  std::vector<unsigned long> Numbers(const std::string& window, const std::string& name) const {
    std::vector<unsigned long> out;
    std::string text = Prop(display_, window, name);
    const size_t eq = text.find_first_of("=:");
    if (eq == std::string::npos) return out;
    text = text.substr(eq + 1);
    for (char& c : text)
      if (c == ',' || c == '#') c = ' ';
    std::istringstream in(text);
    std::string word;
    while (in >> word)
      if (word.find_first_not_of("0123456789abcdefx") == std::string::npos) out.push_back(std::stoul(word, nullptr, 0));
    return out;
  }
  Rect WorkArea() const {
    const std::vector<unsigned long> n = Numbers("-root", "_NET_WORKAREA");
    return n.size() >= 4 ? Rect{int(n[0]), int(n[1]), int(n[2]), int(n[3])} : Rect{};
  }
  unsigned long Active() const {
    const std::vector<unsigned long> n = Numbers("-root", "_NET_ACTIVE_WINDOW");
    return n.empty() ? 0 : n[0];
  }
  // The managed windows, bottom to top.
  std::vector<unsigned long> Stacking() const { return Numbers("-root", "_NET_CLIENT_LIST_STACKING"); }
  // The window on top of the others (the panel aside).
  unsigned long Top() const {
    const std::vector<unsigned long> all = Stacking();
    for (auto w = all.rbegin(); w != all.rend(); ++w)
      if (Prop(*w, "_NET_WM_WINDOW_TYPE").find("_DOCK") == std::string::npos) return *w;
    return 0;
  }
  // A text as xprop quotes it (appended, not prepended, which GCC's -Wrestrict misreads once inlined).
  static std::string Quoted(const std::string& text) { return std::string("\"").append(text).append("\""); }
  // The managed windows titled as the game is.
  std::vector<unsigned long> Titled(const std::string& title) const {
    std::vector<unsigned long> out;
    for (unsigned long w : Stacking())
      if (Prop(w, "_NET_WM_NAME").find(Quoted(title)) != std::string::npos) out.push_back(w);
    return out;
  }
  // The sizes of a window's icons (_NET_WM_ICON), as "w x h" in order. (The window manager gives a
  // window without one a 48 x 48 icon of its own.)
  std::vector<std::string> IconSizes(unsigned long w) const {
    std::vector<std::string> out;
    const std::string text = Prop(w, "_NET_WM_ICON");
    for (size_t at = text.find("Icon ("); at != std::string::npos; at = text.find("Icon (", at + 1))
      out.push_back(text.substr(at + 6, text.find(')', at) - at - 6));
    return out;
  }
  bool OfTheGame(unsigned long w) const {
    return Prop(w, "WM_CLASS").find(Quoted(kAppId)) != std::string::npos;
  }
  bool Dialog(unsigned long w) const { return Prop(w, "_NET_WM_WINDOW_TYPE").find("_DIALOG") != std::string::npos; }
  bool Viewable(unsigned long w) const {
    return CommandOutput("xwininfo -display " + display_ + " " + Id(w) + " 2>/dev/null").find("IsViewable") != std::string::npos;
  }
  // The game's own (not a box) viewable window; 0 while there is none.
  unsigned long GameWindow() const {
    for (unsigned long w : Titled("Tessaroon"))
      if (OfTheGame(w) && !Dialog(w) && Viewable(w)) return w;
    return 0;
  }
  // The client area on the screen, and the same with the window manager's frame around it.
  Rect Client(unsigned long w) const {
    const std::string text = CommandOutput("xwininfo -display " + display_ + " " + Id(w) + " 2>/dev/null");
    auto value = [&](const char* label) {
      const size_t at = text.find(label);
      return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + std::strlen(label));
    };
    return Rect{value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:")};
  }
  Rect Framed(unsigned long w) const {
    const Rect c = Client(w);
    const std::vector<unsigned long> e = Numbers(Id(w), "_NET_FRAME_EXTENTS");   // left, right, top, bottom
    if (e.size() < 4) return Rect{};
    return Rect{c.x - int(e[0]), c.y - int(e[2]), c.w + int(e[0] + e[1]), c.h + int(e[2] + e[3])};
  }
  // Ctrl+M on the game full screen in its window `full`: the game's window that is then minimised
  // (the start-up window); 0 when none is within 30 s.
  unsigned long MinimisedToAWindow(unsigned long full) const {
    Key("key ctrl+m");
    unsigned long windowed = 0;
    const bool minimised = PollUntil([&] {
      for (unsigned long c : Titled("Tessaroon"))
        if (c != full && OfTheGame(c)) windowed = c;
      return windowed != 0 && Prop(windowed, "WM_STATE").find("Iconic") != std::string::npos;
    }, std::chrono::seconds(30));
    return minimised ? windowed : 0;
  }
  // Restores a minimised window as the panel does; true once it is shown and its frame has slid
  // back into the work area (the window manager's animation).
  bool Restore(unsigned long w) const {
    Key("windowactivate " + std::to_string(w));
    return PollUntil([&] {
      const Rect area = WorkArea(), frame = Framed(w);
      return Viewable(w) && frame.y >= area.y && frame.y + frame.h <= area.y + area.h;
    }, std::chrono::seconds(10));
  }
  // The window's pixels as the X server holds them, rows of 3 bytes a pixel; empty when unread.
  std::string Capture(unsigned long w) const {
    return CommandOutput("import -display " + display_ + " -window " + std::to_string(w) +
                         " -depth 8 rgb:- 2>/dev/null");
  }
  void Key(const std::string& keys) const {
    const std::string command = "DISPLAY=" + display_ + " xdotool " + keys + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

 private:
  std::string home_;
  std::string display_;
  std::string why_;
  bool present_ = false;
  std::vector<pid_t> pids_;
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
  void SetUp() override { root_ = harness::MakeTempDir("tsr-deskgame"); }
  void TearDown() override {
    for (pid_t p : started_) {
      kill(-p, SIGKILL);
      waitpid(p, nullptr, WNOHANG);
    }
    harness::RemoveTree(root_);
  }
  static std::string Exe() { return std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Tessaroon"; }
  fs::path Settings(const std::string& user) const { return fs::path(root_) / user / "Brevolt/Tessaroon"; }
  // The game (the program given) on the desktop with the settings of `user` (a folder of its own),
  // or with the data and home folders given.
  pid_t Game(const Desktop& d, const std::string& user, const fs::path& errFile, const std::string& exe = Exe(),
             const std::string& home = "") {
    const std::string data = home.empty() ? root_ + "/" + user : user;
    const pid_t p = Start({exe}, {"DISPLAY=" + d.display(), "XDG_DATA_HOME=" + data,
                                  "HOME=" + (home.empty() ? root_ + "/home" : home), "SDL_AUDIODRIVER=dummy",
                                  "ALSOFT_DRIVERS=null"},
                          errFile);
    started_.push_back(p);
    return p;
  }
  // The program and its data as an install lays them out (no bundle's folder to fall back on), in a
  // folder of the test's root.
  fs::path Install(const std::string& folder = "prefix") const {
    const fs::path prefix = fs::path(root_) / folder, exe = prefix / "bin/tessaroon";
    fs::create_directories(exe.parent_path());
    fs::create_directories(prefix / "share/tessaroon");
    fs::copy_file(Exe(), exe);
    fs::copy_file(fs::path(Exe()).parent_path() / "Resources/game.dat", prefix / "share/tessaroon/game.dat");
    return exe;
  }
  // Asks the game to end (it saves as it ends); its status.
  int End(pid_t p) {
    kill(p, SIGTERM);
    return Finish(p, std::chrono::seconds(30));
  }
  std::string root_;
  std::vector<pid_t> started_;
};

// The frame inside the work area, centred in it (to a pixel), the client area 4:3 (w = 4h/3 made
// even) and as high as the start-up rule allows or as the work area leaves.
void ExpectFitsTheWorkArea(const Desktop& d, unsigned long w, int desktopH, const std::string& when) {
  const Rect area = d.WorkArea(), frame = d.Framed(w), client = d.Client(w);
  SCOPED_TRACE(when + ": client " + std::to_string(client.w) + "x" + std::to_string(client.h) + "+" +
               std::to_string(client.x) + "+" + std::to_string(client.y) + ", frame " + std::to_string(frame.w) + "x" +
               std::to_string(frame.h) + "+" + std::to_string(frame.x) + "+" + std::to_string(frame.y));
  ASSERT_GT(frame.h, client.h);   // framed by the window manager
  EXPECT_GE(frame.x, area.x);
  EXPECT_GE(frame.y, area.y);
  EXPECT_LE(frame.x + frame.w, area.x + area.w);
  EXPECT_LE(frame.y + frame.h, area.y + area.h);
  EXPECT_LE(std::abs((frame.x - area.x) - (area.x + area.w - frame.x - frame.w)), 1);
  EXPECT_LE(std::abs((frame.y - area.y) - (area.y + area.h - frame.y - frame.h)), 1);
  EXPECT_EQ(client.w, (4 * client.h / 3) & ~1);
  const int rule = int(double(desktopH) * double(0.94f));
  EXPECT_EQ(client.h, std::min(rule, area.h - (frame.h - client.h)));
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
  d.Key("windowminimize " + std::to_string(win));
  ASSERT_TRUE(PollUntil([&] { return d.Prop(win, "WM_STATE").find("Iconic") != std::string::npos; },
                        std::chrono::seconds(10)));
  const int status = Finish(Game(d, "player", err2), std::chrono::seconds(20));
  EXPECT_EQ(status, 255) << ReadText(err2);
  const std::string line = ReadText(err2);
  EXPECT_EQ(line, "Tessaroon: The game is already running with the settings in " + Settings("player").string() +
                      "/. Close it before starting the game again.\n");
  EXPECT_TRUE(PollUntil([&] { return d.Active() == win && d.Viewable(win); }, std::chrono::seconds(5)));
  EXPECT_EQ(d.Top(), win);
  EXPECT_EQ(d.Titled("Tessaroon"), std::vector<unsigned long>{win});

  // A window manager that does not answer: the running window is not brought forward, so the
  // second copy says so in its box (shown once the window manager goes on), and ends only then.
  d.Key("windowminimize " + std::to_string(win));
  ASSERT_TRUE(PollUntil([&] { return d.Prop(win, "WM_STATE").find("Iconic") != std::string::npos; },
                        std::chrono::seconds(10)));
  d.HoldManager(true);
  const pid_t third = Game(d, "player", err2);
  const bool boxStarted =
      PollUntil([&] { return (ReadText(err2) == line && BoxProcessOf(third)) || Ended(third); },
                std::chrono::seconds(30)) && !Ended(third);
  d.HoldManager(false);
  EXPECT_TRUE(boxStarted) << "status " << Finish(third, std::chrono::seconds(1)) << ": " << ReadText(err2);
  if (boxStarted) {
    unsigned long box = 0;
    EXPECT_TRUE(PollUntil([&] {
      for (unsigned long w : d.Titled("Tessaroon"))
        if (w != win && d.Dialog(w) && d.Viewable(w)) box = w;
      return box != 0 && d.OfTheGame(box) && d.Active() == box;
    }, std::chrono::seconds(20)));
    kill(third, SIGTERM);
    EXPECT_EQ(Finish(third, std::chrono::seconds(10)), 255) << ReadText(err2);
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
    bool drawnBySecondCopy = false;
    if (!drawer.empty()) {
      for (long p = long(drawer[0]); p > 1 && !drawnBySecondCopy;) {
        const std::string stat = ReadText("/proc/" + std::to_string(p) + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) break;
        p = std::atol(stat.c_str() + close + 4);
        drawnBySecondCopy = p == second;
      }
    }
    const std::vector<unsigned long> titled = d.Titled("Tessaroon");
    int ofTheGame = 0;
    for (unsigned long w : titled) ofTheGame += d.OfTheGame(w);
    kill(second, SIGTERM);
    EXPECT_EQ(Finish(second, std::chrono::seconds(10)), 255) << ReadText(err2);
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
