// Frame pacing on the 64-bit clock (see pacing.h).
#include "shell/pacing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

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

namespace {
int gLastFrameTicks = 1;
}  // namespace

int LastFrameTicks() { return gLastFrameTicks; }

void WaitFrameTick() {
  if (program.timer1) {
    gLastFrameTicks = std::max(platform::WaitTimer(program.timer1), 1);
    return;
  }
  gLastFrameTicks = 1;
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

// The screen the fade to black in progress, or just ended, leaves: the play area between the bars
// (the whole display without bars) at half its size, five bits of red and blue and six of green a
// pixel. Whether this frame is the fade's.
struct LeftByFade {
  int left = 0, w = 0, h = 0;   // the play area's first column, its width and height when kept
  int halfW = 0, halfH = 0;
  std::vector<uint16_t> pixels;
};
LeftByFade gLeftByFade;
bool gFadeFrame = false;

void ForgetScreenLeftByFade() { gLeftByFade = LeftByFade{}; }

// The columns a frame shows between the bars: the frame fix draws them left of ScreenLeft and from
// one column inside the play area's right edge.
void SeenColumns(int displayW, int& left, int& w) {
  left = std::max(0, bv::video::display.ScreenLeft);
  w = left > 0 ? displayW - 2 * left - 1 : displayW;
}

// Keeps the screen left by a fade: the frame last shown while nothing was drawn over it since, else
// (orElseDrawn) the back buffer as it stands.
void KeepScreenLeftByFade(bool orElseDrawn) {
  // Each kept pixel is the mean of four of the play area, read a few rows at a time: the fade and the
  // next screen's loads hold an eighth of the area's buffer more, not a whole one. No bar's pixel is
  // taken into the mean, so the bars stay black when the screen is shown again.
  LeftByFade kept;
  SeenColumns(platform::GraphicsWidth(), kept.left, kept.w);
  const int w = kept.w, h = platform::GraphicsHeight();
  if (w <= 0 || h <= 0) return;
  kept.h = h;
  kept.halfW = (w + 1) / 2;
  kept.halfH = (h + 1) / 2;
  kept.pixels.resize(size_t(kept.halfW) * size_t(kept.halfH));
  bool shown = true;
  constexpr int kRows = 16;   // an even number of rows read at a time
  for (int top = 0; top < h; top += kRows) {
    const int n = std::min(kRows, h - top);
    platform::PixmapRef rows =
        shown ? platform::GrabShownFrame(kept.left, top, w, n) : platform::GrabPixmap(kept.left, top, w, n);
    if (!rows && shown && top == 0 && orElseDrawn) {
      shown = false;
      rows = platform::GrabPixmap(kept.left, top, w, n);
    }
    if (!rows) return;
    for (int r = 0; r < rows->height; r += 2) {
      const uint8_t* a = rows->row(r);
      const uint8_t* b = rows->row(std::min(r + 1, rows->height - 1));
      uint16_t* out = kept.pixels.data() + size_t((top + r) / 2) * size_t(kept.halfW);
      for (int x = 0; x < kept.halfW; ++x) {
        const int l = 8 * x, rt = 4 * std::min(2 * x + 1, w - 1);
        int c[3];
        for (int k = 0; k < 3; ++k) c[k] = (a[l + k] + a[rt + k] + b[l + k] + b[rt + k] + 2) / 4;
        out[x] = uint16_t((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3));
      }
    }
  }
  gLeftByFade = std::move(kept);
}

}  // namespace

void FadeToBlackFrame() {
  gFadeFrame = true;
  if (gLeftByFade.pixels.empty()) KeepScreenLeftByFade(true);
}

void KeepScreenShown() {
  if (gLeftByFade.pixels.empty()) KeepScreenLeftByFade(false);
}

bool ShowScreenLeftByFade() {
  if (gLeftByFade.pixels.empty()) return false;
  const LeftByFade kept = std::move(gLeftByFade);
  ForgetScreenLeftByFade();
  const platform::ImageRef picture = platform::CreateImage(kept.halfW, kept.halfH, 1, platform::FILTEREDIMAGE);
  const platform::PixmapRef p = platform::LockImage(picture, 0, false, true);
  if (!p) return false;
  for (int y = 0; y < kept.halfH; ++y) {
    const uint16_t* in = kept.pixels.data() + size_t(y) * size_t(kept.halfW);
    uint8_t* out = p->row(y);
    for (int x = 0; x < kept.halfW; ++x) {
      const int r = in[x] >> 11, g = (in[x] >> 5) & 63, b = in[x] & 31;
      out[4 * x] = uint8_t(r << 3 | r >> 2);
      out[4 * x + 1] = uint8_t(g << 2 | g >> 4);
      out[4 * x + 2] = uint8_t(b << 3 | b >> 2);
      out[4 * x + 3] = 255;
    }
  }
  platform::UnlockImage(picture, 0);
  platform::SetImageHandle(picture, 0, 0);
  const int gw = platform::GraphicsWidth(), gh = platform::GraphicsHeight();
  platform::SetOrigin(0, 0);
  platform::SetViewport(0, 0, gw, gh);
  platform::SetScale(1, 1);
  platform::SetRotation(0);
  platform::SetBlend(platform::SOLIDBLEND);
  platform::SetAlpha(1.0f);
  // Black bars, and the picture drawn between them only: its smoothing at the edges stays inside.
  platform::SetColor(0, 0, 0);
  platform::DrawRect(0, 0, float(gw), float(gh));
  platform::SetViewport(kept.left, 0, kept.w, kept.h);
  platform::SetScale(float(kept.w) / float(kept.halfW), float(kept.h) / float(kept.halfH));
  platform::SetColor(255, 255, 255);
  platform::DrawImage(picture, float(kept.left), 0, 0);
  platform::SetViewport(0, 0, gw, gh);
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
  if (!gFadeFrame && !gLeftByFade.pixels.empty()) ForgetScreenLeftByFade();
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
