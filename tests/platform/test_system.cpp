// Display control and system services: opening and failing displays, desktop modes, Flip pacing on
// the virtual clock, frame hooks and the run limit, message boxes, ending the program, output and
// the environment.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/draw.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl_backend.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

class System : public ::testing::Test {
 protected:
  harness::Session s{1, 0};
};

TEST_F(System, DisplaysOpenAtTheAskedSizeAndFailOnRequest) {
  ContextRef a = Graphics(300, 200, 0, 60);
  ASSERT_TRUE(a);
  EXPECT_EQ(GraphicsWidth(), 300);
  EXPECT_EQ(GraphicsHeight(), 200);
  EXPECT_EQ(CurrentGraphics(), a);
  ContextRef b = Graphics(1024, 768, 32, 60);  // full screen: the asked size, whatever the desktop
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->fullScreen());
  EXPECT_EQ(GraphicsWidth(), 1024);
  CloseGraphics(a);  // not the current one: nothing happens
  EXPECT_EQ(GraphicsWidth(), 1024);
  test::FailGraphics(2);
  EXPECT_FALSE(Graphics(300, 200));
  EXPECT_EQ(GraphicsWidth(), 0) << "the previous display was closed";
  EXPECT_FALSE(Graphics(300, 200));
  EXPECT_TRUE(Graphics(300, 200));
  CloseGraphics(CurrentGraphics());
  EXPECT_EQ(GraphicsWidth(), 0);
  EXPECT_FALSE(Graphics(0, 200));
  EndGraphics();
  MinimiseDisplay();
  std::vector<std::string> ops;
  for (auto& e : test::DisplayLog()) ops.push_back(e.op + " " + std::to_string(e.w) + "x" + std::to_string(e.depth));
  EXPECT_EQ(ops, (std::vector<std::string>{"Graphics 300x0", "Graphics 1024x32", "CloseGraphics 300x0", "Graphics 300x0",
                                           "Graphics 300x0", "Graphics 300x0", "CloseGraphics 300x0", "Graphics 0x0",
                                           "EndGraphics 0x0", "MinimiseDisplay 0x0"}));
}

TEST_F(System, DesktopAndModesComeFromTheConfiguredDesktop) {
  test::SetDesktop(1920, 1080, 32, 0, {{1920, 1080, 32, 60}, {800, 600, 32, 75}});
  EXPECT_EQ(DesktopWidth(0), 1920);
  EXPECT_EQ(DesktopHeight(0), 1080);
  EXPECT_EQ(DesktopDepth(0), 32);
  EXPECT_EQ(DesktopHertz(0), 60) << "an unknown rate reads as 60";
  EXPECT_TRUE(GraphicsModeExists(800, 600, 32, 0));
  EXPECT_TRUE(GraphicsModeExists(800, 600, 32, 75));
  EXPECT_FALSE(GraphicsModeExists(800, 600, 32, 60));
  EXPECT_FALSE(GraphicsModeExists(800, 600, 16, 0));
  EXPECT_FALSE(GraphicsModeExists(1024, 768, 32, 0));
  test::SetDesktop(0, 0, 0, 0, {});
  EXPECT_GT(DesktopWidth(0), 0);
  EXPECT_EQ(DesktopDepth(0), 32);
  EXPECT_GT(DesktopHertz(0), 0);
}

TEST_F(System, FlipPacesOnTheVirtualClockAndCallsTheHook) {
  ASSERT_TRUE(Graphics(64, 48, 0, 60));
  std::vector<test::FrameInfo> seen;
  test::SetFlipHook([&](const test::FrameInfo& f) { seen.push_back(f); });
  test::ResetFrameCount();
  test::SetVirtualTime(0);
  Flip(0);
  EXPECT_EQ(test::VirtualTime(), 0);
  test::SetFlipCost(3);
  Flip(0);
  EXPECT_EQ(test::VirtualTime(), 3);
  Flip(1);
  EXPECT_EQ(test::VirtualTime(), 17);
  Flip(-1);
  EXPECT_EQ(test::VirtualTime(), 34);
  test::SetVirtualTime(50);
  Flip(1);
  EXPECT_EQ(test::VirtualTime(), 67);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[2].index, 3);
  EXPECT_EQ(seen[2].sync, 1);
  EXPECT_EQ(seen[2].timeMs, 17);
  EXPECT_EQ(test::FrameCount(), 5);
  // Refreshes at 75 Hz; clock values near 2^31 work alike.
  ASSERT_TRUE(Graphics(64, 48, 0, 75));
  test::SetVirtualTime(int64_t(INT_MAX) - 5);
  Flip(1);
  EXPECT_GT(test::VirtualTime(), int64_t(INT_MAX) - 5);
  EXPECT_LE(test::VirtualTime(), int64_t(INT_MAX) - 5 + 14);
  test::SetFlipCost(0);
}

TEST_F(System, RunLimitStopsALoopThatNeverReturns) {
  test::SetRunLimit(10);
  int flips = 0;
  EXPECT_THROW(
      {
        for (;;) {
          Flip(0);
          ++flips;
        }
      },
      test::RunLimitExceeded);
  EXPECT_EQ(flips, 10);
  test::SetRunLimit(0);
}

TEST_F(System, MessageBoxesAreRecordedAndAnsweredByTheHook) {
  ASSERT_TRUE(Graphics(64, 48, 32, 60));
  std::vector<std::string> shown;
  test::SetNotifyHook([&](const std::string& text, bool, bool) {
    shown.push_back(text);
    return text == "Again?";
  });
  Notify("Invalid translation file!", true);
  EXPECT_TRUE(Confirm("Again?"));
  EXPECT_FALSE(Confirm("Quit?"));
  EXPECT_EQ(shown, (std::vector<std::string>{"Invalid translation file!", "Again?", "Quit?"}));
  ASSERT_EQ(test::NotifyLog().size(), 3u);
  EXPECT_TRUE(test::NotifyLog()[0].serious);
  EXPECT_TRUE(test::NotifyLog()[0].fullScreen);
  EXPECT_FALSE(test::NotifyLog()[0].confirm);
  EXPECT_TRUE(test::NotifyLog()[1].confirm);
  // Without a hook and with no system box available the text goes to standard error and the
  // program goes on.
  test::SetNotifyHook(nullptr);
  testing::internal::CaptureStderr();
  Notify("Shown without a box");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Shown without a box"), std::string::npos);
}

TEST_F(System, EndAndRuntimeErrorCarryTheirStatus) {
  try {
    End();
    FAIL() << "End returned";
  } catch (const test::ProgramEnded& e) {
    EXPECT_EQ(e.status, 0);
  }
  try {
    RuntimeError("Erro setando modo grafico");
    FAIL() << "RuntimeError returned";
  } catch (const test::ProgramEnded& e) {
    EXPECT_EQ(e.status, 255);
    EXPECT_STREQ(e.what(), "Erro setando modo grafico");
  }
}

TEST(SystemExit, RuntimeErrorEndsTheProcessWith255) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::InterceptEnd(false);
  EXPECT_EXIT(RuntimeError("Modo grafico inv\xE1lido!"), testing::ExitedWithCode(255), "Modo grafico inválido!");
  EXPECT_EXIT(End(), testing::ExitedWithCode(0), "");
}

TEST_F(System, PrintWritesUtf8LinesAndDebugLogIsCaptured) {
  testing::internal::CaptureStdout();
  Print("dataPath: /tmp/\xE9t\xE9");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "dataPath: /tmp/\xC3\xA9t\xC3\xA9\r\n");
  EXPECT_EQ(test::PrintedOutput(), out);
  DebugLog("one");
  DebugLog("two");
  EXPECT_EQ(test::DebugOutput(), "one\ntwo\n");
  test::ClearOutputs();
  EXPECT_EQ(test::PrintedOutput(), "");
}

// A driver that shows nothing serves only when SDL_VIDEODRIVER names it.
TEST(SystemDisplay, InvisibleDriversOnlyWhenAskedFor) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  const std::string keep = saved ? saved : "";
  struct Case {
    const char* driver;
    const char* asked;   // null: unset
    bool allowed;
  } cases[] = {
      {"x11", nullptr, true},         {"wayland", "x11", true},        {"offscreen", nullptr, false},
      {"dummy", nullptr, false},      {"offscreen", "offscreen", true}, {"dummy", "x11,dummy", true},
      {"offscreen", "dummy", false},  {"offscreen", "OffScreen", true}, {"offscreen", "", false},
      {nullptr, "offscreen", false},
  };
  for (const Case& c : cases) {
    if (c.asked) setenv("SDL_VIDEODRIVER", c.asked, 1);
    else unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(detail::InvisibleDriverAllowed(c.driver), c.allowed)
        << (c.driver ? c.driver : "null") << " / " << (c.asked ? c.asked : "unset");
  }
  if (saved) setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

// Debug lines are kept only while the debug setting is on, and then within a bound.
TEST_F(System, DebugLogIsKeptOnlyWhenAskedAndStaysBounded) {
  test::KeepDebugLog(false);
  for (int i = 0; i < 1000; ++i) DebugLog("drawing messagebox!");
  EXPECT_EQ(test::DebugOutput(), "");
  test::KeepDebugLog(true);
  const std::string line(100, 'x');
  for (int i = 0; i < 50000; ++i) DebugLog(line + std::to_string(i));
  const std::string& kept = test::DebugOutput();
  EXPECT_LE(kept.size(), kDebugKeepLimit);
  EXPECT_GE(kept.size(), kDebugKeepLimit / 2);
  // The newest lines stay, whole.
  EXPECT_EQ(kept.substr(kept.size() - 106), line + "49999\n");
  EXPECT_EQ(kept.front(), 'x');
}

// The display and notify logs are kept only while a test asks for them: the game keeps neither.
TEST_F(System, DisplayAndNotifyLogsAreKeptOnlyWhenAsked) {
  test::SetNotifyHook([](const std::string&, bool, bool) { return true; });
  for (bool keep : {false, true}) {
    test::RecordDisplayEvents(keep);
    test::RecordNotices(keep);
    ContextRef c = Graphics(64, 48, 0, 60);
    ASSERT_TRUE(c);
    Notify("Invalid translation file!", true);
    Confirm("Quit?");
    CloseGraphics(c);
    EXPECT_EQ(test::DisplayLog().size(), keep ? 2u : 0u) << keep;
    EXPECT_EQ(test::NotifyLog().size(), keep ? 2u : 0u) << keep;
  }
}

// Where no box can be shown (the off-screen driver shows none), a notice, a question and a fatal
// notice still reach stderr; the fatal one ends the program with status 255.
TEST(SystemNotices, WithoutABoxEveryNoticeGoesToStderr) {
  harness::Session s{1, 0};
  testing::internal::CaptureStderr();
  Notify("Invalid translation file!", false);
  EXPECT_FALSE(Confirm("Quit?", false));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Invalid translation file!"), std::string::npos) << err;
  EXPECT_NE(err.find("Quit?"), std::string::npos) << err;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::InterceptEnd(false);
  // The process that dies runs this test anew in a sandbox of its own, which no destructor removes.
  EXPECT_EXIT(
      {
        harness::RemoveTree(s.root());
        FatalNotice("The game data file is missing.");
      },
      testing::ExitedWithCode(255), "The game data file is missing.");
}

TEST_F(System, EnvironmentReadsWithTestOverrides) {
  setenv("TSR_PROBE_VAR", "real", 1);
  EXPECT_EQ(EnvText("TSR_PROBE_VAR"), "real");
  test::SetEnv("TSR_PROBE_VAR", "fake");
  EXPECT_EQ(EnvText("TSR_PROBE_VAR"), "fake");
  EXPECT_EQ(EnvText("USER"), "tester");
  EXPECT_EQ(EnvText("TSR_SURELY_UNSET_VAR"), "");
  unsetenv("TSR_PROBE_VAR");
}

// A renderer name that is not known is said on stderr, once, with the choice taken instead, its
// control bytes escaped (a terminal must not take them); the known names (in any case) and an empty
// value say nothing. The display opens either way.
TEST_F(System, AnUnknownRendererNameIsReportedOnceWithTheChoiceTaken) {
  const struct { const char* value; bool reported; const char* shown; } cases[] = {
      {"vulkan", true, "vulkan"}, {"Software", false, ""}, {"OPENGL", false, ""}, {"", false, ""},
      {"soft", true, "soft"},
      {"\x1b[2J\x1b]0;owned\x07gl\x7f", true, "\\x1b[2J\\x1b]0;owned\\x07gl\\x7f"},
      {"s\xc3\xb3" "ft\xc2\x85\xe2\x80", true, "s\xc3\xb3" "ft\\xc2\\x85\\xe2\\x80"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    test::ClearOutputs();
    s.setEnv("TESSAROON_RENDERER", c.value);
    ASSERT_TRUE(Graphics(300, 200, 0, 60));
    ASSERT_TRUE(Graphics(320, 240, 0, 60));
    const std::string err = test::ErrorOutput();
    const std::string line = std::string("TESSAROON_RENDERER=") + c.shown +
                             " is not a renderer this game knows (software or opengl); the renderer is "
                             "chosen automatically\n";
    if (!c.reported) {
      EXPECT_EQ(err, "");
      continue;
    }
    ASSERT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find(line), err.size() - line.size()) << "once: " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST_F(System, InitPlatformEntersAppDirAndTurnsSignalsIntoQuitRequests) {
  char before[4096];
  ASSERT_TRUE(getcwd(before, sizeof before));
  InitPlatform(0, nullptr);
  char now[4096];
  ASSERT_TRUE(getcwd(now, sizeof now));
  EXPECT_EQ(std::string(now), AppDir());
  EXPECT_FALSE(AppTerminate());
  std::raise(SIGTERM);
  EXPECT_TRUE(AppTerminate());
  EXPECT_FALSE(AppTerminate());
  std::raise(SIGINT);
  EXPECT_TRUE(AppTerminate());
  // A closed terminal is a quit request too, and a closed output is no death.
  std::raise(SIGHUP);
  EXPECT_TRUE(AppTerminate());
  std::raise(SIGPIPE);
  EXPECT_FALSE(AppTerminate());
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(sig, SIG_DFL);
  ASSERT_EQ(chdir(before), 0);
}

}  // namespace

// An OpenGL that rasterises on the processor is passed over for the software path.
TEST(RendererChoice, RecognisesSoftwareRasterisers) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const auto& [name, software] : cases)
    EXPECT_EQ(platform::detail::IsSoftwareRasteriserName(name), software) << name;
}

// Where no session bus is given (the address unset or empty, and no bus socket of this user's in
// XDG_RUNTIME_DIR), the D-Bus library is given an address it refuses at once, so the display
// library's start launches no bus helper; a bus that is given, by address or by its socket, is
// left as it is.
TEST(SessionBus, OnlyASessionWithoutABusIsKeptFromStartingOne) {
  const std::string runtime = harness::MakeTempDir("tsr-runtime");
  const std::string bus = runtime + "/bus";
  const auto makeSocket = [&] {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::snprintf(at.sun_path, sizeof at.sun_path, "%s", bus.c_str());
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    close(fd);
    return bound;
  };
  enum class Bus { None, Socket, File };
  struct Case {
    const char* what;
    const char* address;   // nullptr: unset
    Bus atRuntime;
    const char* after;     // nullptr: unset
  };
  const Case cases[] = {
      {"unset, no runtime bus", nullptr, Bus::None, detail::kNoSessionBus},
      {"empty, no runtime bus", "", Bus::None, detail::kNoSessionBus},
      {"unset, a file where the runtime bus would be", nullptr, Bus::File, detail::kNoSessionBus},
      {"unset, the runtime bus's socket", nullptr, Bus::Socket, nullptr},
      {"given", "unix:path=/run/user/1000/bus", Bus::None, "unix:path=/run/user/1000/bus"},
  };
  const char* oldAddress = std::getenv(detail::kSessionBusVariable);
  const std::string keptAddress = oldAddress ? oldAddress : "";
  const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  const std::string keptRuntime = oldRuntime ? oldRuntime : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink(bus.c_str());
    if (c.atRuntime == Bus::Socket) {
      ASSERT_TRUE(makeSocket());
    } else if (c.atRuntime == Bus::File) {
      FILE* f = std::fopen(bus.c_str(), "w");
      ASSERT_TRUE(f);
      std::fclose(f);
    }
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (c.address)
      setenv(detail::kSessionBusVariable, c.address, 1);
    else
      unsetenv(detail::kSessionBusVariable);
    detail::KeepSessionBusFromStarting();
    const char* now = std::getenv(detail::kSessionBusVariable);
    if (c.after) {
      EXPECT_STREQ(now, c.after);
    } else {
      EXPECT_EQ(now, nullptr) << now;
    }
  }
  if (oldAddress) setenv(detail::kSessionBusVariable, keptAddress.c_str(), 1);
  else unsetenv(detail::kSessionBusVariable);
  if (oldRuntime) setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  harness::RemoveTree(runtime);
}

namespace {

// Made as this program's own statics are: in a renderer probe, which is served before any of them,
// it never runs, so its mark never comes.
const bool gStaticsMade = [] {
  if (const char* fd = std::getenv("TSR_STATICS_MARK")) {
    const ssize_t n = write(std::atoi(fd), "s", 1);
    (void)n;
  }
  return true;
}();

// The renderer probe is the running program started afresh: in any program that brings the game
// up (a test, a benchmark) as in the game, it answers on its pipe and ends before that program's
// own statics are made and its main runs (which here would run this suite again, and name no
// answer). A probe named with a pipe it holds but another process as its parent (the game that
// started it) probes nothing: one stderr line, status 2.
TEST(SystemProbe, AProbeAnswersOnlyTheGameThatStartedItBeforeTheProgramsOwnStatics) {
  ASSERT_TRUE(gStaticsMade);
  for (const bool ourOwn : {true, false}) {
    SCOPED_TRACE(ourOwn ? "named by its parent" : "named with another parent");
    int answerPipe[2], markPipe[2], errPipe[2];
    ASSERT_EQ(pipe(answerPipe), 0);
    ASSERT_EQ(pipe(markPipe), 0);
    ASSERT_EQ(pipe(errPipe), 0);
    const pid_t parent = ourOwn ? getpid() : 1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(answerPipe[0]);
      close(markPipe[0]);
      close(errPipe[0]);
      dup2(errPipe[1], 2);
      const std::string probe = std::string(detail::kRendererProbeVariable) + "=" + std::to_string(parent) + ":" +
                                std::to_string(answerPipe[1]);
      const std::string mark = "TSR_STATICS_MARK=" + std::to_string(markPipe[1]);
      // Where the program's own main runs instead, it runs no case.
      char* envp[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(mark.c_str()),
                      const_cast<char*>("GTEST_FILTER=-*"), const_cast<char*>("SDL_VIDEODRIVER=offscreen"), nullptr};
      char* argv[] = {const_cast<char*>(detail::kRendererProbeName), nullptr};
      execve("/proc/self/exe", argv, envp);
      _exit(127);
    }
    for (int fd : {answerPipe[1], markPipe[1], errPipe[1]}) close(fd);
    const auto readAll = [](int fd) {
      std::string text;
      char buf[512];
      ssize_t n;
      while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
      close(fd);
      return text;
    };
    const std::string answer = readAll(answerPipe[0]), marks = readAll(markPipe[0]), err = readAll(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(marks, "") << "the program's own statics were made before the probe was served";
    if (ourOwn) {
      EXPECT_EQ(answer.size(), 1u) << "the probe gave no answer: " << err;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(answer, "");
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << err;
      EXPECT_EQ(err, "Tessaroon: TESSAROON_RENDERER_PROBE is set, but names no probe the game started; start the "
                     "game without it\n");
    }
  }
}

}  // namespace
