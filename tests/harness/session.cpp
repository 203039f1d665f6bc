// harness::Session: a headless, sandboxed, seeded platform for one test, restored at the end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "shell/saver.h"
#include "tests/harness/harness.h"

namespace harness {

namespace T = platform::test;

namespace {
// With HARNESS_FRAME_DIGEST naming a folder, every flipped frame's hash is appended to a file named
// after the test program there (session number, frame index, hash), so two builds can be compared
// frame by frame.
std::FILE* DigestFile() {
  // The lambda runs once per process, so "w" empties the digest a single time and later sessions
  // append to the same handle. A null result (variable unset or empty, or fopen failing) is kept
  // too, and the flip hook then skips hashing.
  static std::FILE* f = [] () -> std::FILE* {
    const char* dir = std::getenv("HARNESS_FRAME_DIGEST");
    if (!dir || !*dir) return nullptr;
    char exe[512] = {0};
    // readlink writes no terminator and returns the length, or -1 on failure, so the name is built
    // from n.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string name = n > 0 ? std::string(exe, static_cast<size_t>(n)) : "unknown";
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so "unknown" is kept whole.
    name = name.substr(name.rfind('/') + 1);
    return std::fopen((std::string(dir) + "/" + name + ".digest").c_str(), "w");
  }();
  return f;
}

// Each step depends on the hash so far, so the position of a byte counts as well as its value.
// Just width * 4 bytes of a row are read, which leaves out any row padding.
uint64_t FrameHash(const platform::PixmapRef& p) {
  uint64_t h = 1469598103934665603ull;
  if (!p) return 0;
  for (int y = 0; y < p->height; ++y) {
    const uint8_t* row = p->row(y);
    for (int x = 0; x < p->width * 4; ++x) h = (h ^ row[x]) * 1099511628211ull;
  }
  return h;
}
}  // namespace

Session::Session(int32_t seed, int runLimit) {
  T::SetUpHeadless();
  root_ = MakeTempDir("tsr-session");
  mkdir(appDir().c_str(), 0755);
  mkdir(userDir().c_str(), 0755);
  mkdir((root_ + "/home").c_str(), 0755);
  T::SetAppDir(appDir());
  T::SetUserSupportFolder(userDir());
  T::SetUserDatabaseHome("");   // an unset HOME never reaches the tester's own home
  T::ClearEnv();
  T::SetEnv("HOME", root_ + "/home");
  T::SetEnv("XDG_DATA_HOME", "");
  T::SetEnv("USER", "tester");
  T::SetEnv("LANGUAGE", "");
  T::SetEnv("LC_ALL", "");
  T::SetEnv("LC_MESSAGES", "");
  T::SetEnv("LANG", "C");
  T::FailWritesAfter(-1);
  T::FailCreateTimer(false);
  platform::SeedRnd(seed);
  T::ResetFrameCount();
  T::SetRunLimit(runLimit);
  // Counts the sessions of this process from 1, telling apart digest lines whose frame indexes
  // start over with each session.
  static int sessions = 0;
  int session = ++sessions;
  // The hook holds this, so the destructor must unset it before the members go.
  T::SetFlipHook([this, session](const T::FrameInfo& f) {
    // Hashed before the test's own hooks run, so nothing they draw gets into the digest.
    if (std::FILE* d = DigestFile()) {
      std::fprintf(d, "%d %d %016llx\n", session, f.index,
                   static_cast<unsigned long long>(FrameHash(T::CaptureFrame())));
      std::fflush(d);
    }
    // Iterating the copy keeps a push_back from invalidating the loop; a hook added here first
    // runs at the next flip.
    auto hooks = frameHooks_;  // a hook may add hooks
    for (auto& h : hooks) h(f);
  });
}

Session::~Session() {
  // A save handed to the saver lands before the sandbox goes, or it would write into the folder as
  // it is removed and leave it behind.
  WaitForSaves(10000);
  T::SetFlipHook(nullptr);
  // Events not yet delivered may capture locals of the finished test, so they must not reach the
  // next session.
  T::ClearQueuedEvents();
  T::SetRunLimit(0);
  platform::EndGraphics();
  T::SetAppDir("");
  T::SetUserSupportFolder("");
  T::UseTheUserDatabase();
  T::ClearEnv();
  T::FailWritesAfter(-1);
  T::FailCreateTimer(false);
  T::SetFlipCost(0);
  T::SetPollStep(0);
  T::UseVirtualClock(false);
  if (!std::getenv("HARNESS_KEEP")) RemoveTree(root_);
}

// symlink doesn't check its target, so true doesn't prove the bundle exists. A relative buildDir
// would be resolved from the sandbox's app folder, not the working directory. A second call fails
// because the link is already there.
bool Session::linkBundle(const std::string& buildDir) {
  std::string target = buildDir + "/Tessaroon.app";
  std::string link = appDir() + "/Tessaroon.app";
  return symlink(target.c_str(), link.c_str()) == 0;
}

void Session::setEnv(const std::string& name, const std::string& value) { T::SetEnv(name, value); }

platform::ContextRef Session::openDisplay(int w, int h) { return platform::Graphics(w, h, 0, 60, 2); }

// Time 0 is already reached when the virtual clock starts, so the frame alone decides; atTime
// passes frame -1 to leave the decision to the clock.
void Session::at(int frame, std::function<void()> fn) { T::QueueEvent(0, frame, std::move(fn)); }

void Session::atTime(int64_t ms, std::function<void()> fn) { T::QueueEvent(ms, -1, std::move(fn)); }

void Session::moveAt(int frame, int x, int y) {
  at(frame, [x, y] { T::InjectMouseMove(x, y); });
}

void Session::pointerOut(int frame) {
  at(frame, [] { T::InjectPointerLeft(); });
}

void Session::buttonAt(int frame, int button, bool down) {
  at(frame, [button, down] { T::InjectMouseButton(button, down); });
}

// The move is queued ahead of the press so that the press lands at (x, y). The release comes one
// frame later: a click at frame 3 is down at 3 and up at 4.
void Session::clickAt(int frame, int x, int y, int button) {
  moveAt(frame, x, y);
  buttonAt(frame, button, true);
  buttonAt(frame + 1, button, false);
}

// Maps the point now, when the script is written: (50, 25) through {20, 10, 2, 2} gives 20 + 50 *
// 2 = 120 and 10 + 25 * 2 = 60.
void Session::clickDesign(int frame, float x, float y, const Mapping& m, int button) {
  clickAt(frame, DesignX(x, m), DesignY(y, m), button);
}

void Session::keyAt(int frame, int code, bool down) {
  at(frame, [code, down] { T::InjectKey(code, down); });
}

void Session::key(int frame, int code) {
  keyAt(frame, code, true);
  keyAt(frame + 1, code, false);
}

void Session::type(int frame, const std::string& text) {
  at(frame, [text] {
    // Without the cast, a signed char would turn 0xE9 into -23 instead of 233. The whole text
    // arrives in one event.
    for (char c : text) T::InjectChar(static_cast<unsigned char>(c));
  });
}

void Session::typeCode(int frame, int code) {
  at(frame, [code] { T::InjectChar(code); });
}

void Session::quit(int frame) {
  at(frame, [] { T::InjectQuit(); });
}

void Session::quitChord(int frame, bool held) {
  at(frame, [held] { T::InjectQuitChord(held); });
}

void Session::suspend(int frame) {
  at(frame, [] { T::InjectSuspend(true); });
}

void Session::resume(int frame) {
  at(frame, [] { T::InjectSuspend(false); });
}

// Hooks run in the order added and stay until the session ends, so whatever they capture by
// reference must outlive the last flip.
void Session::onFrame(std::function<void(const T::FrameInfo&)> fn) { frameHooks_.push_back(std::move(fn)); }

int Session::frames() const { return T::FrameCount(); }

platform::PixmapRef Session::frame() const { return T::CaptureFrame(); }

}  // namespace harness
