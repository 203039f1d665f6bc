// The frame the window manager draws around the game's window, asked of it ahead of the window
// (_NET_REQUEST_FRAME_EXTENTS) and read off the window once it is shown (_NET_FRAME_EXTENTS).
#include "platform/graphics_desktop.h"
#include "platform/graphics_desktop_x11.h"

namespace platform::detail {

namespace {

bool ReadFrame(const Connection& c, Window w, WindowFrame& frame) {
  const std::vector<unsigned long> e = PropertyItems(c.get(), w, c.atom("_NET_FRAME_EXTENTS"));
  if (e.size() < 4) return false;
  frame = WindowFrame{int(e[2]), int(e[0]), int(e[3]), int(e[1])};   // left, right, top, bottom
  return true;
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
  SetItems(c.get(), w, "_NET_WM_WINDOW_TYPE", XA_ATOM, {c.atom("_NET_WM_WINDOW_TYPE_NORMAL")});
  X().SelectInput(c.get(), w, PropertyChangeMask);
  SendToRoot(c.get(), w, "_NET_REQUEST_FRAME_EXTENTS", {});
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

}  // namespace platform::detail
