// Drawing on the headless display: blends, placement under scale/rotation/handle, image parts,
// grabs, the viewport, Cls, and images outliving the display they were first drawn on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/sdl_backend.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

uint32_t Argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// A w x h image of one colour in every frame.
ImageRef Solid(int w, int h, uint32_t argb, int flags = 0) {
  ImageRef img = CreateImage(w, h, 1, flags);
  ClearPixels(LockImage(img), argb);
  UnlockImage(img);
  return img;
}

void Background(int r, int g, int b) {
  SetClsColor(r, g, b);
  Cls();
}

class Gfx : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.openDisplay(128, 96)); }
  PixmapRef frame() { return s.frame(); }
  harness::Session s;
};

// Expected values from D := S (solid), S·a + D·(1−a) (alpha), D + S·a (light), D·S (shade),
// S where a >= 1/2 (masked), with S = source × tint / 255 and a = source alpha × drawing alpha.
TEST_F(Gfx, BlendsCombineSourceTintAndAlpha) {
  struct Case {
    const char* what;
    bool image;
    int blend;
    uint32_t src;  // ARGB of the image pixel (rectangles: the tint alone)
    int tr, tg, tb;
    float alpha;
    uint32_t bg, want;
  };
  const Case cases[] = {
      {"solid image ignores both alphas", true, SOLIDBLEND, Argb(64, 200, 100, 50), 255, 255, 255, 0.3f, 0x0A141E, 0xC86432},
      {"solid rect", false, SOLIDBLEND, 0, 10, 200, 30, 0.2f, 0x808080, 0x0AC81E},
      {"alpha image, tint and half alpha", true, ALPHABLEND, Argb(255, 200, 100, 50), 255, 128, 255, 0.5f, 0x0A141E, 0x692328},
      {"alpha image, source alpha", true, ALPHABLEND, Argb(128, 255, 255, 255), 255, 255, 255, 1.0f, 0x000000, 0x808080},
      {"alpha rect quarter", false, ALPHABLEND, 0, 255, 0, 0, 0.25f, 0x0000C8, 0x400096},
      {"alpha above 1 draws as 1", false, ALPHABLEND, 0, 0, 255, 0, 1.2f, 0x102030, 0x00FF00},
      {"negative alpha draws nothing", true, ALPHABLEND, Argb(255, 255, 255, 255), 255, 255, 255, -0.4f, 0x102030, 0x102030},
      {"light adds", true, LIGHTBLEND, Argb(255, 100, 50, 200), 255, 255, 255, 0.5f, 0x646464, 0x967DC8},
      {"light clamps", false, LIGHTBLEND, 0, 200, 200, 200, 1.0f, 0xC8C8C8, 0xFFFFFF},
      {"light of black adds nothing", true, LIGHTBLEND, Argb(255, 0, 0, 0), 255, 255, 255, 1.0f, 0x336699, 0x336699},
      {"shade multiplies, alpha ignored", true, SHADEBLEND, Argb(255, 128, 255, 0), 255, 255, 255, 0.1f, 0xC86432, 0x646400},
      {"masked opaque at a >= 1/2", true, MASKBLEND, Argb(200, 0, 0, 255), 255, 255, 255, 0.7f, 0x102030, 0x0000FF},
      {"masked nothing below 1/2", true, MASKBLEND, Argb(100, 0, 0, 255), 255, 255, 255, 1.0f, 0x102030, 0x102030},
      {"masked rect at low alpha", false, MASKBLEND, 0, 255, 0, 0, 0.4f, 0x102030, 0x102030},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDrawState();
    Background(int(c.bg >> 16), int(c.bg >> 8 & 255), int(c.bg & 255));
    SetBlend(c.blend);
    SetColor(c.tr, c.tg, c.tb);
    SetAlpha(c.alpha);
    if (c.image)
      DrawImage(Solid(16, 16, c.src), 20, 20);
    else
      DrawRect(20, 20, 16, 16);
    EXPECT_TRUE(harness::PixelNear(frame(), 28, 28, c.want, 2)) << std::hex << harness::PixelRGB(frame(), 28, 28);
    EXPECT_EQ(harness::PixelRGB(frame(), 10, 10), c.bg) << "outside the drawn square";
  }
}

TEST_F(Gfx, RectCoversItsPixelsAndScalesItsExtentOnly) {
  Background(0, 0, 0);
  SetBlend(SOLIDBLEND);
  SetColor(255, 0, 0);
  DrawRect(10, 10, 5, 3);
  auto f = frame();
  EXPECT_EQ(harness::PixelRGB(f, 10, 10), 0xFF0000u);
  EXPECT_EQ(harness::PixelRGB(f, 14, 12), 0xFF0000u);
  EXPECT_EQ(harness::PixelRGB(f, 15, 12), 0u);
  EXPECT_EQ(harness::PixelRGB(f, 14, 13), 0u);
  // Scale 2: corner stays, extent doubles; the origin moves everything.
  Background(0, 0, 0);
  SetScale(2, 2);
  SetOrigin(30, 0);
  DrawRect(10, 10, 5, 3);
  f = frame();
  EXPECT_EQ(harness::PixelRGB(f, 40, 10), 0xFF0000u);
  EXPECT_EQ(harness::PixelRGB(f, 49, 15), 0xFF0000u);
  EXPECT_EQ(harness::PixelRGB(f, 50, 15), 0u);
  EXPECT_EQ(harness::PixelRGB(f, 39, 10), 0u);
  // Rotated 90 degrees clockwise about its corner: the extent now runs down and to the left.
  Background(0, 0, 0);
  SetScale(1, 1);
  SetOrigin(0, 0);
  SetRotation(90);
  DrawRect(60, 20, 20, 6);
  f = frame();
  EXPECT_EQ(harness::PixelRGB(f, 57, 30), 0xFF0000u);
  EXPECT_EQ(harness::PixelRGB(f, 57, 17), 0u);
  EXPECT_EQ(harness::PixelRGB(f, 65, 30), 0u);
}

// A solid fill written row by row (its lines streamed, its ends one by one): whatever was below,
// every pixel inside is the colour and none outside moves.
TEST_F(Gfx, SolidFillCoversWhateverWasBelow) {
  const ImageRef dot = Solid(1, 1, 0xFFFFFFFFu), band = Solid(128, 1, 0xFF00FF00u);
  auto scene = [&](int pattern) {
    Background(0, 0, 0);
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    unsigned seed = 7u + unsigned(pattern);
    for (int y = 0; y < 96; ++y) {
      const bool full = pattern == 1 ? y % 3 != 0 : pattern == 2 ? (y / 8) % 2 == 0 : false;
      if (full) DrawImage(band, 0, float(y));
      for (int i = 0; i < (pattern == 3 ? 40 : 2); ++i) {
        seed = seed * 1103515245u + 12345u;
        DrawImage(dot, float((seed >> 8) % 128), float(y));
      }
    }
  };
  struct Box {
    int x, y, w, h;
  };
  for (int pattern = 0; pattern < 4; ++pattern)
    for (const Box r : {Box{0, 0, 128, 96}, Box{3, 5, 122, 80}, Box{17, 0, 70, 96}}) {
      scene(pattern);
      const PixmapRef before = frame();
      SetBlend(SOLIDBLEND);
      SetColor(0, 0, 0);
      DrawRect(float(r.x), float(r.y), float(r.w), float(r.h));
      const PixmapRef after = frame();
      for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
          const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
          ASSERT_EQ(harness::PixelRGB(after, x, y), inside ? 0u : harness::PixelRGB(before, x, y))
              << "pattern " << pattern << " fill at " << r.x << "," << r.y << " pixel " << x << "," << y;
        }
    }
}

// A blended rectangle is filled as SDL's own blended fill fills it, to the byte (the fourth byte
// too): at every alpha, over every value of every channel, placed at fractions, beyond the edges,
// as one pixel and under a viewport, eight, four and one pixel at a time, in our own back buffer
// and in a window's surface (whose fourth byte is no alpha).
TEST_F(Gfx, BlendedFillsAreSdlsToTheByte) {
  const ImageRef below = CreateImage(128, 96, 1, 0);
  PixmapRef p = LockImage(below);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) {
      const int i = y * 128 + x;
      WritePixel(p, x, y, Argb((i * 7 + 3) & 255, i & 255, (i * 3 + 11) & 255, (i * 5 + 200) & 255));
    }
  UnlockImage(below);
  struct Box {
    float x, y, w, h;
    bool viewport;
  };
  const Box boxes[] = {{0, 0, 128, 96, false},      {3.7f, 5.2f, 60.9f, 40.5f, false}, {-10.5f, -3.2f, 50, 30, false},
                       {100.3f, 80.8f, 50, 50, false}, {10.2f, 10.7f, 0.4f, 0.6f, false}, {1.5f, 2.5f, 7.9f, 3, false},
                       {5, 5, 118, 86, true}};
  const uint32_t tints[] = {0x000000, 0xFFFFFF, 0xC86432, 0x0DFA80};
  auto words = [] {
    const SDL_Surface* b = detail::D().back;
    std::vector<uint32_t> v(size_t(b->w) * size_t(b->h));
    for (int y = 0; y < b->h; ++y)
      std::memcpy(v.data() + size_t(y) * size_t(b->w), static_cast<const uint8_t*>(b->pixels) + size_t(y) * b->pitch,
                  size_t(b->w) * 4);
    return v;
  };
  for (const bool window : {false, true})
    for (const bool wide : {true, false}) {
      if (window) {
        test::PresentToWindow(true);
        Flip(0);
        ASSERT_TRUE(detail::D().backIsWindow);
        ASSERT_EQ(detail::D().back->format->Amask, 0u) << "the window's surface is expected without alpha";
      }
      test::UseWideBlends(wide);
      for (int a = 0; a < 256; ++a)
        for (size_t k = 0; k < std::size(boxes); ++k) {
          const Box& b = boxes[k];
          const uint32_t tint = tints[(size_t(a) + k) % std::size(tints)];
          auto fill = [&](bool own) {
            test::OwnBlendedFills(own);
            ResetDrawState();
            SetBlend(SOLIDBLEND);
            DrawImage(below, 0, 0);
            SetBlend(ALPHABLEND);
            SetColor(int(tint >> 16), int(tint >> 8 & 255), int(tint & 255));
            SetAlpha(float(a) / 255.0f);
            if (b.viewport) SetViewport(20, 10, 60, 50);
            DrawRect(b.x, b.y, b.w, b.h);
            return words();
          };
          const std::vector<uint32_t> own = fill(true);
          ASSERT_EQ(own, fill(false)) << "alpha " << a << ", box " << k << (window ? ", window" : "")
                                      << (wide ? ", wide" : "");
        }
    }
  test::OwnBlendedFills(true);
  test::UseWideBlends(true);
  test::PresentToWindow(false);
}

// Bars that stand from frame to frame are written again wherever anything may have drawn on them
// since, and only then: every frame shows what plain fills show.
TEST_F(Gfx, StandingBarsAreFilledAgainWhereverAnythingDrewOnThem) {
  const ImageRef sprite = Solid(20, 12, 0xC0FF8000u, FILTEREDIMAGE);
  const ImageRef backdrop = Solid(88, 96, 0xFF204060u);
  bool standingRun = false;
  auto bars = [](bool standing) {
    SetScale(1, 1);
    SetRotation(0);
    SetAlpha(1);
    SetBlend(SOLIDBLEND);
    SetColor(0, 0, 0);
    (standing ? DrawStandingRect : DrawRect)(0, 0, 20, 96);
    (standing ? DrawStandingRect : DrawRect)(107, 0, 21, 96);
    SetColor(255, 255, 255);
  };
  struct Case {
    const char* what;
    int held;   // of the four bar fills, those not written again: nothing reached their bar
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"nothing", 4, [] {}},
      {"a sprite inside the middle", 4, [&] { SetBlend(ALPHABLEND); DrawImage(sprite, 50, 40); }},
      {"a sprite over the left bar", 2, [&] { SetBlend(ALPHABLEND); DrawImage(sprite, 10, 40); }},
      {"a turned sprite reaching the right bar", 2,
       [&] { SetBlend(ALPHABLEND); SetRotation(30); DrawImage(sprite, 96, 20); SetRotation(0); }},
      {"a scaled sprite reaching the right bar", 2, [&] { SetBlend(ALPHABLEND); SetScale(3, 1); DrawImage(sprite, 60, 70); SetScale(1, 1); }},
      {"a rectangle over the right bar", 2, [] { SetBlend(ALPHABLEND); SetAlpha(0.5f); DrawRect(100, 10, 20, 20); SetAlpha(1); }},
      {"a line over the left bar", 2, [] { DrawLine(5, 90, 60, 90); }},
      {"text over the left bar", 2, [] { SetImageFont(nullptr); SetBlend(ALPHABLEND); DrawText("Bars", 2, 30); }},
      {"a sprite at the top of the left bar and a line at its foot", 2, [&] {
         SetBlend(ALPHABLEND);
         DrawImage(sprite, 4, 2);
         DrawLine(0, 93, 15, 93);
       }},
      {"a clear", 0, [] { Background(90, 0, 0); }},
      {"a sprite the viewport keeps off the bars", 4,
       [&] { SetViewport(20, 0, 87, 96); SetBlend(ALPHABLEND); DrawImage(sprite, 10, 40); SetViewport(0, 0, 128, 96); }},
      {"a moving layer reaching past its backdrop", 0, [&] {
         BeginStillLayer(StillLayer::moving);
         SetBlend(SOLIDBLEND);
         DrawImage(backdrop, 20, 0);
         SetBlend(ALPHABLEND);
         DrawImage(sprite, 100, 50);
         EndStillLayer();
       }},
      // Seen between the bars: its first draws go SDL's way and reach them, the next come from
      // copies and keep off them. Drawn plainly, the same layer is seen everywhere.
      {"a moving layer seen between the bars", 2, [&] {
         BeginStillLayer(StillLayer::moving);
         if (standingRun) SetStillLayerSeen(20, 0, 87, 96);
         SetBlend(SOLIDBLEND);
         DrawImage(backdrop, 20, 0);
         SetBlend(ALPHABLEND);
         DrawImage(sprite, 100, 50);
         SetRotation(20);
         DrawImage(sprite, 12, 60);
         SetRotation(0);
         MarkStillLayerUnderneath();
         SetBlend(LIGHTBLEND);
         DrawImage(sprite, 95, 10);
         EndStillLayer();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = [&](bool standing) {
      standingRun = standing;
      EXPECT_TRUE(s.openDisplay(128, 96));   // both start with the same empty sprite cache
      ResetDrawState();
      Background(30, 60, 90);
      bars(standing);
      for (int k = 0; k < 2; ++k) {   // once over bars just filled, once over bars held
        c.draw();
        bars(standing);
      }
      return frame();
    };
    const int64_t before = test::StandingRectsHeld();
    const PixmapRef got = run(true);
    EXPECT_EQ(test::StandingRectsHeld() - before, c.held);
    const PixmapRef want = run(false);
    ASSERT_EQ(got->pixels, want->pixels);
  }

  // Another colour, another place or a new display is filled; the same again is held.
  ResetDrawState();
  bars(true);
  SetColor(0, 0, 200);
  SetBlend(SOLIDBLEND);
  int64_t before = test::StandingRectsHeld();
  DrawStandingRect(0, 0, 20, 96);
  DrawStandingRect(0, 0, 20, 95);
  DrawStandingRect(0, 0, 20, 95);
  EXPECT_EQ(test::StandingRectsHeld() - before, 1);
  EXPECT_EQ(harness::PixelRGB(frame(), 5, 95), 0x0000C8u) << "the taller blue bar stays";
  ASSERT_TRUE(s.openDisplay(128, 96));
  before = test::StandingRectsHeld();
  bars(true);
  EXPECT_EQ(test::StandingRectsHeld() - before, 0);
}

// Left half red, right half blue, 10 x 10.
ImageRef TwoTone() {
  ImageRef img = CreateImage(10, 10, 1, 0);
  PixmapRef p = LockImage(img);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) WritePixel(p, x, y, x < 5 ? 0xFFFF0000u : 0xFF0000FFu);
  UnlockImage(img);
  return img;
}

TEST_F(Gfx, ImagePlacementFollowsHandleScaleAndRotation) {
  ImageRef img = TwoTone();
  SetBlend(SOLIDBLEND);
  struct Case {
    const char* what;
    float hx, hy, sx, sy, rot;
    struct Probe { int x, y; uint32_t rgb; } probes[4];
  };
  // Drawn at (60, 40) on black.
  const Case cases[] = {
      {"plain, top-left handle", 0, 0, 1, 1, 0, {{60, 40, 0xFF0000}, {69, 49, 0x0000FF}, {70, 45, 0}, {59, 45, 0}}},
      {"centre handle lands on the point", 5, 5, 1, 1, 0, {{55, 35, 0xFF0000}, {64, 44, 0x0000FF}, {65, 40, 0}, {54, 40, 0}}},
      {"scale 2 about the centre handle", 5, 5, 2, 2, 0, {{50, 30, 0xFF0000}, {69, 49, 0x0000FF}, {70, 40, 0}, {49, 40, 0}}},
      {"negative x scale mirrors about the handle", 0, 0, -1, 1, 0, {{51, 45, 0x0000FF}, {58, 45, 0xFF0000}, {61, 45, 0}, {49, 45, 0}}},
      {"90 degrees clockwise about top-left", 0, 0, 1, 1, 90, {{55, 42, 0xFF0000}, {55, 47, 0x0000FF}, {62, 45, 0}, {55, 38, 0}}},
      {"180 degrees about the centre", 5, 5, 1, 1, 180, {{56, 40, 0x0000FF}, {63, 40, 0xFF0000}, {66, 40, 0}, {53, 40, 0}}},
      {"450 degrees draws as 90", 0, 0, 1, 1, 450, {{55, 42, 0xFF0000}, {55, 47, 0x0000FF}, {62, 45, 0}, {55, 38, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Background(0, 0, 0);
    SetImageHandle(img, c.hx, c.hy);
    SetTransform(c.rot, c.sx, c.sy);
    DrawImage(img, 60, 40);
    auto f = frame();
    for (auto& p : c.probes)
      EXPECT_TRUE(harness::PixelNear(f, p.x, p.y, p.rgb, 2))
          << "at " << p.x << "," << p.y << ": " << std::hex << harness::PixelRGB(f, p.x, p.y);
  }
}

TEST_F(Gfx, AutoMidHandleAndNullOrBadFrameDrawNothing) {
  AutoMidHandle(true);
  ImageRef mid = CreateImage(9, 4, 2);
  AutoMidHandle(false);
  ImageRef plain = CreateImage(9, 4, 2);
  EXPECT_FLOAT_EQ(mid->handleX, 4.5f);
  EXPECT_FLOAT_EQ(mid->handleY, 2.0f);
  EXPECT_FLOAT_EQ(plain->handleX, 0.0f);
  EXPECT_EQ(ImageFrames(mid), 2);
  EXPECT_EQ(ImageWidth(nullptr), 0);

  Background(1, 2, 3);
  ImageRef red = Solid(8, 8, 0xFFFF0000u);
  DrawImage(nullptr, 10, 10);
  DrawImage(red, 10, 10, 1);
  DrawImage(red, 10, 10, -1);
  EXPECT_EQ(harness::PixelRGB(frame(), 12, 12), 0x010203u);
}

TEST_F(Gfx, ImagePartNeverReadsOutsideItsFrame) {
  // Two frames side by side in memory terms: frame 0 red, frame 1 green.
  ImageRef img = CreateImage(4, 4, 2, 0);
  ClearPixels(LockImage(img, 0), 0xFFFF0000u);
  UnlockImage(img, 0);
  ClearPixels(LockImage(img, 1), 0xFF00FF00u);
  UnlockImage(img, 1);
  Background(0, 0, 0);
  SetBlend(ALPHABLEND);
  // Source (-3, -1, 20, 20) at 1:1: only the frame's 4 x 4 pixels, shifted by the clipped margin.
  DrawImagePart(img, 40, 40, -3, -1, 20, 20, 20, 20, 0);
  auto f = frame();
  EXPECT_EQ(harness::PixelRGB(f, 43, 41), 0xFF0000u);
  EXPECT_EQ(harness::PixelRGB(f, 46, 44), 0xFF0000u);
  for (auto [x, y] : {std::pair{42, 41}, {43, 40}, {47, 42}, {45, 45}, {58, 58}})
    EXPECT_EQ(harness::PixelRGB(f, x, y), 0u) << x << "," << y;
  // A part scaled up: source (2, 0, 2, 4) to 8 x 8 keeps the same source-to-quad ratio.
  Background(0, 0, 0);
  DrawImagePart(img, 10, 10, 2, 0, 2, 4, 8, 8, 1);
  f = frame();
  EXPECT_EQ(harness::PixelRGB(f, 10, 10), 0x00FF00u);
  EXPECT_EQ(harness::PixelRGB(f, 17, 17), 0x00FF00u);
  EXPECT_EQ(harness::PixelRGB(f, 18, 17), 0u);
  // A source between pixels is still tinted and weighted like a whole frame.
  ImageRef white = Solid(8, 8, 0xFFFFFFFFu);
  Background(0, 0, 0);
  SetColor(255, 0, 0);
  SetAlpha(0.5f);
  DrawImagePart(white, 60, 10, 0.5f, 0.5f, 4, 4, 8, 8);
  f = frame();
  EXPECT_TRUE(harness::PixelNear(f, 64, 14, 0x800000, 3)) << std::hex << harness::PixelRGB(f, 64, 14);
  EXPECT_EQ(harness::PixelRGB(f, 69, 14), 0u);
  SetColor(255, 255, 255);
  SetAlpha(1);
  // Empty sources draw nothing.
  Background(0, 0, 0);
  DrawImagePart(img, 10, 10, 0, 0, 0, 4, 8, 8, 0);
  DrawImagePart(img, 10, 10, 5, 0, 4, 4, 8, 8, 0);
  EXPECT_EQ(harness::PixelRGB(frame(), 12, 12), 0u);
}

TEST_F(Gfx, GrabTurnsExactBlackTransparentInMaskedImages) {
  Background(0, 0, 0);
  SetBlend(SOLIDBLEND);
  SetColor(10, 10, 10);
  DrawRect(0, 0, 4, 8);  // left half near-black, right half black
  ImageRef masked = CreateImage(8, 8, 1, MASKEDIMAGE);
  ImageRef plain = CreateImage(8, 8, 1, FILTEREDIMAGE);
  GrabImage(masked, 0, 0);
  GrabImage(plain, 0, 0);
  EXPECT_EQ(ReadPixelARGB(LockImage(masked), 1, 1), 0xFF0A0A0Au);
  EXPECT_EQ(ReadPixelARGB(LockImage(masked), 6, 1), 0x00000000u);
  EXPECT_EQ(ReadPixelARGB(LockImage(plain), 6, 1), 0xFF000000u);
  // Pixels beyond the back buffer grab as black.
  SetColor(255, 255, 255);
  DrawRect(120, 90, 8, 6);
  GrabImage(plain, 124, 92);
  EXPECT_EQ(ReadPixelARGB(LockImage(plain), 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(ReadPixelARGB(LockImage(plain), 5, 5), 0xFF000000u);

  // The grabbed image draws what was grabbed; its transparent part leaves the background.
  Background(0, 0, 200);
  SetBlend(ALPHABLEND);
  DrawImage(masked, 50, 50);
  auto f = frame();
  EXPECT_EQ(harness::PixelRGB(f, 51, 51), 0x0A0A0Au);
  EXPECT_EQ(harness::PixelRGB(f, 56, 51), 0x0000C8u);

  PixmapRef px = GrabPixmap(50, 50, 8, 2);
  ASSERT_TRUE(px);
  EXPECT_EQ(ReadPixelARGB(px, 6, 1), 0xFF0000C8u);
}

TEST_F(Gfx, ImageDrawsAgainAfterTheDisplayIsRecreated) {
  ImageRef img = Solid(6, 6, 0xFF00FF00u, FILTEREDIMAGE);
  SetBlend(ALPHABLEND);
  DrawImage(img, 5, 5);
  EXPECT_EQ(harness::PixelRGB(frame(), 7, 7), 0x00FF00u);
  EndGraphics();
  EXPECT_EQ(GraphicsWidth(), 0);
  DrawImage(img, 5, 5);  // no display: nothing, no fault
  ASSERT_TRUE(Graphics(64, 48, 0, 60));
  EXPECT_EQ(GraphicsWidth(), 64);
  EXPECT_EQ(harness::PixelRGB(frame(), 7, 7), 0u) << "a new display starts black";
  SetBlend(ALPHABLEND);
  DrawImage(img, 5, 5);
  EXPECT_EQ(harness::PixelRGB(frame(), 7, 7), 0x00FF00u);
  // Pixels changed through a lock reach the texture at unlock.
  ClearPixels(LockImage(img), 0xFFFF00FFu);
  UnlockImage(img);
  DrawImage(img, 5, 5);
  EXPECT_EQ(harness::PixelRGB(frame(), 7, 7), 0xFF00FFu);
}

TEST_F(Gfx, NewDisplayStartsWithFreshDrawState) {
  SetColor(1, 2, 3);
  SetAlpha(0.5f);
  SetBlend(LIGHTBLEND);
  SetTransform(30, 2, 3);
  SetOrigin(4, 5);
  SetViewport(1, 1, 2, 2);
  SetClsColor(9, 9, 9);
  ASSERT_TRUE(Graphics(100, 50, 0, 60));
  int r, g, b, x, y, w, h;
  float sx, sy, ox, oy;
  GetColor(r, g, b);
  GetScale(sx, sy);
  GetOrigin(ox, oy);
  GetViewport(x, y, w, h);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(GetAlpha(), 1.0f);
  EXPECT_EQ(CurrentBlend(), MASKBLEND);
  EXPECT_EQ(GetRotation(), 0.0f);
  EXPECT_EQ((std::vector<float>{sx, sy, ox, oy}), (std::vector<float>{1, 1, 0, 0}));
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 100, 50}));
  GetClsColor(r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

TEST_F(Gfx, ViewportClipsWithoutMovingAndClsFillsOnlyIt) {
  Background(0, 0, 0);
  SetViewport(8, 8, 32, 32);
  SetClsColor(200, 0, 0);
  Cls();
  SetBlend(SOLIDBLEND);
  SetColor(0, 255, 0);
  DrawRect(16, 16, 100, 2);  // lands at pixel 16, 16 and stops at the viewport edge
  auto f = frame();
  EXPECT_EQ(harness::PixelRGB(f, 8, 8), 0xC80000u);
  EXPECT_EQ(harness::PixelRGB(f, 39, 39), 0xC80000u);
  EXPECT_EQ(harness::PixelRGB(f, 7, 8), 0u);
  EXPECT_EQ(harness::PixelRGB(f, 40, 20), 0u);
  EXPECT_EQ(harness::PixelRGB(f, 16, 16), 0x00FF00u);
  EXPECT_EQ(harness::PixelRGB(f, 15, 16), 0xC80000u);
  EXPECT_EQ(harness::PixelRGB(f, 39, 16), 0x00FF00u);
  EXPECT_EQ(harness::PixelRGB(f, 40, 16), 0u);
  // Cls ignores blend, alpha, colour and origin.
  SetBlend(LIGHTBLEND);
  SetAlpha(0);
  SetOrigin(50, 50);
  SetClsColor(0, 0, 90);
  Cls();
  EXPECT_EQ(harness::PixelRGB(frame(), 16, 16), 0x00005Au);
  // A viewport wholly outside the display clips everything away.
  SetOrigin(0, 0);
  SetAlpha(1);
  SetViewport(500, 500, 10, 10);
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  DrawRect(0, 0, 128, 96);
  Cls();
  EXPECT_EQ(harness::PixelRGB(frame(), 0, 0), 0u);
}

}  // namespace

namespace {

TEST_F(Gfx, DrawLogRecordsCallsWithTheirStateWhileOn) {
  ImageRef img = Solid(4, 4, 0xFFFFFFFFu);
  DrawImage(img, 1, 2);
  EXPECT_TRUE(test::DrawLog().empty()) << "off by default";
  test::RecordDraws(true);
  SetBlend(LIGHTBLEND);
  SetColor(64, 64, 64);
  SetAlpha(0.5f);
  SetTransform(10, 2, 3);
  SetViewport(0, 0, 50, 40);
  DrawImage(img, 5, 6, 0);
  DrawImagePart(img, 7, 8, 0, 0, 2, 2, 2, 2, 0);
  DrawRect(1, 1, 2, 2);
  DrawText("Hi", 3, 4);
  Cls();
  test::RecordDraws(false);
  DrawRect(1, 1, 2, 2);
  const auto& log = test::DrawLog();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].op, "image");
  EXPECT_EQ(log[0].image, img.get());
  EXPECT_EQ((std::vector<float>{log[0].x, log[0].y, log[0].sx, log[0].sy, log[0].rotation, log[0].alpha}),
            (std::vector<float>{5, 6, 2, 3, 10, 0.5f}));
  EXPECT_EQ((std::vector<int>{log[0].r, log[0].blend, log[0].vw, log[0].vh}), (std::vector<int>{64, LIGHTBLEND, 50, 40}));
  EXPECT_EQ(log[1].op, "part");
  EXPECT_EQ(log[2].op, "rect");
  EXPECT_EQ(log[3].op, "text");
  EXPECT_EQ(log[3].text, "Hi");
  EXPECT_EQ(log[4].op, "cls");
  test::ClearDrawLog();
  EXPECT_TRUE(test::DrawLog().empty());
}

}  // namespace
