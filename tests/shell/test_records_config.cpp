// The settings and record store: the byte layout of "game.cfg" and "scores.dat", damaged and short
// files, saves that fail part-way, and the record lookups and their texts.
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <functional>
#include "platform/files.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "shell/saveread.h"
#include "tests/shell/test_records_support.h"

using namespace recordstest;

namespace {

using Store = RecordsTest;

TEST_F(Store, SavesSettingsAsFiveCrLfLinesInTheirNumberForms) {
  gameConfig.Windowed = 0;     // overwritten from the display: a window saves 1
  gameConfig.language = -1;
  gameConfig.lastPlayer = 2;
  Sound::st.MusicVolume = 0.8f;
  Sound::st.fxVolume = 1.0f;
  bv::video::display.ScreenBpp = 0;
  SaveProgressNow();
  EXPECT_EQ(ReadBytes(file("game.cfg")), "1\r\n0.800000012\r\n1.00000000\r\n-1\r\n2\r\n");
  EXPECT_EQ(gameConfig.Windowed, 1);

  bv::video::display.ScreenBpp = 32;
  Sound::st.MusicVolume = 0.5f;
  Sound::st.fxVolume = 0.0f;
  gameConfig.language = 1;
  SaveProgressNow();
  EXPECT_EQ(ReadBytes(file("game.cfg")), "0\r\n0.500000000\r\n0.00000000\r\n1\r\n2\r\n");
  EXPECT_FALSE(HasTempFiles(folder));

  // A volume is saved in its range, and a zero without its sign.
  Sound::st.MusicVolume = 1.5f;
  Sound::st.fxVolume = -0.0f;
  SaveProgressNow();
  EXPECT_EQ(ReadBytes(file("game.cfg")), "0\r\n1.00000000\r\n0.00000000\r\n1\r\n2\r\n");
}

TEST_F(Store, ScoresFileHoldsEveryTableInFileOrder) {
  gameConfig.questHighScore[0] = 11;
  gameConfig.questBestTime[69] = 12;
  gameConfig.arcadeHighScoreC[0] = 13;
  gameConfig.arcadeHighScoreS[0] = 14;
  gameConfig.arcadeBestTimeC[0] = 15;
  gameConfig.arcadeBestTimeS[998] = -16;
  gameConfig.blitzHighScore[0] = 17;
  gameConfig.blitzBestTime[2] = 18;
  SaveProgressNow();

  const std::string bytes = ReadBytes(file("scores.dat"));
  ASSERT_EQ(bytes.size(), 40544u);
  EXPECT_EQ(IntAt(bytes, 0), 11);
  EXPECT_EQ(IntAt(bytes, 556), 12);
  EXPECT_EQ(IntAt(bytes, 560), 13);
  EXPECT_EQ(IntAt(bytes, 576), 14);
  EXPECT_EQ(IntAt(bytes, 580), 15);
  EXPECT_EQ(IntAt(bytes, 40516), -16);
  EXPECT_EQ(IntAt(bytes, 40520), 17);
  EXPECT_EQ(IntAt(bytes, 40540), 18);

  gameConfig.resetScores();
  gameConfig.Load();
  EXPECT_EQ(gameConfig.questBestTime[69], 12);
  EXPECT_EQ(gameConfig.arcadeBestTimeS[998], 0);   // below the range: read as no record
  EXPECT_EQ(gameConfig.blitzBestTime[2], 18);
  std::string inRange = bytes;
  PutIntAt(inRange, 40516, 0);
  EXPECT_EQ(gameConfig.scoresBytes(), inRange);
}

// A damaged records file of negative values: each record is brought into its range (0 to the
// largest 32-bit value; 0 is no record) as it is read, so no text shows a minus sign and the next
// save writes none back. Values in range are kept.
TEST_F(Store, NegativeRecordsAreReadAsNoRecord) {
  std::string bytes(static_cast<size_t>(GameConfig::scoresFileBytes), '\0');
  for (size_t at = 0; at < bytes.size(); at += 4) PutIntAt(bytes, at, at % 8 ? -848 : INT32_MIN);
  PutIntAt(bytes, 560, INT32_MAX);   // arcade layout 0: high score C
  PutIntAt(bytes, 580, 75);          // arcade layout 0: best time C
  WriteBytes(file("scores.dat"), bytes);
  gameConfig.Load();
  EXPECT_EQ(gameConfig.getHighScore(0, 2, 1), "2147483647");
  EXPECT_EQ(gameConfig.getBestTime(0, 2, 1), "01'15\"");
  // Every lookup the screens show: campaign steps, arcade layouts under each rule letter, blitz.
  const struct { int kind, count; std::vector<int> modes; } tables[] = {
      {1, GameConfig::numQuestSteps, {0}}, {2, GameConfig::numLevels, {1, 2, 8, 0x10, 0x20}},
      {3, GameConfig::numBlitz, {0}}};
  for (const auto& t : tables)
    for (int mode : t.modes)
      for (int i = t.kind == 2 && mode == 1 ? 1 : 0; i < t.count; ++i) {
        ASSERT_EQ(gameConfig.getHighScore(i, t.kind, mode), "00000") << t.kind << " " << mode << " " << i;
        ASSERT_EQ(gameConfig.getBestTime(i, t.kind, mode), "00'00\"") << t.kind << " " << mode << " " << i;
      }
  SaveProgressNow();
  const std::string saved = ReadBytes(file("scores.dat"));
  ASSERT_EQ(saved.size(), bytes.size());
  for (size_t at = 0; at < saved.size(); at += 4) {
    const int32_t expected = at == 560 ? INT32_MAX : at == 580 ? 75 : 0;
    ASSERT_EQ(IntAt(saved, at), expected) << "byte " << at;
  }
}

// A records file shorter than its format is none the game wrote: it is put aside whole, never read
// in part, and every record starts from none.
TEST_F(Store, ShortScoresFileIsPutAsideNotReadInPart) {
  std::string bytes(1002, '\0');
  PutIntAt(bytes, 0, 7);             // questHighScore[0]
  PutIntAt(bytes, 996, 9);           // integer 249: arcade layout 10, best time S
  bytes[1000] = 5;                   // a trailing partial integer
  WriteBytes(file("scores.dat"), bytes);
  gameConfig.arcadeHighScoreC[500] = 99;
  gameConfig.Load();
  EXPECT_EQ(gameConfig.questHighScore[0], 0);
  EXPECT_EQ(gameConfig.arcadeBestTimeS[10], 0);
  EXPECT_EQ(gameConfig.arcadeHighScoreC[500], 0);
  EXPECT_FALSE(fs::exists(file("scores.dat")));
  ASSERT_EQ(SetAsideFiles().size(), 1u);
  EXPECT_EQ(ReadBytes(folder / SetAsideFiles()[0].copy), bytes);
}

TEST_F(Store, MissingFilesResetSettingsAndRecords) {
  gameConfig.Windowed = 1;
  gameConfig.language = 3;
  gameConfig.lastPlayer = 4;
  gameConfig.arcadeHighScoreG[3] = 5;
  Sound::st.MusicVolume = 0.3f;
  gameConfig.Load();
  EXPECT_EQ(gameConfig.Windowed, 0);
  EXPECT_EQ(gameConfig.language, -1);
  EXPECT_EQ(gameConfig.lastPlayer, -1);
  EXPECT_EQ(gameConfig.arcadeHighScoreG[3], 0);
  EXPECT_FLOAT_EQ(Sound::st.MusicVolume, 0.3f);   // the master volumes are not touched
}

struct SettingsCase {
  const char* name;
  std::string file;
  int32_t windowed;
  float music, fx;
  int32_t language, lastPlayer;
};

TEST_F(Store, DamagedSettingsFilesReadIntoRange) {
  const SettingsCase cases[] = {
      {"empty file: every line takes its start value", "", 0, 0.8f, 1.0f, -1, -1},
      {"three lines: language and player default", "1\r\n0.25\r\n0.5\r\n", 1, 0.25f, 0.5f, -1, -1},
      {"lines that do not read take their defaults", " 7\nabc\n0.5x\nxyz\n$1F\n", 7, 0.8f, 1.0f, -1, 31},
      {"volumes beyond the range are clamped", "1\n7.5\n-1\n2\n-3\n", 1, 1.0f, 0.0f, 2, -3},
      {"overflowing volumes are clamped too", "1\n1e999\n-1e999\n0\n0\n", 1, 1.0f, 0.0f, 0, 0},
      {"lines after the fifth are ignored", "0\n0.1\n0.2\n1\n3\n9\n9\n", 0, 0.1f, 0.2f, 1, 3},
      {"nan and inf give the start values", "0\nnan\ninf\n0\n0\n", 0, 0.8f, 1.0f, 0, 0},
      {"in any case, signed, after blanks", "0\n -NaN\n+INF\n0\n0\n", 0, 0.8f, 1.0f, 0, 0},
      {"a word that only begins alike", "0\nnano\ninfinity\n0\n0\n", 0, 0.8f, 1.0f, 0, 0},
      {"digits before a word do not read", "0\n0.5nan\n1inf\n0\n0\n", 0, 0.8f, 1.0f, 0, 0},
      {"blanks around a number read", " 1 \n\t0.5\n 1e-1 \n -1\n+2\n", 1, 0.5f, 0.1f, -1, 2},
      {"volumes too small for a float read as zero", "0\n-1e-320\n1e-320\n0\n0\n", 0, 0.0f, 0.0f, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file("game.cfg"), c.file);
    Sound::st.MusicVolume = 0.8f;
    Sound::st.fxVolume = 1.0f;
    gameConfig.Load();
    EXPECT_EQ(gameConfig.Windowed, c.windowed);
    EXPECT_FLOAT_EQ(Sound::st.MusicVolume, c.music);
    EXPECT_FLOAT_EQ(Sound::st.fxVolume, c.fx);
    EXPECT_EQ(gameConfig.language, c.language);
    EXPECT_EQ(gameConfig.lastPlayer, c.lastPlayer);
    // Saved back as read: in range, a zero without its sign.
    const std::string saved = gameConfig.settingsText();
    EXPECT_NE(saved.find("\r\n" + platform::FloatText9g(c.music) + "\r\n" + platform::FloatText9g(c.fx) + "\r\n"),
              std::string::npos) << saved;
  }
}

TEST_F(Store, SettingsRoundTripKeepsTheVolumesExactly) {
  Sound::st.MusicVolume = 0.1f;
  Sound::st.fxVolume = 0.7f;
  gameConfig.language = 4;
  gameConfig.lastPlayer = 0;
  SaveProgressNow();
  Sound::st.MusicVolume = Sound::st.fxVolume = 0.0f;
  gameConfig.Load();
  EXPECT_EQ(Sound::st.MusicVolume, 0.1f);
  EXPECT_EQ(Sound::st.fxVolume, 0.7f);
  EXPECT_EQ(gameConfig.language, 4);
  EXPECT_EQ(gameConfig.lastPlayer, 0);
}

TEST_F(Store, FailedSaveLeavesTheOldFilesAndNoTemporaryFile) {
  gameConfig.arcadeHighScoreC[10] = 1234;
  gameConfig.lastPlayer = 1;
  SaveProgressNow();
  const std::string oldCfg = ReadBytes(file("game.cfg"));
  const std::string oldScores = ReadBytes(file("scores.dat"));

  gameConfig.arcadeHighScoreC[10] = 5678;
  gameConfig.lastPlayer = 3;
  bv::video::display.ScreenBpp = 32;
  platform::test::FailWritesAfter(1000);   // game.cfg fits, scores.dat breaks off
  SaveProgressNow();
  platform::test::FailWritesAfter(-1);
  // Saved together or not at all: the settings that fitted stay as they were too.
  EXPECT_EQ(ReadBytes(file("scores.dat")), oldScores);
  EXPECT_EQ(ReadBytes(file("game.cfg")), oldCfg);
  EXPECT_FALSE(HasTempFiles(folder));
  SaveProgressNow();
  EXPECT_NE(ReadBytes(file("scores.dat")), oldScores);
  EXPECT_NE(ReadBytes(file("game.cfg")), oldCfg);

  const std::string cfgBefore = ReadBytes(file("game.cfg"));
  platform::test::FailWritesAfter(0);      // nothing can be written
  gameConfig.lastPlayer = 4;               // a change, so "game.cfg" is written
  SaveProgressNow();
  platform::test::FailWritesAfter(-1);
  EXPECT_EQ(ReadBytes(file("game.cfg")), cfgBefore);
  EXPECT_FALSE(HasTempFiles(folder));
}

// A save that cannot be written is told on stderr, naming the file and the system's reason; the
// earlier file stays whole and the game goes on. With no display open no notice is shown.
TEST_F(Store, SaveThatCannotBeWrittenIsReportedOnStderr) {
  namespace T = platform::test;
  SaveProgressNow();
  for (const char* name : {"game.cfg", "scores.dat", "players.cfg"}) {
    T::ClearOutputs();
    T::ClearNotifyLog();
    fs::remove(file(name));
    fs::create_directory(file(name));
    SaveProgressNow();
    const std::string err = T::ErrorOutput();
    EXPECT_NE(err.find("could not save " + file(name).string() + ": Is a directory"), std::string::npos)
        << name << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;   // the other two hold their bytes already
    EXPECT_TRUE(fs::is_directory(file(name)));
    EXPECT_TRUE(T::NotifyLog().empty());
    EXPECT_FALSE(HasTempFiles(folder));
    fs::remove(file(name));
    SaveProgressNow();
  }

  // A full disk part-way through: the earlier profiles stay whole.
  const std::string before = ReadBytes(file("players.cfg"));
  players[2]->index = 2;
  players[2]->name = "Lost";
  T::ClearOutputs();
  T::FailWritesAfter(1000);
  SaveProgressNow();
  T::FailWritesAfter(-1);
  EXPECT_NE(T::ErrorOutput().find("could not save " + file("players.cfg").string() + ": No space left on device"),
            std::string::npos) << T::ErrorOutput();
  EXPECT_EQ(ReadBytes(file("players.cfg")), before);
}

// A file that cannot be written is told once for its reason, not after every later save that finds
// it the same, except by the last save; once it is saved again, a new failure is told again. A file whose bytes did not change
// is not written again.
TEST_F(Store, AFailureIsToldOnceUntilTheFileIsSavedAgain) {
  namespace T = platform::test;
  SaveProgressNow();
  const platform::FileStamp cfgStamp = platform::StampOf(file("game.cfg").string());
  fs::remove(file("scores.dat"));
  fs::create_directory(file("scores.dat"));
  T::ClearOutputs();
  for (int board = 1; board <= 3; ++board) {
    gameConfig.arcadeHighScoreC[board] = 100 * board;
    SaveProgressNow();
  }
  const std::string err = T::ErrorOutput();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(platform::StampOf(file("game.cfg").string()) == cfgStamp);   // its bytes are the same
  T::ClearOutputs();
  SaveProgressNow(SaveMoment::last);   // as at shut-down: what is not saved is told, told before or not
  EXPECT_NE(T::ErrorOutput().find("could not save " + file("scores.dat").string()), std::string::npos);

  fs::remove(file("scores.dat"));
  SaveProgressNow();
  EXPECT_EQ(IntAt(ReadBytes(file("scores.dat")), 560 + 3 * 40), 300);
  fs::remove(file("scores.dat"));
  fs::create_directory(file("scores.dat"));
  T::ClearOutputs();
  gameConfig.arcadeHighScoreC[4] = 400;
  SaveProgressNow();
  EXPECT_NE(T::ErrorOutput().find("could not save " + file("scores.dat").string() + ": Is a directory"),
            std::string::npos) << T::ErrorOutput();
}

// A file larger than its format is none the game wrote: it is put aside whole, never read in part,
// and the next save writes a file of the format's size; a device that never ends in its place is no
// file at all.
TEST_F(Store, OversizedFilesArePutAsideNotReadInPart) {
  std::string bytes(static_cast<size_t>(GameConfig::scoresFileBytes), '\0');
  PutIntAt(bytes, 0, 7);
  PutIntAt(bytes, bytes.size() - 4, 11);   // the last integer: the last blitz best time
  WriteBytes(file("scores.dat"), bytes + std::string(4 << 20, '\x7f'));
  WriteBytes(file("game.cfg"), "1\n0.5\n0.25\n2\n3\n" + std::string(1 << 20, '7'));
  gameConfig.Load();
  EXPECT_EQ(gameConfig.questHighScore[0], 0);
  EXPECT_EQ(gameConfig.blitzBestTime[GameConfig::numBlitz - 1], 0);
  EXPECT_EQ(gameConfig.lastPlayer, -1);
  EXPECT_EQ(SetAsideFiles().size(), 2u);
  bv::video::display.ScreenBpp = 32;
  SaveProgressNow();
  EXPECT_EQ(fs::file_size(file("scores.dat")), static_cast<uintmax_t>(GameConfig::scoresFileBytes));
  EXPECT_EQ(ReadBytes(file("scores.dat")), std::string(bytes.size(), '\0'));
  // A device in the file's place: no records, and the save puts a regular file there.
  fs::remove(file("scores.dat"));
  fs::create_symlink("/dev/zero", file("scores.dat"));
  gameConfig.questHighScore[0] = 5;
  gameConfig.Load();
  EXPECT_EQ(gameConfig.questHighScore[0], 0);
  SaveProgressNow();
  EXPECT_FALSE(fs::is_symlink(file("scores.dat")));
  EXPECT_EQ(fs::file_size(file("scores.dat")), static_cast<uintmax_t>(GameConfig::scoresFileBytes));
}

// Each run saves through a temporary file of its own; while the game holds the folder's lock no
// other run writes there, so temporary files left by earlier runs are removed at the next save,
// whatever process holds their writer's id now (process 1 always runs), and every name the game
// does not write is left alone.
TEST_F(Store, TemporaryFilesAreNamedPerRunAndLeftOversRemoved) {
  int dead = 4194000;
  while (platform::ProcessRunning(dead)) ++dead;
  const std::string own = "scores.dat." + platform::RunId() + ".tmp";
  WriteBytes(file("scores.dat.tmp"), "old single name");
  WriteBytes(file("scores.dat." + std::to_string(dead) + ".tmp"), "crashed copy");
  WriteBytes(file("scores.dat.1.tmp"), "an earlier run's copy");   // its id a live process's
  WriteBytes(file("scores.dat.x.tmp"), "not ours");
  SaveProgressNow();
  EXPECT_TRUE(fs::exists(file("scores.dat.tmp")));
  EXPECT_FALSE(fs::exists(file("scores.dat." + std::to_string(dead) + ".tmp")));
  EXPECT_FALSE(fs::exists(file("scores.dat.1.tmp")));
  EXPECT_TRUE(fs::exists(file("scores.dat.x.tmp")));
  EXPECT_FALSE(fs::exists(file(own)));
  EXPECT_EQ(fs::file_size(file("scores.dat")), static_cast<uintmax_t>(GameConfig::scoresFileBytes));
  // The temporary name is this run's own: blocking it (a folder, a link to a file elsewhere,
  // which is never written through) fails the save and keeps the old file.
  const std::string before = ReadBytes(file("scores.dat"));
  const fs::path elsewhere = folder.parent_path() / "elsewhere.txt";
  WriteBytes(elsewhere, "elsewhere");
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link" : "a folder");
    if (link)
      fs::create_symlink(elsewhere, file(own));
    else
      fs::create_directory(file(own));
    gameConfig.questHighScore[0] = link ? 98 : 99;
    platform::test::ClearOutputs();
    SaveProgressNow();
    // (Told once for its reason.)
    EXPECT_EQ(platform::test::ErrorOutput().find("could not save " + file("scores.dat").string()) != std::string::npos,
              !link) << platform::test::ErrorOutput();
    EXPECT_EQ(ReadBytes(file("scores.dat")), before);
    EXPECT_EQ(ReadBytes(elsewhere), "elsewhere");
    fs::remove(file(own));
  }
  SaveProgressNow();
  EXPECT_NE(ReadBytes(file("scores.dat")), before);
}

// A save keeps what the player set on the file: its permission bits, and a symbolic link (to a
// synced folder, say), through which the file it names is saved in that file's own folder. A link
// that names no file yet gets it; one that leads nowhere a file can be (a loop) is replaced.
TEST_F(Store, ASaveKeepsTheFilesModeAndSavesThroughALink) {
  namespace T = platform::test;
  using P = fs::perms;
  const fs::path synced = folder.parent_path() / "synced";
  fs::create_directories(synced / "deeper");
  struct Case {
    const char* what;
    std::function<void()> set;   // the file (and what it links to) before the save
    fs::path saved;              // where the bytes must land
    P mode;                      // the permission bits they must have there
  };
  const fs::path own = file("scores.dat"), there = synced / "scores.dat", deeper = synced / "deeper/scores.dat";
  const P privateMode = P::owner_read | P::owner_write;
  const P oddMode = P::owner_read | P::owner_write | P::others_read;
  auto made = [](const fs::path& f, P mode) {
    WriteBytes(f, "old");
    fs::permissions(f, mode);
  };
  const Case cases[] = {
      {"a private file", [&] { made(own, privateMode); }, own, privateMode},
      {"a relative link",
       [&] {
         made(there, privateMode);
         fs::create_symlink("../synced/scores.dat", own);
       },
       there, privateMode},
      {"a link to a link",
       [&] {
         made(deeper, oddMode);
         fs::create_symlink("deeper/scores.dat", there);
         fs::create_symlink(there, own);
       },
       deeper, oddMode},
      {"a link to no file yet", [&] { fs::create_symlink(there, own); }, there, P::none},
      {"a link to itself", [&] { fs::create_symlink("scores.dat", own); }, own, P::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& f : {own, there, deeper}) fs::remove(f);
    c.set();
    const bool linked = c.saved != own;
    T::ClearOutputs();
    gameConfig.questHighScore[0] = 77;
    SaveProgressNow();
    EXPECT_EQ(T::ErrorOutput(), "");
    EXPECT_EQ(fs::is_symlink(own), linked);
    EXPECT_EQ(fs::symlink_status(c.saved).type(), fs::file_type::regular);
    EXPECT_EQ(ReadBytes(c.saved), gameConfig.scoresBytes());
    if (c.mode != P::none) {
      EXPECT_EQ(fs::status(c.saved).permissions(), c.mode);
    }
    EXPECT_FALSE(HasTempFiles(folder));
    EXPECT_FALSE(HasTempFiles(synced));
    EXPECT_FALSE(HasTempFiles(synced / "deeper"));
  }
  // A profile file made private stays private through the profiles' own save.
  SaveProgressNow();
  fs::permissions(file("players.cfg"), P::owner_read | P::owner_write);
  players[0]->name = "Private";
  players[0]->index = 0;
  SaveProgressNow();
  EXPECT_EQ(fs::status(file("players.cfg")).permissions(), P::owner_read | P::owner_write);
  EXPECT_NE(ReadBytes(file("players.cfg")).find("Private"), std::string::npos);
}

TEST_F(Store, LookupsPickTheTableOfTheLastRuleBit) {
  gameConfig.questHighScore[5] = 50;
  gameConfig.questBestTime[5] = 55;
  gameConfig.arcadeHighScoreC[7] = 1;
  gameConfig.arcadeHighScoreG[7] = 2;
  gameConfig.arcadeHighScoreS[7] = 5;
  gameConfig.arcadeBestTimeT[7] = 30;
  gameConfig.blitzHighScore[2] = 900;
  const struct { int index, kind, mode; int32_t high, time; } cases[] = {
      {5, 1, 0, 50, 55},      {70, 1, 0, 0, 0},       {-1, 1, 0, 0, 0},
      {7, 2, 1, 1, 0},        {7, 2, 3, 2, 0},        {7, 2, 0x21, 5, 0},
      {7, 2, 8, 0, 30},       {7, 2, 0x80, 0, 0},     {999, 2, 1, 0, 0},
      {2, 3, 0, 900, 0},      {3, 3, 0, 0, 0},        {5, 4, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " kind " << c.kind << " mode " << c.mode);
    EXPECT_EQ(gameConfig.getHighScoreInt(c.index, c.kind, c.mode), c.high);
    EXPECT_EQ(gameConfig.getBestTimeInt(c.index, c.kind, c.mode), c.time);
  }
}

TEST_F(Store, RecordTexts) {
  const struct { int32_t score; const char* text; } scores[] = {
      {0, "00000"}, {42, "00042"}, {9999, "09999"}, {10000, "10000"}, {123456, "123456"}};
  for (const auto& c : scores) {
    gameConfig.arcadeHighScoreC[0] = c.score;
    EXPECT_EQ(gameConfig.getHighScore(0, 2, 1), c.text);
  }
  const struct { int32_t seconds; const char* text; } times[] = {
      {0, "00'00\""}, {75, "01'15\""}, {3600, "00'00\""}, {3725, "02'05\""}, {599, "09'59\""}};
  for (const auto& c : times) {
    gameConfig.arcadeBestTimeC[0] = c.seconds;
    EXPECT_EQ(gameConfig.getBestTime(0, 2, 1), c.text);
  }
}

}  // namespace
