// The start-up's recovery of what a stopped save left in the settings folder.
#include "shell/saverecovery.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/files.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "shell/msgid.h"
#include "shell/savefiles.h"
#include "shell/saverecord.h"

using namespace platform;
using saverecord::Record;
using saverecord::Step;

namespace {

std::string Slashed(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string NameOf(const std::string& path) { return path.substr(saverecord::FolderOf(path).size()); }

bool IsSaveFile(const std::string& name) {
  return std::find_if(std::begin(savefiles::kAll), std::end(savefiles::kAll),
                      [&](const char* n) { return name == n; }) != std::end(savefiles::kAll);
}

// One file of a committed set as recovery finds it: the save file's name, the file its links name
// now and the copy beside it, and the record's marks (empty for the formats that had none).
struct Entry {
  std::string name, target, copy;
  std::string before, after;
};

// The save file of folder `in` that a record of the first format names by a full path: the file
// itself, or the file its link names, found by its path or as the same file; "" for none.
std::string SaveFileNamed(const std::string& in, const std::string& path) {
  const FileStamp named = StampOf(path);
  for (const char* name : savefiles::kAll) {
    const std::string file = in + name, target = saverecord::SaveTarget(file);
    const FileStamp now = StampOf(target);
    if (path == file || path == ResolvePath(file) || path == target ||
        (named.size >= 0 && named.device == now.device && named.inode == now.inode))
      return name;
  }
  return "";
}

// The files of a record that recovery may finish: save files only, their copies named as this
// record's writer named them (the first format's by their full paths, as that target's
// "<digits>.tmp"). Any other name replaces nothing.
std::vector<Entry> EntriesOf(const std::string& in, const Record& r) {
  std::vector<Entry> out;
  for (const saverecord::RecordFile& f : r.files) {
    if (!IsSaveFile(f.name)) continue;
    const std::string target = saverecord::SaveTarget(in + f.name);
    out.push_back({f.name, target, saverecord::CopyOf(target, r.pid), f.before, f.after});
  }
  for (const auto& [copy, replaced] : r.pairs) {
    const std::string name = SaveFileNamed(in, replaced);
    if (name.empty() || saverecord::PidIn(copy, replaced + ".", ".tmp") < 0) continue;
    const std::string target = saverecord::SaveTarget(in + name);
    out.push_back({name, target, target + copy.substr(replaced.size()), "", ""});
  }
  return out;
}

enum class Fate { done, waiting, superseded };

struct Judged {
  Fate fate = Fate::done;
  bool renamed = false;
  notices::Waiting waiting;
};

// What becomes of one file of a committed set: its copy renamed over it, or nothing to do (it holds
// the set's bytes, or a later save's), or it waits (its folder, its copy not there; its copy not one
// the game wrote; the rename refused).
Judged Judge(const Entry& e, uint64_t written) {
  Judged j;
  j.waiting.file = e.target;
  const auto wait = [&](int message, int error = 0) {
    j.fate = Fate::waiting;
    j.waiting.reasonMessage = message;
    j.waiting.error = error;
    return j;
  };
  const std::string folder = saverecord::FolderOf(e.target);
  if (FileType(folder.empty() ? "." : folder) != 2) return wait(msg::FolderNotThere);
  const bool marked = !e.after.empty();
  const std::string now = saverecord::MarkOfFile(e.target);
  if (marked && now == e.after) return j;
  // Saved since the set committed: it holds bytes that are neither the old ones nor the set's (a
  // record of a format without marks: the file changed after the record was written).
  if (marked && now != saverecord::kNoFile && now != saverecord::kNotRead && e.before != saverecord::kNotRead &&
      now != e.before) {
    j.fate = Fate::superseded;
    return j;
  }
  const FileStamp stamp = StampOf(e.target);
  if (!marked && stamp.size >= 0 &&
      static_cast<uint64_t>(stamp.changeSec) * 1000000000ull + static_cast<uint64_t>(stamp.changeNsec) > written &&
      saverecord::PlainFile(e.copy)) {
    j.fate = Fate::superseded;
    return j;
  }
  if (saverecord::PlainFile(e.copy)) {
    if (marked && saverecord::MarkOfFile(e.copy) != e.after) {
      j.waiting.copy = e.copy;
      return wait(msg::CopyNotUsed);
    }
    Step("replace", e.target);
    errno = 0;
    if (!RenameFile(e.copy, e.target)) return wait(0, errno);
    j.renamed = true;
    return j;
  }
  if (saverecord::Taken(e.copy)) {
    j.waiting.copy = e.copy;
    return wait(msg::CopyNotUsed);
  }
  // No copy: one already renamed is gone (a record without marks cannot tell more).
  if (!marked && FileType(e.target) != 0) return j;
  if (now == saverecord::kNotRead) return wait(0, FileReadError(e.target));
  return wait(msg::CopyNotThere);
}

void Discard(const std::string& copy, std::set<std::string>& folders) {
  if (!saverecord::PlainFile(copy)) return;
  Step("discard", copy);
  DeleteFile(copy);
  folders.insert(saverecord::FolderOf(copy));
}

void TellWaiting(const notices::Waiting& w) {
  ErrorLine("could not finish saving " + notices::WaitingText(notices::InEnglish(), w) +
            "; the set saved with it is kept, and a later start finishes it");
}

}  // namespace

std::vector<notices::Waiting> RecoverSaves(const std::string& folder, bool locked) {
  const std::string in = Slashed(folder);
  const std::lock_guard<std::timed_mutex> disk(saverecord::DiskLock());
  saverecord::SetSavesRemove(locked ? saverecord::Whose::endedProcesses : saverecord::Whose::ownOnly);
  std::vector<Record> records;
  if (const intptr_t dir = ReadDir(in.empty() ? "." : in)) {
    const std::string head = std::string(saverecord::kRecordName) + ".";
    for (std::string entry = NextFile(dir); !entry.empty(); entry = NextFile(dir)) {
      const int pid = saverecord::PidIn(entry, head, ".commit");
      if (pid < 0) continue;
      Record r;
      r.path = in + entry;
      r.pid = pid;
      records.push_back(r);
    }
    CloseFolderListing(dir);
  }
  std::vector<notices::Waiting> waiting;
  if (!locked) {
    // Any record may be a running copy's, in the middle of its save.
    for (const Record& r : records)
      ErrorLine("left " + r.path + " as it is: without the lock it may be the save of a copy of the game still "
                "running; a start that holds the lock finishes it");
    return waiting;
  }
  std::set<int> spared;   // the writers of the records kept: their copies stay
  std::vector<Record> committed;
  for (Record& r : records) {
    if (!saverecord::PlainFile(r.path)) {
      ErrorLine("left " + r.path + " as it is: it is not a regular file, so the game did not write it");
      continue;
    }
    saverecord::ReadRecord(r);
    if (r.readError != 0) {
      spared.insert(r.pid);
      waiting.push_back({r.path, r.readError, 0, ""});
      TellWaiting(waiting.back());
    } else if (r.whole) {
      committed.push_back(r);
    } else {
      // It does not read whole: it never committed, and its copies go with the others below.
      Step("finish", r.path);
      DeleteFile(r.path);
      saverecord::SyncFolderStep(in);
    }
  }
  // Oldest first; a file named by several records is the latest one's to replace.
  std::stable_sort(committed.begin(), committed.end(),
                   [](const Record& a, const Record& b) { return a.written < b.written; });
  std::vector<std::vector<Entry>> entries;
  std::map<std::string, size_t> latest;
  for (size_t k = 0; k < committed.size(); ++k) {
    entries.push_back(EntriesOf(in, committed[k]));
    for (const Entry& e : entries.back()) latest[e.name] = k;
  }
  for (size_t k = 0; k < committed.size(); ++k) {
    const Record& r = committed[k];
    std::set<std::string> folders;   // of the renames and of the copies removed
    bool finished = true;
    for (const Entry& e : entries[k]) {
      const Judged j = latest[e.name] == k ? Judge(e, r.written) : Judged{Fate::superseded, false, {}};
      if (j.renamed) folders.insert(saverecord::FolderOf(e.target));
      if (j.fate == Fate::waiting) {
        finished = false;
        waiting.push_back(j.waiting);
        TellWaiting(j.waiting);
      } else if (!j.renamed) {
        Discard(e.copy, folders);
      }
    }
    // The renames are on disk before the record that names them goes.
    for (const std::string& f : folders) saverecord::SyncFolderStep(f);
    if (!finished) {
      spared.insert(r.pid);
      continue;
    }
    Step("finish", r.path);
    DeleteFile(r.path);
    saverecord::SyncFolderStep(in);
  }
  // Then the copies of sets that never committed (beside a link's file too), and records never put
  // in place.
  const auto whose = saverecord::Whose::anyProcess;
  for (const char* name : savefiles::kAll) {
    saverecord::RemoveLeftOvers(in, name, whose, spared);
    const std::string target = saverecord::SaveTarget(in + name);
    if (target != in + name) saverecord::RemoveLeftOvers(saverecord::FolderOf(target), NameOf(target), whose, spared);
  }
  saverecord::RemoveLeftOvers(in, saverecord::kRecordName, whose, spared);
  return waiting;
}
