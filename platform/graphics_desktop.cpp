// The game's windows and the X11 desktop (EWMH): the window manager's frame, a running copy's
// window brought forward, the system box's window named as the game's. The X library is the one the
// display library loaded; only the calls below are looked up in it, on connections of their own.
#include "platform/graphics_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "platform/system.h"

namespace platform::detail {

namespace {

struct Xlib {
  bool ok = false;
  Display* (*OpenDisplay)(const char*) = nullptr;
  int (*CloseDisplay)(Display*) = nullptr;
  Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
  int (*GetWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                           unsigned long*, unsigned char**) = nullptr;
  int (*ChangeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
  Status (*SendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*Free)(void*) = nullptr;
  int (*Flush)(Display*) = nullptr;
  int (*Sync)(Display*, Bool) = nullptr;
  Status (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
  int (*SelectInput)(Display*, Window, long) = nullptr;
  int (*NextEvent)(Display*, XEvent*) = nullptr;
  int (*Pending)(Display*) = nullptr;
  Window (*CreateSimpleWindow)(Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                               unsigned long) = nullptr;
  int (*DestroyWindow)(Display*, Window) = nullptr;
  Status (*GetClassHint)(Display*, Window, XClassHint*) = nullptr;
  int (*SetClassHint)(Display*, Window, XClassHint*) = nullptr;
  Status (*GetWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  int (*MapRaised)(Display*, Window) = nullptr;
  int (*SetInputFocus)(Display*, Window, int, Time) = nullptr;
  void (*SetWMNormalHints)(Display*, Window, XSizeHints*) = nullptr;
  XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;
};

const Xlib& X() {
  static const Xlib x = [] {
    Xlib l;
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libX11.so.6", RTLD_LAZY);
    if (!lib) return l;
    bool all = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      all = all && fn != nullptr;
    };
    get(l.OpenDisplay, "XOpenDisplay");
    get(l.CloseDisplay, "XCloseDisplay");
    get(l.InternAtom, "XInternAtom");
    get(l.GetWindowProperty, "XGetWindowProperty");
    get(l.ChangeProperty, "XChangeProperty");
    get(l.SendEvent, "XSendEvent");
    get(l.Free, "XFree");
    get(l.Flush, "XFlush");
    get(l.Sync, "XSync");
    get(l.QueryTree, "XQueryTree");
    get(l.SelectInput, "XSelectInput");
    get(l.NextEvent, "XNextEvent");
    get(l.Pending, "XPending");
    get(l.CreateSimpleWindow, "XCreateSimpleWindow");
    get(l.DestroyWindow, "XDestroyWindow");
    get(l.GetClassHint, "XGetClassHint");
    get(l.SetClassHint, "XSetClassHint");
    get(l.GetWindowAttributes, "XGetWindowAttributes");
    get(l.MapRaised, "XMapRaised");
    get(l.SetInputFocus, "XSetInputFocus");
    get(l.SetWMNormalHints, "XSetWMNormalHints");
    get(l.SetErrorHandler, "XSetErrorHandler");
    l.ok = all;
    return l;
  }();
  return x;
}

// Windows come and go while they are looked at: an error about one that has gone is no fault.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// A connection of our own to the display DISPLAY names, with X errors ignored while it is open.
class Connection {
 public:
  Connection() {
    if (!X().ok || EnvText("DISPLAY").empty()) return;
    previous_ = X().SetErrorHandler(IgnoreErrors);
    d_ = X().OpenDisplay(nullptr);
    if (!d_) X().SetErrorHandler(previous_);
  }
  ~Connection() {
    if (!d_) return;
    X().Sync(d_, False);
    X().CloseDisplay(d_);
    X().SetErrorHandler(previous_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* get() const { return d_; }
  explicit operator bool() const { return d_ != nullptr; }
  Window root() const { return DefaultRootWindow(d_); }
  Atom atom(const char* name) const { return X().InternAtom(d_, name, False); }

 private:
  Display* d_ = nullptr;
  XErrorHandler previous_ = nullptr;
};

// A property of 32-bit items (cardinals, windows, atoms); empty when absent.
std::vector<unsigned long> Items(Display* d, Window w, Atom property) {
  std::vector<unsigned long> out;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (X().GetWindowProperty(d, w, property, 0, 1 << 16, False, AnyPropertyType, &type, &format, &count, &after,
                            &data) == Success && data && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data) X().Free(data);
  return out;
}

std::string Text(Display* d, Window w, Atom property) {
  std::string out;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (X().GetWindowProperty(d, w, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                            &data) == Success && data && format == 8)
    out.assign(reinterpret_cast<const char*>(data), count);
  if (data) X().Free(data);
  return out;
}

// The window's class (its WM_CLASS class part; the instance part where that is empty).
std::string ClassOf(Display* d, Window w) {
  XClassHint hint{nullptr, nullptr};
  if (!X().GetClassHint(d, w, &hint)) return "";
  std::string out = hint.res_class && *hint.res_class ? hint.res_class : hint.res_name ? hint.res_name : "";
  if (hint.res_name) X().Free(hint.res_name);
  if (hint.res_class) X().Free(hint.res_class);
  return out;
}

void SetClass(Display* d, Window w, const std::string& appId) {
  std::string name = appId, cls = appId;
  XClassHint hint{name.data(), cls.data()};
  X().SetClassHint(d, w, &hint);
}

// The window manager's name for itself on the root window, checked on its own window as EWMH asks.
bool ManagerRuns(const Connection& c) {
  const Atom check = c.atom("_NET_SUPPORTING_WM_CHECK");
  const std::vector<unsigned long> on = Items(c.get(), c.root(), check);
  if (on.empty()) return false;
  const std::vector<unsigned long> self = Items(c.get(), Window(on[0]), check);
  return !self.empty() && self[0] == on[0];
}

bool Supported(const Connection& c, const char* name) {
  const Atom wanted = c.atom(name);
  for (unsigned long a : Items(c.get(), c.root(), c.atom("_NET_SUPPORTED")))
    if (Atom(a) == wanted) return true;
  return false;
}

// Waits until done() holds, reading the connection's events meanwhile; false once the time is up.
bool WaitUntil(const Connection& c, std::chrono::milliseconds patience, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (done()) return true;
    XEvent e;
    while (X().Pending(c.get()) > 0) X().NextEvent(c.get(), &e);
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(c.get()), POLLIN, 0};
    poll(&p, 1, int(left.count()));
  }
}

// How long the window manager may take to answer: it answers within milliseconds when it runs.
constexpr std::chrono::milliseconds kManagerPatience{1000};

bool ReadFrame(const Connection& c, Window w, WindowFrame& frame) {
  const std::vector<unsigned long> e = Items(c.get(), w, c.atom("_NET_FRAME_EXTENTS"));
  if (e.size() < 4) return false;
  frame = WindowFrame{int(e[2]), int(e[0]), int(e[3]), int(e[1])};   // left, right, top, bottom
  return true;
}

void SendToRoot(const Connection& c, Window about, const char* message, std::initializer_list<long> data) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = about;
  e.xclient.message_type = c.atom(message);
  e.xclient.format = 32;
  int i = 0;
  for (long v : data) e.xclient.data.l[i++] = v;
  X().SendEvent(c.get(), c.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// Asks the window manager to bring a window to the front with the focus. The request is sent as a
// pager's (source 2): it is the player's own doing, not a window taking the focus by itself.
void Activate(const Connection& c, Window w) {
  SendToRoot(c, w, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
  X().Flush(c.get());
}

bool IsDialog(const Connection& c, Window w) {
  const Atom dialog = c.atom("_NET_WM_WINDOW_TYPE_DIALOG");
  for (unsigned long a : Items(c.get(), w, c.atom("_NET_WM_WINDOW_TYPE")))
    if (Atom(a) == dialog) return true;
  return false;
}

bool Viewable(Display* d, Window w) {
  XWindowAttributes a{};
  return X().GetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// The processes whose parent is this one.
std::vector<pid_t> Children() {
  std::vector<pid_t> out;
  DIR* dir = opendir("/proc");
  if (!dir) return out;
  const pid_t self = getpid();
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    const std::string path = std::string("/proc/") + e->d_name + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) continue;
    char buf[512];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* close = std::strrchr(buf, ')');
    if (close && std::strlen(close) > 4 && std::strtol(close + 4, nullptr, 10) == self)
      out.push_back(pid_t(std::atol(e->d_name)));
  }
  closedir(dir);
  return out;
}

}  // namespace

bool FrameAhead(const std::string& appId, WindowFrame& frame) {
  const Connection c;
  if (!c || !ManagerRuns(c) || !Supported(c, "_NET_REQUEST_FRAME_EXTENTS")) return false;
  // A window like the game's (its class, a normal window of a fixed size: without a resize handle)
  // that is never shown.
  const Window w = X().CreateSimpleWindow(c.get(), c.root(), 0, 0, 640, 480, 0, 0, 0);
  SetClass(c.get(), w, appId);
  XSizeHints size{};
  size.flags = PMinSize | PMaxSize;
  size.min_width = size.max_width = 640;
  size.min_height = size.max_height = 480;
  X().SetWMNormalHints(c.get(), w, &size);
  const Atom normal = c.atom("_NET_WM_WINDOW_TYPE_NORMAL");
  X().ChangeProperty(c.get(), w, c.atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(&normal), 1);
  X().SelectInput(c.get(), w, PropertyChangeMask);
  SendToRoot(c, w, "_NET_REQUEST_FRAME_EXTENTS", {});
  const bool told = WaitUntil(c, kManagerPatience, [&] { return ReadFrame(c, w, frame); });
  X().DestroyWindow(c.get(), w);
  return told;
}

bool FrameOf(unsigned long xwindow, WindowFrame& frame) {
  const Connection c;
  if (!c || !ManagerRuns(c) || !Supported(c, "_NET_FRAME_EXTENTS")) return false;
  X().SelectInput(c.get(), Window(xwindow), PropertyChangeMask);
  return WaitUntil(c, kManagerPatience, [&] { return ReadFrame(c, Window(xwindow), frame); });
}

long LockHolder(const std::string& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return 0;
  FILE* f = std::fopen("/proc/locks", "r");
  if (!f) return 0;
  long holder = 0;
  char line[256];
  // "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF"; a waiter's line has "->" after the number.
  while (!holder && std::fgets(line, sizeof line, f)) {
    char kind[16] = {}, arrow[4] = {};
    long pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    if (std::sscanf(line, "%*d: %3s", arrow) == 1 && std::strcmp(arrow, "->") == 0) continue;
    if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%lu", kind, &pid, &major, &minor, &inode) != 5) continue;
    if (std::strcmp(kind, "FLOCK") == 0 && inode == st.st_ino && major == ::major(st.st_dev) &&
        minor == ::minor(st.st_dev))
      holder = pid;
  }
  std::fclose(f);
  return holder;
}

bool ActivateWindowOfClass(const std::string& appId, long pid) {
  const Connection c;
  if (!c || appId.empty()) return false;
  const bool managed = ManagerRuns(c);
  std::vector<unsigned long> windows = Items(c.get(), c.root(), c.atom("_NET_CLIENT_LIST"));
  if (!managed) {
    // Without a window manager the programs' windows are the root's own children.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (X().QueryTree(c.get(), c.root(), &root, &parent, &children, &n) && children) {
      windows.assign(children, children + n);
      X().Free(children);
    }
  }
  Window game = 0;
  for (unsigned long w : windows) {
    if (ClassOf(c.get(), Window(w)) != appId || IsDialog(c, Window(w))) continue;
    if (pid > 0) {
      const std::vector<unsigned long> drawer = Items(c.get(), Window(w), c.atom("_NET_WM_PID"));
      if (drawer.empty() || long(drawer[0]) != pid) continue;
    }
    if (!managed && !Viewable(c.get(), Window(w))) continue;   // a window never shown
    game = Window(w);
  }
  if (!game) return false;
  if (!managed) {
    X().MapRaised(c.get(), game);
    X().SetInputFocus(c.get(), game, RevertToParent, CurrentTime);
    return true;
  }
  const Atom active = c.atom("_NET_ACTIVE_WINDOW");
  X().SelectInput(c.get(), c.root(), PropertyChangeMask);
  Activate(c, game);
  return WaitUntil(c, kManagerPatience, [&] {
    const std::vector<unsigned long> now = Items(c.get(), c.root(), active);
    return !now.empty() && Window(now[0]) == game;
  });
}

// A game that opens while its second copy's box shows comes up full screen and takes the focus, the
// window manager's way and then its own: for this long from the first time a window of the game
// shown since the box takes the focus (within kNewcomerFirst of its showing), the box is put back in
// front; after that the player's own choice of window stands.
constexpr std::chrono::seconds kNewcomerTime{10};
constexpr std::chrono::seconds kNewcomerFirst{60};

// Asks for the box above the other windows, with the focus.
void BoxForward(Display* d, Window box) {
  auto atom = [&](const char* name) { return X().InternAtom(d, name, False); };
  XEvent s{};
  s.xclient.type = ClientMessage;
  s.xclient.window = box;
  s.xclient.message_type = atom("_NET_WM_STATE");
  s.xclient.format = 32;
  s.xclient.data.l[0] = 1;   // add
  s.xclient.data.l[1] = long(atom("_NET_WM_STATE_ABOVE"));
  s.xclient.data.l[3] = 2;
  X().SendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &s);
  s.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
  s.xclient.data.l[0] = 2;
  s.xclient.data.l[1] = CurrentTime;
  s.xclient.data.l[3] = 0;
  X().SendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &s);
  X().Flush(d);
}

// Makes the window the game's to the desktop: its class, the process that draws it (the display
// library's own box process, started by this one), the icon; and above the others once shown.
void NameAsTheGames(Display* d, Window w, const std::string& appId, const std::vector<uint32_t>& icon) {
  auto atom = [&](const char* name) { return X().InternAtom(d, name, False); };
  SetClass(d, w, appId);
  const std::vector<pid_t> drawer = Children();
  const unsigned long pid = static_cast<unsigned long>(drawer.empty() ? getpid() : drawer.front());
  X().ChangeProperty(d, w, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(&pid), 1);
  if (!icon.empty()) {
    const std::vector<unsigned long> items(icon.begin(), icon.end());
    X().ChangeProperty(d, w, atom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
  }
  const Atom above = atom("_NET_WM_STATE_ABOVE");
  X().ChangeProperty(d, w, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeAppend,
                     reinterpret_cast<const unsigned char*>(&above), 1);
  X().Flush(d);
}

void ClaimBoxWindow(const std::string& title, const std::string& appId, std::vector<uint32_t> icon) {
  if (!X().ok || EnvText("DISPLAY").empty()) return;
  // The box process has no other use for the X library: the errors stay ignored for its life.
  X().SetErrorHandler(IgnoreErrors);
  Display* d = X().OpenDisplay(nullptr);
  if (!d) return;
  // Watching the root's new windows from before the box is made, so that none is missed, and which
  // window has the focus.
  X().SelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask | PropertyChangeMask);
  X().Sync(d, False);
  // The watch ends with the process, when the box has been answered.
  std::thread([d, title, appId, icon = std::move(icon)] {
    const Atom netName = X().InternAtom(d, "_NET_WM_NAME", False);
    const Atom active = X().InternAtom(d, "_NET_ACTIVE_WINDOW", False);
    std::set<Window> seen;
    // The game's windows shown since the box: when shown, and when they first took the focus.
    struct Newcomer {
      std::chrono::steady_clock::time_point shown, focused;
      bool hadFocus = false;
    };
    std::map<Window, Newcomer> newcomers;
    Window box = 0;
    bool shown = false;
    for (;;) {
      XEvent e;
      X().NextEvent(d, &e);
      Window w = 0;
      if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(d) &&
          !e.xcreatewindow.override_redirect) {
        w = e.xcreatewindow.window;
        seen.insert(w);
        X().SelectInput(d, w, PropertyChangeMask | StructureNotifyMask);
      } else if (e.type == PropertyNotify && e.xproperty.window == DefaultRootWindow(d)) {
        if (!shown || e.xproperty.atom != active) continue;
        const std::vector<unsigned long> now = Items(d, DefaultRootWindow(d), active);
        const auto it = now.empty() ? newcomers.end() : newcomers.find(Window(now[0]));
        if (it == newcomers.end()) continue;
        const auto at = std::chrono::steady_clock::now();
        Newcomer& n = it->second;
        if (!n.hadFocus && at - n.shown < kNewcomerFirst) {
          n.hadFocus = true;
          n.focused = at;
        }
        if (n.hadFocus && at - n.focused < kNewcomerTime) BoxForward(d, box);
        continue;
      } else if (e.type == PropertyNotify && seen.count(e.xproperty.window)) {
        w = e.xproperty.window;
      } else if (e.type == MapNotify && seen.count(e.xmap.window)) {
        w = e.xmap.window;
        if (shown && w != box && ClassOf(d, w) == appId && !newcomers.count(w))
          newcomers[w] = Newcomer{std::chrono::steady_clock::now(), {}, false};
      }
      if (!w || (box && w != box) || shown) continue;
      if (!box) {
        const std::string name = Text(d, w, netName);
        if ((name.empty() ? Text(d, w, XA_WM_NAME) : name) != title || !ClassOf(d, w).empty()) continue;
        box = w;
        NameAsTheGames(d, w, appId, icon);
      }
      if (!Viewable(d, w)) continue;
      shown = true;
      BoxForward(d, box);
    }
  }).detach();
}

}  // namespace platform::detail
