// The message names of shell/msgid.h against the message table the data generator builds: every
// name is a message with a fixed meaning that carries text, and a sample of names reads the
// expected English.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "shell/msgid.h"
#include "shell/notices.h"
#include "shell/translation.h"
#include "tools/mkdata/lang_table.h"

namespace lt = mkdata::lang;

namespace {

lt::Source Language(const std::string& code) {
  const std::string dir = std::string(TEST_SOURCE_DIR) + "/data/lang/";
  return lt::ParseSource(lt::ReadTextFile(dir + code + ".txt"), "data/lang/" + code + ".txt", code);
}

lt::Source English() { return Language("en"); }

// Every "Name = value," line of the header (an indented name, " = ", digits, a comma). Read by hand:
// the standard library's regular expressions make GCC's sanitizer build warn inside its own headers.
std::vector<std::pair<std::string, int>> HeaderNames() {
  std::ifstream f(std::string(TEST_SOURCE_DIR) + "/shell/msgid.h");
  std::vector<std::pair<std::string, int>> names;
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::string line; std::getline(f, line);) {
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i == 0) continue;
    const size_t nameStart = i;
    while (i < line.size() && word(line[i])) ++i;
    const size_t nameEnd = i;
    if (nameEnd == nameStart || line.compare(i, 3, " = ") != 0) continue;
    i += 3;
    const size_t valueStart = i;
    while (i < line.size() && digit(line[i])) ++i;
    if (i == valueStart || i >= line.size() || line[i] != ',') continue;
    names.emplace_back(line.substr(nameStart, nameEnd - nameStart), std::stoi(line.substr(valueStart, i - valueStart)));
  }
  return names;
}

TEST(MessageIds, EveryNameIsAFixedMessageWithText) {
  const lt::Source en = English();
  const auto names = HeaderNames();
  ASSERT_GT(names.size(), 100u);
  for (const auto& [name, id] : names) {
    SCOPED_TRACE(name);
    EXPECT_GE(id, 0);
    ASSERT_LT(id, lt::kFixedCount);
    EXPECT_FALSE(lt::IsUnused(id));
    EXPECT_FALSE(en.text[static_cast<size_t>(id)].empty());
  }
}

TEST(MessageIds, NamesReadTheirEnglishText) {
  const lt::Source en = English();
  const std::pair<int, const char*> cases[] = {
      {msg::Combo, "Combo"},
      {msg::Back, "Back"},
      {msg::Score, "Score"},
      {msg::Ok, "OK"},
      {msg::HintUndo, "Undo last pair"},
      {msg::FirstButtonHint + 3, "Restart board"},
      {msg::FirstBoardName, "Simple"},
      {msg::FirstTrophyName, "Quick Hands"},
      {msg::FirstCreditRole, "Game Design"},
      {msg::TrophyBanner, "Trophy!"},
      {msg::Trophies, "Trophies"},
      {msg::ToBeContinued, "To be continued..."},
      {msg::DimBlocked, "Dim blocked tiles"},
      {msg::NoMoreMoves, "No more moves"},
      {msg::NoShuffleCanHelp, "No shuffle can free a pair: restart the board."},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(en.text[static_cast<size_t>(id)], text) << id;
}

// The lines of the notices that start-up and the saves show in the system's box: written in both
// languages (the Portuguese ones translated), and the English words the code keeps for stderr, and
// for a table that could not be read, are the English table's own.
TEST(MessageIds, NoticeLinesInBothLanguagesAndTheirEnglishWordsKept) {
  const lt::Source en = English();
  const lt::Source pt = Language("pt");
  std::vector<int> ids;
  for (int id = msg::SettingsKeptElsewhere; id <= msg::SavedWithAFailedFile; ++id) ids.push_back(id);
  for (int id = msg::SetNotFinished; id <= msg::CopyNotUsed; ++id) ids.push_back(id);
  for (int id = msg::DataFileMissing; id <= msg::SetNeverFinished; ++id) ids.push_back(id);
  for (int id : ids) {
    SCOPED_TRACE(id);
    const std::string& english = en.text[static_cast<size_t>(id)];
    const std::string& portuguese = pt.text[static_cast<size_t>(id)];
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(portuguese.empty());
    EXPECT_NE(portuguese, english);
    EXPECT_EQ(notices::English(id), english);
  }
  EXPECT_EQ(notices::English(msg::SavedWithAFailedFile + 1), "");
  EXPECT_EQ(notices::English(msg::SetNeverFinished + 1), "");
}

// The reason inside a notice is in the player's words for the commonest errors (their English the
// system's own), and as the system gives it for any other; a Portuguese notice of files not saved,
// not used, not locked or not finished holds no English reason, while its English form (stderr's)
// is as before.
TEST(MessageIds, TheCommonestReasonsAreInThePlayersWords) {
  const lt::Source pt = Language("pt");
  MessageTable table;
  table.reset(static_cast<int32_t>(pt.text.size()));
  for (size_t i = 0; i < pt.text.size(); ++i) table.set(static_cast<int64_t>(i), pt.text[i]);
  const notices::Words portuguese = notices::From(table);
  const struct { int error; const char* english; const char* portuguese; } cases[] = {
      {ENOSPC, "No space left on device", "N\xE3o h\xE1 espa\xE7o livre no dispositivo"},
      {EACCES, "Permission denied", "Permiss\xE3o negada"},
      {EROFS, "Read-only file system", "Sistema de arquivos somente leitura"},
      {EDQUOT, "Disk quota exceeded", "Cota de disco excedida"},
      {EIO, "Input/output error", "Erro de entrada/sa\xED" "da"},
      {ENOENT, "No such file or directory", "Arquivo ou pasta inexistente"},
      {EISDIR, "Is a directory", "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(platform::SystemErrorText(c.error), c.english);
    EXPECT_EQ(notices::Reason(notices::InEnglish(), c.error), c.english);
    EXPECT_EQ(notices::Reason(portuguese, c.error), c.portuguese);
    const std::vector<notices::Unsaved> unsaved{{"/s/game.cfg", "", 0, c.error}};
    EXPECT_NE(notices::NotSaved(portuguese, unsaved).find("/s/game.cfg: " + std::string(c.portuguese) + "\n"),
              std::string::npos);
    EXPECT_NE(notices::NotSaved(notices::InEnglish(), unsaved).find("/s/game.cfg: " + std::string(c.english) + "\n"),
              std::string::npos);
    const std::vector<notices::SetAside> aside{{"/s/scores.dat", c.error, "", c.error}};
    EXPECT_EQ(notices::NotUsed(portuguese, aside).find("/s/scores.dat (" + std::string(c.portuguese) + ")\n" +
                                                       pt.text[msg::NotPutAside] + " (" + c.portuguese + "), "),
              std::string(pt.text[msg::FilesNotUsed]).size() + 2);
    const std::vector<notices::Waiting> waiting{{"/s/players.cfg", c.error, 0, ""}};
    EXPECT_NE(notices::NotFinished(portuguese, waiting).find("/s/players.cfg (" + std::string(c.portuguese) + ")"),
              std::string::npos);
    EXPECT_NE(notices::NotLocked(portuguese, "/s/game.lock", c.error).find("/s/game.lock (" + std::string(c.portuguese) + ")"),
              std::string::npos);
    bv::commondata::FolderProblem problem{bv::commondata::FolderProblem::Kind::NotWritable, c.english, c.error};
    EXPECT_EQ(notices::ProblemText(portuguese, problem), pt.text[msg::CannotBeWritten] + " " + c.portuguese);
  }
}

}  // namespace
