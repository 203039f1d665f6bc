// The settings folder's saves: sets of files written through temporary copies, the saver thread,
// and how a failed save is told.
#include "shell/saver.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include "platform/graphics.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/notices.h"

using namespace platform;

namespace {

// How long the foreground save waits for the sets handed over before it saves its own.
constexpr int64_t kForegroundWaitMs = 5000;
// The reason told for a file the foreground save could not reach: the saver thread still held the
// disk when the wait ran out.
constexpr int kStillBusy = -1;

// The save files of a settings folder, for the recovery at start-up.
const char* const kSaveFileNames[] = {"game.cfg", "scores.dat", "players.cfg"};

// A set of several files is committed by its record, "save-set.<pid>.commit" in the folder of the
// set's first file, written through "save-set.<pid>.tmp": the head line, then each copy and the file
// it replaces (each name ended by a zero byte), then the end line.
const char kRecordName[] = "save-set";
const char kRecordHead[] = "save set\n";
const char kRecordEnd[] = "end\n";

savetest::StepHook& Hook() {
  static auto* hook = new savetest::StepHook;
  return *hook;
}

void step(const char* what, const std::string& where) {
  if (Hook()) Hook()(what, where);
}

int64_t& ForegroundWaitMs() {
  static int64_t ms = kForegroundWaitMs;
  return ms;
}

// The folder part of a path ("" when none) and the name after it.
void splitPath(const std::string& file, std::string& folder, std::string& name) {
  const size_t slash = file.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  name = slash == std::string::npos ? file : file.substr(slash + 1);
}

std::string folderOf(const std::string& file) {
  std::string folder, name;
  splitPath(file, folder, name);
  return folder;
}

// The process id in "<head><digits><tail>", or -1 when entry is not of that form.
int pidIn(const std::string& entry, const std::string& head, const std::string& tail) {
  if (entry.size() <= head.size() + tail.size() || entry.compare(0, head.size(), head) != 0 ||
      entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
    return -1;
  const std::string middle = entry.substr(head.size(), entry.size() - head.size() - tail.size());
  bool digits = !middle.empty() && middle.size() < 10;
  for (char c : middle) digits = digits && c >= '0' && c <= '9';
  return digits ? ParseInt(middle) : -1;
}

// A process other than this one that still runs: what it left in the folder is its own, mid-save.
bool otherRunning(int pid) { return pid >= 0 && pid != ProcessId() && ProcessRunning(pid); }

// Removes temporary files a save of this file left behind: the old single name, and names of
// processes that no longer run (a running copy's file is its own, mid-save).
void removeLeftOvers(const std::string& folder, const std::string& name) {
  const intptr_t dir = ReadDir(folder.empty() ? "." : folder);
  if (!dir) return;
  std::vector<std::string> stale;
  const std::string head = name + ".";
  for (std::string entry = NextFile(dir); !entry.empty(); entry = NextFile(dir)) {
    if (entry.size() <= head.size() + 4 || entry.compare(0, head.size(), head) != 0 ||
        entry.compare(entry.size() - 4, 4, ".tmp") != 0)
      continue;
    if (otherRunning(pidIn(entry, head, ".tmp"))) continue;
    stale.push_back(entry);
  }
  CloseFolderListing(dir);
  if (FileType(folder + name + ".tmp") == 1) DeleteFile(folder + name + ".tmp");
  for (const std::string& entry : stale) DeleteFile(folder + entry);
}

// --- what each save file is known to hold -----------------------------------------------------

// What each save file held when this process last read or wrote it, with the file's stamp then:
// a save whose bytes match, while the file on disk is still that one, has nothing to write. The
// saver thread and the main thread both use it.
struct KnownFile {
  std::string bytes;
  FileStamp stamp;
};

std::mutex& KnownLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::map<std::string, KnownFile>& KnownFiles() {
  static auto* known = new std::map<std::string, KnownFile>;
  return *known;
}

void noteFile(const std::string& file, const std::string& bytes) {
  const FileStamp stamp = StampOf(file);
  const std::lock_guard<std::mutex> hold(KnownLock());
  // Only a whole file is known: one read in part is written whole at the next save.
  if (stamp.size != static_cast<int64_t>(bytes.size())) {
    KnownFiles().erase(file);
    return;
  }
  KnownFiles()[file] = {bytes, stamp};
}

// True when file is known to hold bytes still; otherwise it is forgotten until it is saved.
bool unchanged(const std::string& file, const std::string& bytes) {
  const std::lock_guard<std::mutex> hold(KnownLock());
  const auto it = KnownFiles().find(file);
  if (it != KnownFiles().end() && it->second.bytes == bytes && it->second.stamp == StampOf(file)) return true;
  KnownFiles().erase(file);
  return false;
}

// --- saving one set ---------------------------------------------------------------------------

// One set at a time on the disk, whoever saves it: the temporary names are per process.
std::timed_mutex& DiskLock() {
  static auto* lock = new std::timed_mutex;
  return *lock;
}

// What a save met for one file: saved, or the system's error number (0 unknown, kStillBusy).
struct Outcome {
  std::string file;
  bool saved = false;
  int error = 0;
};

// Newer items into a set: a file already in it takes the newer bytes, in its place; a new file goes
// at the end.
void mergeInto(std::vector<SaveItem>& set, std::vector<SaveItem>&& newer) {
  for (SaveItem& item : newer) {
    bool found = false;
    for (SaveItem& old : set)
      if (old.file == item.file) {
        old.bytes = std::move(item.bytes);
        found = true;
      }
    if (!found) set.push_back(std::move(item));
  }
}

// A file of a set on its way to the disk.
struct Copy {
  const SaveItem* item;
  std::string target, folder, temp;
  int mode = -1;          // the permission bits of the file replaced, -1 none
  int error = 0;
  bool ok = true;
  bool written = false;   // the copy is on disk, waiting for its rename
};

// Writes the new copy of one file next to the file it will replace: made with the old file's
// permission bits, written, flushed, synced and closed. A copy that fails is removed.
void writeCopy(Copy& c) {
  step("copy", c.temp);
  errno = 0;
  StreamRef s = WriteStream(c.temp);
  if (!s) {
    c.ok = false;
    c.error = errno;
    return;
  }
  // The permissions are set before any byte is written (a file made private stays private).
  errno = 0;
  bool ok = c.mode < 0 || SetFileMode(c.temp, c.mode);
  int error = ok ? 0 : errno;
  const std::string& bytes = c.item->bytes;
  ok = ok && s->write(bytes.data(), bytes.size()) == bytes.size() && !s->failed;
  ok = s->flush() && ok && !s->failed;
  step("sync", c.temp);
  CloseStream(s);   // closing a written plain file syncs it to disk
  ok = ok && !s->failed;
  if (error == 0) error = s->error;
  if (!ok) {
    step("discard", c.temp);
    DeleteFile(c.temp);
    c.ok = false;
    c.error = error;
    return;
  }
  c.written = true;
}

// The record of a set, committed or not.
struct Record {
  std::string folder;   // where it lies ("" the working folder)
  std::string pid;      // of the process that saved the set
  std::string path;     // "<folder>save-set.<pid>.commit"
};

Record recordFor(const std::string& folder, int pid) {
  return {folder, IntText(pid), folder + kRecordName + "." + IntText(pid) + ".commit"};
}

void syncFolder(const std::string& folder) {
  const std::string f = folder.empty() ? "." : folder;
  step("sync folder", f);
  SyncFolder(f);
}

// Writes the record naming the copies and the files they replace through a synced copy of its own,
// then renames it into place: that rename commits the set. False when it could not (errno tells why;
// nothing of the record is left).
bool commitSet(const Record& record, const std::vector<Copy*>& copies) {
  std::string bytes = kRecordHead;
  for (const Copy* c : copies) {
    bytes += c->temp;
    bytes += '\0';
    bytes += c->target;
    bytes += '\0';
  }
  bytes += kRecordEnd;
  const std::string temp = record.folder + kRecordName + "." + record.pid + ".tmp";
  step("record", temp);
  errno = 0;
  StreamRef s = WriteStream(temp);
  if (!s) return false;
  bool ok = s->write(bytes.data(), bytes.size()) == bytes.size() && !s->failed;
  ok = s->flush() && ok;
  CloseStream(s);   // synced
  int error = s->error;
  if (ok && !s->failed) {
    step("commit", record.path);
    errno = 0;
    if (RenameFile(temp, record.path)) {
      syncFolder(record.folder);
      return true;
    }
    error = errno;
  }
  DeleteFile(temp);
  errno = error;
  return false;
}

// The copies and the files they replace that a committed record names; false when its bytes are
// not a whole record.
bool readRecord(const std::string& bytes, std::vector<std::pair<std::string, std::string>>& pairs) {
  const std::string head = kRecordHead, end = kRecordEnd;
  if (bytes.size() < head.size() + end.size() || bytes.compare(0, head.size(), head) != 0 ||
      bytes.compare(bytes.size() - end.size(), end.size(), end) != 0)
    return false;
  std::vector<std::string> names;
  size_t from = head.size();
  const size_t stop = bytes.size() - end.size();
  while (from < stop) {
    const size_t zero = bytes.find('\0', from);
    if (zero == std::string::npos || zero >= stop) return false;
    names.push_back(bytes.substr(from, zero - from));
    from = zero + 1;
  }
  if (names.size() % 2 != 0) return false;
  for (size_t k = 0; k < names.size(); k += 2) pairs.emplace_back(names[k], names[k + 1]);
  return true;
}

// Saves a set under the disk lock. Files judged unchanged are skipped and each file saved becomes
// known with its bytes. Returns one outcome per file written or tried.
//
// Every new copy is written and synced beside the file it replaces, then their folders synced. A
// set of more than one copy is then committed by its record (written, synced, renamed into place,
// its folder synced): up to that rename a stop leaves the old set, from it on the next start
// finishes the replacements. Then the renames, the folders synced, the record removed. A set of one
// copy commits with its own rename.
std::vector<Outcome> saveSet(const std::vector<SaveItem>& items) {
  std::vector<Copy> copies;
  for (const SaveItem& item : items) {
    if (unchanged(item.file, item.bytes)) continue;
    Copy c;
    c.item = &item;
    // A link (to a synced folder, say) stays a link: the file it names is saved, in that file's own
    // folder. A link that leads to no file that can hold the save (a device, a folder, a loop) is
    // replaced as a file would be.
    c.target = FileBehindLinks(item.file);
    c.mode = c.target.empty() ? -1 : FileMode(c.target);
    if (c.target.empty() || (c.mode < 0 && FileType(c.target) != 0)) c.target = item.file;
    // One temporary name per process: two running copies never write into one file.
    c.temp = c.target + "." + IntText(ProcessId()) + ".tmp";
    copies.push_back(std::move(c));
  }
  for (Copy& c : copies) {
    std::string name;
    splitPath(c.target, c.folder, name);
    step("clean", c.target);
    removeLeftOvers(c.folder, name);
  }
  for (Copy& c : copies) writeCopy(c);
  std::vector<Copy*> written;
  std::set<std::string> copyFolders;
  for (Copy& c : copies)
    if (c.ok) {
      written.push_back(&c);
      copyFolders.insert(c.folder);
    }
  bool recorded = false;
  Record record;
  if (written.size() > 1) {
    // The copies' names are on disk before the record that names them.
    for (const std::string& folder : copyFolders) syncFolder(folder);
    record = recordFor(folderOf(written.front()->item->file), ProcessId());
    recorded = commitSet(record, written);
    if (!recorded) {
      // Not committed: the old set stays, each of its files told with the reason.
      const int error = errno;
      for (Copy* c : written) {
        c->ok = false;
        c->error = error;
      }
    }
  }
  for (Copy& c : copies) {
    if (!c.ok) continue;
    step("replace", c.target);
    errno = 0;
    c.ok = RenameFile(c.temp, c.target);
    c.error = c.ok ? 0 : errno;
  }
  std::set<std::string> folders;
  for (Copy& c : copies) {
    if (!c.ok && c.written) {
      step("discard", c.temp);
      DeleteFile(c.temp);
    }
    if (c.ok) folders.insert(c.folder);
  }
  // The renames themselves reach the disk only with their folders, and only then may the record go.
  for (const std::string& folder : folders) syncFolder(folder);
  if (recorded) {
    step("finish", record.path);
    DeleteFile(record.path);
    syncFolder(record.folder);
  }
  std::vector<Outcome> met;
  for (const Copy& c : copies) {
    if (c.ok) {
      step("stamp", c.item->file);
      noteFile(c.item->file, c.item->bytes);
    }
    met.push_back({c.item->file, c.ok, c.error});
  }
  return met;
}

// A set saved where no outcome can be had (memory ran out): every file counts as failed.
std::vector<Outcome> saveSetOrFail(const std::vector<SaveItem>& items) {
  try {
    return saveSet(items);
  } catch (const std::exception&) {
    std::vector<Outcome> met;
    for (const SaveItem& item : items) met.push_back({item.file, false, ENOMEM});
    return met;
  }
}

// --- telling failures -------------------------------------------------------------------------

// The failures of the open report, and how deep reports are nested. The main thread's alone.
struct PendingReport {
  int depth = 0;
  int finalDepth = 0;   // open reports of the last save (shut-down, fatal stop)
  std::vector<std::string> failures;   // "<file>: <reason>"
  // Failures already told, by file: the same reason is not told again after every later save of
  // that file, only once it has been saved and then fails anew.
  std::map<std::string, std::set<std::string>> told;
};

PendingReport& Pending() {
  static PendingReport p;
  return p;
}

void ShowSaveFailures() {
  std::vector<std::string> failures;
  failures.swap(Pending().failures);
  // Without a display (start-up failed, or shut down) stderr has said it all.
  if (failures.empty() || !CurrentGraphics()) return;
  NotifyWithLine(notices::NotSaved(notices::Loaded(), failures), notices::NotSaved(notices::InEnglish(), failures),
                 true);
}

void ReportSaveFailure(const std::string& file, int error) {
  const std::string reason =
      error == kStillBusy ? std::string("an earlier save was still being written") : SystemErrorText(error);
  const std::string what = file + ": " + reason;
  DebugLog("could not save " + file);
  // The last save tells everything it could not write, told before or not, but once in its notice.
  if (!Pending().told[file].insert(reason).second) {
    if (Pending().finalDepth == 0) return;
    for (const std::string& f : Pending().failures)
      if (f == what) return;
  }
  ErrorLine("could not save " + what);
  Pending().failures.push_back(what);
  if (Pending().depth == 0) ShowSaveFailures();
}

// Tells what a save met: failures reported, a file saved may fail and be told again.
void tell(const std::vector<Outcome>& met) {
  for (const Outcome& o : met) {
    if (!o.saved)
      ReportSaveFailure(o.file, o.error);
    else
      Pending().told.erase(o.file);
  }
}

// --- the saver thread -------------------------------------------------------------------------

// The sets handed to the saver thread. Never destroyed: the game ends through _Exit, and a thread
// still waiting for the disk then keeps its state.
struct Saver {
  std::mutex lock;
  std::condition_variable wake, idle;
  bool started = false;
  bool busy = false;                 // a set is being saved
  bool hasWaiting = false;
  std::vector<SaveItem> waiting;     // the next set, the newer sets merged into it
  std::vector<Outcome> outcomes;     // met since the last TellSaveFailures, in order
  std::atomic<bool> haveOutcomes{false};
};

Saver& S() {
  static auto* saver = new Saver;
  return *saver;
}

void SaverLoop() {
  Saver& s = S();
  std::unique_lock<std::mutex> lock(s.lock);
  for (;;) {
    s.wake.wait(lock, [&] { return s.hasWaiting; });
    std::vector<SaveItem> set;
    set.swap(s.waiting);
    s.hasWaiting = false;
    s.busy = true;
    lock.unlock();
    std::vector<Outcome> met;
    {
      const std::lock_guard<std::timed_mutex> disk(DiskLock());
      met = saveSetOrFail(set);
    }
    lock.lock();
    for (Outcome& o : met) s.outcomes.push_back(std::move(o));
    s.haveOutcomes = !s.outcomes.empty();
    s.busy = false;
    s.idle.notify_all();
  }
}

}  // namespace

void SaveFilesInBackground(std::vector<SaveItem> items) {
  if (items.empty()) return;
  Saver& s = S();
  {
    const std::lock_guard<std::mutex> hold(s.lock);
    mergeInto(s.waiting, std::move(items));
    s.hasWaiting = true;
    if (!s.started) {
      try {
        std::thread(SaverLoop).detach();
        s.started = true;
      } catch (const std::system_error&) {
        // No thread to be had: the set is saved here and now below.
      }
    }
    if (s.started) {
      s.wake.notify_one();
      return;
    }
    items = std::move(s.waiting);
    s.waiting.clear();
    s.hasWaiting = false;
  }
  SaveFilesNow(std::move(items), false);
}

bool WaitForSaves(int64_t timeoutMs) {
  Saver& s = S();
  std::unique_lock<std::mutex> lock(s.lock);
  return s.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                         [&] { return !s.busy && !s.hasWaiting; });
}

void SaveFilesNow(std::vector<SaveItem> items, bool last) {
  const int64_t waitMs = ForegroundWaitMs();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  Saver& s = S();
  {
    // A set the saver thread has not started is saved here with this one, under this one's bytes.
    const std::lock_guard<std::mutex> hold(s.lock);
    if (s.hasWaiting) {
      std::vector<SaveItem> older;
      older.swap(s.waiting);
      s.hasWaiting = false;
      mergeInto(older, std::move(items));
      items.swap(older);
      s.idle.notify_all();
    }
  }
  // The set in progress goes first.
  WaitForSaves(waitMs);
  std::vector<Outcome> met;
  {
    std::unique_lock<std::timed_mutex> disk(DiskLock(), std::defer_lock);
    if (disk.try_lock_until(deadline)) {
      met = saveSetOrFail(items);
    } else {
      // Lost with the process: the files that were to be written, not those already on disk as
      // they are.
      for (const SaveItem& item : items)
        if (!unchanged(item.file, item.bytes)) met.push_back({item.file, false, kStillBusy});
    }
  }
  // One notice for what the handed-over sets met and what this one met.
  const SaveReport outer;
  TellSaveFailures();
  const SaveReport report(last);
  tell(met);
}

void TellSaveFailures() {
  Saver& s = S();
  if (!s.haveOutcomes) return;
  std::vector<Outcome> met;
  {
    const std::lock_guard<std::mutex> hold(s.lock);
    met.swap(s.outcomes);
    s.haveOutcomes = false;
  }
  const SaveReport report;
  tell(met);
}

void RecoverSaves(const std::string& folder) {
  const std::string in = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const std::lock_guard<std::timed_mutex> disk(DiskLock());
  // The files a record may replace: the save files and the files their links name.
  std::set<std::string> targets;
  for (const char* name : kSaveFileNames) {
    targets.insert(in + name);
    targets.insert(ResolvePath(in + name));
    const std::string behind = FileBehindLinks(in + name);
    if (!behind.empty()) targets.insert(behind);
  }
  // The committed sets of processes that ended, oldest first: their replacements are finished.
  std::vector<std::pair<FileStamp, Record>> records;
  if (const intptr_t dir = ReadDir(in.empty() ? "." : in)) {
    const std::string head = std::string(kRecordName) + ".";
    for (std::string entry = NextFile(dir); !entry.empty(); entry = NextFile(dir)) {
      const int pid = pidIn(entry, head, ".commit");
      if (pid < 0 || otherRunning(pid)) continue;
      Record r = recordFor(in, pid);
      records.emplace_back(StampOf(r.path), r);
    }
    CloseFolderListing(dir);
  }
  std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    return std::make_pair(a.first.changeSec, a.first.changeNsec) < std::make_pair(b.first.changeSec, b.first.changeNsec);
  });
  for (const auto& [stamp, record] : records) {
    std::vector<uint8_t> raw;
    std::vector<std::pair<std::string, std::string>> pairs;
    // A record that does not read whole never committed: its copies go with the others below.
    if (LoadBytes(record.path, raw, 1 << 20) && readRecord(std::string(raw.begin(), raw.end()), pairs)) {
      std::set<std::string> folders;
      for (const auto& [copy, target] : pairs) {
        // Only a copy of a save file, named as its saver names it; one already renamed is gone.
        if (!targets.count(target) || copy != target + "." + record.pid + ".tmp" || FileType(copy) != 1) continue;
        step("replace", target);
        if (RenameFile(copy, target)) folders.insert(folderOf(target));
      }
      for (const std::string& f : folders) syncFolder(f);
    }
    step("finish", record.path);
    DeleteFile(record.path);
    syncFolder(in);
  }
  // Then the copies of sets that never committed, and records never put in place.
  for (const char* name : kSaveFileNames) {
    removeLeftOvers(in, name);
    // A file saved through a link has its copies beside the file the link names.
    const std::string target = FileBehindLinks(in + name);
    if (target.empty() || target == ResolvePath(in + name)) continue;
    std::string targetFolder, targetName;
    splitPath(target, targetFolder, targetName);
    removeLeftOvers(targetFolder, targetName);
  }
  removeLeftOvers(in, kRecordName);
}

void NoteFileRead(const std::string& file, const std::string& bytes) { noteFile(file, bytes); }

void ForgetSaveFiles() {
  WaitForSaves(kForegroundWaitMs);
  {
    const std::lock_guard<std::mutex> hold(S().lock);
    S().outcomes.clear();
    S().haveOutcomes = false;
  }
  {
    const std::lock_guard<std::mutex> hold(KnownLock());
    KnownFiles().clear();
  }
  Pending().told.clear();
}

SaveReport::SaveReport(bool last) : last_(last) {
  ++Pending().depth;
  if (last_) ++Pending().finalDepth;
}

SaveReport::~SaveReport() {
  if (last_) --Pending().finalDepth;
  if (--Pending().depth == 0) ShowSaveFailures();
}

void savetest::SetStepHook(StepHook hook) { Hook() = std::move(hook); }
void savetest::SetLastSaveWait(int64_t ms) { ForegroundWaitMs() = ms < 0 ? kForegroundWaitMs : ms; }
