// The real program started as a new user's machine would start it: with no display at all, with
// its data archive missing, and while another copy runs on the same settings folder. Each must end
// at once with a non-zero status and say why on stderr, writing no settings file.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "test_boot_support.h"

extern char** environ;

using namespace boottest;

namespace {

struct Outcome {
  int status = -1;       // exit status; -1 when it had to be killed
  std::string err;
};

// Runs exe with the current environment less the display variables, plus extra ones; kills it
// after 30 s (a program left running unseen).
Outcome RunProgram(const std::string& exe, const std::vector<std::string>& extra, const fs::path& errFile) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("XDG_DATA_HOME=", 0) == 0 || v.rfind("HOME=", 0) == 0)
      continue;
    env.push_back(v);
  }
  for (const std::string& v : extra) env.push_back(v);
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string arg0 = exe;
  char* argv[] = {arg0.data(), nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nul = open("/dev/null", O_RDWR);
    dup2(fd, 2);
    dup2(nul, 1);
    dup2(nul, 0);
    execve(exe.c_str(), argv, envp.data());
    _exit(127);
  }
  Outcome out;
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      out.err = ReadText(errFile);
      return out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  out.err = ReadText(errFile);
  return out;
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
  std::string root_;
};

// The specified text, and one line in plain English that says what failed and why.
TEST_F(ProgramProcess, NoDisplayEndsWithTheGraphicsModeErrorOnStderr) {
  const std::string exe = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Tessaroon";
  ASSERT_TRUE(fs::exists(exe));
  struct Case { const char* what; std::vector<std::string> env; const char* why; };
  const Case cases[] = {
      {"no display named", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"a display that is not there", {"DISPLAY=:9997"}, "no desktop could be reached at DISPLAY=:9997 (the display library says: "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> env = UserEnv();
    env.insert(env.end(), c.env.begin(), c.env.end());
    const Outcome o = RunProgram(exe, env, Root() / "err.txt");
    EXPECT_EQ(o.status, 255) << c.what << ": " << o.err;
    EXPECT_NE(o.err.find("Modo grafico inv\xC3\xA1lido!"), std::string::npos) << c.what << ": " << o.err;
    EXPECT_NE(o.err.find(std::string("Tessaroon: The game's window could not be opened: ") + c.why),
              std::string::npos) << c.what << ": " << o.err;
    EXPECT_FALSE(fs::exists(SettingsFolder() / "game.cfg"));
    EXPECT_FALSE(fs::exists(SettingsFolder() / "players.cfg"));
  }
}

TEST_F(ProgramProcess, MissingArchiveNamesItsPlaceOnStderr) {
  const fs::path bundle = Root() / "app/Tessaroon.app/Contents";
  fs::create_directories(bundle);
  const fs::path exe = bundle / "Tessaroon";
  fs::copy_file(std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Tessaroon", exe);
  std::vector<std::string> env = UserEnv();
  env.push_back("SDL_VIDEODRIVER=offscreen");
  const Outcome o = RunProgram(exe.string(), env, Root() / "err.txt");
  EXPECT_EQ(o.status, 255) << o.err;
  EXPECT_NE(o.err.find("The game data file is missing. It belongs at " + (bundle / "Resources/game.dat").string()),
            std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("Invalid translation file!"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(SettingsFolder() / "game.cfg"));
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

}  // namespace
