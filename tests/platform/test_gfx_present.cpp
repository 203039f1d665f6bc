// Presenting on the software path: while the window's surface matches the display, drawing goes
// straight into it. The frames must be those drawn into our own back buffer, and a window that
// changes size or drops its surface must neither lose the picture nor leave drawing in freed pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/sdl_backend.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

constexpr int kW = 160, kH = 100;

uint32_t Argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Colour and alpha vary across the image, with clear and opaque stretches.
ImageRef Pattern() {
  ImageRef img = CreateImage(27, 19, 1, FILTEREDIMAGE);
  PixmapRef p = LockImage(img);
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 27; ++x)
      WritePixel(p, x, y, x % 9 < 2 ? 0 : x % 9 < 5 ? Argb(255, 9 * x, 250 - 7 * y, 120) : Argb(20 * (x % 9) + 15 * (y % 3), 230, 8 * y, 9 * x));
  UnlockImage(img);
  return img;
}

// Every kind of draw the game makes: rectangles, lines, an oval, text, and an image plain, scaled and
// turned under each blend, tinted and faded.
void Scene(const ImageRef& img, int shift) {
  ResetDrawState();
  SetClsColor(30, 60, 90);
  Cls();
  int k = shift;
  for (int blend : {SOLIDBLEND, ALPHABLEND, LIGHTBLEND, SHADEBLEND, MASKBLEND}) {
    SetBlend(blend);
    SetColor(255 - 20 * k % 120, 200, 90 + 11 * k % 160);
    SetAlpha(k % 3 == 0 ? 1.0f : 0.55f);
    SetTransform(0, 1, 1);
    DrawRect(float(k * 13 % 120), float(k * 7 % 70), 23, 11);
    DrawLine(0, float(k * 9 % kH), float(kW), float(k * 17 % kH));
    DrawOval(float(k * 29 % 130), float(k * 11 % 80), 17, 9);
    for (float turn : {0.0f, 0.0f, 28.0f}) {
      SetTransform(turn, turn == 0 && k % 2 ? 1.0f : 1.4f, 0.9f);
      DrawImage(img, float(k * 31 % 140) - 6.0f, float(k * 19 % 85) - 4.0f);
      ++k;
    }
  }
  ResetDrawState();
  DrawText("Tiles 42", 8, 80);
}

class GfxPresent : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.openDisplay(kW, kH)); }
  void TearDown() override { test::PresentToWindow(false); }
  harness::Session s;
};

void ExpectSameFrames(const PixmapRef& a, const PixmapRef& b) {
  ASSERT_TRUE(a && b);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(harness::PixelRGB(a, x, y), harness::PixelRGB(b, x, y)) << x << "," << y;
}

// What the window shows matches the frame (asking for the surface is safe right after a Flip).
void ExpectWindowShows(const PixmapRef& f) {
  SDL_Surface* ws = SDL_GetWindowSurface(detail::D().window);
  ASSERT_TRUE(ws && f);
  ASSERT_EQ(ws->w, kW);
  ASSERT_EQ(ws->h, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(static_cast<const Uint32*>(ws->pixels)[size_t(y) * (ws->pitch / 4) + size_t(x)], ws->format, &r, &g, &b);
      ASSERT_EQ(uint32_t(r) << 16 | uint32_t(g) << 8 | b, harness::PixelRGB(f, x, y)) << x << "," << y;
    }
}

TEST_F(GfxPresent, DrawingInTheWindowGivesTheSameFrames) {
  ImageRef img = Pattern();
  std::vector<PixmapRef> own;
  for (int f = 0; f < 3; ++f) {  // the first frame draws unscaled and unturned copies afresh
    Scene(img, f);
    own.push_back(s.frame());
    Flip(0);
  }
  test::PresentToWindow(true);
  Flip(0);
  ASSERT_TRUE(detail::D().backIsWindow) << "drawing did not move into the window";
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    Scene(img, f);
    ExpectSameFrames(own[size_t(f)], s.frame());
    Flip(0);
  }
}

// The window is resized (its surface dropped), then given back its size: the picture survives each
// step, drawing goes on into our own buffer meanwhile, and returns to the window after.
TEST_F(GfxPresent, AWindowThatChangesKeepsThePicture) {
  ImageRef img = Pattern();
  test::PresentToWindow(true);
  Scene(img, 1);
  PixmapRef first = s.frame();
  Flip(0);
  ASSERT_TRUE(detail::D().backIsWindow);

  SDL_SetWindowSize(detail::D().window, kW * 2, kH + 30);
  Flip(0);
  EXPECT_FALSE(detail::D().backIsWindow);
  ExpectSameFrames(first, s.frame());
  Scene(img, 2);
  PixmapRef second = s.frame();
  Flip(0);

  SDL_SetWindowSize(detail::D().window, kW, kH);
  Flip(0);
  Flip(0);
  EXPECT_TRUE(detail::D().backIsWindow);
  ExpectSameFrames(second, s.frame());
  ExpectWindowShows(second);
  Scene(img, 2);
  ExpectSameFrames(second, s.frame());
  Flip(0);

  // A dropped surface of the same size (the window went full screen and back) is left as well.
  SDL_SetWindowSize(detail::D().window, kW, kH + 1);
  SDL_SetWindowSize(detail::D().window, kW, kH);
  Flip(0);
  ExpectSameFrames(second, s.frame());
  ExpectWindowShows(second);
  Scene(img, 3);
  PixmapRef third = s.frame();
  Flip(0);
  ExpectSameFrames(third, s.frame());
  ExpectWindowShows(third);
}

// The probe finds an accelerated OpenGL once the window is open on the software path: the display
// moves to the accelerated renderer at the frame's end, keeping the picture and the drawing state,
// and the frames that follow are those the accelerated renderer draws when chosen from the start.
TEST_F(GfxPresent, AfterTheRendererSwitchTheFramesAreTheAcceleratedOnes) {
#if defined(__SANITIZE_ADDRESS__)
  // The system's OpenGL drivers keep state they never free, and are unloaded before the leak check
  // could name them for a suppression: the sanitizer run leaves this path to the normal run.
  GTEST_SKIP() << "OpenGL drivers under the leak checker";
#endif
  ImageRef img = Pattern();
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  test::AllowOpenGLHeadless(true);
  struct Frames { PixmapRef kept, stated, next; bool software; };
  // Scene 1, a flip (the switch when asked), a solid box under the state set before the flip, scene 2.
  auto run = [&](bool accelerated, bool answer) {
    if (accelerated) setenv("TESSAROON_RENDERER", "opengl", 1);
    ContextRef ctx = Graphics(kW, kH, 0, 60);
    unsetenv("TESSAROON_RENDERER");
    Frames f{};
    if (!ctx) return f;
    Scene(img, 1);
    SetViewport(12, 9, 120, 70);
    SetBlend(SOLIDBLEND);
    SetColor(200, 40, 70);
    if (answer) test::HandRendererAnswer(false);
    Flip(0);
    f.software = detail::D().software;
    f.kept = s.frame();
    DrawRect(-5, 30, float(kW), 20);
    f.stated = s.frame();
    Scene(img, 2);
    f.next = s.frame();
    return f;
  };
  const Frames accelerated = run(true, false);
  const Frames software = run(false, false);
  const Frames switched = run(false, true);
  test::AllowOpenGLHeadless(false);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (!accelerated.kept || accelerated.software) GTEST_SKIP() << "no OpenGL renderer here";
  ASSERT_TRUE(software.software);
  ASSERT_FALSE(switched.software) << "the display stayed on the software path";
  ExpectSameFrames(software.kept, switched.kept);
  ExpectSameFrames(software.stated, switched.stated);
  ExpectSameFrames(accelerated.next, switched.next);
}

// While the window is minimised no frame goes to it, and the frames drawn meanwhile are those drawn
// when it is seen; the first frame after the restore goes to the window at once.
TEST_F(GfxPresent, AMinimisedWindowRestsAndARestoredOneShowsTheFrame) {
  ImageRef img = Pattern();
  std::vector<PixmapRef> seen;
  for (int f = 0; f < 3; ++f) {
    Scene(img, f);
    seen.push_back(s.frame());
    Flip(0);
  }
  std::vector<bool> presented;
  s.onFrame([&](const test::FrameInfo& f) { presented.push_back(f.presented); });
  test::PresentToWindow(true);
  Scene(img, 0);
  Flip(0);
  MinimiseDisplay();
  for (int f = 1; f < 3; ++f) {
    Scene(img, f);
    ExpectSameFrames(seen[size_t(f)], s.frame());
    Flip(0);
  }
  test::InjectSuspend(false);   // restored
  Scene(img, 2);
  Flip(0);
  EXPECT_EQ(presented, (std::vector<bool>{true, false, false, true}));
  ExpectWindowShows(seen[2]);
}

// Every Flip marks the program's run for the awake clock: frames 1.5 s apart, with nothing else
// marking between them, are awake time whole, however long they go on.
TEST_F(GfxPresent, EveryFlipMarksTheAwakeClock) {
  MarkRun();
  const int64_t awake = AwakeMilliSecs64(), clock = MilliSecs64();
  for (int f = 0; f < 4; ++f) {
    test::AdvanceVirtualTime(1500);
    Flip(0);
  }
  test::AdvanceVirtualTime(1500);
  EXPECT_EQ(AwakeMilliSecs64() - awake, MilliSecs64() - clock);
}

}  // namespace
