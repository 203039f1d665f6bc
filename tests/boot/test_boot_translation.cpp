// The message table: reading "lang.def" (well-formed, short and broken tables), the bounds-checked
// accessor, the supported-code test and the language choice.
#include "shell/translation.h"
#include "test_boot_support.h"

using namespace boottest;
using platform::test::SetEnv;

namespace {

class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::ClearNotifyLog();
    Translation::resetState();
    dir_ = session_.root();
  }
  void TearDown() override { Translation::resetState(); }
  // Writes a table and reads its header; returns its URL.
  std::string Init(const std::string& bytes) {
    const std::string file = (dir_ / "lang.def").string();
    WriteText(file, bytes);
    Translation::init(file);
    return file;
  }
  harness::Session session_;
  fs::path dir_;
};

const std::string kTable =
    "<supported_languages>en,pt\n"
    "<number_of_messages>4\n"
    "<en>\n"
    "000 Hello\n"
    "001 \n"
    "002  two blanks kept \n"
    "003 Last\n"
    "<pt>\r\n"
    "000 Ol\xe1\r\n"
    "001 Um\r\n"
    "002 Dois\r\n"
    "003 Fim\r\n";

TEST_F(TranslationTest, ReadsHeaderAndLanguageSections) {
  Init(kTable);
  EXPECT_EQ(Translation::st.numLang, 2);
  EXPECT_EQ(Translation::st.numMsg, 4);
  ASSERT_EQ(Translation::st.languages.size(), 2u);
  EXPECT_EQ(Translation::st.languages[1], "pt");
  EXPECT_EQ(sMsg.size(), 4);
  EXPECT_EQ(sMsg[0], "");   // empty until a language is loaded

  Translation::loadLanguage("EN");
  EXPECT_EQ(sMsg[0], "Hello");
  EXPECT_EQ(sMsg[1], "");
  EXPECT_EQ(sMsg[2], " two blanks kept ");
  // CR LF lines read like LF lines; Latin-1 bytes pass unchanged.
  Translation::loadLanguage("pt");
  EXPECT_EQ(sMsg[0], "Ol\xe1");
  EXPECT_EQ(sMsg[3], "Fim");
  EXPECT_TRUE(platform::test::NotifyLog().empty());
}

TEST_F(TranslationTest, AccessorGivesEmptyTextOutsideTheTable) {
  // Indices the screens read (0, 45, 47, 106, 343, 388, the language tail with numMsg 0) never fault.
  for (int entries : {0, 50, 400}) {
    sMsg.reset(entries);
    for (int64_t i : {int64_t{-3}, int64_t{0}, int64_t{45}, int64_t{47}, int64_t{106}, int64_t{343},
                      int64_t{388}, int64_t{0 - 2 - 2}, int64_t{1} << 40}) {
      EXPECT_EQ(sMsg[i], "") << entries << " entries, index " << i;
      EXPECT_EQ(Msg(i), "");
    }
  }
  sMsg.reset(3);
  sMsg.set(2, "x");
  sMsg.set(3, "ignored");
  EXPECT_EQ(sMsg[2], "x");
  EXPECT_EQ(sMsg.size(), 3);
}

TEST_F(TranslationTest, ShortAndOddTables) {
  // A section cut short by the end of the file: the missing entries become empty, also when the
  // previous language had texts there.
  Init("<supported_languages>en,pt\n<number_of_messages>3\n<en>\n000 a\n001 b\n002 c\n<pt>\n000 x\n");
  Translation::loadLanguage("en");
  Translation::loadLanguage("pt");
  EXPECT_EQ(sMsg[0], "x");
  EXPECT_EQ(sMsg[1], "");
  EXPECT_EQ(sMsg[2], "");

  // Fewer lines than the count before the next section: the reader reads on into it.
  Init("<supported_languages>en,pt\n<number_of_messages>3\n<en>\n000 a\n<pt>\n000 x\n");
  Translation::loadLanguage("en");
  EXPECT_EQ(sMsg[1], "");   // "<pt>" minus its first four characters
  EXPECT_EQ(sMsg[2], "x");

  // Two sections with the same line: the first one wins. A line of exactly 4 characters is empty.
  Init("<supported_languages>en\n<number_of_messages>1\n<en>\n000 \n<en>\n000 second\n");
  Translation::loadLanguage("en");
  EXPECT_EQ(sMsg[0], "");

  // A supported code without a section: no notice, entries unchanged.
  Init("<supported_languages>en,de\n<number_of_messages>2\n<en>\n000 a\n001 b\n");
  Translation::loadLanguage("de");
  EXPECT_EQ(sMsg[0], "");
  EXPECT_TRUE(platform::test::NotifyLog().empty());
}

TEST_F(TranslationTest, CountLine) {
  struct Case { const char* line; int32_t count; };
  const Case cases[] = {
      {"<number_of_messages>393", 393},  {"<number_of_messages> 12 words", 12},
      {"<number_of_messages>$10", 16},   {"<number_of_messages>%101", 5},
      {"<number_of_messages>", 0},       {"<number_of_messages>abc", 0},
      {"<number_of_messages>-4", -4},
  };
  for (const Case& c : cases) {
    Translation::resetState();
    Init(std::string("<supported_languages>en\n") + c.line + "\n");
    EXPECT_EQ(Translation::st.numMsg, c.count) << c.line;
    EXPECT_EQ(sMsg.size(), c.count > 0 ? c.count : 0) << c.line;
  }
  EXPECT_TRUE(platform::test::NotifyLog().empty());
}

TEST_F(TranslationTest, BrokenHeadersGiveTheNoticeAndAnEmptyTable) {
  // No tag on line 1: the notice, no list, no file.
  Init("supported: en,pt\n<number_of_messages>4\n");
  EXPECT_EQ(NotifyTexts(), std::vector<std::string>{"Invalid translation file!"});
  EXPECT_EQ(Translation::st.numMsg, 0);
  EXPECT_EQ(Translation::st.supLang, "");
  EXPECT_EQ(Translation::st.sFile, "");
  EXPECT_TRUE(sMsg.empty());

  // No tag on line 2: the list stays, the table does not.
  platform::test::ClearNotifyLog();
  Translation::resetState();
  Init("<supported_languages>en,pt\n4\n");
  EXPECT_EQ(NotifyTexts(), std::vector<std::string>{"Invalid translation file!"});
  EXPECT_EQ(Translation::st.numLang, 2);
  EXPECT_EQ(Translation::st.sFile, "");
  // Loading afterwards has no file to read: nothing changes, no further notice.
  Translation::loadLanguage("en");
  EXPECT_EQ(platform::test::NotifyLog().size(), 1u);

  // A count too large to be a table is a broken line 2, not a huge allocation.
  platform::test::ClearNotifyLog();
  Translation::resetState();
  Init("<supported_languages>en\n<number_of_messages>2000000000\n");
  EXPECT_EQ(NotifyTexts(), std::vector<std::string>{"Invalid translation file!"});
  EXPECT_EQ(Translation::st.numMsg, 0);
  EXPECT_TRUE(sMsg.empty());

  // A table that cannot be opened counts as a broken line 1.
  platform::test::ClearNotifyLog();
  Translation::resetState();
  Translation::init((dir_ / "missing.def").string());
  EXPECT_EQ(NotifyTexts(), std::vector<std::string>{"Invalid translation file!"});
  EXPECT_EQ(Translation::st.sFile, "");
}

TEST_F(TranslationTest, UnsupportedCodeGivesItsNotice) {
  Init(kTable);
  Translation::loadLanguage("en");
  Translation::loadLanguage("DE");
  EXPECT_EQ(NotifyTexts(), std::vector<std::string>{"Unsupported 'de' language!"});
  EXPECT_EQ(Translation::st.numMsg, 0);
  EXPECT_EQ(sMsg[0], "Hello");   // the entries stay
}

TEST_F(TranslationTest, SupportedCodesMatchWholeEntries) {
  Init("<supported_languages>en,pt\n<number_of_messages>1\n");
  struct Case { const char* code; int32_t supported; };
  for (const Case& c : {Case{"pt", 1}, Case{"PT", 1}, Case{"en", 1}, Case{"e", 0}, Case{"n,p", 0},
                        Case{"", 0}, Case{"ptx", 0}})
    EXPECT_EQ(Translation::isSupported(c.code), c.supported) << c.code;

  // A list in capitals supports nothing, as its section lines would not match either.
  Init("<supported_languages>EN\n<number_of_messages>1\n");
  EXPECT_EQ(Translation::isSupported("en"), 0);
  EXPECT_EQ(Translation::getLangIndex("en"), 0);

  // The tag alone gives one empty entry; a blank after a comma stays part of the entry.
  Init("<supported_languages>\n<number_of_messages>1\n");
  EXPECT_EQ(Translation::st.numLang, 1);
  Init("<supported_languages>en, pt,en\n<number_of_messages>1\n");
  EXPECT_EQ(Translation::st.numLang, 3);
  EXPECT_EQ(Translation::isSupported("pt"), 0);
  EXPECT_EQ(Translation::getLangIndex("EN"), 2);   // the later of two equal entries
  EXPECT_EQ(Translation::getLangIndex("de"), -1);
}

TEST_F(TranslationTest, ChoiceOfCode) {
  Init("<supported_languages>en,pt,sp,de\n<number_of_messages>1\n");
  SetEnv("LANG", "de_DE.UTF-8");
  struct Case { int32_t setting; const char* osLang; const char* code; int32_t settingAfter; };
  const Case cases[] = {
      {-1, "de_DE.UTF-8", "de", -1},   // automatic: the OS language
      {-1, "ja_JP.UTF-8", "en", -1},   // the OS language is not listed
      {1, "de_DE.UTF-8", "pt", 1},     // a position in the list
      {4, "de_DE.UTF-8", "de", -1},    // out of range: automatic, reset
      {-2, "ja_JP.UTF-8", "en", -1},
  };
  for (const Case& c : cases) {
    SetEnv("LANG", c.osLang);
    int32_t setting = c.setting;
    EXPECT_EQ(Translation::chooseCode(setting), c.code) << c.setting << " " << c.osLang;
    EXPECT_EQ(setting, c.settingAfter);
  }
  // A listed code in capitals is not supported: English, the setting kept.
  Init("<supported_languages>en,PT\n<number_of_messages>1\n");
  int32_t setting = 1;
  EXPECT_EQ(Translation::chooseCode(setting), "en");
  EXPECT_EQ(setting, 1);
}

TEST_F(TranslationTest, FreeEmptiesOnlyTheTable) {
  Init(kTable);
  Translation::loadLanguage("en");
  Translation::free();
  EXPECT_TRUE(sMsg.empty());
  EXPECT_EQ(sMsg[0], "");
  EXPECT_EQ(Translation::st.numMsg, 4);
  EXPECT_EQ(Translation::st.numLang, 2);
}

}  // namespace
