// Save files that are there but cannot be used: unreadable ones (the read refused as it is for a user
// the file's permissions shut out) and damaged ones are put aside under a name that says why and
// when, their bytes and mode kept, told on stderr and in the notice, and saved anew with their
// defaults; one that cannot be put aside is never saved over.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>

#include "shell/fatalstop.h"
#include "shell/notices.h"
#include "shell/saveread.h"
#include "shell/textentry.h"
#include "tests/shell/test_records_support.h"

using namespace recordstest;
namespace T = platform::test;

namespace {

constexpr int64_t kAt = 1797696750;   // 2026-12-19 16:12:30 UTC
const std::string kStamp = "20261219-1612";

std::string RandomBytes(size_t n) {
  std::mt19937 gen(49);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 255);
  return out;
}

int ModeOf(const fs::path& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

class Aside : public RecordsTest {
 protected:
  std::string oldTz;
  bool hadTz = false;

  void SetUp() override {
    RecordsTest::SetUp();
    if (const char* tz = std::getenv("TZ")) oldTz = tz, hadTz = true;
    setenv("TZ", "UTC", 1);
    tzset();
    savereadtest::SetClock(kAt);
    T::ClearOutputs();
  }
  void TearDown() override {
    for (const char* name : {"game.cfg", "scores.dat", "players.cfg"}) {
      T::RefuseReading(file(name).string(), 0);
      T::RefuseMoving(file(name).string(), 0);
    }
    savereadtest::SetClock(0);
    if (hadTz) setenv("TZ", oldTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    RecordsTest::TearDown();
  }

  // An empty settings folder and a store as a fresh process has it.
  void Restart() {
    fs::remove_all(folder.parent_path() / "synced");
    fs::remove_all(folder);
    fs::create_directories(folder);
    ResetShellState();
    path = folder.string() + "/";
    savereadtest::SetClock(kAt);
    T::ClearOutputs();
  }
  // A settings folder whose three files each hold something of their own, written as the game
  // writes them; the state in use then back at a fresh start's.
  void WriteGoodSet() {
    Sound::st.MusicVolume = 0.25f;
    gameConfig.Windowed = 1;
    gameConfig.language = 1;
    gameConfig.lastPlayer = 1;
    gameConfig.arcadeHighScoreC[5] = 2180;
    players[1]->name = "Anna";
    players[1]->index = 1;
    players[1]->victoriesC[5] = 3;
    WriteBytes(file("game.cfg"), gameConfig.settingsText());
    WriteBytes(file("scores.dat"), gameConfig.scoresBytes());
    WriteBytes(file("players.cfg"), playerFileBytes());
    FreshState();
  }
  void FreshState() {
    gameConfig = GameConfig{};
    Sound::st = Sound::State{};
    curPlayer = tPlayer::New();
    fillPlayerSlots();
  }
  // Start-up's reads, after which saves may be made.
  void LoadAll() {
    gameConfig.Load();
    loadPlayers();
    MarkSaveFilesRead(true);
  }
  void SaveAndWait() {
    SaveProgress();
    ASSERT_TRUE(WaitForSaves(10000));
  }
  // Whether each file's own contents were read.
  bool SettingsRead() const { return gameConfig.lastPlayer == 1 && gameConfig.Windowed == 1; }
  bool RecordsRead() const { return gameConfig.arcadeHighScoreC[5] == 2180; }
  bool ProfilesRead() const { return players[1]->index == 1 && players[1]->name == "Anna"; }
  bool Read(const std::string& name) const {
    return name == "game.cfg" ? SettingsRead() : name == "scores.dat" ? RecordsRead() : ProfilesRead();
  }
};

const char* const kFiles[] = {"game.cfg", "scores.dat", "players.cfg"};

TEST_F(Aside, AGoodSetIsReadAsItIsAndNothingIsPutAside) {
  WriteGoodSet();
  LoadAll();
  for (const char* name : kFiles) EXPECT_TRUE(Read(name)) << name;
  EXPECT_FLOAT_EQ(Sound::st.MusicVolume, 0.25f);
  EXPECT_TRUE(SetAsideFiles().empty());
  EXPECT_EQ(T::ErrorOutput(), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

// The read refused (permission, an I/O error): the file's bytes are kept aside with its mode, the
// game goes on with that file's defaults, the other files read as they are, and the next save
// writes a fresh file in its place.
TEST_F(Aside, AnUnreadableFileIsKeptAsideAndSavedAnew) {
  const struct { const char* name; int error; const char* reason; } cases[] = {
      {"players.cfg", EACCES, "Permission denied"},
      {"scores.dat", EACCES, "Permission denied"},
      {"game.cfg", EACCES, "Permission denied"},
      {"players.cfg", EIO, "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.reason);
    Restart();
    WriteGoodSet();
    const std::string bytes = ReadBytes(file(c.name));
    fs::permissions(file(c.name), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    T::RefuseReading(file(c.name).string(), c.error);
    Sound::st.MusicVolume = Sound::st.fxVolume = 0.1f;
    LoadAll();
    T::RefuseReading(file(c.name).string(), 0);

    for (const char* name : kFiles) EXPECT_EQ(Read(name), name != std::string(c.name)) << name;
    const std::string copyName = std::string(c.name) + ".unreadable-" + kStamp;
    const fs::path copy = file(copyName);
    EXPECT_FALSE(fs::exists(file(c.name)));
    EXPECT_EQ(ReadBytes(copy), bytes);
    EXPECT_EQ(ModeOf(copy), 0640);
    EXPECT_EQ(T::ErrorOutput(), "Tessaroon: " + file(c.name).string() + " cannot be read (" + c.reason +
                                    "); it is kept as " + copy.string() +
                                    ", and the game goes on with its defaults and saves a new one\n");
    ASSERT_EQ(SetAsideFiles().size(), 1u);
    EXPECT_EQ(notices::NotUsed(notices::InEnglish(), SetAsideFiles()),
              "The game could not use these files:\n\n" + file(c.name).string() + " (" + c.reason +
                  ")\nKept unchanged as " + copyName +
                  "\n\nThe game goes on with the defaults of these files and saves new ones in their place; the "
                  "copies kept are left as they are.");

    SaveAndWait();
    const std::string fresh = ReadBytes(file(c.name));
    EXPECT_FALSE(fresh.empty());
    EXPECT_NE(fresh, bytes);
    EXPECT_EQ(ReadBytes(copy), bytes);
    // The fresh settings name the one profile in use (Anna's) as the last player.
    if (std::string(c.name) == "game.cfg") {
      EXPECT_EQ(fresh, "1\r\n0.800000012\r\n1.00000000\r\n-1\r\n1\r\n");
    }
  }
}

// A file that can be neither read nor moved (a read-only folder) keeps its place and its bytes: no
// save of the run writes it, while the other files are saved as usual, and the notice says so.
TEST_F(Aside, AFileThatCannotBePutAsideIsNeverSavedOver) {
  WriteGoodSet();
  const std::string bytes = ReadBytes(file("players.cfg"));
  T::RefuseReading(file("players.cfg").string(), EACCES);
  T::RefuseMoving(file("players.cfg").string(), EROFS);
  LoadAll();
  EXPECT_FALSE(ProfilesRead());
  EXPECT_TRUE(SaveFileHeld(file("players.cfg").string()));
  EXPECT_EQ(T::ErrorOutput(), "Tessaroon: " + file("players.cfg").string() +
                                  " cannot be read (Permission denied) and cannot be put aside (Read-only file "
                                  "system); the game goes on with its defaults and does not save it while it runs\n");
  EXPECT_EQ(notices::NotUsed(notices::InEnglish(), SetAsideFiles()),
            "The game could not use these files:\n\n" + file("players.cfg").string() +
                " (Permission denied)\nIt could not be put aside (Read-only file system), so the game does not "
                "save over it while it runs.");

  players[0]->name = "New";
  players[0]->index = 0;
  gameConfig.arcadeHighScoreC[6] = 900;
  SaveAndWait();
  SaveProgress(SaveMoment::last);
  EXPECT_EQ(ReadBytes(file("players.cfg")), bytes);
  GameConfig stored;
  stored.parseScores(ReadBytes(file("scores.dat")));
  EXPECT_EQ(stored.arcadeHighScoreC[6], 900);
}

// The name a copy is kept under is never one that is taken, and a file reached through a link is put
// aside beside the file the link names: the link stays, so the new file is saved there.
TEST_F(Aside, ACopyTakesNoNameInUseAndALinkedFileIsPutAsideWhereItIs) {
  WriteGoodSet();
  const fs::path elsewhere = folder.parent_path() / "synced";
  fs::create_directories(elsewhere);
  fs::rename(file("players.cfg"), elsewhere / "players.cfg");
  fs::create_symlink(elsewhere / "players.cfg", file("players.cfg"));
  const std::string bytes = ReadBytes(elsewhere / "players.cfg");
  const fs::path taken = elsewhere / ("players.cfg.unreadable-" + kStamp);
  WriteBytes(taken, "an earlier copy");
  T::RefuseReading(file("players.cfg").string(), EACCES);
  LoadAll();
  T::RefuseReading(file("players.cfg").string(), 0);

  const fs::path copy = elsewhere / ("players.cfg.unreadable-" + kStamp + "-2");
  EXPECT_EQ(ReadBytes(taken), "an earlier copy");
  EXPECT_EQ(ReadBytes(copy), bytes);
  ASSERT_EQ(SetAsideFiles().size(), 1u);
  EXPECT_EQ(SetAsideFiles()[0].copy, copy.string());   // not in the file's folder: the whole path
  SaveAndWait();
  EXPECT_TRUE(fs::is_symlink(file("players.cfg")));
  EXPECT_EQ(ReadBytes(elsewhere / "players.cfg").size(), 5 * 40632u);
  EXPECT_EQ(ReadBytes(copy), bytes);
}

// A save file linked into a folder that is not there at the start (a drive not mounted, a sync
// folder not yet up) holds the player's file elsewhere: it is never saved over while the game runs,
// even when the folder comes back, and the other files are saved as ever. The notice names the file
// the link names, and that its folder is not there.
TEST_F(Aside, AFileLinkedIntoAFolderNotThereIsNeverSavedOver) {
  WriteGoodSet();
  const fs::path elsewhere = folder.parent_path() / "synced";
  const fs::path away = folder.parent_path() / "synced-away";
  fs::create_directories(elsewhere);
  fs::rename(file("players.cfg"), elsewhere / "players.cfg");
  fs::create_symlink(elsewhere / "players.cfg", file("players.cfg"));
  const std::string bytes = ReadBytes(elsewhere / "players.cfg");
  fs::remove_all(away);
  fs::rename(elsewhere, away);
  LoadAll();
  fs::rename(away, elsewhere);

  EXPECT_FALSE(ProfilesRead());
  EXPECT_TRUE(SaveFileHeld(file("players.cfg").string()));
  // The reason is the link's: the file it names lies in a folder that is not there.
  const std::string target = (elsewhere / "players.cfg").string();
  EXPECT_EQ(T::ErrorOutput(), "Tessaroon: " + file("players.cfg").string() + " links to " + target +
                                  ", whose folder is not there, so it can neither be read nor be put aside; the "
                                  "game goes on with its defaults and does not save it while it runs\n");
  EXPECT_EQ(notices::NotUsed(notices::InEnglish(), SetAsideFiles()),
            "The game could not use these files:\n\n" + target + " (its folder is not there)\nIt could not be put "
            "aside (its folder is not there), so the game does not save over it while it runs.");
  gameConfig.arcadeHighScoreC[6] = 900;
  SaveAndWait();
  SaveProgress(SaveMoment::last);
  EXPECT_TRUE(ReadBytes(elsewhere / "players.cfg") == bytes) << "the profiles were saved over";
  EXPECT_TRUE(fs::is_symlink(file("players.cfg")));
  GameConfig stored;
  stored.parseScores(ReadBytes(file("scores.dat")));
  EXPECT_EQ(stored.arcadeHighScoreC[6], 900);
}

// Contents the game never writes are never parsed: a binary file of another size than its format's,
// a settings file with a line that does not read as its number or far too long. Each is kept aside
// whole, told, and its file starts from its defaults (the lines of the settings that read keep their
// values): a random settings file no longer mutes the game.
TEST_F(Aside, DamagedFilesAreKeptAsideNotParsed) {
  WriteGoodSet();
  const std::string goodProfiles = ReadBytes(file("players.cfg"));
  const std::string goodRecords = ReadBytes(file("scores.dat"));
  // The settings each case of "game.cfg" leaves: window, music and effects volumes, language.
  struct Settings {
    int windowed = 0;
    float music = 0.8f, fx = 1.0f;
    int language = -1;
  };
  const struct {
    const char* name;
    const char* what;
    std::string bytes;
    const char* damage;   // as stderr says it (null: not checked)
    Settings settings;
  } cases[] = {
      {"players.cfg", "8 KB of random bytes", RandomBytes(8192), "8192 bytes, not the 203160 of its format", {}},
      {"players.cfg", "the records and a byte more", goodProfiles + "x", "203161 bytes, not the 203160 of its format", {}},
      {"players.cfg", "empty", "", "0 bytes, not the 203160 of its format", {}},
      {"scores.dat", "1 MB of random bytes", RandomBytes(1 << 20), "1048576 bytes, not the 40544 of its format", {}},
      {"scores.dat", "one record short", goodRecords.substr(0, 40540), "40540 bytes, not the 40544 of its format", {}},
      {"game.cfg", "random bytes", RandomBytes(3000), nullptr, {0, 0.8f, 1.0f, -1}},
      {"game.cfg", "a volume that does not read", "1\r\nloud\r\n0.25\r\n1\r\n1\r\n",
       "line 2 does not read as a number", {1, 0.8f, 0.25f, 1}},
      {"game.cfg", "a number with a letter after it", "1\r\n0.5\r\n0.25\r\n1x\r\n1\r\n",
       "line 4 does not read as a number", {1, 0.5f, 0.25f, -1}},
      {"game.cfg", "longer than any settings file", "1\r\n0.5\r\n0.5\r\n1\r\n1\r\n" + std::string(70000, '\n'),
       "more than 65536 bytes", {0, 0.8f, 1.0f, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.what);
    Restart();
    WriteGoodSet();
    WriteBytes(file(c.name), c.bytes);
    Sound::st.MusicVolume = Sound::st.fxVolume = 0.1f;
    LoadAll();

    const fs::path copy = file(std::string(c.name) + ".damaged-" + kStamp);
    EXPECT_FALSE(fs::exists(file(c.name)));
    EXPECT_EQ(ReadBytes(copy), c.bytes);
    ASSERT_EQ(SetAsideFiles().size(), 1u);
    EXPECT_EQ(SetAsideFiles()[0].error, 0);
    const std::string line = T::ErrorOutput();
    EXPECT_EQ(line.rfind("Tessaroon: " + file(c.name).string() + " is damaged (", 0), 0u) << line;
    if (c.damage) {
      EXPECT_NE(line.find(std::string("(") + c.damage + "); it is kept as " + copy.string()), std::string::npos) << line;
    }
    EXPECT_NE(notices::NotUsed(notices::InEnglish(), SetAsideFiles()).find(" (its contents are damaged)\nKept unchanged as " +
                                                                           copy.filename().string()),
              std::string::npos);
    for (const char* name : kFiles) {
      if (name != std::string(c.name)) {
        EXPECT_TRUE(Read(name)) << name;
      }
    }
    if (std::string(c.name) == "players.cfg") {
      for (int j = 0; j < 5; ++j) EXPECT_EQ(players[j]->index, -1) << j;
      EXPECT_EQ(players[1]->victoriesC[5], 0);
    } else if (std::string(c.name) == "scores.dat") {
      EXPECT_EQ(gameConfig.arcadeHighScoreC[5], 0);
    } else {
      EXPECT_EQ(gameConfig.Windowed, c.settings.windowed);
      EXPECT_FLOAT_EQ(Sound::st.MusicVolume, c.settings.music);
      EXPECT_FLOAT_EQ(Sound::st.fxVolume, c.settings.fx);
      EXPECT_EQ(gameConfig.language, c.settings.language);
    }
    SaveAndWait();
    EXPECT_TRUE(fs::exists(file(c.name)));
    EXPECT_EQ(ReadBytes(copy), c.bytes);
  }
}

// Within the right size a damaged player file is read, its numbers brought into range as ever, and a
// name keeps only the characters the name box types or the login name holds.
TEST_F(Aside, ProfileNamesKeepOnlyCharactersANameCanHold) {
  const struct { const char* stored; const char* login; const char* shown; } cases[] = {
      {"Ana Lu\xeds", "tester", "Ana Lu\xeds"},
      {"A\x07n\x85" "a\xa4 \xffLu\xeds\x01", "tester", "Ana Lu\xeds"},
      {"jean-luc", "jean-luc", "jean-luc"},
      {"jean-luc", "tester", "jeanluc"},
      {"\x01\x02 \x7f", "tester", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    session.setEnv("USER", c.login);
    fillPlayerSlots();
    std::string bytes = playerFileBytes();
    std::string name = c.stored;
    name.resize(20, ' ');
    bytes.replace(40632 * 3, 20, name);
    WriteBytes(file("players.cfg"), bytes);
    loadPlayers();
    EXPECT_EQ(players[3]->name, c.shown);
  }
  // Random bytes of the right size: read, nothing put aside, every name of typable characters.
  WriteBytes(file("players.cfg"), RandomBytes(5 * 40632));
  fillPlayerSlots();
  loadPlayers();
  EXPECT_TRUE(SetAsideFiles().empty());
  for (int j = 0; j < 5; ++j) {
    for (char ch : players[j]->name) EXPECT_TRUE(NameBoxAdmits(static_cast<unsigned char>(ch))) << j << " " << int(ch);
    EXPECT_TRUE(players[j]->index == -1 || players[j]->index == j);
    EXPECT_GE(players[j]->curEstilo, 0);
    EXPECT_LE(players[j]->curEstilo, 4);
  }
}

}  // namespace
