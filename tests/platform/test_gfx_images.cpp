// Picture loading (PNG of every kind, JPEG, damaged files), animation cells, the masking rule at
// load, and pixmap operations.
#include <gtest/gtest.h>
#include <png.h>
#include <stdio.h>
#include <jpeglib.h>

#include <cstring>
#include <fstream>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

// Checks picture loading and pixmap operations by reading single pixels back and comparing them
// with values worked out by hand. The fixture encodes small pictures in memory as PNG or JPEG,
// writes them with put, then loads them by bare name, so a test must put a file before loading it.
// Masking turns black transparent at load, but only in pictures that carry no alpha of their own.
// The plain Pixmaps tests need no fixture: they cover byte order, bounds, pasting and a PNG round
// trip directly on pixmaps.
class Pictures : public ::testing::Test {
 protected:
  // The stream closes when the function returns, so the whole file is on disk before a test loads
  // it. Binary mode keeps newline bytes inside the picture data as they are.
  void put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(s.appDir() + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // PNG bytes in any simplified-API format (RGB, grey 16-bit, ...).
  std::vector<uint8_t> png(int w, int h, png_uint_32 format, const void* data) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(w);
    img.height = png_uint_32(h);
    img.format = format;
    png_alloc_size_t size = 0;
    // Called with no buffer, libpng only reports how many bytes the file needs; the second call
    // does the writing.
    png_image_write_to_memory(&img, nullptr, &size, 0, data, 0, nullptr);
    std::vector<uint8_t> out(size);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return the bytes.
    EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, data, 0, nullptr));
    // The second call sets size to the bytes really written, so the spare end of the buffer is cut
    // off here.
    out.resize(size);
    return out;
  }
  std::vector<uint8_t> jpeg(int w, int h, const std::vector<uint8_t>& rgb) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // libjpeg reports through this handler, so it has to be in place before the compressor is
    // created.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // With a null buffer and zero size libjpeg allocates the output itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults are chosen from in_color_space, so that must be set first; the quality then
    // adjusts the tables made here.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
      // libjpeg takes non-const rows but only reads them when compressing. next_scanline moves on
      // with the rows written, which also ends the loop.
      JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(c.next_scanline) * w * 3);
      jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // mem and size are final only after jpeg_finish_compress, and the copy must be made before mem
    // is freed.
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
  }
  harness::Session s;
};

TEST_F(Pictures, RgbaPngKeepsItsAlphaEvenWhenMasked) {
  // 2 x 1: opaque black, half-transparent red.
  put("a.png", harness::EncodePNG(2, 1, {0, 0, 0, 255, 255, 0, 0, 128}));
  ImageRef img = LoadImage("a.png");
  ASSERT_TRUE(img);
  EXPECT_EQ(ImageWidth(img), 2);
  EXPECT_EQ(ImageHeight(img), 1);
  // Loaded with the default flags, which include masking: the JPEG loaded the same way further
  // down loses its black.
  EXPECT_EQ(img->flags, 3);
  EXPECT_EQ(ReadPixelARGB(LockImage(img), 0, 0), 0xFF000000u);
  EXPECT_EQ(ReadPixelARGB(LockImage(img), 1, 0), 0x80FF0000u);
}

TEST_F(Pictures, EveryPngKindConvertsAndOnlyPicturesWithoutAlphaAreMasked) {
  // The second pixel is one step away from black, to show that the mask takes exact black and not
  // merely dark colours.
  const uint8_t rgb[] = {0, 0, 0, 1, 0, 0, 255, 255, 255};
  put("rgb.png", png(3, 1, PNG_FORMAT_RGB, rgb));
  ImageRef masked = LoadImage("rgb.png", MASKEDIMAGE);
  ImageRef unmasked = LoadImage("rgb.png", 0);
  ASSERT_TRUE(masked && unmasked);
  EXPECT_EQ(ReadPixelARGB(LockImage(masked), 0, 0), 0x00000000u);
  EXPECT_EQ(ReadPixelARGB(LockImage(masked), 1, 0), 0xFF010000u);
  EXPECT_EQ(ReadPixelARGB(LockImage(masked), 2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(ReadPixelARGB(LockImage(unmasked), 0, 0), 0xFF000000u);

  // 16-bit grey converts to 8-bit RGB.
  const uint16_t grey[] = {0, 65535, 32768};
  put("grey16.png", png(3, 1, PNG_FORMAT_LINEAR_Y, grey));
  ImageRef g = LoadImage("grey16.png", 0);
  ASSERT_TRUE(g);
  EXPECT_EQ(ReadPixelARGB(LockImage(g), 1, 0), 0xFFFFFFFFu);
  // The value of the middle grey depends on how gamma is converted, so only its opacity and equal
  // red and blue are checked.
  uint32_t mid = ReadPixelARGB(LockImage(g), 2, 0);
  EXPECT_EQ(mid >> 24, 255u);
  EXPECT_EQ((mid >> 16) & 255, mid & 255) << "grey stays grey";

  // A palette PNG with tRNS: colours from the palette, alpha from tRNS, kept under the mask.
  const uint8_t palette[] = {0, 0, 0, 0, 10, 200, 30, 255, 0, 0, 0, 255};
  const uint8_t index[] = {0, 1, 2};
  {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = 3;
    img.height = 1;
    // With the colormap flag the format describes the palette entries, while the picture itself is
    // one index byte per pixel. The png helper passes no palette, so this file is written by hand.
    img.format = PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP;
    img.colormap_entries = 3;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&img, nullptr, &size, 0, index, 0, palette);
    std::vector<uint8_t> bytes(size);
    ASSERT_TRUE(png_image_write_to_memory(&img, bytes.data(), &size, 0, index, 0, palette));
    bytes.resize(size);
    put("pal.png", bytes);
  }
  ImageRef pal = LoadImage("pal.png");
  ASSERT_TRUE(pal);
  EXPECT_EQ(ReadPixelARGB(LockImage(pal), 0, 0) >> 24, 0u);
  // Palette entry 1 is 10, 200, 30 with alpha 255, which packs to 0xFF0AC81E.
  EXPECT_EQ(ReadPixelARGB(LockImage(pal), 1, 0), 0xFF0AC81Eu);
  EXPECT_EQ(ReadPixelARGB(LockImage(pal), 2, 0), 0xFF000000u) << "opaque black stays: the picture has alpha";

  // A JPEG: black left block transparent under the mask, colours close to the source.
  std::vector<uint8_t> pix(32 * 16 * 3, 0);
  // The colour starts at x = 16, so both halves are flat 16 x 16 blocks; the pixels read below lie
  // well away from the edge, where JPEG may blend the two.
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 32; ++x) {
      pix[size_t(y * 32 + x) * 3 + 0] = 40;
      pix[size_t(y * 32 + x) * 3 + 1] = 160;
      pix[size_t(y * 32 + x) * 3 + 2] = 220;
    }
  put("photo.jpg", jpeg(32, 16, pix));
  ImageRef j = LoadImage("photo.jpg");
  ASSERT_TRUE(j);
  EXPECT_EQ(ImageWidth(j), 32);
  EXPECT_EQ(ReadPixelARGB(LockImage(j), 4, 4) >> 24, 0u);
  uint32_t c = ReadPixelARGB(LockImage(j), 24, 8);
  EXPECT_EQ(c >> 24, 255u);
  // JPEG is lossy, so the colours may be off by up to 4.
  EXPECT_NEAR(int((c >> 16) & 255), 40, 4);
  EXPECT_NEAR(int((c >> 8) & 255), 160, 4);
  EXPECT_NEAR(int(c & 255), 220, 4);
}

TEST_F(Pictures, DamagedOrMissingFilesGiveNull) {
  std::vector<uint8_t> good = harness::EncodePNG(4, 4, std::vector<uint8_t>(64, 200));
  // Half a PNG still begins with a valid signature, so the damage shows only while reading on.
  put("cut.png", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)));
  put("junk.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  put("badjpeg.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1});
  put("empty.png", {});
  // The first four were written above; the others never were, so failing to open must give null
  // just as failing to decode does.
  for (const char* name : {"cut.png", "junk.png", "badjpeg.jpg", "empty.png", "absent.png", "zip::nothing//x.png", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(LoadImage(name));
    EXPECT_FALSE(LoadAnimImage(name, 2, 2, 0, 1));
    EXPECT_FALSE(LoadPixmap(name));
  }
}

TEST_F(Pictures, AnimationCellsAreTakenInReadingOrder) {
  // 3 cells of 4 x 2 across (plus 2 spare columns), 2 rows (plus 1 spare row); cell k has red = k.
  const int w = 14, h = 5;
  std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[size_t(y * w + x) * 4];
      // Integer division finds the cell: x = 5, y = 3 gives 1 * 3 + 1 = 4. Spare pixels get 99, so
      // a loader that counts them into the grid reads a wrong red.
      int cell = (x < 12 && y < 4) ? (y / 2) * 3 + x / 4 : 99;
      p[0] = uint8_t(cell);
      p[1] = 50;
      p[3] = 255;
    }
  put("sheet.png", harness::EncodePNG(w, h, rgba));
  // Starting at cell 2, the four frames are cells 2 to 5, so the second frame has to wrap to the
  // start of the lower row.
  ImageRef img = LoadAnimImage("sheet.png", 4, 2, 2, 4, 0);
  ASSERT_TRUE(img);
  EXPECT_EQ(ImageWidth(img), 4);
  EXPECT_EQ(ImageHeight(img), 2);
  ASSERT_EQ(ImageFrames(img), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ((ReadPixelARGB(LockImage(img, k), 0, 0) >> 16) & 255, uint32_t(2 + k)) << "frame " << k;
    EXPECT_EQ((ReadPixelARGB(LockImage(img, k), 3, 1) >> 16) & 255, uint32_t(2 + k)) << "frame " << k;
  }
  EXPECT_TRUE(LoadAnimImage("sheet.png", 4, 2, 0, 6, 0));
  // Cells 1 to 6 would need a seventh cell, as counting starts at 0.
  EXPECT_FALSE(LoadAnimImage("sheet.png", 4, 2, 1, 6, 0)) << "only 6 whole cells";
  EXPECT_FALSE(LoadAnimImage("sheet.png", 0, 2, 0, 1, 0));
  EXPECT_FALSE(LoadAnimImage("sheet.png", 4, 2, -1, 1, 0));
}

TEST_F(Pictures, ImageFromPixmapCopiesItsPixels) {
  PixmapRef p = CreatePixmap(3, 2);
  ClearPixels(p, 0x80102030u);
  ImageRef img = LoadImage(p, 0);
  ASSERT_TRUE(img);
  // Wiping the source after the load would show up in the image if the two shared their pixels.
  ClearPixels(p, 0);
  EXPECT_EQ(ReadPixelARGB(LockImage(img), 2, 1), 0x80102030u);
  EXPECT_FALSE(LoadImage(PixmapRef()));
  EXPECT_FALSE(CreateImage(0, 5));
  EXPECT_FALSE(CreateImage(5, 5, 0));
  EXPECT_EQ(ReadPixelARGB(LockImage(CreateImage(2, 2)), 1, 1), 0u) << "new images are transparent black";
}

TEST(Pixmaps, PixelsAreArgbInTheApiAndRgbaInMemory) {
  PixmapRef p = CreatePixmap(4, 3);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->pitch, 16);
  WritePixel(p, 1, 2, 0x11223344u);
  // Four bytes into row 2 is the pixel at x = 1.
  const uint8_t* px = p->row(2) + 4;
  EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{0x22, 0x33, 0x44, 0x11}));
  EXPECT_EQ(ReadPixelARGB(p, 1, 2), 0x11223344u);
  std::vector<uint8_t> before = p->pixels;
  // One step past each edge. Unchecked, x = 4 on row 0 would land on the first pixel of row 1,
  // which the comparison with the saved bytes would catch.
  for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}}) {
    WritePixel(p, x, y, 0xFFFFFFFFu);
    EXPECT_EQ(ReadPixelARGB(p, x, y), 0u);
  }
  EXPECT_EQ(p->pixels, before);
  EXPECT_EQ(ReadPixelARGB(nullptr, 0, 0), 0u);
  WritePixel(nullptr, 0, 0, 1);
  ClearPixels(nullptr, 1);
}

TEST(Pixmaps, PasteReplacesAndClipsToTheDestination) {
  PixmapRef dest = CreatePixmap(128, 128);
  PixmapRef tile = CreatePixmap(30, 60);
  ClearPixels(dest, 0xFF0000FFu);
  ClearPixels(tile, 0x00FF0000u);  // transparent pixels replace too
  WritePixel(tile, 0, 0, 0xFF00FF00u);
  size_t size = dest->pixels.size();
  // Only 24 x 56 of the 30 x 60 tile fits, as 128 - 104 = 24 and 128 - 72 = 56. The corner 127,
  // 127 thus shows tile pixel 23, 55, and the neighbours left and above stay blue.
  Paste(dest, tile, 104, 72);
  EXPECT_EQ(dest->pixels.size(), size);
  EXPECT_EQ(ReadPixelARGB(dest, 104, 72), 0xFF00FF00u);
  EXPECT_EQ(ReadPixelARGB(dest, 127, 127), 0x00FF0000u);
  EXPECT_EQ(ReadPixelARGB(dest, 103, 127), 0xFF0000FFu);
  EXPECT_EQ(ReadPixelARGB(dest, 127, 71), 0xFF0000FFu);
  // Negative offsets: the top-left part of the source is cut away.
  Paste(dest, tile, -29, -59);
  EXPECT_EQ(ReadPixelARGB(dest, 0, 0), 0x00FF0000u);
  EXPECT_EQ(ReadPixelARGB(dest, 1, 0), 0xFF0000FFu);
  EXPECT_EQ(ReadPixelARGB(dest, 0, 1), 0xFF0000FFu);
  // Wholly outside, or without a source, there is nothing to paste; these calls only have to
  // return.
  Paste(dest, tile, 500, 0);
  Paste(dest, nullptr, 0, 0);
}

TEST(Pixmaps, SavedPngLoadsBackUnchanged) {
  std::string dir = harness::MakeTempDir("tsr-pix");
  PixmapRef p = CreatePixmap(5, 4);
  // Alpha runs from 0 to 160 by column. Column 0 is fully transparent yet has colour, as
  // 0x0000B407 at y = 3, so a save or load that drops colour under zero alpha fails.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) WritePixel(p, x, y, uint32_t(x * 40) << 24 | uint32_t(y * 60) << 8 | 7u);
  ASSERT_TRUE(SavePixmapPNG(p, dir + "/p.png"));
  PixmapRef back = LoadPixmap(dir + "/p.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, p->pixels);
  // Saving does not create missing folders; it returns false.
  EXPECT_FALSE(SavePixmapPNG(p, dir + "/no/such/folder/p.png"));
  EXPECT_FALSE(SavePixmapPNG(nullptr, dir + "/n.png"));
  harness::RemoveTree(dir);
}

}  // namespace
