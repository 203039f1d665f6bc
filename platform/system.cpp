// System services: the title, message boxes, ending the program, standard output, the debug log,
// the environment, start-up of the layer, and the one-call set-up of a headless test process.
#include "platform/system.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>

#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sdl_backend.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "platform/timer.h"

namespace platform {

std::string AppTitle = "Tessaroon";

namespace detail {

std::string Latin1ToUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace detail

namespace {

struct SystemState {
  test::NotifyHook notifyHook;
  bool keepNotifyLog = false;            // the notify log, for the tests only
  std::vector<test::NotifyRecord> notifyLog;
  bool interceptEnd = false;
  std::string printed;
  std::string errors;
  std::string debug;
  bool echoDebug = std::getenv("TESSAROON_DEBUG") != nullptr;
  bool keepDebug = echoDebug;
  std::map<std::string, std::string> env;
};

SystemState& Sys() {
  static SystemState s;
  return s;
}

bool CurrentFullScreen() { return detail::D().window && detail::D().fullScreen; }

// Shows a box with one or two buttons; returns true for OK/Yes. Over a full-screen display the
// window leaves full screen for the box and returns to it afterwards.
bool ShowBox(const std::string& text, bool serious, bool question, bool* shown = nullptr) {
  if (shown) *shown = false;
  std::string title = detail::Latin1ToUtf8(AppTitle);
  std::string body = detail::Latin1ToUtf8(text);
  bool haveVideo = SDL_WasInit(SDL_INIT_VIDEO) || detail::EnsureVideo();
  if (haveVideo && !detail::OffscreenDriver()) {
    SDL_Window* parent = detail::D().window;
    bool wasFull = CurrentFullScreen();
    if (wasFull) SDL_SetWindowFullscreen(parent, 0);
    SDL_MessageBoxButtonData buttons[2];
    int n = 0;
    if (question) {
      buttons[n++] = SDL_MessageBoxButtonData{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"};
      buttons[n++] = SDL_MessageBoxButtonData{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"};
    } else {
      buttons[n++] = SDL_MessageBoxButtonData{
          SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    }
    SDL_MessageBoxData data{};
    data.flags = serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    data.window = parent;
    data.title = title.c_str();
    data.message = body.c_str();
    data.numbuttons = n;
    data.buttons = buttons;
    int pressed = -1;
    int rc = SDL_ShowMessageBox(&data, &pressed);
    if (wasFull) SDL_SetWindowFullscreen(parent, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Input that reached the game while the box was up is not the game's.
    FlushKeys();
    FlushMouse();
    if (rc == 0) {
      if (shown) *shown = true;
      return pressed == 1;
    }
  }
  // No box could be shown (no display): the notice goes to stderr so it is never silent.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
  std::fflush(stderr);
  return !question;
}

[[noreturn]] void Exit(int status) {
  std::fflush(nullptr);
  // Skip static destructors: objects of the layer may outlive the libraries they were made with.
  std::_Exit(status);
}

void OnSignal(int) { detail::RequestQuitFromSignal(); }

void RecordNotice(const test::NotifyRecord& record) {
  if (Sys().keepNotifyLog) Sys().notifyLog.push_back(record);
}

}  // namespace

void Notify(const std::string& text, bool serious) {
  RecordNotice(test::NotifyRecord{text, serious, CurrentFullScreen(), false});
  if (Sys().notifyHook) {
    auto hook = Sys().notifyHook;
    hook(text, serious, CurrentFullScreen());
    return;
  }
  ShowBox(text, serious, false);
}

bool Confirm(const std::string& text, bool serious) {
  RecordNotice(test::NotifyRecord{text, serious, CurrentFullScreen(), true});
  if (Sys().notifyHook) {
    auto hook = Sys().notifyHook;
    return hook(text, serious, CurrentFullScreen());
  }
  return ShowBox(text, serious, true);
}

void End() {
  if (Sys().interceptEnd) throw test::ProgramEnded(0, "");
  Exit(0);
}

void RuntimeError(const std::string& text) {
  if (Sys().interceptEnd) throw test::ProgramEnded(255, text);
  std::string t = detail::Latin1ToUtf8(text);
  std::fprintf(stderr, "%s\n", t.c_str());
  Exit(255);
}

void FatalNotice(const std::string& text) {
  RecordNotice(test::NotifyRecord{text, true, CurrentFullScreen(), false});
  bool shown = false;
  if (Sys().notifyHook) {
    auto hook = Sys().notifyHook;
    hook(text, true, CurrentFullScreen());
  } else {
    ShowBox(text, true, false, &shown);
  }
  if (Sys().interceptEnd) throw test::ProgramEnded(255, text);
  // A box shown on screen is repeated on stderr; without one, ShowBox has written it there.
  if (shown) {
    std::string t = detail::Latin1ToUtf8(text);
    std::fprintf(stderr, "%s: %s\n", detail::Latin1ToUtf8(AppTitle).c_str(), t.c_str());
  }
  Exit(255);
}

void Print(const std::string& text) {
  std::string line = detail::Latin1ToUtf8(text) + "\r\n";
  Sys().printed += line;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void ErrorLine(const std::string& text) {
  const std::string line = detail::Latin1ToUtf8(AppTitle) + ": " + text + "\n";
  Sys().errors += line;
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::string SystemErrorText(int code) {
  if (code == 0) return "unknown error";
  char buf[256];
  // The GNU form returns the text, which may or may not be in buf.
  return strerror_r(code, buf, sizeof buf);
}

// Debug lines are kept (and echoed to stderr) only while TESSAROON_DEBUG is set; the kept text
// holds the newest lines within kDebugKeepLimit bytes, so a long session stays bounded.
void DebugLog(const std::string& text) {
  if (!Sys().keepDebug) return;
  std::string& kept = Sys().debug;
  kept += text;
  kept += "\n";
  if (kept.size() > kDebugKeepLimit) {
    size_t cut = kept.size() - kDebugKeepLimit / 2;
    size_t lineStart = kept.find('\n', cut);
    kept.erase(0, lineStart == std::string::npos ? kept.size() : lineStart + 1);
  }
  if (Sys().echoDebug) {
    std::string t = detail::Latin1ToUtf8(text);
    std::fprintf(stderr, "%s\n", t.c_str());
  }
}

std::string EnvText(const std::string& name) {
  auto it = Sys().env.find(name);
  if (it != Sys().env.end()) return it->second;
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

// Textures are freed when their image is released, so there is no queue to flush.
void GCCollect() {}

void InitPlatform(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::string dir = AppDir();
  if (!dir.empty() && chdir(dir.c_str()) != 0) DebugLog("cannot enter the application folder " + dir);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  detail::StartRendererProbe();
}

namespace test {

void SetNotifyHook(NotifyHook hook) { Sys().notifyHook = std::move(hook); }
void RecordNotices(bool on) { Sys().keepNotifyLog = on; }
const std::vector<NotifyRecord>& NotifyLog() { return Sys().notifyLog; }
void ClearNotifyLog() { Sys().notifyLog.clear(); }
void InterceptEnd(bool on) { Sys().interceptEnd = on; }
const std::string& PrintedOutput() { return Sys().printed; }
const std::string& ErrorOutput() { return Sys().errors; }
const std::string& DebugOutput() { return Sys().debug; }
void ClearOutputs() {
  Sys().printed.clear();
  Sys().errors.clear();
  Sys().debug.clear();
}
void KeepDebugLog(bool on) { Sys().keepDebug = on; }
void SetEnv(const std::string& name, const std::string& value) { Sys().env[name] = value; }
void ClearEnv() { Sys().env.clear(); }

void SetUpHeadless() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  EndGraphics();
  // Video started earlier on another driver: start it again on the offscreen one.
  if (SDL_WasInit(SDL_INIT_VIDEO) && !detail::OffscreenDriver()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  UseVirtualClock(true);
  SetVirtualTime(0);
  SetFlipCost(0);
  SetPollStep(0);
  FailCreateTimer(false);
  UseNullAudio(true);
  FailGraphics(0);
  SetDesktop(0, 0, 0, 0, {});
  SetFlipHook(nullptr);
  SetRunLimit(0);
  ResetFrameCount();
  RecordDisplayEvents(true);
  ClearDisplayLog();
  ClearQueuedEvents();
  RecordDraws(false);
  ClearDrawLog();
  detail::ResetInputState();
  Sys().notifyHook = nullptr;
  RecordNotices(true);
  ClearNotifyLog();
  Sys().interceptEnd = true;
  ClearOutputs();
  KeepDebugLog(true);
  ClearEnv();
  AutoMidHandle(false);
  ResetDrawState();
}

}  // namespace test
}  // namespace platform
