// The message table "lang.def": the shipped English and Portuguese table read as the game reads it,
// the archive copy loaded through the game's own reader, and the compiler's refusal of broken
// sources.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/translation.h"
#include "tests/data/test_lang_archive.h"
#include "tools/mkdata/lang_table.h"

namespace lt = mkdata::lang;

namespace {

const std::string kTableUrl = "littleendian::" + wordstest::kDataPath + "lang.def";

std::string ShippedTable() { return lt::BuildLangDefFromSources(TEST_SOURCE_DIR); }

// Lines as the game's reader takes them: a line ends at LF, NUL or the end; every CR is dropped.
std::vector<std::string> ReaderLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < bytes.size()) {
    std::string line;
    while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\0') {
      if (bytes[i] != '\r') line += bytes[i];
      ++i;
    }
    ++i;
    lines.push_back(line);
  }
  return lines;
}

struct ReadTable {
  std::vector<std::string> languages;
  int count = 0;
  std::map<std::string, std::vector<std::string>> sections;
};

// The table as the game reads it: list after the first 21 characters split at ",", count after
// the first 20, then per code the first line equal to "<code>" and the next `count` lines with
// their 4-character prefix dropped (lines past the end read as empty).
ReadTable ReadLikeTheGame(const std::string& bytes) {
  ReadTable t;
  auto lines = ReaderLines(bytes);
  if (lines.size() < 2) return t;
  std::string list = lines[0].size() > 21 ? lines[0].substr(21) : "";
  size_t from = 0;
  for (size_t comma; (comma = list.find(',', from)) != std::string::npos; from = comma + 1)
    t.languages.push_back(list.substr(from, comma - from));
  t.languages.push_back(list.substr(from));
  t.count = lines[1].size() > 20 ? std::atoi(lines[1].c_str() + 20) : 0;
  for (const auto& code : t.languages) {
    size_t at = 0;
    while (at < lines.size() && lines[at] != "<" + code + ">") ++at;
    std::vector<std::string> msgs;
    for (int k = 0; k < t.count; ++k) {
      size_t li = at + 1 + k;
      const std::string line = li < lines.size() ? lines[li] : "";
      msgs.push_back(line.size() > 4 ? line.substr(4) : "");
    }
    t.sections[code] = msgs;
  }
  return t;
}

TEST(LangTable, ShippedTableKeepsTheWriterRules) {
  const std::string bytes = ShippedTable();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\n');
  for (unsigned char c : bytes) {
    bool ok = c == '\n' || (c >= 0x20 && c <= 0x7E) || c >= 0xA0;
    ASSERT_TRUE(ok) << "byte " << int(c) << " is outside the allowed set";
  }
  auto lines = ReaderLines(bytes);
  ASSERT_EQ(lines.size(), 2u + 2u * 425u);
  EXPECT_EQ(lines[0], "<supported_languages>en,pt");
  EXPECT_EQ(lines[1], "<number_of_messages>424");
  // Each section line is followed by exactly N lines whose prefix is the index and a blank.
  size_t at = 2;
  for (const std::string code : {"en", "pt"}) {
    ASSERT_EQ(lines[at], "<" + code + ">");
    for (int i = 0; i < 424; ++i) {
      const std::string& line = lines[at + 1 + i];
      ASSERT_GE(line.size(), 4u);
      EXPECT_EQ(line.substr(0, 4), lt::Index3(i) + " ") << code << " line " << i;
    }
    at += 425;
  }
}

TEST(LangTable, EveryUsedMessageIsWrittenInBothLanguages) {
  ReadTable t = ReadLikeTheGame(ShippedTable());
  ASSERT_EQ(t.languages, (std::vector<std::string>{"en", "pt"}));
  ASSERT_EQ(t.count, 424);
  for (const auto& [code, msgs] : t.sections) {
    ASSERT_EQ(msgs.size(), 424u);
    for (int i = 0; i < lt::kFixedCount; ++i) {
      const std::string& m = msgs[i];
      if (lt::IsUnused(i)) {
        EXPECT_EQ(m, "") << code << " " << i;
        continue;
      }
      ASSERT_FALSE(m.empty()) << code << " message " << i << " is empty";
      EXPECT_NE(m.front(), ' ') << code << " " << i;
      EXPECT_NE(m.back(), ' ') << code << " " << i;
      if (!lt::AllowsBreak(i)) {
        EXPECT_EQ(m.find('|'), std::string::npos) << code << " " << i;
      }
      // A forced break is written "end. |Next": a blank before it and none after.
      for (size_t p = m.find('|'); p != std::string::npos; p = m.find('|', p + 1)) {
        EXPECT_TRUE(p > 0 && m[p - 1] == ' ' && p + 1 < m.size() && m[p + 1] != ' ') << code << " " << i;
      }
    }
    // The language line closes the section: label, automatic, then each language's own name.
    EXPECT_FALSE(msgs[420].empty());
    EXPECT_FALSE(msgs[421].empty());
    EXPECT_EQ(msgs[422], "English");
    EXPECT_EQ(msgs[423], "Portugu\xEAs");
  }
  // The Portuguese section is a translation, not a copy, and uses Latin-1 accents.
  EXPECT_NE(t.sections["en"][420], t.sections["pt"][420]);
  EXPECT_EQ(t.sections["pt"][421], "Autom\xE1tico");
  // The opening line must hold a word ending in "." or "," (the map sign pops in there).
  for (const auto& [code, msgs] : t.sections)
    EXPECT_TRUE(msgs[107].find(". ") != std::string::npos || msgs[107].find(", ") != std::string::npos) << code;
}

TEST(LangTable, ArchiveCopyLoadsThroughTheGameReader) {
  wordstest::BuiltArchive archive;
  if (!archive.ready()) GTEST_SKIP() << archive.why();
  auto member = archive.member("lang.def");
  ASSERT_EQ(std::string(member.begin(), member.end()), ShippedTable()) << "game.dat is older than data/lang";

  Translation::resetState();
  Translation::init(kTableUrl);
  EXPECT_EQ(Translation::st.numMsg, 424);
  EXPECT_EQ(Translation::st.numLang, 2);
  Translation::loadLanguage("pt");
  EXPECT_EQ(sMsg.size(), 424);
  EXPECT_EQ(Msg(423), "Portugu\xEAs");
  EXPECT_EQ(Msg(13), "");
  ReadTable t = ReadLikeTheGame(ShippedTable());
  for (int i = 0; i < 424; ++i) EXPECT_EQ(Msg(i), t.sections["pt"][i]) << i;
  Translation::loadLanguage("en");
  for (int i = 0; i < 424; ++i) EXPECT_EQ(Msg(i), t.sections["en"][i]) << i;
  Translation::resetState();
}

// A complete, valid source: every index, empty where unused.
std::string ValidSource() {
  std::string s = "# test\n";
  for (int i = 0; i < lt::kFixedCount; ++i)
    s += lt::Index3(i) + (lt::IsUnused(i) ? std::string() : " Text " + std::to_string(i)) + "\n";
  return s + "@label Language\n@auto Automatic\n@name English\n";
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  size_t p = s.find(from);
  EXPECT_NE(p, std::string::npos) << from;
  return p == std::string::npos ? s : s.replace(p, from.size(), to);
}

TEST(LangSource, FaultsFailWithFileAndIndex) {
  struct Case {
    const char* what;
    std::string source;
    std::string message;  // expected part of the error
  };
  const std::string ok = ValidSource();
  const std::vector<Case> cases = {
      {"missing index", Replace(ok, "045 Text 45\n", ""), "src.txt: message 045 is missing"},
      {"duplicate index", ok + "007 Again\n", "message 007 appears twice"},
      {"index past the fixed range", ok + "420 Extra\n", "message 420 is out of range"},
      {"character outside Latin-1", Replace(ok, "Text 20\n", "Wait\xE2\x80\xA6\n"), "U+2026 is not Latin-1"},
      {"euro sign", Replace(ok, "Text 20\n", "5 \xE2\x82\xAC\n"), "U+20AC"},
      {"malformed UTF-8", Replace(ok, "Text 20\n", "caf\xE9\n"), "invalid UTF-8"},
      {"C1 control", Replace(ok, "Text 20\n", "a\xC2\x85z\n"), "control character 0x85"},
      {"tab", Replace(ok, "Text 20\n", "a\tb\n"), "control character 0x09"},
      {"text in an unused index", Replace(ok, "\n013\n", "\n013 Oops\n"), "message 013 is unused"},
      {"empty used message", Replace(ok, "045 Text 45\n", "045\n"), "message 045 is empty"},
      {"break in a one-line text", Replace(ok, "Text 45\n", "Two |lines\n"), "message 045 is drawn on one line"},
      {"break in the trophy notice line", Replace(ok, "Text 251\n", "Ten |in a row\n"), "message 251"},
      {"leading blank", Replace(ok, "045 Text 45", "045  Text 45"), "starts or ends with a blank"},
      {"no blank after the index", Replace(ok, "045 Text 45", "045Text 45"), "src.txt:47: expected \"NNN text\""},
      {"missing own name", Replace(ok, "@name English\n", ""), "@name is missing"},
      {"unknown key", ok + "@title X\n", "unknown key @title"},
  };
  for (const auto& c : cases) {
    try {
      lt::ParseSource(c.source, "src.txt", "en");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const mkdata::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // Breaks are kept where wrapped texts allow them, and CR LF sources read like LF ones.
  std::string crlf = Replace(ok, "Text 104\n", "Try again. |Now.\r\n");
  lt::Source src = lt::ParseSource(crlf, "src.txt", "en");
  EXPECT_EQ(src.text[104], "Try again. |Now.");
  EXPECT_EQ(lt::ParseSource(Replace(ok, "Text 20\n", "Portugu\xC3\xAAs\n"), "s", "en").text[20], "Portugu\xEAs");
}

TEST(LangSource, LanguageListRules) {
  EXPECT_EQ(lt::ParseLanguageList("# c\nen\npt\n", "l"), (std::vector<std::string>{"en", "pt"}));
  for (const char* bad : {"pt\n", "en\npt\nen\n", "en\nPT\n", "", "en\np t\n"})
    EXPECT_THROW(lt::ParseLanguageList(bad, "l"), mkdata::Error) << bad;
  // The table writes one section per listed language and every language's own name in each.
  lt::Source en = lt::ParseSource(ValidSource(), "en.txt", "en");
  lt::Source pt = en;
  pt.code = "pt";
  pt.ownName = "Portugu\xEAs";
  ReadTable t = ReadLikeTheGame(lt::BuildLangDef({en, pt}));
  EXPECT_EQ(t.count, 424);
  EXPECT_EQ(t.sections["pt"][422], "English");
  EXPECT_EQ(t.sections["en"][423], "Portugu\xEAs");
  EXPECT_EQ(ReadLikeTheGame(lt::BuildLangDef({en})).count, 423);
}

}  // namespace
