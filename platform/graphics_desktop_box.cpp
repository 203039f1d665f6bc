// In the box process: the system box's window made the game's to the desktop (its class, process
// and icon; a dialog of the game's window where it has one; no minimise or maximise) and kept above
// the other windows with the focus while a game that opens meanwhile takes it.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "platform/graphics_desktop.h"
#include "platform/graphics_desktop_x11.h"
#include "platform/system.h"

namespace platform::detail {

namespace {

// A game that opens while its second copy's box shows comes up full screen and takes the focus, the
// window manager's way and then its own: for this long from the first time a window of the game
// shown since the box takes the focus (within kNewcomerFirst of its showing), the box is put back in
// front; after that the player's own choice of window stands.
constexpr std::chrono::seconds kNewcomerTime{10};
constexpr std::chrono::seconds kNewcomerFirst{60};

// Asks for the box above the other windows, with the focus (as a pager asks: the player's doing).
void BoxForward(Display* d, Window box) {
  SendToRoot(d, box, "_NET_WM_STATE", {1, long(X().InternAtom(d, "_NET_WM_STATE_ABOVE", False)), 0, 2});
  SendToRoot(d, box, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
  X().Flush(d);
}

// What the window manager may do with a box and what it draws around it (_MOTIF_WM_HINTS: flags,
// functions, decorations): moved and closed, under a border, a title and its menu; a box is neither
// minimised nor maximised.
constexpr unsigned long kMotifFunctionsAndDecorations = 1 | 2;
constexpr unsigned long kMotifMoveAndClose = 4 | 32;
constexpr unsigned long kMotifBorderTitleMenu = 2 | 8 | 16;

// Makes the window the game's to the desktop: its class, the game's process, the icon, a box's
// buttons; and above the others once shown.
void NameAsTheGames(Display* d, Window w, const std::string& appId, const std::vector<uint32_t>& icon, long game) {
  SetClass(d, w, appId);
  const Atom motif = X().InternAtom(d, "_MOTIF_WM_HINTS", False);
  SetItems(d, w, "_MOTIF_WM_HINTS", motif,
           {kMotifFunctionsAndDecorations, kMotifMoveAndClose, kMotifBorderTitleMenu, 0, 0});
  SetItems(d, w, "_NET_WM_PID", XA_CARDINAL, {static_cast<unsigned long>(game > 0 ? game : getpid())});
  SetIconProperty(d, w, icon);
  SetItems(d, w, "_NET_WM_STATE", XA_ATOM, {X().InternAtom(d, "_NET_WM_STATE_ABOVE", False)}, PropModeAppend);
  X().Flush(d);
}

}  // namespace

// The game's window as the display library's own in this process (a window it did not make), for the
// box to be made a dialog of it (WM_TRANSIENT_FOR, set before the box is shown: the window manager
// and the panel read it as the box comes) and centred over it; null without one.
SDL_Window* OwnerWindow(unsigned long owner) {
  if (!owner || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return nullptr;
  return SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(owner)));
}

SDL_Window* ClaimBoxWindow(const std::string& title, const std::string& appId, std::vector<uint32_t> icon,
                           unsigned long owner, long game) {
  if (!X().ok || EnvText("DISPLAY").empty()) return nullptr;
  // The box process has no other use for the X library: the errors stay ignored for its life (the
  // display library's handler, set up below, hands them on to this one).
  X().SetErrorHandler(IgnoreErrors);
  Display* d = X().OpenDisplay(nullptr);
  if (!d) return nullptr;
  // Watching the root's new windows from before the box is made, so that none is missed, and which
  // window has the focus.
  X().SelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask | PropertyChangeMask);
  X().Sync(d, False);
  // The watch ends with the process, when the box has been answered.
  std::thread([d, title, appId, game, icon = std::move(icon)] {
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
      // A window of the game shown since the box.
      const auto noteNewcomer = [&](Window n) {
        if (shown && n != box && ClassOf(d, n) == appId && !newcomers.count(n))
          newcomers[n] = Newcomer{std::chrono::steady_clock::now(), {}, false};
      };
      if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(d) &&
          !e.xcreatewindow.override_redirect) {
        w = e.xcreatewindow.window;
        seen.insert(w);
        X().SelectInput(d, w, PropertyChangeMask | StructureNotifyMask);
        // One mapped before its events were asked for (its program quicker than this watch, the
        // window manager's frame already around it) sends no MapNotify here: its state says it.
        XWindowAttributes a{};
        if (X().GetWindowAttributes(d, w, &a) && a.map_state != IsUnmapped) noteNewcomer(w);
      } else if (e.type == PropertyNotify && e.xproperty.window == DefaultRootWindow(d)) {
        if (!shown || e.xproperty.atom != active) continue;
        const std::vector<unsigned long> now = PropertyItems(d, DefaultRootWindow(d), active);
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
        noteNewcomer(w);
      }
      if (!w || (box && w != box) || shown) continue;
      if (!box) {
        const std::string name = PropertyText(d, w, netName);
        if ((name.empty() ? PropertyText(d, w, XA_WM_NAME) : name) != title || !ClassOf(d, w).empty()) continue;
        box = w;
        NameAsTheGames(d, w, appId, icon, game);
      }
      if (!Viewable(d, w)) continue;
      shown = true;
      BoxForward(d, box);
    }
  }).detach();
  return OwnerWindow(owner);
}

}  // namespace platform::detail
