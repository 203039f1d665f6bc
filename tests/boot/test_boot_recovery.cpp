// The start-up's recovery of a set of save files a stopped game committed, run by the program's own
// start-up: without the folder's lock it touches nothing a running copy may be writing, and a set
// it cannot finish (a file linked into a folder that is not there) is kept, told, and finished by a
// later start.
#include <algorithm>
#include <string>
#include <vector>

#include "shell/config.h"
#include "shell/globals.h"
#include "shell/msgid.h"
#include "shell/player.h"
#include "shell/reset.h"
#include "shell/saver.h"
#include "shell/translation.h"
#include "test_boot_support.h"
#include "tests/support/game_start.h"
#include "tests/support/killed_saver.h"

using namespace boottest;
namespace T = platform::test;

namespace {

class Recovery : public ::testing::Test {
 protected:
  void SetUp() override {
    T::FailGraphics(0);
    T::FailWritesAfter(-1);
    // The killed game's set is saved before any start: nothing an earlier test's saver kept (a set
    // that failed, to be saved again with the next) may ride along with it.
    ResetShellState();
  }
  void TearDown() override {
    WaitForSaves(10000);
    testsupport::EndGameHeadless();
    ResetShellState();   // nothing of these starts is saved by a later test's stop
  }
  // The next start of the game on the same folder.
  void StartAgain() {
    testsupport::EndGameHeadless();
    fs::remove(fs::path(session.appDir()) / "Tessaroon.app");
    T::SetAppDir(session.appDir());
    testsupport::StartGameHeadless(session);
  }
  fs::path Settings() const { return fs::path(session.userDir()) / "Brevolt" / "Tessaroon"; }
  std::string at(const char* name) const { return (Settings() / name).string(); }
  // The names in a folder that a save or a record leaves (".tmp", ".commit"), in order.
  static std::vector<std::string> LeftIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".tmp" || e.path().extension() == ".commit") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Those names and the record of this game's own saves of a waiting set's files, in order.
  static std::vector<std::string> WithOwnRecord(std::vector<std::string> names) {
    names.push_back("save-set." + std::to_string(platform::ProcessId()) + ".commit");
    std::sort(names.begin(), names.end());
    return names;
  }
  // A set of the records and the profiles (linked where profiles says) committed by a game killed
  // before its first replacement; the game's process id.
  int KilledAfterItsCommit(const fs::path& profiles) {
    if (profiles != Settings() / "players.cfg") fs::create_symlink(profiles, Settings() / "players.cfg");
    const std::vector<SaveItem> set{{at("scores.dat"), newScores}, {at("players.cfg"), newProfiles}};
    const auto save = [&] { SaveFilesNow(set, false); };
    EXPECT_TRUE(WaitForSaves(5000));
    const int committed = testsupport::StepNumber(save, "replace", 1);
    WriteText(Settings() / "game.cfg", GameConfig().settingsText());
    WriteText(Settings() / "scores.dat", oldScores);
    WriteText(profiles, oldProfiles);
    std::vector<testsupport::SaverStep> steps;
    int pid = 0;
    EXPECT_TRUE(committed > 0 && testsupport::RunInAChildKilledAt(committed, save, steps, &pid));
    return pid;
  }
  harness::Session session;
  const std::string oldScores = GameConfig().scoresBytes();
  const std::string newScores = [] {
    GameConfig won;
    won.arcadeHighScoreC[0] = 2180;
    return won.scoresBytes();
  }();
  const std::string oldProfiles = std::string(5 * tPlayer::recordBytes, '\0');
  const std::string newProfiles = [] {
    tPlayer anna;
    anna.name = "Anna";
    anna.index = 0;
    anna.victoriesC[0] = 1;
    std::string bytes = anna.toRecord();
    for (int j = 1; j < 5; ++j) bytes += tPlayer().toRecord();
    return bytes;
  }();
};

// A second game on a folder whose lock cannot be taken (a folder named like the lock file), while
// the first game, still running, is in the middle of a save it has committed: its copies and its
// record stay as they are, and no file is replaced; nor do the second game's own saves remove a
// copy of another game. Once the second game has saved its own progress, a start that holds the
// lock finishes the first game's set but never puts it over that progress.
TEST_F(Recovery, WithoutTheLockNothingOfARunningCopyIsTouched) {
  fs::create_directories(Settings());
  const testsupport::LiveProcess first;
  const int killed = KilledAfterItsCommit(Settings() / "players.cfg");
  ASSERT_GT(killed, 0);
  testsupport::GiveLeftOversTo({Settings()}, killed, first.pid());
  // And a copy of a game whose process this one cannot see (in another process namespace).
  int unseen = 4194000;
  while (platform::ProcessRunning(unseen)) ++unseen;
  WriteText(Settings() / ("players.cfg." + std::to_string(unseen) + ".tmp"), "its copy");
  const std::vector<std::string> left = LeftIn(Settings());
  ASSERT_EQ(left.size(), 4u);   // the first game's record and its two copies, the unseen game's copy
  fs::create_directories(Settings() / "game.lock");
  ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session));
  EXPECT_EQ(LeftIn(Settings()), left);
  EXPECT_TRUE(ReadText(Settings() / "scores.dat") == oldScores);
  EXPECT_TRUE(ReadText(Settings() / "players.cfg") == oldProfiles);
  EXPECT_NE(T::ErrorOutput().find("save-set." + std::to_string(first.pid()) + ".commit"), std::string::npos)
      << T::ErrorOutput();
  // The second game plays on the first game's set (Anna and her win are there), and its progress is
  // another win of hers.
  ASSERT_TRUE(players[0] && players[0]->name == "Anna" && players[0]->victoriesC[0] == 1);
  players[0]->victoriesC[3] = 1;
  SaveProgress();
  ASSERT_TRUE(WaitForSaves(10000));
  const std::string progress = ReadText(Settings() / "players.cfg");
  ASSERT_TRUE(progress != oldProfiles && progress != newProfiles);
  EXPECT_TRUE(ReadText(Settings() / "scores.dat") == newScores);
  // Beside them, the second game's own record of what it saved over the first game's set.
  EXPECT_EQ(LeftIn(Settings()), WithOwnRecord(left));

  fs::remove(Settings() / "game.lock");
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  EXPECT_TRUE(ReadText(Settings() / "scores.dat") == newScores);
  EXPECT_TRUE(ReadText(Settings() / "players.cfg") == progress);
  EXPECT_EQ(LeftIn(Settings()), std::vector<std::string>{});
}

// The profiles linked into a folder that is not there at the next start (a drive not mounted):
// nothing of the set is put in place, its record and copies are kept, and stderr and the title's
// notice name the file that waits and why. The game plays on the set's records, so the start's own
// save (the profiles could not be read) writes the new records; the profiles' copy waits. Once the
// folder is back, the start after puts the profiles in place.
TEST_F(Recovery, ASetThatCannotBeFinishedIsKeptUntilItCan) {
  const fs::path drive = fs::path(session.root()) / "drive", away = fs::path(session.root()) / "drive.away";
  fs::create_directories(drive);
  fs::create_directories(Settings());
  const int killed = KilledAfterItsCommit(drive / "players.cfg");
  ASSERT_GT(killed, 0);
  const std::string copy = "players.cfg." + std::to_string(killed) + ".tmp";
  ASSERT_TRUE(fs::exists(drive / copy));
  fs::rename(drive, away);
  ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session));
  ASSERT_TRUE(WaitForSaves(10000));
  EXPECT_EQ(gameConfig.arcadeHighScoreC[0], 2180);
  EXPECT_TRUE(ReadText(Settings() / "scores.dat") == newScores);
  EXPECT_TRUE(ReadText(away / "players.cfg") == oldProfiles);
  const std::string pid = std::to_string(killed);
  EXPECT_EQ(LeftIn(Settings()), WithOwnRecord({"save-set." + pid + ".commit", "scores.dat." + pid + ".tmp"}));
  EXPECT_TRUE(fs::exists(away / copy));
  const std::string waits = (drive / "players.cfg").string();
  EXPECT_NE(T::ErrorOutput().find(waits + " (its folder is not there)"), std::string::npos) << T::ErrorOutput();
  EXPECT_NE(program.startNotice.find(waits), std::string::npos) << program.startNotice;
  EXPECT_EQ(program.startNotice.find(sMsg[msg::SetNeverFinished]), std::string::npos) << program.startNotice;

  fs::rename(away, drive);
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  EXPECT_TRUE(ReadText(Settings() / "scores.dat") == newScores);
  EXPECT_TRUE(ReadText(drive / "players.cfg") == newProfiles);
  EXPECT_TRUE(fs::is_symlink(Settings() / "players.cfg"));
  EXPECT_EQ(LeftIn(Settings()), std::vector<std::string>{});
  EXPECT_EQ(LeftIn(drive), std::vector<std::string>{});
  EXPECT_EQ(program.startNotice.find(waits), std::string::npos) << program.startNotice;
}

// A set whose profiles' copy is not the one the game wrote (its bytes changed since the commit):
// its progress can never be put in place, and the notice says so, and what becomes of it. The game
// goes on with the profiles as they were; once it has saved them, the next start keeps that save
// and removes what is left of the set.
TEST_F(Recovery, ASetWhoseCopyIsNotTheGamesIsToldItNeverComes) {
  fs::create_directories(Settings());
  const int killed = KilledAfterItsCommit(Settings() / "players.cfg");
  ASSERT_GT(killed, 0);
  const fs::path copy = Settings() / ("players.cfg." + std::to_string(killed) + ".tmp");
  ASSERT_TRUE(fs::exists(copy));
  WriteText(copy, oldProfiles);
  ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session));
  const std::string profiles = at("players.cfg");
  const size_t never = program.startNotice.find(sMsg[msg::SetNeverFinished] + "\n\n" + profiles + " (");
  EXPECT_NE(never, std::string::npos) << program.startNotice;
  EXPECT_EQ(program.startNotice.find(sMsg[msg::SetNotFinished]), std::string::npos) << program.startNotice;
  EXPECT_NE(T::ErrorOutput().find(profiles + " (its new copy is not one the game wrote, so it is not used: " +
                                  copy.string() + "); its new bytes can never be put in place"),
            std::string::npos)
      << T::ErrorOutput();
  ASSERT_TRUE(curPlayer);
  curPlayer->victoriesC[3] = 1;
  SaveProgress();
  ASSERT_TRUE(WaitForSaves(10000));
  const std::string progress = ReadText(Settings() / "players.cfg");
  ASSERT_TRUE(progress != oldProfiles && progress != newProfiles);

  ASSERT_NO_FATAL_FAILURE(StartAgain());
  EXPECT_TRUE(ReadText(Settings() / "players.cfg") == progress);
  EXPECT_EQ(LeftIn(Settings()), std::vector<std::string>{});
  EXPECT_EQ(program.startNotice.find(profiles), std::string::npos) << program.startNotice;
}

}  // namespace
