// The game on an X session as a bare server, a kiosk or xinit give it: no session bus named, the
// D-Bus X11 helper perhaps installed, a server that ends with its last client. Every start gets its
// window and leaves nothing running behind it; the game's helper processes carry their names; the
// stops before the window say one thing once; a start made while a copy quits opens the game.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

#include "test_boot_starters.h"

using namespace boottest;

namespace {

// A file of /proc read at once; "" when the process has gone meanwhile.
std::string ProcText(pid_t pid, const char* name) {
  std::string text;
  const int fd = open(("/proc/" + std::to_string(pid) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(fd);
  return text;
}

// A process's command name as ps, top and pgrep read it.
std::string CommandName(pid_t pid) {
  std::string comm = ProcText(pid, "comm");
  if (!comm.empty() && comm.back() == '\n') comm.pop_back();
  return comm;
}

fs::path ProgramOf(pid_t pid) {
  std::error_code ec;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
}

// Whether a process is there and has not ended.
bool Alive(pid_t pid) {
  const std::string stat = ProcText(pid, "stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

std::vector<pid_t> AllProcesses() {
  std::vector<pid_t> out;
  std::error_code ec;
  for (fs::directory_iterator e("/proc", ec), end; !ec && e != end; e.increment(ec)) {
    const std::string name = e->path().filename().string();
    if (name.find_first_not_of("0123456789") == std::string::npos) out.push_back(pid_t(std::stol(name)));
  }
  return out;
}

// The running processes whose environment holds the mark: all that a start made and what they
// started in turn (a helper that leaves its parent keeps the environment it was given).
std::vector<pid_t> Marked(const std::string& mark) {
  std::vector<pid_t> out;
  const std::string entry = std::string("TSR_START_MARK=") + mark;
  for (pid_t p : AllProcesses()) {
    const std::string env = ProcText(p, "environ");
    for (size_t at = 0; at < env.size(); at = env.find('\0', at) + 1) {
      if (env.compare(at, entry.size() + 1, entry + '\0') == 0 && Alive(p)) out.push_back(p);
      if (env.find('\0', at) == std::string::npos) break;
    }
  }
  return out;
}

// The process ids of the children of pid.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> out;
  for (pid_t p : AllProcesses()) {
    const std::string stat = ProcText(p, "stat");
    const size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 4 < stat.size() && std::atol(stat.c_str() + close + 4) == pid)
      out.push_back(p);
  }
  return out;
}

// The X server of a display, from its lock file; -1 when none is named.
pid_t ServerOf(const std::string& display) {
  const std::string text = ReadText("/tmp/.X" + display.substr(1) + "-lock");
  const long pid = std::atol(text.c_str());
  return pid > 0 ? pid_t(pid) : -1;
}

// Every processor this process may use kept busy while it lives, as other work on a loaded machine
// keeps them: the game, its server and its helpers get a share.
class BusyProcessors {
 public:
  BusyProcessors() {
    cpu_set_t set;
    const int n = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    for (int k = 0; k < n; ++k)
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyProcessors() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

class Session : public ::testing::Test {
 protected:
  void SetUp() override { root_ = harness::MakeTempDir("tsr-session"); }
  void TearDown() override { harness::RemoveTree(root_); }
  fs::path Root() const { return root_; }
  static std::string Exe() { return std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Tessaroon"; }
  // The environment of a session without a session bus: only what is given here (no
  // DBUS_SESSION_BUS_ADDRESS, no XDG_RUNTIME_DIR), the settings below the test's root.
  std::vector<std::string> SessionEnv(const std::string& display, const fs::path& home, const std::string& user) const {
    return {"DISPLAY=" + display, "HOME=" + home.string(), "XDG_DATA_HOME=" + (Root() / user).string(),
            "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"};
  }
  std::string root_;
};

constexpr Launch kAlone{{}, false, false, true, true};

std::string EnvPath() {
  const char* path = std::getenv("PATH");
  return path ? path : "/usr/bin:/bin";
}

// Starts on a server that ends as its last client leaves, with no session bus named and every
// processor kept busy: half with no home folder (where the bus helper cannot set up a bus and
// fails slowly), half with a home the game may write (where it would set one up that outlives the
// game). Every start opens its window and no process but the game's own program runs on its
// behalf meanwhile; once the game has ended nothing it started runs on, nothing is written into
// its home, and the server ends within a second.
TEST_F(Session, EveryStartWithoutASessionBusOpensAndLeavesNothingRunning) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb here";
  const BusyProcessors busy;
  constexpr int kStarts = 20;
  for (int k = 0; k < kStarts; ++k) {
    const bool homeThere = k % 2 == 1;
    SCOPED_TRACE("start " + std::to_string(k) + (homeThere ? ", a home of its own" : ", no home folder"));
    const PrivateXServer x(1024, 768, true, true);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const pid_t server = ServerOf(x.display());
    const fs::path home = Root() / ("home" + std::to_string(k));
    if (homeThere) fs::create_directories(home);
    const std::string mark = std::to_string(getpid()) + "-" + std::to_string(k);
    std::vector<std::string> env = SessionEnv(x.display(), home, "user" + std::to_string(k));
    env.push_back("TSR_START_MARK=" + mark);
    const fs::path errFile = Root() / ("err" + std::to_string(k)), outFile = Root() / ("out" + std::to_string(k));
    const pid_t pid = StartProgram(Exe(), env, errFile, outFile, kAlone);
    const fs::path game = fs::path(Exe());
    std::set<std::string> helpers;   // what ran on the game's behalf that is not the game's program
    const auto watch = [&] {
      for (pid_t p : Marked(mark))
        if (ProgramOf(p) != fs::canonical(game)) helpers.insert(CommandName(p));
    };
    const bool opened = PollUntil([&] {
      watch();
      return !ReadText(outFile).empty() || !Alive(pid);
    }, std::chrono::seconds(60)) && Alive(pid);
    watch();
    kill(pid, SIGTERM);
    const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(30));
    EXPECT_TRUE(opened) << "the window never opened: " << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    std::string seen;
    for (const std::string& h : helpers) seen += " " + h;
    EXPECT_TRUE(helpers.empty()) << "ran on the game's behalf:" << seen;
    const bool noneLeft = PollUntil([&] { return Marked(mark).empty(); }, std::chrono::seconds(2));
    const bool serverEnded = PollUntil([&] { return !Alive(server); }, std::chrono::seconds(1));
    std::string left;
    for (pid_t p : Marked(mark)) {
      left += " " + CommandName(p);
      kill(p, SIGKILL);
    }
    EXPECT_TRUE(noneLeft) << "still running after the game:" << left;
    EXPECT_TRUE(serverEnded) << "the server outlived its last client";
    if (homeThere) {
      EXPECT_TRUE(fs::is_empty(home)) << "written into the home";
    }
  }
}

// The game's helper processes are its own program started afresh; the process list (ps -e, top,
// pgrep) names each by what it is: the box process (here the "already running" box of a second
// copy, the test holding the settings' lock) and the renderer probe (held on a server that stops
// answering once it has started, so that it is looked at while it runs).
TEST_F(Session, TheGamesHelperProcessesCarryTheirNames) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  const fs::path game = fs::canonical(Exe());
  const auto helperOf = [&](pid_t pid) {
    for (pid_t p : ChildrenOf(pid))
      if (ProgramOf(p) == game) return p;
    return pid_t(-1);
  };
  {
    SCOPED_TRACE("the box process");
    const fs::path folder = Root() / "first/Brevolt/Tessaroon";
    fs::create_directories(folder);
    const int lock = open((folder / "game.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    const fs::path errFile = Root() / "box.err";
    const pid_t pid = StartProgram(Exe(), SessionEnv(x.display(), Root() / "home", "first"), errFile, {}, kAlone);
    const bool shown = PollUntil([&] { return x.HasWindow("Tessaroon") || !Alive(pid); }, std::chrono::seconds(30));
    const pid_t box = helperOf(pid);
    const std::string name = box > 0 ? CommandName(box) : "", argument = box > 0 ? ProcText(box, "cmdline") : "";
    kill(pid, SIGTERM);
    const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(20));
    close(lock);
    EXPECT_TRUE(shown) << o.err;
    EXPECT_EQ(name, "Tessaroon-box");
    EXPECT_EQ(argument, std::string("Tessaroon-box", sizeof "Tessaroon-box"));
  }
  {
    SCOPED_TRACE("the renderer probe");
    PrivateXServer y;
    ASSERT_FALSE(y.display().empty());
    const fs::path errFile = Root() / "probe.err";
    const pid_t pid = StartProgram(Exe(), SessionEnv(y.display(), Root() / "home", "second"), errFile, {}, kAlone);
    // Watched closely: the probe's questions to the display take far longer than its start.
    pid_t probe = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((probe = helperOf(pid)) < 0 && Alive(pid) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    y.Pause(true);
    std::string name;
    const bool named = probe > 0 && PollUntil([&] {
      name = CommandName(probe);
      return name == "Tessaroon-probe" || !Alive(probe);
    }, std::chrono::seconds(10));
    const std::string argument = probe > 0 ? ProcText(probe, "cmdline") : "";
    kill(pid, SIGKILL);
    FinishProgram(pid, errFile, std::chrono::seconds(10));
    y.Pause(false);
    EXPECT_GT(probe, 0) << "the renderer probe was never seen: " << ReadText(errFile);
    EXPECT_TRUE(named) << name;
    EXPECT_EQ(name, "Tessaroon-probe");
    EXPECT_EQ(argument, std::string("Tessaroon-probe", sizeof "Tessaroon-probe"));
  }
}

// The stops, each said on one stderr line and nothing else, with the status the README gives them,
// writing nothing into the home before anything of the game runs (run as the ordinary user nobody
// when the tests run as root): the damaged-archive stop where DISPLAY names no server (no box can
// show, and no other program is tried for one); the same stop when its box's display goes away, at
// start-up and in play (the archive emptied under the title, met as the trophy room loads): its
// status stays the stop's; and SDL_VIDEODRIVER naming no driver on a display that answers (the
// variable is the reason, not the display).
TEST_F(Session, EachStopSaysOneThingOnce) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb here";
  ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X199")) << "a server answers at :199 here";
  // Two installs open to every user: one whose data archive is damaged, one whose archive is whole.
  const auto install = [&](const fs::path& prefix, bool damaged) {
    const fs::path exe = prefix / "bin/tessaroon", data = prefix / "share/tessaroon/game.dat";
    fs::create_directories(exe.parent_path());
    fs::create_directories(data.parent_path());
    fs::copy_file(Exe(), exe);
    if (damaged)
      WriteText(data, std::string(4096, 'x'));
    else
      fs::copy_file(fs::path(Exe()).parent_path() / "Resources/game.dat", data);
    for (const fs::path& p : {prefix, prefix / "bin", prefix / "share", data.parent_path()}) chmod(p.c_str(), 0755);
    chmod(data.c_str(), 0666);
    return std::pair{exe, data};
  };
  const auto [damagedExe, damagedData] = install(Root() / "damaged", true);
  const auto [wholeExe, wholeData] = install(Root() / "whole", false);
  const fs::path home = Root() / "home", data = Root() / "data";
  for (const fs::path& p : {Root(), home, data}) {
    fs::create_directories(p);
    chmod(p.c_str(), 0755);
    if (getuid() == 0 && p != Root()) {
      ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0);
    }
  }
  // A desktop's box program, which the display library tries where no box of its own shows: as the
  // real one does where the display is not there, it writes into the home and says so on stderr.
  const fs::path tools = Root() / "tools";
  WriteText(tools / "zenity", "#!/bin/sh\nmkdir -p \"$HOME/.cache\"\necho \"(zenity:$$): Gtk-WARNING **: cannot open "
                              "display: $DISPLAY\" >&2\nexit 1\n");
  chmod(tools.c_str(), 0755);
  chmod((tools / "zenity").c_str(), 0755);
  const auto damagedLine = [](const fs::path& file) {
    return "Tessaroon: The game data file " + file.string() +
           " cannot be read: it is damaged or does not belong to this version of the game. Please reinstall the "
           "game.\n";
  };
  enum class Then { Nothing, ServerEnds, ServerEndsInPlay };
  struct Case {
    const char* what;
    fs::path program;
    std::string display;   // "": a server of the row's own
    std::string driver;    // SDL_VIDEODRIVER, "": none
    Then then;
    std::string err;       // stderr whole, or its one line's beginning where it ends with "..."
  };
  const Case cases[] = {
      {"a damaged archive, DISPLAY naming no server", damagedExe, ":199", "", Then::Nothing, damagedLine(damagedData)},
      {"a damaged archive, the display gone while its box shows", damagedExe, "", "", Then::ServerEnds,
       damagedLine(damagedData)},
      {"the archive damaged in play, the display gone while its box shows", wholeExe, "", "", Then::ServerEndsInPlay,
       damagedLine(wholeData)},
      {"SDL_VIDEODRIVER naming no driver", Exe(), "", "bogus", Then::Nothing,
       "Tessaroon: The game's window could not be opened: SDL_VIDEODRIVER=bogus names no video driver of the "
       "display library..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(home)) fs::remove_all(e.path());
    PrivateXServer x(1024, 768, true, false);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    std::vector<std::string> env = {"DISPLAY=" + (c.display.empty() ? x.display() : c.display), "HOME=" + home.string(),
                                    "XDG_DATA_HOME=" + data.string(), "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                                    "PATH=" + tools.string() + ":" + EnvPath()};
    if (!c.driver.empty()) env.push_back("SDL_VIDEODRIVER=" + c.driver);
    const fs::path errFile = Root() / "err.txt";
    Launch how = kAlone;
    how.asNobody = true;
    const pid_t pid = StartProgram(c.program, env, errFile, {}, how);
    // The box: a window of the game's title beside the game's own, where that is open.
    const auto boxShows = [&](int windows) {
      const std::string tree = CommandOutput("xwininfo -root -tree -display " + x.display() + " 2>/dev/null");
      int titled = 0;
      for (size_t at = tree.find("\"Tessaroon\""); at != std::string::npos; at = tree.find("\"Tessaroon\"", at + 1))
        ++titled;
      return titled >= windows;
    };
    bool reached = true;
    if (c.then == Then::ServerEndsInPlay) {
      reached = PollUntil([&] { return TitleShows(x.display()) || !Alive(pid); }, std::chrono::seconds(60)) && Alive(pid);
      WriteText(c.program.parent_path().parent_path() / "share/tessaroon/game.dat", "");
      const std::string click = "DISPLAY=" + x.display() + " xdotool mousemove 510 590 click 1 >/dev/null 2>&1";
      EXPECT_EQ(std::system(click.c_str()), 0);   // Trophies
    }
    if (c.then != Then::Nothing) {
      const int windows = c.then == Then::ServerEndsInPlay ? 2 : 1;
      reached = reached && PollUntil([&] { return boxShows(windows) || !Alive(pid); }, std::chrono::seconds(30)) &&
                Alive(pid);
      x.End();
    }
    const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(30));
    EXPECT_TRUE(reached) << "the box never showed: " << o.err;
    EXPECT_EQ(o.status, 255) << o.err;
    if (c.err.size() > 3 && c.err.compare(c.err.size() - 3, 3, "...") == 0) {
      EXPECT_EQ(o.err.rfind(c.err.substr(0, c.err.size() - 3), 0), 0u) << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    } else {
      EXPECT_EQ(o.err, c.err);
    }
    if (c.then != Then::ServerEndsInPlay) {
      EXPECT_TRUE(fs::is_empty(home)) << "written into the home";
    }
  }
}

// A start made while the running copy quits (Quit picked on the title: its leaving fade, then its
// last save, with the settings' lock held throughout) waits for that copy to end and opens the game:
// its window, the title, no "already running".
TEST_F(Session, AStartMadeWhileTheGameQuitsOpensTheGame) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  if (access("/usr/bin/xdotool", X_OK) != 0 || access("/usr/bin/xwd", X_OK) != 0 || access("/usr/bin/convert", X_OK) != 0)
    GTEST_SKIP() << "no xdotool, xwd or convert here";
  const std::vector<std::string> env = SessionEnv(x.display(), Root() / "home", "user");
  const fs::path firstErr = Root() / "first.err", secondErr = Root() / "second.err", secondOut = Root() / "second.out";
  const pid_t first = StartProgram(Exe(), env, firstErr, {}, kAlone);
  const bool title = PollUntil([&] { return TitleShows(x.display()) || !Alive(first); }, std::chrono::seconds(60)) &&
                     Alive(first);
  ASSERT_TRUE(title) << ReadText(firstErr);
  // Quit, the menu's third entry; once its fade has begun, the second start.
  const std::string click = "DISPLAY=" + x.display() + " xdotool mousemove 494 452 click 1 >/dev/null 2>&1";
  EXPECT_EQ(std::system(click.c_str()), 0);
  const bool quitting = PollUntil([&] { return !TitleShows(x.display()) || !Alive(first); }, std::chrono::seconds(20));
  const pid_t second = StartProgram(Exe(), env, secondErr, secondOut, kAlone);
  const Outcome quit = FinishProgram(first, firstErr, std::chrono::seconds(60));
  const bool opened = PollUntil([&] { return !ReadText(secondOut).empty() || !Alive(second); }, std::chrono::seconds(60)) &&
                      Alive(second);
  const bool secondTitle = opened && PollUntil([&] { return TitleShows(x.display()); }, std::chrono::seconds(60));
  kill(second, SIGTERM);
  const Outcome o = FinishProgram(second, secondErr, std::chrono::seconds(30));
  EXPECT_TRUE(quitting) << "the quit never began";
  EXPECT_EQ(quit.status, 0) << quit.err;
  EXPECT_TRUE(opened) << "the second start opened no window: " << o.err;
  EXPECT_TRUE(secondTitle);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err.find("already running"), std::string::npos) << o.err;
}

}  // namespace
