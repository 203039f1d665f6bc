// Files saved as one set: every new copy on disk before the set commits, a process killed at any
// step leaves the old set or the new one, the saver thread's queue and the last save (the latest
// bytes win), how failures are told, and the start-up's recovery of what stopped processes left.
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdio>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include "platform/files.h"
#include "platform/stream.h"
#include "shell/pacing.h"
#include "shell/saver.h"
#include "shell/saverecord.h"
#include "shell/saveread.h"
#include "shell/saverecovery.h"
#include "shell/saveset.h"
#include "tests/shell/test_records_support.h"
#include "tests/support/killed_saver.h"

using namespace recordstest;
using testsupport::RunInAChildKilledAt;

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
  // The folder beside the settings folder that its players.cfg links into (synced/), made.
  fs::path LinkProfilesAside() const {
    const fs::path synced = folder.parent_path() / "synced";
    fs::create_directories(synced);
    fs::create_symlink(synced / "players.cfg", file("players.cfg"));
    return synced;
  }
  int errorLines() const {
    const std::string& err = platform::test::ErrorOutput();
    return static_cast<int>(std::count(err.begin(), err.end(), '\n'));
  }
};

// The old set: a record and the profile's win that goes with it, in two files.
const std::string kOldScores(40544, '\1'), kNewScores(40544, '\2');
const std::string kOldPlayers(203160, 'a'), kNewPlayers(203160, 'b');

// The old set in place (the records in the folder, the profiles in synced/, where the folder's
// players.cfg links), then a game killed once its set of both has committed: the profiles' copy it
// left beside the file the link names; empty where the game did not get that far.
fs::path KilledOnceCommitted(const fs::path& scores, const fs::path& synced, int committed,
                             const std::function<void()>& save) {
  WriteBytes(scores, kOldScores);
  WriteBytes(synced / "players.cfg", kOldPlayers);
  std::vector<testsupport::SaverStep> steps;
  if (!RunInAChildKilledAt(committed, save, steps)) return {};
  return synced / ("players.cfg." + testsupport::WriterOf(steps) + ".tmp");
}

// A path without its trailing slash, as the file layer names a folder it syncs.
std::string folderName(std::string f) {
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}

// What a set's save did, in order: its own steps ("copy", "replace", ...) and the syncs the system
// took ("synced file", "synced folder"), each with its file or folder.
struct DiskLog {
  std::mutex lock;
  std::vector<Step> steps;
  DiskLog() {
    savetest::SetStepHook([this](const std::string& s, const std::string& w) { add(s, w); });
    platform::test::SetSyncHook([this](const std::string& kind, const std::string& w) { add("synced " + kind, w); });
  }
  ~DiskLog() {
    savetest::SetStepHook(nullptr);
    platform::test::SetSyncHook(nullptr);
  }
  void add(const std::string& s, const std::string& w) {
    const std::lock_guard<std::mutex> hold(lock);
    steps.push_back({s, w});
  }
  // Index of the first entry of this step (and what, when given) at or after from; -1 when none.
  long find(const std::string& step, const std::string& what = "", long from = 0) const {
    for (long i = from; i < static_cast<long>(steps.size()); ++i)
      if (steps[i].step == step && (what.empty() || folderName(steps[i].what) == folderName(what))) return i;
    return -1;
  }
  long last(const std::string& step) const {
    for (long i = static_cast<long>(steps.size()) - 1; i >= 0; --i)
      if (steps[i].step == step) return i;
    return -1;
  }
  std::vector<std::string> whats(const std::string& step) const {
    std::vector<std::string> out;
    for (const Step& x : steps)
      if (x.step == step) out.push_back(x.what);
    return out;
  }
};

// A set of three files, one of them saved through a link into another folder: every copy is synced
// and so are the folders that hold them before the set's record commits it; the record itself is
// synced and so is its folder; the folders of the renames are synced before the record goes.
TEST_F(Saver, EveryCopyIsOnDiskBeforeTheSetCommitsAndTheRenamesBeforeItsRecordGoes) {
  const fs::path synced = folder.parent_path() / "synced";
  fs::create_directories(synced);
  WriteBytes(file("scores.dat"), kOldScores);
  WriteBytes(synced / "players.cfg", kOldPlayers);
  fs::create_symlink(synced / "players.cfg", file("players.cfg"));
  // Every rename's folder synced after the last rename, before the record is removed; then the
  // removal synced too.
  const auto renamesOnDiskBeforeTheRecordGoes = [&](const DiskLog& log) {
    const long finish = log.find("finish");
    ASSERT_GT(finish, log.last("replace"));
    for (const fs::path& f : {folder, synced}) {
      const long at = log.find("synced folder", f.string(), log.last("replace"));
      EXPECT_TRUE(at >= 0 && at < finish) << "the renames' folder before the record goes: " << f;
    }
    EXPECT_GE(log.find("synced folder", folder.string(), finish), 0) << "the record's removal";
  };
  {
    DiskLog log;   // written by the saver thread, read once it is idle
    SaveFilesInBackground({{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}, {at("game.cfg"), "1\r\n"}});
    ASSERT_TRUE(WaitForSaves(5000));
    const long commit = log.find("commit"), replace = log.find("replace"), finish = log.find("finish");
    ASSERT_GE(commit, 0);
    ASSERT_GT(replace, commit);
    ASSERT_GT(finish, replace);
    // Each copy, then each folder holding a copy, synced before the commit.
    const std::vector<std::string> copies = log.whats("copy");
    EXPECT_EQ(copies.size(), 3u);
    long lastCopySynced = -1;
    for (const std::string& copy : copies) {
      const long synced = log.find("synced file", copy);
      EXPECT_TRUE(synced >= 0 && synced < commit) << copy;
      lastCopySynced = std::max(lastCopySynced, synced);
    }
    for (const fs::path& f : {folder, synced}) {
      const long at = log.find("synced folder", f.string(), lastCopySynced);
      EXPECT_TRUE(at >= 0 && at < commit) << "the copies' folder before the commit: " << f;
    }
    // The record: its copy synced before its rename, its folder synced before the first rename.
    const std::string record = log.whats("record").at(0);
    const long recordSynced = log.find("synced file", record);
    EXPECT_TRUE(recordSynced >= 0 && recordSynced < commit) << record;
    const long committed = log.find("synced folder", folder.string(), commit);
    EXPECT_TRUE(committed >= 0 && committed < replace) << "the record's folder after its rename";
    renamesOnDiskBeforeTheRecordGoes(log);
    EXPECT_EQ(log.steps.back().step, "stamp");
  }
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
  EXPECT_TRUE(ReadBytes(synced / "players.cfg") == kNewPlayers);
  EXPECT_TRUE(fs::is_symlink(file("players.cfg")));
  EXPECT_EQ(ReadBytes(file("game.cfg")), "1\r\n");
  EXPECT_FALSE(HasTempFiles(folder));
  EXPECT_FALSE(HasTempFiles(synced));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);   // no record left

  // Saved again unchanged: nothing is written.
  {
    DiskLog log;
    SaveFilesInBackground({{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}});
    ASSERT_TRUE(WaitForSaves(5000));
    EXPECT_TRUE(log.steps.empty());
  }
  // A copy that cannot be written (the disk fills): nothing of its set replaces anything, the copies
  // go, and each file is told truthfully.
  platform::test::ClearOutputs();
  platform::test::FailWritesAfter(100000);   // the scores fit, the profiles break off
  {
    DiskLog log;
    SaveFilesInBackground({{at("scores.dat"), kOldScores}, {at("players.cfg"), kOldPlayers}});
    ASSERT_TRUE(WaitForSaves(5000));
    platform::test::FailWritesAfter(-1);
    EXPECT_TRUE(log.whats("replace").empty());
    EXPECT_TRUE(log.whats("commit").empty());
  }
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
  EXPECT_TRUE(ReadBytes(file("players.cfg")) == kNewPlayers);
  EXPECT_FALSE(HasTempFiles(folder));
  EXPECT_FALSE(HasTempFiles(synced));
  TellSaveFailures();
  const std::string& told = platform::test::ErrorOutput();
  EXPECT_NE(told.find("could not save " + at("players.cfg") + ": No space left on device"), std::string::npos) << told;
  EXPECT_NE(told.find("could not save " + at("scores.dat") + ": a file saved together with it could not be written"),
            std::string::npos) << told;
  EXPECT_EQ(errorLines(), 2);
  // The next save writes the whole failed set again, with its own files.
  SaveFilesInBackground({{at("game.cfg"), "2\r\n"}});
  ASSERT_TRUE(WaitForSaves(5000));
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kOldScores);
  EXPECT_TRUE(ReadBytes(file("players.cfg")) == kOldPlayers);
  EXPECT_EQ(ReadBytes(file("game.cfg")), "2\r\n");

  // A set whose record cannot be put in place does not commit: its old files stay, each told.
  const fs::path blocked = file("save-set." + platform::RunId() + ".commit");
  fs::create_directory(blocked);
  platform::test::ClearOutputs();
  SaveFilesInBackground({{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}});
  ASSERT_TRUE(WaitForSaves(5000));
  TellSaveFailures();
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kOldScores);
  EXPECT_TRUE(ReadBytes(file("players.cfg")) == kOldPlayers);
  EXPECT_EQ(errorLines(), 2) << platform::test::ErrorOutput();
  EXPECT_FALSE(HasTempFiles(folder));
  EXPECT_FALSE(HasTempFiles(synced));
  fs::remove(blocked);

  // A game killed once its set committed, before any replacement: the next start's renames reach
  // the disk (their folders synced) before its record goes, as the save's own do.
  const auto save = [&] { SaveFilesNow({{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}}, false); };
  const int committed = testsupport::StepNumber(save, "replace", 1);
  ASSERT_GT(committed, 0);
  WriteBytes(file("scores.dat"), kOldScores);
  WriteBytes(synced / "players.cfg", kOldPlayers);
  std::vector<testsupport::SaverStep> killed;
  ASSERT_TRUE(RunInAChildKilledAt(committed, save, killed));
  {
    DiskLog log;
    RecoverSaves(folder.string(), true);
    EXPECT_EQ(log.whats("replace").size(), 2u);
    renamesOnDiskBeforeTheRecordGoes(log);
  }
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
  EXPECT_TRUE(ReadBytes(synced / "players.cfg") == kNewPlayers);
  EXPECT_FALSE(HasTempFiles(folder));
  EXPECT_FALSE(HasTempFiles(synced));
}

// A game process killed at any step of a set's save, and a next start killed at any step of its
// recovery: the start after reads exactly the old set or exactly the new one, the new one once the
// set's record was in place, and leaves no copy and no record behind. So it does whatever process
// holds the killed game's id by then, whatever path the next start reaches the folder by, and when
// the set's first file is a link into another folder.
TEST_F(Saver, AProcessKilledAtAnyStepLeavesTheOldSetOrTheNewOneWhole) {
  ASSERT_TRUE(WaitForSaves(5000));   // no save of this process in flight while it forks
  const fs::path synced = LinkProfilesAside();
  const fs::path linked = folder.parent_path() / "linked";
  fs::create_directory_symlink(folder, linked);
  const testsupport::LiveProcess holder;   // holds a pid once the killed game's was given to it
  const struct Way {
    const char* name;
    bool linkFirst;     // the set's first file is the link into the other folder
    bool throughLink;   // the next start reaches the folder through a link to it
    bool pidHeld;       // a live process holds the killed game's pid at the next start
  } ways[] = {
      {"the link saved last", false, false, false},
      {"the link saved first", true, false, false},
      {"the folder reached through a link", false, true, false},
      {"the pid held by a live process", false, false, true},
  };
  const SaveItem cfg{at("game.cfg"), "1\r\nnew\r\n"}, scores{at("scores.dat"), kNewScores},
      profiles{at("players.cfg"), kNewPlayers};
  const auto lay = [&] {
    WriteBytes(file("game.cfg"), "0\r\nold\r\n");
    WriteBytes(file("scores.dat"), kOldScores);
    WriteBytes(synced / "players.cfg", kOldPlayers);
  };
  // 1: the old set, 2: the new one, 0: a mix.
  const auto setOnDisk = [&] {
    const std::string cfg = ReadBytes(file("game.cfg")), scores = ReadBytes(file("scores.dat")),
                      profiles = ReadBytes(synced / "players.cfg");
    if (cfg == "0\r\nold\r\n" && scores == kOldScores && profiles == kOldPlayers) return 1;
    if (cfg == "1\r\nnew\r\n" && scores == kNewScores && profiles == kNewPlayers) return 2;
    return 0;
  };
  const auto leftOver = [&] {
    std::string names;
    for (const fs::path& f : {folder, synced})
      for (const auto& e : fs::directory_iterator(f))
        if (e.path().extension() == ".tmp" || e.path().extension() == ".commit") names += e.path().string() + " ";
    return names;
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::vector<SaveItem> set =
        way.linkFirst ? std::vector<SaveItem>{profiles, cfg, scores} : std::vector<SaveItem>{cfg, scores, profiles};
    const auto save = [&] { SaveFilesNow(set, false); };
    const auto start = [&] { RecoverSaves(way.throughLink ? linked.string() : folder.string(), true); };
    // The game killed at its step killAt, its pid then given to the live process where the way says.
    std::vector<testsupport::SaverStep> steps, recovery;
    const auto killedSave = [&](int killAt) {
      const bool killed = RunInAChildKilledAt(killAt, save, steps);
      const std::string writer = testsupport::WriterOf(steps);
      if (killed && way.pidHeld && !writer.empty())
        testsupport::GiveLeftOversTo({folder, synced}, writer, std::to_string(holder.pid()));
      return killed;
    };
    int cuts = 0, committedCuts = 0, recoveryCuts = 0;
    for (int killAt = 0;; ++killAt) {
      lay();
      if (!killedSave(killAt)) {
        EXPECT_EQ(setOnDisk(), 2);
        break;
      }
      ASSERT_EQ(static_cast<int>(steps.size()), killAt + 1);
      SCOPED_TRACE(testing::Message() << "killed at step " << killAt << ": " << steps.back().step << " "
                                      << steps.back().what);
      // Committed once the record's rename ran: the step after "commit" began.
      bool committed = false;
      for (int k = 0; k < killAt; ++k) committed = committed || steps[k].step == "commit";
      ++cuts;
      committedCuts += committed;
      // The next start killed at each step of its recovery, then a start that runs to its end.
      for (int recoverAt = 0;; ++recoverAt) {
        if (recoverAt > 0) {
          lay();
          ASSERT_TRUE(killedSave(killAt));
        }
        const bool cut = RunInAChildKilledAt(recoverAt, start, recovery);
        SCOPED_TRACE(testing::Message() << "recovery killed at step " << recoverAt << ": "
                                        << (cut ? recovery.back().step + " " + recovery.back().what : "(ran whole)"));
        recoveryCuts += cut;
        start();
        EXPECT_EQ(setOnDisk(), committed ? 2 : 1);
        EXPECT_EQ(leftOver(), "");
        if (!cut) break;
      }
    }
    EXPECT_GE(cuts, 12);          // the copies, the record, the renames, the record's removal
    EXPECT_GE(committedCuts, 5);  // before each rename, after the last, after the record went
    EXPECT_GE(recoveryCuts, 3);   // between the recovery's renames
  }
}

// Two games killed after their sets committed, the first one's record left by a start that took
// its pid for a running game's: the next start finishes both, in the order they committed, so the
// later set's files win where both wrote.
TEST_F(Saver, RecordsOfEndedGamesAreFinishedInTheOrderTheyCommitted) {
  ASSERT_TRUE(WaitForSaves(5000));
  const testsupport::LiveProcess holder;
  const std::vector<SaveItem> first{{at("game.cfg"), "first"}, {at("scores.dat"), kNewScores}};
  const std::vector<SaveItem> second{{at("scores.dat"), std::string(kNewScores.size(), '\3')},
                                     {at("players.cfg"), kNewPlayers}};
  const auto save = [&](const std::vector<SaveItem>& set) { SaveFilesNow(set, false); };
  // Each killed as it begins its first replacement: committed, nothing replaced yet.
  const int firstCommitted = testsupport::StepNumber([&] { save(first); }, "replace", 1);
  const int secondCommitted = testsupport::StepNumber([&] { save(second); }, "replace", 1);
  WriteBytes(file("game.cfg"), "old");
  WriteBytes(file("scores.dat"), kOldScores);
  WriteBytes(file("players.cfg"), kOldPlayers);
  std::vector<testsupport::SaverStep> steps;
  ASSERT_TRUE(RunInAChildKilledAt(firstCommitted, [&] { save(first); }, steps));
  testsupport::GiveLeftOversTo({folder}, testsupport::WriterOf(steps), std::to_string(holder.pid()));
  ASSERT_TRUE(RunInAChildKilledAt(secondCommitted, [&] { save(second); }, steps));
  RecoverSaves(folder.string(), true);
  EXPECT_EQ(ReadBytes(file("game.cfg")), "first");
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == second[0].bytes);
  EXPECT_TRUE(ReadBytes(file("players.cfg")) == kNewPlayers);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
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
  // Opened once the last save has taken over the waiting set, as it begins to wait for the one
  // in progress.
  savetest::SetForegroundWaitHook([&] { gate.release(); });
  SaveFilesNow({{at("game.cfg"), "settings"}, {at("scores.dat"), "newest record"}}, true);
  savetest::SetForegroundWaitHook(nullptr);
  EXPECT_EQ(ReadBytes(file("scores.dat")), "newest record");
  EXPECT_EQ(ReadBytes(file("players.cfg")), "its win");
  EXPECT_EQ(ReadBytes(file("game.cfg")), "settings");
  EXPECT_TRUE(WaitForSaves(0));
}

// A disk held past the last save's wait: the files that were to be written are lost and each is
// told; a file already on disk as it is (the settings, unchanged) is not named.
TEST_F(Saver, TheLastSaveTellsOnlyTheFilesItCouldNotWrite) {
  SaveFilesInBackground({{at("game.cfg"), "settings"}});
  ASSERT_TRUE(WaitForSaves(5000));
  Gate gate;
  savetest::SetStepHook([&](const std::string&, const std::string&) { gate.hold(); });
  SaveFilesInBackground({{at("scores.dat"), "record"}, {at("players.cfg"), "its win"}});
  gate.waitReached();
  platform::test::ClearOutputs();
  savetest::SetLastSaveWait(100);
  SaveFilesNow({{at("game.cfg"), "settings"}, {at("scores.dat"), "record"}, {at("players.cfg"), "its win"}}, true);
  savetest::SetLastSaveWait(-1);
  gate.release();
  EXPECT_TRUE(WaitForSaves(5000));
  savetest::SetStepHook(nullptr);   // before the gate goes
  const std::string& err = platform::test::ErrorOutput();
  for (const char* name : {"scores.dat", "players.cfg"})
    EXPECT_NE(err.find("could not save " + at(name) + ": an earlier save was still being written"), std::string::npos)
        << name << ": " << err;
  EXPECT_EQ(err.find("game.cfg"), std::string::npos) << err;
  EXPECT_EQ(errorLines(), 2) << err;
}

// A file the saver cannot write is told on the main thread, at a frame's end, once for its reason
// until it is saved again, and so is each file of its set, which is not saved either; the last save
// tells them again, once. Once the file can be written, the next save writes the whole set.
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
  EXPECT_NE(T::ErrorOutput().find("could not save " + at("players.cfg") + ": a file saved together with it could not "
                                  "be written"), std::string::npos) << T::ErrorOutput();
  EXPECT_EQ(errorLines(), 2);
  EXPECT_FALSE(fs::exists(file("players.cfg")));
  EXPECT_FALSE(HasTempFiles(folder));

  // The last save: a failure of a waiting set and its own, the same, told once more.
  SaveFilesInBackground({{at("scores.dat"), "waiting"}});
  SaveFilesNow({{at("scores.dat"), "last"}}, true);
  EXPECT_EQ(errorLines(), 4) << T::ErrorOutput();

  // Saved, then failing anew: told again.
  fs::remove(file("scores.dat"));
  SaveFilesInBackground({{at("scores.dat"), "saved"}});
  ASSERT_TRUE(WaitForSaves(5000));
  TellSaveFailures();
  EXPECT_EQ(ReadBytes(file("scores.dat")), "saved");
  EXPECT_EQ(ReadBytes(file("players.cfg")), "p");
  fs::remove(file("scores.dat"));
  fs::create_directory(file("scores.dat"));
  SaveFilesInBackground({{at("scores.dat"), "fails"}});
  ASSERT_TRUE(WaitForSaves(5000));
  TellSaveFailures();
  EXPECT_EQ(errorLines(), 5) << T::ErrorOutput();
}

// Start-up holds the folder's lock: every copy and record there is an ended game's, whatever
// process holds its pid now. Only the game's own names are left-overs (a save file's
// "<name>.<digits>.tmp", "save-set.<digits>.tmp" and a record that does not read whole, the
// renderer's note's "renderer.cfg.<digits>.new", the write probe's ".tessaroon-write-probe.<six>"),
// and only regular files: a player's or another program's file beside a save, or beside the file a link
// names, stays. A committed record's copy is used only when it is a regular file in its own right;
// anything else stays where it is, the file it would replace keeps its bytes and stderr names it,
// while the record's other files are finished. A record of the format before this one is
// finished too.
TEST_F(Saver, StartUpUsesAndRemovesOnlyWhatTheGameWrote) {
  int dead = 4194000;
  while (platform::ProcessRunning(dead)) ++dead;
  const std::string deadPid = std::to_string(dead);
  const fs::path synced = folder.parent_path() / "synced", outside = folder.parent_path() / "outside";
  fs::create_directories(synced);
  fs::create_directories(outside / "folder");
  WriteBytes(synced / "players.cfg", "profiles");
  fs::create_symlink(synced / "players.cfg", file("players.cfg"));
  const struct {
    fs::path file;
    bool kept;
  } cases[] = {
      {file("players.cfg." + deadPid + ".tmp"), false},
      {file("scores.dat." + deadPid + ".tmp"), false},
      {synced / ("players.cfg." + deadPid + ".tmp"), false},   // beside the file a link names
      {file("players.cfg.1.tmp"), false},                      // its pid held by a running process
      {file("save-set." + deadPid + ".tmp"), false},           // a record never put in place
      {file("save-set.1.commit"), false},                      // cut short, its pid held
      {file("notes.txt." + deadPid + ".tmp"), true},           // no save file's
      {file("game.cfg.tmp"), true},                            // no process's
      {file("players.cfg.backup.tmp"), true},                  // the player's own
      {synced / "players.cfg.backup.tmp", true},               // another program's, beside a linked save
      {file("save-set.mine.tmp"), true},
      {file("renderer.cfg." + deadPid + ".new"), false},       // the renderer's note, its writer killed
      {file(".tessaroon-write-probe.a1B2c3"), false},          // the folder's probe, its maker killed
      {file("renderer.cfg.new"), true},                        // no process's
      {file(".tessaroon-write-probe"), true},
      {file(".tessaroon-write-probe.a1B2c3d"), true},          // not a name the probe makes
  };
  // A whole record of an ended game that names a file other than the save files: the copy of that
  // file stays where it is, and so does the file.
  int other = dead + 1;
  while (platform::ProcessRunning(other)) ++other;
  const std::string otherNotes = at("notes.txt") + "." + std::to_string(other) + ".tmp";
  ASSERT_TRUE(WaitForSaves(5000));
  {
    std::vector<testsupport::SaverStep> steps;
    WriteBytes(file("notes.txt"), "notes");
    const auto saveNotes = [&] { SaveFilesNow({{at("notes.txt"), "replaced"}, {at("scores.dat"), "records"}}, false); };
    ASSERT_TRUE(RunInAChildKilledAt(testsupport::StepNumber(saveNotes, "replace", 1), saveNotes, steps));
    testsupport::GiveLeftOversTo({folder}, testsupport::WriterOf(steps), std::to_string(other));
    WriteBytes(file("notes.txt"), "notes");
  }
  for (const auto& c : cases) WriteBytes(c.file, std::string(1000, 'x'));
  // Not regular files, under the game's own names: a link to a file outside, a named pipe.
  WriteBytes(outside / "mine.txt", "mine");
  fs::create_symlink(outside / "mine.txt", file("scores.dat." + deadPid + "1.tmp"));
  ASSERT_EQ(mkfifo(file("game.cfg." + deadPid + "2.tmp").c_str(), 0644), 0);
  fs::create_symlink(outside / "mine.txt", file("renderer.cfg." + deadPid + "3.new"));
  fs::create_directory(file(".tessaroon-write-probe.zZ9yY8"));
  RecoverSaves(folder.string(), true);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(c.file), c.kept) << c.file;
  EXPECT_TRUE(fs::is_symlink(file("scores.dat." + deadPid + "1.tmp")));
  EXPECT_TRUE(fs::is_fifo(file("game.cfg." + deadPid + "2.tmp")));
  EXPECT_TRUE(fs::is_symlink(file("renderer.cfg." + deadPid + "3.new")));
  EXPECT_TRUE(fs::is_directory(file(".tessaroon-write-probe.zZ9yY8")));
  fs::remove(file("scores.dat." + deadPid + "1.tmp"));
  fs::remove(file("game.cfg." + deadPid + "2.tmp"));
  fs::remove(file("renderer.cfg." + deadPid + "3.new"));
  fs::remove(file(".tessaroon-write-probe.zZ9yY8"));
  EXPECT_EQ(ReadBytes(file("players.cfg")), "profiles");
  EXPECT_EQ(ReadBytes(outside / "mine.txt"), "mine");
  EXPECT_EQ(ReadBytes(file("notes.txt")), "notes");
  EXPECT_EQ(ReadBytes(file("scores.dat")), "records");
  EXPECT_TRUE(fs::exists(otherNotes));
  EXPECT_FALSE(fs::exists(file("save-set." + std::to_string(other) + ".commit")));
  fs::remove(otherNotes);

  // A set of two files committed by a game killed before its first replacement, then what is in
  // the place of its profiles' copy (beside the file the link names).
  const std::vector<SaveItem> set{{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}};
  const auto save = [&] { SaveFilesNow(set, false); };
  const int committed = testsupport::StepNumber(save, "replace", 1);
  ASSERT_GT(committed, 0);
  const struct Row {
    const char* what;
    std::function<void(const fs::path& copy)> put;   // what takes the copy's place
    bool used;
  } rows[] = {
      {"a link to a file outside", [&](const fs::path& copy) { fs::create_symlink(outside / "mine.txt", copy); }, false},
      {"a link to a folder", [&](const fs::path& copy) { fs::create_directory_symlink(outside / "folder", copy); }, false},
      {"a named pipe", [&](const fs::path& copy) { ASSERT_EQ(mkfifo(copy.c_str(), 0644), 0); }, false},
      {"a copy whose bytes changed after the commit", [&](const fs::path& copy) { WriteBytes(copy, kOldPlayers); },
       false},
      {"the copy the game wrote", [](const fs::path&) {}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path copy = KilledOnceCommitted(file("scores.dat"), synced, committed, save);
    ASSERT_FALSE(copy.empty());
    ASSERT_TRUE(fs::exists(copy));
    if (!row.used) {
      fs::remove(copy);
      row.put(copy);
    }
    const bool plain = fs::is_regular_file(fs::symlink_status(copy));
    platform::test::ClearOutputs();
    RecoverSaves(folder.string(), true);
    // The set is put in place whole or not at all.
    EXPECT_TRUE(ReadBytes(file("scores.dat")) == (row.used ? kNewScores : kOldScores));
    EXPECT_TRUE(ReadBytes(synced / "players.cfg") == (row.used ? kNewPlayers : kOldPlayers));
    EXPECT_TRUE(fs::is_symlink(file("players.cfg")));
    EXPECT_FALSE(fs::is_symlink(synced / "players.cfg"));
    EXPECT_EQ(ReadBytes(outside / "mine.txt"), "mine");
    EXPECT_TRUE(fs::is_directory(outside / "folder"));
    // A copy the game did not write ends its set: a regular file goes with it, anything else stays.
    EXPECT_EQ(fs::exists(fs::symlink_status(copy)), !row.used && !plain);
    EXPECT_EQ(platform::test::ErrorOutput().find(copy.string()) != std::string::npos, !row.used)
        << platform::test::ErrorOutput();
    fs::remove(copy);
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".commit" || e.path().extension() == ".tmp") fs::remove(e.path());
  }

  // A record of the format before this one: pairs of a copy and the file it replaces, each a full
  // path, and no moment (the record's own change orders it). Its pairs for the save files (the
  // file a link names included) are finished; another file's pair replaces nothing.
  WriteBytes(file("scores.dat"), kOldScores);
  WriteBytes(synced / "players.cfg", kOldPlayers);
  WriteBytes(file("notes.txt"), "notes");
  const std::string scoresCopy = at("scores.dat") + "." + deadPid + ".tmp",
                    playersCopy = (synced / ("players.cfg." + deadPid + ".tmp")).string(),
                    notesCopy = at("notes.txt") + "." + deadPid + ".tmp";
  WriteBytes(scoresCopy, kNewScores);
  WriteBytes(playersCopy, kNewPlayers);
  WriteBytes(notesCopy, "replaced");
  std::string record = "save set\n";
  for (const std::string& pair : {scoresCopy + '\0' + at("scores.dat"), playersCopy + '\0' + (synced / "players.cfg").string(),
                                  notesCopy + '\0' + at("notes.txt")})
    record += pair + '\0';
  WriteBytes(file("save-set." + deadPid + ".commit"), record + "end\n");
  RecoverSaves(folder.string(), true);
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
  EXPECT_TRUE(ReadBytes(synced / "players.cfg") == kNewPlayers);
  EXPECT_EQ(ReadBytes(file("notes.txt")), "notes");
  EXPECT_TRUE(fs::exists(notesCopy));
  EXPECT_FALSE(fs::exists(file("save-set." + deadPid + ".commit")));
  fs::remove(notesCopy);

  // A record of the format "save set 2": the moment, then the files by name, without marks. Its
  // files wait for their copies whatever their change time: one after the moment too (the folder
  // copied with cp -a an hour after the set committed, restored, its owner or modes changed).
  const auto format2At = [](int64_t sinceNowNs) {
    const std::string moment = std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                  std::chrono::system_clock::now().time_since_epoch()).count() +
                                              sinceNowNs);
    return "save set 2\n" + moment + "\n" + "scores.dat" + '\0' + "players.cfg" + '\0' + "end\n";
  };
  const std::string format2 = format2At(1000000);
  for (const int64_t sinceNowNs : {int64_t{1000000}, int64_t{-3600} * 1000000000}) {
    SCOPED_TRACE(sinceNowNs > 0 ? "the files changed before the record" : "the files changed an hour after it");
    WriteBytes(file("scores.dat"), kOldScores);
    WriteBytes(synced / "players.cfg", kOldPlayers);
    WriteBytes(scoresCopy, kNewScores);
    WriteBytes(playersCopy, kNewPlayers);
    WriteBytes(file("save-set." + deadPid + ".commit"), format2At(sinceNowNs));
    RecoverSaves(folder.string(), true);
    EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
    EXPECT_TRUE(ReadBytes(synced / "players.cfg") == kNewPlayers);
    EXPECT_FALSE(fs::exists(file("save-set." + deadPid + ".commit")));
    EXPECT_FALSE(HasTempFiles(folder));
    EXPECT_FALSE(fs::exists(playersCopy));
  }

  // A record that is no regular file is not read, and a named pipe does not hold the start: a link
  // to a whole record elsewhere, whose copy would replace the records, and a pipe.
  WriteBytes(outside / "record", format2);
  WriteBytes(scoresCopy, kOldScores);
  fs::create_symlink(outside / "record", file("save-set." + deadPid + ".commit"));
  ASSERT_EQ(mkfifo(file("save-set." + std::to_string(other) + ".commit").c_str(), 0644), 0);
  platform::test::ClearOutputs();
  RecoverSaves(folder.string(), true);
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
  EXPECT_TRUE(fs::is_symlink(file("save-set." + deadPid + ".commit")));
  EXPECT_TRUE(fs::is_fifo(file("save-set." + std::to_string(other) + ".commit")));
  EXPECT_NE(platform::test::ErrorOutput().find("save-set." + deadPid + ".commit as it is: it is not a regular file"),
            std::string::npos) << platform::test::ErrorOutput();
}

// A committed set one of whose files cannot be put in place at a start waits whole: nothing of it is
// renamed, its record and copies stay, and the start reads its files from the copies that hold its
// bytes, so that a save in the same run carries them; the copies stay through that save. Once the
// file can be put in place, the next start finishes the set without losing that save. Where a copy
// is not the one the game wrote, the set can never be put in place whole: every file keeps its old
// bytes and is read so. A rename refused after the checks passed keeps the rest waiting and the
// game still reads the new set.
TEST_F(Saver, ASetIsPutInPlaceWholeOrWaitsWholeAndLaterSavesCarryIt) {
  namespace T = platform::test;
  ASSERT_TRUE(WaitForSaves(5000));
  const fs::path synced = folder.parent_path() / "synced", away = folder.parent_path() / "synced.away";
  const fs::path outside = folder.parent_path() / "outside.txt";
  fs::create_directories(synced);
  fs::create_symlink(synced / "players.cfg", file("players.cfg"));
  const std::vector<SaveItem> set{{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}};
  const auto save = [&] { SaveFilesNow(set, false); };
  const int committed = testsupport::StepNumber(save, "replace", 1);
  ASSERT_GT(committed, 0);
  const auto progress = [](std::string bytes) { return bytes.replace(0, 1, "P"); };
  const struct Row {
    const char* what;
    std::function<void(const fs::path& copy)> block, unblock;
    const char* told;
    bool lost;       // the set's new profiles cannot be had
    bool midway;     // the records were renamed before the profiles' rename was refused
  } rows[] = {
      {"its folder not there", [&](const fs::path&) { fs::rename(synced, away); },
       [&](const fs::path&) { fs::rename(away, synced); }, " (its folder is not there)", false, false},
      {"its folder read-only", [&](const fs::path&) { T::RefuseChangesIn(synced.string(), EROFS); },
       [&](const fs::path&) { T::RefuseChangesIn(synced.string(), 0); }, " (Read-only file system)", false, false},
      {"its rename refused", [&](const fs::path& copy) { T::RefuseMoving(copy.string(), EACCES); },
       [&](const fs::path& copy) { T::RefuseMoving(copy.string(), 0); }, " (Permission denied)", false, true},
      {"its copy a link", [&](const fs::path& copy) {
         fs::rename(copy, outside);
         fs::create_symlink(outside, copy);
       }, [](const fs::path&) {}, " (its new copy is not one the game wrote", true, false},
      {"its copy's bytes changed", [&](const fs::path& copy) { WriteBytes(copy, progress(kNewPlayers)); },
       [](const fs::path&) {}, " (its new copy is not one the game wrote", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path copy = KilledOnceCommitted(file("scores.dat"), synced, committed, save);
    ASSERT_FALSE(copy.empty());
    row.block(copy);
    T::ClearOutputs();
    ForgetSaveFiles();
    ForgetSetAsideFiles();
    // Where the set can never be whole, every file whose progress is lost is named.
    EXPECT_EQ(RecoverSaves(folder.string(), true).size(), row.lost ? 2u : 1u);
    EXPECT_NE(T::ErrorOutput().find(at("players.cfg").substr(0, 0) + row.told), std::string::npos) << T::ErrorOutput();
    EXPECT_TRUE(ReadBytes(file("scores.dat")) == (row.midway ? kNewScores : kOldScores));
    if (fs::exists(synced)) { EXPECT_TRUE(ReadBytes(synced / "players.cfg") == kOldPlayers); }
    // What the game reads: the new set, or the old one where the new can never be whole.
    const SaveFileRead scores = ReadSaveFile(at("scores.dat"), kNewScores.size());
    EXPECT_TRUE(scores.bytes == (row.lost ? kOldScores : kNewScores));
    const SaveFileRead players = ReadSaveFile(at("players.cfg"), kNewPlayers.size());
    if (fs::exists(synced)) { EXPECT_TRUE(players.bytes == (row.lost ? kOldPlayers : kNewPlayers)); }
    // A save in the same run, once the file can be written: what was read, with progress.
    row.unblock(copy);
    std::vector<SaveItem> later{{at("scores.dat"), progress(scores.bytes)}};
    if (players.state == SaveFileRead::read) later.push_back({at("players.cfg"), progress(players.bytes)});
    if (fs::exists(synced)) {
      SaveFilesInBackground(later);
      ASSERT_TRUE(WaitForSaves(5000));
    } else {
      SaveFilesInBackground({later[0]});   // the profiles held while their folder is away
      ASSERT_TRUE(WaitForSaves(5000));
      row.unblock(copy);
    }
    // The copies stay while the set waits; one that can never be whole ended at the start.
    EXPECT_TRUE(fs::exists(fs::symlink_status(copy)) || row.midway || row.lost);
    EXPECT_EQ(fs::exists(file("save-set." + testsupport::WriterOf({{"copy", copy.string()}}) + ".commit")),
              !row.lost);
    // The next start: nothing of the set or of the save is lost.
    ForgetSaveFiles();
    ForgetSetAsideFiles();
    RecoverSaves(folder.string(), true);
    EXPECT_TRUE(ReadBytes(file("scores.dat")) == progress(row.lost ? kOldScores : kNewScores));
    const bool heldAway = players.state != SaveFileRead::read;
    EXPECT_TRUE(ReadBytes(synced / "players.cfg") ==
                (heldAway ? kNewPlayers : progress(row.lost ? kOldPlayers : kNewPlayers)));
    if (!row.lost) {
      EXPECT_FALSE(HasTempFiles(synced));
      EXPECT_FALSE(HasTempFiles(folder));
    }
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".commit" || e.path().extension() == ".tmp") fs::remove(e.path());
    for (const auto& e : fs::directory_iterator(synced))
      if (e.path().extension() == ".tmp") fs::remove(e.path());
    fs::remove(outside);
  }
}

// Whichever place the waiting file holds in its set (first, between, last), the set waits whole:
// none of its files is renamed and its record stays, until a start that can put it all in place.
TEST_F(Saver, AWaitingFileAtAnyPlaceInItsSetHoldsTheWholeSet) {
  ASSERT_TRUE(WaitForSaves(5000));
  const fs::path synced = LinkProfilesAside(), away = folder.parent_path() / "synced.away";
  const SaveItem cfg{at("game.cfg"), "1\r\nnew\r\n"}, scores{at("scores.dat"), kNewScores},
      profiles{at("players.cfg"), kNewPlayers};   // the profiles wait: their folder is away
  const std::vector<SaveItem> sets[] = {{profiles, cfg, scores}, {cfg, profiles, scores}, {cfg, scores, profiles}};
  for (const std::vector<SaveItem>& set : sets) {
    SCOPED_TRACE(testing::Message() << "the waiting file at place "
                                    << std::find_if(set.begin(), set.end(), [&](const SaveItem& i) {
                                         return i.file == profiles.file;
                                       }) - set.begin());
    const auto save = [&] { SaveFilesNow(set, false); };
    const int committed = testsupport::StepNumber(save, "replace", 1);
    WriteBytes(file("game.cfg"), "0\r\nold\r\n");
    const fs::path copy = KilledOnceCommitted(file("scores.dat"), synced, committed, save);
    ASSERT_FALSE(copy.empty());
    const std::string record = at("save-set." + copy.stem().extension().string().substr(1) + ".commit");
    fs::rename(synced, away);
    EXPECT_EQ(RecoverSaves(folder.string(), true).size(), 1u);
    EXPECT_EQ(ReadBytes(file("game.cfg")), "0\r\nold\r\n");
    EXPECT_TRUE(ReadBytes(file("scores.dat")) == kOldScores);
    EXPECT_TRUE(fs::exists(record));
    EXPECT_TRUE(fs::exists(away / copy.filename()));
    fs::rename(away, synced);
    ForgetSaveFiles();
    ForgetSetAsideFiles();
    EXPECT_TRUE(RecoverSaves(folder.string(), true).empty());
    EXPECT_EQ(ReadBytes(file("game.cfg")), "1\r\nnew\r\n");
    EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
    EXPECT_TRUE(ReadBytes(synced / "players.cfg") == kNewPlayers);
    EXPECT_FALSE(fs::exists(record));
    EXPECT_FALSE(HasTempFiles(folder));
    EXPECT_FALSE(HasTempFiles(synced));
  }
}

// What the player saves while a set waits wins over the set at the start that puts it in place,
// whatever its bytes: also the very bytes the file held before the set (full screen turned off in
// the set, on again by the player), saved alone or with another file, kept over a start that
// still cannot finish the set, and saved by a run without the folder's lock.
TEST_F(Saver, WhatIsSavedWhileASetWaitsIsKeptWhateverItsBytes) {
  ASSERT_TRUE(WaitForSaves(5000));
  const fs::path synced = LinkProfilesAside(), away = folder.parent_path() / "synced.away";
  const std::string oldCfg = "1\r\nfull screen\r\n", newCfg = "0\r\nwindowed\r\n";
  const std::vector<SaveItem> set{{at("game.cfg"), newCfg}, {at("scores.dat"), kNewScores},
                                  {at("players.cfg"), kNewPlayers}};
  const auto save = [&] { SaveFilesNow(set, false); };
  const int committed = testsupport::StepNumber(save, "replace", 1);
  ASSERT_GT(committed, 0);
  const SaveItem cfgBack{at("game.cfg"), oldCfg}, cfgOwn{at("game.cfg"), "1\r\nmuted\r\n"},
      scoresBack{at("scores.dat"), kOldScores};
  const struct Row {
    const char* what;
    std::vector<SaveItem> saved;   // in one save, while the set waits
    bool startBetween;             // a start with the folder still away before the one that finishes
    bool locked;                   // the run that saves holds the folder's lock
  } rows[] = {
      {"the settings saved back to their old bytes", {cfgBack}, false, true},
      {"the settings saved to bytes of their own", {cfgOwn}, false, true},
      {"the records saved back to their old bytes", {scoresBack}, false, true},
      {"both saved back in one save", {cfgBack, scoresBack}, false, true},
      {"a start with the folder away in between", {cfgBack}, true, true},
      {"saved by a run without the lock", {cfgBack}, false, false},
  };
  const auto start = [&](bool locked) {
    ForgetSaveFiles();
    ForgetSetAsideFiles();
    return RecoverSaves(folder.string(), locked).size();
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteBytes(file("game.cfg"), oldCfg);
    ASSERT_FALSE(KilledOnceCommitted(file("scores.dat"), synced, committed, save).empty());
    fs::rename(synced, away);
    EXPECT_EQ(start(row.locked), row.locked ? 1u : 0u);
    SaveFilesInBackground(row.saved);
    ASSERT_TRUE(WaitForSaves(5000));
    if (row.startBetween) { EXPECT_EQ(start(true), 1u); }
    fs::rename(away, synced);
    EXPECT_EQ(start(true), 0u);
    for (const SaveItem& item : set) {
      std::string kept = item.bytes;
      for (const SaveItem& s : row.saved)
        if (s.file == item.file) kept = s.bytes;
      EXPECT_TRUE(ReadBytes(item.file) == kept) << item.file;
    }
    EXPECT_FALSE(HasTempFiles(folder));
    EXPECT_FALSE(HasTempFiles(synced));
    for (const auto& e : fs::directory_iterator(folder)) EXPECT_NE(e.path().extension(), ".commit");
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".commit") fs::remove(e.path());
  }
}

// A copy is judged within the size its record names: one of another size (a huge sparse file, a
// short one) is not the game's, refused from its size alone, its bytes never read; nor is a huge
// file in the place of the file it replaces read. The start runs in a child whose address space
// could not hold the huge file (as under `prlimit --as`), and runs to its end.
TEST_F(Saver, ACopyOfAnotherSizeThanItsRecordNamesIsRefusedUnread) {
  ASSERT_TRUE(WaitForSaves(5000));
  const fs::path synced = LinkProfilesAside();
  const std::vector<SaveItem> set{{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}};
  const auto save = [&] { SaveFilesNow(set, false); };
  const int committed = testsupport::StepNumber(save, "replace", 1);
  ASSERT_GT(committed, 0);
  constexpr uintmax_t kHuge = uintmax_t{2} << 30;
  const fs::path ran = folder.parent_path() / "recovered";
  const struct Row {
    const char* what;
    bool copyHuge, fileHuge;
    uintmax_t copySize;    // 0: as the game wrote it
    bool whole;            // the records put in place
  } rows[] = {
      {"a huge copy", true, false, kHuge, false},
      {"a short copy", false, false, 1000, false},
      {"a huge file in the place of the profiles", false, true, 0, true},
      {"the copy the game wrote", false, false, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path copy = KilledOnceCommitted(file("scores.dat"), synced, committed, save);
    ASSERT_FALSE(copy.empty());
    if (row.copySize != 0) fs::resize_file(copy, row.copySize);   // sparse where it grows
    if (row.fileHuge) fs::resize_file(synced / "players.cfg", kHuge);
    fs::remove(ran);
    std::vector<testsupport::SaverStep> steps;
    RunInAChildKilledAt(-1, [&] {
#if !defined(__SANITIZE_ADDRESS__)
      // The address checker maps its shadow up front: no limit on the address space there.
      std::ifstream status("/proc/self/status");
      uintmax_t vmKiB = 0;
      for (std::string word; status >> word && vmKiB == 0;)
        if (word == "VmSize:") status >> vmKiB;
      const rlimit limit{(vmKiB << 10) + (uintmax_t{256} << 20), (vmKiB << 10) + (uintmax_t{256} << 20)};
      if (vmKiB == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(5);
#endif
      try {
        RecoverSaves(folder.string(), true);
      } catch (...) {
        _exit(6);   // std::bad_alloc: the start would end there
      }
      WriteBytes(ran, "ran");
    }, steps);
    ASSERT_TRUE(fs::exists(ran)) << "the start did not run to its end";
    const auto read = [&](const fs::path& what) {
      return std::any_of(steps.begin(), steps.end(), [&](const testsupport::SaverStep& s) {
        return s.step == "read" && fs::path(s.what) == what;
      });
    };
    EXPECT_EQ(read(copy), row.whole && !row.fileHuge);
    EXPECT_EQ(read(synced / "players.cfg"), !row.fileHuge);
    EXPECT_TRUE(ReadBytes(file("scores.dat")) == (row.whole ? kNewScores : kOldScores));
    EXPECT_EQ(fs::file_size(synced / "players.cfg"), row.fileHuge ? kHuge : kOldPlayers.size());
    if (!row.fileHuge) { EXPECT_TRUE(ReadBytes(synced / "players.cfg") == (row.whole ? kNewPlayers : kOldPlayers)); }
    // Put in place, or its set, which can never be whole, ended.
    EXPECT_FALSE(fs::exists(copy));
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".commit" || e.path().extension() == ".tmp") fs::remove(e.path());
    for (const auto& e : fs::directory_iterator(synced))
      if (e.path().extension() == ".tmp") fs::remove(e.path());
  }
}

// Nothing the saves create is opened through what stands at its name: a symbolic or a hard link to
// a file outside the folder, planted at the name of the record's copy or of a file's copy, leaves
// that file as it was. A hard link (a regular file under the game's name) is a left-over and goes;
// a symbolic link is not the game's: it stays, and the set is not saved.
TEST_F(Saver, ALinkAtANameASaveCreatesLeavesTheFileOutsideAlone) {
  const fs::path outside = folder.parent_path() / "outside.txt";
  const std::string pid = platform::RunId();
  const struct {
    const char* name;
    bool hard;
  } cases[] = {
      {"save-set.", false}, {"save-set.", true}, {"players.cfg.", false}, {"players.cfg.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.hard ? " hard link" : " symbolic link"));
    WriteBytes(file("scores.dat"), kOldScores);
    WriteBytes(file("players.cfg"), kOldPlayers);
    WriteBytes(outside, "outside");
    const fs::path planted = file(c.name + pid + ".tmp");
    if (c.hard)
      fs::create_hard_link(outside, planted);
    else
      fs::create_symlink(outside, planted);
    SaveFilesInBackground({{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}});
    ASSERT_TRUE(WaitForSaves(5000));
    EXPECT_EQ(ReadBytes(outside), "outside");
    EXPECT_EQ(fs::exists(fs::symlink_status(planted)), !c.hard);
    EXPECT_TRUE(ReadBytes(file("scores.dat")) == (c.hard ? kNewScores : kOldScores));
    EXPECT_TRUE(ReadBytes(file("players.cfg")) == (c.hard ? kNewPlayers : kOldPlayers));
    fs::remove(planted);
    TellSaveFailures();
    ForgetSaveFiles();
  }
}

}  // namespace

namespace {

// A record in the game's format ("save set 3") written at now + sinceNowNs, of these entries (name,
// mark before, mark after), as no run of the game writes one.
std::string RecordOf(int64_t sinceNowNs, const std::vector<std::array<std::string, 3>>& entries) {
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  std::string bytes = "save set 3\n" + std::to_string(now + sinceNowNs) + "\n";
  for (const auto& e : entries) bytes += e[0] + '\0' + e[1] + '\0' + e[2] + '\0';
  return bytes + "end\n";
}

// A record whose entries are not as the game writes them (a mark left empty, in a format that
// always has marks; a "saved since" entry whose mark the file does not hold, nor any later record
// explains, or that names a file of another folder) changes no file: it is set aside once, under
// a name no start reads again, and stderr names it. A set committed before it is judged as if it
// were not there, so it is put in place whole, never split.
TEST_F(Saver, ARecordTheGameDidNotWriteChangesNoFile) {
  ASSERT_TRUE(WaitForSaves(5000));
  const std::string writer = "5550000000000000001";
  const fs::path odd = file("save-set." + writer + ".commit"), oddCopy = file("players.cfg." + writer + ".tmp");
  const std::vector<SaveItem> set{{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}};
  const auto save = [&] { SaveFilesNow(set, false); };
  const int committed = testsupport::StepNumber(save, "replace", 1);
  ASSERT_GT(committed, 0);
  const std::string oldMark = saverecord::MarkOf(kOldPlayers);
  const struct Row {
    const char* what;
    bool earlierSet;   // a set the game committed before it waits to be put in place
    std::vector<std::array<std::string, 3>> entries;
  } rows[] = {
      {"both marks empty", false, {{"players.cfg", "", ""}}},
      {"the new mark empty", false, {{"players.cfg", oldMark, ""}}},
      {"the old mark empty", false, {{"players.cfg", "", saverecord::MarkOf(std::string(100, 'c'))}}},
      {"saved since, a mark that means nothing", true, {{"players.cfg", "+", "nothing"}}},
      {"saved since, bytes the file does not hold", true, {{"players.cfg", "+", saverecord::MarkOf("other")}}},
      {"saved since, a file of another folder", true, {{"../synced/players.cfg", "+", oldMark}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteBytes(file("game.cfg"), "old");
    WriteBytes(file("scores.dat"), kOldScores);
    WriteBytes(file("players.cfg"), kOldPlayers);
    if (row.earlierSet) {
      std::vector<testsupport::SaverStep> steps;
      ASSERT_TRUE(RunInAChildKilledAt(committed, save, steps));
    }
    const std::string oddBytes = RecordOf(1000000000, row.entries);
    WriteBytes(odd, oddBytes);
    WriteBytes(oddCopy, std::string(100, 'c'));
    platform::test::ClearOutputs();
    ForgetSaveFiles();
    for (int start = 0; start < 2; ++start) RecoverSaves(folder.string(), true);
    EXPECT_EQ(ReadBytes(file("game.cfg")), "old");
    EXPECT_TRUE(ReadBytes(file("scores.dat")) == (row.earlierSet ? kNewScores : kOldScores));
    EXPECT_TRUE(ReadBytes(file("players.cfg")) == (row.earlierSet ? kNewPlayers : kOldPlayers));
    EXPECT_FALSE(fs::exists(odd));
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind(odd.filename().string() + ".", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == oddBytes);
    const std::string& err = platform::test::ErrorOutput();
    EXPECT_NE(err.find(odd.string()), std::string::npos) << err;
    EXPECT_NE(err.find(aside[0].string()), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(HasTempFiles(folder));
    for (const fs::path& p : aside) fs::remove(p);
  }
}

}  // namespace

namespace {

// A committed set one of whose copies is not the game's (gone, other bytes of its size, another
// size, a 2 GiB file, no regular file) can never be put in place whole: the first start that finds
// it names every file whose progress is lost, once, and ends the set there: its record, its copies
// and the record kept only to note a file saved since it go (what is no regular file at a copy's
// name stays, and is named), and the next start tells nothing of it.
TEST_F(Saver, ASetThatCanNeverBeWholeIsToldWholeAndEndedAtOnce) {
  ASSERT_TRUE(WaitForSaves(5000));
  const fs::path synced = LinkProfilesAside();
  const std::vector<SaveItem> set{{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}};
  const auto save = [&] { SaveFilesNow(set, false); };
  const int committed = testsupport::StepNumber(save, "replace", 1);
  ASSERT_GT(committed, 0);
  const struct Row {
    const char* what;
    std::function<void(const fs::path& copy)> spoil;
    bool stays;   // what stands at the copy's name is no regular file
  } rows[] = {
      {"its copy gone", [](const fs::path& copy) { fs::remove(copy); }, false},
      {"other bytes of its size", [](const fs::path& copy) { WriteBytes(copy, std::string(kNewPlayers.size(), 'z')); },
       false},
      {"another size", [](const fs::path& copy) { WriteBytes(copy, "short"); }, false},
      {"a 2 GiB file", [](const fs::path& copy) { fs::resize_file(copy, uintmax_t{2} << 30); }, false},
      {"a folder", [](const fs::path& copy) {
         fs::remove(copy);
         fs::create_directory(copy);
       }, true},
  };
  bool noted = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path copy = KilledOnceCommitted(file("scores.dat"), synced, committed, save);
    ASSERT_FALSE(copy.empty());
    row.spoil(copy);
    const bool there = fs::exists(fs::symlink_status(copy));
    // Every other time, a run that kept the set before its copy was spoiled saved the records
    // since (back to their old bytes): that save is theirs, and only the profiles lose progress.
    noted = !noted;
    const fs::path note = file("save-set.5550000000000000002.commit");
    if (noted) WriteBytes(note, RecordOf(2000000000, {{"scores.dat", "+", saverecord::MarkOf(kOldScores)}}));
    platform::test::ClearOutputs();
    ForgetSaveFiles();
    const std::vector<notices::Waiting> told = RecoverSaves(folder.string(), true);
    std::vector<std::string> named;
    for (const notices::Waiting& w : told) {
      EXPECT_TRUE(w.never) << w.file;
      named.push_back(w.file);
    }
    std::sort(named.begin(), named.end());
    std::vector<std::string> lost{(synced / "players.cfg").string()};
    if (!noted) lost.insert(lost.begin(), at("scores.dat"));
    EXPECT_EQ(named, lost);
    const std::string& err = platform::test::ErrorOutput();
    EXPECT_EQ(err.find(at("scores.dat")) != std::string::npos, !noted) << err;
    EXPECT_EQ(err.find(copy.string()) != std::string::npos, there) << err;
    EXPECT_TRUE(ReadBytes(file("scores.dat")) == kOldScores);
    EXPECT_TRUE(ReadBytes(synced / "players.cfg") == kOldPlayers);
    EXPECT_FALSE(HasTempFiles(folder));
    EXPECT_FALSE(fs::exists(note));
    for (const auto& e : fs::directory_iterator(folder)) EXPECT_NE(e.path().extension(), ".commit") << e.path();
    EXPECT_EQ(fs::exists(fs::symlink_status(copy)), row.stays);
    // Told once: the next start finds nothing of it.
    platform::test::ClearOutputs();
    EXPECT_TRUE(RecoverSaves(folder.string(), true).empty());
    EXPECT_EQ(platform::test::ErrorOutput(), "");
    EXPECT_EQ(fs::exists(fs::symlink_status(copy)), row.stays);
    fs::remove_all(copy);
  }
}

}  // namespace

namespace {

namespace T = platform::test;

// A copy that does not reach the disk whole (its sync fails as it closes) fails its set before it
// commits: no file is replaced, and each is told. A committed set one of whose renames is refused
// at save time keeps its record and the copy not yet renamed, so that the next start puts the rest
// in place: the files are never left split.
TEST_F(Saver, ACopyNotOnDiskNeverCommitsAndACommittedCopyStaysUntilItIsInPlace) {
  ASSERT_TRUE(WaitForSaves(5000));
  WriteBytes(file("scores.dat"), kOldScores);
  WriteBytes(file("players.cfg"), kOldPlayers);
  const std::vector<SaveItem> set{{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}};
  const std::string copy = at("players.cfg") + "." + platform::RunId() + ".tmp";
  const fs::path record = file("save-set." + platform::RunId() + ".commit");
  T::RefuseSyncing(copy, EIO);
  T::ClearOutputs();
  SaveFilesNow(set, false);
  T::RefuseSyncing(copy, 0);
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kOldScores);
  EXPECT_TRUE(ReadBytes(file("players.cfg")) == kOldPlayers);
  EXPECT_FALSE(HasTempFiles(folder));
  EXPECT_FALSE(fs::exists(record));
  EXPECT_NE(T::ErrorOutput().find(at("players.cfg") + ": Input/output error"), std::string::npos) << T::ErrorOutput();

  ForgetSaveFiles();
  T::RefuseMoving(copy, EACCES);
  SaveFilesNow(set, false);
  T::RefuseMoving(copy, 0);
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
  EXPECT_TRUE(ReadBytes(file("players.cfg")) == kOldPlayers);
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(record));
  ForgetSaveFiles();
  RecoverSaves(folder.string(), true);
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kNewScores);
  EXPECT_TRUE(ReadBytes(file("players.cfg")) == kNewPlayers);
  EXPECT_FALSE(HasTempFiles(folder));
  EXPECT_FALSE(fs::exists(record));
}

// A start without the folder's lock reads a committed set from its copies only where the set can
// be whole: where one copy is lost, every file of the set is read as it was, never the copies that
// are there beside the old bytes of the other.
TEST_F(Saver, WithoutTheLockASetThatCanNeverBeWholeIsNotReadInPart) {
  ASSERT_TRUE(WaitForSaves(5000));
  const fs::path synced = LinkProfilesAside();
  const std::vector<SaveItem> set{{at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}};
  const auto save = [&] { SaveFilesNow(set, false); };
  const fs::path copy = KilledOnceCommitted(file("scores.dat"), synced, testsupport::StepNumber(save, "replace", 1), save);
  ASSERT_FALSE(copy.empty());
  WriteBytes(copy, std::string(kNewPlayers.size(), 'z'));
  ForgetSaveFiles();
  RecoverSaves(folder.string(), false);
  EXPECT_TRUE(ReadSaveFile(at("scores.dat"), kNewScores.size()).bytes == kOldScores);
  EXPECT_TRUE(ReadSaveFile(at("players.cfg"), kNewPlayers.size()).bytes == kOldPlayers);
}

// The disk as a game killed at the first step `step` of work leaves it: work runs whole, then the
// folder is put back as it was at that step.
void AsKilledAt(const fs::path& folder, const std::string& step, const std::function<void()>& work) {
  const fs::path snapshot = folder.parent_path() / "snapshot";
  fs::remove_all(snapshot);
  bool taken = false;
  savetest::SetStepHook([&](const std::string& s, const std::string&) {
    if (s != step || taken) return;
    fs::copy(folder, snapshot, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    taken = true;
  });
  work();
  savetest::SetStepHook(nullptr);
  ASSERT_TRUE(taken);
  fs::remove_all(folder);
  fs::copy(snapshot, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  fs::remove_all(snapshot);
}

// While a set waits, the records of this run's saves go on naming the waiting files it saved
// (saved since, "+"), from the commit of each later save on: a game killed between a save's commit
// and its record's rewrite keeps the records saved back to their old bytes, which the waiting set
// then never replaces. A record that names no file's latest version notes nothing, and goes at the
// next start, while the set waits.
TEST_F(Saver, TheNotesOfFilesSavedWhileASetWaitsLastAsLongAsTheyTellSomething) {
  ASSERT_TRUE(WaitForSaves(5000));
  const fs::path synced = LinkProfilesAside(), away = folder.parent_path() / "synced.away";
  const std::vector<SaveItem> set{
      {at("game.cfg"), "1\r\nnew\r\n"}, {at("scores.dat"), kNewScores}, {at("players.cfg"), kNewPlayers}};
  const auto save = [&] { SaveFilesNow(set, false); };
  const int committed = testsupport::StepNumber(save, "replace", 1);
  WriteBytes(file("game.cfg"), "0\r\nold\r\n");
  ASSERT_FALSE(KilledOnceCommitted(file("scores.dat"), synced, committed, save).empty());
  fs::rename(synced, away);
  ForgetSaveFiles();
  RecoverSaves(folder.string(), true);
  // The records saved back to their old bytes, then the settings, the game killed as that save's
  // first rename begins.
  SaveFilesNow({{at("scores.dat"), kOldScores}}, false);
  AsKilledAt(folder, "replace", [&] { SaveFilesNow({{at("game.cfg"), "0\r\nmine\r\n"}}, false); });
  fs::rename(away, synced);
  ForgetSaveFiles();
  RecoverSaves(folder.string(), true);
  EXPECT_EQ(ReadBytes(file("game.cfg")), "0\r\nmine\r\n");
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == kOldScores);
  EXPECT_TRUE(ReadBytes(synced / "players.cfg") == kNewPlayers);
  EXPECT_FALSE(HasTempFiles(folder));

  // Two notes of the records, the later of which names their latest save: the earlier one goes.
  ASSERT_FALSE(KilledOnceCommitted(file("scores.dat"), synced, committed, save).empty());
  fs::rename(synced, away);
  const std::string saved(kOldScores.size(), '\3');
  WriteBytes(file("scores.dat"), saved);
  const fs::path earlier = file("save-set.5550000000000000003.commit"), later = file("save-set.5550000000000000004.commit");
  WriteBytes(earlier, RecordOf(1000000000, {{"scores.dat", "+", saverecord::MarkOf(kOldScores)}}));
  WriteBytes(later, RecordOf(2000000000, {{"scores.dat", "+", saverecord::MarkOf(saved)}}));
  ForgetSaveFiles();
  RecoverSaves(folder.string(), true);
  EXPECT_FALSE(fs::exists(earlier));
  EXPECT_TRUE(fs::exists(later));
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == saved);
  fs::rename(away, synced);
  ForgetSaveFiles();
  RecoverSaves(folder.string(), true);
  EXPECT_TRUE(ReadBytes(file("scores.dat")) == saved);
  EXPECT_TRUE(ReadBytes(synced / "players.cfg") == kNewPlayers);
  EXPECT_FALSE(fs::exists(later));
}

}  // namespace

namespace {

// A committed set's states as a start meets them: its files' judgement moves it from committed
// (Judged), its renames from to-rename or in-place (Renamed); only waiting and noting keep its
// record for a later start.
TEST(SetLife, EachStateIsMovedByOneFunction) {
  using saverecord::FileState;
  using saverecord::SetState;
  const auto files = [](std::initializer_list<FileState> states) {
    std::vector<saverecord::FileJudgement> judged;
    for (const FileState s : states) judged.push_back({s, 0, false});
    return judged;
  };
  const struct {
    const char* what;
    std::vector<saverecord::FileJudgement> judged;
    SetState state;
  } judged[] = {
      {"a copy to rename", files({FileState::inPlace, FileState::toRename}), SetState::toRename},
      {"each file in place or saved since", files({FileState::inPlace, FileState::superseded}), SetState::inPlace},
      {"no file of this folder", files({}), SetState::inPlace},
      {"a folder not there", files({FileState::toRename, FileState::folderNotThere}), SetState::waiting},
      {"a folder shut", files({FileState::folderShut}), SetState::waiting},
      {"a file that cannot be read", files({FileState::fileUnreadable, FileState::inPlace}), SetState::waiting},
      {"a copy damaged", files({FileState::toRename, FileState::copyDamaged}), SetState::neverWhole},
      {"a copy not the game's, beside a folder not there",
       files({FileState::folderNotThere, FileState::copyNotOurs}), SetState::neverWhole},
      {"a copy gone", files({FileState::copyGone}), SetState::neverWhole},
  };
  for (const auto& row : judged) EXPECT_EQ(saverecord::Judged(row.judged), row.state) << row.what;
  EXPECT_EQ(saverecord::Renamed(true, false), SetState::finished);
  EXPECT_EQ(saverecord::Renamed(true, true), SetState::noting);
  EXPECT_EQ(saverecord::Renamed(false, false), SetState::waiting);
  EXPECT_EQ(saverecord::Renamed(false, true), SetState::waiting);
  for (const SetState s : {SetState::committed, SetState::neverWhole, SetState::toRename, SetState::inPlace,
                           SetState::finished})
    EXPECT_FALSE(saverecord::Kept(s)) << static_cast<int>(s);
  EXPECT_TRUE(saverecord::Kept(SetState::waiting));
  EXPECT_TRUE(saverecord::Kept(SetState::noting));
}

}  // namespace
