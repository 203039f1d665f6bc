// Internal to the desktop's files of platform/ (graphics_desktop_*, windowicon): the calls of the X
// library the display library loaded, looked up by name, and the small pieces of the window
// manager's conventions (EWMH) they share: a connection of their own, a window's properties, a
// message to the root window, a wait on the connection. The X11 headers define names the rest of
// platform/ uses, so only these files include this one.
#pragma once
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform::detail {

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

// The X library's calls; ok is false when it is not there or lacks one of them.
const Xlib& X();

// Windows come and go while they are looked at: an error about one that has gone is no fault.
int IgnoreErrors(Display*, XErrorEvent*);

// A connection of our own to the display DISPLAY names, with X errors ignored while it is open.
class Connection {
 public:
  Connection();
  ~Connection();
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

// A window's property as its items: 32-bit ones (cardinals, windows, atoms) as they are, 8-bit ones
// (text) one per byte; empty when absent or of the other format.
std::vector<unsigned long> PropertyItems(Display* d, Window w, Atom property, int format = 32);
// A text property (8-bit items); empty when absent.
std::string PropertyText(Display* d, Window w, Atom property);
// Sets a property of 32-bit items of the given type.
void SetItems(Display* d, Window w, const char* property, Atom type, const std::vector<unsigned long>& items,
              int mode = PropModeReplace);
// Sets _NET_WM_ICON to the cardinals given (width, height, ARGB rows, for each size).
void SetIconProperty(Display* d, Window w, const std::vector<uint32_t>& icon);

// The window's class (its WM_CLASS class part; the instance part where that is empty).
std::string ClassOf(Display* d, Window w);
void SetClass(Display* d, Window w, const std::string& appId);
bool IsDialog(Display* d, Window w);
bool Viewable(Display* d, Window w);

// The window manager's name for itself on the root window, checked on its own window as EWMH asks.
bool ManagerRuns(const Connection& c);
// Whether the window manager lists the hint as supported.
bool Supported(const Connection& c, const char* name);

// A client message about a window, sent to the root window for the window manager.
void SendToRoot(Display* d, Window about, const char* message, std::initializer_list<long> data);

// Waits until done() holds, reading the connection's events meanwhile; false once the time is up.
bool WaitUntil(const Connection& c, std::chrono::milliseconds patience, const std::function<bool()>& done);

// How long the window manager may take to answer: it answers within milliseconds when it runs.
constexpr std::chrono::milliseconds kManagerPatience{1000};

}  // namespace platform::detail
