// Still layers on the headless (software) display: what a layer puts back from earlier frames must be
// exactly what drawing it shows, whatever changed, whatever lies below it and whatever else draws
// in the middle of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/memstats.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

ImageRef Pattern(int w, int h, int seed) {
  ImageRef img = CreateImage(w, h, 1, FILTEREDIMAGE);
  PixmapRef p = LockImage(img);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      WritePixel(p, x, y,
                 uint32_t((x * 5 + y * 3 + seed) % 256) << 24 | uint32_t((x * 9 + seed) % 256) << 16 |
                     uint32_t((y * 7) % 256) << 8 | uint32_t((x + y + seed) % 256));
  UnlockImage(img);
  return img;
}

// The image with every pixel's alpha made 255.
ImageRef Opaque(const ImageRef& img) {
  PixmapRef p = LockImage(img);
  for (size_t i = 3; i < p->pixels.size(); i += 4) p->pixels[i] = 255;
  UnlockImage(img);
  return img;
}

// The frames a run makes with still layers (some of them put back from kept pixels) are those it
// makes drawing every frame plainly; `run(layers)` gives a run's frames.
template <class Run>
void ExpectFramesAsDrawnPlainly(const Run& run, const char* restored) {
  const int64_t before = test::StillLayerRestores();
  const std::vector<std::vector<uint8_t>> got = run(true);
  EXPECT_GT(test::StillLayerRestores(), before) << restored;
  const std::vector<std::vector<uint8_t>> want = run(false);
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(got[k] == want[k]) << "frame " << k;
}

class GfxLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.openDisplay(200, 120));
    ResetDrawState();
    back = CreateImage(160, 100, 1, 0);
    ClearPixels(LockImage(back), 0xFF406080u);
    UnlockImage(back);
    sprite = Pattern(24, 20, 0);
  }

  // One frame: the display cleared to a colour of its own, then the layer.
  PixmapRef Frame(int cls, bool layers, const std::function<void()>& inside) {
    test::EnableStillLayers(layers);
    ResetDrawState();
    SetClsColor(cls, 255 - cls, 7);
    Cls();
    BeginStillLayer();
    SetBlend(SOLIDBLEND);
    SetScale(1.25f, 1.1f);
    DrawImage(back, 10, 5);
    inside();
    EndStillLayer();
    test::EnableStillLayers(true);
    return s.frame();
  }

  // Several frames as a layer, each on a display cleared to another colour, then the same drawn
  // plainly on the last one's colour: the same pixels.
  void ExpectSameAsDrawn(const char* what, const std::function<void()>& inside, int frames = 4) {
    SCOPED_TRACE(what);
    PixmapRef got;
    static int cls = 0;
    for (phase = 0; phase < frames; ++phase) got = Frame(cls = (cls + 37) % 256, true, inside);
    --phase;
    PixmapRef want = Frame(cls, false, inside);
    ASSERT_TRUE(got && want);
    size_t differ = 0;
    for (size_t i = 0; i < got->pixels.size(); i += 4) differ += std::memcmp(&got->pixels[i], &want->pixels[i], 4) != 0;
    EXPECT_EQ(differ, 0u);
  }

  harness::Session s;
  ImageRef back, sprite;
  int phase = 0;   // the frame's number within ExpectSameAsDrawn; the plain draw repeats the last
};

TEST_F(GfxLayer, KeptLayerMatchesTheDrawnOne) {
  auto sprites = [&](float x, int tint, float alpha, float turn) {
    return [=, this] {
      SetBlend(ALPHABLEND);
      SetScale(1.3f, 1.3f);
      SetColor(255, tint, 255);
      SetAlpha(alpha);
      DrawImage(sprite, x, 30);
      SetRotation(turn);
      SetBlend(LIGHTBLEND);
      DrawImage(sprite, 120, 60);
      SetRotation(0);
      SetBlend(ALPHABLEND);
      DrawImage(sprite, 60, 70);
    };
  };
  const int64_t before = test::StillLayerRestores();
  ExpectSameAsDrawn("unchanged", sprites(30, 255, 1.0f, 20));
  EXPECT_GT(test::StillLayerRestores(), before) << "kept pixels are put back";
  ExpectSameAsDrawn("moved", sprites(31, 255, 1.0f, 20), 1);
  ExpectSameAsDrawn("tinted", sprites(31, 128, 1.0f, 20), 1);
  ExpectSameAsDrawn("faded", sprites(31, 128, 0.5f, 20), 1);
  ExpectSameAsDrawn("turned", sprites(31, 128, 0.5f, 25), 1);
  ExpectSameAsDrawn("a change every frame", [&] {
    SetBlend(ALPHABLEND);
    DrawImage(sprite, 20, 20);
    SetAlpha(0.1f * float(phase + 1));
    DrawImage(sprite, 40, 20);
  }, 6);

  // New pixels in an image the layer draws.
  ExpectSameAsDrawn("before", sprites(30, 255, 1.0f, 20));
  ClearPixels(LockImage(sprite), 0xFF00FF00u);
  UnlockImage(sprite);
  ExpectSameAsDrawn("new pixels", sprites(30, 255, 1.0f, 20), 1);
}

// Frame after frame a backdrop covering the display, with sprites (a row of small ones among them),
// a turned sprite, a rectangle and a line drawn over it elsewhere each frame and no clearing:
// nothing of earlier frames shows.
TEST_F(GfxLayer, WhatWasDrawnOverAKeptLayerGoesAway) {
  auto frame = [&](int k, bool layers) {
    test::EnableStillLayers(layers);
    ResetDrawState();
    BeginStillLayer();
    SetBlend(SOLIDBLEND);
    SetScale(1.25f, 1.2f);
    DrawImage(back, 0, 0);
    SetBlend(ALPHABLEND);
    SetScale(1.0f, 1.0f);
    DrawImage(sprite, 50, 40);
    EndStillLayer();
    test::EnableStillLayers(true);
    SetBlend(ALPHABLEND);
    DrawImage(sprite, float(10 + 23 * k), float(5 + 11 * k));
    SetTransform(float(30 * k), 1.4f, 1.4f);
    DrawImage(sprite, float(150 - 20 * k), 60);
    SetTransform(0, 1, 1);
    SetColor(255, 0, 0);
    DrawRect(float(5 + 31 * k), 90, 12, 9);
    DrawLine(0, float(3 * k), 199, float(100 - 7 * k));
    SetColor(255, 255, 255);
    SetScale(0.25f, 0.25f);
    for (int i = 0; i < 7; ++i) DrawImage(sprite, float(3 + 27 * i + 2 * k), 110);  // many spans in a row
    return s.frame();
  };
  const int64_t before = test::StillLayerRestores();
  PixmapRef got;
  for (int k = 0; k < 7; ++k) got = frame(k, true);
  EXPECT_GT(test::StillLayerRestores(), before);
  PixmapRef want = frame(6, false);
  EXPECT_EQ(got->pixels, want->pixels);
}

// Draws reaching past the first draw's rectangle, other drawing and reading in the middle of a
// layer, and a layer that does not start with a solid draw, all show as drawn.
TEST_F(GfxLayer, LayersThatCannotBeKeptAreDrawnInOrder) {
  ExpectSameAsDrawn("past the backdrop", [&] {
    SetBlend(ALPHABLEND);
    DrawImage(sprite, 180, 100);
  });
  ExpectSameAsDrawn("a shape in between", [&] {
    SetBlend(ALPHABLEND);
    DrawImage(sprite, 30, 30);
    SetColor(255, 0, 0);
    SetAlpha(0.5f);
    DrawRect(35, 35, 30, 10);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    DrawImage(sprite, 50, 30);
  });
  ExpectSameAsDrawn("a grab in between", [&] {
    SetBlend(ALPHABLEND);
    DrawImage(sprite, 30, 30);
    ImageRef grab = CreateImage(10, 10, 1, 0);
    GrabImage(grab, 30, 30);
    DrawImage(grab, 90, 60);
  });
  ExpectSameAsDrawn("a viewport", [&] {
    SetViewport(20, 20, 60, 40);
    SetBlend(ALPHABLEND);
    DrawImage(sprite, 10, 10);
    SetViewport(0, 0, 200, 120);
  });

  auto notSolid = [&](int cls, bool layers) {
    test::EnableStillLayers(layers);
    ResetDrawState();
    SetClsColor(cls, 0, 0);
    Cls();
    BeginStillLayer();
    DrawImage(sprite, 10, 10);
    DrawImage(sprite, 30, 10);
    EndStillLayer();
    test::EnableStillLayers(true);
    return s.frame();
  };
  for (int k = 0; k < 3; ++k) notSolid(10 * k, true);
  PixmapRef got = notSolid(90, true), want = notSolid(90, false);
  EXPECT_EQ(got->pixels, want->pixels) << "a see-through first draw keeps nothing";
}

// A darkening over the backdrop, with a sprite below it and one above, is one of the layer's draws:
// kept with it, and drawn again where it or a draw below or above it changed, as drawing it shows.
TEST_F(GfxLayer, AFillInALayerIsKeptAndDrawnAgainWithIt) {
  auto darkened = [&](float alpha, int red, float x) {
    return [=, this] {
      SetBlend(ALPHABLEND);
      SetScale(1, 1);
      DrawImage(sprite, x, 30);
      SetColor(red, 0, 0);
      SetAlpha(alpha);
      DrawRect(12.5f, 8.25f, 170, 100);
      SetColor(255, 255, 255);
      SetAlpha(1);
      DrawImage(sprite, 100, 60);
    };
  };
  const int64_t before = test::StillLayerRestores();
  ExpectSameAsDrawn("darkened", darkened(0.6f, 0, 30));
  EXPECT_GT(test::StillLayerRestores(), before) << "kept pixels are put back";
  ExpectSameAsDrawn("darker", darkened(0.7f, 0, 30), 1);
  ExpectSameAsDrawn("reddened", darkened(0.7f, 90, 30), 1);
  ExpectSameAsDrawn("the sprite below it moved", darkened(0.7f, 90, 33), 1);
  ExpectSameAsDrawn("a solid fill", [&] {
    SetBlend(SOLIDBLEND);
    SetColor(0, 90, 0);
    DrawRect(40, 20, 30 + float(phase), 20);
  }, 6);
}

// Seen between two bars drawn after it every frame, a layer may reach beyond its backdrop under the
// bars (a sprite, the darkening's rounding): it is kept, what it puts back keeps to where it is seen,
// and every frame shows what drawing it shows.
TEST_F(GfxLayer, ALayerSeenBetweenBarsIsKeptThoughItReachesUnderThem) {
  auto frame = [&](int k, bool layers) {
    test::EnableStillLayers(layers);
    ResetDrawState();
    BeginStillLayer();
    SetStillLayerSeen(20, 0, 159, 120);   // the right bar also covers the backdrop's last column
    SetBlend(SOLIDBLEND);
    DrawImage(back, 20, 10);
    SetBlend(ALPHABLEND);
    DrawImage(sprite, 8, 40);
    SetColor(0, 0, 0);
    SetAlpha(0.5f);
    DrawRect(20, 12, 160, 90);
    SetAlpha(1);
    SetColor(255, 255, 255);
    EndStillLayer();
    test::EnableStillLayers(true);
    DrawImage(sprite, float(30 + 9 * k), float(20 + 7 * k));   // a pointer over it
    SetBlend(SOLIDBLEND);
    SetColor(0, 0, 0);
    DrawStandingRect(0, 0, 20, 120);
    DrawStandingRect(179, 0, 21, 120);
    SetColor(255, 255, 255);
    return s.frame();
  };
  frame(0, false);   // the sprite's copy is made: from now on it is drawn from the copy either way
  const int64_t before = test::StillLayerRestores();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const PixmapRef got = frame(k, true);
    ASSERT_EQ(got->pixels, frame(k, false)->pixels);
  }
  EXPECT_GT(test::StillLayerRestores(), before) << "kept pixels are put back";
}

// A draw that changed and whose scaled copy is not made yet goes SDL's way, which a clip would move
// by a unit: the layer is then drawn whole, the same as drawn plainly from an equally fresh display.
TEST(GfxStillLayer, AChangedDrawWithoutItsCopyYetIsNotClipped) {
  harness::Session s;
  auto run = [&](bool layers) {
    EXPECT_TRUE(s.openDisplay(200, 120));
    ResetDrawState();
    const ImageRef back = Pattern(40, 30, 3), first = Pattern(16, 12, 50), second = Pattern(16, 12, 90);
    test::EnableStillLayers(layers);
    for (const ImageRef& picture : {first, first, first, second}) {
      BeginStillLayer();
      SetBlend(SOLIDBLEND);
      SetScale(5, 4);
      DrawImage(back, 0, 0);
      SetBlend(ALPHABLEND);
      SetScale(7.5f, 6.25f);
      DrawImage(picture, 20, 10);
      SetScale(1, 1);
      DrawImage(first, 150, 90);
      EndStillLayer();
    }
    test::EnableStillLayers(true);
    return s.frame();
  };
  const PixmapRef got = run(true);
  ASSERT_EQ(got->pixels, run(false)->pixels);
}

// A scaled draw new to the sprite cache goes SDL's way, and from its copy the next time: a frame in
// which one did is not the one to keep, or the frames after it would show SDL's pixels where drawing
// them shows the copy's. A new picture among settled draws, the same on a new board after the last
// board's layer was dropped, and two new pictures one frame apart: every frame is the same as drawn
// plainly from an equally fresh display. A draw that always goes SDL's way (flipped) is kept.
TEST(GfxStillLayer, AFrameWithADrawNewToTheCacheIsNotKept) {
  harness::Session s;
  struct Case {
    const char* what;
    std::vector<int> pictures;   // the picture drawn in each frame; -1: the layer dropped in between
    bool flipped = false;
  };
  const Case cases[] = {
      {"a new picture among settled draws", {0, 0, 0, 1, 1, 1}},
      {"a new board after a drop", {0, 0, 0, -1, 1, 1, 1}},
      {"two new pictures in turn", {0, 0, 1, 2, 2, 2}},
      {"a flipped picture", {0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = [&](bool layers) {
      EXPECT_TRUE(s.openDisplay(200, 120));
      const ImageRef back = Pattern(40, 30, 3);
      const ImageRef pictures[] = {Pattern(16, 12, 50), Pattern(16, 12, 90), Pattern(16, 12, 130)};
      std::vector<std::vector<uint8_t>> frames;
      for (int picture : c.pictures) {
        if (picture < 0) {
          DropStillLayer();
          continue;
        }
        test::EnableStillLayers(layers);
        ResetDrawState();
        BeginStillLayer();
        SetBlend(SOLIDBLEND);
        SetScale(5, 4);
        DrawImage(back, 0, 0);
        SetBlend(ALPHABLEND);
        SetScale(c.flipped ? -7.5f : 7.5f, 6.25f);
        DrawImage(pictures[picture], c.flipped ? 150.0f : 20.0f, 10);
        SetScale(1, 1);
        DrawImage(pictures[0], 150, 90);
        EndStillLayer();
        test::EnableStillLayers(true);
        frames.push_back(s.frame()->pixels);
      }
      return frames;
    };
    ExpectFramesAsDrawnPlainly(run, "kept pixels are put back");
  }
}

// A board left for good lets its kept backdrop go at once; the next layer drawn is the same.
TEST_F(GfxLayer, DroppedLayerFreesItsPixelsAndDrawsTheSame) {
  auto sprites = [&] {
    SetBlend(ALPHABLEND);
    DrawImage(sprite, 40, 30);
  };
  ExpectSameAsDrawn("kept", sprites);
  ASSERT_GT(test::StillLayerBytes(), int64_t(150) * 100 * 4);   // most of the display
  DropStillLayer();
  EXPECT_EQ(test::StillLayerBytes(), 0);
  ExpectSameAsDrawn("after the drop", sprites);
}

// A resting layer, as the pause menu's picture: a backdrop and a picture over it, both scaled over the
// play area between bars, and a panel of entries of which the one under the pointer is lit. Once it
// rests, a frame in which one entry lights or goes dark, or all of them change at once, or the
// picture fades, holds its kept pixels or the two large copies, never the three at once; one entry
// lit or gone dark is drawn in its few places over the kept pixels put back, and a frame of the fade
// keeps no pixels; every frame shows the same pixels as drawn plainly from a fresh display.
TEST(GfxRestingLayer, AChangeAtRestNeverHoldsTheKeptPixelsBesideBothLargeCopies) {
  harness::Session s;
  constexpr int kW = 400, kH = 300, kLeft = 50;
  constexpr int64_t kArea = int64_t(kH) * (kW - 2 * kLeft) * 4;   // a large buffer: the play area's pixels
  constexpr int kAll = 100;                                         // every entry lit
  struct Frame {
    int lit;
    float alpha;   // the picture's
  };
  const std::vector<Frame> frames = {
      {-1, 1}, {-1, 1}, {-1, 1}, {-1, 1},                                    // it comes to rest
      {2, 1}, {2, 1}, {-1, 1}, {-1, 1}, {3, 1},                              // an entry lit, then another
      {kAll, 1}, {kAll, 1}, {-1, 1}, {-1, 1},                                // all of them at once
      {-1, 0.8f}, {-1, 0.6f}, {-1, 0.4f}, {-1, 0.4f}, {-1, 0.4f}, {4, 0.4f}};  // a fade, a rest, an entry
  std::vector<int64_t> peaks, kept, restored;
  auto run = [&](bool layers) {
    EXPECT_TRUE(s.openDisplay(kW, kH));
    // The backdrop is opaque, as a board's background is: drawn solid from its copy, so that a
    // few places can be drawn again.
    const ImageRef back = Opaque(Pattern(60, 60, 3)), picture = Pattern(32, 32, 70), entry = Pattern(40, 8, 140);
    std::vector<std::vector<uint8_t>> shown;
    test::LargeBuffersPeak();
    peaks.clear();
    kept.clear();
    restored.clear();
    for (const Frame& frame : frames) {
      test::EnableStillLayers(layers);
      ResetDrawState();
      BeginStillLayer(StillLayer::resting);
      SetStillLayerSeen(kLeft, 0, kW - 2 * kLeft - 1, kH);
      SetBlend(SOLIDBLEND);
      SetScale(5, 5);
      DrawImage(back, kLeft, 0);
      SetBlend(ALPHABLEND);
      SetScale(300.0f / 32, 300.0f / 32);
      SetColor(255, 200, 100);
      SetAlpha(frame.alpha);
      DrawImage(picture, kLeft, 0);
      SetAlpha(1);
      SetScale(1, 1);
      for (int i = 0; i < 10; ++i) {
        const bool lights = frame.lit == kAll || frame.lit == i;
        SetColor(255, lights ? 255 : 120, lights ? 255 : 120);
        DrawImage(entry, kLeft + 20, float(20 + 24 * i));
      }
      SetColor(255, 255, 255);
      EndStillLayer();
      test::EnableStillLayers(true);
      SetBlend(SOLIDBLEND);
      SetColor(0, 0, 0);
      DrawStandingRect(0, 0, kLeft, kH);
      DrawStandingRect(kW - kLeft - 1, 0, kLeft + 1, kH);
      SetColor(255, 255, 255);
      shown.push_back(s.frame()->pixels);
      peaks.push_back(test::LargeBuffersPeak());
      kept.push_back(test::StillLayerBytes());
      restored.push_back(test::StillLayerRestores());
    }
    return shown;
  };
  ExpectFramesAsDrawnPlainly(run, "the resting picture is put back");
  run(true);
  for (size_t k = 4; k < frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k) + ", lit " + std::to_string(frames[k].lit));
    EXPECT_LT(peaks[k], 5 * kArea / 2) << "large buffers held at once, in play areas: " << double(peaks[k]) / kArea;
    // A frame whose picture changed from the last one's (its fade) keeps no pixels.
    if (frames[k].alpha != frames[k - 1].alpha) {
      EXPECT_EQ(kept[k], 0) << "kept pixels while it fades";
    }
    // One entry lit or gone dark at rest: its places are drawn again over the kept pixels put back.
    const bool oneEntry = frames[k].lit != frames[k - 1].lit && frames[k].lit != kAll && frames[k - 1].lit != kAll;
    if (oneEntry && frames[k].alpha == frames[k - 1].alpha) {
      EXPECT_GT(restored[k], restored[k - 1]) << "drawn whole, not in a few places";
    }
  }
}

// A resting layer whose backdrop has a glow that changes every frame (the hint button's, under the
// pause menu's picture): where a picture drawn after it overwrites all the glow reaches, the layer
// rests and is put back every frame; where the glow can show (the picture half see-through, a
// picture with see-through pixels, a glow reaching past the picture), it is drawn. Every frame shows
// the same pixels as drawn plainly from a fresh display.
TEST(GfxRestingLayer, AChangeUnderAPictureThatOverwritesItLetsTheLayerRest) {
  harness::Session s;
  constexpr int kW = 400, kH = 300, kLeft = 50, kFrames = 10;
  struct Case {
    const char* what;
    float alpha;      // the picture's
    bool opaque;      // every pixel of the picture opaque
    float glowX;      // the glow's left, the picture spanning 90 to 310
    bool rests;
  };
  const Case cases[] = {
      {"under an opaque picture", 1, true, 150, true},
      {"under a picture half see-through", 0.5f, true, 150, false},
      {"under a picture with see-through pixels", 1, false, 150, false},
      {"reaching past the picture", 1, true, 80, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t restores = 0;
    auto run = [&](bool layers) {
      EXPECT_TRUE(s.openDisplay(kW, kH));
      const ImageRef back = Opaque(Pattern(60, 60, 3)), glow = Pattern(24, 20, 40), entry = Pattern(40, 8, 140);
      const ImageRef picture = c.opaque ? Opaque(Pattern(32, 32, 70)) : Pattern(32, 32, 70);
      std::vector<std::vector<uint8_t>> shown;
      for (int f = 0; f < kFrames; ++f) {
        if (f == kFrames / 2) restores = test::StillLayerRestores();
        test::EnableStillLayers(layers);
        ResetDrawState();
        BeginStillLayer(StillLayer::resting);
        SetStillLayerSeen(kLeft, 0, kW - 2 * kLeft - 1, kH);
        SetBlend(SOLIDBLEND);
        SetScale(5, 5);
        DrawImage(back, kLeft, 0);
        SetBlend(LIGHTBLEND);
        SetScale(2, 2);
        SetAlpha(0.1f + 0.08f * float(f));
        DrawImage(glow, c.glowX, 120);
        SetBlend(ALPHABLEND);
        SetScale(220.0f / 32, 220.0f / 32);
        SetColor(255, 200, 100);
        SetAlpha(c.alpha);
        DrawImage(picture, 90, 40);
        SetAlpha(1);
        SetColor(255, 255, 255);
        SetScale(1, 1);
        DrawImage(entry, 180, 150);
        EndStillLayer();
        test::EnableStillLayers(true);
        SetBlend(SOLIDBLEND);
        SetColor(0, 0, 0);
        DrawStandingRect(0, 0, kLeft, kH);
        DrawStandingRect(kW - kLeft - 1, 0, kLeft + 1, kH);
        SetColor(255, 255, 255);
        shown.push_back(s.frame()->pixels);
      }
      restores = test::StillLayerRestores() - restores;
      return shown;
    };
    const std::vector<std::vector<uint8_t>> got = run(true);
    if (c.rests) {
      EXPECT_EQ(restores, kFrames - kFrames / 2) << "frames put back of the last " << kFrames - kFrames / 2;
    }
    const std::vector<std::vector<uint8_t>> want = run(false);
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(got[k] == want[k]) << "frame " << k;
    if (!c.rests) {
      EXPECT_NE(got[kFrames - 2], got[kFrames - 1]) << "the glow shows";
    }
  }
}

// A moving layer over many frames, as the title's scene: a backdrop wider than the display's middle,
// strips of it shifted on a wave (some move each frame, some not), sparkles that come and go, a slowly
// turning sprite reaching past the backdrop, a light over everything brightening every few frames,
// and, over the layer, a pointer and bars. Every frame shows the same pixels as the same frames drawn
// plainly from a fresh display (so both start with the same empty sprite cache), with and without an
// underneath below the light.
TEST(GfxMovingLayer, EveryFrameIsTheSameAsDrawingIt) {
  harness::Session s;
  for (bool underneath : {false, true}) {
    SCOPED_TRACE(underneath ? "with an underneath" : "without");
    auto run = [&](bool layers) {
      EXPECT_TRUE(s.openDisplay(200, 120));
      ImageRef back = CreateImage(80, 60, 1, FILTEREDIMAGE);
      PixmapRef bp = LockImage(back);
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) WritePixel(bp, x, y, 0xFF000000u | uint32_t(x * 3 << 16 | y * 4 << 8 | (x ^ y)));
      UnlockImage(back);
      ImageRef sprite = Pattern(24, 20, 3), light = Pattern(40, 30, 9);
      std::vector<std::vector<uint8_t>> frames;
      for (int k = 0; k < 40; ++k) {
        test::EnableStillLayers(layers);
        ResetDrawState();
        BeginStillLayer(StillLayer::moving);
        SetBlend(SOLIDBLEND);
        SetScale(2, 2);
        DrawImage(back, 20, 0);
        for (int row = 30; row < 60; row += 3)   // the lake
          DrawImagePart(back, 20 + 1.4f * float(std::sin(0.7 * k + row)), float(2 * row), 0, float(row), 80, 3, 80, 3);
        SetBlend(ALPHABLEND);
        SetScale(0.5f, 0.5f);
        for (int i = 0; i < 3 + (k * 7) % 4; ++i) {   // sparkles, more of them in a row than a row keeps spans
          SetAlpha(0.4f + 0.15f * float((k + i) % 4));
          DrawImage(sprite, float(22 + 26 * i), float(20 + (i % 2)));
        }
        SetAlpha(1);
        SetScale(1.5f, 1.5f);
        SetRotation(10.0f + 0.3f * float(k));
        DrawImage(sprite, 170, 80);   // past the backdrop's right edge
        SetRotation(0);
        if (underneath) MarkStillLayerUnderneath();
        SetBlend(LIGHTBLEND);
        SetScale(4, 4);
        SetAlpha(0.2f + 0.0015f * float(k));
        DrawImage(light, 20, 0);
        SetAlpha(1);
        SetBlend(ALPHABLEND);
        SetScale(1, 1);
        DrawImage(sprite, 30.0f + 0.3f * float(k), 40);   // a fish
        DrawImage(sprite, 100, 10);                         // still
        EndStillLayer();
        test::EnableStillLayers(true);
        DrawImage(sprite, float(40 + 5 * (k % 6)), 18);     // the pointer, over the sparkles
        SetColor(0, 0, 0);
        SetBlend(SOLIDBLEND);
        DrawRect(0, 0, 20, 120);
        DrawRect(179, 0, 21, 120);
        SetColor(255, 255, 255);
        frames.push_back(s.frame()->pixels);
      }
      return frames;
    };
    ExpectFramesAsDrawnPlainly(run, "frames are drawn only where they changed");
  }
}

}  // namespace
