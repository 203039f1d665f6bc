// Plain-file streams, the line and number readers, write-failure injection, and folders.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "platform/files.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "tests/harness/harness.h"

using namespace platform;

namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = harness::MakeTempDir("tsr-files");
    test::SetAppDir(dir_);
  }
  void TearDown() override {
    test::FailWritesAfter(-1);
    test::SetAppDir("");
    harness::RemoveTree(dir_);
  }
  void put(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string get(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string dir_;
};

TEST_F(Files, ReadLineEndsAndDrops) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},                             // an LF at the very end adds no line
      {"a\nlast", {"a", "last"}},                         // a last line without LF is read
      {std::string("x\0y\n", 4), {"x", "y"}},             // NUL ends a line
      {"c\r\nd\re\r\n", {"c", "de"}},                     // CR dropped anywhere, never ends a line
      {"\n\n", {"", ""}},
      {"\xEF\xBB\xBFhi\xE9\n", {"\xEF\xBB\xBFhi\xE9"}},   // bytes stay characters
      {"", {}},
  };
  for (auto& c : cases) {
    put("t.txt", c.bytes);
    StreamRef s = ReadStream("t.txt");
    ASSERT_TRUE(s);
    std::vector<std::string> got;
    while (!Eof(s)) got.push_back(ReadLine(s));
    EXPECT_EQ(got, c.lines) << c.bytes;
    EXPECT_EQ(ReadLine(s), "");  // at the end, never an error
    EXPECT_FALSE(s->failed);
  }
}

TEST_F(Files, WritersAndModes) {
  StreamRef w = WriteStream("out.txt");
  ASSERT_TRUE(w);
  WriteLine(w, "ab\xE9");
  WriteFixedText(w, "NAME");
  WriteOneByte(w, 0x1FF);
  WriteInt(w, 0x01020304);
  CloseStream(w);
  EXPECT_FALSE(w->failed);
  EXPECT_EQ(get("out.txt"), std::string("ab\xE9\r\nNAME\xFF\x04\x03\x02\x01", 14));

  EXPECT_FALSE(ReadStream("missing.txt"));             // reading needs the file
  EXPECT_FALSE(OpenStream("missing.txt", true, true));  // so does update
  StreamRef u = OpenStream("out.txt", true, true);      // update keeps the content
  ASSERT_TRUE(u);
  EXPECT_EQ(ReadFixedText(u, 2), "ab");
  WriteFixedText(u, "Z");
  CloseStream(u);
  EXPECT_EQ(get("out.txt").substr(0, 4), "abZ\r");
  CloseStream(WriteStream("out.txt"));  // writing only empties it
  EXPECT_EQ(get("out.txt"), "");
  EXPECT_FALSE(ReadStream("."));        // a folder is no file
}

// Fixed-size reads past the end return what is there, mark the stream failed and end it.
TEST_F(Files, ShortFixedReads) {
  put("n.bin", std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00", 10));
  StreamRef s = ReadStream("n.bin");
  EXPECT_EQ(ReadInt(s), 1);
  EXPECT_EQ(ReadInt(s), 2);
  EXPECT_FALSE(s->failed);
  EXPECT_EQ(ReadInt(s), 0);  // a trailing partial integer is no value
  EXPECT_TRUE(s->failed);
  EXPECT_TRUE(Eof(s));
  EXPECT_EQ(ReadOneByte(s), 0);

  put("name.bin", "Anna");
  StreamRef t = ReadStream("name.bin");
  EXPECT_EQ(ReadFixedText(t, 20), "Anna");
  EXPECT_TRUE(t->failed);
  EXPECT_TRUE(LoadByteArray(t).empty());
}

TEST_F(Files, InjectedWriteFailureMarksTheStream) {
  test::FailWritesAfter(10);
  StreamRef w = WriteStream("save.dat");
  ASSERT_TRUE(w);
  for (int i = 0; i < 5; ++i) WriteInt(w, i);
  CloseStream(w);
  EXPECT_TRUE(w->failed);
  EXPECT_EQ(get("save.dat").size(), 10u);
  test::FailWritesAfter(-1);
  StreamRef ok = WriteStream("save.dat");
  for (int i = 0; i < 5; ++i) WriteInt(ok, i);
  CloseStream(ok);
  EXPECT_FALSE(ok->failed);
  EXPECT_EQ(get("save.dat").size(), 20u);
}

TEST_F(Files, CreateDirCases) {
  EXPECT_TRUE(CreateDir("", true));                 // the working folder
  EXPECT_FALSE(CreateDir("a/b/c"));                 // parents missing, not recursive
  EXPECT_TRUE(CreateDir("a/b/c", true));
  EXPECT_EQ(FileType("a/b/c"), 2);
  EXPECT_TRUE(CreateDir("a/b/c", true));            // every level exists
  EXPECT_TRUE(CreateDir("a\\b\\d/", false));        // "\" is "/" in plain paths
  EXPECT_EQ(FileType("a/b/d"), 2);
  put("a/file", "x");
  EXPECT_FALSE(CreateDir("a/file", true));          // the last level is a file
  EXPECT_FALSE(CreateDir("a/file/sub", true));      // a middle level is a file
  EXPECT_TRUE(CreateDir(dir_ + "/abs/x", true));
  EXPECT_EQ(FileType(dir_ + "/abs/x"), 2);
  EXPECT_EQ(FileType("a/file"), 1);
  EXPECT_EQ(FileType("nothing"), 0);
  EXPECT_TRUE(FileExists("a"));
}

TEST_F(Files, ListRenameDelete) {
  put("one.lay", "1");
  put("two.lay", "2");
  intptr_t d = ReadDir(".");
  ASSERT_NE(d, 0);
  std::set<std::string> names;
  for (std::string n = NextFile(d); !n.empty(); n = NextFile(d)) names.insert(n);
  CloseFolderListing(d);
  EXPECT_EQ(names, (std::set<std::string>{"one.lay", "two.lay"}));
  EXPECT_EQ(ReadDir("nothing"), 0);
  EXPECT_EQ(ReadDir("one.lay"), 0);
  EXPECT_EQ(ReadDir(""), 0);

  EXPECT_TRUE(RenameFile("one.lay", "two.lay"));  // replaces the target
  EXPECT_EQ(get("two.lay"), "1");
  EXPECT_EQ(FileType("one.lay"), 0);
  EXPECT_FALSE(RenameFile("one.lay", "three.lay"));
  EXPECT_TRUE(DeleteFile("two.lay"));
  EXPECT_FALSE(DeleteFile("two.lay"));
  EXPECT_EQ(ResolvePath("x\\y.txt"), dir_ + "/x/y.txt");
  EXPECT_EQ(ResolvePath("/abs/p"), "/abs/p");
}

// A stream that did not open is null: every reader and writer takes it and does nothing.
TEST(NullStream, EveryCallIsHarmless) {
  StreamRef s;
  EXPECT_TRUE(Eof(s));
  EXPECT_EQ(ReadLine(s), "");
  EXPECT_EQ(ReadInt(s), 0);
  EXPECT_EQ(ReadOneByte(s), 0);
  EXPECT_EQ(ReadFixedText(s, 20), "");
  EXPECT_TRUE(LoadByteArray(s).empty());
  WriteLine(s, "x");
  WriteInt(s, 1);
  WriteOneByte(s, 1);
  WriteFixedText(s, "x");
  CloseStream(s);
  CloseFile(s);
  std::vector<uint8_t> out{1};
  EXPECT_FALSE(LoadBytes("zip::nowhere.dat//x", out));
  EXPECT_TRUE(out.empty());
}

TEST(Folders, AppDirFromExecutablePath) {
  struct Case {
    const char* exe;
    const char* dir;
  } cases[] = {
      {"/opt/games/Tessaroon.app/Contents/Tessaroon", "/opt/games"},
      {"/opt/games/Tessaroon.app/Contents/MacOS/Tessaroon", "/opt/games"},
      {"/a/X.app/Contents/b/Y.app/Contents/c", "/a/X.app/Contents/b"},   // its own bundle counts
      {"/home/anna/bin/tessaroon", "/home/anna/bin"},    // outside a bundle: its own folder
      {"/home/anna/My.app/tessaroon", "/home/anna/My.app"},
      // installed below a folder that looks like a bundle: an install all the same
      {"/opt/Games.app/Contents/x/bin/tessaroon", "/opt/Games.app/Contents/x/bin"},
      {"/opt/Games.app/Contents/bin/tessaroon", "/opt/Games.app/Contents/bin"},
      {"/opt/.app/Contents/tessaroon", "/opt/.app/Contents"},
      {"/tessaroon", "/"},
  };
  for (auto& c : cases) EXPECT_EQ(AppDirFromExecutable(c.exe), c.dir) << c.exe;
}

// An installed program finds its data beside its prefix, never from the working folder; a program in
// its bundle keeps reading the bundle's archive.
TEST(Folders, InstalledDataFolderFromExecutablePath) {
  struct Case {
    const char* exe;
    const char* relative;
    const char* dir;
  } cases[] = {
      {"/usr/games/tessaroon", "../share/tessaroon", "/usr/share/tessaroon"},
      {"/opt/t/bin/tessaroon", "../share/tessaroon", "/opt/t/share/tessaroon"},
      {"/opt/t/bin/tessaroon", "../share/tessaroon/", "/opt/t/share/tessaroon"},
      {"/bin/tessaroon", "../share/tessaroon", "/share/tessaroon"},
      {"/opt/Tessaroon.app/Contents/Tessaroon", "../share/tessaroon", ""},
      {"/opt/Tessaroon.app/Contents/MacOS/Tessaroon", "../share/tessaroon", ""},
      {"/opt/Games.app/Contents/x/bin/tessaroon", "../share/tessaroon", "/opt/Games.app/Contents/x/share/tessaroon"},
      {"/opt/t/bin/tessaroon", "", ""},
      {"tessaroon", "../share/tessaroon", ""},
  };
  for (auto& c : cases) EXPECT_EQ(InstalledDataFolderFor(c.exe, c.relative), c.dir) << c.exe;
}

TEST(Folders, UserSupportFolderFromEnvironment) {
  std::string longHome = "/" + std::string(1010, 'h');
  struct Case {
    std::string xdg, home, folder;
  } cases[] = {
      {"/data/xdg", "/home/anna", "/data/xdg"},
      {"/data/xdg/", "/home/anna", "/data/xdg"},
      {"relative/xdg", "/home/anna", "/home/anna/.local/share"},
      {"", "/home/anna/", "/home/anna/.local/share"},
      {"", "/home/j\xC3\xBCrgen", "/home/j\xC3\xBCrgen/.local/share"},  // bytes pass unchanged
      {"", "", ""},
      {"", "relative", ""},
      {"", longHome, ""},                                                // over 1023 bytes
  };
  for (auto& c : cases) EXPECT_EQ(UserSupportFolderFor(c.xdg, c.home), c.folder) << c.xdg << "|" << c.home;
  test::SetUserSupportFolder("/sandbox/user");
  EXPECT_EQ(UserSupportFolder(), "/sandbox/user");
  test::SetUserSupportFolder("");
}

// With HOME unset (env -i, some services) the home is the one the user database names.
TEST(Folders, HomeFromTheUserDatabaseWhenHomeIsUnset) {
  struct Case { std::string home, database, folder, dataFolder; } cases[] = {
      {"/home/anna", "/home/db", "/home/anna", "/home/anna/.local/share"},
      {"", "/home/db", "/home/db", "/home/db/.local/share"},
      {"", "", "", ""},
  };
  test::SetEnv("XDG_DATA_HOME", "");
  for (const Case& c : cases) {
    test::SetEnv("HOME", c.home);
    test::SetUserDatabaseHome(c.database);
    EXPECT_EQ(HomeFolder(), c.folder) << c.home << "|" << c.database;
    EXPECT_EQ(UserSupportFolder(), c.dataFolder) << c.home << "|" << c.database;
  }
  test::UseTheUserDatabase();
  test::ClearEnv();
}

}  // namespace
