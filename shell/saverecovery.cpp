// The record that commits a set of save files, the copies beside the files, and the start-up's
// recovery of what a stopped save left.
#include "shell/saverecovery.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <set>

#include "platform/files.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/savefiles.h"
#include "shell/saver.h"

using namespace platform;

namespace {

// A set is committed by its record, "save-set.<pid>.commit" in the settings folder, written through
// "save-set.<pid>.tmp": the head line, the line of the moment it was written (nanoseconds since
// 1970, which orders the sets of several records), each file of the set relative to the folder
// (ended by a zero byte), then the end line. The copies are found from the files and the pid.
const char kRecordName[] = "save-set";
const char kRecordHead[] = "save set 2\n";
const char kRecordEnd[] = "end\n";

savetest::StepHook& Hook() {
  static auto* hook = new savetest::StepHook;
  return *hook;
}

std::string Slashed(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string RecordPath(const std::string& folder, const std::string& pid, const char* ending) {
  return folder + kRecordName + "." + pid + ending;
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

// A committed record as read back: when its set was written, and its files.
struct Record {
  std::string path;
  int pid = -1;
  uint64_t written = 0;
  std::vector<std::string> files;
  bool whole = false;   // it reads whole; one that does not never committed
};

void readRecord(Record& r) {
  std::vector<uint8_t> raw;
  if (!LoadBytes(r.path, raw, 1 << 20)) return;
  const std::string bytes(raw.begin(), raw.end());
  const std::string head = kRecordHead, end = kRecordEnd;
  if (bytes.size() < head.size() + end.size() || bytes.compare(0, head.size(), head) != 0 ||
      bytes.compare(bytes.size() - end.size(), end.size(), end) != 0)
    return;
  const size_t stop = bytes.size() - end.size();
  const size_t line = bytes.find('\n', head.size());
  if (line == std::string::npos || line >= stop || line == head.size()) return;
  const std::string moment = bytes.substr(head.size(), line - head.size());
  if (moment.find_first_not_of("0123456789") != std::string::npos || moment.size() > 19) return;
  r.written = std::strtoull(moment.c_str(), nullptr, 10);
  for (size_t from = line + 1; from < stop;) {
    const size_t zero = bytes.find('\0', from);
    if (zero == std::string::npos || zero >= stop) return;
    r.files.push_back(bytes.substr(from, zero - from));
    from = zero + 1;
  }
  r.whole = true;
}

// Makes a committed set's replacements: each save file it names whose copy is still there (one
// already renamed is gone). A name that is no save file's replaces nothing.
void finishRecord(const std::string& in, const Record& r) {
  std::set<std::string> folders;
  for (const std::string& name : r.files) {
    if (std::find_if(std::begin(savefiles::kAll), std::end(savefiles::kAll),
                     [&](const char* n) { return name == n; }) == std::end(savefiles::kAll))
      continue;
    const std::string target = saverecord::SaveTarget(in + name);
    const std::string copy = saverecord::CopyOf(target, r.pid);
    if (FileType(copy) != 1) continue;
    saverecord::Step("replace", target);
    if (RenameFile(copy, target)) folders.insert(saverecord::FolderOf(target));
  }
  for (const std::string& f : folders) saverecord::SyncFolderStep(f);
}

}  // namespace

namespace saverecord {

std::string FolderOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string SaveTarget(const std::string& file) {
  const std::string target = FileBehindLinks(file);
  if (target.empty() || (FileMode(target) < 0 && FileType(target) != 0)) return file;
  return target;
}

std::string CopyOf(const std::string& target, int pid) { return target + "." + IntText(pid) + ".tmp"; }

void RemoveLeftOvers(const std::string& folder, const std::string& name, bool anyProcess) {
  const intptr_t dir = ReadDir(folder.empty() ? "." : folder);
  if (!dir) return;
  std::vector<std::string> stale;
  const std::string head = name + ".";
  for (std::string entry = NextFile(dir); !entry.empty(); entry = NextFile(dir)) {
    if (entry.size() <= head.size() + 4 || entry.compare(0, head.size(), head) != 0 ||
        entry.compare(entry.size() - 4, 4, ".tmp") != 0)
      continue;
    // A running copy's file is its own, mid-save (not at start-up: the lock keeps copies off).
    const int pid = pidIn(entry, head, ".tmp");
    if (!anyProcess && pid >= 0 && pid != ProcessId() && ProcessRunning(pid)) continue;
    stale.push_back(entry);
  }
  CloseFolderListing(dir);
  if (FileType(folder + name + ".tmp") == 1) DeleteFile(folder + name + ".tmp");
  for (const std::string& entry : stale) DeleteFile(folder + entry);
}

bool CommitSet(const std::string& folder, const std::vector<std::string>& files) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::string bytes = kRecordHead;
  bytes += IntText(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + "\n";
  for (const std::string& file : files) {
    bytes += file.compare(0, folder.size(), folder) == 0 ? file.substr(folder.size()) : file;
    bytes += '\0';
  }
  bytes += kRecordEnd;
  const std::string pid = IntText(ProcessId());
  const std::string temp = RecordPath(folder, pid, ".tmp"), record = RecordPath(folder, pid, ".commit");
  Step("record", temp);
  errno = 0;
  StreamRef s = WriteStream(temp);
  if (!s) return false;
  bool ok = s->write(bytes.data(), bytes.size()) == bytes.size() && !s->failed;
  ok = s->flush() && ok;
  CloseStream(s);   // synced
  int error = s->error;
  if (ok && !s->failed) {
    Step("commit", record);
    errno = 0;
    if (RenameFile(temp, record)) {
      SyncFolderStep(folder);
      return true;
    }
    error = errno;
  }
  DeleteFile(temp);
  errno = error;
  return false;
}

void FinishSet(const std::string& folder) {
  const std::string record = RecordPath(folder, IntText(ProcessId()), ".commit");
  Step("finish", record);
  DeleteFile(record);
  SyncFolderStep(folder);
}

std::timed_mutex& DiskLock() {
  static auto* lock = new std::timed_mutex;
  return *lock;
}

void Step(const char* what, const std::string& where) {
  if (Hook()) Hook()(what, where);
}

void SyncFolderStep(const std::string& folder) {
  const std::string f = folder.empty() ? "." : folder;
  Step("sync folder", f);
  platform::SyncFolder(f);
}

}  // namespace saverecord

void RecoverSaves(const std::string& folder) {
  const std::string in = Slashed(folder);
  const std::lock_guard<std::timed_mutex> disk(saverecord::DiskLock());
  // Every record: the lock keeps other copies of the game off the folder, so each is an ended
  // game's, whatever process holds its pid now.
  std::vector<Record> records;
  if (const intptr_t dir = ReadDir(in.empty() ? "." : in)) {
    const std::string head = std::string(kRecordName) + ".";
    for (std::string entry = NextFile(dir); !entry.empty(); entry = NextFile(dir)) {
      const int pid = pidIn(entry, head, ".commit");
      if (pid < 0) continue;
      Record r;
      r.path = in + entry;
      r.pid = pid;
      records.push_back(r);
    }
    CloseFolderListing(dir);
  }
  for (Record& r : records) readRecord(r);
  // Oldest first, so a later set's files win where two wrote the same file.
  std::stable_sort(records.begin(), records.end(),
                   [](const Record& a, const Record& b) { return a.written < b.written; });
  for (const Record& r : records) {
    // A record that does not read whole never committed: its copies go with the others below.
    if (r.whole) finishRecord(in, r);
    saverecord::Step("finish", r.path);
    DeleteFile(r.path);
    saverecord::SyncFolderStep(in);
  }
  // Then the copies of sets that never committed (beside a link's file too), and records never put
  // in place.
  for (const char* name : savefiles::kAll) {
    saverecord::RemoveLeftOvers(in, name, true);
    const std::string target = saverecord::SaveTarget(in + name);
    if (target == in + name) continue;
    const std::string targetFolder = saverecord::FolderOf(target);
    saverecord::RemoveLeftOvers(targetFolder, target.substr(targetFolder.size()), true);
  }
  saverecord::RemoveLeftOvers(in, kRecordName, true);
}

void savetest::SetStepHook(StepHook hook) { Hook() = std::move(hook); }
