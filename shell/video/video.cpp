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

float XScale = 0;
float YScale = 0;
int32_t ScreenLeft = 0;
int32_t ScreenTop = 0;
int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
int32_t ScreenBpp = 0;
int32_t ResWidth = 0;
int32_t ResHeight = 0;
platform::ContextRef MyGraphics;
int32_t curDriver = 0;

float fps = 0, fpsc = 0;
int64_t fpst = 0;
int32_t iFPS = 0, LastFPS = 0, LowFPSCount = 0, VSYNC = 1;
int64_t DVtimer = 0;

namespace {

const char* const kSetupFailed = "Modo grafico inv\xe1lido!";
const char* const kResetFailed = "Erro setando modo grafico";

void ClampToDesktop() {
  ScreenWidth = std::min(ScreenWidth, static_cast<int32_t>(platform::DesktopWidth(0)));
  ScreenHeight = std::min(ScreenHeight, static_cast<int32_t>(platform::DesktopHeight(0)));
}

// The stop when no display opens: its own short text, after one line on stderr in plain English
// that says what failed and why.
[[noreturn]] void DisplayStop(const char* text) {
  platform::ErrorLine("The game's window could not be opened: " + platform::DisplayFailureReason() + ".");
  FatalStop(text);
}

platform::ContextRef Open(int32_t depth) {
  MyGraphics = platform::Graphics(ScreenWidth, ScreenHeight, depth, platform::DesktopHertz(0), 2);
  return MyGraphics;
}

// The fall-backs after the asked display failed to open: for full screen 800 x 600 at the same
// depth, then a window of the asked size and of 800 x 600, each clamped to the desktop.
bool OpenFallBack(int32_t askedW, int32_t askedH, int32_t askedDepth) {
  if (askedDepth > 0) {
    ScreenWidth = 800;
    ScreenHeight = 600;
    ScreenBpp = askedDepth;
    if (Open(ScreenBpp)) return true;
  }
  for (auto [w, h] : {std::pair{askedW, askedH}, std::pair{800, 600}}) {
    ScreenWidth = w;
    ScreenHeight = h;
    ClampToDesktop();
    ScreenBpp = 0;
    if (Open(0)) return true;
  }
  return false;
}

void FinishOpen() {
  ComputePlayArea(ScreenWidth, ScreenHeight);
  platform::Cls();
  EndFrame(FramePace::SyncFlip);
}

}  // namespace

void ComputePlayArea(int32_t w, int32_t h) {
  ScreenTop = 0;
  ScreenLeft = static_cast<int32_t>((int64_t{w} - (int64_t{4} * h) / 3) / 2);
  ScreenWidth = platform::GraphicsWidth() - 2 * ScreenLeft;
  ScreenHeight = platform::GraphicsHeight() - 2 * ScreenTop;
  XScale = static_cast<float>(ScreenWidth) / 800.0f;
  YScale = static_cast<float>(ScreenHeight) / 600.0f;
  platform::SetScale(XScale, YScale);
}

void WindowSizeFor(int32_t desktopHeight, int32_t& w, int32_t& h) {
  // The product of the height and the single-precision 0.94 is formed exactly (in double): a
  // single-precision product would round 900 * 0.94f up to 846.
  h = static_cast<int32_t>(static_cast<double>(desktopHeight) * static_cast<double>(0.94f));
  w = static_cast<int32_t>((int64_t{4} * h) / 3);
  if (w % 2 != 0) w -= 1;
}

int32_t SetupVideo(int32_t width, int32_t height, int32_t depth, int32_t /*unused*/) {
  ScreenWidth = platform::DesktopWidth(0);
  ScreenHeight = platform::DesktopHeight(0);
  ScreenBpp = platform::DesktopDepth(0);
  if (width != -1) ScreenWidth = width;
  if (height != -1) ScreenHeight = height;
  if (depth != -1 && depth != 0) ScreenBpp = depth;
  platform::SetGraphicsDriver(platform::GL_MAX2D_DRIVER, 2);
  curDriver = 2;

  const bool offered = depth == 0 || platform::GraphicsModeExists(ScreenWidth, ScreenHeight, ScreenBpp, 0);
  if (offered) {
    if (depth == 0) {
      ClampToDesktop();
      ScreenBpp = 0;
    }
    if (!Open(ScreenBpp)) {
      ClampToDesktop();
      ScreenBpp = 0;
      if (!Open(0)) DisplayStop(kSetupFailed);
    }
  } else {
    ScreenWidth = 800;
    ScreenHeight = 600;
    if (!Open(ScreenBpp)) {
      if (ScreenBpp <= 0) DisplayStop(kSetupFailed);
      ClampToDesktop();
      ScreenBpp = 0;
      if (!Open(0)) DisplayStop(kSetupFailed);
    }
  }
  ResWidth = ScreenWidth;
  ResHeight = ScreenHeight;
  FinishOpen();
  return 0;
}

int32_t ResetGraphics(int32_t width, int32_t height) {
  platform::CloseGraphics(MyGraphics);
  platform::EndGraphics();
  MyGraphics.reset();
  ScreenWidth = width != -1 ? width : ResWidth;
  ScreenHeight = height != -1 ? height : ResHeight;
  const int32_t askedW = ScreenWidth, askedH = ScreenHeight;
  ScreenBpp = ScreenBpp == 0 ? platform::DesktopDepth(0) : 0;
  if (!Open(ScreenBpp)) {
    if (!OpenFallBack(askedW, askedH, ScreenBpp)) DisplayStop(kResetFailed);
    // A fall-back display is what later re-openings ask for.
    ResWidth = ScreenWidth;
    ResHeight = ScreenHeight;
  }
  ComputePlayArea(ScreenWidth, ScreenHeight);
  platform::HideMouse();
  return 0;
}

void ReopenDisplay() {
  platform::CloseGraphics(MyGraphics);
  platform::EndGraphics();
  MyGraphics.reset();
  ScreenWidth = ResWidth;
  ScreenHeight = ResHeight;
  if (!Open(ScreenBpp)) {
    if (!OpenFallBack(ResWidth, ResHeight, ScreenBpp)) DisplayStop(kResetFailed);
    ResWidth = ScreenWidth;
    ResHeight = ScreenHeight;
  }
  ComputePlayArea(ScreenWidth, ScreenHeight);
}

int32_t WidescreenFix(int32_t useOrigin) {
  if (useOrigin != 0) platform::SetOrigin(0, 0);
  if (ScreenLeft > 0) {
    platform::SetScale(1, 1);
    platform::SetColor(0, 0, 0);
    platform::SetBlend(platform::SOLIDBLEND);
    const int gw = platform::GraphicsWidth(), gh = platform::GraphicsHeight();
    platform::DrawRect(0, 0, static_cast<float>(ScreenLeft), static_cast<float>(gh));
    // The right bar is one pixel wider: it also covers the play area's last column.
    platform::DrawRect(static_cast<float>(gw - ScreenLeft - 1), static_cast<float>(ScreenTop),
                       static_cast<float>(ScreenLeft + 1), static_cast<float>(gh));
    platform::SetScale(XScale, YScale);
    platform::SetBlend(platform::ALPHABLEND);
    platform::SetColor(255, 255, 255);
  }
  if (useOrigin != 0) platform::SetOrigin(static_cast<float>(ScreenLeft), static_cast<float>(ScreenTop));
  return 0;
}

float CountFPS() {
  const int64_t now = platform::MilliSecs64();
  if (now - fpst < 1000) {
    fpsc = fpsc + 1;
  } else {
    fps = fpsc + 1;
    fpsc = 0;
    fpst = now;
  }
  return fps;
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
  DVtimer = platform::MilliSecs64() - DVtimer;
  if (DVtimer >= 0 && DVtimer <= 15) platform::Delay(static_cast<int>(16 - DVtimer));
  iFPS = static_cast<int32_t>(CountFPS());
  if (VSYNC != 0) {
    if (iFPS >= 2 && iFPS < 40 && LastFPS < 40) {
      if (++LowFPSCount > 100) { VSYNC = 0; LowFPSCount = 0; }
    } else {
      LowFPSCount = 0;
    }
  } else {
    if (iFPS > 150 && LastFPS > 150) {
      if (++LowFPSCount > 100) { VSYNC = 1; LowFPSCount = 0; }
    } else {
      LowFPSCount = 0;
    }
  }
  LastFPS = iFPS;
  DVtimer = platform::MilliSecs64();
  return 0;
}

void ResetState() {
  XScale = YScale = 0;
  ScreenLeft = ScreenTop = ScreenWidth = ScreenHeight = ScreenBpp = ResWidth = ResHeight = 0;
  MyGraphics.reset();
  curDriver = 0;
  fps = fpsc = 0;
  fpst = 0;
  iFPS = LastFPS = LowFPSCount = 0;
  VSYNC = 1;
  DVtimer = 0;
}

}  // namespace bv::video

int32_t WidescreenFix(int32_t useOrigin) {
  bv::video::WidescreenFix(useOrigin);
  platform::HideMouse();
  if ((platform::KeyDown(platform::KEY_LSYS) || platform::KeyDown(platform::KEY_RSYS)) &&
      platform::KeyDown(platform::KEY_M)) {
    if (bv::video::ScreenBpp > 0) {
      int32_t w = 0, h = 0;
      bv::video::WindowSizeFor(platform::DesktopHeight(0), w, h);
      platform::Delay(100);
      bv::video::ResetGraphics(w, h);
    }
    minimizeWindow();
  }
  return 0;
}

int32_t minimizeWindow() {
  const int64_t t0 = platform::MilliSecs64();
  while ((platform::KeyDown(platform::KEY_LSYS) || platform::KeyDown(platform::KEY_RSYS)) &&
         !platform::KeyDown(platform::KEY_TAB)) {
    if (platform::MilliSecs64() - t0 > 25) return 0;
  }
  platform::ShowMouse();
  platform::MinimiseDisplay();
  return 0;
}
