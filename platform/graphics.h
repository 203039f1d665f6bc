// Graphics context and desktop information: opening, closing and presenting the display.
#pragma once
#include <string>

#include "platform/types.h"

namespace platform {

class GraphicsContext {
 public:
  virtual ~GraphicsContext() = default;
  int width = 0, height = 0, depth = 0, hz = 0;
  bool fullScreen() const { return depth != 0; }
};

constexpr int GL_MAX2D_DRIVER = 1;  // the one 2D driver this layer has

void SetGraphicsDriver(int driver, int defaultFlags = 2);
void GLShareContexts();
bool GraphicsModeExists(int w, int h, int depth = 0, int hz = 0);
// depth 0: a window of w x h client pixels; depth > 0: full screen. Null when it cannot be opened.
ContextRef Graphics(int w, int h, int depth = 0, int hz = 60, int flags = 2);
void CloseGraphics(const ContextRef& ctx);
// Why the last display asked for could not be opened, in plain English: no DISPLAY or
// WAYLAND_DISPLAY set, or the display library's own error.
std::string DisplayFailureReason();
void EndGraphics();
ContextRef CurrentGraphics();
int GraphicsWidth();
int GraphicsHeight();
// 0: present now; 1: wait for vertical refresh; -1: paced at the display's hz.
void Flip(int sync = 0);
// The display pixels of the rectangle as they stand now, kept with the frame the next Flip shows:
// what is drawn over them after this (the game's own pointer) is taken off that frame should it be
// shown again while a system box is up. Drawing nothing differs: the pixels are only read.
void KeepUnderPointer(int x, int y, int w, int h);
// The pixels of the rectangle in the frame last shown, as it was flipped but for the game's pointer
// (the pixels kept under it put back); null once anything was drawn on the back buffer since.
PixmapRef GrabShownFrame(int x, int y, int w, int h);
void MinimiseDisplay();
// The automatic renderer choice remembers its answer for the display and its driver in this file
// (written whole as "<file>.<pid>.new", made new, then renamed over it), and starts from it next
// time. Set before the first display query.
void RememberRendererIn(const std::string& file);
// Starts the automatic renderer choice's probe (a child process that asks OpenGL which rasteriser
// serves this display) where a display will want it, ahead of the first window. Start-up calls it
// once it knows the program will run; otherwise the first window starts it.
void StartRendererProbe();

// Whether the display the environment names can be reached: the display library's video is started,
// before anything is written (false: DisplayFailureReason says why), and kept for the window, which
// opens on the same connection. Nothing of the renderer choice is read or started.
bool DisplayReachable();

// The application's id in reverse-DNS form: the class of its windows (X11 WM_CLASS, the Wayland app
// id) that ties them to the desktop entry of that name. Set before the first display query.
void SetApplicationId(const std::string& id);
// The picture the desktop shows for the program's windows (taskbar, window switcher), at the sizes
// given (the window manager picks one): set on the window open now and on every window opened
// later; none leaves them the desktop's own.
void SetWindowIcon(const std::vector<PixmapRef>& pictures);

// The part of the desktop a window of the game may take: the work area its panels and docks leave
// free (the whole display where the desktop reserves none), and the frame the window manager draws
// around a window (none without one). A window opens with its frame centred in that part.
struct WindowRoom {
  int x = 0, y = 0, w = 0, h = 0;
  int top = 0, left = 0, bottom = 0, right = 0;
};
// The room as the desktop gives it now, read for the window that opens next: that window is placed
// by this same reading (one that opens unasked reads it as it opens), so its size and its place
// never come from two readings of a desktop that changed in between.
WindowRoom DesktopWindowRoom(int display = 0);

// A second copy of the game, on the same desktop: brings the running copy's window (the window of
// the application's class drawn by the process that holds lockFile's lock) to the front with the
// focus, restored when minimised. True when the window manager made it the active window (with
// none, when it was raised); false when no such window is seen or it could not be brought forward.
bool BringRunningCopyForward(const std::string& lockFile);

int DesktopWidth(int display = 0);
int DesktopHeight(int display = 0);
int DesktopDepth(int display = 0);
int DesktopHertz(int display = 0);

}  // namespace platform
