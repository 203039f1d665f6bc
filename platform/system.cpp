// System services: the title, message boxes, ending the program, standard output, the debug log,
// the environment, start-up of the layer, and the one-call set-up of a headless test process.
#include "platform/files.h"
#include "platform/system.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <mutex>

#include "platform/audio.h"
#include "platform/boxtext.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/graphics_desktop.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sdl_backend.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/testhooks.h"
#include "platform/timer.h"

// A build under AddressSanitizer checks for leaks where the game ends (below).
#if defined(__SANITIZE_ADDRESS__)
#define TESSAROON_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSAROON_LEAK_CHECK 1
#endif
#endif
#ifdef TESSAROON_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

std::string AppTitle = "Tessaroon";

namespace {

// The renderer probe is the running program started afresh (/proc/self/exe), served here before
// anything of the program itself runs: an initializer of the highest priority a program may give
// one runs before every static object of the program is made (those of the default order, in
// whatever order the link put them), so the probe answers whatever program brought the game up
// (the game, or a test or benchmark that runs the game's start-up) and runs none of that program's
// own initializers or its main. RunRendererProbe therefore uses no object of the program's that is
// made at start: the C library's and the display library's calls alone.
__attribute__((constructor(101))) void ServeRendererProbe() {
  if (const char* probe = std::getenv(detail::kRendererProbeVariable)) detail::RunRendererProbe(probe);
}

}  // namespace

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

// Debug lines are asked for by TESSAROON_DEBUG=1 alone: unset, empty, 0 or any other value asks
// for none.
bool DebugAsked() {
  const char* value = std::getenv("TESSAROON_DEBUG");
  return value && std::strcmp(value, "1") == 0;
}

struct SystemState {
  test::NotifyHook notifyHook;
  bool keepNotifyLog = false;            // the notify log, for the tests only
  std::vector<test::NotifyRecord> notifyLog;
  bool interceptEnd = false;
  bool boxProcess = false;               // InitPlatform ran: boxes show in a process of their own
  std::string printed;
  std::string errors;
  std::string debug;
  bool echoDebug = DebugAsked();
  bool keepDebug = echoDebug;
  std::map<std::string, std::string> env;
  std::function<void()> displayLostSave;
  bool displayLost = false;              // the display went away: no box can show any more
  bool stopSaid = false;                 // a fatal stop has said its line (and saved): it ends the process
};

SystemState& Sys() {
  static SystemState s;
  return s;
}

bool CurrentFullScreen() { return detail::D().window && detail::D().fullScreen; }

// The box process is this program started again with this variable in its environment: the number
// of a descriptor it inherits, a sealed memory file that holds the box's request (BoxRequest). No
// argument makes the program a box: the command line is the game's alone. Its name in the process
// list (argv[0]) says what it is.
constexpr const char* kBoxRequestVariable = "TESSAROON_BOX_REQUEST";
constexpr const char* kBoxProcessName = "Tessaroon-box";
static_assert(std::char_traits<char>::length(kBoxProcessName) < 16, "a command name holds 15 bytes");
constexpr char kBoxRequestMark[] = "Tessaroon box request 1";
// The seals a request is made with: nothing may change it once written.
constexpr int kBoxRequestSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

// What the game asks of its box process: the box's kind, form, title and text (UTF-8), the
// application's id, the X id of the game's window the box belongs to (0: none), the game's process
// id (the box's parent, and the process the box's window is said to be drawn by), and the icon
// (_NET_WM_ICON cardinals; empty: none).
struct BoxRequest {
  bool serious = false;
  bool question = false;
  std::string title, text, appId;
  unsigned long owner = 0;
  long game = 0;
  std::vector<uint32_t> icon;
};

// How a box ended: answered by the player, ended by a quit request, or never shown.
enum class BoxEnd { Answered, EndedByQuit, NotShown };

// The system's box for the given texts (UTF-8), in this process, its text broken to the screen; it
// returns only once answered. SDL's return code: 0 when the box was shown.
int ShowSystemBox(const char* title, const char* text, bool serious, bool question, SDL_Window* parent,
                  bool& yes) {
  // The locale named for the box is the box's alone.
  const char* lcAll = std::getenv("LC_ALL");
  const std::string oldLcAll = lcAll ? lcAll : "";
  const bool utf8 = UseUtf8LocaleForBoxes();
  const std::string body = FitBoxText(utf8 ? std::string(text) : WithoutAccents(text));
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
  data.title = title;
  data.message = body.c_str();
  data.numbuttons = n;
  data.buttons = buttons;
  int pressed = -1;
  const int rc = SDL_ShowMessageBox(&data, &pressed);
  yes = pressed == 1;
  if (lcAll) setenv("LC_ALL", oldLcAll.c_str(), 1);
  else unsetenv("LC_ALL");
  return rc;
}

// Whether the box process leads its own process group (SpawnBox makes it so): only then may it end
// the whole group.
volatile std::sig_atomic_t gBoxGroupOwn = 0;

// The game has ended (the parent-death signal): the box process ends with every process of its
// group, the display library's own box process included, which would otherwise stay on screen.
void EndBoxGroup(int) {
  if (gBoxGroupOwn) kill(0, SIGKILL);
  _exit(1);
}

// The request's bytes: the mark, then its fields each ended by a NUL byte, then the icon's
// cardinals.
std::string BoxRequestBytes(const BoxRequest& r) {
  std::string bytes(kBoxRequestMark, sizeof kBoxRequestMark);
  // A NUL within a text would end it there, as an argument's did.
  for (const std::string& field :
       {std::string(r.serious ? "warning" : "information"), std::string(r.question ? "question" : "notice"),
        std::string(r.title.c_str()), std::string(r.text.c_str()), std::string(r.appId.c_str()),
        std::to_string(r.owner), std::to_string(r.game)})
    bytes += field + '\0';
  bytes.append(reinterpret_cast<const char*>(r.icon.data()), r.icon.size() * 4);
  return bytes;
}

// The request written for the box process: a sealed memory file, closed on exec (the box's start
// hands it on). -1 when it cannot be made.
int WriteBoxRequest(const BoxRequest& r) {
  const std::string bytes = BoxRequestBytes(r);
  const int fd = memfd_create("tessaroon-box-request", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  if (done != bytes.size() || fcntl(fd, F_ADD_SEALS, kBoxRequestSeals) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// In the box process: the request its parent handed it, read from the descriptor the environment
// names (then closed, and the variable removed, so that nothing the box starts inherits either).
// False unless it is a sealed request of the game that is this process's parent.
bool ReadBoxRequest(const char* fdText, BoxRequest& r) {
  char* end = nullptr;
  const long fd = std::strtol(fdText, &end, 10);
  unsetenv(kBoxRequestVariable);
  if (!*fdText || *end || fd < 3 || fd > 1 << 20) return false;
  std::string bytes;
  struct stat st {};
  // A file that takes no seals (an ordinary file: -1) is no request.
  const int seals = fcntl(int(fd), F_GET_SEALS);
  const bool sealed = seals != -1 && (seals & kBoxRequestSeals) == kBoxRequestSeals;
  if (sealed && fstat(int(fd), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= (64 << 20)) {
    bytes.resize(size_t(st.st_size));
    if (pread(int(fd), bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())) bytes.clear();
  }
  close(int(fd));
  if (bytes.compare(0, sizeof kBoxRequestMark, std::string(kBoxRequestMark, sizeof kBoxRequestMark)) != 0)
    return false;
  std::vector<std::string> fields;
  size_t at = sizeof kBoxRequestMark;
  for (int k = 0; k < 7; ++k) {
    const size_t nul = bytes.find('\0', at);
    if (nul == std::string::npos) return false;
    fields.push_back(bytes.substr(at, nul - at));
    at = nul + 1;
  }
  if ((bytes.size() - at) % 4 != 0) return false;
  r.serious = fields[0] == "warning";
  r.question = fields[1] == "question";
  r.title = fields[2];
  r.text = fields[3];
  r.appId = fields[4];
  r.owner = std::strtoul(fields[5].c_str(), nullptr, 10);
  r.game = std::strtol(fields[6].c_str(), nullptr, 10);
  r.icon.resize((bytes.size() - at) / 4);
  if (!r.icon.empty()) std::memcpy(r.icon.data(), bytes.data() + at, r.icon.size() * 4);
  return r.game > 0 && r.game == long(getppid());
}

// In the box process: a display that goes away while the box shows ends the box as one not shown
// (status 2), without a line of its own: the game says what there is to say. Left to itself the X
// library writes a line for each connection and ends with status 1, which reads as a box answered.
int OnBoxDisplayLost(void*) { std::_Exit(2); }

void WatchBoxDisplay() {
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY);   // the one the display library then loads
  if (!x11) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(OnBoxDisplayLost);
}

// The box process: shows the box and ends with 0 for OK/Yes, 1 for No or a box closed otherwise,
// 2 when no box could be shown (its request not read included). The box's window is the game's to
// the desktop (the application's class, the game's process and icon) and shows above the other
// windows with the focus.
[[noreturn]] void RunBoxProcess(const char* requestFd) {
  // Started from /proc/self/exe, its command name would be "exe": the process list (ps, top, pgrep)
  // reads this one, as its first argument says it.
  prctl(PR_SET_NAME, kBoxProcessName);
  // The parent-death signal set before the start (SIGKILL) ends this process alone; from here on
  // it ends the group. A game that died in between has already sent it.
  gBoxGroupOwn = getpgrp() == getpid();
  struct sigaction sa {};
  sa.sa_handler = EndBoxGroup;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  BoxRequest r;
  if (!ReadBoxRequest(requestFd, r)) {
    ErrorLine(std::string(kBoxRequestVariable) + " is set, but names no box the game asked for; start the game "
              "without it");
    std::_Exit(2);
  }
  WatchBoxDisplay();
  SDL_Window* owner = detail::ClaimBoxWindow(r.title, r.appId, std::move(r.icon), r.owner, r.game);
  bool yes = false;
  const int rc = ShowSystemBox(r.title.c_str(), r.text.c_str(), r.serious, r.question, owner, yes);
  std::_Exit(rc != 0 ? 2 : yes ? 0 : 1);
}

// Starts the box process in a process group of its own (so that the box's own helpers end with
// it), tied to this process's life: however this process ends, the box's group ends with it. Its
// pid, or -1 when it could not be started.
pid_t SpawnBox(const std::string& title, const std::string& body, bool serious, bool question) {
  BoxRequest request;
  request.serious = serious;
  request.question = question;
  request.title = title;
  request.text = body;
  request.appId = detail::ApplicationId();
  request.owner = detail::GameXWindow();   // 0: no window of the game's
  request.game = long(getpid());
  request.icon = detail::WindowIconCardinals();
  const int requestFd = WriteBoxRequest(request);
  if (requestFd < 0) return -1;
  // The environment the box starts with: this one, with the request's descriptor named.
  std::vector<std::string> env;
  const std::string prefix = std::string(kBoxRequestVariable) + "=";
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.push_back(*e);
  env.push_back(prefix + std::to_string(requestFd));
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  const char* argv[] = {kBoxProcessName, nullptr};
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    close(requestFd);
    return -1;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(requestFd);
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    fcntl(requestFd, F_SETFD, 0);   // the request alone is kept across the exec
    execve("/proc/self/exe", const_cast<char* const*>(argv), envp.data());
    const int err = errno;
    ssize_t written = write(fds[1], &err, sizeof err);
    (void)written;
    _exit(127);
  }
  close(requestFd);
  setpgid(pid, pid);   // whichever side runs first sets it
  close(fds[1]);
  int err = 0;
  ssize_t n;
  do {
    n = read(fds[0], &err, sizeof err);   // nothing comes once the program runs
  } while (n < 0 && errno == EINTR);
  close(fds[0]);
  if (n > 0) {
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

// Waits for the box process while following the quit requests: one ends the box at once.
BoxEnd WaitForBox(pid_t pid, bool& yes) {
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return BoxEnd::NotShown;
      yes = WEXITSTATUS(status) == 0;
      return BoxEnd::Answered;
    }
    if (r < 0 && errno != EINTR) return BoxEnd::NotShown;
    if (detail::QuitRequestPending()) {
      if (kill(-pid, SIGKILL) != 0) kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return BoxEnd::EndedByQuit;
    }
    const timespec pause{0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

// Whether a box can be seen: a real display is open, or one is named and no driver that shows
// nothing is asked for.
bool BoxCanShow() {
  if (Sys().displayLost) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) return !detail::OffscreenDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);   // the environment or a hint
  if (asked && (strcasecmp(asked, "offscreen") == 0 || strcasecmp(asked, "dummy") == 0)) return false;
  // An X display named is reached (and held from then on, as the window's start holds it): one
  // that does not answer shows no box, and the display library's fallbacks get no turn.
  const bool x = !EnvText("DISPLAY").empty() && detail::HoldDisplay();
  return x || !EnvText("WAYLAND_DISPLAY").empty();
}

// Shows a box with one or two buttons; yes holds the answer (OK/Yes), and the default answer (OK;
// No) when the box ends otherwise. Nobody waits on a box once a quit request is pending or the
// process was asked to end by a signal: it is then not shown. A quit request that comes while it
// shows ends it, and stays pending for the game's loops. The game's window stays as it is, full
// screen too, its last frame shown without the game's pointer (BoxOpens, platform/graphics).
BoxEnd ShowBox(const std::string& text, bool serious, bool question, bool& yes) {
  yes = !question;
  if (!BoxCanShow()) return BoxEnd::NotShown;
  if (detail::QuitSignalled() || detail::QuitRequestPending()) return BoxEnd::NotShown;
  const std::string title = detail::Latin1ToUtf8(AppTitle);
  const std::string body = detail::Latin1ToUtf8(text);
  SDL_Window* parent = SDL_WasInit(SDL_INIT_VIDEO) ? detail::D().window : nullptr;
  detail::BoxOpens();
  BoxEnd end = BoxEnd::NotShown;
  // In a process of its own the box can be ended; SDL's own box waits for its answer alone.
  const pid_t box = Sys().boxProcess ? SpawnBox(title, body, serious, question) : -1;
  if (box > 0) {
    end = WaitForBox(box, yes);
  } else if (ShowSystemBox(title.c_str(), body.c_str(), serious, question, parent, yes) == 0) {
    end = BoxEnd::Answered;
  }
  if (end != BoxEnd::Answered) yes = !question;
  detail::BoxClosed();
  // Input that reached the game while the box was up is not the game's.
  FlushKeys();
  FlushMouse();
  return end;
}

// A notice's text on stderr, for where no box showed it (or before a box that ends the program).
void NoticeLine(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", detail::Latin1ToUtf8(AppTitle).c_str(), detail::Latin1ToUtf8(text).c_str());
  std::fflush(stderr);
}

[[noreturn]] void Exit(int status) {
  std::fflush(nullptr);
#ifdef TESSAROON_LEAK_CHECK
  // _Exit skips the sanitizer's own leak check at exit, so it runs here (when leak detection is on);
  // a leak found ends the process with the sanitizer's status.
  __lsan_do_leak_check();
#endif
  // Skip static destructors: objects of the layer may outlive the libraries they were made with.
  std::_Exit(status);
}

void OnSignal(int) { detail::RequestQuitFromSignal(); }

// The display is gone for good: one line says why the game ends, the game saves what it can (it
// must not reach the display: no box shows from here on), and the process ends. A second loss met
// during that save ends the process at once.
[[noreturn]] void EndForLostDisplay(const std::string& what) {
  static volatile std::sig_atomic_t ending = 0;
  if (ending) std::_Exit(1);
  ending = 1;
  Sys().displayLost = true;
  // Lost while a fatal stop's box shows: the stop has said why and saved, and ends as it would.
  if (Sys().stopSaid) Exit(255);
  ErrorLine("the game ended because the connection to its display (" + what + ") was lost");
  if (Sys().displayLostSave) Sys().displayLostSave();
  Exit(1);
}

// libX11's handler of a broken connection (its own prints a line and exits without a save); the
// argument is the connection's Display.
int OnXConnectionLost(void*) {
  const std::string where = EnvText("DISPLAY");
  EndForLostDisplay("the X server" + (where.empty() ? std::string() : " at DISPLAY=" + PrintableText(where)));
}

void RecordNotice(const test::NotifyRecord& record) {
  if (Sys().keepNotifyLog) Sys().notifyLog.push_back(record);
}

}  // namespace

void Notify(const std::string& text, bool serious) { NotifyWithLine(text, text, serious); }

void NotifyWithLine(const std::string& boxText, const std::string& line, bool serious) {
  RecordNotice(test::NotifyRecord{boxText, serious, CurrentFullScreen(), false});
  if (Sys().notifyHook) {
    auto hook = Sys().notifyHook;
    hook(boxText, serious, CurrentFullScreen());
    return;
  }
  bool yes = false;
  // No box could be shown: the notice goes to stderr so it is never silent.
  if (ShowBox(boxText, serious, false, yes) == BoxEnd::NotShown) NoticeLine(line);
}

bool Confirm(const std::string& text, bool serious) {
  RecordNotice(test::NotifyRecord{text, serious, CurrentFullScreen(), true});
  if (Sys().notifyHook) {
    auto hook = Sys().notifyHook;
    return hook(text, serious, CurrentFullScreen());
  }
  bool yes = false;
  if (ShowBox(text, serious, true, yes) == BoxEnd::NotShown) NoticeLine(text);
  return yes;
}

void End(int status) {
  if (Sys().interceptEnd) throw test::ProgramEnded(status, "");
  Exit(status);
}

void RuntimeError(const std::string& text) {
  if (Sys().interceptEnd) throw test::ProgramEnded(255, text);
  std::string t = detail::Latin1ToUtf8(text);
  std::fprintf(stderr, "%s\n", t.c_str());
  Exit(255);
}

void EndAfterError(const std::string& text) {
  if (Sys().interceptEnd) throw test::ProgramEnded(255, text);
  Exit(255);
}

void FatalNotice(const std::string& text) { FatalNotice(text, text); }

void FatalNotice(const std::string& boxText, const std::string& line) {
  RecordNotice(test::NotifyRecord{boxText, true, CurrentFullScreen(), false});
  // stderr first: whoever started the program reads it even while the box waits.
  NoticeLine(line);
  Sys().stopSaid = true;
  if (Sys().notifyHook) {
    auto hook = Sys().notifyHook;
    hook(boxText, true, CurrentFullScreen());
  } else {
    bool yes = false;
    ShowBox(boxText, true, false, yes);
  }
  if (Sys().interceptEnd) throw test::ProgramEnded(255, line);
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
  // The music's streaming thread may name a tune that fails while it plays.
  static std::mutex lock;
  const std::lock_guard<std::mutex> hold(lock);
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

// Debug lines are kept (and echoed to stderr) only while TESSAROON_DEBUG is 1; the kept text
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

void SetDisplayLostSave(std::function<void()> save) { Sys().displayLostSave = std::move(save); }

namespace detail {

// libX11 is the one the display library loaded (it is not loaded again); only its handler setter
// is asked for, by name.
void WatchDisplayConnection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(OnXConnectionLost);
  dlclose(x11);
}

}  // namespace detail

// Textures are freed when their image is released, so there is no queue to flush; what the heap
// holds free (the holes a screen's freed buffers leave) goes back to the system.
void GCCollect() { malloc_trim(0); }

void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the closed one.
    const int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

namespace {

// The session bus the D-Bus library would connect to without being told: $XDG_RUNTIME_DIR/bus, where
// that is a socket of this user's (the library's own test).
bool UserBusSocketThere() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  const std::string bus = std::string(runtime) + "/bus";
  return lstat(bus.c_str(), &st) == 0 && st.st_uid == getuid() && S_ISSOCK(st.st_mode);
}

}  // namespace

namespace detail {

// Where no session bus is given, the D-Bus library the display library opens as its video starts
// would start one itself (its X11 helper, `dbus-launch --autolaunch`): a helper that connects to the
// X server before the game does, takes seconds to fail where the home cannot be written, and where
// it succeeds leaves a bus daemon running long after the game (and keeps a server that ends with
// its last client alive). The game asks no bus of its own, so there it names an address of no
// transport, which the library refuses at once: no process, no wait, no line. A bus that is given
// is used as before; the processes the game starts inherit the choice.
void KeepSessionBusFromStarting() {
  const char* given = std::getenv(kSessionBusVariable);
  if ((given && *given) || UserBusSocketThere()) return;
  setenv(kSessionBusVariable, kNoSessionBus, 1);
}

}  // namespace detail

void InitPlatform(int, char**) {
  detail::KeepSessionBusFromStarting();
  if (const char* request = std::getenv(kBoxRequestVariable)) RunBoxProcess(request);
  // Large buffers (scaled and turned copies, decoded pictures, a layer's kept pixels) are mapped
  // each on its own, so that freeing one gives its memory back to the system at once. Left to
  // itself, the allocator raises this bound after the first such buffer is freed and takes the
  // next ones from the heap, whose holes the next screen's loads only partly fill: the title seen
  // again after a few boards held a display-sized buffer and more that nothing used.
  mallopt(M_MMAP_THRESHOLD, int(detail::kMappedBufferBytes));
  // Every thread allocates from the one heap. A thread of its own heap (the picture decoders, one
  // per core up to four) leaves that heap's top pages resident when it idles, and trimming does
  // not give them back: after the level select the title held half a megabyte more that way.
  mallopt(M_ARENA_MAX, 1);
  std::string dir = AppDir();
  if (!dir.empty() && chdir(dir.c_str()) != 0) DebugLog("cannot enter the application folder " + dir);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // A closed terminal (SIGHUP) asks the program to end as SIGINT and SIGTERM do.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  // An output nobody reads any more (a closed pipe) makes a write fail, nothing more.
  std::signal(SIGPIPE, SIG_IGN);
  Sys().boxProcess = true;
}

namespace test {

std::string BoxRequestBytes(const std::string& title, const std::string& text, long game,
                            const std::vector<uint32_t>& icon) {
  BoxRequest r;
  r.title = title;
  r.text = text;
  r.appId = "com.brevolt.Tessaroon";
  r.game = game;
  r.icon = icon;
  return platform::BoxRequestBytes(r);
}

int BoxRequestSeals() { return kBoxRequestSeals; }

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
  SetWindowRoom(WindowRoom{});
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
  Sys().boxProcess = false;
  Sys().stopSaid = false;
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
