// The one owner of what this process knows of the committed sets on the disk.
#include "shell/saveset.h"

#include <mutex>

namespace saverecord {

namespace {

// What this process knows of the committed sets: whose copies its saves remove, and the sets kept
// for a later start (their writers, whose copies no save removes, the copies that stand in for
// their files, the files their records name and those of them this process has saved since). The
// main thread and the saver thread both use it.
struct SaveSets {
  std::mutex lock;
  Whose whose = Whose::endedProcesses;
  std::set<int> writers;
  std::map<std::string, std::pair<std::string, std::string>> standIns;   // file: copy, its mark
  std::set<std::string> files;
  std::map<std::string, std::string> savedSince;   // file: the mark of the bytes saved
};

SaveSets& Sets() {
  static auto* sets = new SaveSets;
  return *sets;
}

}  // namespace

Whose SavesRemove() {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  return Sets().whose;
}

void SetSavesRemove(Whose whose) {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  Sets().whose = whose;
}

std::set<int> KeptWriters() {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  return Sets().writers;
}

void SetKeptWriters(const std::set<int>& writers) {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  Sets().writers = writers;
}

void SetWaitingFiles(const std::set<std::string>& files) {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  Sets().files = files;
  Sets().savedSince.clear();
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

void ForgetSets() {
  const std::lock_guard<std::mutex> hold(Sets().lock);
  Sets().whose = Whose::endedProcesses;
  Sets().writers.clear();
  Sets().standIns.clear();
  Sets().files.clear();
  Sets().savedSince.clear();
}

}  // namespace saverecord
