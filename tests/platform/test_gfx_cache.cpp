// Scaled and turned draws on the headless (software) display, which come from a cache of copies
// already transformed: they must look like the ordinary draw, follow the blends, honour the
// viewport, and show new pixels as soon as an image's pixels change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/copyheap.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/memstats.h"
#include "platform/sdl_backend.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

uint32_t Argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

ImageRef Solid(int w, int h, uint32_t argb, int flags) {
  ImageRef img = CreateImage(w, h, 1, flags);
  ClearPixels(LockImage(img), argb);
  UnlockImage(img);
  return img;
}

// Colour and alpha vary across the image, so scaling and placement faults show.
ImageRef Gradient(int w, int h, int flags) {
  ImageRef img = CreateImage(w, h, 1, flags);
  PixmapRef p = LockImage(img);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      WritePixel(p, x, y, Argb(40 + 215 * x / (w - 1), 255 * y / (h - 1), 255 - 255 * x / (w - 1), (x * 7 + y * 3) % 256));
  UnlockImage(img);
  return img;
}

void Clear(int r, int g, int b) {
  SetClsColor(r, g, b);
  Cls();
}

int MaxDiff(uint32_t a, uint32_t b) {
  int m = 0;
  for (int sh = 0; sh <= 16; sh += 8) m = std::max(m, std::abs(int(a >> sh & 255) - int(b >> sh & 255)));
  return m;
}

class GfxCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.openDisplay(240, 120));
    ResetDrawState();
  }
  PixmapRef frame() { return s.frame(); }
  harness::Session s;
};

// The first draw of a size goes through SDL's own scaler, later ones through the cache; both land
// on the same pixels with the same colours, for filtered and unfiltered images and every blend.
TEST_F(GfxCache, RepeatedScaledDrawsMatchTheFirst) {
  struct Case {
    const char* what;
    int flags, blend;
    float sx, sy, alpha, x;
    int r, g, b;
  };
  const Case cases[] = {
      {"filtered, shrunk, tinted, faded", FILTEREDIMAGE, ALPHABLEND, 0.7168f, 0.7168f, 0.8f, 10.3f, 200, 180, 255},
      {"filtered, grown, additive", FILTEREDIMAGE, LIGHTBLEND, 1.37f, 1.1f, 0.6f, 4.0f, 255, 255, 255},
      {"nearest, shrunk, alpha", 0, ALPHABLEND, 0.56f, 0.8f, 1.0f, 7.6f, 255, 255, 255},
      {"nearest, grown, solid", 0, SOLIDBLEND, 1.5f, 1.25f, 0.3f, 3.2f, 128, 255, 64},
      {"filtered, shade", FILTEREDIMAGE, SHADEBLEND, 0.9f, 1.3f, 1.0f, 6.5f, 255, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageRef img = Gradient(48, 40, c.flags);
    ResetDrawState();
    Clear(60, 90, 120);
    SetBlend(c.blend);
    SetColor(c.r, c.g, c.b);
    SetAlpha(c.alpha);
    SetScale(c.sx, c.sy);
    for (int k = 0; k < 3; ++k) DrawImage(img, c.x + 80.0f * float(k), 20.0f);
    PixmapRef f = frame();
    int worst = 0;
    for (int y = 15; y < 80; ++y)
      for (int x = 0; x < 80; ++x)
        for (int k = 1; k < 3; ++k)
          worst = std::max(worst, MaxDiff(harness::PixelRGB(f, x, y), harness::PixelRGB(f, x + 80 * k, y)));
    EXPECT_LE(worst, 2);
  }
}

// The blend formulas hold for scaled and for turned draws (the table of the plain draws, drawn
// twice so the cached copy is used).
TEST_F(GfxCache, BlendsHoldWhenScaledOrTurned) {
  struct Case {
    const char* what;
    int blend;
    uint32_t src;
    int tr, tg, tb;
    float alpha;
    uint32_t bg, want;
  };
  const Case cases[] = {
      {"solid ignores both alphas", SOLIDBLEND, Argb(64, 200, 100, 50), 255, 255, 255, 0.3f, 0x0A141E, 0xC86432},
      {"alpha, tint and half alpha", ALPHABLEND, Argb(255, 200, 100, 50), 255, 128, 255, 0.5f, 0x0A141E, 0x692328},
      {"alpha, source alpha", ALPHABLEND, Argb(128, 255, 255, 255), 255, 255, 255, 1.0f, 0x000000, 0x808080},
      {"alpha, opaque, untinted", ALPHABLEND, Argb(255, 200, 100, 50), 255, 255, 255, 1.0f, 0x0A141E, 0xC86432},
      {"alpha, opaque, tinted", ALPHABLEND, Argb(255, 200, 100, 50), 128, 255, 64, 1.0f, 0x0A141E, 0x64640C},
      {"light adds", LIGHTBLEND, Argb(255, 100, 50, 200), 255, 255, 255, 0.5f, 0x646464, 0x967DC8},
      {"light clamps, tinted", LIGHTBLEND, Argb(200, 255, 255, 255), 200, 200, 200, 1.0f, 0xC8C8C8, 0xFFFFFF},
      {"light of black adds nothing", LIGHTBLEND, Argb(255, 0, 0, 0), 255, 255, 255, 1.0f, 0x336699, 0x336699},
      {"shade multiplies", SHADEBLEND, Argb(255, 128, 255, 0), 255, 255, 255, 0.1f, 0xC86432, 0x646400},
  };
  for (float turn : {0.0f, 33.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (turn != 0 ? ", turned" : ", scaled"));
      ImageRef img = Solid(16, 16, c.src, FILTEREDIMAGE);
      MidHandleImage(img);
      ResetDrawState();
      Clear(int(c.bg >> 16), int(c.bg >> 8 & 255), int(c.bg & 255));
      SetBlend(c.blend);
      SetColor(c.tr, c.tg, c.tb);
      SetAlpha(c.alpha);
      SetTransform(turn, 1.5f, 1.5f);
      DrawImage(img, 40, 40);
      DrawImage(img, 100, 40);
      PixmapRef f = frame();
      EXPECT_TRUE(harness::PixelNear(f, 100, 40, c.want, 2)) << std::hex << harness::PixelRGB(f, 100, 40);
      EXPECT_EQ(harness::PixelRGB(f, 100, 62), c.bg) << "outside the drawn square";
    }
  }
}

// Blending eight pixels at a time gives exactly the pixels of four at a time, for every blend, tint
// and alpha, scaled or turned, over clear, black, opaque and see-through stretches of any length;
// both on a picture's first draws and from its copies.
TEST_F(GfxCache, WideBlendsMatchNarrowOnes) {
  auto picture = [] {
    ImageRef img = CreateImage(61, 37, 1, FILTEREDIMAGE);
    PixmapRef p = LockImage(img);
    for (int y = 0; y < 37; ++y)
      for (int x = 0; x < 61; ++x) {
        const int band = (x + y / 3) % 23;
        const uint32_t px = band < 5    ? 0
                            : band < 9  ? Argb(255, 0, 0, 0)
                            : band < 14 ? Argb(255, 40 + 9 * x % 200, 250 - 5 * y, 17 * x % 256)
                                        : Argb(10 + 20 * (x % 12), 200 - 3 * x, 6 * y, 128);
        WritePixel(p, x, y, px);
      }
    UnlockImage(img);
    return img;
  };
  struct Look {
    int r, g, b;
    float alpha;
  };
  const Look looks[] = {{255, 255, 255, 1.0f}, {200, 120, 60, 1.0f}, {255, 255, 255, 0.45f}, {90, 255, 180, 0.7f}};
  auto scene = [&](const ImageRef& img) {
    ResetDrawState();
    Clear(90, 60, 30);
    int k = 0;
    for (int blend : {ALPHABLEND, LIGHTBLEND, SOLIDBLEND, SHADEBLEND})
      for (const Look& l : looks)
        for (float turn : {0.0f, 21.0f, 203.7f}) {
          SetBlend(blend);
          SetColor(l.r, l.g, l.b);
          SetAlpha(l.alpha);
          SetTransform(turn, k % 3 == 0 ? 1.31f : 0.77f, 1.13f);
          DrawImage(img, float(k * 37 % 200) - 10.0f, float(k * 23 % 90) - 5.0f);
          ++k;
        }
    return frame();
  };
  // A fresh picture each time, so both runs draw it first unkept and then from its copies.
  test::UseWideBlends(false);
  ImageRef narrowImg = picture();
  PixmapRef narrowFirst = scene(narrowImg), narrowCopies = scene(narrowImg);
  const bool wide = test::UseWideBlends(true);
  ImageRef wideImg = picture();
  PixmapRef wideFirst = scene(wideImg), wideCopies = scene(wideImg);
  if (!wide) GTEST_SKIP() << "no wide blends on this processor";
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 240; ++x) {
      ASSERT_EQ(harness::PixelRGB(narrowFirst, x, y), harness::PixelRGB(wideFirst, x, y)) << x << "," << y;
      ASSERT_EQ(harness::PixelRGB(narrowCopies, x, y), harness::PixelRGB(wideCopies, x, y)) << x << "," << y;
    }
}

// Adding a picture that is black but for lone pixels near its edges (the black adds nothing, and
// the copies skip it) lights exactly the pixels a first draw lights, turned or not.
TEST_F(GfxCache, AddedBlackMarginsSkipNoLitPixel) {
  ImageRef img = CreateImage(40, 24, 1, FILTEREDIMAGE);
  PixmapRef p = LockImage(img);
  ClearPixels(p, Argb(255, 0, 0, 0));
  for (int y = 0; y < 24; ++y) {
    WritePixel(p, y % 5, y, Argb(255, 250, 200, 90));
    WritePixel(p, 39 - y % 4, y, Argb(255, 60, 220, 240));
  }
  UnlockImage(img);
  MidHandleImage(img);
  for (float turn : {0.0f, 31.0f}) {
    SCOPED_TRACE(turn);
    ResetDrawState();
    Clear(60, 40, 20);
    SetBlend(LIGHTBLEND);
    SetAlpha(0.9f);
    SetTransform(turn, 2.0f, 2.0f);
    for (int k = 0; k < 2; ++k) DrawImage(img, 55.0f + 110.0f * float(k), 60.0f);   // the first draw, then a copy
    PixmapRef f = frame();
    int worst = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 110; ++x)
        worst = std::max(worst, MaxDiff(harness::PixelRGB(f, x, y), harness::PixelRGB(f, x + 110, y)));
    EXPECT_LE(worst, turn == 0.0f ? 2 : 0);
  }
}

// Turned copies sampled four pixels at a time hold exactly the pixels of one at a time, at angles
// and sizes where the source's edges cut the groups of four anywhere, drawn first and from copies.
TEST_F(GfxCache, WideSamplingMatchesNarrow) {
  auto frames = [&](bool wide) {
    test::UseWideBlends(wide);
    ImageRef img = Gradient(71, 45, FILTEREDIMAGE);   // fresh: no copies of the other run
    MidHandleImage(img);
    std::vector<PixmapRef> out;
    for (float scale : {0.6f, 1.0f, 2.4f})
      for (float turn = 0.4f; turn < 360.0f; turn += 23.9f)
        for (int again = 0; again < 2; ++again) {
          ResetDrawState();
          Clear(70, 80, 90);
          SetBlend(ALPHABLEND);
          SetTransform(turn, scale, scale * 0.9f);
          DrawImage(img, 120.3f, 60.6f);
          out.push_back(frame());
        }
    return out;
  };
  const std::vector<PixmapRef> narrow = frames(false), wide = frames(true);
  if (!test::UseWideBlends(true)) GTEST_SKIP() << "no wide lanes on this processor";
  ASSERT_EQ(narrow.size(), wide.size());
  for (size_t i = 0; i < narrow.size(); ++i) ASSERT_EQ(narrow[i]->pixels, wide[i]->pixels) << "draw " << i;

  // The same over a table of sources with clear (or only faint), see-through, opaque and black
  // stretches (odd sizes, widths that are no multiple of four or eight, one large enough to be padded
  // again at each turn), scales and angles (within the first step, single steps, steep, beyond a
  // quarter, negative): the pixels sampled straight and from the copy, over white (alpha shows) and
  // black (colour shows), added (the black ends skipped), and the bytes each copy keeps.
  ASSERT_TRUE(s.openDisplay(360, 360));
  struct Source {
    int w, h;
    bool clear;   // with clear stretches; else faint ones (its rows are clear only along its edges)
  };
  const Source sources[] = {{1, 1, true}, {3, 7, true},    {13, 9, true},
                            {61, 37, true}, {61, 37, false}, {131, 127, true}, {131, 127, false}};
  const float scales[] = {0.5f, 1.0f, 1.6f, 2.3f};
  const float angles[] = {0.1f, 0.25f, 0.5f, 1.75f, 45.0f, 93.7f, 180.0f, 271.3f, -0.25f, -33.0f};
  auto picture = [](const Source& src) {
    ImageRef img = CreateImage(src.w, src.h, 1, FILTEREDIMAGE);
    PixmapRef p = LockImage(img);
    for (int y = 0; y < src.h; ++y)
      for (int x = 0; x < src.w; ++x) {
        const int band = (x + y / 3 + 16) % 23;
        WritePixel(p, x, y,
                   band < 5    ? (src.clear ? 0 : Argb(1, 0, 0, 0))
                   : band < 9  ? Argb(255, 0, 0, 0)
                   : band < 14 ? Argb(255, 40 + 9 * x % 200, 250 - y % 250, 17 * x % 256)
                               : Argb(1 + 31 * (x % 9), 200 - x % 200, 6 * y % 256, band * 11));
      }
    UnlockImage(img);
    MidHandleImage(img);
    return img;
  };
  struct Drawn {
    std::vector<PixmapRef> frames;
    int64_t copyBytes = 0;
  };
  auto draw = [&](bool on, const Source& src, float scale, float turn) {
    test::UseWideBlends(on);
    ImageRef img = picture(src);   // fresh: sampled straight first, then made into a copy
    Drawn out;
    int64_t before = 0;
    for (int k = 0; k < 4; ++k) {
      ResetDrawState();
      if (k < 2) Clear(255, 255, 255);
      else Clear(0, 0, 0);
      SetBlend(k < 3 ? ALPHABLEND : LIGHTBLEND);
      SetTransform(turn, scale, scale);
      DrawImage(img, 180.0f, 180.0f);
      if (k == 0) before = test::SpriteCacheBytes();
      if (k == 1) out.copyBytes = test::SpriteCacheBytes() - before;
      out.frames.push_back(frame());
    }
    return out;
  };
  for (const Source& src : sources)
    for (float scale : scales)
      for (float turn : angles) {
        SCOPED_TRACE(testing::Message() << src.w << "x" << src.h << (src.clear ? "" : " without clear texels")
                                        << ", scale " << scale << ", turn " << turn);
        const Drawn one = draw(false, src, scale, turn), wideOnes = draw(true, src, scale, turn);
        EXPECT_GT(one.copyBytes, 0);
        EXPECT_EQ(one.copyBytes, wideOnes.copyBytes);
        for (size_t k = 0; k < one.frames.size(); ++k) {
          const std::vector<uint8_t>&a = one.frames[k]->pixels, &b = wideOnes.frames[k]->pixels;
          ASSERT_EQ(a.size(), b.size());
          const size_t at = size_t(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin()) / 4;
          ASSERT_EQ(at, a.size() / 4) << "draw " << k << ", first at " << at % 360 << "," << at / 360;
        }
      }
}

// A turned bar covers the exact turned rectangle to within two or three pixels (sampling edges,
// rounded anchor and angle) at any angle, including
// angles between the cache's steps and beyond a full turn.
TEST_F(GfxCache, TurnedDrawsCoverTheTurnedRectangle) {
  ImageRef bar = Solid(20, 10, 0xFFFFFFFFu, FILTEREDIMAGE);
  SetImageHandle(bar, 5, 5);
  const float sx = 1.6f, sy = 1.2f, ax = 100.0f, ay = 60.0f;
  for (float deg : {0.4f, 17.3f, 90.0f, 133.7f, 200.1f, -45.6f, 359.8f, 750.0f}) {
    SCOPED_TRACE(deg);
    ResetDrawState();
    Clear(0, 0, 0);
    SetBlend(ALPHABLEND);
    SetTransform(deg, sx, sy);
    DrawImage(bar, ax, ay);
    PixmapRef f = frame();
    double rad = double(deg) * M_PI / 180.0, c = std::cos(rad), sn = std::sin(rad);
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 240; ++x) {
        // The pixel centre in the bar's own scaled frame, handle at 0.
        double px = x + 0.5 - ax, py = y + 0.5 - ay;
        double u = px * c + py * sn, v = -px * sn + py * c;
        double inside = std::min(std::min(u + 5 * sx, 15 * sx - u), std::min(v + 5 * sy, 5 * sy - v));
        uint32_t got = harness::PixelRGB(f, x, y);
        if (inside > 2.5 && got != 0xFFFFFF) ++wrong;
        if (inside < -2.5 && got != 0) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// A turned draw seen for the first time is sampled straight onto the display, later ones come from
// the copy: the very same pixels, for small and large pictures, also when the display's edge or the
// viewport cuts it.
TEST_F(GfxCache, FirstTurnedDrawMatchesTheCopy) {
  for (int w : {20, 180})
  for (int flags : {int(FILTEREDIMAGE), 0}) {
    ImageRef img = Gradient(w, w * 4 / 5, flags);
    MidHandleImage(img);
    for (float turn : {17.3f, 200.0f}) {
      for (int blend : {ALPHABLEND, LIGHTBLEND}) {
        SCOPED_TRACE(testing::Message() << "width " << w << ", flags " << flags << ", turn " << turn << ", blend "
                                        << blend);
        auto draw = [&] {
          ResetDrawState();
          Clear(60, 90, 120);
          SetViewport(0, 0, 150, 120);
          SetBlend(blend);
          SetColor(255, 200, 160);
          SetAlpha(0.9f);
          SetTransform(turn, 1.7f, 1.3f);
          DrawImage(img, 70, 50);
          DrawImage(img, 4, 110);
          DrawImage(img, 148, 40);
          return frame();
        };
        PixmapRef first = draw(), second = draw(), third = draw();
        EXPECT_EQ(first->pixels, second->pixels);
        EXPECT_EQ(first->pixels, third->pixels);
      }
    }
  }
}

// Cached draws are clipped by the viewport and by the display's edges like any other.
// A picture turning slowly, step by step, shows at each new angle the pixels a picture seen only
// once at that angle shows, whether its copy is made at once or on the second draw.
TEST_F(GfxCache, SlowlyTurningPictureMatchesOneSeenOnce) {
  for (int blend : {ALPHABLEND, LIGHTBLEND}) {
    SCOPED_TRACE(blend);
    ImageRef turning = Gradient(180, 144, FILTEREDIMAGE);
    MidHandleImage(turning);
    auto draw = [&](const ImageRef& img, float turn) {
      ResetDrawState();
      Clear(60, 90, 120);
      SetBlend(blend);
      SetAlpha(0.8f);
      SetTransform(turn, 1.2f, 0.9f);
      DrawImage(img, 120, 60);
      return frame();
    };
    for (float turn = 10.0f; turn < 12.0f; turn += 0.1f) {
      SCOPED_TRACE(turn);
      PixmapRef slow = draw(turning, turn);
      ImageRef once = Gradient(180, 144, FILTEREDIMAGE);
      MidHandleImage(once);
      EXPECT_EQ(slow->pixels, draw(once, turn)->pixels);
    }
  }
}

TEST_F(GfxCache, CachedDrawsStayInsideTheViewport) {
  ImageRef img = Solid(32, 32, 0xFFFF0000u, FILTEREDIMAGE);
  for (float turn : {0.0f, 20.0f}) {
    SCOPED_TRACE(turn);
    ResetDrawState();
    Clear(0, 0, 0);
    SetViewport(40, 30, 50, 40);
    SetTransform(turn, 1.7f, 1.7f);
    for (int k = 0; k < 2; ++k) {
      DrawImage(img, 60, 40);
      DrawImage(img, -20, -20);
      DrawImage(img, 180, 100);
    }
    SetViewport(0, 0, 240, 120);
    PixmapRef f = frame();
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 240; ++x) {
        bool inView = x >= 40 && x < 90 && y >= 30 && y < 70;
        if (!inView) {
          ASSERT_EQ(harness::PixelRGB(f, x, y), 0u) << x << "," << y;
        }
      }
    EXPECT_EQ(harness::PixelRGB(f, 80, 60), 0xFF0000u);
  }
}

// New pixels reach the next draw: after UnlockImage, after GrabImage, and on a new display.
TEST_F(GfxCache, ChangedPixelsAreDrawnAtOnce) {
  ImageRef img = Solid(16, 16, 0xFF00FF00u, FILTEREDIMAGE);
  MidHandleImage(img);
  auto drawTwice = [&](float turn) {
    ResetDrawState();
    Clear(0, 0, 0);
    SetTransform(turn, 2.0f, 2.0f);
    DrawImage(img, 40, 40);
    DrawImage(img, 40, 40);
    return harness::PixelRGB(frame(), 40, 40);
  };
  for (float turn : {0.0f, 45.0f}) {
    SCOPED_TRACE(turn);
    ClearPixels(LockImage(img), 0xFF00FF00u);
    UnlockImage(img);
    EXPECT_EQ(drawTwice(turn), 0x00FF00u);
    ClearPixels(LockImage(img), 0xFF0000FFu);
    UnlockImage(img);
    EXPECT_EQ(drawTwice(turn), 0x0000FFu) << "after UnlockImage";

    ResetDrawState();
    SetClsColor(200, 10, 10);
    Cls();
    GrabImage(img, 0, 0);
    EXPECT_EQ(drawTwice(turn), 0xC80A0Au) << "after GrabImage";
  }
  ASSERT_TRUE(s.openDisplay(160, 100));
  ClearPixels(LockImage(img), 0xFFFFFF00u);
  UnlockImage(img);
  EXPECT_EQ(drawTwice(0.0f), 0xFFFF00u) << "on a new display";
}

// A screen lets go of every image's textures. A frame's stamp needs none, so the cache's copies
// stay the image's and its draws from them are unchanged; a draw the display library's way makes
// the texture again from the same pixels: plain, masked, and after the pixels changed.
TEST_F(GfxCache, DroppedTexturesAreMadeAgainAlike) {
  auto draw = [&](const ImageRef& img, int blend, float scale) {
    ResetDrawState();
    Clear(60, 90, 120);
    SetBlend(blend);
    SetScale(scale, scale);
    DrawImage(img, 10, 10);
    return frame();
  };
  for (int blend : {ALPHABLEND, MASKBLEND}) {
    SCOPED_TRACE(blend);
    ImageRef dropped = Gradient(48, 40, FILTEREDIMAGE), kept = Gradient(48, 40, FILTEREDIMAGE);
    // A size drawn again and again is drawn as before after the drop: an alpha draw from the
    // cache's copy, making no texture; a masked one, which the cache leaves alone, from a texture
    // made again.
    draw(dropped, blend, 1.5f);
    draw(dropped, blend, 1.5f);
    const PixmapRef cached = draw(dropped, blend, 1.5f);
    const uint64_t stamp = detail::FrameStamp(*dropped, 0);
    ASSERT_GT(test::TextureBytes(), 0);
    DropImageTextures();
    EXPECT_EQ(test::TextureBytes(), 0);
    EXPECT_EQ(detail::FrameStamp(*dropped, 0), stamp);
    EXPECT_EQ(draw(dropped, blend, 1.5f)->pixels, cached->pixels);
    EXPECT_EQ(test::TextureBytes() > 0, blend == MASKBLEND);
    // The first draw of a new size goes the library's way, from a texture made again.
    const PixmapRef remade = draw(dropped, blend, 0.75f);
    EXPECT_GT(test::TextureBytes(), 0);
    for (int k = 0; k < 3; ++k) draw(kept, blend, 1.5f);
    EXPECT_EQ(draw(kept, blend, 0.75f)->pixels, remade->pixels);
  }
  // Pixels handed over before the drop are the ones the texture made again shows.
  ImageRef img = Solid(16, 16, 0xFF00FF00u, FILTEREDIMAGE);
  draw(img, ALPHABLEND, 1.0f);
  ClearPixels(LockImage(img), 0xFF0000FFu);
  UnlockImage(img);
  DropImageTextures();
  EXPECT_EQ(harness::PixelRGB(draw(img, ALPHABLEND, 2.0f), 20, 20), 0x0000FFu);
}

}  // namespace

// A freed picture's large copies go with it, before any further draw: the next screen's loads find
// their memory free. A small one waits for the next draw's clean-up.
TEST_F(GfxCache, FreedPictureLetsItsLargeCopiesGoAtOnce) {
  ImageRef small = Gradient(40, 30, 0);
  ImageRef large = Gradient(220, 220, 0);
  SetBlend(ALPHABLEND);
  SetScale(5.0f, 5.0f);  // a copy of 1100 x 1100 pixels
  for (int k = 0; k < 2; ++k) DrawImage(large, 0.0f, 0.0f);
  SetScale(2.0f, 2.0f);
  for (int k = 0; k < 2; ++k) DrawImage(small, 0.0f, 0.0f);
  const int64_t both = test::SpriteCacheBytes();
  ASSERT_GT(both, int64_t(1100) * 1100 * 4);
  large = nullptr;
  EXPECT_LT(test::SpriteCacheBytes(), both - int64_t(1000) * 1000 * 4);
  const int64_t smallOnly = test::SpriteCacheBytes();
  EXPECT_GT(smallOnly, 0);
  small = nullptr;
  EXPECT_EQ(test::SpriteCacheBytes(), smallOnly);
  ImageRef other = Gradient(10, 10, 0);
  DrawImage(other, 0.0f, 0.0f);
  EXPECT_EQ(test::SpriteCacheBytes(), 0);
}

// Small turned copies (sparkles) stay while they hold little, however long they idle, and together
// never hold much more than a few megabytes: the least recently drawn go first.
TEST_F(GfxCache, SmallTurnedCopiesAreBoundedByTheirBytesNotTheirAge) {
  ImageRef spark = Gradient(100, 100, FILTEREDIMAGE);
  ImageRef other = Gradient(8, 8, 0);
  auto turned = [&](float angle) {
    SetBlend(ALPHABLEND);
    SetTransform(angle, 3.0f, 3.0f);   // a copy of about 400 x 400 pixels
    for (int k = 0; k < 2; ++k) DrawImage(spark, 120.0f, 60.0f);
    SetTransform(0, 1, 1);
  };
  turned(10.0f);
  const int64_t one = test::SpriteCacheBytes();
  ASSERT_GT(one, int64_t(200) * 1024);
  SetScale(2.0f, 2.0f);
  for (int k = 0; k < 30000; ++k) DrawImage(other, 0.0f, 0.0f);
  const int64_t withOther = test::SpriteCacheBytes();
  EXPECT_GT(withOther, one) << "the idle turned copy is kept";

  for (int a = 0; a < 60; ++a) turned(20.0f + 5.0f * float(a));
  EXPECT_LT(test::SpriteCacheBytes(), withOther + (int64_t(6) << 20));
  EXPECT_GT(test::SpriteCacheBytes(), int64_t(3) << 20);
}

// A large turned copy left idle lets its pixels go while the cache still counts it; drawn again it
// shows the same pixels.
TEST_F(GfxCache, IdleLargeTurnedCopyComesBackTheSame) {
  ImageRef large = Gradient(200, 160, FILTEREDIMAGE);
  ImageRef small = Gradient(8, 8, 0);
  auto drawLarge = [&] {
    ResetDrawState();
    Clear(60, 90, 120);
    SetBlend(LIGHTBLEND);
    SetAlpha(0.8f);
    SetTransform(3.0f, 5.0f, 5.0f);  // a turned copy of about 1000 x 800 pixels
    DrawImage(large, 0.0f, 0.0f);
    return frame();
  };
  PixmapRef first = drawLarge();
  PixmapRef second = drawLarge();
  EXPECT_EQ(first->pixels, second->pixels);
  auto drawSmall = [&](int times) {   // other draws while it idles
    ResetDrawState();
    SetBlend(ALPHABLEND);
    SetScale(2.0f, 2.0f);
    for (int k = 0; k < times; ++k) DrawImage(small, 0.0f, 0.0f);
  };
  drawSmall(2);
  const int64_t counted = test::SpriteCacheBytes(), held = test::SpriteCacheHeldBytes();
  ASSERT_GT(held, int64_t(2) << 20);
  drawSmall(20000);
  EXPECT_EQ(test::SpriteCacheBytes(), counted);
  EXPECT_LT(test::SpriteCacheHeldBytes(), held - (int64_t(2) << 20));
  EXPECT_EQ(drawLarge()->pixels, first->pixels);
  EXPECT_EQ(test::SpriteCacheHeldBytes(), held);
}

// A picture whose copies are let go (one of a few shown in turn) gives their pixels back at once
// while the cache still counts them, and drawn again shows the same pixels as before, scaled or
// turned; a copy that comes from SDL's way at its first sight still does the second time.
TEST_F(GfxCache, CopiesLetGoComeBackTheSame) {
  struct Case {
    const char* what;
    int blend;
    float turn;
  };
  const Case cases[] = {{"scaled, tinted", ALPHABLEND, 0.0f}, {"turned, added", LIGHTBLEND, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageRef picture = Gradient(128, 128, FILTEREDIMAGE), other = Gradient(128, 128, FILTEREDIMAGE);
    auto draw = [&](const ImageRef& img) {
      ResetDrawState();
      Clear(60, 90, 120);
      SetBlend(c.blend);
      SetColor(255, 200, 100);
      SetAlpha(0.9f);
      SetTransform(c.turn, 7.0f, 6.0f);   // a copy of about 900 x 770 pixels
      DrawImage(img, 3.0f, 2.0f);
      return frame();
    };
    PixmapRef first = draw(picture);
    PixmapRef second = draw(picture);
    const int64_t counted = test::SpriteCacheBytes(), held = test::SpriteCacheHeldBytes();
    ASSERT_GT(held, int64_t(2) << 20);
    LetCopiesGo(picture);
    EXPECT_EQ(test::SpriteCacheBytes(), counted);
    EXPECT_LT(test::SpriteCacheHeldBytes(), held - (int64_t(2) << 20));
    draw(other);   // another picture shown meanwhile
    draw(other);
    LetCopiesGo(other);
    EXPECT_EQ(draw(picture)->pixels, second->pixels);
    EXPECT_GT(test::SpriteCacheHeldBytes(), held - (int64_t(1) << 20));   // its pixels held again
  }
}

// The copies kept after a screen's copies were dropped are packed into new room (the pages the
// dropped ones shared with them go back) and are drawn just as before.
TEST_F(GfxCache, CopiesKeptAfterADropArePackedAndDrawnTheSame) {
  std::vector<ImageRef> kept, dropped;
  for (int i = 0; i < 300; ++i) {
    kept.push_back(Gradient(24, 24, 0));
    for (int j = 0; j < 4; ++j) dropped.push_back(Gradient(24, 24, 0));
  }
  SetBlend(ALPHABLEND);
  SetScale(1.5f, 1.5f);
  // Made in turn, so each kept copy lies among dropped ones of its size.
  for (int k = 0; k < 2; ++k)
    for (size_t i = 0; i < kept.size(); ++i) {
      DrawImage(kept[i], 0.0f, 0.0f);
      for (int j = 0; j < 4; ++j) DrawImage(dropped[i * 4 + size_t(j)], 0.0f, 0.0f);
    }
  auto drawKept = [&] {
    Clear(20, 30, 40);
    for (size_t i = 0; i < kept.size(); ++i) DrawImage(kept[i], float(i % 12) * 20.0f, float(i / 12 % 6) * 20.0f);
    return frame();
  };
  PixmapRef before = drawKept();
  ASSERT_LT(detail::CopyHeapSpareBytes(), size_t(256) << 10);
  dropped.clear();
  PixmapRef after = drawKept();   // its first draw drops the copies of the pictures freed
  EXPECT_EQ(before->pixels, after->pixels);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(detail::CopyHeapSpareBytes(), size_t(256) << 10) << "the kept copies still spread through the old blocks";
#endif
}
