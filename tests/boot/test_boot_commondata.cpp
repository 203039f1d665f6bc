// The common-data module: the OS language, the user name, the settings folder and its creation.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/stream.h"
#include "shell/commondata/commondata.h"
#include "test_boot_support.h"

using namespace boottest;
using platform::test::SetEnv;
namespace cd = bv::commondata;

namespace {

class CommonDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::ClearEnv();
    cd::ResetNames();
  }
  void TearDown() override { cd::ResetNames(); }
  harness::Session session_;
};

TEST_F(CommonDataTest, OSLanguageFromTheEnvironment) {
  struct Case { const char* var; const char* value; const char* code; };
  const Case cases[] = {
      {"LANG", "de_DE.UTF-8", "de"},   {"LANG", "pt_BR.UTF-8", "pt"},   {"LANG", "es_ES.UTF-8", "sp"},
      {"LANG", "es_AR.UTF-8", "sp"},   {"LANGUAGE", "fr:en", "fr"},     {"LANG", "EN_US", "en"},
      {"LANG", "POSIX", "en"},         {"LANG", "C.UTF-8", "en"},       {"LC_ALL", "nl_NL@euro", "nl"},
      {"LC_MESSAGES", "ja_JP", "ja"},  {"LANG", "zh_CN.GB2312", "zh"},  {"LANG", "ar_EG", "ar"},
      {"LANG", "ru", "ru"},            {"LANG", "it_IT", "it"},         {"LANG", "sv_SE.UTF-8", "en"},
      {"LANG", "", "en"},
  };
  for (const Case& c : cases) {
    platform::test::ClearEnv();
    SetEnv(c.var, c.value);
    EXPECT_EQ(cd::GetOSLang(), c.code) << c.var << "=" << c.value;
  }
  // The first variable that is set wins; an empty one counts as unset.
  platform::test::ClearEnv();
  SetEnv("LANGUAGE", "");
  SetEnv("LC_ALL", "it_IT.UTF-8");
  SetEnv("LANG", "de_DE.UTF-8");
  EXPECT_EQ(cd::GetOSLang(), "it");
}

TEST_F(CommonDataTest, UserNameIsShortLatin1Text) {
  struct Case { std::string user; std::string name; };
  const Case cases[] = {
      {"", "Player"},
      {"alice", "alice"},
      {std::string(40, 'x'), std::string(20, 'x')},
      {"J\xc3\xbcrgen", "J\xfcrgen"},              // UTF-8 decoded to Latin-1
      {"M\xfcller", "M\xfcller"},                   // not UTF-8: one byte per character
      {"\xe5\xbc\xa0\xe4\xbc\x9f", "??"},           // outside Latin-1
      {"a\tb\x01" "c", "abc"},                       // control characters dropped
      {"\x01\x02", "Player"},
  };
  for (const Case& c : cases) {
    SetEnv("USER", c.user);
    EXPECT_EQ(cd::GetCurrentUser(), c.name);
  }
  cd::DefaultUser = "Jogador";
  SetEnv("USER", "");
  EXPECT_EQ(cd::GetCurrentUser(), "Jogador");
}

TEST_F(CommonDataTest, CommonFolderPath) {
  platform::test::SetUserSupportFolder("/home/u/.local/share");
  EXPECT_EQ(cd::GetCommonFolder(), "/home/u/.local/share/My Company/My Game/");
  cd::CompanyName = "Brevolt";
  cd::GameName = "Tessaroon";
  EXPECT_EQ(cd::GetCommonFolder(), "/home/u/.local/share/Brevolt/Tessaroon/");
}

TEST_F(CommonDataTest, MakeCommonFolderResults) {
  const fs::path dir = session_.root();
  const std::string fresh = (dir / "a" / "b" / "c").string() + "/";
  EXPECT_EQ(cd::MakeCommonFolder(fresh), 1);
  EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));
  EXPECT_EQ(cd::MakeCommonFolder(fresh), 2);
  // No probe file is left behind.
  EXPECT_TRUE(fs::is_empty(dir / "a" / "b" / "c"));

  WriteText(dir / "file", "x");
  EXPECT_EQ(cd::MakeCommonFolder((dir / "file" / "sub").string() + "/"), 0);   // a level is a file
  EXPECT_EQ(cd::MakeCommonFolder(""), 0);                                     // no folder named
  // A folder that exists but takes no files (even for root) is not usable.
  EXPECT_EQ(cd::MakeCommonFolder("/proc/"), 0);
  EXPECT_EQ(cd::MakeCommonFolder("/proc/tessaroon-test/"), 0);
}

// The folder check creates a file of its own under a fresh name and removes only that file: what
// stands at the name an earlier version probed with (a link to a file outside, a link to a name not
// there, a hard link, a folder, a named pipe, a file) is left as it is, no file outside is written
// or made, and the folder serves.
TEST_F(CommonDataTest, WhatStandsAtTheProbesNameIsLeftAloneAndTheFolderServes) {
  const fs::path outside = session_.root() + "/outside", absent = session_.root() + "/absent";
  struct Case { const char* what; std::function<void(const fs::path&)> plant; };
  const Case cases[] = {
      {"a symbolic link to a file outside", [&](const fs::path& at) { fs::create_symlink(outside, at); }},
      {"a symbolic link to a name not there", [&](const fs::path& at) { fs::create_symlink(absent, at); }},
      {"a hard link to a file outside", [&](const fs::path& at) { fs::create_hard_link(outside, at); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"a named pipe", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
      {"a file", [](const fs::path& at) { WriteText(at, "someone's"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = session_.root() + "/settings";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::remove(absent);
    WriteText(outside, "kept");
    const fs::path at = folder / ".tessaroon-write-probe";
    c.plant(at);
    const auto kind = fs::symlink_status(at).type();
    EXPECT_EQ(cd::MakeCommonFolder(folder.string() + "/"), 2);
    EXPECT_EQ(ReadText(outside), "kept");
    EXPECT_FALSE(fs::exists(fs::symlink_status(absent)));
    EXPECT_EQ(fs::symlink_status(at).type(), kind);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{".tessaroon-write-probe"});
  }
  // A fresh folder made now serves as well, and holds nothing afterwards.
  EXPECT_EQ(cd::MakeCommonFolder(session_.root() + "/made/now/"), 1);
  EXPECT_TRUE(fs::is_empty(session_.root() + "/made/now"));
}

}  // namespace
