// A system box's text broken to the screen: the notices with a long settings path, in English and
// Portuguese, fit a box that fits a 1024-pixel screen; a path breaks after its slashes; nothing of
// the text is lost or reordered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/boxtext.h"
#include "platform/system.h"
#include "platform/testhooks.h"
#include "shell/msgid.h"
#include "shell/notices.h"

using namespace platform;

namespace {

using Problem = bv::commondata::FolderProblem::Kind;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', from)) {
    lines.push_back(text.substr(from, lf - from));
    from = lf + 1;
  }
  lines.push_back(text.substr(from));
  return lines;
}

// The text without its blanks and line ends: what wrapping may not change.
std::string Letters(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

// A stand-in for the box's font, wider than the system box's own (about 8 pixels a character at
// 17 pixels high): 10 pixels a character (a UTF-8 continuation byte adds nothing), 21 pixels high.
constexpr int kCharWidth = 10;
constexpr int kFontHeight = 21;
int Measure(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? kCharWidth : 0;
  return n;
}

// Portuguese words for the notices, as the table gives them (UTF-8, as the box receives them).
std::string Portuguese(int id) {
  switch (id) {
    case msg::SettingsKeptElsewhere:
      return "Suas configura\xC3\xA7\xC3\xB5" "es, recordes e perfis n\xC3\xA3o podem ser guardados onde o jogo os guarda:";
    case msg::KeptInThisFolder: return "Em vez disso, eles s\xC3\xA3o guardados nesta pasta:";
    case msg::FolderNotLocked: return "N\xC3\xA3o foi poss\xC3\xADvel travar a pasta de configura\xC3\xA7\xC3\xB5" "es:";
    default: return notices::English(id);
  }
}

TEST(BoxText, NoticesWithALongSettingsPathFitTheBoxOnA1024WideScreen) {
  const int limit = BoxTextLimit(1024, kFontHeight, kCharWidth);
  // An ordinary home folder, and one that no line can hold whole.
  const std::string ordinary = "/home/firstname.lastname/.local/share/Brevolt/Tessaroon/";
  std::string deep = "/home/firstname.lastname";
  while (Measure(deep) <= 2 * limit) deep += "/a-folder-of-some-length";
  deep += "/Brevolt/Tessaroon/";
  const notices::Words words[] = {notices::InEnglish(), Portuguese};
  for (const notices::Words& w : words) {
    for (const std::string& folder : {ordinary, deep}) {
      const std::string texts[] = {
          notices::SettingsElsewhere(w,
                                     {{folder, 0, {Problem::NotWritable, "Permission denied"}},
                                      {"/home/firstname.lastname/Brevolt/Tessaroon/", 0, {Problem::System, "Read-only file system"}}},
                                     "/opt/games/Tessaroon/"),
          notices::NotLocked(w, folder + "game.lock", EISDIR),
          notices::AlreadyRunning(w, folder),
      };
      for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string wrapped = WrapBoxText(text, Measure, limit);
        int widest = 0;
        for (const std::string& line : Lines(wrapped)) {
          EXPECT_LE(Measure(line), limit) << line;
          widest = std::max(widest, Measure(line));
        }
        EXPECT_LE(SystemBoxWidth(widest, kFontHeight), 1024 - 2 * kFontHeight);
        EXPECT_EQ(Letters(wrapped), Letters(text));
        EXPECT_NE(wrapped.find("\n\n"), std::string::npos) << "the blank line between the paragraphs stays";
      }
    }
  }
  // The deep folder breaks after its slashes, each line as many folders as fit.
  const std::vector<std::string> lines = Lines(WrapBoxText(deep, Measure, limit));
  ASSERT_GT(lines.size(), 2u);
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].back(), '/') << lines[i];
    EXPECT_GT(Measure(lines[i] + "a-folder-of-some-length/"), limit) << lines[i];
  }
}

TEST(BoxText, BreaksAtBlanksThenSlashesThenCharacters) {
  struct Case {
    const char* text;
    int limit;   // in characters of the stand-in font
    const char* wrapped;
  };
  const Case cases[] = {
      {"fits as it is", 20, "fits as it is"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"first\n\nsecond paragraph", 9, "first\n\nsecond\nparagraph"},
      {"in /usr/local/share/games/x (denied)", 12, "in\n/usr/local/\nshare/games/\nx (denied)"},
      {"abcdefghijklmnop", 5, "abcde\nfghij\nklmno\np"},
      {"/averylongfoldername/b", 6, "/\naveryl\nongfol\ndernam\ne/b"},
      {"a\xC3\xA7\xC3\xA3" "bc", 2, "a\xC3\xA7\n\xC3\xA3" "b\nc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrapBoxText(c.text, Measure, c.limit * kCharWidth), c.wrapped) << c.text;
}

TEST(BoxText, TheLimitKeepsLinesReadableAndTheBoxOnSmallScreens) {
  // Wide screens: a readable line, whatever the screen.
  EXPECT_EQ(BoxTextLimit(1024, kFontHeight, 8), kBoxLineChars * 8);
  EXPECT_EQ(BoxTextLimit(2560, kFontHeight, 8), kBoxLineChars * 8);
  // A narrow screen: the box and a line's height of margin stay on it.
  const int narrow = BoxTextLimit(640, 30, 10);
  EXPECT_LE(SystemBoxWidth(narrow, 30) + 2 * 30, 640);
  EXPECT_GE(narrow, 16 * 10);
  // Where the box's font cannot be asked for, lines hold kBoxLineChars characters.
  test::SetEnv("DISPLAY", "");
  const std::string text = notices::NotLocked(notices::InEnglish(), std::string(150, 'x'), EISDIR);
  for (const std::string& line : Lines(FitBoxText(text))) EXPECT_LE(line.size(), size_t(kBoxLineChars)) << line;
  test::ClearEnv();
}

// A text longer than a box can show keeps the lines that fit and says the rest is left out; one that
// fits stays whole. Where the screen cannot be asked, a small screen's lines.
TEST(BoxText, AnOverlongTextKeepsTheLinesTheScreenHolds) {
  struct Case { const char* text; int lines; const char* kept; };
  const Case cases[] = {
      {"one\ntwo\nthree", 3, "one\ntwo\nthree"},
      {"one\ntwo\nthree\nfour", 3, "one\ntwo\n..."},
      {"one\ntwo", 1, "..."},
      {"one", 0, "one"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepBoxLines(c.text, c.lines), c.kept) << c.text << " in " << c.lines;
  // A 768-pixel screen holds the box of its lines with its buttons and a title bar above it.
  const int lines = BoxLineLimit(768, kFontHeight);
  EXPECT_LE((lines + 8) * (kFontHeight + 2), 768);
  EXPECT_GE(lines, 20);
  test::SetEnv("DISPLAY", "");
  const std::string fitted = FitBoxText(std::string(200000, 'x'));
  test::ClearEnv();
  EXPECT_EQ(Lines(fitted).size(), size_t(kBoxMostLines));
  EXPECT_EQ(Lines(fitted).back(), "...");
}

// The system's box writes nothing of a line past a letter its locale lacks ("O jogo n" of "O jogo
// não ..."): an environment whose locale the system lacks gives the box one with UTF-8; with none
// at all, the letters lose their accents instead of the rest of the line.
TEST(BoxText, TheBoxWritesEveryLetterWhateverTheEnvironmentsLocale) {
  const char* was = std::getenv("LC_ALL");
  const std::string old = was ? was : "";
  setenv("LC_ALL", "pt_XX.UTF-8", 1);   // named, but no system has it
  EXPECT_TRUE(UseUtf8LocaleForBoxes());
  const std::string now = std::getenv("LC_ALL");
  EXPECT_TRUE(now == "C.UTF-8" || now == "C.utf8" || now == "en_US.UTF-8") << now;
  if (was) setenv("LC_ALL", old.c_str(), 1);
  else unsetenv("LC_ALL");
  EXPECT_EQ(WithoutAccents("N\xC3\xA3o foi poss\xC3\xADvel: configura\xC3\xA7\xC3\xB5" "es, 1\xC2\xBA \xE2\x82\xAC"),
            "Nao foi possivel: configuracoes, 1o ?");
}

}  // namespace
