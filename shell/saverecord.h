// What a save leaves on the disk and how it is read back: the copies a save writes beside the files
// it replaces, the commit record of a set of files, the names of left-overs and their removal, and
// the steps a save or the start-up's recovery takes on the disk (seen by the tests). The saver
// (shell/saver) writes through these, and the recovery (shell/saverecovery) reads what they wrote;
// a committed set's life, and what this process knows of the sets, is shell/saveset.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace saverecord {

// The file a save of file writes: the file its symbolic links lead to (in that file's own folder,
// the links staying); the path itself where they lead nowhere a file can be saved (a loop, a
// device, a folder).
std::string SaveTarget(const std::string& file);
// "<target>.<writer>.tmp": the copy of a target one run writes, beside it. A writer is the digits
// that name a run (platform::RunId; earlier builds named their copies by the process id).
std::string CopyOf(const std::string& target, const std::string& writer);
// Whether a path names a regular file in its own right: not a link, a named pipe, a device or a
// folder. Only such a file is a copy or a record the game wrote.
bool PlainFile(const std::string& path);
// Whether anything at all stands at a path: a file, a folder, a named pipe, a link (even one that
// leads nowhere).
bool Taken(const std::string& path);
// The writer in "<head><digits><tail>" (at most 19 digits), or "" when entry is not of that form.
std::string WriterIn(const std::string& entry, const std::string& head, const std::string& tail);

// Whose left-over copies a clean-up removes: any run's (the game holds the folder's lock, so no
// other run writes there: start-up and every save of such a run), or only this run's own (the game
// runs without the lock: another copy, even one whose process this one cannot see, may be writing
// its own).
enum class Whose { anyRun, ownOnly };
// Removes the copies a save of folder + name left, "<name>.<digits>.tmp", of the runs whose says,
// except those of the writers spared (the copies of a set that is kept). Only regular files are
// removed: any other name, or anything but a regular file under the game's names, is not the game's
// and stays.
void RemoveLeftOvers(const std::string& folder, const std::string& name, Whose whose,
                     const std::set<std::string>& spared = {});
// Removes what a kill leaves of the other files the game makes in folder for a moment (the
// renderer's note's new copy, the write probe: shell/savefiles.h), any process's: for a start that
// holds the folder's lock. Only regular files go; a link, a named pipe or a folder at such a name,
// and any other name, stay.
void RemoveMomentaryLeftOvers(const std::string& folder);
// One file of a set as its record names it: relative to the record's folder, with the mark of what
// it held when the set committed and of what its copy holds.
struct RecordFile {
  std::string name;
  std::string before, after;
};

// What a file holds, in a few bytes: kNoFile, kNotRead, or its size and a 64-bit hash of its bytes.
// A record's mark of what a file held before its set is kSavedSince where its writer saved the file
// after the sets of earlier records that name it: nothing of it is to be put in place, and it tells
// a start that those sets do not replace it.
inline constexpr char kNoFile[] = "-";
inline constexpr char kNotRead[] = "?";
inline constexpr char kSavedSince[] = "+";
std::string MarkOf(const std::string& bytes);
// The size a mark names; -1 for kNoFile, kNotRead and anything else.
int64_t SizeOfMark(const std::string& mark);
// Whether a mark is one MarkOf makes: its size, a colon and 16 hexadecimal digits.
bool WellFormedMark(const std::string& mark);
// The mark of the file a path names now (links followed): kNoFile where there is none (nor any
// other entry), kNotRead where it cannot be read or is no regular file.
std::string MarkOfFile(const std::string& path);
// The same, judged within the sizes of the marks it is compared with: a file of another size
// (the opened file's own, as the system tells it) is not read, and its mark is "<size>:", which
// equals no mark, so a huge file in its place costs no memory.
std::string MarkOfFileWithin(const std::string& path, const std::vector<std::string>& expected);
// The mark of a copy, read only where it is a regular file in its own right (no link followed, a
// pipe never waited on) of the size expected names (its bytes are not read otherwise, and its mark
// is "<size>:"): kNoFile where nothing is there, kNotRead where it cannot be read so.
std::string MarkOfCopy(const std::string& copy, const std::string& expected);
// Reads the regular file path names, itself no link, without waiting on a pipe, at most limit + 1
// bytes into bytes; 0, else the system's error number (bytes empty).
int ReadPlain(const std::string& path, size_t limit, std::string& bytes);

// The records' names in folder: "save-set.<writer>.commit", written through "save-set.<writer>.tmp".
inline constexpr char kRecordName[] = "save-set";
std::string RecordPath(const std::string& folder, const std::string& writer);

// Commits a set: writes its record, "save-set.<this run's id>.commit" in folder, naming each file
// of the set relative to folder (the file a link names is found again as SaveTarget finds it, the
// copy as CopyOf names it) with its marks, through a synced copy of its own renamed into place (a
// regular file this run left at the copy's name removed first; the copy made new, never through a
// link or over anything else standing there), then syncs the folder. False when it could not
// (errno tells why; nothing of the record is left).
bool CommitSet(const std::string& folder, const std::vector<RecordFile>& files);
// Removes this run's record of folder once its set's replacements are on disk.
void FinishSet(const std::string& folder);

// A record as read back. The formats before this one are read too: "save set 2" named the files
// without their marks; "save set" named each copy and the file it replaces by full paths, without
// the moment (the record's own change time stands in).
struct Record {
  std::string path;
  std::string writer;               // the digits of its name, which its copies carry too
  uint64_t written = 0;             // when the set committed, nanoseconds since 1970
  int format = 0;                   // 3 this one, 2 and 1 the ones before
  std::vector<RecordFile> files;    // formats 3 and 2 (format 2: no marks)
  std::vector<std::pair<std::string, std::string>> pairs;   // format 1: copy and file replaced
  bool whole = false;               // it reads whole; one that does not never committed
  int readError = 0;                // it could not be read at all (the system's error number)
  // What of it is not as the game writes its format (in English, for stderr; "" when all is): a
  // name with a folder in it, or, in a format that always has marks, a mark empty or malformed.
  std::string oddity;
};
// Reads record.path into record: only a regular file in its own right is read (a link is not
// followed, a pipe never waited on).
void ReadRecord(Record& record);

// One set at a time on the disk, whoever saves it (the saver thread, a foreground save, recovery):
// the copies' names are per run.
std::timed_mutex& DiskLock();
// A step of a save on the disk, for the test hook (savetest::SetStepHook).
void Step(const char* what, const std::string& where);
// Syncs a folder's entries, as the step "sync folder".
void SyncFolderStep(const std::string& folder);
// The folder part of a path ("" when none), with its slash.
std::string FolderOf(const std::string& file);

}  // namespace saverecord

namespace savetest {
// Called before each step a save or the recovery takes on the disk, on the thread that takes it:
// step is one of "clean" (temporary copies left over removed), "copy" (the new copy made and
// written), "sync" (the copy flushed and closed, which syncs it), "record" (the commit record's copy
// written), "commit" (that copy renamed into place), "replace" (a copy renamed over its file),
// "discard" (a copy that could not be used, or whose set was superseded, removed), "read" (the
// recovery reads a file's or a copy's bytes to compare them with its record's marks, only where its
// size is theirs), "sync folder", "finish" (the record removed) and "stamp" (the saved file's stamp
// read); what is the file or folder. Tests record the order or stop the process there; the syncs themselves are seen through
// platform::test::SetSyncHook. Empty: no hook.
using StepHook = std::function<void(const std::string& step, const std::string& what)>;
void SetStepHook(StepHook hook);
}  // namespace savetest
