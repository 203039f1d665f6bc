// Reading ahead, and large pictures decoded while they are read: loads give what reading the whole
// file and then decoding it gives.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/png_jpeg.h"
#include "platform/prefetch.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

std::string Picture(int seed) {
  std::vector<uint8_t> rgba(40 * 30 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + seed * 31 + (i >> 5));
  auto png = harness::EncodePNG(40, 30, rgba);
  return std::string(png.begin(), png.end());
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class Prefetching : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = harness::MakeTempDir("tsr-prefetch");
    test::SetAppDir(dir_);
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < 12; ++i) members.push_back({"pic" + std::to_string(i) + ".png", Picture(i)});
    members.push_back({"notapicture.png", "plain text"});
    members.push_back({"words.txt", "some words"});
    ASSERT_TRUE(harness::BuildArchive(dir_ + "/game.dat", members, "pw"));
    SetZipStreamPassword("game.dat", "pw");
    WriteText(dir_ + "/loose.txt", "one");
  }
  void TearDown() override {
    test::SetAppDir("");
    harness::RemoveTree(dir_);
  }
  std::string dir_;
};

bool SamePixels(const ImageRef& a, const ImageRef& b) {
  if (!a || !b) return !a && !b;
  return a->width == b->width && a->height == b->height && a->frames[0]->pixels == b->frames[0]->pixels &&
         a->frames[0]->ownAlpha == b->frames[0]->ownAlpha;
}

// Pictures, damaged and missing ones among them, taken in another order than asked for, and
// anim strips cut from a prefetched picture.
TEST_F(Prefetching, LoadsGiveWhatDirectLoadsGive) {
  std::vector<std::string> urls;
  for (int i = 0; i < 12; ++i) urls.push_back("zip::game.dat//pic" + std::to_string(i) + ".png");
  urls.push_back("zip::game.dat//notapicture.png");
  urls.push_back("zip::game.dat//missing.png");
  urls.push_back("nothere.png");
  std::vector<ImageRef> direct;
  for (const auto& u : urls) direct.push_back(LoadImage(u));
  ImageRef directStrip = LoadAnimImage(urls[0], 10, 10, 2, 5);
  std::vector<uint8_t> directBytes, bytes;
  ASSERT_TRUE(LoadBytes("zip::game.dat//words.txt", directBytes));

  Prefetch ahead;
  for (const auto& u : urls) ahead.picture(u);
  ahead.picture(urls[0]);  // the same file twice: two loads take one each
  ahead.bytes("zip::game.dat//words.txt");
  ahead.bytes("zip::game.dat//missing.txt");
  for (size_t k = urls.size(); k-- > 0;) EXPECT_TRUE(SamePixels(LoadImage(urls[k]), direct[k])) << urls[k];
  ImageRef strip = LoadAnimImage(urls[0], 10, 10, 2, 5);
  ASSERT_TRUE(strip);
  ASSERT_EQ(strip->frames.size(), directStrip->frames.size());
  for (size_t f = 0; f < strip->frames.size(); ++f)
    EXPECT_EQ(strip->frames[f]->pixels, directStrip->frames[f]->pixels);
  EXPECT_TRUE(LoadBytes("zip::game.dat//words.txt", bytes));
  EXPECT_EQ(bytes, directBytes);
  EXPECT_FALSE(LoadBytes("zip::game.dat//missing.txt", bytes));
  EXPECT_TRUE(bytes.empty());
}

// Work not taken goes with its Prefetch, and a bounded read never takes it: later loads read the
// file as it is then.
TEST_F(Prefetching, UntakenWorkIsDroppedAndBoundedReadsReadAfresh) {
  std::vector<uint8_t> bytes;
  {
    Prefetch ahead;
    ahead.bytes("loose.txt");
    ahead.picture("zip::game.dat//pic1.png");
    EXPECT_TRUE(LoadBytes("loose.txt", bytes, 2));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "on");
  }
  WriteText(dir_ + "/loose.txt", "two");
  EXPECT_TRUE(LoadBytes("loose.txt", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "two");
}

// A kept picture serves the next visit while its file stays as it was; a rewritten archive or
// another password is read afresh.
TEST_F(Prefetching, KeptPicturesFollowTheirFile) {
  const std::string url = "zip::game.dat//pic3.png";
  const ImageRef first = LoadImage(url);
  auto visit = [&] {
    Prefetch ahead;
    ahead.keptPicture(url);
    return LoadImage(url);
  };
  DropKeptPictures();
  ImageRef decoded = visit();  // decoded and kept in one go
  EXPECT_TRUE(SamePixels(decoded, first));
  decoded->frames[0]->pixels[0] ^= 0xff;
  EXPECT_TRUE(SamePixels(visit(), first));
  ImageRef again = visit();
  EXPECT_TRUE(SamePixels(again, first));
  again->frames[0]->pixels[0] ^= 0xff;  // an image's pixels are its own, not the kept ones
  EXPECT_TRUE(SamePixels(visit(), first));

  ASSERT_TRUE(harness::BuildArchive(dir_ + "/game.dat", {{"pic3.png", Picture(99)}, {"pad", "some padding"}}, "pw"));
  const ImageRef rewritten = LoadImage(url);
  ASSERT_TRUE(rewritten);
  EXPECT_FALSE(SamePixels(rewritten, first));
  EXPECT_TRUE(SamePixels(visit(), rewritten));
  SetZipStreamPassword("game.dat", "wrong");
  EXPECT_FALSE(visit());
  SetZipStreamPassword("game.dat", "pw");
  DropKeptPictures();
}

// A picture large enough to be decoded while it is read: noise does not compress.
std::vector<uint8_t> LargePng() {
  std::vector<uint8_t> rgba(380 * 380 * 4);
  uint32_t r = 12345;
  for (auto& b : rgba) b = static_cast<uint8_t>((r = r * 1103515245u + 12345u) >> 23);
  return harness::EncodePNG(380, 380, rgba);
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LargePictures, DecodedWhileReadAsWhenReadFirst) {
  const std::string dir = harness::MakeTempDir("tsr-large");
  test::SetAppDir(dir);
  const std::vector<uint8_t> png = LargePng();
  ASSERT_GT(png.size(), 300000u);
  std::string noise(400000, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 131 + (i >> 9));
  const std::string pngText(png.begin(), png.end());
  ASSERT_TRUE(harness::BuildArchive(dir + "/enc.dat", {{"big.png", pngText}, {"noise.png", noise}}, "pw"));
  ASSERT_TRUE(harness::BuildArchive(dir + "/plain.dat", {{"big.png", pngText}}, ""));
  SetZipStreamPassword("enc.dat", "pw");
  const PixmapRef expected = detail::DecodePicture(png);
  ASSERT_TRUE(expected);
  for (const char* url : {"zip::enc.dat//big.png", "zip::plain.dat//big.png"}) {
    PixmapRef got = LoadPixmap(url);
    ASSERT_TRUE(got) << url;
    EXPECT_EQ(got->pixels, expected->pixels) << url;
  }
  EXPECT_FALSE(LoadPixmap("zip::enc.dat//noise.png"));

  // The picture reads and decodes in full, but the archive's checksum of it does not match.
  std::vector<uint8_t> bad = FileBytes(dir + "/plain.dat");
  for (size_t i = 0; i + 4 <= bad.size(); ++i) {
    const uint32_t sig = bad[i] | bad[i + 1] << 8 | bad[i + 2] << 16 | uint32_t(bad[i + 3]) << 24;
    if (sig == 0x04034b50u) bad[i + 14] ^= 1;  // local header
    if (sig == 0x02014b50u) bad[i + 16] ^= 1;  // central directory
  }
  std::ofstream(dir + "/bad.dat", std::ios::binary).write(reinterpret_cast<const char*>(bad.data()),
                                                          static_cast<std::streamsize>(bad.size()));
  EXPECT_FALSE(LoadPixmap("zip::bad.dat//big.png"));
  test::SetAppDir("");
  harness::RemoveTree(dir);
}

}  // namespace
