// A second copy of the game brings the running copy's window to the front: asked of the window
// manager (_NET_ACTIVE_WINDOW) and waited for until it says so, or done by hand without one.
#include "platform/graphics_desktop.h"
#include "platform/graphics_desktop_x11.h"

namespace platform::detail {

namespace {

// Asks the window manager to bring a window to the front with the focus. The request is sent as a
// pager's (source 2): it is the player's own doing, not a window taking the focus by itself.
void Activate(const Connection& c, Window w) {
  SendToRoot(c.get(), w, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
  X().Flush(c.get());
}

}  // namespace

bool ActivateWindowOfClass(const std::string& appId, long pid) {
  const Connection c;
  if (!c || appId.empty()) return false;
  const bool managed = ManagerRuns(c);
  std::vector<unsigned long> windows = PropertyItems(c.get(), c.root(), c.atom("_NET_CLIENT_LIST"));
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
    if (ClassOf(c.get(), Window(w)) != appId || IsDialog(c.get(), Window(w))) continue;
    if (pid > 0) {
      const std::vector<unsigned long> drawer = PropertyItems(c.get(), Window(w), c.atom("_NET_WM_PID"));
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
    const std::vector<unsigned long> now = PropertyItems(c.get(), c.root(), active);
    return !now.empty() && Window(now[0]) == game;
  });
}

}  // namespace platform::detail
