// The archive as a whole: it opens with the game's password through the zip stream layer and not
// without it, every member is encrypted and lies where the game looks, the fonts cover Latin-1 and
// the embedded seag font is the same file as the archive copy.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <minizip/unzip.h>

#include <set>

#include "embedded_fonts.h"
#include "tests/data/data_archive_fixture.h"

namespace {

using namespace datatest;

class ArchiveCore : public ArchiveTest {};

// On-disk path of the same archive, so that unzOpen can walk its directory without the zip stream
// layer.
std::string ArchiveFile() { return std::string(TEST_BUILD_DIR) + "/" + kArchive; }

// A build with an empty password stores every member in plain (development builds).
bool BuildEncrypts() {
#ifdef TESSAROON_TEST_ARCHIVE_PASSWORD
  return std::string(TESSAROON_TEST_ARCHIVE_PASSWORD) != "";
#else
  return true;
#endif
}

TEST_F(ArchiveCore, OpensWithThePasswordOnly) {
  // An empty password is the first of the wrong ones tried below, so here it would read the member
  // correctly and the test would fail.
  if (!BuildEncrypts()) GTEST_SKIP() << "this build's archive password is empty";
  // Nothing in this test sets a password before this read, so it depends on the fixture's set-up.
  std::vector<uint8_t> good;
  ASSERT_TRUE(platform::LoadBytes(kDataPath + "data/layouts/level_list.txt", good));
  ASSERT_GT(good.size(), 100u);
  EXPECT_EQ(std::string(good.begin(), good.begin() + 5), "0001-");

  for (const std::string wrong : {"", "wrong password"}) {
    platform::SetZipStreamPassword(kArchive, wrong);
    std::vector<uint8_t> bytes;
    bool read = platform::LoadBytes(kDataPath + "data/layouts/level_list.txt", bytes);
    // A failed read is not required: zip's classic encryption has only a short password check, so
    // a wrong password can slip past it and yield garbage.
    EXPECT_TRUE(!read || bytes != good) << "readable with password '" << wrong << "'";
  }
#ifdef TESSAROON_TEST_ARCHIVE_PASSWORD
  // Without this the last wrong password would stay in force for the read below.
  platform::SetZipStreamPassword(kArchive, TESSAROON_TEST_ARCHIVE_PASSWORD);
#endif
  std::vector<uint8_t> again;
  ASSERT_TRUE(platform::LoadBytes(kDataPath + "data/layouts/level_list.txt", again));
  EXPECT_EQ(again, good);
}

TEST_F(ArchiveCore, EveryMemberEncryptedAndInAKnownFolder) {
  unzFile z = unzOpen(ArchiveFile().c_str());
  ASSERT_NE(z, nullptr);
  const std::set<std::string> folders = {"gui", "bgs", "tiles", "fx", "misc", "sounds", "music", "fonts", "layouts"};
  int members = 0;
  // Any code other than UNZ_OK ends the walk, an error included; the minimum count after the loop
  // catches a walk that stops early.
  for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    unz_file_info info;
    char name[512];
    ASSERT_EQ(unzGetCurrentFileInfo(z, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
    std::string n = name;
    ++members;
    // Bit 0 of the flags marks an encrypted member. Comparing for equality also rejects encrypted
    // members in a build with an empty password.
    EXPECT_EQ((info.flag & 1) != 0, BuildEncrypts()) << n << ": encryption does not follow the build's password";
    EXPECT_EQ(n.find('\\'), std::string::npos) << n;
    if (n == "lang.def") continue;
    ASSERT_EQ(n.rfind("data/", 0), 0u) << n;
    // For "data/gui/a.png" the next slash is at 8, so 3 characters from 5 give "gui". With no
    // second slash the rest of the name is taken, which matches no folder.
    std::string folder = n.substr(5, n.find('/', 5) - 5);
    EXPECT_TRUE(folders.count(folder)) << n << " lies outside the nine data folders";
    EXPECT_NE(n.back(), '/') << "directory entry " << n;
  }
  unzClose(z);
  EXPECT_GE(members, 238);
}

// Every printable Latin-1 character has a glyph.
void ExpectLatin1(const std::vector<uint8_t>& font, const std::string& what) {
  ASSERT_FALSE(font.empty()) << what;
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  // FreeType reads from the caller's bytes without copying them, so the vector must outlive the
  // face.
  ASSERT_EQ(FT_New_Memory_Face(lib, font.data(), static_cast<FT_Long>(font.size()), 0, &face), 0) << what;
  for (unsigned c = 0x20; c <= 0xFF; ++c) {
    // Skips DEL, the C1 controls and the soft hyphen, which need no visible glyph.
    if ((c >= 0x7F && c < 0xA0) || c == 0xAD) continue;
    // Index 0 is the font's missing-glyph entry.
    EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << what << " lacks U+" << std::hex << c;
  }
  // The face goes first, as closing the library would destroy it too.
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

TEST_F(ArchiveCore, FontsCoverLatin1AndSeagIsEmbeddedAsIs) {
  auto seag = Archive().member("data/fonts/seag.ttf");
  auto serious = Archive().member("data/fonts/serious.ttf");
  std::vector<uint8_t> seagEmbedded(tessaroon_font_seag, tessaroon_font_seag + tessaroon_font_seag_size);
  std::vector<uint8_t> wonton(tessaroon_font_wonton, tessaroon_font_wonton + tessaroon_font_wonton_size);
  EXPECT_EQ(seag, seagEmbedded);
  EXPECT_NE(seag, serious);
  ExpectLatin1(seag, "seag.ttf");
  ExpectLatin1(serious, "serious.ttf");
  ExpectLatin1(wonton, "embedded wonton.ttf");
}

}  // namespace
