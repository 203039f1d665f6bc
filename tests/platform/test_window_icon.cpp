// The window's icon as the desktop is handed it: the _NET_WM_ICON cardinals (each picture's width
// and height, then its pixels as ARGB row by row from the top) and SDL's one picture, checked pixel
// for pixel against the icon's PNG files as libpng itself reads them, and against pictures made here.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "archive_password_for_tests.h"
#include "platform/graphics.h"
#include "platform/graphics_desktop.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "platform/windowicon.h"
#include "shell/globals.h"
#include "tests/harness/harness.h"
#include "tests/support/window_icon.h"

#if __has_include("embedded_icons.h")
#include "embedded_icons.h"
#define HAVE_EMBEDDED_ICONS 1
#endif

using namespace platform;
using testsupport::IconDifference;
using testsupport::IconPicture;

namespace {

// A picture of the given RGBA bytes, row by row from the top.
PixmapRef Picture(int w, int h, const std::vector<uint8_t>& rgba) {
  PixmapRef p = CreatePixmap(w, h);
  for (int y = 0; y < h; ++y) std::copy_n(rgba.begin() + y * w * 4, w * 4, p->row(y));
  return p;
}

// Pictures whose every pixel differs from the others and whose channels all differ: a row taken
// from the wrong end, a channel in the wrong place or a picture out of order changes the numbers.
TEST(WindowIconCardinals, HoldEachPictureAsArgbRowByRowFromTheTop) {
  const PixmapRef tall = Picture(2, 3, {0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22, 0x23,    // top
                                        0x30, 0x31, 0x32, 0x33, 0x40, 0x41, 0x42, 0x43,
                                        0x50, 0x51, 0x52, 0xff, 0x60, 0x61, 0x62, 0x00});  // bottom
  const PixmapRef one = Picture(1, 1, {0xfe, 0x01, 0x80, 0x7f});
  EXPECT_EQ(detail::IconCardinals({tall, nullptr, one}),
            (std::vector<uint32_t>{2, 3, 0x13101112, 0x23202122, 0x33303132, 0x43404142, 0xff505152, 0x00606162,
                                   1, 1, 0x7ffe0180}));
}

// The icon's PNG of each size the program carries, as the program takes it and from the archive.
struct IconFile {
  int size;
  std::string bytes;
  const void* carried;   // the program's own copy, which outlives every test
};
std::vector<IconFile> CarriedIcons() {
  std::vector<IconFile> out;
#ifdef HAVE_EMBEDDED_ICONS
  for (const EmbeddedIcon& icon : kEmbeddedIcons)
    out.push_back({icon.size, std::string(reinterpret_cast<const char*>(icon.bytes), icon.length), icon.bytes});
#endif
  return out;
}
std::string ArchivedIcon(int size) {
  const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
  SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
  std::vector<uint8_t> bytes;
  if (!LoadBytes("zip::" + archive + "//" + kWindowIconFolder + std::to_string(size) + ".png", bytes)) return "";
  return std::string(bytes.begin(), bytes.end());
}

class WindowIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    files_ = CarriedIcons();
    if (files_.size() < 2) GTEST_SKIP() << "the program carries no icons of its own in this build";
    // As the program takes them: read through the game's own picture reader from its own bytes.
    std::vector<PixmapRef> pictures;
    for (const IconFile& f : files_) {
      const std::string name = "windowicon-test/" + std::to_string(f.size) + ".png";
      RegisterEmbeddedFile(name, f.carried, f.bytes.size());
      pictures.push_back(LoadPixmap("incbin::" + name));
      ASSERT_TRUE(pictures.back()) << f.size;
    }
    SetWindowIcon(pictures);
  }
  void TearDown() override { SetWindowIcon({}); }
  std::vector<IconFile> files_;
  harness::Session s;
};

// Every size, as _NET_WM_ICON holds it, is the PNG's picture exactly, in the order carried, with the
// icon's colours where they belong (transparent beside the tile, the red stroke, the ivory face):
// rows upside down, red and blue swapped or alpha lost all show. The program's own copy is the
// archive's.
TEST_F(WindowIcon, TheCardinalsAreEachPngsPixels) {
  const std::vector<IconPicture> got = testsupport::IconPictures(detail::WindowIconCardinals());
  ASSERT_EQ(got.size(), files_.size());
  for (size_t i = 0; i < files_.size(); ++i) {
    const int size = files_[i].size;
    SCOPED_TRACE(std::to_string(size) + " pixels");
    const IconPicture want = testsupport::DecodePngArgb(files_[i].bytes);
    ASSERT_EQ(want.width, size);
    EXPECT_EQ(IconDifference(got[i], want), "");
    EXPECT_EQ(ArchivedIcon(size), files_[i].bytes) << "the program's icon is not the archive's";
    if (size < 32 || got[i].argb.size() != size_t(size) * size_t(size)) continue;
    const auto at = [&](int x, int y) { return got[i].at(x * size / 256, y * size / 256); };
    EXPECT_EQ(at(0, 0) >> 24, 0u) << std::hex << at(0, 0);
    const uint32_t stroke = at(119, 55), face = at(58, 205);
    EXPECT_TRUE(stroke >> 24 == 0xff && (stroke >> 16 & 0xff) > 140 && (stroke >> 8 & 0xff) < 80 && (stroke & 0xff) < 80)
        << std::hex << stroke;
    EXPECT_TRUE(face >> 24 == 0xff && (face >> 16 & 0xff) > (face & 0xff) + 20) << std::hex << face;
  }
}

// SDL's one picture (the largest up to 64 pixels) holds the same pixels, whatever format SDL reads
// it in.
TEST_F(WindowIcon, SdlsPictureIsThePngsPixels) {
  const IconFile* chosen = nullptr;
  for (const IconFile& f : files_)
    if (f.size <= 64 && (!chosen || f.size > chosen->size)) chosen = &f;
  ASSERT_TRUE(chosen);
  SDL_Surface* surface = detail::WindowIconSurface();
  ASSERT_TRUE(surface);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  ASSERT_TRUE(argb) << SDL_GetError();
  IconPicture got{argb->w, argb->h, {}};
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    got.argb.insert(got.argb.end(), row, row + argb->w);
  }
  SDL_FreeSurface(argb);
  EXPECT_EQ(IconDifference(got, testsupport::DecodePngArgb(chosen->bytes)), "") << chosen->size << " pixels";
}

}  // namespace
