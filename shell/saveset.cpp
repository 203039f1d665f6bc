// The one owner of what this process knows of the committed sets on the disk.
#include "shell/saveset.h"

#include <mutex>

#include "platform/files.h"

namespace saverecord {

namespace {

// What this process knows of the committed sets: whose copies its saves remove, and the sets kept
// for a later start (their writers, whose copies no save removes, the copies that stand in for
// their files, the files their records name and those of them this process has saved since). The
// main thread and the saver thread both use it.
struct SaveSets {
  std::mutex lock;
  Whose whose = Whose::anyRun;
  std::set<std::string> writers;
  std::map<std::string, std::pair<std::string, std::string>> standIns;   // file: copy, its mark
  std::set<std::string> files;
  std::map<std::string, std::string> savedSince;   // file: the mark of the bytes saved
};

SaveSets& Sets() {
  static auto* sets = new SaveSets;
  return *sets;
}

}  // namespace

bool Waits(FileState state) {
  return state != FileState::inPlace && state != FileState::toRename && state != FileState::superseded;
}

bool Lost(FileState state) {
  return state == FileState::copyDamaged || state == FileState::copyNotOurs || state == FileState::copyGone;
}

FileJudgement JudgeFile(const SetFile& f) {
  const auto is = [](FileState state, int error = 0) { return FileJudgement{state, error, false}; };
  if (f.before == kSavedSince) return is(FileState::inPlace);
  const std::string folder = FolderOf(f.target);
  if (platform::FileType(folder.empty() ? "." : folder) != 2) return is(FileState::folderNotThere);
  const bool marked = !f.after.empty();
  const std::string now = MarkOfFileWithin(f.target, {f.before, f.after});
  if (marked && now == f.after) return is(FileState::inPlace);
  // Saved since the set committed: it holds bytes that are neither the old ones nor the set's. (A
  // record of a format without marks cannot tell: its copies are put in place, whatever the files'
  // change times, which a copy of the folder or a change of its owner renews.)
  if (marked && now != kNoFile && now != kNotRead && f.before != kNotRead && now != f.before)
    return is(FileState::superseded);
  if (PlainFile(f.copy)) {
    if (marked && MarkOfCopy(f.copy, f.after) != f.after) return is(FileState::copyDamaged);
    if (const int error = platform::FolderWriteError(folder.empty() ? "." : folder))
      return {FileState::folderShut, error, marked};
    return {FileState::toRename, 0, marked};
  }
  if (Taken(f.copy)) return is(FileState::copyNotOurs);
  // No copy: one already renamed is gone (a record without marks cannot tell more).
  if (!marked && platform::FileType(f.target) != 0) return is(FileState::inPlace);
  if (now == kNotRead) return is(FileState::fileUnreadable, platform::FileReadError(f.target));
  return is(FileState::copyGone);
}

bool Kept(SetState state) { return state == SetState::waiting || state == SetState::noting; }

SetState Judged(const std::vector<FileJudgement>& judged) {
  bool waits = false, lost = false, toRename = false;
  for (const FileJudgement& j : judged) {
    waits = waits || Waits(j.state);
    lost = lost || Lost(j.state);
    toRename = toRename || j.state == FileState::toRename;
  }
  if (lost) return SetState::neverWhole;
  if (waits) return SetState::waiting;
  return toRename ? SetState::toRename : SetState::inPlace;
}

SetState Renamed(bool whole, bool notes) {
  if (!whole) return SetState::waiting;
  return notes ? SetState::noting : SetState::finished;
}

Whose SavesRemove() {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  return Sets().whose;
}

std::set<std::string> KeptWriters() {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  return Sets().writers;
}

bool IsWaitingFile(const std::string& file) {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  return Sets().files.count(file) != 0;
}

std::vector<RecordFile> SavedSince() {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  std::vector<RecordFile> notes;
  for (const auto& [file, mark] : Sets().savedSince) notes.push_back({file, kSavedSince, mark});
  return notes;
}

void NoteSavedSince(const std::string& file, const std::string& mark) {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  Sets().savedSince[file] = mark;
}

void StandIn(const std::string& file, const std::string& copy, const std::string& mark) {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  Sets().standIns[file] = {copy, mark};
}

bool StandInOf(const std::string& file, std::string& copy, std::string& mark) {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  const auto it = Sets().standIns.find(file);
  if (it == Sets().standIns.end()) return false;
  copy = it->second.first;
  mark = it->second.second;
  return true;
}

void DropStandIn(const std::string& file) {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  Sets().standIns.erase(file);
}

void KeepSets(const std::set<std::string>& writers, const std::set<std::string>& waitingFiles) {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  Sets().writers = writers;
  Sets().files = waitingFiles;
  Sets().savedSince.clear();
}

void ForgetSets(Whose whose) {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  Sets().whose = whose;
  Sets().writers.clear();
  Sets().standIns.clear();
  Sets().files.clear();
  Sets().savedSince.clear();
}

}  // namespace saverecord
