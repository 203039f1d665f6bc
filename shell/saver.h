// Saving the settings folder's files: each file through a temporary copy of its own, several files
// as one set whose old copies are replaced only once every new copy is on disk, and a saver thread
// that takes the writing and its waits for the disk off the frame loop.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One file of a set and the bytes it is to hold.
struct SaveItem {
  std::string file;
  std::string bytes;
};

// A set of files saved together. Files whose bytes are what this process last read or wrote, while
// the file on disk is still that one, are skipped (as SaveFileIfChanged judges). Every changed
// file's new copy is written and synced first; only then are the old files replaced one after the
// other (nothing but the renames between the first replacement and the last), then the folders
// synced. A file whose copy could not be written is reported and not replaced; the others still are.
// Returns at once: the sets are saved in order on a saver thread of the game's own; a set still
// waiting is merged with a newer one, each file's latest bytes winning.
void SaveFilesInBackground(std::vector<SaveItem> items);
// The same save on the calling thread, for the shut-down, a fatal stop and a lost display: waits
// (a few seconds at most) for the sets handed over, takes over a set still waiting, tells what they
// met, then saves. last: the final save's report, which tells every failure (SaveReport(true)).
void SaveFilesNow(std::vector<SaveItem> items, bool last);
// Waits for every set handed over to be on disk (at most timeoutMs); true when none is left.
bool WaitForSaves(int64_t timeoutMs);
// Removes the temporary copies ("<file>.<pid>.tmp") of the settings folder's save files left by
// processes that no longer run, and the old single-name copies; start-up calls it once the folder
// is locked.
void RemoveStaleSaveCopies(const std::string& folder);
// Tells the failures and successes the saver thread met since the last call, in their order: a
// failure as SaveReport tells one (stderr line, then the notice while a display is open), a success
// lets that file's next failure be told again. The frame end calls it once a frame, on the main
// thread.
void TellSaveFailures();

// Writes bytes to file through "<file>.<process id>.tmp" in the same folder: written, flushed,
// synced, renamed over file, then the folder synced. The new file keeps the old one's permission
// bits; where file is a symbolic link to a regular file (or to none yet), the file it names is
// saved so, in that file's folder, and the link stays. Temporary files of this file left by a
// process that no longer runs are removed first. On any failure the temporary file is removed,
// file is left as it was, the failure is reported (SaveReport) and false is returned.
bool SaveFileSafely(const std::string& file, const std::string& bytes);

// Saves file through SaveFileSafely unless bytes are what this process last read from it or wrote
// to it and the file on disk is still that one (a file replaced, removed or written by someone else
// is written again). True when the file holds bytes afterwards.
bool SaveFileIfChanged(const std::string& file, const std::string& bytes);
// Takes bytes, just read whole from file, as the file's known content.
void NoteFileRead(const std::string& file, const std::string& bytes);
// Forgets the known contents and the failures already told (a new session of the store), once the
// sets handed over are on disk.
void ForgetSaveFiles();

// How a save that could not be written reaches the player: a line on stderr at once, naming the
// file and the system's reason, and a notice on screen while a display is open. The saves made while
// playing tell the same file and reason once, until the file has been saved again; the last save (a
// report made with last set: the shut-down, the fatal stop) tells every file it could not write.
// Failures met while a report is open are gathered and shown in one notice when the outermost report
// closes, so a shut-down that can write nothing shows one box. The game goes on in every case.
class SaveReport {
 public:
  explicit SaveReport(bool last = false);
  ~SaveReport();
  SaveReport(const SaveReport&) = delete;
  SaveReport& operator=(const SaveReport&) = delete;

 private:
  bool last_;
};

namespace savetest {
// Called before each step a set's save takes on the disk, on the thread that saves: step is one of
// "clean" (temporary copies left over removed), "copy" (the new copy made and written), "sync" (the
// copy flushed, synced and closed), "replace" (the copy renamed over the file), "discard" (a copy
// that could not be used removed), "sync folder" and "stamp" (the saved file's stamp read); what is
// the file or folder. Tests record the order or stop the process there. Empty: no hook.
using StepHook = std::function<void(const std::string& step, const std::string& what)>;
void SetStepHook(StepHook hook);
}  // namespace savetest
