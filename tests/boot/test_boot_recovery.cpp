// The start-up's recovery of a set of save files a stopped game committed, run by the program's own
// start-up: without the folder's lock it touches nothing a running copy may be writing, and a set
// it cannot finish (a file linked into a folder that is not there) is kept, told, and finished by a
// later start.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/config.h"
#include "shell/globals.h"
#include "shell/msgid.h"
#include "shell/player.h"
#include "shell/reset.h"
#include "shell/saver.h"
#include "shell/translation.h"
#include "test_boot_starters.h"
#include "test_boot_support.h"
#include "tests/support/game_start.h"
#include "tests/support/killed_saver.h"

using namespace boottest;
namespace T = platform::test;

namespace {

// Writes text to a file of /proc/self; false when it cannot.
bool WriteProc(const char* name, const std::string& text) {
  const int fd = open(name, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Runs save as process 1 of a pid namespace of its own (in a user namespace, which any user may
// make), killed from outside as it reaches its first "replace": a game started by a sandbox, its set
// committed and none of it put in place. 0 once it was so killed; 1 where no such namespace can be
// made here; 2 where the save never got that far. No save of this process may be in flight.
int KilledAsProcessOneAfterItsCommit(const std::function<void()>& save) {
  const pid_t outer = fork();
  if (outer == 0) {
    const std::string uid = std::to_string(getuid()), gid = std::to_string(getgid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) _exit(1);
    WriteProc("/proc/self/setgroups", "deny");
    if (!WriteProc("/proc/self/uid_map", "0 " + uid + " 1") || !WriteProc("/proc/self/gid_map", "0 " + gid + " 1"))
      _exit(1);
    int fds[2];
    if (pipe(fds) != 0) _exit(1);
    const pid_t first = fork();
    if (first == 0) {
      close(fds[0]);
      // The first process of a namespace cannot kill itself: it tells, and waits to be killed.
      savetest::SetStepHook([&](const std::string& step, const std::string&) {
        if (step != "replace") return;
        if (write(fds[1], "k", 1) != 1) _exit(3);
        for (;;) pause();
      });
      if (getpid() != 1) _exit(1);
      save();
      _exit(2);
    }
    close(fds[1]);
    char c = 0;
    const bool reached = first > 0 && read(fds[0], &c, 1) == 1;
    if (reached) kill(first, SIGKILL);
    int status = 0;
    if (first > 0) waitpid(first, &status, 0);
    _exit(reached ? 0 : WIFEXITED(status) && WEXITSTATUS(status) == 1 ? 1 : 2);
  }
  int status = 0;
  if (outer < 0 || waitpid(outer, &status, 0) != outer || !WIFEXITED(status)) return 2;
  return WEXITSTATUS(status);
}

// The process whose parent is pid; -1 while there is none.
pid_t ChildOf(pid_t pid) {
  std::error_code ec;
  for (fs::directory_iterator e("/proc", ec), end; !ec && e != end; e.increment(ec)) {
    const std::string name = e->path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadText(e->path() / "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    int parent = -1;
    char state = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == pid)
      return static_cast<pid_t>(std::stoi(name));
  }
  return -1;
}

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
    names.push_back("save-set." + platform::RunId() + ".commit");
    std::sort(names.begin(), names.end());
    return names;
  }
  // A set of the records and the profiles (linked where profiles says) committed by a game killed
  // before its first replacement; the digits its copies and record carry ("" where it was not so
  // killed).
  std::string KilledAfterItsCommit(const fs::path& profiles) {
    if (profiles != Settings() / "players.cfg") fs::create_symlink(profiles, Settings() / "players.cfg");
    const std::vector<SaveItem> set{{at("scores.dat"), newScores}, {at("players.cfg"), newProfiles}};
    const auto save = [&] { SaveFilesNow(set, false); };
    EXPECT_TRUE(WaitForSaves(5000));
    const int committed = testsupport::StepNumber(save, "replace", 1);
    WriteText(Settings() / "game.cfg", GameConfig().settingsText());
    WriteText(Settings() / "scores.dat", oldScores);
    WriteText(profiles, oldProfiles);
    std::vector<testsupport::SaverStep> steps;
    const bool killed = committed > 0 && testsupport::RunInAChildKilledAt(committed, save, steps);
    EXPECT_TRUE(killed);
    return killed ? testsupport::WriterOf(steps) : std::string();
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
  const std::string killed = KilledAfterItsCommit(Settings() / "players.cfg");
  ASSERT_FALSE(killed.empty());
  testsupport::GiveLeftOversTo({Settings()}, killed, std::to_string(first.pid()));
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
  const std::string killed = KilledAfterItsCommit(drive / "players.cfg");
  ASSERT_FALSE(killed.empty());
  const std::string copy = "players.cfg." + killed + ".tmp";
  ASSERT_TRUE(fs::exists(drive / copy));
  fs::rename(drive, away);
  ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session));
  ASSERT_TRUE(WaitForSaves(10000));
  EXPECT_EQ(gameConfig.arcadeHighScoreC[0], 2180);
  EXPECT_TRUE(ReadText(Settings() / "scores.dat") == newScores);
  EXPECT_TRUE(ReadText(away / "players.cfg") == oldProfiles);
  const std::string& pid = killed;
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
// its progress can never be put in place, and the notice says so, naming both files of the set,
// and what becomes of them. The game goes on with the files as they were, and that start ends the
// set: the next start tells nothing of it, and keeps the game's later save.
TEST_F(Recovery, ASetWhoseCopyIsNotTheGamesIsToldItNeverComes) {
  fs::create_directories(Settings());
  const std::string killed = KilledAfterItsCommit(Settings() / "players.cfg");
  ASSERT_FALSE(killed.empty());
  const fs::path copy = Settings() / ("players.cfg." + killed + ".tmp");
  ASSERT_TRUE(fs::exists(copy));
  WriteText(copy, oldProfiles);
  ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session));
  const std::string profiles = at("players.cfg"), scores = at("scores.dat");
  EXPECT_NE(program.startNotice.find(sMsg[msg::SetNeverFinished] + "\n\n" + scores + "\n" + profiles + " ("),
            std::string::npos)
      << program.startNotice;
  EXPECT_EQ(program.startNotice.find(sMsg[msg::SetNotFinished]), std::string::npos) << program.startNotice;
  EXPECT_NE(T::ErrorOutput().find(profiles + " (its new copy is not one the game wrote, so it is not used: " +
                                  copy.string() + "); the set saved with it can never be put in place whole"),
            std::string::npos)
      << T::ErrorOutput();
  EXPECT_TRUE(ReadText(Settings() / "scores.dat") == oldScores);
  EXPECT_EQ(LeftIn(Settings()), std::vector<std::string>{});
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

// Two runs of the game, each the first process of a pid namespace of its own, as a sandbox starts
// it: both have the same process id. The first one's set (the settings, a won board's records, the
// profiles linked into a drive that is then away) waits. Every save of the second run lands beside
// the first run's copies, and the next start with the drive back puts the first run's win in place
// without undoing any save of the second.
TEST_F(Recovery, ARunNeverMeetsTheNamesOfAnEarlierRunOfTheSameProcessId) {
  const fs::path drive = fs::path(session.root()) / "drive", away = fs::path(session.root()) / "drive.away";
  fs::create_directories(drive);
  fs::create_directories(Settings());
  fs::create_symlink(drive / "players.cfg", Settings() / "players.cfg");
  GameConfig windowed;
  windowed.Windowed = 1;
  const std::string oldSettings = GameConfig().settingsText(), newSettings = windowed.settingsText();
  WriteText(Settings() / "game.cfg", oldSettings);
  WriteText(Settings() / "scores.dat", oldScores);
  WriteText(drive / "players.cfg", oldProfiles);
  const std::vector<SaveItem> set{
      {at("game.cfg"), newSettings}, {at("scores.dat"), newScores}, {at("players.cfg"), newProfiles}};
  ASSERT_TRUE(WaitForSaves(5000));
  const int first = KilledAsProcessOneAfterItsCommit([&] { SaveFilesNow(set, false); });
  if (first == 1) GTEST_SKIP() << "no pid namespace can be made here (a user namespace and a pid namespace)";
  ASSERT_EQ(first, 0) << "the first run's save never committed";
  const std::vector<std::string> left = LeftIn(Settings());
  ASSERT_EQ(left.size(), 3u);   // its record, the settings' and the records' copies
  if (access("/usr/bin/unshare", X_OK) != 0 ||
      std::system("/usr/bin/unshare -rpf --mount-proc true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no pid namespace can be made here (unshare -rpf --mount-proc)";
  fs::rename(drive, away);

  const fs::path errFile = fs::path(session.root()) / "err.txt";
  const std::string exe = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Tessaroon";
  const pid_t started = StartProgram(
      "/usr/bin/unshare",
      {"XDG_DATA_HOME=" + session.userDir(), "HOME=" + session.root() + "/home", "SDL_VIDEODRIVER=offscreen",
       "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null", "TESSAROON_DEBUG=1"},
      errFile, fs::path(), Launch{{"-rpf", "--mount-proc", exe}});
  // Once the game has read its files, it is asked to end, and its shut-down saves them.
  ASSERT_TRUE(PollUntil([&] { return ReadText(errFile).find("lastPlayer=") != std::string::npos; },
                        std::chrono::seconds(30)))
      << ReadText(errFile);
  const pid_t game = ChildOf(started);
  ASSERT_GT(game, 0);
  kill(game, SIGTERM);
  const Outcome o = FinishProgram(started, errFile, std::chrono::seconds(30));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err.find("could not save"), std::string::npos) << o.err;
  const std::string secondSettings = ReadText(Settings() / "game.cfg");
  EXPECT_TRUE(ReadText(Settings() / "scores.dat") == newScores);
  EXPECT_EQ(secondSettings, newSettings);
  // Beside the first run's set, the second run's record of what it saved over it.
  std::vector<std::string> now = LeftIn(Settings());
  ASSERT_EQ(now.size(), 4u) << o.err;
  EXPECT_TRUE(std::includes(now.begin(), now.end(), left.begin(), left.end()));

  fs::rename(away, drive);
  ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session));
  EXPECT_EQ(ReadText(Settings() / "game.cfg"), secondSettings);
  EXPECT_TRUE(ReadText(Settings() / "scores.dat") == newScores);
  EXPECT_TRUE(ReadText(drive / "players.cfg") == newProfiles);
  EXPECT_EQ(gameConfig.Windowed, 1);
  EXPECT_EQ(LeftIn(Settings()), std::vector<std::string>{});
  EXPECT_EQ(LeftIn(drive), std::vector<std::string>{});
}

}  // namespace
