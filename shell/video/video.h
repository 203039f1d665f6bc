// The maker's video module: opens the display (window or full screen) with its fall-backs and works
// out the letter-boxed 4:3 play area into which every screen scales its 800 x 600 design space.
// A design point (x, y) is drawn at (ScreenLeft + x * XScale, ScreenTop + y * YScale).
#pragma once
#include <cstdint>
#include <string>
#include "platform/types.h"

namespace bv::video {

// The display in use: the play area, the opened mode and the frame-rate count.
struct DisplayState {
  float XScale = 0;              // ScreenWidth / 800
  float YScale = 0;              // ScreenHeight / 600
  int32_t ScreenLeft = 0;        // x of the play area = width of a side bar; negative when narrower than 4:3
  int32_t ScreenTop = 0;         // always 0
  int32_t ScreenWidth = 0;       // width of the play area
  int32_t ScreenHeight = 0;      // height of the play area (the display height)
  int32_t ScreenBpp = 0;         // 0 while the display is a window, else the full-screen depth
  int32_t ResWidth = 0;          // display size asked when SetupVideo last opened one
  int32_t ResHeight = 0;
  platform::ContextRef MyGraphics;
  int32_t curDriver = 0;         // 2 (OpenGL) once SetupVideo has run

  float fps = 0, fpsc = 0;       // frames counted in the last whole second, and in this one
  int64_t fpst = 0;              // clock at which this second of counting began
  int32_t iFPS = 0, LastFPS = 0, LowFPSCount = 0, VSYNC = 1;
  int64_t DVtimer = 0;
  int32_t minimisePending = 0;   // 1 from a Ctrl/Super+M press until the window is minimised
};
extern DisplayState display;

// Opens the display: -1 stands for the desktop's value; depth 0 asks for a window. The fourth
// argument has no effect. Falls back to 800 x 600 full screen, then to a window clamped to the
// desktop; when nothing opens the program stops (its stop named "Modo grafico inválido!") after a
// line on stderr that says in plain English why no display opened, the only line it writes. Returns 0.
int32_t SetupVideo(int32_t width, int32_t height, int32_t depth, int32_t unused = -1);
// The display SetupVideo will open can be reached (and stays reached: the window opens on it), or
// the program stops as SetupVideo does when nothing opens (the same line and stop); asked before
// start-up writes anything.
void CheckDisplay();
// Re-opens the display switching between window and full screen (-1: ResWidth / ResHeight). When the
// asked display cannot be opened, the fall-backs of SetupVideo are tried before the program stops
// (its stop named "Erro setando modo grafico") after the same plain-English line. Returns 0.
int32_t ResetGraphics(int32_t width = -1, int32_t height = -1);
// Re-opens the display as it was (ResWidth x ResHeight at depth ScreenBpp), as the board loops do
// after a suspension in full screen, with the same fall-backs, and recomputes the play area.
void ReopenDisplay();
// Paints the side bars; with useOrigin also moves the drawing origin to the play area. Returns 0.
int32_t WidescreenFix(int32_t useOrigin);
// The play area for a display asked as w x h (ScreenTop, ScreenLeft, ScreenWidth, ScreenHeight,
// XScale, YScale and the drawing scale).
void ComputePlayArea(int32_t w, int32_t h);
// The start-up window for a desktop of the given height: h = trunc(height * 0.94f, formed exactly),
// w = 4h/3 made even.
void WindowSizeFor(int32_t desktopHeight, int32_t& w, int32_t& h);
// The window the game opens on this desktop (at start-up, from the options, from full screen by
// Ctrl/Super+M): the start-up window for the desktop's height, made smaller where it and the window
// manager's frame would not fit the part of the desktop windows may take (the work area its panels
// leave free): the largest such window that fits, w = 4h/3 made even as ever. A desktop that
// reserves no strip and draws no frame gets the start-up size unchanged.
void WindowSize(int32_t& w, int32_t& h);
// The same for a room of roomW x roomH pixels (the frame already taken off it).
void FitWindowSize(int32_t desktopHeight, int32_t roomW, int32_t roomH, int32_t& w, int32_t& h);

float CountFPS();
std::string DriverName(int32_t driver);
std::string getOSVersion();
int32_t getDirectXVersion();
int32_t GetBestDriver();
int32_t DynamicVSync();

// Back to the module's start values (tests start from them).
void ResetState();

}  // namespace bv::video

// The per-frame fix every screen calls before drawing its pointer: the side bars, the system pointer
// hidden, and Command+M (Ctrl/Super+M here) to leave full screen and minimise. One press minimises,
// however briefly M was down and however long Command stays held after it: the window is minimised
// in the first frame that sees Command let go (or Tab held). Returns 0.
int32_t WidescreenFix(int32_t useOrigin);
// Minimises the window once Command is let go (or Tab is held) after a Ctrl/Super+M press. Returns 1
// when it minimised, 0 while Command is still held (the press stays pending for the next frame).
int32_t minimizeWindow();
