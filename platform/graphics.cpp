// The display: one SDL window with a renderer and a persistent off-screen back buffer the size of
// the display; Flip copies the back buffer into the window. Also desktop information and the
// harness's frame and display hooks.
#include "platform/graphics.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_syswm.h>

#include "platform/draw.h"
#include "platform/graphics_desktop.h"
#include "platform/lockholder.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sdl_backend.h"
#include "platform/streamimpl.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "platform/windowicon.h"

namespace platform {
namespace detail {

namespace {

struct DesktopOverride {
  bool set = false;
  int w = 0, h = 0, depth = 32, hz = 60;
  std::vector<test::Mode> modes;
};

// Outside GraphicsState so images destroyed late at exit can still read it.
uint64_t gGeneration = 1;

struct GraphicsState {
  int failCount = 0;
  bool keepLog = false;                  // the display log, for the tests only
  std::vector<test::DisplayEvent> log;
  DesktopOverride desktop;
  test::FlipHook flipHook;
  int frames = 0;
  int runLimit = 0;
  bool videoTried = false;
  bool videoOk = false;
  bool rendererChosen = false;   // the automatic choice made for the first window (ChooseBeforeVideo)
  std::string failure;   // why the last display could not be opened, in plain words
  std::string appId;     // names the windows to the desktop (X11 class, Wayland app id)
  PixmapRef icon;        // every window's icon; null: the desktop's own
  std::vector<PixmapRef> icons;  // the icon at every size it comes in, for the window manager
  bool roomSet = false;  // the tests' own room for windows
  WindowRoom room;
  bool frameKnown = false;   // the window manager's frame, as it last said it
  WindowFrame frame;
  bool roomHeld = false;     // the room as read for the window opening next (DesktopWindowRoom)
  WindowRoom heldRoom;
  // The pixels under the game's pointer (KeepUnderPointer): kept in the frame being drawn, then
  // the frame shown's, on the renderer of that generation.
  struct Under {
    SDL_Rect r{0, 0, 0, 0};
    std::vector<uint32_t> pixels;
    uint64_t generation = 0;
    bool kept = false;
    bool shown = false;
  } under;
  bool drawnSinceShown = false;   // the back buffer was drawn on since the last frame was shown
  bool boxUp = false;             // a system box shows over the game
};

GraphicsState& G() {
  static GraphicsState g;
  return g;
}

void Log(const char* op, int w, int h, int depth, int hz) {
  if (!G().keepLog) return;
  G().log.push_back(test::DisplayEvent{op, w, h, depth, hz});
}

void ComputePresentRect() {
  Display& d = D();
  int ow = d.width, oh = d.height;
  if (d.backIsWindow) {
    // Drawing straight into the window: it is the display's size. Asking for its surface here
    // could free the one being drawn into.
  } else if (d.back) {
    SDL_Surface* ws = d.presentToWindow ? SDL_GetWindowSurface(d.window) : nullptr;
    if (ws) ow = ws->w, oh = ws->h;
  } else if (d.renderer) {
    SDL_GetRendererOutputSize(d.renderer, &ow, &oh);
  }
  if (ow <= 0 || oh <= 0) {
    ow = d.width;
    oh = d.height;
  }
  // Aspect-preserving fit: the asked size scaled into the window, centred with black bars.
  double s = std::min(double(ow) / d.width, double(oh) / d.height);
  int pw = int(d.width * s + 0.5), ph = int(d.height * s + 0.5);
  if (ow == d.width && oh == d.height) {
    pw = ow;
    ph = oh;
  }
  d.presentRect = SDL_Rect{(ow - pw) / 2, (oh - ph) / 2, pw, ph};
}

void CloseDisplay() {
  ForgetLayers();
  Display& d = D();
  if (d.target) SDL_DestroyTexture(d.target);
  if (d.renderer) SDL_DestroyRenderer(d.renderer);  // frees every texture made on it
  if (d.back && !d.backIsWindow) SDL_FreeSurface(d.back);
  if (d.window) SDL_DestroyWindow(d.window);
  bool wasOpen = d.window != nullptr;
  d = Display{};
  if (wasOpen) gGeneration++;
}

// A display that failed half-way: its reason from SDL, then nothing of it left open.
void NoteFailure() {
  const char* why = SDL_GetError();
  G().failure = std::string("the display library says: ") + (why && *why ? why : "no reason given");
  CloseDisplay();
}

int ReportedDepth(Uint32 format) {
  int bits = SDL_BITSPERPIXEL(format);
  return bits >= 24 ? 32 : bits;
}

bool DesktopMode(int display, SDL_DisplayMode& mode) {
  if (!EnsureVideo()) return false;
  if (display < 0 || display >= SDL_GetNumVideoDisplays()) display = 0;
  return SDL_GetDesktopDisplayMode(display, &mode) == 0;
}

// Which renderer a display gets: TESSAROON_RENDERER=software or =opengl forces one path; otherwise
// the accelerated renderer unless its OpenGL is a rasteriser running on the processor.
enum class RendererChoice { Auto, Software, Accelerated };

RendererChoice ForcedRenderer() {
  const std::string value = EnvText("TESSAROON_RENDERER");
  std::string v = value;
  for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (v == "software") return RendererChoice::Software;
  if (v == "opengl" || v == "accelerated") return RendererChoice::Accelerated;
  // A value the game does not know is said once, so a misspelt choice is not taken silently; its
  // control bytes are shown escaped, never sent to the terminal.
  static std::string reported;
  if (!value.empty() && value != reported) {
    reported = value;
    ErrorLine("TESSAROON_RENDERER=" + PrintableText(value) +
              " is not a renderer this game knows (software or opengl); the renderer is chosen automatically");
  }
  return RendererChoice::Auto;
}

// What the automatic choice holds of this display's OpenGL: a rasteriser running on the processor
// (the software path is then taken) or not. Until the probe answers it is the answer remembered for
// this display and driver, or, with none, software: the path that is cheap on every display.
bool gSoftwareRasteriser = false;

// Asks a bare OpenGL context on a hidden one-pixel window which rasteriser serves this display,
// before the game's window exists: no renderer, no shaders, so the probe itself stays cheap.
// '1': a rasteriser on the processor; '0': another one; 'x': no OpenGL context to ask.
char ProbeRasteriser() {
  SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) return 'x';
  char answer = 'x';
  if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
    using GetString = const unsigned char* (*)(unsigned int);
    auto glGetStringFn = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = glGetStringFn ? glGetStringFn(0x1F01) : nullptr;   // GL_RENDERER
    if (name) answer = IsSoftwareRasteriserName(reinterpret_cast<const char*>(name)) ? '1' : '0';
    SDL_GL_DeleteContext(c);
  }
  SDL_DestroyWindow(w);
  return answer;
}

// The probe runs in a child process started early in start-up, once the program knows it will run
// (a second copy that stops starts none), so that the rasteriser's libraries and memory (tens of
// MB) never enter the game's own. It is the game's own program started afresh
// (`TESSAROON_RENDERER_PROBE` names its parent and the answer's pipe; InitPlatform serves it), so
// it shares nothing of the game's, above all not its connection to the display, which the game
// holds from its first reach on. Nothing waits for it:
// the window opens on the remembered answer, and the probe's answer, collected at a frame's end,
// is remembered in turn and moves an open display to the accelerated renderer when it finds one.
struct Probe {
  pid_t pid = -1;
  int fd = -1;                  // the answer's pipe while the probe runs
  std::chrono::steady_clock::time_point started;
};
Probe gProbe;

constexpr auto kProbePatience = std::chrono::seconds(10);

std::string gNoteFile;   // where the answer is remembered ("" nowhere)
std::string gKey;        // this display and driver, as the note names them

// Closes the descriptors from..to; without close_range, one by one up to the descriptor limit.
void CloseDescriptors(unsigned from, unsigned to) {
  if (from > to || close_range(from, to, 0) == 0) return;
  const long limit = sysconf(_SC_OPEN_MAX);
  for (long fd = from; fd <= long(to) && fd < (limit > 0 ? limit : 65536); ++fd) close(int(fd));
}

// The probe holds nothing of the game's but its answer's pipe and the standard three: above all
// not the settings folder's lock, or a game killed while its probe hangs would seem to run on.
void CloseInheritedFiles(int keep) {
  const unsigned k = unsigned(keep);
  if (k > 3) CloseDescriptors(3, k - 1);
  CloseDescriptors(std::max(3u, k + 1), ~0U);
}

void StartProbe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t parent = getpid();
  // What the probe starts with, made before the fork: the child only closes, sets and starts.
  const std::string prefix = std::string(kRendererProbeVariable) + "=";
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.push_back(*e);
  env.push_back(prefix + std::to_string(parent) + ":" + std::to_string(fds[1]));
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  const char* argv[] = {kRendererProbeName, nullptr};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid == 0) {
    // The probe ends with the game, however the game ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
    CloseInheritedFiles(fds[1]);
    // Behind the game's own start-up where the two share a processor.
    setpriority(PRIO_PROCESS, 0, 10);
    fcntl(fds[1], F_SETFD, 0);   // the answer's pipe alone is kept across the start
    execve("/proc/self/exe", const_cast<char* const*>(argv), envp.data());
    _exit(0);
  }
  close(fds[1]);
  gProbe.pid = pid;
  gProbe.fd = fds[0];
  gProbe.started = std::chrono::steady_clock::now();
}

// This display and its graphics driver, as far as they can be told without an OpenGL context: the
// video driver asked for, the display's name, each graphics card's kernel driver and the version of
// the one driver that reports it. A change the key misses is still caught by that start's probe.
std::string DisplayKey() {
  std::string k;
  for (const char* v : {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* e = std::getenv(v);
    k += std::string(v) + "=" + (e ? e : "") + ";";
  }
  std::vector<std::string> cards;
  if (DIR* dir = opendir("/sys/class/drm")) {
    while (const dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n.compare(0, 4, "card") != 0 || n.find('-') != std::string::npos) continue;
      char link[512];
      const ssize_t len = readlink(("/sys/class/drm/" + n + "/device/driver").c_str(), link, sizeof link);
      std::string driver = len > 0 ? std::string(link, size_t(len)) : "?";
      cards.push_back(n + "=" + driver.substr(driver.rfind('/') + 1));
    }
    closedir(dir);
  }
  std::sort(cards.begin(), cards.end());
  for (const std::string& c : cards) k += c + ";";
  if (FILE* f = std::fopen("/proc/driver/nvidia/version", "r")) {
    char line[256];
    if (std::fgets(line, sizeof line, f)) k += line;
    std::fclose(f);
  }
  for (char& c : k)
    if (c == '\n') c = ' ';
  return k;
}

// The note holds the key and the answer on two lines. -1: no answer for this key; 1: software; 0: not.
// The note is opened as the settings are: only a regular file, and never waiting on what stands in
// its place (anything else counts as no note).
int RememberedAnswer() {
  if (gNoteFile.empty()) return -1;
  StreamRef f = OpenPlainFile(gNoteFile, true, false);
  if (!f) return -1;
  std::string text;
  char buf[1024];
  size_t n;
  while ((n = f->read(buf, sizeof buf)) > 0 && text.size() < 8192) text.append(buf, n);
  f->close();
  if (text != gKey + "\nsoftware\n" && text != gKey + "\nopengl\n") return -1;
  return text.compare(gKey.size() + 1, 8, "software") == 0 ? 1 : 0;
}

// The note is written whole under a name of this process's own, made new (never through a link or
// over an entry already there: then the answer is simply not remembered this time), then renamed
// into place; only that new file is ever removed.
void Remember(bool software) {
  if (gNoteFile.empty() || gKey.empty() || RememberedAnswer() == (software ? 1 : 0)) return;
  const std::string temp = gNoteFile + "." + std::to_string(getpid()) + ".new";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const std::string text = gKey + (software ? "\nsoftware\n" : "\nopengl\n");
  const bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
  const bool closed = close(fd) == 0;
  if (ok && closed && std::rename(temp.c_str(), gNoteFile.c_str()) == 0) return;
  unlink(temp.c_str());
}

}  // namespace

void RunRendererProbe(const char* named) {
  // Its name in the process list (ps, top, pgrep), as its first argument says it.
  prctl(PR_SET_NAME, kRendererProbeName);
  char* end = nullptr;
  const long game = std::strtol(named, &end, 10);
  const long fd = *end == ':' ? std::strtol(end + 1, &end, 10) : -1;
  unsetenv(kRendererProbeVariable);
  struct stat st {};
  if (game <= 0 || game != long(getppid()) || *end || fd < 3 || fd > 1 << 20 || fstat(int(fd), &st) != 0 ||
      !S_ISFIFO(st.st_mode)) {
    // Written straight: served before the program's statics are made, the probe has no AppTitle yet.
    static const char refused[] = "Tessaroon: TESSAROON_RENDERER_PROBE is set, but names no probe the game started; "
                                  "start the game without it\n";
    const ssize_t n = write(2, refused, sizeof refused - 1);
    (void)n;
    std::_Exit(2);
  }
  const char answer = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? ProbeRasteriser() : 'x';
  ssize_t written = write(int(fd), &answer, 1);
  (void)written;
  _exit(0);
}

namespace {

void EndProbe() {
  if (gProbe.fd < 0) return;
  close(gProbe.fd);
  gProbe.fd = -1;
  kill(gProbe.pid, SIGKILL);   // it ends by itself once it has answered; this is for one that does not
  waitpid(gProbe.pid, nullptr, 0);
  gProbe.pid = -1;
}

// Takes the probe's answer if it has come, or ends a probe whose time is up (the choice then
// stays). True when an answer came with this call.
bool CollectProbe() {
  if (gProbe.fd < 0) return false;
  pollfd pfd{gProbe.fd, POLLIN, 0};
  char answer = 0;
  bool got = false;
  if (poll(&pfd, 1, 0) > 0) {
    // Nothing to read: the probe died without answering; 'x': it found no OpenGL to ask.
    got = read(gProbe.fd, &answer, 1) == 1 && answer != 'x';
  } else if (std::chrono::steady_clock::now() - gProbe.started < kProbePatience) {
    return false;
  }
  EndProbe();
  if (!got) return false;
  gSoftwareRasteriser = answer == '1';
  Remember(gSoftwareRasteriser);
  return true;
}

// A probe is worth it only for a real display that the choice is left to.
bool ProbeWanted() {
  if (ForcedRenderer() != RendererChoice::Auto) return false;
  const char* drv = SDL_GetHint(SDL_HINT_VIDEODRIVER);   // the environment or a hint
  if (drv && (std::strcmp(drv, "offscreen") == 0 || std::strcmp(drv, "dummy") == 0)) return false;
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (hint && std::strcmp(hint, "software") == 0) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The automatic choice before the window opens: the remembered answer, else software. A remembered
// accelerated display is checked by the renderer it gets (Graphics); any other answer is checked by
// the probe, which notices a driver changed since.
void ChooseBeforeVideo() {
  gKey = DisplayKey();
  const int remembered = RememberedAnswer();
  gSoftwareRasteriser = remembered != 0;
  if (remembered == 0)
    EndProbe();
  else if (gProbe.fd < 0)
    StartProbe();
}

}  // namespace

bool IsSoftwareRasteriserName(const std::string& glRenderer) {
  std::string v(glRenderer);
  for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (v.find(name) != std::string::npos) return true;
  return false;
}

bool RendererIsSoftwareRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (!(info.flags & SDL_RENDERER_ACCELERATED)) return true;
  if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  // The renderer's GL context is current right after it was made.
  using GetString = const unsigned char* (*)(unsigned int);
  auto glGetStringFn = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!glGetStringFn) return false;
  const unsigned char* name = glGetStringFn(0x1F01);   // GL_RENDERER
  return name && IsSoftwareRasteriserName(reinterpret_cast<const char*>(name));
}

uint64_t RendererGeneration() { return gGeneration; }
int PresentedFrames() { return G().frames; }

// Whether a Wayland display can be reached at all: through a socket handed down, a socket's full
// path, or a name in XDG_RUNTIME_DIR. Where none can, the Wayland library would only write a line
// of its own on stderr and fail.
bool WaylandReachable() {
  if (!EnvText("WAYLAND_SOCKET").empty() || EnvText("WAYLAND_DISPLAY").rfind('/', 0) == 0) return true;
  return EnvText("XDG_RUNTIME_DIR").rfind('/', 0) == 0;
}

// The display library's drivers in its own order, without its Wayland one: what it tries where no
// Wayland display can be reached.
std::string DriversWithoutWayland() {
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!name || std::strcmp(name, "wayland") == 0) continue;
    list += std::string(list.empty() ? "" : ",") + name;
  }
  return list;
}

// Why the displays the environment names cannot be reached, each in its own driver's words: X's for
// DISPLAY, Wayland's for WAYLAND_DISPLAY (where no Wayland display can be reached, that is said
// without asking); both where neither is named. Empty where every driver asked starts.
std::string UnreachableReason() {
  const bool x = !EnvText("DISPLAY").empty(), wayland = !EnvText("WAYLAND_DISPLAY").empty();
  std::string why;
  const auto add = [&](const std::string& text) { why += (why.empty() ? "" : "; ") + text; };
  for (const char* driver : {"x11", "wayland"}) {
    const bool isX = std::strcmp(driver, "x11") == 0;
    if ((x || wayland) && !(isX ? x : wayland)) continue;
    if (!isX && !WaylandReachable()) {
      add("XDG_RUNTIME_DIR is not set to a folder, so no Wayland display can be reached");
      continue;
    }
    SDL_ClearError();
    if (SDL_VideoInit(driver) == 0) {
      SDL_VideoQuit();
      continue;
    }
    add(SDL_GetError());
  }
  return why;
}

// Whether a list of video drivers (SDL_VIDEODRIVER's form: names parted by commas) names one the
// display library has, as it matches them (letter case aside).
bool NamesAKnownDriver(const std::string& list) {
  for (size_t start = 0; start <= list.size();) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string name = list.substr(start, comma - start);
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
      if (const char* known = SDL_GetVideoDriver(i); known && !name.empty() && SDL_strcasecmp(known, name.c_str()) == 0)
        return true;
    start = comma + 1;
  }
  return false;
}

// Starts the display library's video on the display the environment names; false with the reason
// kept for DisplayFailureReason.
bool StartVideo() {
  // No bus helper started by the video's D-Bus use (InitPlatform has seen to it in the game; here
  // for any program that starts the real video).
  KeepSessionBusFromStarting();
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // The display library reads the window class from its environment as its video starts (newer
  // versions from the application-name hint); the processes the game starts inherit it, so its
  // boxes belong to it too.
  if (!G().appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", G().appId.c_str(), 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", G().appId.c_str(), 1);
    SDL_SetHint(SDL_HINT_APP_NAME, G().appId.c_str());
  }
  // Where no driver is asked for and no Wayland display can be reached, the Wayland driver is left
  // out of the turn for this start alone (the hint is the program's own until it is reset).
  const bool turnWithoutWayland = SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr && !WaylandReachable();
  if (turnWithoutWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, DriversWithoutWayland().c_str());
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (turnWithoutWayland) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  const std::string said = ok ? std::string() : SDL_GetError();
  // With no display SDL falls back to a driver that shows nothing; such a driver serves only
  // when asked for by name (tests, CI), or the game would run unseen.
  if (ok && !InvisibleDriverAllowed(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ok = false;
  }
  if (ok) return true;
  // Drivers asked for by name of which the display library has none are the reason, whatever
  // display is named.
  const std::string asked = EnvText("SDL_VIDEODRIVER");
  if (!asked.empty() && !NamesAKnownDriver(asked)) {
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
      if (const char* name = SDL_GetVideoDriver(i)) drivers += std::string(drivers.empty() ? "" : ", ") + name;
    G().failure = "SDL_VIDEODRIVER=" + PrintableText(asked) + " names no video driver of the display library (it has " +
                  drivers + ")";
    return false;
  }
  std::string where;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const std::string value = EnvText(var);
    if (!value.empty()) where += std::string(where.empty() ? " at " : " or ") + var + "=" + PrintableText(value);
  }
  // A driver asked for by name that does not start says why itself.
  if (!said.empty() && where.empty()) {
    G().failure = "the display library says: " + said;
    return false;
  }
  // The real drivers' own errors say why the display that was named could not be reached; where
  // they reach it, the driver asked for by name is what did not start.
  const std::string why = UnreachableReason();
  if (why.empty() && !asked.empty()) {
    G().failure = "the video driver SDL_VIDEODRIVER=" + PrintableText(asked) + " asks for did not start (the display "
                  "library says: " + (said.empty() ? std::string("no reason given") : said) + ")";
    return false;
  }
  G().failure = "no desktop could be reached" + where + " (the display library says: " + why + ")";
  return false;
}

bool EnsureVideo() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (G().videoTried && !G().videoOk) return false;
    G().videoTried = true;
    HoldDisplay();
    G().videoOk = StartVideo();
    if (!G().videoOk) return false;
    WatchDisplayConnection();
  }
  // The automatic renderer choice, once, as the display is first asked for after its check: by a
  // program that runs, whose settings (and the renderer's note in them) are known by then.
  if (!G().rendererChosen) {
    G().rendererChosen = true;
    if (ProbeWanted()) ChooseBeforeVideo();
  }
  return true;
}

bool InvisibleDriverAllowed(const char* driver) {
  if (!driver) return false;
  auto Lower = [](std::string t) {
    for (char& c : t)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return t;
  };
  std::string name = Lower(driver);
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  std::string list = asked ? Lower(asked) : std::string();
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (list.substr(start, comma - start) == name) return true;
    start = comma + 1;
  }
  return false;
}

bool OffscreenDriver() {
  const char* drv = SDL_GetCurrentVideoDriver();
  return drv && std::strcmp(drv, "offscreen") == 0;
}

bool ApplyClip() {
  Display& d = D();
  DrawState& s = S();
  if (!DisplayOpen()) return false;
  SDL_Rect vp{s.vx, s.vy, s.vw, s.vh};
  SDL_Rect all{0, 0, d.width, d.height};
  SDL_Rect r;
  if (!SDL_IntersectRect(&vp, &all, &r)) return false;
  SDL_RenderSetClipRect(d.renderer, &r);
  return true;
}

void WindowToDisplay(int wx, int wy, int& dx, int& dy) {
  Display& d = D();
  if (!d.window || d.presentRect.w <= 0 || d.presentRect.h <= 0) {
    dx = wx;
    dy = wy;
    return;
  }
  dx = int(std::floor(double(wx - d.presentRect.x) * d.width / d.presentRect.w));
  dy = int(std::floor(double(wy - d.presentRect.y) * d.height / d.presentRect.h));
}

void DisplayToWindow(int dx, int dy, int& wx, int& wy) {
  Display& d = D();
  if (!d.window || d.width <= 0 || d.height <= 0) {
    wx = dx;
    wy = dy;
    return;
  }
  wx = d.presentRect.x + int(double(dx) * d.presentRect.w / d.width);
  wy = d.presentRect.y + int(double(dy) * d.presentRect.h / d.height);
}

bool ReadBackBuffer(int x, int y, int w, int h, Pixmap& out) {
  FlushLayer();
  Display& d = D();
  if (!DisplayOpen() || w <= 0 || h <= 0) return false;
  std::fill(out.pixels.begin(), out.pixels.end(), 0);
  for (int row = 0; row < out.height; ++row) {
    uint8_t* p = out.row(row);
    for (int col = 0; col < out.width; ++col) p[col * 4 + 3] = 255;
  }
  SDL_Rect want{x, y, w, h};
  SDL_Rect all{0, 0, d.width, d.height};
  SDL_Rect r;
  if (!SDL_IntersectRect(&want, &all, &r)) return true;  // wholly outside: black
  std::vector<uint8_t> buf(size_t(r.w) * r.h * 4);
  if (SDL_RenderReadPixels(d.renderer, &r, SDL_PIXELFORMAT_RGBA32, buf.data(), r.w * 4) != 0) return false;
  for (int row = 0; row < r.h; ++row) {
    int oy = r.y - y + row;
    if (oy < 0 || oy >= out.height) continue;
    uint8_t* dst = out.row(oy) + size_t(r.x - x) * 4;
    const uint8_t* src = buf.data() + size_t(row) * r.w * 4;
    int n = std::min(r.w, out.width - (r.x - x));
    for (int i = 0; i < n; ++i) {
      dst[i * 4 + 0] = src[i * 4 + 0];
      dst[i * 4 + 1] = src[i * 4 + 1];
      dst[i * 4 + 2] = src[i * 4 + 2];
      dst[i * 4 + 3] = 255;
    }
  }
  return true;
}

}  // namespace detail

using namespace detail;

// One driver, and nothing its flags choose.
void SetGraphicsDriver(int, int) {}

// Images keep their pixels and re-make their textures on a new renderer, so sharing always holds.
void GLShareContexts() {}

bool GraphicsModeExists(int w, int h, int depth, int hz) {
  auto matches = [&](int mw, int mh, int md, int mhz) {
    return (w == 0 || w == mw) && (h == 0 || h == mh) && (depth == 0 || depth == md) &&
           (hz == 0 || hz == mhz);
  };
  if (G().desktop.set) {
    for (const auto& m : G().desktop.modes)
      if (matches(m.w, m.h, m.depth, m.hz)) return true;
    return matches(G().desktop.w, G().desktop.h, G().desktop.depth, G().desktop.hz);
  }
  if (!EnsureVideo()) return false;
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    if (matches(m.w, m.h, ReportedDepth(m.format), m.refresh_rate ? m.refresh_rate : 60)) return true;
  }
  SDL_DisplayMode dm;
  if (DesktopMode(0, dm))
    return matches(dm.w, dm.h, ReportedDepth(dm.format), dm.refresh_rate ? dm.refresh_rate : 60);
  return false;
}

namespace {

// Gives a window the program's icon, when it has one: SDL's one picture, and on X11 every size.
void ApplyWindowIcon(SDL_Window* window) {
  if (!window) return;
  SDL_Surface* surface = IconSurface(G().icon);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);  // the window keeps its own copy
  SDL_FreeSurface(surface);
  SetX11WindowIcons(window, G().icons);
}

// The X window behind an SDL window; 0 on another driver.
unsigned long XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

// The room for windows as the desktop gives it now: its work area and the window manager's frame.
WindowRoom ReadWindowRoom(int display) {
  if (G().roomSet) return G().room;
  WindowRoom r;
  r.w = DesktopWidth(display);
  r.h = DesktopHeight(display);
  if (G().desktop.set || !EnsureVideo()) return r;
  if (display < 0 || display >= SDL_GetNumVideoDisplays()) display = 0;
  SDL_Rect area;
  // The usable bounds are the work area the desktop's panels leave (_NET_WORKAREA on X11).
  if (SDL_GetDisplayUsableBounds(display, &area) == 0 && area.w > 0 && area.h > 0) {
    r.x = area.x;
    r.y = area.y;
    r.w = area.w;
    r.h = area.h;
  }
  if (!OnX11()) return r;
  if (!G().frameKnown) G().frameKnown = FrameAhead(G().appId, G().frame);
  r.top = G().frame.top;
  r.left = G().frame.left;
  r.bottom = G().frame.bottom;
  r.right = G().frame.right;
  return r;
}

// The room the window that opens now is placed in: the reading its size was chosen by, else one
// made now.
WindowRoom RoomForThisWindow() { return G().roomHeld ? G().heldRoom : ReadWindowRoom(0); }

// Where a window of w x h opens: its frame centred in the room for windows, kept inside it from the
// top left where it is larger. The position is the frame's, as the window manager takes it.
void WindowPlace(const WindowRoom& r, int w, int h, int& x, int& y) {
  x = r.x + std::max(0, (r.w - (w + r.left + r.right)) / 2);
  y = r.y + std::max(0, (r.h - (h + r.top + r.bottom)) / 2);
}

// The window has been shown in the room given: the frame the window manager drew around it serves
// the next windows, and the window moves where its frame is centred when the frame differs from the
// one foreseen.
void LearnFrame(SDL_Window* window, WindowRoom room, int w, int h) {
  if (!OnX11() || G().roomSet) return;
  WindowFrame seen;
  if (!FrameOf(XWindowOf(window), seen)) return;
  const bool moved = !G().frameKnown || seen.top != G().frame.top || seen.left != G().frame.left ||
                     seen.bottom != G().frame.bottom || seen.right != G().frame.right;
  G().frame = seen;
  G().frameKnown = true;
  if (!moved) return;
  room.top = seen.top;
  room.left = seen.left;
  room.bottom = seen.bottom;
  room.right = seen.right;
  int x = 0, y = 0;
  WindowPlace(room, w, h, x, y);
  // The display library moves the frame to the position given less the frame it knows of (none
  // until it has read the window manager's word).
  SDL_PumpEvents();
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
  SDL_SetWindowPosition(window, x + left, y + top);
}

// Tests: the accelerated renderer on the offscreen driver (forced, or by a handed answer), its OpenGL
// taken as it is.
bool gOpenGLHeadless = false;

// Opens the window and its renderer at w x h (full screen at the desktop's mode when asked), on the
// software path or the accelerated one, with a black back buffer. `checked`: an accelerated renderer
// whose OpenGL turns out to run on the processor is dropped for the software path. False, with
// nothing left open, when the display cannot be made.
bool OpenWindow(int w, int h, bool fullScreen, bool wantSoftware, bool checked) {
  Display& d = D();
  Uint32 wflags = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  std::string title = detail::Latin1ToUtf8(AppTitle);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  const bool placed = !fullScreen && OnX11();
  const WindowRoom room = placed ? RoomForThisWindow() : WindowRoom{};
  G().roomHeld = false;   // a reading serves the one window that opens next, full screen or not
  if (placed) WindowPlace(room, w, h, x, y);
  d.window = SDL_CreateWindow(title.c_str(), x, y, w, h, wflags);
  if (!d.window) {
    NoteFailure();
    return false;
  }
  ApplyWindowIcon(d.window);
  if (!wantSoftware) {
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (d.renderer && checked && RendererIsSoftwareRasteriser(d.renderer)) {
      // A rasteriser on the processor costs several cores for what the software path draws with a
      // fraction of one: drop the GL window and open a plain one for the software path.
      gSoftwareRasteriser = true;
      Remember(true);
      SDL_DestroyRenderer(d.renderer);
      d.renderer = nullptr;
      SDL_DestroyWindow(d.window);
      wantSoftware = true;
      d.window = SDL_CreateWindow(title.c_str(), x, y, w, h, wflags);
      if (!d.window) {
        NoteFailure();
        return false;
      }
      ApplyWindowIcon(d.window);
    } else if (!d.renderer && checked) {
      Remember(true);   // no OpenGL here after all: the software path from the start next time
    }
  }
  if (placed) LearnFrame(d.window, room, w, h);
  // The software renderer draws into the window surface; without this hint SDL first tries to
  // back that surface with a GL context, which costs much and buys nothing here.
  if (wantSoftware) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!d.renderer) {
    // Software: the renderer draws into a surface of ours, which the layer may also write
    // directly (the sprite cache's blits) and which Flip copies into the window surface.
    d.software = true;
    d.back = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (d.back) SDL_SetSurfaceBlendMode(d.back, SDL_BLENDMODE_NONE);
    d.renderer = d.back ? SDL_CreateSoftwareRenderer(d.back) : nullptr;
    if (!d.renderer) {
      NoteFailure();
      return false;
    }
  } else {
    d.target = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!d.target || SDL_SetRenderTarget(d.renderer, d.target) != 0) {
      NoteFailure();
      return false;
    }
    SDL_SetTextureBlendMode(d.target, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(d.target, SDL_ScaleModeLinear);  // smooth when full screen scales it
  }
  gGeneration++;
  d.width = w;
  d.height = h;
  d.fullScreen = fullScreen;
  d.presentToWindow = !OffscreenDriver();
  d.lastPacedFlip = MilliSecs64();
  ComputePresentRect();

  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  if (d.fullScreen) SDL_RaiseWindow(d.window);
  SDL_ShowCursor(MouseVisible() ? SDL_ENABLE : SDL_DISABLE);  // a hide asked before any display
  return true;
}

// Moves the open software display to the accelerated renderer the probe found, between two frames:
// same size and mode, the drawing state and the picture drawn so far carried over. Should that
// renderer fail, or run on the processor after all, the display opens on the software path again.
void SwitchToAccelerated() {
  Display& d = D();
  const int w = d.width, h = d.height;
  std::vector<uint8_t> picture(size_t(w) * h * 4);
  if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.data(), w * 4) != 0) return;
  const Display kept = d;
  CloseDisplay();
  if (!OpenWindow(w, h, kept.fullScreen, false, !gOpenGLHeadless) && !OpenWindow(w, h, kept.fullScreen, true, false))
    return;
  d.context = kept.context;
  d.hz = kept.hz;
  d.presentToWindow = kept.presentToWindow;
  d.lastPacedFlip = kept.lastPacedFlip;
  SDL_RenderFlush(d.renderer);   // the opening clear first, then the picture
  if (d.target) {
    SDL_UpdateTexture(d.target, nullptr, picture.data(), w * 4);
  } else {
    for (int row = 0; row < h; ++row)
      std::memcpy(static_cast<uint8_t*>(d.back->pixels) + size_t(row) * d.back->pitch,
                  picture.data() + size_t(row) * w * 4, size_t(w) * 4);
  }
  ApplyClip();
}

// Tests: an answer handed over as the probe would give it (-1: none).
int gHandedAnswer = -1;

// The probe's answer, once: true when it came now (gSoftwareRasteriser then holds it).
bool ProbeAnswered() {
  if (gHandedAnswer >= 0) {
    gSoftwareRasteriser = gHandedAnswer == 1;
    gHandedAnswer = -1;
    return true;
  }
  return CollectProbe();
}

}  // namespace

void RememberRendererIn(const std::string& file) { gNoteFile = file; }

bool DisplayReachable() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (G().videoTried) return G().videoOk;
  G().videoTried = true;
  // Kept: the window opens on this same connection. An X server whose only client is the game
  // ends or resets as its last client leaves, so a connection closed and made again may find none;
  // and the game's own connection is made before the display library's start, which may load and
  // start what connects before it, and is held until the window is open.
  HoldDisplay();
  G().videoOk = detail::StartVideo();
  if (G().videoOk) WatchDisplayConnection();
  return G().videoOk;
}

void StartRendererProbe() {
  if (detail::ProbeWanted() && detail::gProbe.fd < 0 && !G().rendererChosen) detail::StartProbe();
}

ContextRef Graphics(int w, int h, int depth, int hz, int flags) {
  (void)flags;
  Log("Graphics", w, h, depth, hz);
  CloseDisplay();
  if (G().failCount != 0) {
    if (G().failCount > 0) G().failCount--;
    G().failure = "the window was refused";
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    G().failure = "no window can be " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return nullptr;
  }
  if (!EnsureVideo()) return nullptr;
  // Whatever fails below leaves its own words in SDL's error.
  G().failure.clear();
  ProbeAnswered();

  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const RendererChoice forced = ForcedRenderer();
  const bool wantSoftware = (OffscreenDriver() && !(gOpenGLHeadless && forced == RendererChoice::Accelerated)) ||
                            forced == RendererChoice::Software ||
                            (forced == RendererChoice::Auto &&
                             (gSoftwareRasteriser || (hint && std::strcmp(hint, "software") == 0)));
  if (!OpenWindow(w, h, depth != 0, wantSoftware, forced == RendererChoice::Auto)) return nullptr;
  D().hz = hz > 0 ? hz : 60;
  ResetDrawState();

  // The window holds the display from here on.
  LetDisplayGo();
  auto ctx = std::make_shared<GraphicsContext>();
  ctx->width = w;
  ctx->height = h;
  ctx->depth = depth;
  ctx->hz = hz;
  D().context = ctx;
  return ctx;
}

void SetApplicationId(const std::string& id) { G().appId = id; }

WindowRoom DesktopWindowRoom(int display) {
  G().heldRoom = ReadWindowRoom(display);
  G().roomHeld = true;
  return G().heldRoom;
}

bool BringRunningCopyForward(const std::string& lockFile) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);   // the environment or a hint
  if (asked && std::strcmp(asked, "x11") != 0) return false;
  return ActivateWindowOfClass(G().appId, LockHolder(lockFile));
}

namespace detail {

std::string ApplicationId() { return G().appId; }

unsigned long GameXWindow() { return SDL_WasInit(SDL_INIT_VIDEO) && OnX11() ? XWindowOf(D().window) : 0; }

std::vector<uint32_t> WindowIconCardinals() { return IconCardinals(G().icons); }

SDL_Surface* WindowIconSurface() { return IconSurface(G().icon); }

}  // namespace detail

void SetWindowIcon(const std::vector<PixmapRef>& pictures) {
  G().icons.clear();
  G().icon = nullptr;
  // SDL's one picture: the largest up to 64 pixels (the size docks and task bars were given before),
  // else the smallest.
  const auto better = [](const PixmapRef& p, const PixmapRef& best) {
    if (!best) return true;
    const bool fits = p->width <= 64;
    if (fits != (best->width <= 64)) return fits;
    return fits ? p->width > best->width : p->width < best->width;
  };
  for (const PixmapRef& p : pictures) {
    if (!p || p->width <= 0 || p->height <= 0) continue;
    G().icons.push_back(p);
    if (better(p, G().icon)) G().icon = p;
  }
  if (D().window) ApplyWindowIcon(D().window);
}

void CloseGraphics(const ContextRef& ctx) {
  if (!ctx) return;
  Log("CloseGraphics", ctx->width, ctx->height, ctx->depth, ctx->hz);
  if (ctx == D().context) CloseDisplay();
}

void EndGraphics() {
  Log("EndGraphics", 0, 0, 0, 0);
  CloseDisplay();
}

ContextRef CurrentGraphics() { return D().context; }

std::string DisplayFailureReason() {
  const bool named = !EnvText("DISPLAY").empty() || !EnvText("WAYLAND_DISPLAY").empty();
  if (!named && EnvText("SDL_VIDEODRIVER").empty())
    return "neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no desktop to show a window on";
  return G().failure.empty() ? std::string("the display library gave no reason") : G().failure;
}
int GraphicsWidth() { return DisplayOpen() ? D().width : 0; }
int GraphicsHeight() { return DisplayOpen() ? D().height : 0; }

namespace {

// True when both surfaces hold 32-bit pixels with red, green and blue in the same places; what the
// window does with the fourth byte (alpha or padding) does not matter to what is shown.
bool SameWordLayout(const SDL_Surface* a, const SDL_Surface* b) {
  const SDL_PixelFormat *fa = a->format, *fb = b->format;
  return fa->BytesPerPixel == 4 && fb->BytesPerPixel == 4 && fa->Rmask == fb->Rmask && fa->Gmask == fb->Gmask &&
         fa->Bmask == fb->Bmask;
}

// The back buffer onto the window surface at (x, y), row by row: what SDL's converting blit gives
// for such surfaces, without its per-pixel work.
void CopyRows(SDL_Surface* from, SDL_Surface* to, int x, int y) {
  const bool lockFrom = SDL_MUSTLOCK(from), lockTo = SDL_MUSTLOCK(to);
  if (lockFrom && SDL_LockSurface(from) != 0) return;
  if (lockTo && SDL_LockSurface(to) != 0) {
    if (lockFrom) SDL_UnlockSurface(from);
    return;
  }
  const size_t bytes = size_t(from->w) * 4;
  for (int row = 0; row < from->h; ++row)
    std::memcpy(static_cast<uint8_t*>(to->pixels) + size_t(y + row) * to->pitch + size_t(x) * 4,
                static_cast<const uint8_t*>(from->pixels) + size_t(row) * from->pitch, bytes);
  if (lockTo) SDL_UnlockSurface(to);
  if (lockFrom) SDL_UnlockSurface(from);
}

// Makes the software renderer draw into `into`, the pixels drawn so far carried over. A new renderer
// means new textures and copies, so this is done only when the window changes.
bool Retarget(SDL_Surface* into, bool isWindow) {
  Display& d = D();
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(into);
  if (!r) return false;
  CopyRows(d.back, into, 0, 0);
  SDL_DestroyRenderer(d.renderer);
  if (!d.backIsWindow) SDL_FreeSurface(d.back);
  d.renderer = r;
  d.back = into;
  d.backIsWindow = isWindow;
  gGeneration++;
  ForgetLayers();
  ApplyClip();
  return true;
}

// Leaves the window's surface, which the window has dropped (it changed size or mode) but not yet
// freed, for a back buffer of our own. False if none could be made (the display is then closed).
bool LeaveWindowSurface() {
  Display& d = D();
  SDL_Surface* own = SDL_CreateRGBSurfaceWithFormat(0, d.width, d.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (own) SDL_SetSurfaceBlendMode(own, SDL_BLENDMODE_NONE);
  if (own && Retarget(own, false)) return true;
  if (own) SDL_FreeSurface(own);
  CloseDisplay();
  return false;
}

// The software path's present. While the window's surface is exactly the display's size and pixel
// layout, the renderer draws straight into it and presenting is only telling the window; otherwise
// the back buffer is copied (and scaled, with bars) into the window.
void PresentBackBuffer() {
  Display& d = D();
  SDL_RenderFlush(d.renderer);
  if (d.backIsWindow) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(d.window, &ww, &wh);
    // The update fails once the window has dropped its surface.
    if (ww == d.back->w && wh == d.back->h && SDL_UpdateWindowSurface(d.window) == 0) return;
    if (!LeaveWindowSurface()) return;
  }
  ComputePresentRect();
  SDL_Surface* ws = SDL_GetWindowSurface(d.window);
  if (!ws) return;
  SDL_Rect r = d.presentRect;
  const bool whole = r.x == 0 && r.y == 0 && r.w == ws->w && r.h == ws->h;
  const bool plain = r.w == d.width && r.h == d.height && SameWordLayout(d.back, ws) && r.x >= 0 && r.y >= 0 &&
                     r.x + r.w <= ws->w && r.y + r.h <= ws->h;
  // Black bars only where the back buffer does not cover the window.
  if (!whole) SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
  if (plain)
    CopyRows(d.back, ws, r.x, r.y);
  else if (r.w == d.width && r.h == d.height)
    SDL_BlitSurface(d.back, nullptr, ws, &r);
  else
    SDL_BlitScaled(d.back, nullptr, ws, &r);
  // The window holds the frame now; from the next one on, draw there directly.
  if (SDL_UpdateWindowSurface(d.window) == 0 && whole && plain && ws->pitch % 4 == 0) Retarget(ws, true);
}

// The accelerated path's present: the back buffer's texture into the window, with bars.
void PresentTarget() {
  Display& d = D();
  SDL_SetRenderTarget(d.renderer, nullptr);
  SDL_RenderSetClipRect(d.renderer, nullptr);
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  ComputePresentRect();
  SDL_RenderCopy(d.renderer, d.target, nullptr, &d.presentRect);
  SDL_RenderPresent(d.renderer);
  SDL_SetRenderTarget(d.renderer, d.target);
  ApplyClip();
}

// The back buffer shown in the window as it stands, as a frame's end shows it, where it can be seen.
void ShowBackBuffer() {
  Display& d = D();
  if (!DisplayOpen() || !d.presentToWindow || WindowUnseen()) return;
  if (d.back)
    PresentBackBuffer();
  else
    PresentTarget();
}

// Puts back the pixels kept under the game's pointer of the frame shown, if that frame still stands
// in the back buffer; true when they were put back.
bool TakePointerOff() {
  GraphicsState::Under& u = G().under;
  Display& d = D();
  const bool stands = u.shown && !G().drawnSinceShown && u.generation == gGeneration && DisplayOpen();
  u.shown = false;
  if (!stands) return false;
  const SDL_Rect r = u.r;
  if (d.back) {
    SDL_RenderFlush(d.renderer);
    if (SDL_MUSTLOCK(d.back) && SDL_LockSurface(d.back) != 0) return false;
    for (int row = 0; row < r.h; ++row)
      std::memcpy(static_cast<uint8_t*>(d.back->pixels) + size_t(r.y + row) * d.back->pitch + size_t(r.x) * 4,
                  u.pixels.data() + size_t(row) * r.w, size_t(r.w) * 4);
    if (SDL_MUSTLOCK(d.back)) SDL_UnlockSurface(d.back);
    NoteWritten(r);
  } else if (SDL_UpdateTexture(d.target, &r, u.pixels.data(), r.w * 4) != 0) {
    return false;
  }
  return true;
}

// The longest wait at a frame's end while the window cannot be seen: the loops then go on at a few
// frames a second, and their drawing costs next to nothing.
constexpr int64_t kRestMs = 500;

// Waits for the system's events until kRestMs have passed since the last frame's end or the window
// can be seen again, which ends the wait at once.
void Rest(int64_t lastFlip) {
  SDL_Event e;
  for (;;) {
    const int64_t left = lastFlip + kRestMs - MilliSecs64();
    if (left <= 0 || left > kRestMs || !WindowUnseen()) return;
    if (SDL_WaitEventTimeout(&e, int(left))) HandleSdlEvent(e);
  }
}

}  // namespace

void Flip(int sync) {
  FlushLayer();
  Display& d = D();
  int hz = DisplayOpen() ? d.hz : 60;
  // A minimised or hidden window is not presented to; the picture stays in the back buffer, and the
  // first frame after the window is seen again presents it as usual.
  const bool unseen = DisplayOpen() && d.presentToWindow && WindowUnseen();
  if (unseen) {
    SDL_RenderFlush(d.renderer);
  } else if (DisplayOpen() && d.presentToWindow && d.back) {
    PresentBackBuffer();
  } else if (DisplayOpen() && d.presentToWindow) {
    if (!d.software) {
      int want = sync != 0 ? 1 : 0;
      if (want != d.vsync) {
        d.vsyncOk = SDL_RenderSetVSync(d.renderer, want) == 0;
        d.vsync = want;
      }
    }
    PresentTarget();
  } else if (DisplayOpen()) {
    SDL_RenderFlush(d.renderer);  // nothing to show, but the frame's drawing is done now
  }
  // What was kept under the pointer belongs to the frame shown now, and nothing is drawn over it yet.
  G().under.shown = G().under.kept;
  G().under.kept = false;
  G().drawnSinceShown = false;
  // The probe found an accelerated OpenGL for a display opened on the software path.
  if (ProbeAnswered() && !gSoftwareRasteriser && DisplayOpen() && d.software) SwitchToAccelerated();
  if (test::VirtualClock()) {
    if (sync == 0) {
      test::AdvanceVirtualTime(test::FlipCost());
    } else {
      // Next refresh of a display ticking at hz from virtual time 0 (refresh k at ceil(k * 1000 / hz)),
      // in integers so that it holds however far the clock has run.
      const int64_t rate = hz > 0 ? hz : 60;
      int64_t now = test::VirtualTime();
      int64_t k = now * rate / 1000 + 1;
      int64_t next = (k * 1000 + rate - 1) / rate;
      if (next <= now) next = now + 1;
      test::AdvanceVirtualTime(next - now);
    }
  } else if (unseen) {
    Rest(d.lastPacedFlip);
    d.lastPacedFlip = MilliSecs64();
  } else if (sync != 0) {
    // Vertical sync where the renderer has it; otherwise keep one refresh period between paced
    // flips with a timed wait.
    bool waited = DisplayOpen() && d.presentToWindow && !d.software && d.vsyncOk;
    if (!waited) {
      int64_t period = (1000 + hz - 1) / hz;
      int64_t left = d.lastPacedFlip + period - MilliSecs64();
      if (left > 0 && left <= period) SDL_Delay(Uint32(left));
    }
    d.lastPacedFlip = MilliSecs64();
  }
  // Every frame marks the program's run for the awake clock.
  MarkRun();
  G().frames++;
  test::FrameInfo info;
  info.index = G().frames;
  info.sync = sync;
  info.timeMs = MilliSecs64();
  info.presented = DisplayOpen() && d.presentToWindow && !unseen;
  if (G().flipHook) {
    auto hook = G().flipHook;  // the hook may replace itself
    hook(info);
  }
  if (G().runLimit > 0 && G().frames > G().runLimit)
    throw test::RunLimitExceeded("run limit of " + std::to_string(G().runLimit) + " frames exceeded");
}

void KeepUnderPointer(int x, int y, int w, int h) {
  GraphicsState::Under& u = G().under;
  u.kept = false;
  Display& d = D();
  // A layer still noting its draws has not put them on the back buffer yet.
  if (!DisplayOpen() || StillLayerOpen()) return;
  SDL_Rect want{x, y, w, h}, all{0, 0, d.width, d.height}, r;
  if (!SDL_IntersectRect(&want, &all, &r)) return;
  FlushLayer();   // a large copy held back is written first, as the pointer's draw would
  u.pixels.resize(size_t(r.w) * size_t(r.h));
  // Every frame keeps them: the software path's back buffer, in the kept word layout (or that
  // layout without alpha, read as opaque), is copied row by row without the display library's read.
  const SDL_PixelFormat* f = d.back ? d.back->format : nullptr;
  if (f && f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu &&
      (f->Amask == 0xFF000000u || f->Amask == 0) && !SDL_MUSTLOCK(d.back)) {
    SDL_RenderFlush(d.renderer);
    const uint32_t opaque = f->Amask == 0 ? 0xFF000000u : 0;
    for (int row = 0; row < r.h; ++row) {
      const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(d.back->pixels) +
                                                         size_t(r.y + row) * d.back->pitch) + r.x;
      uint32_t* out = u.pixels.data() + size_t(row) * r.w;
      for (int x = 0; x < r.w; ++x) out[x] = in[x] | opaque;
    }
  } else if (SDL_RenderReadPixels(d.renderer, &r, SDL_PIXELFORMAT_ARGB8888, u.pixels.data(), r.w * 4) != 0) {
    return;
  }
  u.r = r;
  u.generation = gGeneration;
  u.kept = true;
}

PixmapRef GrabShownFrame(int x, int y, int w, int h) {
  if (!DisplayOpen() || G().drawnSinceShown || StillLayerOpen()) return nullptr;
  PixmapRef p = CreatePixmap(w, h);
  if (!p || !ReadBackBuffer(x, y, w, h, *p)) return nullptr;
  const GraphicsState::Under& u = G().under;
  SDL_Rect want{x, y, w, h}, r;
  if (!u.shown || u.generation != gGeneration || !SDL_IntersectRect(&want, &u.r, &r)) return p;
  for (int row = r.y; row < r.y + r.h; ++row) {
    const uint32_t* in = u.pixels.data() + size_t(row - u.r.y) * size_t(u.r.w) + size_t(r.x - u.r.x);
    uint8_t* out = p->row(row - y) + size_t(r.x - x) * 4;
    for (int i = 0; i < r.w; ++i) {
      out[4 * i] = uint8_t(in[i] >> 16);
      out[4 * i + 1] = uint8_t(in[i] >> 8);
      out[4 * i + 2] = uint8_t(in[i]);
      out[4 * i + 3] = 255;
    }
  }
  return p;
}

namespace detail {

void NoteFrameDrawn() { G().drawnSinceShown = true; }

void BoxOpens() {
  G().boxUp = true;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !D().window) return;
  // The game's pointer is not drawn while the box waits, so the system's shows over the game.
  SDL_ShowCursor(SDL_ENABLE);
  if (TakePointerOff()) ShowBackBuffer();
}

void BoxClosed() {
  G().boxUp = false;
  if (SDL_WasInit(SDL_INIT_VIDEO) && D().window) SDL_ShowCursor(MouseVisible() ? SDL_ENABLE : SDL_DISABLE);
}

bool BoxUp() { return G().boxUp; }

void WindowUncovered() {
  if (G().boxUp) ShowBackBuffer();
}

}  // namespace detail

void MinimiseDisplay() {
  Log("MinimiseDisplay", D().width, D().height, D().fullScreen ? 32 : 0, D().hz);
  if (!D().window) return;
  SDL_MinimizeWindow(D().window);
  // Headless there is no window manager to report it back.
  if (test::VirtualClock() || OffscreenDriver()) SetMinimised(true);
}

int DesktopWidth(int display) {
  if (G().desktop.set) return G().desktop.w;
  SDL_DisplayMode m;
  return DesktopMode(display, m) ? m.w : 1024;
}

int DesktopHeight(int display) {
  if (G().desktop.set) return G().desktop.h;
  SDL_DisplayMode m;
  return DesktopMode(display, m) ? m.h : 768;
}

int DesktopDepth(int display) {
  if (G().desktop.set) return G().desktop.depth;
  SDL_DisplayMode m;
  return DesktopMode(display, m) ? ReportedDepth(m.format) : 32;
}

int DesktopHertz(int display) {
  if (G().desktop.set) return G().desktop.hz;
  SDL_DisplayMode m;
  return DesktopMode(display, m) && m.refresh_rate > 0 ? m.refresh_rate : 60;
}

namespace test {

void SetFlipHook(FlipHook hook) { G().flipHook = std::move(hook); }
int FrameCount() { return G().frames; }
void ResetFrameCount() { G().frames = 0; }

PixmapRef CaptureFrame() {
  if (!DisplayOpen()) return nullptr;
  auto p = CreatePixmap(D().width, D().height);
  if (!ReadBackBuffer(0, 0, D().width, D().height, *p)) return nullptr;
  return p;
}

void PresentToWindow(bool on) {
  Display& d = D();
  if (!DisplayOpen()) return;
  if (!on && d.backIsWindow) LeaveWindowSurface();
  d.presentToWindow = on;
}

void UseRealVideo() {
  EndGraphics();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  unsetenv("SDL_VIDEODRIVER");
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  G().videoTried = false;
  G().videoOk = false;
  G().rendererChosen = false;
  gSoftwareRasteriser = false;
}

void SetRunLimit(int frames) { G().runLimit = frames < 0 ? 0 : frames; }

void SetDesktop(int w, int h, int depth, int hz, const std::vector<Mode>& fullScreenModes) {
  G().desktop.set = w > 0 && h > 0;
  G().desktop.w = w;
  G().desktop.h = h;
  G().desktop.depth = depth;
  G().desktop.hz = hz > 0 ? hz : 60;
  G().desktop.modes = fullScreenModes;
}

void SetWindowRoom(const WindowRoom& room) {
  G().roomSet = room.w > 0 && room.h > 0;
  G().room = room;
}

void FailGraphics(int count) { G().failCount = count; }
void HandRendererAnswer(bool software) { gHandedAnswer = software ? 1 : 0; }
void AllowOpenGLHeadless(bool on) { gOpenGLHeadless = on; }
void RecordDisplayEvents(bool on) { G().keepLog = on; }
const std::vector<DisplayEvent>& DisplayLog() { return G().log; }
void ClearDisplayLog() { G().log.clear(); }

}  // namespace test
}  // namespace platform
