// Saving the settings folder's files: each file through a temporary copy of its own, several files
// as one set that replaces the old one at a single instant or not at all (a commit record, written
// and read in shell/saverecord; the start-up's recovery is shell/saverecovery), a saver thread that
// takes the writing and its waits for the disk off the frame loop, and how a save that failed is
// told.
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

// A set of files saved together; they lie in one folder. Files whose bytes are what this process
// last read or wrote, while the file on disk is still that one (not replaced, removed or written by
// someone else since), are skipped. Each changed file is written through "<file>.<run id>.tmp"
// beside it (beside the file a symbolic link names, for a link; the link stays), made with the old
// file's permission bits, written and synced, and the copies' folders synced; anything but a regular
// file under that name fails the set, and is neither written through nor removed. Only when every copy
// is on disk does the set go on: several copies (or one of a file of a set start-up kept for a
// later start) are then committed by one record in the files' folder (itself written through a
// synced copy and a rename, its folder synced); then the old files are replaced, their folders
// synced, and the record removed, or, while this process has saved files of a kept set, written
// again naming only those, so that the kept set never replaces them. A stop before the record's
// rename leaves the old set, one after it the new set once the next start has recovered
// (RecoverSaves). A set one of whose copies could not be written replaces nothing: its copies are
// removed, each of its files is told, and the next set saved carries its files again (under the
// newer bytes).
// Returns at once: the sets are saved in order on a saver thread of the game's own; a set still
// waiting is merged with a newer one, each file's latest bytes winning. Returns the set's number
// (0 for no file), for FateOfSet.
uint64_t SaveFilesInBackground(std::vector<SaveItem> items);
// What became of a set handed over, by its number: still on its way, on disk (it, or a later set
// that carried its files, was saved whole), or not saved (it failed, and no set since has been
// saved whole).
enum class SetFate { pending, saved, failed };
SetFate FateOfSet(uint64_t number);
// The same save on the calling thread, for the shut-down, a fatal stop and a lost display: waits
// (5 seconds at most) for the sets handed over, takes over a set still waiting (its files take this
// set's bytes), tells what they met, then saves. When the disk is still held at the end of the wait,
// the files of this set that were to be written are not, and each is told. last: the final save's
// report, which tells every failure (SaveReport(true)).
void SaveFilesNow(std::vector<SaveItem> items, bool last);
// Waits for every set handed over to be on disk (at most timeoutMs); true when none is left.
bool WaitForSaves(int64_t timeoutMs);
// Tells the failures and successes the saver thread met since the last call, in their order: a
// failure as SaveReport tells one (stderr line, then the notice while a display is open), a success
// lets that file's next failure be told again. The frame end calls it once a frame, on the main
// thread.
void TellSaveFailures();

// Takes bytes, just read whole from file, as the file's known content.
void NoteFileRead(const std::string& file, const std::string& bytes);
// Forgets the known contents, the failures already told, a failed set's files still to be saved and
// every committed set this process knows of (saverecord::ForgetSets) (a new session of the store),
// once the sets handed over are on disk.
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
// How long the last save waits for the disk (SaveFilesNow); below 0: the game's 5 seconds. (The hook
// on the save's steps is in shell/saverecord.)
void SetLastSaveWait(int64_t ms);
// Called by the last save (SaveFilesNow) once it has taken over the set still waiting, as it begins
// to wait for the set in progress; empty: none.
void SetForegroundWaitHook(std::function<void()> hook);
}  // namespace savetest
