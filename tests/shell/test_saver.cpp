// Files saved as one set: every new copy on disk before the first old file is replaced, a process
// killed before that leaves the old set whole, the saver thread's queue (the latest bytes win), how
// its failures are told, and the clean-up of copies left by processes that ended.
#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/stream.h"
#include "shell/pacing.h"
#include "shell/saver.h"
#include "tests/shell/test_records_support.h"

using namespace recordstest;

namespace {

struct Step {
  std::string step, what;
};

// Holds the saver at its first step until opened, so that later sets queue behind it.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false, reached = false;
  void hold() {
    std::unique_lock<std::mutex> lock(m);
    reached = true;
    cv.notify_all();
    cv.wait(lock, [&] { return open; });
  }
  void waitReached() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return reached; });
  }
  void release() {
    const std::lock_guard<std::mutex> lock(m);
    open = true;
    cv.notify_all();
  }
};

class Saver : public RecordsTest {
 protected:
  void TearDown() override {
    WaitForSaves(5000);
    savetest::SetStepHook(nullptr);
    RecordsTest::TearDown();
  }
  std::string at(const std::string& name) const { return file(name).string(); }
  int errorLines() const {
    const std::string& err = platform::test::ErrorOutput();
    return static_cast<int>(std::count(err.begin(), err.end(), '\n'));
  }
};

// The old set: a record and the profile's win that goes with it, in two files.
const std::string kOldScores(40544, '\1'), kNewScores(40544, '\2');
const std::string kOldPlayers(203160, 'a'), kNewPlayers(203160, 'b');

TEST_F(Saver, EveryCopyIsSyncedBeforeTheFirstReplacementAndOnlyRenamesStandBetween) {
  WriteBytes(file("scores.dat"), kOldScores);
  WriteBytes(file("players.cfg"), kOldPlayers);
  std::vector<Step> log;   // written by the saver thread, read once it is idle
  savetest::SetStepHook([&](const std::string& s, const std::string& w) { log.push_back({s, w}); });
  SaveFilesInBackground({{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}, {at("game.cfg"), "1\r\n"}});
  ASSERT_TRUE(WaitForSaves(5000));
  savetest::SetStepHook(nullptr);

  auto count = [&](const char* s) {
    return std::count_if(log.begin(), log.end(), [&](const Step& x) { return x.step == s; });
  };
  const long steps = static_cast<long>(log.size());
  long firstReplace = 0;
  while (firstReplace < steps && log[firstReplace].step != "replace") ++firstReplace;
  const long lastReplace = firstReplace + count("replace") - 1;
  EXPECT_EQ(count("replace"), 3);
  EXPECT_EQ(count("sync"), 3);
  for (long i = 0; i < steps; ++i) {
    if (log[i].step == "sync" || log[i].step == "copy") {
      EXPECT_LT(i, firstReplace) << log[i].step << " " << log[i].what;
    }
    if (i >= firstReplace && i <= lastReplace) {
      EXPECT_EQ(log[i].step, "replace") << i;
    }
  }
  EXPECT_EQ(log.back().step, "stamp");
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
  EXPECT_TRUE(ReadBytes(file("players.cfg")) == kNewPlayers);
  EXPECT_EQ(ReadBytes(file("game.cfg")), "1\r\n");
  EXPECT_FALSE(HasTempFiles(folder));

  // Saved again unchanged: nothing is written. A copy that cannot be written keeps its old file;
  // the others of the set are still replaced.
  log.clear();
  savetest::SetStepHook([&](const std::string& s, const std::string& w) { log.push_back({s, w}); });
  SaveFilesInBackground({{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}});
  ASSERT_TRUE(WaitForSaves(5000));
  EXPECT_TRUE(log.empty());
  platform::test::ClearOutputs();
  platform::test::FailWritesAfter(100000);   // the scores fit, the profiles break off
  SaveFilesInBackground({{at("scores.dat"), kOldScores}, {at("players.cfg"), kOldPlayers}});
  ASSERT_TRUE(WaitForSaves(5000));
  platform::test::FailWritesAfter(-1);
  EXPECT_EQ(count("replace"), 1);
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kOldScores);
  EXPECT_TRUE(ReadBytes(file("players.cfg")) == kNewPlayers);
  EXPECT_FALSE(HasTempFiles(folder));
  TellSaveFailures();
  EXPECT_NE(platform::test::ErrorOutput().find("could not save " + at("players.cfg") + ": No space left on device"),
            std::string::npos) << platform::test::ErrorOutput();
  EXPECT_EQ(errorLines(), 1);
}

// The child saves the set and is killed before its step number killAt (never, when past the last);
// the steps it began are written to out, one a line. Returns whether it was killed.
bool SaveInAChildKilledAt(int killAt, const std::vector<SaveItem>& set, std::vector<std::string>& steps) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    int n = 0;
    savetest::SetStepHook([&](const std::string& s, const std::string&) {
      const std::string line = s + "\n";
      if (write(fds[1], line.data(), line.size()) < 0) _exit(3);
      if (n++ == killAt) raise(SIGKILL);
    });
    SaveFilesNow(set, false);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  steps.clear();
  for (size_t from = 0, nl; (nl = out.find('\n', from)) != std::string::npos; from = nl + 1)
    steps.push_back(out.substr(from, nl - from));
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(Saver, AProcessKilledBeforeTheFirstReplacementLeavesTheOldSetWhole) {
  ASSERT_TRUE(WaitForSaves(5000));   // no save of this process in flight while it forks
  const std::vector<SaveItem> set{{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}};
  int checkedOld = 0, checkedNew = 0;
  for (int killAt = 0;; ++killAt) {
    SCOPED_TRACE(killAt);
    WriteBytes(file("scores.dat"), kOldScores);
    WriteBytes(file("players.cfg"), kOldPlayers);
    std::vector<std::string> steps;
    const bool killed = SaveInAChildKilledAt(killAt, set, steps);
    if (!killed) {
      EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
      break;
    }
    ASSERT_EQ(static_cast<int>(steps.size()), killAt + 1);
    const long replaces = std::count(steps.begin(), steps.end(), "replace");
    if (replaces <= 1) {   // killed before the first replacement ran
      EXPECT_TRUE(ReadBytes(file("scores.dat")) == kOldScores) << steps.back();
      EXPECT_TRUE(ReadBytes(file("players.cfg")) == kOldPlayers) << steps.back();
      ++checkedOld;
    } else if (replaces == 2 && steps.back() != "replace") {   // killed after the last
      EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores) << steps.back();
      EXPECT_TRUE(ReadBytes(file("players.cfg")) == kNewPlayers) << steps.back();
      ++checkedNew;
    }
    // What the killed process left is removed at the next start.
    RemoveStaleSaveCopies(folder.string());
    EXPECT_FALSE(HasTempFiles(folder));
  }
  EXPECT_GE(checkedOld, 7);   // clean, copy, sync of each file, the first replacement
  EXPECT_GE(checkedNew, 1);
}

TEST_F(Saver, SetsQueuedBehindASaveAreMergedAndTheLatestBytesWin) {
  Gate gate;
  std::mutex logLock;
  std::vector<Step> log;
  bool first = true;
  savetest::SetStepHook([&](const std::string& s, const std::string& w) {
    if (first) {
      first = false;
      gate.hold();
    }
    const std::lock_guard<std::mutex> hold(logLock);
    log.push_back({s, w});
  });
  SaveFilesInBackground({{at("scores.dat"), "A"}});
  gate.waitReached();
  SaveFilesInBackground({{at("scores.dat"), "B"}, {at("players.cfg"), "B"}});
  SaveFilesInBackground({{at("scores.dat"), "C"}, {at("game.cfg"), "C"}});
  EXPECT_FALSE(WaitForSaves(0));
  gate.release();
  ASSERT_TRUE(WaitForSaves(5000));
  EXPECT_EQ(ReadBytes(file("scores.dat")), "C");
  EXPECT_EQ(ReadBytes(file("players.cfg")), "B");
  EXPECT_EQ(ReadBytes(file("game.cfg")), "C");
  // Two saves reached the disk: the first set, then the two waiting sets as one.
  const std::lock_guard<std::mutex> hold(logLock);
  std::vector<std::string> replaced;
  for (const Step& s : log)
    if (s.step == "replace") replaced.push_back(fs::path(s.what).filename().string());
  EXPECT_EQ(replaced, (std::vector<std::string>{"scores.dat", "scores.dat", "players.cfg", "game.cfg"}));
}

// The quit's save waits for the save in progress and takes over the set still waiting, so that what
// it leaves on disk is the latest of every file.
TEST_F(Saver, TheForegroundSaveWaitsForTheSavesHandedOver) {
  Gate gate;
  bool first = true;
  savetest::SetStepHook([&](const std::string&, const std::string&) {
    if (first) {
      first = false;
      gate.hold();
    }
  });
  SaveFilesInBackground({{at("scores.dat"), "old record"}});
  gate.waitReached();
  SaveFilesInBackground({{at("players.cfg"), "its win"}, {at("scores.dat"), "new record"}});
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.release();
  });
  SaveFilesNow({{at("game.cfg"), "settings"}}, true);
  EXPECT_EQ(ReadBytes(file("scores.dat")), "new record");
  EXPECT_EQ(ReadBytes(file("players.cfg")), "its win");
  EXPECT_EQ(ReadBytes(file("game.cfg")), "settings");
  EXPECT_TRUE(WaitForSaves(0));
  opener.join();
}

// A file the saver cannot write is told on the main thread, at a frame's end, once for its reason
// until it is saved again; the last save tells it again, once.
TEST_F(Saver, AFailureTheSaverMeetsIsToldOnceAtTheFrameEnd) {
  namespace T = platform::test;
  fs::create_directory(file("scores.dat"));
  T::ClearOutputs();
  for (int board = 1; board <= 3; ++board) {
    SaveFilesInBackground({{at("scores.dat"), std::string(100, static_cast<char>(board))}, {at("players.cfg"), "p"}});
    ASSERT_TRUE(WaitForSaves(5000));
    if (board == 1) {
      EXPECT_EQ(T::ErrorOutput(), "") << "told by the main thread only";
    }
    EndFrame(FramePace::FlipTick);
  }
  EXPECT_NE(T::ErrorOutput().find("could not save " + at("scores.dat") + ": Is a directory"), std::string::npos)
      << T::ErrorOutput();
  EXPECT_EQ(errorLines(), 1);
  EXPECT_EQ(ReadBytes(file("players.cfg")), "p");
  EXPECT_FALSE(HasTempFiles(folder));

  // The last save: a failure of a waiting set and its own, the same, told once more.
  SaveFilesInBackground({{at("scores.dat"), "waiting"}});
  SaveFilesNow({{at("scores.dat"), "last"}}, true);
  EXPECT_EQ(errorLines(), 2) << T::ErrorOutput();

  // Saved, then failing anew: told again.
  fs::remove(file("scores.dat"));
  SaveFilesInBackground({{at("scores.dat"), "saved"}});
  ASSERT_TRUE(WaitForSaves(5000));
  TellSaveFailures();
  EXPECT_EQ(ReadBytes(file("scores.dat")), "saved");
  fs::remove(file("scores.dat"));
  fs::create_directory(file("scores.dat"));
  SaveFilesInBackground({{at("scores.dat"), "fails"}});
  ASSERT_TRUE(WaitForSaves(5000));
  TellSaveFailures();
  EXPECT_EQ(errorLines(), 3) << T::ErrorOutput();
}

TEST_F(Saver, StartUpRemovesTheCopiesOfProcessesThatNoLongerRun) {
  int dead = 4194000;
  while (platform::ProcessRunning(dead)) ++dead;
  const std::string deadPid = std::to_string(dead);
  const fs::path synced = folder.parent_path() / "synced";
  fs::create_directories(synced);
  WriteBytes(synced / "players.cfg", "profiles");
  fs::create_symlink(synced / "players.cfg", file("players.cfg"));
  const struct {
    fs::path file;
    bool kept;
  } cases[] = {
      {file("players.cfg." + deadPid + ".tmp"), false},
      {file("scores.dat." + deadPid + ".tmp"), false},
      {file("game.cfg.tmp"), false},                           // the old single name
      {synced / ("players.cfg." + deadPid + ".tmp"), false},   // beside the file a link names
      {file("players.cfg.1.tmp"), true},                       // process 1 always runs
      {file("notes.txt." + deadPid + ".tmp"), true},           // no save file's
  };
  for (const auto& c : cases) WriteBytes(c.file, std::string(1000, 'x'));
  RemoveStaleSaveCopies(folder.string());
  for (const auto& c : cases) EXPECT_EQ(fs::exists(c.file), c.kept) << c.file;
  EXPECT_EQ(ReadBytes(file("players.cfg")), "profiles");
}

}  // namespace
