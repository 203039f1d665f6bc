// "zip::", "incbin::" and "littleendian::" streams over archives built by the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/stream.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"
#include "tools/mkzip/zipwriter.h"

using namespace platform;

namespace {

std::string ReadAll(const StreamRef& s) {
  std::vector<uint8_t> b = LoadByteArray(s);
  return std::string(b.begin(), b.end());
}

std::string ManyLines() {
  std::string t;
  for (int i = 0; i < 3000; ++i) t += "line " + std::to_string(i * 7919 % 1000) + " of the table\n";
  return t;
}

class ZipStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = harness::MakeTempDir("tsr-zip");
    test::SetAppDir(dir_);
    ASSERT_TRUE(harness::BuildArchive(dir_ + "/game.dat",
                                      {{"data/gui/menu.png", "MENU-BYTES"},
                                       {"lang.def", ManyLines()},
                                       {"data/empty.txt", ""}},
                                      "s3cret"));
    SetZipStreamPasssword("game.dat", "s3cret");
  }
  void TearDown() override {
    test::SetAppDir("");
    harness::RemoveTree(dir_);
  }
  std::string dir_;
};

TEST_F(ZipStreams, RightPasswordReadsMembers) {
  EXPECT_EQ(ReadAll(ReadStream("zip::game.dat//data/gui/menu.png")), "MENU-BYTES");
  StreamRef s = ReadStream("zip::game.dat//lang.def");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->size(), static_cast<int64_t>(ManyLines().size()));  // known before reading
  EXPECT_EQ(ReadAll(s), ManyLines());
  EXPECT_TRUE(Eof(s));
  EXPECT_FALSE(s->failed);
  StreamRef e = ReadStream("zip::game.dat//data/empty.txt");
  ASSERT_TRUE(e);
  EXPECT_TRUE(Eof(e));
  EXPECT_EQ(ReadLine(e), "");
}

TEST_F(ZipStreams, NamesAndUrlForms) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"zip::game.dat//data/gui/menu.png", true},
      {"ZIP::game.dat//data/gui/menu.png", true},         // scheme in capitals
      {"zip::game.dat//DATA/GUI/Menu.PNG", true},         // member letters fold
      {"zip::game.dat//data\\gui\\menu.png", false},      // "\" is not "/" inside the archive
      {"zip::game.dat//data/gui/missing.png", false},
      {"zip::game.dat/data/gui/menu.png", false},         // no "//"
      {"zip::nothere.dat//data/gui/menu.png", false},
      {"zip::./game.dat//data/gui/menu.png", true},       // another spelling of the archive
      {"zap::game.dat//data/gui/menu.png", false},
      {"", false},
  };
  for (auto& c : cases) {
    StreamRef s = ReadStream(c.url);
    EXPECT_EQ(s != nullptr, c.opens) << c.url;
    if (s && c.opens) {
      EXPECT_EQ(ReadAll(s), "MENU-BYTES") << c.url;
    }
  }
  EXPECT_FALSE(OpenStream("zip::game.dat//data/gui/menu.png", true, true));  // members are read only
  EXPECT_FALSE(WriteStream("zip::game.dat//lang.def"));
}

TEST_F(ZipStreams, NotAZipOpensNothing) {
  { std::ofstream(dir_ + "/plain.dat") << "not an archive at all"; }
  EXPECT_FALSE(ReadStream("zip::plain.dat//x"));
}

TEST_F(ZipStreams, WrongPasswordFailsWithoutThrowing) {
  SetZipStreamPassword("game.dat", "wrong");
  StreamRef s = ReadStream("zip::game.dat//lang.def");
  ASSERT_TRUE(s);  // the password shows only when the member is read
  std::string got;
  int lines = 0;
  while (!Eof(s) && lines < 100000) got += ReadLine(s), ++lines;
  EXPECT_TRUE(s->failed);
  EXPECT_TRUE(Eof(s));
  EXPECT_NE(got, ManyLines());
  EXPECT_EQ(ReadInt(s), 0);
  // Registering again replaces the password.
  SetZipStreamPassword("game.dat", "s3cret");
  EXPECT_EQ(ReadAll(ReadStream("zip::game.dat//lang.def")), ManyLines());
}

TEST_F(ZipStreams, SeeksForwardAndBack) {
  StreamRef s = ReadStream("zip::game.dat//lang.def");
  ASSERT_TRUE(s);
  std::string all = ManyLines();
  EXPECT_TRUE(s->seek(40000));
  EXPECT_EQ(ReadFixedText(s, 10), all.substr(40000, 10));
  EXPECT_TRUE(s->seek(5));  // backwards: opens the member again
  EXPECT_EQ(s->pos(), 5);
  EXPECT_EQ(ReadFixedText(s, 10), all.substr(5, 10));
  EXPECT_FALSE(s->seek(s->size() + 1));
  EXPECT_FALSE(s->failed);
}

// Plain members are read as they are, flagged ones decrypted, in one archive.
TEST(ZipMixed, OnlyFlaggedMembersAreDecrypted) {
  std::string dir = harness::MakeTempDir("tsr-zip");
  test::SetAppDir(dir);
  {
    tools::ZipWriter z;
    ASSERT_TRUE(z.open(dir + "/mixed.zip"));
    ASSERT_TRUE(z.add("plain.txt", std::string("stored plain"), "", false));
    ASSERT_TRUE(z.add("secret.txt", std::string("encrypted text"), "pw"));
    ASSERT_TRUE(z.close());
  }
  SetZipStreamPassword(dir + "/mixed.zip", "pw");
  EXPECT_EQ(ReadAll(ReadStream("zip::mixed.zip//plain.txt")), "stored plain");
  EXPECT_EQ(ReadAll(ReadStream("zip::mixed.zip//secret.txt")), "encrypted text");
  // With an empty password nothing is decrypted: the flagged member does not read back.
  SetZipStreamPassword("mixed.zip", "");
  StreamRef s = ReadStream("zip::mixed.zip//secret.txt");
  EXPECT_TRUE(!s || ReadAll(s) != "encrypted text");
  EXPECT_EQ(ReadAll(ReadStream("zip::mixed.zip//plain.txt")), "stored plain");
  test::SetAppDir("");
  harness::RemoveTree(dir);
}

// An archive rebuilt in place (same size, same time-stamp tick) is read as it is now.
TEST(ZipRebuilt, MembersOfTheNewArchiveAreFound) {
  std::string dir = harness::MakeTempDir("tsr-zip");
  test::SetAppDir(dir);
  for (int round = 0; round < 4; ++round) {
    std::string a = round % 2 ? "x.txt" : "y.txt", b = round % 2 ? "y.txt" : "x.txt";
    ASSERT_TRUE(harness::BuildArchive(dir + "/r.zip", {{"pad.txt", "p"}, {a, "one"}}, "pw"));
    const timespec sameTick[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/r.zip").c_str(), sameTick, 0), 0);
    SetZipStreamPassword("r.zip", "pw");
    EXPECT_EQ(ReadAll(ReadStream("zip::r.zip//" + a)), "one") << round;
    EXPECT_FALSE(ReadStream("zip::r.zip//" + b)) << round;
  }
  test::SetAppDir("");
  harness::RemoveTree(dir);
}

// Damaged deflate data is a read failure: the reader gets what came before it and the end.
TEST(ZipDamage, DamagedDeflateDataReadsToAFailedEnd) {
  std::string dir = harness::MakeTempDir("tsr-zip");
  test::SetAppDir(dir);
  ASSERT_TRUE(harness::BuildArchive(dir + "/a.zip", {{"m.txt", ManyLines()}}, ""));
  std::vector<char> bytes;
  {
    std::ifstream in(dir + "/a.zip", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t data = 30 + 5;  // local header + "m.txt"; no extra field
  ASSERT_GT(bytes.size(), data + 200);
  for (int variant = 0; variant < 2; ++variant) {
    std::vector<char> bad = bytes;
    if (variant == 0) bad[data] = 0x07;  // final block of the reserved type: fails at once
    else for (size_t i = 100; i < 140; ++i) bad[data + i] = static_cast<char>(0xA5);  // mid-stream
    {
      std::ofstream out(dir + "/bad.zip", std::ios::binary);
      out.write(bad.data(), static_cast<std::streamsize>(bad.size()));
    }
    StreamRef s = ReadStream("zip::bad.zip//m.txt");
    ASSERT_TRUE(s) << variant;
    auto readAll = [&] {
      for (int lines = 0; !Eof(s) && lines < 100000; ++lines) ReadLine(s);
    };
    EXPECT_NO_THROW(readAll());
    EXPECT_TRUE(s->failed) << variant;
    EXPECT_EQ(ReadLine(s), "");
    std::vector<uint8_t> out;
    EXPECT_FALSE(LoadBytes("zip::bad.zip//m.txt", out)) << variant;
  }
  test::SetAppDir("");
  harness::RemoveTree(dir);
}

TEST(Embedded, RegistryAndStreams) {
  test::ClearEmbeddedFiles();
  static const char first[] = "FIRST", second[] = "SECOND";
  EXPECT_EQ(RegisterEmbeddedFile("data/fonts/seag.ttf", first, 5), 1);
  EXPECT_EQ(RegisterEmbeddedFile("data/fonts/seag.ttf", second, 6), 0);  // the first entry stays
  StreamRef s = ReadStream("incbin::data/fonts/seag.ttf");
  ASSERT_TRUE(s);
  EXPECT_EQ(ReadAll(s), "FIRST");
  EXPECT_FALSE(ReadStream("incbin::Data/fonts/seag.ttf"));  // names are case-sensitive
  EXPECT_FALSE(OpenStream("incbin::data/fonts/seag.ttf", true, true));
  EXPECT_TRUE(ReadStream("littleendian::incbin::data/fonts/seag.ttf"));
  EXPECT_FALSE(ReadStream("littleendian::incbin::nothing"));
  test::ClearEmbeddedFiles();
}

TEST(LittleEndian, IntegersThroughTheWrapper) {
  std::string dir = harness::MakeTempDir("tsr-le");
  test::SetAppDir(dir);
  {
    std::ofstream out(dir + "/n.bin", std::ios::binary);
    const unsigned char b[] = {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xAB};
    out.write(reinterpret_cast<const char*>(b), sizeof b);
  }
  StreamRef s = OpenFile("littleendian::n.bin");
  ASSERT_TRUE(s);
  EXPECT_EQ(ReadInt(s), 0x12345678);
  EXPECT_EQ(ReadInt(s), -2);
  EXPECT_EQ(ReadOneByte(s), 0xAB);
  EXPECT_FALSE(s->failed);
  CloseFile(s);
  StreamRef w = OpenStream("littleendian::w.bin", false, true);
  ASSERT_TRUE(w);
  WriteInt(w, -123456789);
  CloseStream(w);
  StreamRef r = ReadStream("w.bin");
  EXPECT_EQ(ReadInt(r), -123456789);
  test::SetAppDir("");
  harness::RemoveTree(dir);
}

}  // namespace
