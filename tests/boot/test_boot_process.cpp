// The real program started as a new user's machine would start it: with no display at all, with
// its data archive missing, and while another copy runs on the same settings folder. Each must end
// at once with a non-zero status and say why on stderr, writing no settings file. Also a settings
// folder that cannot be used (the game says so and runs on the fall-back), quit requests that
// come while a box is up or about to show (on a private X server, where boxes really show), a
// hang-up and a closed output, a display that goes away, and the game killed while a box or its
// renderer probe is up (nothing of either is left behind).
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <tuple>

#include "test_boot_starters.h"

using namespace boottest;

namespace {

// The lines of a text that hold every one of the parts.
std::vector<std::string> LinesWith(const std::string& text, const std::vector<std::string>& parts) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    bool all = true;
    for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
    if (all) out.push_back(line);
    start = end + 1;
  }
  return out;
}

// A process's state letter, parent and nice value, as /proc tells them; state 0 when there is no
// such process.
struct ProcessFacts {
  char state = 0;
  long parent = 0;
  long nice = 0;
};

// A file of /proc, read at once; "" when the process has gone meanwhile (a stream would throw on
// the failed read).
std::string ReadProcFile(const fs::path& file) {
  std::string text;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[1024];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(fd);
  return n < 0 ? std::string() : text;
}

ProcessFacts FactsOf(const fs::path& procEntry) {
  ProcessFacts f;
  const std::string stat = ReadProcFile(procEntry / "stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 4 >= stat.size()) return f;
  f.state = stat[close + 2];
  f.parent = std::strtol(stat.c_str() + close + 4, nullptr, 10);
  // The nice value is the 16th field after the state.
  const char* at = stat.c_str() + close + 2;
  for (int field = 0; field < 16 && at; ++field) {
    at = std::strchr(at, ' ');
    if (at) ++at;
  }
  if (at) f.nice = std::strtol(at, nullptr, 10);
  return f;
}

// The arguments a process was started with; empty when it has gone.
std::vector<std::string> ArgumentsOf(pid_t pid) {
  const std::string text = ReadProcFile(fs::path("/proc") / std::to_string(pid) / "cmdline");
  std::vector<std::string> args;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\0', at), text.size());
    args.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return args;
}

// Calls fn with the id and facts of every process.
void ForEachProcess(const std::function<void(pid_t, const ProcessFacts&)>& fn) {
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const ProcessFacts f = FactsOf(e.path());
    if (f.state) fn(pid_t(std::stol(name)), f);
  }
}

// The child processes of pid that have ended but were never collected.
int ZombieChildren(pid_t pid) {
  int zombies = 0;
  ForEachProcess([&](pid_t, const ProcessFacts& f) { zombies += f.parent == pid && f.state == 'Z'; });
  return zombies;
}

// The processes started below pid (its children, theirs, ...) that have not ended.
std::vector<pid_t> Descendants(pid_t pid) {
  std::vector<std::pair<pid_t, long>> all;
  ForEachProcess([&](pid_t p, const ProcessFacts& f) {
    if (f.state != 'Z') all.push_back({p, f.parent});
  });
  std::vector<pid_t> out{pid};
  for (size_t i = 0; i < out.size(); ++i)
    for (const auto& [p, parent] : all)
      if (parent == out[i]) out.push_back(p);
  out.erase(out.begin());
  return out;
}

// Whether a process runs (is there and has not ended).
bool Running(pid_t pid) {
  const char state = FactsOf(fs::path("/proc") / std::to_string(pid)).state;
  return state != 0 && state != 'Z';
}

class ProgramProcess : public ::testing::Test {
 protected:
  void SetUp() override { root_ = harness::MakeTempDir("tsr-proc"); }
  void TearDown() override { harness::RemoveTree(root_); }
  fs::path Root() const { return root_; }
  std::vector<std::string> UserEnv() const {
    return {"XDG_DATA_HOME=" + root_ + "/user", "HOME=" + root_ + "/home", "SDL_AUDIODRIVER=dummy",
            "ALSOFT_DRIVERS=null"};
  }
  fs::path SettingsFolder() const { return Root() / "user/Brevolt/Tessaroon"; }
  static std::string Exe() { return std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Tessaroon"; }
  // The program installed as the package installs it: <prefix>/bin/tessaroon and its data archive in
  // <prefix>/share/tessaroon, every folder from the test's root down open to all users. The program.
  fs::path Install(const fs::path& prefix) const {
    const fs::path exe = prefix / "bin/tessaroon", data = prefix / "share/tessaroon/game.dat";
    fs::create_directories(exe.parent_path());
    fs::create_directories(data.parent_path());
    const auto place = [](const fs::path& from, const fs::path& to) {
      std::error_code ec;
      fs::create_hard_link(from, to, ec);
      if (ec) fs::copy_file(from, to);
    };
    place(Exe(), exe);
    place(fs::path(Exe()).parent_path() / "Resources/game.dat", data);
    for (fs::path p = data.parent_path(); p != Root().parent_path(); p = p.parent_path()) chmod(p.c_str(), 0755);
    return exe;
  }
  // The files below a folder, relative to it, in order.
  static std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (!e.is_directory()) names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Holds the settings folder's lock, as a first copy running on it does; -1 on failure.
  int HoldLock() const {
    fs::create_directories(SettingsFolder());
    const int fd = open((SettingsFolder() / "game.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }
  // A second copy of the game started on the folder this test holds locked, with its "already
  // running" box on x (boxShown: the box came within 20 s).
  struct SecondCopy {
    int lockFd = -1;
    pid_t pid = -1;
    fs::path errFile;
    bool boxShown = false;
  };
  SecondCopy StartSecondCopy(const PrivateXServer& x) const {
    SecondCopy c;
    c.lockFd = HoldLock();
    if (c.lockFd < 0) return c;
    std::vector<std::string> env = UserEnv();
    env.push_back("DISPLAY=" + x.display());
    c.errFile = Root() / "err.txt";
    c.pid = StartProgram(Exe(), env, c.errFile);
    c.boxShown = WaitFor([&] { return x.HasWindow("Tessaroon"); }, std::chrono::seconds(20));
    return c;
  }
  std::string root_;
};

// One line in plain English that says what failed and why, and nothing else (the Wayland library's
// own line where no runtime folder is set neither); the stop's own short text (not English, without
// the game's name) is not written. Where DISPLAY names the display, the reason is X's.
TEST_F(ProgramProcess, NoDisplayEndsWithOneEnglishLineOnStderr) {
  const std::string exe = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Tessaroon";
  ASSERT_TRUE(fs::exists(exe));
  struct Case { const char* what; std::vector<std::string> env; const char* why; };
  const Case cases[] = {
      {"no display named", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"no display named, no runtime folder", {"XDG_RUNTIME_DIR="}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"a display that is not there", {"DISPLAY=:9997"}, "no desktop could be reached at DISPLAY=:9997 (the display library says: "},
      {"a display that is not there, no runtime folder", {"DISPLAY=:9997", "XDG_RUNTIME_DIR="},
       "no desktop could be reached at DISPLAY=:9997 (the display library says: x11 not available)"},
      {"a Wayland display, no runtime folder", {"WAYLAND_DISPLAY=wayland-9997", "XDG_RUNTIME_DIR="},
       "no desktop could be reached at WAYLAND_DISPLAY=wayland-9997 (the display library says: XDG_RUNTIME_DIR is not "
       "set to a folder, so no Wayland display can be reached)"},
      {"a display named with control bytes", {"DISPLAY=:9997\x1b]0;owned\x07"},
       "no desktop could be reached at DISPLAY=:9997\\x1b]0;owned\\x07 (the display library says: "},
  };
  // Neither the settings folder nor its lock is made, and a folder already there is left as it is.
  for (const bool folderThere : {false, true}) {
    fs::remove_all(Root() / "user");
    if (folderThere) fs::create_directories(SettingsFolder());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (folderThere ? ", the settings folder there" : ""));
      std::vector<std::string> env = UserEnv();
      env.insert(env.end(), c.env.begin(), c.env.end());
      const Outcome o = RunProgram(exe, env, Root() / "err.txt");
      EXPECT_EQ(o.status, 255) << o.err;
      EXPECT_EQ(o.err.rfind(std::string("Tessaroon: The game's window could not be opened: ") + c.why, 0), 0u) << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
      if (!c.env.empty() && c.env[0].rfind("DISPLAY=", 0) == 0) {
        EXPECT_EQ(o.err.find("ayland"), std::string::npos) << o.err;
      }
      EXPECT_EQ(o.err.find("Modo grafico"), std::string::npos) << o.err;
      EXPECT_EQ(o.err.find_first_of("\x07\x1b"), std::string::npos) << o.err;
      if (folderThere)
        EXPECT_TRUE(fs::is_empty(SettingsFolder()));
      else
        EXPECT_FALSE(fs::exists(Root() / "user"));
    }
  }
}

// The data archive missing, or where the player may not read it (the installed data folder at mode
// 700 and the game run by an ordinary user): the stop names the file, and tells an archive that
// cannot be read from one that is not there.
TEST_F(ProgramProcess, AMissingOrUnreadableArchiveIsNamedOnStderr) {
  const bool root = getuid() == 0;
  const fs::path bundle = Root() / "app/Tessaroon.app/Contents";
  const fs::path prefix = Root() / "prefix", data = prefix / "share/tessaroon";
  struct Case { const char* what; std::function<fs::path()> lay; std::string says, never; };
  const Case cases[] = {
      {"no archive in the bundle",
       [&] {
         fs::create_directories(bundle);
         fs::copy_file(Exe(), bundle / "Tessaroon");
         return bundle / "Tessaroon";
       },
       "The game data file is missing. It belongs at " + (bundle / "Resources/game.dat").string() + ".",
       "cannot be read"},
      {"the installed data folder closed to the player",
       [&] {
         const fs::path exe = Install(prefix);
         chmod(data.c_str(), root ? 0700 : 0);   // root's own folder, the game run as nobody
         return exe;
       },
       "The game data file " + (data / "game.dat").string() + " cannot be read (Permission denied): this user may "
       "not enter the folder " + data.string() + ". Please reinstall the game, or ask the system's administrator "
       "to make it readable.",
       "missing"},
  };
  chmod(Root().c_str(), 0755);
  fs::create_directories(SettingsFolder());
  if (root) {
    ASSERT_EQ(chown(SettingsFolder().c_str(), kNobody, kNobody), 0);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path exe = c.lay();
    std::vector<std::string> env = UserEnv();
    env.push_back("SDL_VIDEODRIVER=offscreen");
    const Outcome o = FinishProgram(StartProgram(exe.string(), env, Root() / "err.txt", {}, Launch{{}, false, true}),
                                    Root() / "err.txt");
    EXPECT_EQ(o.status, 255) << o.err;
    EXPECT_EQ(LinesWith(o.err, {c.says}).size(), 1u) << o.err;
    EXPECT_EQ(o.err.find(c.never), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("Invalid translation file!"), std::string::npos) << o.err;
    EXPECT_TRUE(fs::is_empty(SettingsFolder()));   // no settings file, no lock
  }
  chmod(data.c_str(), 0755);   // for the clean-up
}

// An install below a folder named like a bundle ("Games.app/Contents/...") is an install all the
// same: it reads its installed data and runs.
TEST_F(ProgramProcess, AnInstallBelowAFolderNamedLikeABundleReadsItsInstalledData) {
  const fs::path prefix = Root() / "Games.app/Contents/games";
  const fs::path exe = Install(prefix);
  std::vector<std::string> env = UserEnv();
  env.push_back("SDL_VIDEODRIVER=offscreen");
  const fs::path errFile = Root() / "err.txt", outFile = Root() / "out.txt";
  const pid_t pid = StartProgram(exe.string(), env, errFile, outFile);
  const std::string line = "zip::" + (prefix / "share/tessaroon/game.dat").string() + "//";
  const bool ran = WaitFor([&] { return ReadText(outFile).find(line) != std::string::npos || !Running(pid); },
                           std::chrono::seconds(30));
  kill(pid, SIGTERM);
  const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(20));
  EXPECT_TRUE(ran) << o.err;
  EXPECT_NE(ReadText(outFile).find(line), std::string::npos) << ReadText(outFile) << o.err;
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(FilesBelow(prefix), (std::vector<std::string>{"bin/tessaroon", "share/tessaroon/game.dat"}));
}

// The command line is answered before anything else is done: no window (no display is named, which
// would end any other start with 255), no settings folder, no lock. --help and --version answer on
// standard output with status 0 (the first of them given), or with 1 and one stderr line where the
// answer cannot be written; any other argument is named on one stderr line, its control bytes
// escaped, and the program ends with status 2.
TEST_F(ProgramProcess, TheCommandLineIsAnsweredBeforeAnythingIsDone) {
  enum class Out { File, Full, ClosedPipe };
  struct Case {
    std::vector<std::string> args;
    Out out;
    int status;
    std::vector<std::string> says;   // stdout begins with the first and holds every one
    std::string err;                 // stderr, whole
  };
  const std::vector<std::string> usage{"Usage: tessaroon [--help | --version]\n", "\n  --version ",
                                       "\nAny other argument is named on standard error and the game ends with "
                                       "status 2.\n", "\n  TESSAROON_RENDERER ", "\n  TESSAROON_DEBUG           1 ",
                                       "\n  XDG_DATA_HOME ", "\n  HOME ", "\n  DISPLAY, WAYLAND_DISPLAY "};
  const auto unknown = [](const std::string& what) {
    return "Tessaroon: unknown option '" + what + "'; see tessaroon --help\n";
  };
  const Case cases[] = {
      {{"--help"}, Out::File, 0, usage, ""},
      {{"--version"}, Out::File, 0, {"Tessaroon 1."}, ""},
      {{"--help", "--version"}, Out::File, 0, usage, ""},
      {{"--version", "--help"}, Out::File, 0, {"Tessaroon 1."}, ""},
      {{"-h"}, Out::File, 2, {}, unknown("-h")},
      {{"-V"}, Out::File, 2, {}, unknown("-V")},
      {{"--bogus"}, Out::File, 2, {}, unknown("--bogus")},
      {{"--help=1"}, Out::File, 2, {}, unknown("--help=1")},
      {{"--versio"}, Out::File, 2, {}, unknown("--versio")},
      {{"--message-box"}, Out::File, 2, {}, unknown("--message-box")},
      {{"--message-box", "warning", "question", "Any title", "Any text"}, Out::File, 2, {}, unknown("--message-box")},
      {{"--help", "-x"}, Out::File, 2, {}, unknown("-x")},
      {{"extra", "--help"}, Out::File, 2, {}, "Tessaroon: unexpected argument 'extra'; see tessaroon --help\n"},
      {{"--help", ""}, Out::File, 2, {}, "Tessaroon: unexpected argument ''; see tessaroon --help\n"},
      {{"--\x1b]0;owned\x07\xc2\x9b" "2J\xff\xc3\xa9"}, Out::File, 2, {},
       unknown("--\\x1b]0;owned\\x07\\xc2\\x9b" "2J\\xff\xc3\xa9")},
      {{"--help"}, Out::Full, 1, {}, "Tessaroon: the help could not be written to standard output (No space left on device)\n"},
      {{"--version"}, Out::Full, 1, {}, "Tessaroon: the version could not be written to standard output (No space left on device)\n"},
      {{"--help"}, Out::ClosedPipe, 1, {}, "Tessaroon: the help could not be written to standard output (Broken pipe)\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown + (c.out == Out::Full ? " >/dev/full" : c.out == Out::ClosedPipe ? " | closed" : ""));
    const fs::path errFile = Root() / "err.txt", outFile = Root() / "out.txt";
    fs::remove(outFile);
    int pipeFds[2] = {-1, -1};
    fs::path out = outFile;
    if (c.out == Out::Full) out = "/dev/full";
    if (c.out == Out::ClosedPipe) {
      ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);   // the program gets the writing end alone
      out = "/dev/fd/" + std::to_string(pipeFds[1]);
    }
    const pid_t pid = StartProgram(Exe(), UserEnv(), errFile, out, Launch{c.args});
    if (c.out == Out::ClosedPipe) {
      close(pipeFds[0]);   // nobody reads the answer
      close(pipeFds[1]);
    }
    const Outcome o = FinishProgram(pid, errFile);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_EQ(o.err, c.err);
    const std::string said = c.out == Out::File ? ReadText(outFile) : "";
    if (c.says.empty()) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(said.rfind(c.says[0], 0), 0u) << said;
      for (const std::string& part : c.says) EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n') == 1, c.says.size() == 1) << said;
      EXPECT_EQ(said.back(), '\n');
      EXPECT_EQ(said.find('\r'), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(Root() / "user"));
    EXPECT_FALSE(fs::exists(Root() / "home"));
  }
}

// Only the game tells its box process what to show, and its renderer probe where to answer: an
// environment that names a box request or a probe the game did not hand down (standard input, no
// number, another process's) shows no box, probes nothing and starts no game; the program ends
// with status 2 and one stderr line, making nothing.
TEST_F(ProgramProcess, ABoxRequestNotTheGamesShowsNothing) {
  const std::string box = "names no box the game asked for", probe = "names no probe the game started";
  const std::string ours = std::to_string(getpid());
  for (const auto& [variable, value, what] : {std::tuple{"TESSAROON_BOX_REQUEST", std::string("0"), box},
                                              {"TESSAROON_BOX_REQUEST", std::string("junk"), box},
                                              {"TESSAROON_RENDERER_PROBE", std::string("junk"), probe},
                                              {"TESSAROON_RENDERER_PROBE", ours + ":1", probe},
                                              {"TESSAROON_RENDERER_PROBE", "1:5", probe}}) {
    SCOPED_TRACE(std::string(variable) + "=" + value);
    std::vector<std::string> env = UserEnv();
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back(std::string(variable) + "=" + value);
    const Outcome o = RunProgram(Exe(), env, Root() / "err.txt");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "Tessaroon: " + std::string(variable) + " is set, but " + what + "; start the game without it\n");
    EXPECT_FALSE(fs::exists(Root() / "user"));
  }
}

// The box process shows only a request the game made for it: a sealed memory file, from the game
// that is its parent. An ordinary file, a memory file that can still change and another game's
// request are refused as a request not the game's; a request without an icon shows its box, and a
// text longer than any screen shows as many of its lines as the screen holds, the box's buttons on
// the screen. The box process here is the test's child, as it is the game's.
TEST_F(ProgramProcess, TheBoxProcessChecksItsRequest) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  enum class Holder { OrdinaryFile, UnsealedMemory, SealedMemory };
  struct Case {
    const char* what;
    Holder holder;
    long game;          // 0: the test's own process, the box's parent
    bool icon;
    size_t textChars;
    bool shown;
  };
  const Case cases[] = {
      {"an ordinary file", Holder::OrdinaryFile, 0, true, 40, false},
      {"a memory file not sealed", Holder::UnsealedMemory, 0, true, 40, false},
      {"another game's request", Holder::SealedMemory, 1, true, 40, false},
      {"no icon", Holder::SealedMemory, 0, false, 40, true},
      {"a text of 200,000 characters", Holder::SealedMemory, 0, true, 200000, true},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string title = "Box request " + std::to_string(++row);
    std::string text;
    while (text.size() < c.textChars) text += "Twelve words ";
    text.resize(c.textChars);
    const std::vector<uint32_t> icon = c.icon ? std::vector<uint32_t>{2, 2, 0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0}
                                              : std::vector<uint32_t>{};
    const std::string bytes = platform::test::BoxRequestBytes(title, text, c.game ? c.game : long(getpid()), icon);
    int fd = -1;
    if (c.holder == Holder::OrdinaryFile) {
      WriteText(Root() / "request", bytes);
      fd = open((Root() / "request").c_str(), O_RDONLY);
    } else {
      fd = memfd_create("request", MFD_ALLOW_SEALING);
      ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
      if (c.holder == Holder::SealedMemory) {
        ASSERT_EQ(fcntl(fd, F_ADD_SEALS, platform::test::BoxRequestSeals()), 0);
      }
    }
    ASSERT_GE(fd, 3);
    std::vector<std::string> env = UserEnv();
    env.push_back("DISPLAY=" + x.display());
    env.push_back("TESSAROON_BOX_REQUEST=" + std::to_string(fd));
    const fs::path errFile = Root() / "err.txt";
    const pid_t pid = StartProgram(Exe(), env, errFile);
    close(fd);
    if (!c.shown) {
      const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(20));
      EXPECT_EQ(o.status, 2);
      EXPECT_EQ(o.err, "Tessaroon: TESSAROON_BOX_REQUEST is set, but names no box the game asked for; start the game "
                       "without it\n");
      continue;
    }
    const bool shown = WaitFor([&] { return x.HasWindow(title) || !Running(pid); }, std::chrono::seconds(30)) &&
                       Running(pid);
    const std::string info = CommandOutput("xwininfo -display " + x.display() + " -name '" + title + "' 2>/dev/null");
    const auto value = [&](const char* label) {
      const size_t at = info.find(label);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + std::strlen(label));
    };
    const std::vector<pid_t> box = Descendants(pid);
    kill(pid, SIGKILL);
    for (pid_t p : box) kill(p, SIGKILL);
    const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(10));
    EXPECT_TRUE(shown) << o.err;
    EXPECT_EQ(o.err.find("runtime error"), std::string::npos) << o.err;
    const int top = value("Absolute upper-left Y:"), height = value("Height:");
    EXPECT_GE(top, 0) << info;
    EXPECT_GT(height, 0) << info;
    EXPECT_LE(top + height, 768) << info;
    EXPECT_FALSE(fs::exists(Root() / "user"));
  }
}

// Debug lines are printed on stderr only where TESSAROON_DEBUG is 1, the value the help names: 0,
// like any other value, prints none. The game runs to the end of its start-up, then is asked to end.
TEST_F(ProgramProcess, OnlyTessaroonDebugOneTurnsTheDebugLinesOn) {
  for (const auto& [value, printed] : {std::pair<const char*, bool>{"0", false}, {"1", true}, {"yes", false}}) {
    SCOPED_TRACE(value);
    fs::remove_all(Root() / "user");
    std::vector<std::string> env = UserEnv();
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back(std::string("TESSAROON_DEBUG=") + value);
    const fs::path errFile = Root() / "err.txt";
    const pid_t pid = StartProgram(Exe(), env, errFile);
    // The lock is taken once the signals are the game's own to handle; start-up then goes on to its
    // end (the profiles read) before the loop takes the quit.
    const bool started = WaitFor([&] { return fs::exists(SettingsFolder() / "game.lock"); }, std::chrono::seconds(30));
    kill(pid, SIGTERM);
    const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(30));
    EXPECT_TRUE(started) << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(LinesWith(o.err, {"lastPlayer="}).size(), printed ? 1u : 0u) << o.err;
  }
}

// Started with standard output and error closed (as some launchers and services start programs),
// the game writes what was meant for them into none of its files: game.lock stays empty, and the
// files saved at the quit are whole.
TEST_F(ProgramProcess, ClosedOutputsAreNoneOfTheGamesFiles) {
  std::vector<std::string> env = UserEnv();
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("TESSAROON_DEBUG=1");   // debug lines on stderr as well
  const fs::path errFile = Root() / "err.txt";
  const pid_t pid = StartProgram(Exe(), env, errFile, {}, Launch{{}, true});
  // The lock is taken once the signals are the game's own to handle; start-up then goes on to its
  // end before the loop takes the quit.
  const bool started = WaitFor([&] { return fs::exists(SettingsFolder() / "game.lock"); }, std::chrono::seconds(30));
  kill(pid, SIGTERM);
  const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(30));
  EXPECT_TRUE(started);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(ReadText(SettingsFolder() / "game.lock"), "");
  EXPECT_EQ(fs::file_size(SettingsFolder() / "players.cfg"), 203160u);
  EXPECT_EQ(fs::file_size(SettingsFolder() / "scores.dat"), 40544u);
  EXPECT_EQ(ReadText(SettingsFolder() / "game.cfg").substr(0, 3), "0\r\n");
}

// Started with no HOME and no XDG_DATA_HOME (env -i, some services and sandboxes), the home comes
// from the user database. An installed game keeps nothing in its install, even one its user may
// write (as a user's own prefix is); where no folder serves (nobody's home does not exist) it says
// once that nothing will be saved, and tries no save at the quit.
TEST_F(ProgramProcess, WithoutHomeAnInstalledGameWritesNothingIntoItsInstall) {
  if (getuid() != 0) GTEST_SKIP() << "run as root only: as the tester the game would use the tester's own home";
  const fs::path prefix = Root() / "prefix";
  const fs::path exe = Install(prefix);
  for (const auto& e : fs::recursive_directory_iterator(prefix))
    if (e.is_directory()) {
      ASSERT_EQ(chown(e.path().c_str(), kNobody, kNobody), 0);
    }
  ASSERT_EQ(chown(prefix.c_str(), kNobody, kNobody), 0);
  const fs::path errFile = Root() / "err.txt", outFile = Root() / "out.txt";
  const pid_t pid = StartProgram(exe.string(), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"},
                                 errFile, outFile, Launch{{}, false, true});
  const bool ran = WaitFor([&] { return ReadText(outFile).find("zip::") != std::string::npos || !Running(pid); },
                           std::chrono::seconds(30));
  kill(pid, SIGTERM);
  const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(20));
  EXPECT_TRUE(ran) << o.err;
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(FilesBelow(prefix), (std::vector<std::string>{"bin/tessaroon", "share/tessaroon/game.dat"}));
  EXPECT_EQ(LinesWith(o.err, {"no settings folder can be used", "will not be saved"}).size(), 1u) << o.err;
  EXPECT_EQ(o.err.find("could not save"), std::string::npos) << o.err;
}

// The renderer note is read before the window opens when a display is named: a named pipe in its
// place counts as no note and holds nothing up; with a display that is not there the program then
// ends as it always does.
TEST_F(ProgramProcess, ANamedPipeInThePlaceOfTheRendererNoteHoldsNothingUp) {
  const std::string exe = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Tessaroon";
  fs::create_directories(SettingsFolder());
  ASSERT_EQ(mkfifo((SettingsFolder() / "renderer.cfg").c_str(), 0644), 0);
  std::vector<std::string> env = UserEnv();
  env.push_back("DISPLAY=:9997");
  const Outcome o = RunProgram(exe, env, Root() / "err.txt");
  EXPECT_NE(o.status, -1) << "still running: " << o.err;
  EXPECT_EQ(o.status, 255) << o.err;
  EXPECT_NE(o.err.find("Tessaroon: The game's window could not be opened: no desktop could be reached"),
            std::string::npos) << o.err;
}

// The game as the first process of a pid namespace of its own (and a user namespace, which lets any
// user make one), so that its process id there, 1, is known before it starts: started through
// unshare, whose exit status is the game's. Its id outside, or -1 when it never came up.
pid_t GameInItsOwnPidNamespace(pid_t unshare) {
  pid_t game = -1;
  WaitFor(
      [&] {
        ForEachProcess([&](pid_t p, const ProcessFacts& f) {
          if (f.parent == unshare) game = p;
        });
        return game > 0 || !Running(unshare);
      },
      std::chrono::seconds(30));
  return game;
}

// The renderer probe in the game's pid namespace, seen through the game's root (the namespace's own
// /proc): a child of the game, process 1 there, whose environment names the game as the probe's
// parent. Its id there, or 0 while none runs. Other children of the game (the D-Bus helpers the
// display library may start where no session bus runs, which live as long as the game) carry no
// such variable.
pid_t ProbeInItsNamespace(pid_t game) {
  static const std::string marker = std::string(1, '\0') + "TESSAROON_RENDERER_PROBE=1:";
  std::error_code ec;
  for (fs::directory_iterator e(fs::path("/proc") / std::to_string(game) / "root/proc", ec), end; !ec && e != end;
       e.increment(ec)) {
    const std::string name = e->path().filename().string();
    if (name == "1" || name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (FactsOf(e->path()).parent != 1) continue;
    if ((std::string(1, '\0') + ReadProcFile(e->path() / "environ")).find(marker) != std::string::npos)
      return pid_t(std::stol(name));
  }
  return 0;
}

// Links planted at the names the game creates its own files under in the settings folder for a
// moment lead nowhere: the renderer note's new copy, "renderer.cfg.<pid>.new" (the game started as
// process 1 of a pid namespace), and the folder check's probe, whose name ends in six letters or
// digits it draws afresh (a link at a name of that form stands for it). The files outside keep their
// bytes. A symbolic link stays, and the note is not remembered this run: the game's attempt, as the
// renderer probe's answer is taken (the probe's process collected), meets the link and leaves it.
// A hard link is a regular file of the game's name, which a start that holds the lock removes: the
// note is then remembered in a file of its own, once the probe has answered within the game's
// patience for it (10 s from its start; a probe slower than that is ended, and nothing remembered).
TEST_F(ProgramProcess, LinksAtTheNamesOfTheGamesOwnFilesLeadNowhere) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  const std::string unshare = "/usr/bin/unshare";
  const Launch inANamespace{{"-rpf", "--mount-proc", Exe()}};
  if (access(unshare.c_str(), X_OK) != 0 ||
      std::system((unshare + " -rpf --mount-proc true >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "no pid namespace can be made here (unshare -rpf --mount-proc), so the game's process id "
                    "cannot be known before it starts";
  constexpr auto kGamesProbePatience = std::chrono::seconds(10);
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard links" : "symbolic links");
    fs::remove_all(Root() / "user");
    fs::create_directories(SettingsFolder());
    const fs::path outside[] = {Root() / "outside-note", Root() / "outside-probe"};
    const fs::path planted[] = {SettingsFolder() / "renderer.cfg.1.new",
                                SettingsFolder() / ".tessaroon-write-probe.Ab3dE6"};
    for (int k = 0; k < 2; ++k) {
      WriteText(outside[k], "kept");
      if (hard)
        fs::create_hard_link(outside[k], planted[k]);
      else
        fs::create_symlink(outside[k], planted[k]);
    }
    std::vector<std::string> env = UserEnv();
    env.push_back("DISPLAY=" + x.display());
    const fs::path errFile = Root() / "err.txt", note = SettingsFolder() / "renderer.cfg";
    const auto start = std::chrono::steady_clock::now();
    const pid_t started = StartProgram(unshare, env, errFile, fs::path(), inANamespace);
    const pid_t game = GameInItsOwnPidNamespace(started);
    ASSERT_GT(game, 0) << ReadText(errFile);
    const std::string status = ReadProcFile(fs::path("/proc") / std::to_string(game) / "status");
    EXPECT_NE(status.find("\nNSpid:\t" + std::to_string(game) + "\t1\n"), std::string::npos) << status;
    // Watched closely: the probe's process may be collected within a few milliseconds of its start.
    pid_t probe = 0;
    const bool answered = PollUntil(
        [&] {
          if (!Running(game)) return true;
          if (!probe) {
            probe = ProbeInItsNamespace(game);
            return false;
          }
          std::error_code ec;
          return !fs::exists(fs::path("/proc") / std::to_string(game) / "root/proc" / std::to_string(probe), ec) &&
                 !ec;
        },
        std::chrono::seconds(30), std::chrono::milliseconds(1)) &&
                          probe && Running(game);
    const bool inTime = std::chrono::steady_clock::now() - start < kGamesProbePatience;
    // The note follows the answer at once (a hard link's run), or never (a symbolic link's).
    const bool remembered = hard && answered &&
                            PollUntil([&] { return fs::exists(fs::symlink_status(note)) || !Running(game); },
                                      std::chrono::seconds(inTime ? 10 : 1)) &&
                            fs::exists(fs::symlink_status(note));
    kill(game, SIGTERM);
    const Outcome o = FinishProgram(started, errFile, std::chrono::seconds(20));
    EXPECT_TRUE(answered) << (probe ? "the renderer probe's answer was never taken\n"
                                    : "the renderer probe was never seen\n")
                          << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(ReadText(outside[k]), "kept") << outside[k];
      EXPECT_EQ(fs::symlink_status(planted[k]).type(), hard ? fs::file_type::not_found : fs::file_type::symlink)
          << planted[k];
    }
    std::error_code ec;
    if (!hard) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(note)));
    } else if (remembered || inTime) {
      EXPECT_TRUE(remembered) << "the probe answered within the game's patience, but no note was remembered\n"
                              << o.err;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(note)));
      EXPECT_EQ(fs::hard_link_count(note, ec), 1u) << ec.message();
    } else {
      std::printf("the renderer probe took longer than the game's patience for it here: no note is remembered, "
                  "and its own file is not looked at this run\n");
    }
    EXPECT_TRUE(fs::exists(SettingsFolder() / "players.cfg")) << o.err;
    EXPECT_FALSE(fs::exists(Root() / "home/Brevolt"));
  }
}

TEST_F(ProgramProcess, SecondCopyOnALockedSettingsFolderStopsAndWritesNothing) {
  // This test process stands for the first copy: it holds the settings folder's lock.
  fs::create_directories(SettingsFolder());
  const fs::path lock = SettingsFolder() / "game.lock";
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  WriteText(SettingsFolder() / "players.cfg", "first copy's profiles");
  const std::string exe = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Tessaroon";
  std::vector<std::string> env = UserEnv();
  env.push_back("SDL_VIDEODRIVER=offscreen");
  const Outcome o = RunProgram(exe, env, Root() / "err.txt");
  close(fd);
  EXPECT_NE(o.status, 0) << o.err;
  EXPECT_NE(o.status, -1) << "still running: " << o.err;
  EXPECT_NE(o.err.find("already running"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find(SettingsFolder().string()), std::string::npos) << o.err;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(SettingsFolder())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"game.lock", "players.cfg"}));
  EXPECT_EQ(ReadText(SettingsFolder() / "players.cfg"), "first copy's profiles");
  EXPECT_EQ(fs::file_size(lock), 0u);
}

// The tests' X server goes on as it was when its last client leaves. One that resets then drops a
// connection that comes meanwhile, as a box's own connection comes just after the one that measured
// its text has closed, and the box never shows. A root window property set by one client is still
// there for the next.
TEST(PrivateXServerTest, KeepsItsStateWhenItsLastClientLeaves) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  if (access("/usr/bin/xprop", X_OK) != 0) GTEST_SKIP() << "no xprop here";
  const std::string xprop = "xprop -display " + x.display() + " -root ";
  ASSERT_EQ(std::system((xprop + "-f TSR_MARK 8s -set TSR_MARK kept >/dev/null 2>&1").c_str()), 0);
  EXPECT_NE(CommandOutput(xprop + "TSR_MARK 2>/dev/null").find("\"kept\""), std::string::npos);
}

// The tests' X server has a font the system's box writes in (its name as the box asks for it);
// without one the box fails at once and only the stderr line is left.
TEST(PrivateXServerTest, OffersAFontTheSystemBoxTakes) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  if (access("/usr/bin/xlsfonts", X_OK) != 0) GTEST_SKIP() << "no xlsfonts here";
  const std::string fonts = CommandOutput("xlsfonts -display " + x.display() +
                                          " -fn '-*-*-medium-r-normal--*-120-*-*-*-*-*-*' 2>/dev/null");
  EXPECT_NE(fonts.find("iso10646-1"), std::string::npos) << fonts;
}

// Whether the tools that read the screen's pixels are here.
bool CanReadTheScreen() {
  return access("/usr/bin/convert", X_OK) == 0 && access("/usr/bin/xwd", X_OK) == 0;
}

// An X server whose only client is the game, and that ends as its last client leaves: the start
// holds on to the display from its first reach to the window, so the title shows and a quit request
// ends the game with status 0. Nothing of the test's connects before the game's window is open (its
// one line on standard output), or it would keep the server up across a gap of the game's.
TEST_F(ProgramProcess, AServerWhoseOnlyClientIsTheGameServesTheWholeStart) {
  const PrivateXServer x(1024, 768, true, true);
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  if (!CanReadTheScreen()) GTEST_SKIP() << "no xwd or convert here";
  std::vector<std::string> env = UserEnv();
  env.push_back("DISPLAY=" + x.display());
  const fs::path errFile = Root() / "err.txt", outFile = Root() / "out.txt";
  const pid_t pid = StartProgram(Exe(), env, errFile, outFile);
  const bool opened = WaitFor([&] { return !ReadText(outFile).empty() || !Running(pid); }, std::chrono::seconds(60)) &&
                      Running(pid);
  const bool title = opened && WaitFor([&] { return TitleShows(x.display()) || !Running(pid); }, std::chrono::seconds(60)) &&
                     Running(pid);
  kill(pid, SIGTERM);
  const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(20));
  EXPECT_TRUE(opened) << "the window never opened: " << o.err;
  EXPECT_TRUE(title) << o.err;
  EXPECT_EQ(o.status, 0) << o.err;
}

// A new player's first profile, made in the player dialog on the title screen, then the game killed
// (SIGKILL: nothing runs at its end): the profile is on disk already, and the next start takes it
// as the current player. Driven by real clicks and keys on a private X server (1024 x 768).
TEST_F(ProgramProcess, AProfileMadeBeforeTheGameIsKilledIsKept) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  if (access("/usr/bin/xdotool", X_OK) != 0 || !CanReadTheScreen()) GTEST_SKIP() << "no xdotool, xwd or convert here";
  std::vector<std::string> env = UserEnv();
  env.push_back("DISPLAY=" + x.display());
  const auto input = [&](const std::string& args) {
    const std::string cmd = "DISPLAY=" + x.display() + " xdotool " + args + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  };
  const auto shows = [&](int px, int py, int r, int g, int b) {
    return WaitFor([&] { return ScreenShows(x.display(), px, py, r, g, b); }, std::chrono::seconds(60));
  };
  const fs::path errFile = Root() / "err.txt", outFile = Root() / "out.txt";
  const fs::path players = SettingsFolder() / "players.cfg", cfg = SettingsFolder() / "game.cfg";
  const pid_t pid = StartProgram(Exe(), env, errFile, outFile);
  // The title with its player box and its menu open (its lower roller down), then the player dialog
  // with its header, slid up to rest (the gold of its top edge, which only its last frames of motion
  // reach); New, the name box up, the name, Enter.
  const bool title = WaitFor([&] { return TitleShows(x.display()); }, std::chrono::seconds(60));
  input("mousemove 511 700 click 1");
  const bool dialog = shows(511, 226, 95, 18, 15) && shows(300, 178, 237, 208, 108);
  input("mousemove 364 540 click 1");
  const auto nameBoxShown = [&] {
    return ScreenShows(x.display(), 790, 300, 25, 18, 16) && ScreenShows(x.display(), 230, 300, 33, 23, 21);
  };
  const bool nameBox = WaitFor(nameBoxShown, std::chrono::seconds(60));
  input("type --delay 80 Anna");
  input("key Return");
  const bool made = WaitFor([&] { return ReadText(players).rfind("Anna", 0) == 0; }, std::chrono::seconds(10));
  // OK, once the name box has gone, makes it the current player.
  const bool boxGone = WaitFor([&] { return !nameBoxShown(); }, std::chrono::seconds(60));
  input("mousemove 658 540 click 1");
  const auto lastPlayerIs0 = [&] {
    const std::string text = ReadText(cfg);
    return text.size() >= 4 && text.compare(text.size() - 4, 4, "\n0\r\n") == 0;
  };
  const bool chosen = WaitFor(lastPlayerIs0, std::chrono::seconds(10));
  kill(pid, SIGKILL);
  FinishProgram(pid, errFile, std::chrono::seconds(5));
  ASSERT_TRUE(title && dialog) << "the title or the dialog never showed";
  ASSERT_TRUE(nameBox && boxGone) << "the name box never showed, or never went";
  EXPECT_TRUE(made) << "players.cfg as the game was killed: " << ReadText(players).substr(0, 24);
  EXPECT_TRUE(chosen) << "game.cfg as the game was killed: " << ReadText(cfg);

  // The next start reads the profile as the current player, and keeps it.
  const pid_t again = StartProgram(Exe(), env, errFile, outFile);
  EXPECT_TRUE(WaitFor([&] { return TitleShows(x.display()); }, std::chrono::seconds(60)));
  kill(again, SIGTERM);
  const Outcome o = FinishProgram(again, errFile, std::chrono::seconds(15));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadText(players).substr(0, 4), "Anna");
  EXPECT_TRUE(lastPlayerIs0());
}

// A file where the settings folder belongs: one stderr line names that folder, the reason and the
// folder used instead; the title screen's notice says it too (on stderr here, where no box can
// show); the game runs on the fall-back below HOME and saves there when asked to quit.
TEST_F(ProgramProcess, AFileInPlaceOfTheSettingsFolderIsReportedAndTheGameRunsOnTheFallBack) {
  WriteText(SettingsFolder(), "not a folder");
  fs::create_directories(Root() / "home");
  const std::string refused = SettingsFolder().string() + "/";
  const std::string fallBack = (Root() / "home/Brevolt/Tessaroon").string() + "/";
  std::vector<std::string> env = UserEnv();
  env.push_back("SDL_VIDEODRIVER=offscreen");
  const fs::path errFile = Root() / "err.txt";
  const pid_t pid = StartProgram(Exe(), env, errFile);
  const bool noticed = WaitFor([&] { return LinesWith(ReadText(errFile), {fallBack}).size() >= 2; },
                               std::chrono::seconds(40));
  kill(pid, SIGTERM);
  const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(20));
  EXPECT_TRUE(noticed) << o.err;
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(LinesWith(o.err, {"Tessaroon: ", refused, "a file", fallBack}).size(), 1u) << o.err;
  EXPECT_EQ(ReadText(SettingsFolder()), "not a folder");
  for (const char* name : {"game.cfg", "scores.dat", "players.cfg"})
    EXPECT_TRUE(fs::is_regular_file(fallBack + name)) << name;
}

// The game's window offers the window manager its icon at every size the build puts in the archive
// for it (as _NET_WM_ICON, from 16 to 256 pixels), so a dock or a switcher scales none up.
TEST_F(ProgramProcess, TheWindowCarriesItsIconAtEverySize) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  if (access("/usr/bin/xdotool", X_OK) != 0 || access("/usr/bin/xprop", X_OK) != 0) GTEST_SKIP() << "no xdotool or xprop here";
  std::string sizes = CommandOutput("sed -n 's/^TESSAROON_WINDOW_ICON_SIZES:INTERNAL=//p' " + std::string(TEST_BUILD_DIR) +
                                    "/CMakeCache.txt");
  std::vector<std::string> want;
  for (size_t at = 0; at < sizes.size();) {
    const size_t end = std::min(sizes.find_first_of(";\n", at), sizes.size());
    if (end > at) want.push_back(sizes.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_GE(want.size(), 2u) << "the build names no window icon sizes: " << sizes;
  std::vector<std::string> env = UserEnv();
  env.push_back("DISPLAY=" + x.display());
  const fs::path errFile = Root() / "err.txt";
  const pid_t pid = StartProgram(Exe(), env, errFile);
  const std::string find = "DISPLAY=" + x.display() + " xdotool search --name '^Tessaroon$' 2>/dev/null | head -1";
  std::string icons;
  WaitFor([&] {
    const std::string window = CommandOutput(find);
    if (window.empty()) return false;
    // -len: xprop reads no more than 500000 bytes of a property unless told.
    icons = CommandOutput("xprop -display " + x.display() + " -len 4000000 -id " + window.substr(0, window.find('\n')) +
                          " _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)'");
    return std::all_of(want.begin(), want.end(),
                       [&](const std::string& size) { return icons.find("Icon (" + size + " x ") != std::string::npos; });
  }, std::chrono::seconds(60));
  kill(pid, SIGTERM);
  const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(15));
  for (const std::string& size : want)
    EXPECT_NE(icons.find("Icon (" + size + " x " + size + ")"), std::string::npos) << size << " missing from: " << icons;
  EXPECT_EQ(o.status, 0) << o.err;
}

// A second copy's "already running" box, closed by a quit request: the stderr line is written
// before the box shows, no renderer probe is started for it (the game's one child while the box
// shows is the box's process, nothing is left uncollected), and SIGTERM ends the box and the program
// (status 255, as the box's own end) without a click.
TEST_F(ProgramProcess, SecondCopysBoxEndsOnAQuitRequest) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  const SecondCopy copy = StartSecondCopy(x);
  ASSERT_GE(copy.lockFd, 0);
  const std::string errAtBox = ReadText(copy.errFile);
  // A probe is started before the box, if at all: it is there (running or ended) once the box shows.
  std::vector<std::vector<std::string>> children;
  ForEachProcess([&](pid_t p, const ProcessFacts& f) {
    if (f.parent == copy.pid) children.push_back(ArgumentsOf(p));
  });
  const int zombies = ZombieChildren(copy.pid);
  kill(copy.pid, SIGTERM);
  const Outcome o = FinishProgram(copy.pid, copy.errFile, std::chrono::seconds(10));
  close(copy.lockFd);
  EXPECT_TRUE(copy.boxShown) << o.err;
  EXPECT_NE(errAtBox.find("already running"), std::string::npos) << "stderr as the box showed: " << errAtBox;
  ASSERT_EQ(children.size(), 1u) << "the box's process and nothing else";
  EXPECT_EQ(children[0], std::vector<std::string>{"Tessaroon-box"});
  EXPECT_EQ(zombies, 0);
  EXPECT_EQ(o.status, 255) << "-1: still waiting on its box; " << o.err;
  EXPECT_EQ(LinesWith(o.err, {"already running"}).size(), 1u) << o.err;
  EXPECT_TRUE(WaitFor([&] { return !x.HasWindow("Tessaroon"); }, std::chrono::seconds(5)));
  EXPECT_FALSE(fs::exists(SettingsFolder() / "game.cfg"));
}

// Asked to end by SIGTERM, the game saves as usual; saves that fail are named on stderr, and their
// notice waits for no click: the program ends normally at once.
TEST_F(ProgramProcess, ASaveNoticeAtShutDownWaitsForNoClickAfterAQuitSignal) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  if (!CanReadTheScreen()) GTEST_SKIP() << "no xwd or convert here";
  for (const char* name : {"game.cfg", "scores.dat", "players.cfg"}) fs::create_directories(SettingsFolder() / name);
  std::vector<std::string> env = UserEnv();
  env.push_back("DISPLAY=" + x.display());
  const fs::path errFile = Root() / "err.txt", outFile = Root() / "out.txt";
  const pid_t pid = StartProgram(Exe(), env, errFile, outFile);
  // Asked to end from the title screen, once start-up has ended.
  const bool displayed = WaitFor([&] { return TitleShows(x.display()) || !Running(pid); }, std::chrono::seconds(60));
  kill(pid, SIGTERM);
  const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(15));
  EXPECT_TRUE(displayed) << o.err;
  EXPECT_EQ(o.status, 0) << "-1: still waiting on a box; " << o.err;
  EXPECT_NE(o.err.find("could not save " + (SettingsFolder() / "game.cfg").string()), std::string::npos) << o.err;
}

// A closed terminal (SIGHUP) is a quit request as SIGTERM is, and an output nobody reads any more
// (stdout a closed pipe, where the game writes its one line) makes a write fail, not the game: in
// both the game goes to its normal end, saves, and ends with 0.
TEST_F(ProgramProcess, AHangUpIsAQuitAndAClosedOutputNoDeath) {
  struct Case { const char* what; int signal; bool closedOutput; };
  for (const Case& c : {Case{"SIGHUP", SIGHUP, false}, Case{"stdout closed", SIGTERM, true}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Root() / "user");
    std::vector<std::string> env = UserEnv();
    env.push_back("SDL_VIDEODRIVER=offscreen");
    const fs::path errFile = Root() / "err.txt";
    int out[2] = {-1, -1};
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);   // the game gets the writing end alone
    const pid_t pid = StartProgram(Exe(), env, errFile, c.closedOutput ? fs::path("/dev/fd/" + std::to_string(out[1]))
                                                                      : Root() / "out.txt");
    close(out[0]);   // nobody reads the game's output
    close(out[1]);
    // The lock is taken once the signals are the game's own to handle.
    const bool started = WaitFor([&] { return fs::exists(SettingsFolder() / "game.lock"); }, std::chrono::seconds(30));
    kill(pid, c.signal);
    const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(30));
    EXPECT_TRUE(started) << o.err;
    EXPECT_EQ(o.status, 0) << "-1: ended by a signal; " << o.err;
    for (const char* name : {"game.cfg", "scores.dat", "players.cfg"})
      EXPECT_TRUE(fs::is_regular_file(SettingsFolder() / name)) << name;
  }
}

// The display lost for good (the X server ended) while the game runs: one stderr line says why
// the game ended, and what the game holds (settings, records, profiles) is saved before it ends.
TEST_F(ProgramProcess, ALostDisplayEndsTheGameWithItsProgressSaved) {
  PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  if (!CanReadTheScreen()) GTEST_SKIP() << "no xwd or convert here";
  std::vector<std::string> env = UserEnv();
  env.push_back("DISPLAY=" + x.display());
  const fs::path errFile = Root() / "err.txt";
  const pid_t pid = StartProgram(Exe(), env, errFile);
  // The title shows once start-up has read the profiles (what a lost display saves).
  const bool running = WaitFor([&] { return TitleShows(x.display()) || !Running(pid); }, std::chrono::seconds(60)) &&
                       Running(pid);
  x.End();
  const Outcome o = FinishProgram(pid, errFile, std::chrono::seconds(20));
  EXPECT_TRUE(running) << o.err;
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_EQ(LinesWith(o.err, {"Tessaroon: the game ended because the connection to its display (the X server at "
                              "DISPLAY=" + x.display() + ") was lost"}).size(), 1u) << o.err;
  for (const char* name : {"game.cfg", "scores.dat", "players.cfg"})
    EXPECT_TRUE(fs::is_regular_file(SettingsFolder() / name)) << name;
  EXPECT_EQ(fs::file_size(SettingsFolder() / "scores.dat"), 40544u);
  EXPECT_GT(fs::file_size(SettingsFolder() / "players.cfg"), 0u);
}

// A box outlives no game: the game killed (SIGKILL) while its "already running" box shows leaves no
// process of the box behind (the display library's own box process included) and no box on screen.
TEST_F(ProgramProcess, NoBoxOutlivesAGameKilledWhileItShows) {
  const PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  const SecondCopy copy = StartSecondCopy(x);
  ASSERT_GE(copy.lockFd, 0);
  const std::vector<pid_t> box = Descendants(copy.pid);
  kill(copy.pid, SIGKILL);
  waitpid(copy.pid, nullptr, 0);
  close(copy.lockFd);
  EXPECT_TRUE(copy.boxShown) << ReadText(copy.errFile);
  EXPECT_FALSE(box.empty());
  EXPECT_TRUE(WaitFor([&] { return std::none_of(box.begin(), box.end(), Running); }, std::chrono::seconds(5)));
  EXPECT_TRUE(WaitFor([&] { return !x.HasWindow("Tessaroon"); }, std::chrono::seconds(5)));
  for (pid_t p : box)
    if (Running(p)) kill(p, SIGKILL);   // left by a failing run
}

// The renderer probe holds nothing of the game's folder and ends with the game: the probe stopped
// (SIGSTOP) while it waits on a display that does not answer, the game killed, the next start runs.
TEST_F(ProgramProcess, AStoppedProbeHoldsNoLockAndEndsWithTheGame) {
  PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server for test boxes (Xvfb) here";
  std::vector<std::string> env = UserEnv();
  env.push_back("DISPLAY=" + x.display());
  const fs::path errFile = Root() / "err.txt";
  const pid_t pid = StartProgram(Exe(), env, errFile);
  // The display answers the start's check that it can be reached; from the probe's start on, the
  // probe (and the game's own window) wait on it. Watched closely: the probe's questions to the
  // display take far longer than its start.
  // The probe is a process of the game's own program; a passing helper of the display library's
  // (the session bus's launcher) is not it.
  const auto probes = [pid] {
    std::vector<pid_t> found;
    std::error_code ec;
    const fs::path game = fs::read_symlink(fs::path("/proc") / std::to_string(pid) / "exe", ec);
    for (pid_t p : Descendants(pid))
      if (!game.empty() && fs::read_symlink(fs::path("/proc") / std::to_string(p) / "exe", ec) == game)
        found.push_back(p);
    return found;
  };
  std::vector<pid_t> probe;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((probe = probes()).empty() && Running(pid) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  x.Pause(true);
  const bool probeStarted = !probe.empty();
  // Its set-up done (the probe lowers its priority once it has closed what it inherited), it waits
  // on the display.
  const bool setUp = probeStarted && WaitFor([&] {
    return std::all_of(probe.begin(), probe.end(),
                       [](pid_t p) { return FactsOf(fs::path("/proc") / std::to_string(p)).nice == 10; });
  }, std::chrono::seconds(30));
  bool holdsLock = false;
  for (pid_t p : probe) {
    kill(p, SIGSTOP);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path("/proc") / std::to_string(p) / "fd", ec))
      holdsLock = holdsLock || fs::read_symlink(e.path(), ec) == SettingsFolder() / "game.lock";
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(probeStarted) << ReadText(errFile);
  EXPECT_TRUE(setUp) << "the probe never lowered its priority";
  EXPECT_FALSE(holdsLock);
  EXPECT_TRUE(WaitFor([&] { return std::none_of(probe.begin(), probe.end(), Running); }, std::chrono::seconds(5)));
  x.Pause(false);
  // The next start runs: past the lock to its one line of output, then asked to end.
  env = UserEnv();
  env.push_back("SDL_VIDEODRIVER=offscreen");
  const fs::path outFile = Root() / "out.txt";
  const pid_t next = StartProgram(Exe(), env, errFile, outFile);
  const bool ran = WaitFor([&] { return ReadText(outFile).find("zip::") != std::string::npos || !Running(next); },
                           std::chrono::seconds(30)) &&
                   Running(next);
  kill(next, SIGTERM);
  const Outcome o = FinishProgram(next, errFile, std::chrono::seconds(20));
  EXPECT_TRUE(ran) << o.err;
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err.find("already running"), std::string::npos) << o.err;
  for (pid_t p : probe)
    if (Running(p)) kill(p, SIGKILL);   // left by a failing run
}

}  // namespace
