// Player profiles: the byte layout of "players.cfg", damaged and short files, saves that fail
// part-way, slot placement, and the trophy rules.
#include "tests/shell/test_records_support.h"
#include "shell/fatalstop.h"
#include "shell/saveread.h"

using namespace recordstest;

namespace {

using Players = RecordsTest;
constexpr size_t kRecord = 40632;

// A profile with a distinct value in every kind of field.
void FillProfile(tPlayer& p, int slot) {
  p.name = "Ana Lu\xed" "s";
  p.index = slot;
  p.questScore[0] = 100;
  p.questScore[69] = -7;
  p.curQuest = 12;
  p.curLine = 3;
  p.curBG = 9;
  p.victoriesC[0] = 1;
  p.victoriesS[999] = 255;
  p.defeatsT[500] = 4;
  p.defeatsS[999] = 2;
  p.BlitzWon[2] = 1;
  p.BlitzWon[9] = 1;
  p.tutorial[6] = 1;
  p.achUnlocked[13] = 2;
  p.tileset = {1, 1, 0, 1, 0};
  p.curMap = 998;
  p.curEstilo = 4;
  p.curTile = 3;
  p.showFreeTiles = 0;
}

TEST_F(Players, RecordLayoutIsByteExact) {
  FillProfile(*players[1], 1);
  SaveProgressNow();
  const std::string bytes = ReadBytes(file("players.cfg"));
  ASSERT_EQ(bytes.size(), 5 * kRecord);
  const size_t r = kRecord;   // slot 1
  EXPECT_EQ(bytes.substr(r, 20), std::string("Ana Lu\xed" "s") + std::string(12, ' '));
  EXPECT_EQ(IntAt(bytes, r + 20), 1);
  EXPECT_EQ(IntAt(bytes, r + 24), 100);
  EXPECT_EQ(IntAt(bytes, r + 300), -7);
  EXPECT_EQ(IntAt(bytes, r + 304), 12);
  EXPECT_EQ(IntAt(bytes, r + 308), 3);
  EXPECT_EQ(IntAt(bytes, r + 312), 9);
  EXPECT_EQ(IntAt(bytes, r + 316), 1);                     // victoriesC[0]
  EXPECT_EQ(IntAt(bytes, r + 316 + 40 * 500 + 28), 4);     // defeatsT[500]
  EXPECT_EQ(IntAt(bytes, r + 316 + 40 * 999 + 16), 255);   // victoriesS[999]
  EXPECT_EQ(IntAt(bytes, r + 316 + 40 * 999 + 36), 2);     // defeatsS[999]
  EXPECT_EQ(IntAt(bytes, r + 40316 + 8 * 2), 1);           // BlitzWon[2]
  EXPECT_EQ(IntAt(bytes, r + 40316 + 8 * 6 + 4), 1);       // tutorial[6]
  EXPECT_EQ(IntAt(bytes, r + 40316 + 8 * 9), 1);           // BlitzWon[9]
  EXPECT_EQ(IntAt(bytes, r + 40396 + 4 * 13), 2);          // achUnlocked[13]
  EXPECT_EQ(IntAt(bytes, r + 40596 + 4 * 3), 1);           // tileset[3]
  EXPECT_EQ(IntAt(bytes, r + 40616), 998);
  EXPECT_EQ(IntAt(bytes, r + 40620), 4);
  EXPECT_EQ(IntAt(bytes, r + 40624), 3);
  EXPECT_EQ(IntAt(bytes, r + 40628), 0);
  // A free slot holds the defaults of a new profile.
  EXPECT_EQ(bytes.substr(0, 20), std::string("tester") + std::string(14, ' '));
  EXPECT_EQ(IntAt(bytes, 20), -1);
  EXPECT_EQ(IntAt(bytes, 40596), 1);
  EXPECT_EQ(IntAt(bytes, 40628), 1);

  fillPlayerSlots();
  loadPlayers();
  EXPECT_EQ(players[1]->toRecord(), bytes.substr(r, kRecord));
  EXPECT_EQ(players[1]->name, "Ana Lu\xed" "s");
}

TEST_F(Players, NamesAreCutOrPaddedToTheirField) {
  players[0]->name = "ABCDEFGHIJKLMNOPQRSTUVWXY";   // 25 characters
  players[1]->name = "Bob";
  players[2]->name = "  Cy  ";
  players[3]->name = "";
  SaveProgressNow();
  const std::string bytes = ReadBytes(file("players.cfg"));
  ASSERT_EQ(bytes.size(), 5 * kRecord);
  EXPECT_EQ(bytes.substr(0, 20), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(bytes.substr(kRecord, 20), "Bob" + std::string(17, ' '));
  fillPlayerSlots();
  loadPlayers();
  EXPECT_EQ(players[0]->name, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(players[2]->name, "Cy");
  EXPECT_EQ(players[3]->name, "");
}

TEST_F(Players, DamagedRecordIsBroughtIntoRange) {
  SaveProgressNow();
  std::string bytes = ReadBytes(file("players.cfg"));
  const size_t r = 2 * kRecord;
  PutIntAt(bytes, r + 20, 9);          // index
  PutIntAt(bytes, r + 40620, 7);       // curEstilo
  PutIntAt(bytes, r + 40624, -1);      // curTile
  PutIntAt(bytes, r + 312, 55);        // curBG
  PutIntAt(bytes, r + 40616, 5000);    // curMap
  PutIntAt(bytes, r + 304, -3);        // curQuest
  PutIntAt(bytes, r + 308, 4);         // curLine
  PutIntAt(bytes, r + 316, 300);       // victoriesC[0]: low 8 bits
  PutIntAt(bytes, kRecord + 304, 85);  // slot 1: a step past the last one
  WriteBytes(file("players.cfg"), bytes);
  loadPlayers();
  const tPlayer& p = *players[2];
  EXPECT_EQ(p.index, 2);
  EXPECT_EQ(p.curEstilo, 0);
  EXPECT_EQ(p.curTile, 0);
  EXPECT_EQ(p.curBG, 0);
  EXPECT_EQ(p.curMap, 0);
  EXPECT_EQ(p.curQuest, 0);
  EXPECT_EQ(p.curLine, 0);
  EXPECT_EQ(p.victoriesC[0], 44);
  EXPECT_EQ(players[1]->curQuest, 999);
  EXPECT_EQ(players[1]->index, -1);
}

// A player file of another size than five whole records is none the game wrote: it is put aside
// whole, never read in part, and every slot stays free; a device that never ends is no file at all.
TEST_F(Players, ShortOrOversizedFileIsPutAsideNotReadInPart) {
  for (int j = 0; j < 5; ++j) {
    FillProfile(*players[j], j);
    players[j]->name = "P" + std::to_string(j);
  }
  SaveProgressNow();
  const std::string records = ReadBytes(file("players.cfg"));
  for (const std::string& bytes : {records.substr(0, 50000), records + std::string(4 << 20, '\x55')}) {
    SCOPED_TRACE(bytes.size());
    ResetShellState();
    path = folder.string() + "/";
    WriteBytes(file("players.cfg"), bytes);
    fillPlayerSlots();
    loadPlayers();
    for (int j = 0; j < 5; ++j) {
      EXPECT_EQ(players[j]->index, -1);
      EXPECT_EQ(players[j]->name, "tester");
    }
    EXPECT_FALSE(fs::exists(file("players.cfg")));
    ASSERT_EQ(SetAsideFiles().size(), 1u);
    EXPECT_EQ(ReadBytes(folder / SetAsideFiles()[0].copy), bytes);
    fs::remove(folder / SetAsideFiles()[0].copy);
  }
  // A device in the file's place is no players file: the slots stay free, nothing is put aside.
  ResetShellState();
  path = folder.string() + "/";
  fs::create_symlink("/dev/zero", file("players.cfg"));
  fillPlayerSlots();
  loadPlayers();
  EXPECT_EQ(players[4]->index, -1);
  EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(Players, LastPlayerChoosesTheCurrentProfile) {
  const PlayerRef startProfile = curPlayer;
  gameConfig.lastPlayer = -1;
  loadPlayers();   // no file
  EXPECT_EQ(curPlayer, startProfile);

  gameConfig.lastPlayer = 2;
  loadPlayers();
  EXPECT_EQ(curPlayer, players[2]);
  EXPECT_EQ(curPlayer->index, -1);

  for (int bad : {5, -2}) {
    curPlayer = startProfile;
    gameConfig.lastPlayer = bad;
    loadPlayers();
    EXPECT_EQ(curPlayer, startProfile);
  }
}

// Settings that name no profile in use: only a game.cfg lost, damaged or cut starts on the profile in
// use (so a lost file never splits a player in two); one read whole naming none, as a deleted
// current profile leaves it, starts on a new profile without a slot.
TEST_F(Players, SettingsNamingNoProfileStartOnTheProfileInUseOnlyWhenNotWhole) {
  struct Case {
    const char* what;
    const char* settings;   // null: no game.cfg
    int chosen;             // -1: the start's own new profile
  };
  const Case cases[] = {
      {"whole, naming none", "0\r\n0.8\r\n1\r\n-1\r\n-1\r\n", -1},
      {"whole, LF only and no last LF", "0\n0.8\n1\n-1\n-1", -1},
      {"removed", nullptr, 0},
      {"cut before the last player", "0\r\n0.8\r\n1\r\n-1\r\n", 0},
      {"another line damaged", "x\r\n0.8\r\n1\r\n-1\r\n-1\r\n", 0},
      {"whole, naming a free slot", "0\r\n0.8\r\n1\r\n-1\r\n3\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetShellState();
    path = folder.string() + "/";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fillPlayerSlots();
    FillProfile(*players[0], 0);
    SaveProgressNow();
    fs::remove(file("game.cfg"));
    if (c.settings) WriteBytes(file("game.cfg"), c.settings);
    fillPlayerSlots();
    const PlayerRef startProfile = tPlayer::New();
    curPlayer = startProfile;
    gameConfig.Load();
    loadPlayers();
    EXPECT_EQ(gameConfig.lastPlayer, c.chosen);
    if (c.chosen == -1) {
      EXPECT_EQ(curPlayer, startProfile);
      EXPECT_EQ(curPlayer->index, -1);
    } else {
      EXPECT_EQ(curPlayer, players[c.chosen]);
    }
  }
}

// A new profile (a fresh start, or the one a deleted current profile leaves) has no slot until its
// first game, yet the option its player sets is there after a restart, and goes with it into the
// slot it then takes; the list of profiles gains none in the meantime.
TEST_F(Players, NewProfilesOptionIsKeptOverARestartBeforeItHasASlot) {
  struct Case {
    const char* what;
    bool otherProfile;   // a profile in slot 0, the current one deleted
  };
  for (const Case& c : {Case{"fresh start", false}, Case{"after the current profile was deleted", true}}) {
    for (const int32_t option : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + ", dim " + std::to_string(option));
      ResetShellState();
      path = folder.string() + "/";
      fs::remove_all(folder);
      fs::create_directories(folder);
      fillPlayerSlots();
      gameConfig.reset();
      if (c.otherProfile) FillProfile(*players[0], 0);
      curPlayer = tPlayer::New();
      curPlayer->showFreeTiles = option == 0 ? 0 : 1;
      if (option == 1) {   // unticked and saved, then ticked again
        curPlayer->showFreeTiles = 0;
        SaveProgressNow();
        curPlayer->showFreeTiles = 1;
      }
      SaveProgressNow();

      fillPlayerSlots();   // the restart
      curPlayer = tPlayer::New();
      gameConfig.reset();
      gameConfig.Load();
      loadPlayers();
      EXPECT_EQ(curPlayer->index, -1);
      EXPECT_EQ(curPlayer->showFreeTiles, option);
      if (c.otherProfile) {
        EXPECT_EQ(players[0]->showFreeTiles, 0);   // the other profile's own
      }
      for (int j = c.otherProfile ? 1 : 0; j < 5; ++j) EXPECT_EQ(players[j]->index, -1) << j;

      MarkSaveFilesRead(true);   // its first game
      testCurPlayer();
      MarkSaveFilesRead(false);
      ASSERT_TRUE(WaitForSaves(10000));
      const int slot = c.otherProfile ? 1 : 0;
      EXPECT_EQ(curPlayer->index, slot);
      fillPlayerSlots();
      gameConfig.reset();
      gameConfig.Load();
      loadPlayers();
      EXPECT_EQ(players[slot]->index, slot);
      EXPECT_EQ(players[slot]->showFreeTiles, option);
      for (int j = slot + 1; j < 5; ++j) EXPECT_EQ(players[j]->showFreeTiles, 1) << j;
    }
  }
}

TEST_F(Players, FailedSaveLeavesTheOldFile) {
  players[0]->name = "Old";
  players[0]->index = 0;
  SaveProgressNow();
  const std::string before = ReadBytes(file("players.cfg"));
  players[0]->name = "New";
  platform::test::FailWritesAfter(1000);
  SaveProgressNow();
  platform::test::FailWritesAfter(-1);
  EXPECT_EQ(ReadBytes(file("players.cfg")), before);
  EXPECT_FALSE(HasTempFiles(folder));
}

TEST_F(Players, CurrentProfileTakesTheLowestFreeSlotOnce) {
  for (int j : {0, 2, 4}) players[j]->index = j;
  MarkSaveFilesRead(true);   // a started game: its files were read
  testCurPlayer();
  MarkSaveFilesRead(false);
  EXPECT_EQ(curPlayer->index, 1);
  EXPECT_EQ(players[1], curPlayer);
  EXPECT_EQ(gameConfig.lastPlayer, 1);
  ASSERT_TRUE(WaitForSaves(10000));
  ASSERT_TRUE(fs::exists(file("game.cfg")));
  EXPECT_TRUE(fs::exists(file("scores.dat")));
  EXPECT_EQ(ReadBytes(file("game.cfg")).substr(ReadBytes(file("game.cfg")).size() - 3), "1\r\n");
  // The profile is saved with the slot it takes: a start after a crash finds the slot named above.
  ASSERT_TRUE(fs::exists(file("players.cfg")));
  EXPECT_EQ(IntAt(ReadBytes(file("players.cfg")), kRecord + 20), 1);

  fs::remove(file("game.cfg"));
  testCurPlayer();   // placed already: nothing changes, nothing is written
  EXPECT_EQ(curPlayer->index, 1);
  EXPECT_FALSE(fs::exists(file("game.cfg")));

  const PlayerRef outsider = tPlayer::New();
  outsider->index = 7;
  curPlayer = outsider;
  testCurPlayer();
  EXPECT_EQ(outsider->index, 7);
  EXPECT_FALSE(fs::exists(file("game.cfg")));
}

TEST_F(Players, FreeSlotProfileMovesWithoutStayingInItsOwnSlot) {
  gameConfig.lastPlayer = 2;
  loadPlayers();   // no file: the free profile of slot 2 becomes current
  const PlayerRef moved = curPlayer;
  testCurPlayer();
  EXPECT_EQ(players[0], moved);
  EXPECT_EQ(moved->index, 0);
  EXPECT_NE(players[2], moved);
  EXPECT_EQ(players[2]->index, -1);
  SaveProgressNow();
  const std::string bytes = ReadBytes(file("players.cfg"));
  EXPECT_EQ(IntAt(bytes, 20), 0);
  EXPECT_EQ(IntAt(bytes, 2 * kRecord + 20), -1);
}

TEST_F(Players, NoFreeSlotLeavesEverythingAsItWas) {
  for (int j = 0; j < 5; ++j) players[j]->index = j;
  gameConfig.lastPlayer = 3;
  testCurPlayer();
  EXPECT_EQ(curPlayer->index, -1);
  EXPECT_EQ(gameConfig.lastPlayer, 3);
  EXPECT_FALSE(fs::exists(file("game.cfg")));
}

// --- trophy rules ------------------------------------------------------------------------------

struct TrophyCase {
  const char* name;
  std::function<void(tPlayer&)> build;
  std::vector<int> expectOne;    // entries that end as 1
  std::vector<int> expectZero;   // entries that end as 0
};

void WinAll(tPlayer::Counters& c, int upTo = 104) {
  for (int j = 0; j < upTo; ++j) c[j] = 1;
}

TEST_F(Players, TrophyRules) {
  const TrophyCase cases[] = {
      {"new profile: nothing", [](tPlayer&) {}, {}, {1, 8, 9, 10, 11, 12, 13}},
      {"three blitz wins", [](tPlayer& p) { p.BlitzWon[0] = p.BlitzWon[1] = p.BlitzWon[2] = 1; },
       {8}, {1}},
      {"a blitz entry of 2 is not a win", [](tPlayer& p) { p.BlitzWon[0] = 2; p.BlitzWon[1] = p.BlitzWon[2] = 1; },
       {}, {8}},
      {"every layout under FreeCell", [](tPlayer& p) { WinAll(p.victoriesF); }, {12}, {9, 10, 11, 13, 1}},
      {"one FreeCell layout missing", [](tPlayer& p) { WinAll(p.victoriesF); p.victoriesF[103] = 0; },
       {}, {12}},
      {"counters of 255 count, layouts past 103 do not matter",
       [](tPlayer& p) { WinAll(p.victoriesC); p.victoriesC[50] = 255; p.victoriesC[104] = 0; }, {9}, {}},
      {"trophies 3..13 won, 0 and 2 locked: progress trophy",
       [](tPlayer& p) { for (int t = 3; t <= 13; ++t) p.achUnlocked[t] = t % 2 ? 1 : 2; }, {1}, {0, 2}},
      {"last blitz win completes the set",
       [](tPlayer& p) {
         for (int t = 3; t <= 13; ++t) p.achUnlocked[t] = t == 8 ? 0 : 2;
         p.BlitzWon[0] = p.BlitzWon[1] = p.BlitzWon[2] = 1;
       }, {1, 8}, {}},
      {"one of 3..13 missing: no progress trophy",
       [](tPlayer& p) { for (int t = 3; t <= 12; ++t) p.achUnlocked[t] = 1; }, {}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tPlayer p;
    c.build(p);
    EXPECT_EQ(p.CheckAchievements(), 0);
    for (int t : c.expectOne) EXPECT_EQ(p.achUnlocked[t], 1) << "trophy " << t;
    for (int t : c.expectZero) EXPECT_EQ(p.achUnlocked[t], 0) << "trophy " << t;
  }
}

TEST_F(Players, ShownTrophiesStayShownAndAreNotUnseen) {
  tPlayer p;
  EXPECT_EQ(p.AchievementUnlocked(), 0);
  WinAll(p.victoriesS);
  p.achUnlocked[13] = 2;
  p.achUnlocked[0] = 2;
  p.CheckAchievements();
  EXPECT_EQ(p.achUnlocked[13], 2);
  EXPECT_EQ(p.AchievementUnlocked(), 0);
  p.victoriesS.fill(0);   // a won trophy is never locked again
  p.achUnlocked[49] = 1;
  p.CheckAchievements();
  EXPECT_EQ(p.achUnlocked[13], 2);
  EXPECT_EQ(p.AchievementUnlocked(), 1);
}

TEST_F(Players, NewProfileDefaults) {
  bv::commondata::ResetNames();
  session.setEnv("USER", "");
  tPlayer p;
  EXPECT_EQ(p.name, "Player");
  EXPECT_EQ(p.index, -1);
  EXPECT_EQ(p.tileset, (std::array<uint8_t, 5>{1, 0, 0, 0, 0}));
  EXPECT_EQ(p.showFreeTiles, 1);
  EXPECT_EQ(p.curQuest, 0);
  EXPECT_EQ(p.Load(), 0);
  EXPECT_EQ(p.Save(), 0);
}

}  // namespace
