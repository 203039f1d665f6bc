// The X library the display library loaded (only the calls below are looked up in it), connections
// of our own to the display, and the properties and messages of the window manager's conventions
// the desktop's files share.
#include "platform/graphics_desktop_x11.h"

#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>

#include <cctype>
#include <string>
#include <type_traits>

#include "platform/graphics_desktop.h"
#include "platform/system.h"

namespace platform::detail {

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

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

namespace {

Display* gHeld = nullptr;   // the connection HoldDisplay keeps

// Whether the video driver asked for (the environment or a hint) may be X11's.
bool X11MayServe() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!asked || !*asked) return true;
  std::string list = asked;
  for (char& c : list) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ("," + list + ",").find(",x11,") != std::string::npos;
}

}  // namespace

bool HoldDisplay() {
  if (gHeld || EnvText("DISPLAY").empty() || !X11MayServe() || !X().ok) return true;
  // Its own error handler is not touched: the display library sets one of its own as it starts.
  gHeld = X().OpenDisplay(nullptr);
  return gHeld != nullptr;
}

void LetDisplayGo() {
  if (!gHeld) return;
  X().CloseDisplay(gHeld);
  gHeld = nullptr;
}

Connection::Connection() {
  if (!X().ok || EnvText("DISPLAY").empty()) return;
  previous_ = X().SetErrorHandler(IgnoreErrors);
  d_ = X().OpenDisplay(nullptr);
  if (!d_) X().SetErrorHandler(previous_);
}

Connection::~Connection() {
  if (!d_) return;
  X().Sync(d_, False);
  X().CloseDisplay(d_);
  X().SetErrorHandler(previous_);
}

std::vector<unsigned long> PropertyItems(Display* d, Window w, Atom property, int format) {
  std::vector<unsigned long> out;
  Atom type = None;
  int got = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (X().GetWindowProperty(d, w, property, 0, 1 << 16, False, AnyPropertyType, &type, &got, &count, &after,
                            &data) == Success && data && got == format) {
    if (format == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);   // Xlib hands 32-bit items as longs
      out.assign(items, items + count);
    } else if (format == 8) {
      out.assign(data, data + count);
    }
  }
  if (data) X().Free(data);
  return out;
}

std::string PropertyText(Display* d, Window w, Atom property) {
  const std::vector<unsigned long> bytes = PropertyItems(d, w, property, 8);
  return std::string(bytes.begin(), bytes.end());
}

void SetItems(Display* d, Window w, const char* property, Atom type, const std::vector<unsigned long>& items,
              int mode) {
  X().ChangeProperty(d, w, X().InternAtom(d, property, False), type, 32, mode,
                     reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
}

void SetIconProperty(Display* d, Window w, const std::vector<uint32_t>& icon) {
  if (!icon.empty()) SetItems(d, w, "_NET_WM_ICON", XA_CARDINAL, std::vector<unsigned long>(icon.begin(), icon.end()));
}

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

bool IsDialog(Display* d, Window w) {
  const Atom dialog = X().InternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  for (unsigned long a : PropertyItems(d, w, X().InternAtom(d, "_NET_WM_WINDOW_TYPE", False)))
    if (Atom(a) == dialog) return true;
  return false;
}

bool Viewable(Display* d, Window w) {
  XWindowAttributes a{};
  return X().GetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

bool ManagerRuns(const Connection& c) {
  const Atom check = c.atom("_NET_SUPPORTING_WM_CHECK");
  const std::vector<unsigned long> on = PropertyItems(c.get(), c.root(), check);
  if (on.empty()) return false;
  const std::vector<unsigned long> self = PropertyItems(c.get(), Window(on[0]), check);
  return !self.empty() && self[0] == on[0];
}

bool Supported(const Connection& c, const char* name) {
  const Atom wanted = c.atom(name);
  for (unsigned long a : PropertyItems(c.get(), c.root(), c.atom("_NET_SUPPORTED")))
    if (Atom(a) == wanted) return true;
  return false;
}

void SendToRoot(Display* d, Window about, const char* message, std::initializer_list<long> data) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = about;
  e.xclient.message_type = X().InternAtom(d, message, False);
  e.xclient.format = 32;
  int i = 0;
  for (long v : data) e.xclient.data.l[i++] = v;
  X().SendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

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

}  // namespace platform::detail
