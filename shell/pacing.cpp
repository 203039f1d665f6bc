// Frame pacing on the 64-bit clock (see pacing.h).
#include "shell/pacing.h"

#include <cmath>
#include <cstdlib>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/saver.h"
#include "shell/video/video.h"

void DrawGamePointer() {
  const auto x = static_cast<float>(platform::MouseX()), y = static_cast<float>(platform::MouseY());
  if (!platform::PointerInWindow() || !assets.pointer) return;
  // What the pointer covers is kept, so that a box opening over this frame shows it without.
  float sx = 1, sy = 1, ox = 0, oy = 0;
  platform::GetScale(sx, sy);
  platform::GetOrigin(ox, oy);
  const float left = x + ox - assets.pointer->handleX * sx, top = y + oy - assets.pointer->handleY * sy;
  platform::KeepUnderPointer(int(std::floor(left)) - 2, int(std::floor(top)) - 2,
                             int(std::ceil(float(assets.pointer->width) * std::fabs(sx))) + 4,
                             int(std::ceil(float(assets.pointer->height) * std::fabs(sy))) + 4);
  platform::DrawImage(assets.pointer, x, y, 0);
}

int64_t FrameClock() { return platform::MilliSecs64(); }

int64_t PaceFrame(int64_t start) {
  while (std::llabs(platform::MilliSecs64() - start) < kFrameMs) platform::Delay(1);
  return std::llabs(platform::MilliSecs64() - start);
}

void WaitFrameTick() {
  if (program.timer1) {
    platform::WaitTimer(program.timer1);
    return;
  }
  // Tick k of a 60 Hz clock comes at ceil(k * 1000 / 60) ms.
  const int64_t now = platform::MilliSecs64();
  const int64_t next = ((now * 60 / 1000 + 1) * 1000 + 59) / 60;
  if (next > now) platform::Delay(static_cast<int>(next - now));
  platform::PollSystem();
}

namespace {

int64_t FlipAndWait(FramePace pace, int64_t start) {
  switch (pace) {
    case FramePace::TickPointerFlip:
      WaitFrameTick();
      platform::SetScale(bv::video::display.XScale, bv::video::display.YScale);
      DrawGamePointer();
      platform::Flip(0);
      return 0;
    case FramePace::FlipTick:
      platform::Flip(0);
      WaitFrameTick();
      return 0;
    case FramePace::FlipRestTick:
      platform::Flip(0);
      platform::Delay(1);
      WaitFrameTick();
      return 0;
    case FramePace::FlipHold:
      platform::Flip(0);
      return PaceFrame(start);
    case FramePace::SyncFlip:
      platform::Flip(1);
      return 0;
    case FramePace::SyncFlipTick:
      platform::Flip(1);
      WaitFrameTick();
      return 0;
    case FramePace::DefaultSyncFlip:
      platform::Flip(-1);
      return 0;
    case FramePace::DefaultSyncFlipHold:
      platform::Flip(-1);
      return PaceFrame(start);
  }
  return 0;
}

}  // namespace

namespace {
int gOpenings = 0;   // screens opening now

// The screen the fade to black in progress, or just ended, leaves; whether this frame is the fade's.
platform::ImageRef gLeftByFade;
bool gFadeFrame = false;
}  // namespace

void FadeToBlackFrame() {
  gFadeFrame = true;
  if (gLeftByFade) return;
  platform::ImageRef kept = platform::CreateImage(platform::GraphicsWidth(), platform::GraphicsHeight(), 1, 0);
  if (!kept) return;
  platform::SetImageHandle(kept, 0, 0);
  platform::GrabImage(kept, 0, 0);
  gLeftByFade = kept;
}

bool ShowScreenLeftByFade() {
  if (!gLeftByFade) return false;
  const platform::ImageRef kept = std::move(gLeftByFade);
  platform::SetOrigin(0, 0);
  platform::SetViewport(0, 0, platform::GraphicsWidth(), platform::GraphicsHeight());
  platform::SetScale(1, 1);
  platform::SetRotation(0);
  platform::SetBlend(platform::SOLIDBLEND);
  platform::SetAlpha(1.0f);
  platform::SetColor(255, 255, 255);
  platform::DrawImage(kept, 0, 0, 0);
  platform::Flip(0);
  return true;
}

ScreenOpening::ScreenOpening(bool opening) { set(opening); }

ScreenOpening::~ScreenOpening() { set(false); }

void ScreenOpening::set(bool opening) {
  if (opening == opening_) return;
  opening_ = opening;
  gOpenings += opening ? 1 : -1;
}

int64_t EndFrame(FramePace pace, int64_t start) {
  const int64_t held = FlipAndWait(pace, start);
  if (!gFadeFrame) gLeftByFade = nullptr;
  gFadeFrame = false;
  // What the saver thread met is told here, on the main thread, once the frame is shown.
  if (gOpenings == 0) TellSaveFailures();
  return held;
}

void EndFrameWithPointer() {
  // The game's frame fix (bars, the system pointer hidden, Ctrl/Super+M), as every screen has it.
  ::WidescreenFix(0);
  platform::SetScale(1, 1);
  platform::SetColor(255, 255, 255);
  EndFrame(FramePace::TickPointerFlip);
}
