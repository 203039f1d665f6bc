// The start-up's recovery of what a stopped save left in the settings folder.
#include "shell/saverecovery.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include "platform/files.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/msgid.h"
#include "shell/saveread.h"
#include "shell/savefiles.h"
#include "shell/saverecord.h"
#include "shell/saveset.h"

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

using Entry = saverecord::SetFile;
using saverecord::FileJudgement;
using saverecord::FileState;
using saverecord::SetState;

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
    out.push_back({f.name, target, saverecord::CopyOf(target, r.writer), f.before, f.after});
  }
  for (const auto& [copy, replaced] : r.pairs) {
    const std::string name = SaveFileNamed(in, replaced);
    if (name.empty() || saverecord::WriterIn(copy, replaced + ".", ".tmp").empty()) continue;
    const std::string target = saverecord::SaveTarget(in + name);
    out.push_back({name, target, target + copy.substr(replaced.size()), "", ""});
  }
  return out;
}

// The notice of a file that waits, and why.
notices::Waiting WaitingOf(const Entry& e, const FileJudgement& j) {
  notices::Waiting w;
  w.file = e.target;
  w.error = j.error;
  if (j.state == FileState::folderNotThere) w.reasonMessage = msg::FolderNotThere;
  if (j.state == FileState::copyGone) w.reasonMessage = msg::CopyNotThere;
  if (j.state == FileState::copyDamaged || j.state == FileState::copyNotOurs) {
    w.reasonMessage = msg::CopyNotUsed;
    w.copy = e.copy;
  }
  w.never = saverecord::Lost(j.state);
  return w;
}

void Discard(const std::string& copy, std::set<std::string>& folders) {
  if (!saverecord::PlainFile(copy)) return;
  Step("discard", copy);
  DeleteFile(copy);
  folders.insert(saverecord::FolderOf(copy));
}

void TellWaiting(const notices::Waiting& w) {
  ErrorLine("could not finish saving " + notices::WaitingText(notices::InEnglish(), w) +
            (w.never ? "; the set saved with it can never be put in place whole, so none of it is: the game goes on "
                       "with what its files held before, and what is left of the set is removed"
                     : "; the set saved with it is kept, and a later start finishes it"));
}

// The files of a set that waits are read from its copies that hold its bytes, so that the game
// plays on the set and every later save carries it; none where a file's new bytes are lost, which
// the set can then never be put in place without.
void StandIn(const std::string& in, const std::vector<Entry>& entries, const std::vector<FileJudgement>& judged,
             size_t from = 0) {
  for (const FileJudgement& j : judged)
    if (saverecord::Lost(j.state)) return;
  for (size_t i = from; i < entries.size(); ++i)
    if (judged[i].copyUsable) saverecord::StandIn(in + entries[i].name, entries[i].copy, entries[i].after);
}

// A record that reads whole but is not as the game writes it is put aside once, under a name no
// start reads again ("<record>.damaged-<date>-<time>"), and named on stderr: it changes no file, and
// its copies go with the other left-overs.
void SetAside(const Record& r) {
  const std::string base = r.path + ".damaged-" + AsideStamp();
  int error = 0;
  for (int n = 1; n <= 99; ++n) {
    const std::string name = n == 1 ? base : base + "-" + IntText(n);
    errno = 0;
    if (MoveFileNoReplace(r.path, name)) {
      ErrorLine("set " + r.path + " aside as " + name + ": it is not a record the game wrote (" + r.oddity +
                "), so it changes no file");
      return;
    }
    error = errno != 0 ? errno : EIO;
    if (error != EEXIST) break;
  }
  ErrorLine("left " + r.path + " as it is, unused: it is not a record the game wrote (" + r.oddity +
            "), so it changes no file; it could not be set aside (" + SystemErrorText(error) + ")");
}

// The committed records of folder `in` that read whole, in the order they committed, with their
// files; the records that cannot be read, and those that never committed.
struct Found {
  std::vector<Record> committed;
  std::vector<std::vector<Entry>> entries;
  std::map<std::string, size_t> latest;   // each file: the last record that names it
  std::vector<Record> unreadable;
  std::vector<std::string> uncommitted;
  std::vector<Record> odd;   // whole, but not as the game writes them: they change nothing
};

// Whether the "saved since" entry f of a record is as the game writes it: the file holds the bytes
// it names, or a later record names the file (a later save of it), or the file cannot be judged now
// (its folder is not there, it cannot be read).
bool SavedSinceHolds(const std::string& in, const saverecord::RecordFile& f, const std::set<std::string>& namedLater) {
  if (namedLater.count(f.name) != 0) return true;
  const std::string target = saverecord::SaveTarget(in + f.name), folder = saverecord::FolderOf(target);
  if (FileType(folder.empty() ? "." : folder) != 2) return true;
  const std::string now = saverecord::MarkOfFileWithin(target, {f.after});
  return now == f.after || now == saverecord::kNotRead;
}

Found ReadRecords(const std::string& in, const std::vector<Record>& records) {
  Found found;
  for (Record r : records) {
    // Only a regular file in its own right is read: a link is not followed, a pipe never waited on.
    if (!saverecord::PlainFile(r.path)) {
      ErrorLine("left " + r.path + " as it is: it is not a regular file, so the game did not write it");
      continue;
    }
    saverecord::ReadRecord(r);
    if (r.readError == ELOOP || r.readError == EINVAL) {
      ErrorLine("left " + r.path + " as it is: it is not a regular file, so the game did not write it");
    } else if (r.readError != 0) {
      found.unreadable.push_back(r);
    } else if (r.whole) {
      found.committed.push_back(r);
    } else {
      found.uncommitted.push_back(r.path);
    }
  }
  // Oldest first; a file named by several records is the latest one's to replace.
  std::stable_sort(found.committed.begin(), found.committed.end(),
                   [](const Record& a, const Record& b) { return a.written < b.written; });
  // A "saved since" entry that nothing explains is not the game's, nor is its record (latest first,
  // so that only records of the game's explain one).
  std::set<std::string> namedLater;
  for (size_t k = found.committed.size(); k-- > 0;) {
    Record& r = found.committed[k];
    for (const saverecord::RecordFile& f : r.files)
      if (r.oddity.empty() && f.before == saverecord::kSavedSince && IsSaveFile(f.name) &&
          !SavedSinceHolds(in, f, namedLater))
        r.oddity = "its entry of \"" + f.name + "\" as saved since names bytes the file does not hold, and no later "
                   "record names the file";
    if (!r.oddity.empty()) continue;
    for (const saverecord::RecordFile& f : r.files) namedLater.insert(f.name);
  }
  for (size_t k = found.committed.size(); k-- > 0;)
    if (!found.committed[k].oddity.empty()) {
      found.odd.insert(found.odd.begin(), found.committed[k]);
      found.committed.erase(found.committed.begin() + static_cast<long>(k));
    }
  for (size_t k = 0; k < found.committed.size(); ++k) {
    found.entries.push_back(EntriesOf(in, found.committed[k]));
    for (const Entry& e : found.entries.back()) found.latest[e.name] = k;
  }
  return found;
}

// Each file of set k judged: a file a later record names is that record's to replace.
std::vector<FileJudgement> JudgeSet(const Found& found, size_t k) {
  std::vector<FileJudgement> judged;
  for (const Entry& e : found.entries[k]) {
    const auto latest = found.latest.find(e.name);
    judged.push_back(latest->second == k ? saverecord::JudgeFile(e) : FileJudgement{FileState::superseded, 0, false});
  }
  return judged;
}

}  // namespace

std::vector<notices::Waiting> RecoverSaves(const std::string& folder, bool locked) {
  const std::string in = Slashed(folder);
  const std::lock_guard<std::timed_mutex> disk(saverecord::DiskLock());
  saverecord::ForgetSets(locked ? saverecord::Whose::anyRun : saverecord::Whose::ownOnly);
  std::vector<Record> records;
  if (const intptr_t dir = ReadDir(in.empty() ? "." : in)) {
    const std::string head = std::string(saverecord::kRecordName) + ".";
    for (std::string entry = NextFile(dir); !entry.empty(); entry = NextFile(dir)) {
      const std::string writer = saverecord::WriterIn(entry, head, ".commit");
      if (writer.empty()) continue;
      Record r;
      r.path = in + entry;
      r.writer = writer;
      records.push_back(r);
    }
    CloseFolderListing(dir);
  }
  std::vector<notices::Waiting> waiting;
  if (!locked) {
    // Any record may be a running copy's, in the middle of its save: nothing is changed, but the
    // game plays on the sets committed, so that its own saves carry them.
    for (const Record& r : records)
      ErrorLine("left " + r.path + " as it is: without the lock it may be the save of a copy of the game still "
                "running; a start that holds the lock finishes it");
    const Found found = ReadRecords(in, records);
    std::set<std::string> files;   // a start with the lock may put any of them in place later
    for (size_t k = 0; k < found.committed.size(); ++k) {
      StandIn(in, found.entries[k], JudgeSet(found, k));
      for (const Entry& e : found.entries[k]) files.insert(in + e.name);
    }
    saverecord::KeepSets({}, files);
    return waiting;
  }
  const Found found = ReadRecords(in, records);
  for (const Record& r : found.odd) SetAside(r);
  std::set<std::string> spared;   // the writers of the records kept: their copies stay
  for (const Record& r : found.unreadable) {
    spared.insert(r.writer);
    waiting.push_back({r.path, r.readError, 0, ""});
    TellWaiting(waiting.back());
  }
  // A record that does not read whole never committed; its copies go with the others below.
  std::vector<std::string> finished = found.uncommitted;
  std::set<std::string> folders;   // of the renames and of the copies removed
  std::set<std::string> keptNames;   // the files the records kept so far name
  const auto keep = [&](const Record& r, const std::vector<Entry>& entries) {
    spared.insert(r.writer);
    for (const Entry& e : entries) keptNames.insert(e.name);
  };
  for (size_t k = 0; k < found.committed.size(); ++k) {
    const Record& r = found.committed[k];
    const std::vector<Entry>& entries = found.entries[k];
    std::vector<FileJudgement> judged = JudgeSet(found, k);
    // A set is put in place whole or not at all: while any of its files waits, none is renamed.
    SetState state = saverecord::Judged(judged);
    if (state == SetState::neverWhole) {
      // Every file whose progress is lost is told, and the set ends at this start, none of its
      // files replaced; what stands at a copy's name that is no regular file stays (it is named).
      for (size_t i = 0; i < entries.size(); ++i)
        if (saverecord::Waits(judged[i].state) || judged[i].state == FileState::toRename) {
          waiting.push_back(WaitingOf(entries[i], judged[i]));
          waiting.back().never = true;
          TellWaiting(waiting.back());
        }
      for (const Entry& e : entries) Discard(e.copy, folders);
    } else if (state == SetState::waiting) {
      for (size_t i = 0; i < entries.size(); ++i)
        if (saverecord::Waits(judged[i].state)) {
          waiting.push_back(WaitingOf(entries[i], judged[i]));
          TellWaiting(waiting.back());
        }
      StandIn(in, entries, judged);
    } else {
      bool whole = true;
      for (size_t i = 0; i < entries.size() && whole; ++i) {
        const Entry& e = entries[i];
        if (judged[i].state == FileState::superseded) Discard(e.copy, folders);
        if (judged[i].state != FileState::toRename) continue;
        Step("replace", e.target);
        errno = 0;
        if (RenameFile(e.copy, e.target)) {
          folders.insert(saverecord::FolderOf(e.target));
          continue;
        }
        // Refused midway (the checks passed): what is renamed holds the set's bytes and the rest
        // waits with the record, which still commits the set; the game plays on it whole.
        whole = false;
        judged[i] = {FileState::renameRefused, errno != 0 ? errno : EIO, judged[i].copyUsable};
        waiting.push_back(WaitingOf(e, judged[i]));
        TellWaiting(waiting.back());
        StandIn(in, entries, judged, i);
      }
      // The last record to name a file that a set kept before it names stays as long as that set:
      // it tells a later start that the file was saved since, whatever its bytes.
      bool notes = false;
      for (const Entry& e : entries) notes = notes || (found.latest.at(e.name) == k && keptNames.count(e.name) != 0);
      state = saverecord::Renamed(whole, notes);
    }
    if (saverecord::Kept(state))
      keep(r, entries);
    else
      finished.push_back(r.path);
  }
  // The renames are on disk before the records that name them go; then the records' removal.
  for (const std::string& f : folders) saverecord::SyncFolderStep(f);
  for (const std::string& record : finished) {
    Step("finish", record);
    DeleteFile(record);
  }
  if (!finished.empty()) saverecord::SyncFolderStep(in);
  std::set<std::string> waitingFiles;
  for (const std::string& name : keptNames) waitingFiles.insert(in + name);
  saverecord::KeepSets(spared, waitingFiles);
  // Then the copies of sets that never committed (beside a link's file too), records never put in
  // place, and the game's other momentary files.
  const auto whose = saverecord::Whose::anyRun;
  for (const char* name : savefiles::kAll) {
    saverecord::RemoveLeftOvers(in, name, whose, spared);
    const std::string target = saverecord::SaveTarget(in + name);
    if (target != in + name) saverecord::RemoveLeftOvers(saverecord::FolderOf(target), NameOf(target), whose, spared);
  }
  saverecord::RemoveLeftOvers(in, saverecord::kRecordName, whose, spared);
  saverecord::RemoveMomentaryLeftOvers(in);
  return waiting;
}
