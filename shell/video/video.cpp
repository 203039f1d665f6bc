// Display set-up with fall-backs, the letter-boxed play area, the per-frame bars and the minimise.
#include "shell/video/video.h"

#include <algorithm>
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/fatalstop.h"
#include "shell/pacing.h"

namespace bv::video {

DisplayState display;

namespace {

const char* const kSetupFailed = "Modo grafico inv\xe1lido!";
const char* const kResetFailed = "Erro setando modo grafico";

void ClampToDesktop() {
  display.ScreenWidth = std::min(display.ScreenWidth, static_cast<int32_t>(platform::DesktopWidth(0)));
  display.ScreenHeight = std::min(display.ScreenHeight, static_cast<int32_t>(platform::DesktopHeight(0)));
}

// The stop when no display opens: one line on stderr in plain English that says what failed and
// why; the stop's own short name goes nowhere else.
[[noreturn]] void DisplayStop(const char* text) {
  platform::ErrorLine("The game's window could not be opened: " + platform::DisplayFailureReason() + ".");
  FatalStop(text);
}

platform::ContextRef Open(int32_t depth) {
  display.MyGraphics = platform::Graphics(display.ScreenWidth, display.ScreenHeight, depth, platform::DesktopHertz(0), 2);
  return display.MyGraphics;
}

// The fall-backs after the asked display failed to open: for full screen 800 x 600 at the same
// depth, then a window of the asked size and of 800 x 600, each clamped to the desktop.
bool OpenFallBack(int32_t askedW, int32_t askedH, int32_t askedDepth) {
  if (askedDepth > 0) {
    display.ScreenWidth = 800;
    display.ScreenHeight = 600;
    display.ScreenBpp = askedDepth;
    if (Open(display.ScreenBpp)) return true;
  }
  for (auto [w, h] : {std::pair{askedW, askedH}, std::pair{800, 600}}) {
    display.ScreenWidth = w;
    display.ScreenHeight = h;
    ClampToDesktop();
    display.ScreenBpp = 0;
    if (Open(0)) return true;
  }
  return false;
}

void FinishOpen() {
  ComputePlayArea(display.ScreenWidth, display.ScreenHeight);
  platform::Cls();
  EndFrame(FramePace::SyncFlip);
}

}  // namespace

void ComputePlayArea(int32_t w, int32_t h) {
  display.ScreenTop = 0;
  display.ScreenLeft = static_cast<int32_t>((int64_t{w} - (int64_t{4} * h) / 3) / 2);
  display.ScreenWidth = platform::GraphicsWidth() - 2 * display.ScreenLeft;
  display.ScreenHeight = platform::GraphicsHeight() - 2 * display.ScreenTop;
  display.XScale = static_cast<float>(display.ScreenWidth) / 800.0f;
  display.YScale = static_cast<float>(display.ScreenHeight) / 600.0f;
  platform::SetScale(display.XScale, display.YScale);
}

void WindowSizeFor(int32_t desktopHeight, int32_t& w, int32_t& h) {
  // The product of the height and the single-precision 0.94 is formed exactly (in double): a
  // single-precision product would round 900 * 0.94f up to 846.
  h = static_cast<int32_t>(static_cast<double>(desktopHeight) * static_cast<double>(0.94f));
  w = static_cast<int32_t>((int64_t{4} * h) / 3);
  if (w % 2 != 0) w -= 1;
}

void FitWindowSize(int32_t desktopHeight, int32_t roomW, int32_t roomH, int32_t& w, int32_t& h) {
  WindowSizeFor(desktopHeight, w, h);
  if (w <= roomW && h <= roomH) return;
  const int32_t tallest = std::min<int32_t>(roomH, static_cast<int32_t>((int64_t{roomW} * 3) / 4));
  h = std::max<int32_t>(1, std::min(h, tallest));
  w = static_cast<int32_t>((int64_t{4} * h) / 3);
  if (w % 2 != 0) w -= 1;
}

void WindowSize(int32_t& w, int32_t& h) {
  // The one reading of the desktop's room: the window opened next is placed by it too.
  const platform::WindowRoom room = platform::DesktopWindowRoom(0);
  const int32_t desktopW = platform::DesktopWidth(0), desktopH = platform::DesktopHeight(0);
  // A desktop that reserves nothing and frames nothing keeps the start-up size as it is (the
  // opening clamps it to the desktop).
  const bool whole = room.x == 0 && room.y == 0 && room.w == desktopW && room.h == desktopH && room.top == 0 &&
                     room.left == 0 && room.bottom == 0 && room.right == 0;
  if (whole) {
    WindowSizeFor(desktopH, w, h);
    return;
  }
  FitWindowSize(desktopH, room.w - room.left - room.right, room.h - room.top - room.bottom, w, h);
}

void CheckDisplay() {
  if (!platform::DisplayReachable()) DisplayStop(kSetupFailed);
}

int32_t SetupVideo(int32_t width, int32_t height, int32_t depth, int32_t /*unused*/) {
  display.ScreenWidth = platform::DesktopWidth(0);
  display.ScreenHeight = platform::DesktopHeight(0);
  display.ScreenBpp = platform::DesktopDepth(0);
  if (width != -1) display.ScreenWidth = width;
  if (height != -1) display.ScreenHeight = height;
  if (depth != -1 && depth != 0) display.ScreenBpp = depth;
  platform::SetGraphicsDriver(platform::GL_MAX2D_DRIVER, 2);
  display.curDriver = 2;

  const bool offered = depth == 0 || platform::GraphicsModeExists(display.ScreenWidth, display.ScreenHeight, display.ScreenBpp, 0);
  if (offered) {
    if (depth == 0) {
      ClampToDesktop();
      display.ScreenBpp = 0;
    }
    if (!Open(display.ScreenBpp)) {
      ClampToDesktop();
      display.ScreenBpp = 0;
      if (!Open(0)) DisplayStop(kSetupFailed);
    }
  } else {
    display.ScreenWidth = 800;
    display.ScreenHeight = 600;
    if (!Open(display.ScreenBpp)) {
      if (display.ScreenBpp <= 0) DisplayStop(kSetupFailed);
      ClampToDesktop();
      display.ScreenBpp = 0;
      if (!Open(0)) DisplayStop(kSetupFailed);
    }
  }
  display.ResWidth = display.ScreenWidth;
  display.ResHeight = display.ScreenHeight;
  FinishOpen();
  return 0;
}

int32_t ResetGraphics(int32_t width, int32_t height) {
  platform::CloseGraphics(display.MyGraphics);
  platform::EndGraphics();
  display.MyGraphics.reset();
  display.ScreenWidth = width != -1 ? width : display.ResWidth;
  display.ScreenHeight = height != -1 ? height : display.ResHeight;
  const int32_t askedW = display.ScreenWidth, askedH = display.ScreenHeight;
  display.ScreenBpp = display.ScreenBpp == 0 ? platform::DesktopDepth(0) : 0;
  if (!Open(display.ScreenBpp)) {
    if (!OpenFallBack(askedW, askedH, display.ScreenBpp)) DisplayStop(kResetFailed);
    // A fall-back display is what later re-openings ask for.
    display.ResWidth = display.ScreenWidth;
    display.ResHeight = display.ScreenHeight;
  }
  ComputePlayArea(display.ScreenWidth, display.ScreenHeight);
  platform::HideMouse();
  return 0;
}

void ReopenDisplay() {
  platform::CloseGraphics(display.MyGraphics);
  platform::EndGraphics();
  display.MyGraphics.reset();
  display.ScreenWidth = display.ResWidth;
  display.ScreenHeight = display.ResHeight;
  if (!Open(display.ScreenBpp)) {
    if (!OpenFallBack(display.ResWidth, display.ResHeight, display.ScreenBpp)) DisplayStop(kResetFailed);
    display.ResWidth = display.ScreenWidth;
    display.ResHeight = display.ScreenHeight;
  }
  ComputePlayArea(display.ScreenWidth, display.ScreenHeight);
}

int32_t WidescreenFix(int32_t useOrigin) {
  if (useOrigin != 0) platform::SetOrigin(0, 0);
  if (display.ScreenLeft > 0) {
    platform::SetScale(1, 1);
    platform::SetColor(0, 0, 0);
    platform::SetBlend(platform::SOLIDBLEND);
    const int gw = platform::GraphicsWidth(), gh = platform::GraphicsHeight();
    platform::DrawStandingRect(0, 0, static_cast<float>(display.ScreenLeft), static_cast<float>(gh));
    // The right bar is one pixel wider: it also covers the play area's last column.
    platform::DrawStandingRect(static_cast<float>(gw - display.ScreenLeft - 1), static_cast<float>(display.ScreenTop),
                       static_cast<float>(display.ScreenLeft + 1), static_cast<float>(gh));
    platform::SetScale(display.XScale, display.YScale);
    platform::SetBlend(platform::ALPHABLEND);
    platform::SetColor(255, 255, 255);
  }
  if (useOrigin != 0) platform::SetOrigin(static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop));
  return 0;
}

float CountFPS() {
  const int64_t now = platform::MilliSecs64();
  if (now - display.fpst < 1000) {
    display.fpsc = display.fpsc + 1;
  } else {
    display.fps = display.fpsc + 1;
    display.fpsc = 0;
    display.fpst = now;
  }
  return display.fps;
}

std::string DriverName(int32_t driver) {
  switch (driver) {
    case 2: return "OpenGL";
    case 3: return "Direct-X 9";
    default: return "Direct-X 7";
  }
}

std::string getOSVersion() { return "Linux"; }
int32_t getDirectXVersion() { return 0; }
int32_t GetBestDriver() {
  getDirectXVersion();
  return 2;
}

int32_t DynamicVSync() {
  display.DVtimer = platform::MilliSecs64() - display.DVtimer;
  if (display.DVtimer >= 0 && display.DVtimer <= 15) platform::Delay(static_cast<int>(16 - display.DVtimer));
  display.iFPS = static_cast<int32_t>(CountFPS());
  if (display.VSYNC != 0) {
    if (display.iFPS >= 2 && display.iFPS < 40 && display.LastFPS < 40) {
      if (++display.LowFPSCount > 100) { display.VSYNC = 0; display.LowFPSCount = 0; }
    } else {
      display.LowFPSCount = 0;
    }
  } else {
    if (display.iFPS > 150 && display.LastFPS > 150) {
      if (++display.LowFPSCount > 100) { display.VSYNC = 1; display.LowFPSCount = 0; }
    } else {
      display.LowFPSCount = 0;
    }
  }
  display.LastFPS = display.iFPS;
  display.DVtimer = platform::MilliSecs64();
  return 0;
}

void ResetState() { display = DisplayState{}; }

}  // namespace bv::video

int32_t WidescreenFix(int32_t useOrigin) {
  bv::video::WidescreenFix(useOrigin);
  platform::HideMouse();
  auto& d = bv::video::display;
  // The chord counts as pressed however briefly M was down: a tap between two frames too.
  const bool command = platform::KeyDown(platform::KEY_LSYS) || platform::KeyDown(platform::KEY_RSYS);
  if (platform::ChordHit(platform::KEY_M) > 0 || (command && platform::KeyDown(platform::KEY_M))) {
    if (d.ScreenBpp > 0) {
      int32_t w = 0, h = 0;
      bv::video::WindowSize(w, h);
      platform::Delay(100);
      bv::video::ResetGraphics(w, h);
    }
    d.minimisePending = 1;
  }
  if (d.minimisePending != 0) minimizeWindow();
  return 0;
}

int32_t minimizeWindow() {
  // Command still down: the frames go on, and the first one that sees it let go minimises.
  if ((platform::KeyDown(platform::KEY_LSYS) || platform::KeyDown(platform::KEY_RSYS)) &&
      !platform::KeyDown(platform::KEY_TAB))
    return 0;
  bv::video::display.minimisePending = 0;
  platform::ShowMouse();
  platform::MinimiseDisplay();
  return 1;
}
