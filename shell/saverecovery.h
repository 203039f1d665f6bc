// The commit record of a set of save files, the copies a save leaves beside the files it replaces,
// and the start-up's recovery of what a stopped save left in the settings folder. The saving thread
// (shell/saver) writes its sets through these, so that the record it writes is the one recovery reads.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Finishes what the saves of games that have ended left in the settings folder, before any save
// file is read. Start-up calls it once it holds the folder's lock (game.lock), so every record and
// copy there is an ended game's, whatever process holds its writer's id now. The committed sets'
// replacements are made, in the order the sets committed (each record names its files relative to
// the folder, so any path to the folder reads it the same); then the copies of sets that never
// committed ("<file>.<pid>.tmp", beside the file a link names too), the old single-name copies and
// records never put in place are removed. A stop in between is finished by the next call.
void RecoverSaves(const std::string& folder);

namespace saverecord {

// The file a save of file writes: the file its symbolic links lead to (in that file's own folder,
// the links staying); the path itself where they lead nowhere a file can be saved (a loop, a
// device, a folder).
std::string SaveTarget(const std::string& file);
// "<target>.<pid>.tmp": the copy of a target one process writes, beside it.
std::string CopyOf(const std::string& target, int pid);
// Removes the copies a save of folder + name left: the old single name "<name>.tmp", and
// "<name>.<pid>.tmp" of a process that no longer runs (of any process but this one, with
// anyProcess: start-up, under the folder's lock).
void RemoveLeftOvers(const std::string& folder, const std::string& name, bool anyProcess);

// Commits a set: writes its record, "save-set.<this process's id>.commit" in folder, naming each
// file of the set relative to folder (the file a link names is found again as SaveTarget finds
// it, the copy as CopyOf names it), through a synced copy of its own renamed into place, then syncs
// the folder. False when it could not (errno tells why; nothing of the record is left).
bool CommitSet(const std::string& folder, const std::vector<std::string>& files);
// Removes this process's record of folder once its set's replacements are on disk.
void FinishSet(const std::string& folder);

// One set at a time on the disk, whoever saves it (the saver thread, a foreground save, recovery):
// the copies' names are per process.
std::timed_mutex& DiskLock();
// A step of a save on the disk, for the test hook (savetest::SetStepHook).
void Step(const char* what, const std::string& where);
// Syncs a folder's entries, as the step "sync folder".
void SyncFolderStep(const std::string& folder);
// The folder part of a path ("" when none), with its slash.
std::string FolderOf(const std::string& file);

}  // namespace saverecord
