// The desktop the start-up tests run the real program on: a private X server with a window manager
// (openbox) and a panel (tint2) on the tests' own settings, the tools that read it (xprop, xwininfo,
// xdotool), and a fixture that starts the game there.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <thread>

#include "test_boot_support.h"

namespace boottest {

inline const char* const kAppId = "com.brevolt.Tessaroon";

inline bool PollUntil(const std::function<bool()>& condition, std::chrono::seconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Starts a program in a process group of its own with the environment given (and PATH, and the
// sanitizers' options under the sanitized run), its stderr to errFile; its pid.
inline pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& errFile) {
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
inline int Finish(pid_t pid, std::chrono::seconds patience) {
  int status = 0;
  const bool ended = PollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, patience);
  if (!ended) {
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
inline constexpr char kThemerc[] = R"(border.width: 5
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
inline constexpr char kTint2rc[] = R"(rounded = 0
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
inline std::string OpenboxRc(Framing framing) {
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
  // Minimises a window as the panel does; true once the window manager is done with it: minimised,
  // no longer shown, and the focus gone from it (it marks the window minimised before it moves the
  // focus, so a copy started in between would find the window still in front).
  bool Minimise(unsigned long w) const {
    Key("windowminimize " + std::to_string(w));
    return PollUntil([&] {
      return Prop(w, "WM_STATE").find("Iconic") != std::string::npos && !Viewable(w) && Active() != w;
    }, std::chrono::seconds(10));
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

}  // namespace boottest
