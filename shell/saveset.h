// A committed set's life, from its commit to its end, and the one owner of what this process knows
// of the sets on the disk.
//
// A save commits a set of files by its record (saverecord::CommitSet, from the saver's saveSet): from
// then on the set is committed, and its replacements are to be made, by its writer at once or by a
// later start (RecoverSaves). A start judges each file of a committed set (a FileState): in place,
// to be renamed, superseded (saved again since: its copy goes), or waiting, and why; the set's
// state follows from them (Judged). A set is put in place whole or not at all: while any of its
// files waits, the set waits, kept with its copies for a later start (their writer's copies spared
// by every save), and the game reads its files from its copies, so later saves carry it; where a
// file's new bytes are lost, the set can never be whole, and it ends at that start. Once its
// renames are made (Renamed), by its writer or a start, its record is removed and it is finished,
// unless it notes files saved since a set kept before it: a file of a kept set that this process
// saves is noted (kSavedSince), and the record naming those notes stays as long as a set kept
// before it names them, so that the kept set never replaces them.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/saverecord.h"

namespace saverecord {

// Where a committed set stands in its life. Each state is left by one function: committed by
// Judged, toRename and inPlace by Renamed; neverWhole and finished end it at the start that meets
// them, and waiting and noting keep it for a later start.
enum class SetState {
  committed,    // its record is in place, its files not yet judged
  neverWhole,   // a file's new bytes are lost (its copy gone or not the game's): none of its files is
                // replaced, and it ends
  waiting,      // a file of it cannot be put in place yet (FileState says why): kept with its copies,
                // its files read from them
  toRename,     // nothing waits: its copies are to be renamed over their files
  inPlace,      // nothing is left to rename: each file holds its bytes or a later save's
  noting,       // in place, and its record stays to name files a set kept before it names
  finished,     // in place, and its record removed
};
// Whether a set in that state keeps its record (and its copies) for a later start.
bool Kept(SetState state);

// One file of a committed set as a start finds it: the save file's name, the file its links name
// now and the copy beside it, and the record's marks (empty for the formats that had none).
struct SetFile {
  std::string name, target, copy;
  std::string before, after;
};

// What one file of a committed set needs, as a start judges it. Nothing is changed on the disk.
enum class FileState {
  inPlace,          // it holds the set's bytes, or its writer saved it after the sets before it
                    // (kSavedSince), or (a record without marks) its copy is gone and it is there
  toRename,         // its copy holds the set's bytes: it is renamed over the file
  superseded,       // saved again since the set committed, or a later record names it: its copy goes
  folderNotThere,   // waits: its folder is not there
  folderShut,       // waits: this process may not change its folder (error)
  fileUnreadable,   // waits: no copy, and the file cannot be read to tell whether it was put in place
  renameRefused,    // waits: its rename was refused midway (error); what is renamed holds the set's bytes
  copyDamaged,      // waits, lost: its copy does not hold the set's bytes
  copyNotOurs,      // waits, lost: what stands at its copy's name is no regular file, so not the game's
  copyGone,         // waits, lost: no copy, and the file does not hold the set's bytes
};
// Whether a file in that state keeps its set waiting; whether its new bytes are lost, so that its
// set can never be put in place whole.
bool Waits(FileState state);
bool Lost(FileState state);

struct FileJudgement {
  FileState state = FileState::inPlace;
  int error = 0;              // the system's reason, for folderShut, fileUnreadable, renameRefused
  bool copyUsable = false;    // its copy holds the set's bytes (a record with marks): it may stand in
};
// Judges the file of the latest record that names it.
FileJudgement JudgeFile(const SetFile& file);

// A committed set once each of its files is judged: never whole where a file's new bytes are lost,
// else waiting while any file waits; else to rename while a file of it is to be renamed, and in
// place where none is.
SetState Judged(const std::vector<FileJudgement>& judged);
// A set to rename or in place once its renames are made: waiting where one was refused midway (what
// is renamed holds the set's bytes; the rest waits with the record); else noting where its record
// names files saved since a set kept before it (notes), finished where it does not.
SetState Renamed(bool whole, bool notes);

// Whose copies the saves of this process remove (Whose::anyRun, unless start-up ran without the
// folder's lock).
Whose SavesRemove();
// The writers of the committed sets start-up kept for a later start: no save of this process
// removes their copies (KeepSets).
std::set<std::string> KeptWriters();

// The files of the committed sets start-up found and did not finish (every file their records
// name, as the loaders name them; without the lock, those of every record found). A save of one of
// them commits a record even alone, and once it is in place this process's record goes on naming
// it (kSavedSince), so that none of those sets replaces it at a later start, whatever its bytes
// (also the very bytes it held before the set). Keeping them (KeepSets) forgets the notes.
bool IsWaitingFile(const std::string& file);
// The waiting files this process has saved, each as its record names it (kSavedSince, the mark of
// the bytes saved); a save notes each one it puts in place.
std::vector<RecordFile> SavedSince();
void NoteSavedSince(const std::string& file, const std::string& mark);

// While a committed set waits for a later start, the new bytes its copies hold are what the game
// reads of its files, so that every later save carries them: file (as the loaders name it) is read
// from copy while the copy holds the bytes of mark. A save that puts file in place drops it.
void StandIn(const std::string& file, const std::string& copy, const std::string& mark);
bool StandInOf(const std::string& file, std::string& copy, std::string& mark);
void DropStandIn(const std::string& file);

// What a start keeps for the run: the writers of the sets it kept, whose copies no save removes, and
// the files their records name (or, without the lock, those of every record found), which the
// saves treat as waiting files (IsWaitingFile).
void KeepSets(const std::set<std::string>& writers, const std::set<std::string>& waitingFiles);

// The one reset of all of the above: no set is known, and the saves remove the copies the lock lets
// them (whose: a new session of the store, once the sets handed to the saver are on disk, as under
// the folder's lock; a start, as its lock says).
void ForgetSets(Whose whose = Whose::anyRun);

}  // namespace saverecord
