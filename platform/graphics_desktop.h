// The desktop's side of the game's windows on X11, spoken to through the window manager's (EWMH)
// conventions: the frame it draws around a window (graphics_desktop_frame), bringing the window of
// a running copy to the front (graphics_desktop_forward), and making the system box's window the
// game's own (graphics_desktop_box: its class, process and icon, a dialog of the game's window).
// Internal to platform/. Everything here answers "not known" or does nothing where no X display is
// named or the X library is not loaded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Window;

namespace platform::detail {

struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The frame the window manager will draw around a new window of the application's class, asked of
// it before any window is shown (_NET_REQUEST_FRAME_EXTENTS). False when it cannot be told.
bool FrameAhead(const std::string& appId, WindowFrame& frame);
// The frame around an open window (its X id), once the window manager has said it; waits for that a
// short while. False when it cannot be told.
bool FrameOf(unsigned long xwindow, WindowFrame& frame);
// Brings the window of the application's class (not one of its boxes) drawn by process pid (any
// process: 0) to the front with the focus, restoring it when minimised; true once the window manager
// says it is the active window (without a window manager: once it is raised and focused).
bool ActivateWindowOfClass(const std::string& appId, long pid);
// In the box process, beside the system box that is about to show: the first new top-level window
// of this title that has no class is the box's; it gets the application's class, the game's process
// id (game), the icon (_NET_WM_ICON cardinals) and is brought above the other windows
// with the focus, and again when a window of the game that opens meanwhile takes the focus.
// Watches until the process ends. Where the game's window is open (owner, its X id; 0: none), the
// answer is that window as the display library's own, for the box's parent: the box is then a
// dialog transient for it (null: the box is a window of its own).
SDL_Window* ClaimBoxWindow(const std::string& title, const std::string& appId, std::vector<uint32_t> icon,
                           unsigned long owner, long game);

// The game's own connection to the X display DISPLAY names, from its first reach of the display
// until its window is open: a server whose only client is the game (one that ends or resets as its
// last client leaves) never sees that count fall to none while the display library starts, whatever
// connects, loads or ends meanwhile. HoldDisplay opens it once and keeps it; false only where an X
// display is named, the X library is here and the display does not answer. LetDisplayGo closes it.
// Where a video driver other than X11's is asked for, neither does anything.
bool HoldDisplay();
void LetDisplayGo();

// The application's id, as SetApplicationId gave it.
std::string ApplicationId();
// The X id of the game's window while one is open on X11; 0 otherwise.
unsigned long GameXWindow();
// The program's icon as _NET_WM_ICON holds it (width, height, then ARGB rows, for each size);
// empty without an icon.
std::vector<uint32_t> WindowIconCardinals();
// SDL's one picture of that icon, as the window is given it (freed by the caller); null without one.
SDL_Surface* WindowIconSurface();

}  // namespace platform::detail
