// "zip::", "incbin::" and "littleendian::" streams over archives built by the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/prefetch.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"
#include "tests/support/procmemory.h"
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
    SetZipStreamPassword("game.dat", "s3cret");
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
  // The encryption header's check byte refuses a wrong password when the member opens; the rare
  // password that passes it still ends in a failed stream through the checksum.
  int refusedAtOpen = 0;
  for (const char* wrong : {"wrong", "S3cret", "s3cre", "x", "another one", "s3cret "}) {
    SetZipStreamPassword("game.dat", wrong);
    StreamRef s = ReadStream("zip::game.dat//lang.def");
    if (!s) {
      ++refusedAtOpen;
      continue;
    }
    std::string got;
    int lines = 0;
    while (!Eof(s) && lines < 100000) got += ReadLine(s), ++lines;
    EXPECT_TRUE(s->failed) << wrong;
    EXPECT_NE(got, ManyLines());
    EXPECT_EQ(ReadInt(s), 0);
  }
  EXPECT_GE(refusedAtOpen, 5);
  std::vector<uint8_t> out;
  EXPECT_FALSE(LoadBytes("zip::game.dat//lang.def", out));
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

// A member's packed bytes are taken whole when it opens: an archive rewritten in place while a
// member is being read leaves that member whole, and the next open finds the new archive.
TEST(ZipRebuilt, OpenMemberOutlivesARewrite) {
  std::string dir = harness::MakeTempDir("tsr-zip");
  test::SetAppDir(dir);
  std::string lines;  // packs to well over one 16 KiB read
  for (uint32_t x = 1; lines.size() < 100000;) {
    x = x * 1103515245u + 12345u;
    lines += static_cast<char>('a' + (x >> 16) % 26);
  }
  ASSERT_TRUE(harness::BuildArchive(dir + "/w.zip", {{"m.txt", lines}}, "pw"));
  SetZipStreamPassword("w.zip", "pw");
  StreamRef s = ReadStream("zip::w.zip//m.txt");
  ASSERT_TRUE(s);
  std::vector<uint8_t> head(100);
  ASSERT_EQ(s->read(head.data(), head.size()), head.size());
  ASSERT_TRUE(harness::BuildArchive(dir + "/w.zip", {{"m.txt", "short"}}, "pw"));
  std::vector<uint8_t> rest = LoadByteArray(s);
  EXPECT_FALSE(s->failed);
  EXPECT_EQ(std::string(head.begin(), head.end()) + std::string(rest.begin(), rest.end()), lines);
  EXPECT_EQ(ReadAll(ReadStream("zip::w.zip//m.txt")), "short");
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

// A font or picture member that is in the archive but cannot be used (damaged contents, here bytes
// that are no font and no picture) is named on stderr once, however often and by whichever loader
// it is asked for; the loaders still give null, so the default font stands in and no picture is
// drawn. A font the archive does not hold is named as missing; a missing picture says nothing.
TEST(ZipDamage, AnUnusableFontOrPictureMemberIsNamedOnStderrOnce) {
  std::string dir = harness::MakeTempDir("tsr-zip");
  test::SetAppDir(dir);
  ASSERT_TRUE(harness::BuildArchive(dir + "/game.dat",
                                    {{"data/fonts/face.ttf", "no font here"}, {"data/gui/panel.png", ManyLines()}},
                                    "pw"));
  SetZipStreamPassword("game.dat", "pw");
  test::ClearOutputs();
  const std::string font = "zip::game.dat//data/fonts/face.ttf", picture = "zip::game.dat//data/gui/panel.png";
  for (int size : {12, 18, 12}) EXPECT_FALSE(LoadImageFont(font, size));
  EXPECT_FALSE(LoadImage(picture));
  EXPECT_FALSE(LoadAnimImage(picture, 8, 8, 0, 2));
  EXPECT_FALSE(LoadPixmap(picture));
  EXPECT_FALSE(LoadImageFont("zip::game.dat//data/fonts/none.ttf", 12));
  EXPECT_FALSE(LoadImage("zip::game.dat//data/gui/none.png"));
  const std::string archive = dir + "/game.dat";
  EXPECT_EQ(test::ErrorOutput(),
            "Tessaroon: data/fonts/face.ttf in " + archive +
                " is damaged or cannot be read; its text is drawn in the default font\n"
                "Tessaroon: data/gui/panel.png in " + archive +
                " is damaged or cannot be read; the picture is left out\n"
                "Tessaroon: data/fonts/none.ttf is not in " + archive + "; its text is drawn in the default font\n");
  test::SetAppDir("");
  harness::RemoveTree(dir);
}

// Bytes of a file, and the same written back.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}
// Offsets of every record with this signature (local headers, central directory entries).
std::vector<size_t> Records(const std::vector<uint8_t>& b, uint32_t signature) {
  std::vector<size_t> at;
  for (size_t i = 0; i + 4 <= b.size(); ++i)
    if ((b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t(b[i + 3]) << 24) == signature) at.push_back(i);
  return at;
}

// Archives whose stated member sizes or encryption header lie: every reader gives null or false,
// nothing throws, nothing is reserved from the stated size.
TEST(ZipHostile, StatedSizesAndCheckBytesThatLie) {
  std::string dir = harness::MakeTempDir("tsr-zip");
  test::SetAppDir(dir);
  const std::string wav = [] {
    std::string w = "RIFF____WAVEfmt ";
    const unsigned char fmt[] = {16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0};
    w.append(reinterpret_cast<const char*>(fmt), sizeof fmt);
    w += "data";
    const unsigned char len[] = {64, 0, 0, 0};
    w.append(reinterpret_cast<const char*>(len), 4);
    w += std::string(64, '\x10');
    return w;
  }();
  struct Case {
    const char* what;
    bool deflate;
    const char* password;       // the archive's; the reader uses "pw"
    uint32_t statedSize;        // 0: as written
    uint32_t packedSize;        // 0: as written
  } cases[] = {
      {"stored, size 0xFFFFFFF0", false, "pw", 0xFFFFFFF0u, 0},
      {"deflated, size 0xFFFFFFF0", true, "pw", 0xFFFFFFF0u, 0},
      {"plain stored, size 0xFFFFFFF0", false, "", 0xFFFFFFF0u, 0},
      {"stored, one byte longer than its data", false, "", 0, 0},
      {"packed size past the file's end", true, "pw", 0, 0x7FFFFFF0u},
      {"stored, other password", false, "other", 0, 0},
      {"deflated, other password", true, "other", 0, 0},
  };
  for (const Case& c : cases) {
    {
      tools::ZipWriter z;
      ASSERT_TRUE(z.open(dir + "/h.zip"));
      ASSERT_TRUE(z.add("s.wav", wav, c.password, c.deflate));
      ASSERT_TRUE(z.close());
    }
    std::vector<uint8_t> b = FileBytes(dir + "/h.zip");
    const bool lengthen = std::string(c.what).find("longer") != std::string::npos;
    for (size_t at : Records(b, 0x04034b50u)) {
      if (c.statedSize) Put32(b, at + 22, c.statedSize);
      if (lengthen) Put32(b, at + 22, static_cast<uint32_t>(wav.size() + 1));
      if (c.packedSize) Put32(b, at + 18, c.packedSize);
    }
    for (size_t at : Records(b, 0x02014b50u)) {
      if (c.statedSize) Put32(b, at + 24, c.statedSize);
      if (lengthen) Put32(b, at + 24, static_cast<uint32_t>(wav.size() + 1));
      if (c.packedSize) Put32(b, at + 20, c.packedSize);
    }
    WriteBytes(dir + "/h.zip", b);
    SetZipStreamPassword("h.zip", "pw");
    std::vector<uint8_t> out;
    EXPECT_NO_THROW({
      EXPECT_FALSE(ReadStream("zip::h.zip//s.wav")) << c.what;
      EXPECT_FALSE(LoadBytes("zip::h.zip//s.wav", out)) << c.what;
      EXPECT_FALSE(LoadSound("zip::h.zip//s.wav", 0)) << c.what;
    }) << c.what;
    EXPECT_TRUE(out.empty());
  }
  // The same member, honest, loads.
  {
    tools::ZipWriter z;
    ASSERT_TRUE(z.open(dir + "/h.zip"));
    ASSERT_TRUE(z.add("s.wav", wav, "pw", false));
    ASSERT_TRUE(z.close());
  }
  EXPECT_TRUE(LoadSound("zip::h.zip//s.wav", 0));
  test::SetAppDir("");
  harness::RemoveTree(dir);
}

// A raw deflate stream of `total` zero bytes (a multiple of 1 MiB), made cheaply: one MiB deflated
// and closed by a full flush does not reach back before itself, so its bytes repeat as they are.
struct Zeros {
  std::vector<uint8_t> packed;
  uint32_t crc = 0;
};
Zeros DeflatedZeros(uint64_t total) {
  constexpr uInt kMiB = 1u << 20;
  std::vector<uint8_t> zeros(kMiB, 0), chunk(kMiB), tail(64);
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  z.next_in = zeros.data();
  z.avail_in = kMiB;
  z.next_out = chunk.data();
  z.avail_out = kMiB;
  EXPECT_EQ(deflate(&z, Z_FULL_FLUSH), Z_OK);
  chunk.resize(kMiB - z.avail_out);
  z.next_out = tail.data();
  z.avail_out = static_cast<uInt>(tail.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  tail.erase(tail.begin() + static_cast<std::ptrdiff_t>(tail.size() - z.avail_out), tail.end());
  deflateEnd(&z);
  Zeros r;
  const uLong chunkCrc = crc32(crc32(0L, Z_NULL, 0), zeros.data(), kMiB);
  r.crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
  for (uint64_t done = 0; done < total; done += kMiB) {
    r.packed.insert(r.packed.end(), chunk.begin(), chunk.end());
    r.crc = static_cast<uint32_t>(crc32_combine(r.crc, chunkCrc, kMiB));
  }
  r.packed.insert(r.packed.end(), tail.begin(), tail.end());
  return r;
}

// A one-member archive written by hand, so that the stated sizes and checksum are whatever the
// case needs.
void WriteOneMember(const std::string& path, const std::string& name, const std::vector<uint8_t>& packed,
                    uint32_t statedSize, uint32_t crc) {
  std::vector<uint8_t> b;
  auto u16 = [&](uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  auto sizes = [&] { u32(crc), u32(uint32_t(packed.size())), u32(statedSize); };
  u32(0x04034b50), u16(20), u16(0), u16(8), u16(0), u16(0x21);
  sizes();
  u16(uint32_t(name.size())), u16(0);
  b.insert(b.end(), name.begin(), name.end());
  b.insert(b.end(), packed.begin(), packed.end());
  const uint32_t directory = uint32_t(b.size());
  u32(0x02014b50), u16(20), u16(20), u16(0), u16(8), u16(0), u16(0x21);
  sizes();
  u16(uint32_t(name.size())), u16(0), u16(0), u16(0), u16(0), u32(0), u32(0);
  b.insert(b.end(), name.begin(), name.end());
  const uint32_t directorySize = uint32_t(b.size()) - directory;
  u32(0x06054b50), u16(0), u16(0), u16(1), u16(1), u32(directorySize), u32(directory), u16(0);
  WriteBytes(path, b);
}

// The process's peak resident memory in bytes since the peak was last set back; -1 where the
// system does not tell.
int64_t PeakMemory() {
  long rss = 0, peak = 0;
  benchmem::ReadMemory(rss, peak);
  return peak > 0 ? int64_t(peak) * 1024 : -1;
}

// A member that truly inflates to 1 GiB of zeros, sizes and checksum honest, passes the
// expansion check: every loader refuses it without inflating it, so memory stays far below its
// size. A member stating 1 MiB over the same 1 GiB stream is read to its stated size and no
// further.
TEST(ZipHostile, AMemberPastTheSizeCapIsRefusedByEveryLoader) {
  std::string dir = harness::MakeTempDir("tsr-zip");
  test::SetAppDir(dir);
  const uint64_t kGiB = uint64_t(1) << 30;
  const Zeros zeros = DeflatedZeros(kGiB);
  ASSERT_LT(zeros.packed.size(), size_t(4) << 20);
  WriteOneMember(dir + "/big.zip", "m", zeros.packed, uint32_t(kGiB), zeros.crc);
  const std::string url = "zip::big.zip//m";
  struct Loader {
    const char* name;
    std::function<bool()> load;   // true when it gave something
  } loaders[] = {
      {"ReadStream", [&] { return ReadStream(url) != nullptr; }},
      {"LoadBytes", [&] {
         std::vector<uint8_t> out;
         const bool ok = LoadBytes(url, out);
         return ok || !out.empty();
       }},
      {"LoadSound", [&] { return LoadSound(url, 0) != nullptr; }},
      {"LoadImageFont", [&] { return LoadImageFont(url, 12) != nullptr; }},
      {"LoadPixmap", [&] { return LoadPixmap(url) != nullptr; }},
      {"prefetched LoadBytes", [&] {
         Prefetch p;
         p.bytes(url);
         std::vector<uint8_t> out;
         return LoadBytes(url, out) || !out.empty();
       }},
  };
  const bool peakKnown = benchmem::ResetPeak() && PeakMemory() > 0;
  for (const Loader& l : loaders) {
    const int64_t before = peakKnown && benchmem::ResetPeak() ? PeakMemory() : -1;
    EXPECT_FALSE(l.load()) << l.name;
    if (before > 0) {
      EXPECT_LT(PeakMemory() - before, int64_t(64) << 20) << l.name;
    }
  }

  // The cap: a member of 64 MiB opens, one a byte longer does not.
  WriteOneMember(dir + "/big.zip", "m", zeros.packed, 64u << 20, 0);
  EXPECT_TRUE(ReadStream(url));
  WriteOneMember(dir + "/big.zip", "m", zeros.packed, (64u << 20) + 1, 0);
  EXPECT_FALSE(ReadStream(url));

  // The same stream under a stated size of 1 MiB (and that MiB's checksum): exactly 1 MiB comes.
  const Zeros first = DeflatedZeros(uint64_t(1) << 20);
  WriteOneMember(dir + "/big.zip", "m", zeros.packed, 1u << 20, first.crc);
  std::vector<uint8_t> out;
  const int64_t before = peakKnown && benchmem::ResetPeak() ? PeakMemory() : -1;
  EXPECT_TRUE(LoadBytes(url, out));
  EXPECT_EQ(out.size(), size_t(1) << 20);
  if (before > 0) {
    EXPECT_LT(PeakMemory() - before, int64_t(64) << 20);
  }
  test::SetAppDir("");
  harness::RemoveTree(dir);
}

// Whether an archive can serve its members, as start-up asks before reading anything.
TEST(ZipCheck, MissingDamagedAndWrongPasswordArchives) {
  std::string dir = harness::MakeTempDir("tsr-zip");
  test::SetAppDir(dir);
  ASSERT_TRUE(harness::BuildArchive(dir + "/good.zip", {{"big.txt", ManyLines()}, {"a.txt", "tiny"}}, "pw"));
  ASSERT_TRUE(harness::BuildArchive(dir + "/plain.zip", {{"a.txt", "tiny"}}, ""));
  std::vector<uint8_t> good = FileBytes(dir + "/good.zip");
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  WriteBytes(dir + "/cut.zip", cut);
  std::vector<uint8_t> dirDamaged = good;
  for (size_t at : Records(dirDamaged, 0x02014b50u)) dirDamaged[at + 1] ^= 0x55;
  WriteBytes(dir + "/dir.zip", dirDamaged);
  WriteBytes(dir + "/text.zip", std::vector<uint8_t>(100, 'x'));
  for (const char* a : {"good.zip", "cut.zip", "dir.zip", "text.zip", "plain.zip"}) SetZipStreamPassword(a, "pw");
  SetZipStreamPassword("other.zip", "nope");
  WriteBytes(dir + "/other.zip", good);
  CreateDir(dir + "/folder.zip");
  struct Case {
    const char* archive;
    ArchiveState state;
  } cases[] = {
      {"good.zip", ArchiveState::Ok},
      {"plain.zip", ArchiveState::Ok},               // nothing to decrypt
      {"none.zip", ArchiveState::Missing},
      {"folder.zip", ArchiveState::Missing},
      {"cut.zip", ArchiveState::Unreadable},         // no end of central directory
      {"dir.zip", ArchiveState::Unreadable},         // directory entries damaged
      {"text.zip", ArchiveState::Unreadable},
      {"other.zip", ArchiveState::WrongPassword},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckArchive(c.archive), c.state) << c.archive;
  test::SetAppDir("");
  harness::RemoveTree(dir);
}

// A member whose data inflates well but whose checksum fails: a reader that stops before the end
// sees nothing wrong, and ReadsSoundToEnd, which reads the rest, does; so does the archive check for
// the members it is asked to read whole.
TEST(ZipCheck, AChecksumThatFailsIsSeenOnlyAtTheMembersEnd) {
  std::string dir = harness::MakeTempDir("tsr-zip");
  test::SetAppDir(dir);
  ASSERT_TRUE(harness::BuildArchive(dir + "/a.zip", {{"list.txt", ManyLines()}, {"pic.png", ManyLines()}}, ""));
  std::vector<uint8_t> bytes = FileBytes(dir + "/a.zip");
  // The first local header and the first directory entry are list.txt's: its checksum is changed.
  const size_t local = Records(bytes, 0x04034b50u).at(0), entry = Records(bytes, 0x02014b50u).at(0);
  Put32(bytes, local + 14, 0x12345678u);
  Put32(bytes, entry + 16, 0x12345678u);
  WriteBytes(dir + "/a.zip", bytes);
  for (const char* member : {"list.txt", "pic.png"}) {
    SCOPED_TRACE(member);
    StreamRef s = ReadStream(std::string("zip::a.zip//") + member);
    ASSERT_TRUE(s);
    for (int i = 0; i < 3; ++i) ReadLine(s);
    EXPECT_FALSE(s->failed);
    EXPECT_EQ(ReadsSoundToEnd(s), std::string(member) == "pic.png");
  }
  EXPECT_FALSE(ReadsSoundToEnd(nullptr));
  EXPECT_EQ(CheckArchive("a.zip"), ArchiveState::Ok);
  EXPECT_EQ(CheckArchive("a.zip", [](const std::string& m) { return m == "pic.png"; }), ArchiveState::Ok);
  EXPECT_EQ(CheckArchive("a.zip", [](const std::string& m) { return m == "list.txt"; }), ArchiveState::Unreadable);
  // Members read whole one after another through one open archive: sound ones pass, and one that
  // fails is seen after others were read, as the last of three.
  const auto all = [](const std::string&) { return true; };
  ASSERT_TRUE(harness::BuildArchive(dir + "/b.zip", {{"a.lay", ManyLines()}, {"b.lay", ManyLines()}, {"c.lay", ManyLines()}}, ""));
  EXPECT_EQ(CheckArchive("b.zip", all), ArchiveState::Ok);
  bytes = FileBytes(dir + "/b.zip");
  Put32(bytes, Records(bytes, 0x04034b50u).at(2) + 14, 0x12345678u);
  Put32(bytes, Records(bytes, 0x02014b50u).at(2) + 16, 0x12345678u);
  WriteBytes(dir + "/b.zip", bytes);
  EXPECT_EQ(CheckArchive("b.zip", [](const std::string& m) { return m != "c.lay"; }), ArchiveState::Ok);
  EXPECT_EQ(CheckArchive("b.zip", all), ArchiveState::Unreadable);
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

namespace {

// A watched archive: a member it does not list is no failure of the archive; the archive cut short
// or removed is, and the watch runs once, on the watching thread,
// as the open or load that met it returns; a failure a worker thread met waits for the next load on
// the watching thread.
TEST(ArchiveWatch, OnlyTheArchiveFailingRunsTheWatchOnItsOwnThread) {
  std::string dir = harness::MakeTempDir("tsr-zip");
  test::SetAppDir(dir);
  const std::string archive = dir + "/game.dat";
  std::string zip;
  ASSERT_TRUE(harness::BuildArchive(archive, {{"a.txt", ManyLines()}, {"b.txt", ManyLines()}}, "pw"));
  {
    std::ifstream in(archive, std::ios::binary);
    zip.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  SetZipStreamPassword("game.dat", "pw");
  int runs = 0;
  std::thread::id ranOn;
  auto watch = [&] {
    WatchArchive("game.dat", [&] {
      ++runs;
      ranOn = std::this_thread::get_id();
    });
  };
  auto restore = [&] {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out << zip;
  };
  watch();
  std::vector<uint8_t> out;
  EXPECT_FALSE(ReadStream("zip::game.dat//none.txt"));
  EXPECT_FALSE(LoadBytes("zip::game.dat//none.txt", out));
  EXPECT_TRUE(LoadBytes("zip::game.dat//a.txt", out));
  EXPECT_EQ(runs, 0);

  // Cut short (its directory gone): the open, and once only, however much else meets it.
  std::filesystem::resize_file(archive, zip.size() / 2);
  EXPECT_FALSE(ReadStream("zip::game.dat//a.txt"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(LoadImage("zip::game.dat//b.txt"));
  EXPECT_EQ(runs, 1);

  // Inside a load (a picture): the load returns first.
  watch();
  EXPECT_FALSE(LoadImage("zip::game.dat//b.txt"));
  EXPECT_EQ(runs, 2);

  // Met on a prefetch worker: told at the load on this thread that claims it. The load takes the
  // worker's failed read (the archive is back by then), so it is the worker that met the failure.
  restore();
  watch();
  {
    Prefetch ahead;
    std::filesystem::remove(archive);
    ahead.bytes("zip::game.dat//b.txt");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!test::ArchiveFailurePending() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_TRUE(test::ArchiveFailurePending()) << "the worker never read the member";
    EXPECT_EQ(runs, 2);
    restore();
    EXPECT_FALSE(LoadBytes("zip::game.dat//b.txt", out));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
  }

  // A directory that reads but states a member's packed bytes past the file's end is the archive
  // damaged, not a member missing.
  restore();
  watch();
  {
    std::vector<uint8_t> b = FileBytes(archive);
    for (size_t at : Records(b, 0x02014b50u)) Put32(b, at + 20, static_cast<uint32_t>(b.size() + 1));
    WriteBytes(archive, b);
  }
  EXPECT_FALSE(LoadBytes("zip::game.dat//a.txt", out));
  EXPECT_EQ(runs, 4);

  // No longer watched.
  WatchArchive("game.dat", nullptr);
  restore();
  std::filesystem::resize_file(archive, zip.size() / 2);
  EXPECT_FALSE(LoadBytes("zip::game.dat//a.txt", out));
  EXPECT_EQ(runs, 4);
  test::SetAppDir("");
  harness::RemoveTree(dir);
}

}  // namespace
