// The settings folder's saves: sets of files written through temporary copies, the saver thread,
// and how a failed save is told.
#include "shell/saver.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/msgid.h"
#include "shell/notices.h"
#include "shell/saverecord.h"
#include "shell/saveset.h"

using namespace platform;
using saverecord::Step;

namespace {

// How long the foreground save waits for the sets handed over before it saves its own.
constexpr int64_t kForegroundWaitMs = 5000;
// The reason told for a file the foreground save could not reach: the saver thread still held the
// disk when the wait ran out.
constexpr int kStillBusy = -1;

// The reason told for a file of a set that could not be saved whole, whose own copy was written:
// it is not replaced either.
constexpr int kSetNotWhole = -2;

std::function<void()>& ForegroundWaitHook() {
  static auto* hook = new std::function<void()>;
  return *hook;
}

int64_t& ForegroundWaitMs() {
  static int64_t ms = kForegroundWaitMs;
  return ms;
}

// --- what each save file is known to hold -----------------------------------------------------

// What each save file held when this process last read or wrote it, with the file's stamp then:
// a save whose bytes match, while the file on disk is still that one, has nothing to write. The
// saver thread and the main thread both use it. The bytes are kept as their length and two
// independent 64-bit hashes of them, not as a copy: only ever compared, a copy of every file would
// stay in memory for the whole run.
struct BytesDigest {
  uint64_t size = 0, a = 0, b = 0;
  bool operator==(const BytesDigest& o) const { return size == o.size && a == o.a && b == o.b; }
};

BytesDigest DigestOf(const std::string& bytes) {
  BytesDigest d;
  d.size = bytes.size();
  uint64_t a = 14695981039346656037ull, b = 0x9e3779b97f4a7c15ull;
  for (const char c : bytes) {
    const uint64_t x = static_cast<unsigned char>(c);
    a = (a ^ x) * 1099511628211ull;        // FNV-1a
    b = (b + x + 1) * 0xff51afd7ed558ccdull;
    b ^= b >> 29;
  }
  d.a = a;
  d.b = b;
  return d;
}

struct KnownFile {
  BytesDigest bytes;
  FileStamp stamp;
};

std::mutex& KnownLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::map<std::string, KnownFile>& KnownFiles() {
  static auto* known = new std::map<std::string, KnownFile>;
  return *known;
}

void noteFile(const std::string& file, const std::string& bytes) {
  const FileStamp stamp = StampOf(file);
  const BytesDigest digest = DigestOf(bytes);
  const std::lock_guard<std::mutex> hold(KnownLock());
  // Only a whole file is known: one read in part is written whole at the next save.
  if (stamp.size != static_cast<int64_t>(bytes.size())) {
    KnownFiles().erase(file);
    return;
  }
  KnownFiles()[file] = {digest, stamp};
}

// True when file is known to hold bytes still; otherwise it is forgotten until it is saved.
bool unchanged(const std::string& file, const std::string& bytes) {
  const BytesDigest digest = DigestOf(bytes);
  const std::lock_guard<std::mutex> hold(KnownLock());
  const auto it = KnownFiles().find(file);
  if (it != KnownFiles().end() && it->second.bytes == digest && it->second.stamp == StampOf(file)) return true;
  KnownFiles().erase(file);
  return false;
}

// --- saving one set ---------------------------------------------------------------------------

// What a save met for one file: saved, or the system's error number (0 unknown, kStillBusy,
// kSetNotWhole).
struct Outcome {
  std::string file;
  bool saved = false;
  int error = 0;
};

// What saving a set met: each file's outcome, and whether the whole set is on disk.
struct SetOutcome {
  std::vector<Outcome> files;
  bool whole = true;
};

// Newer items into a set: a file already in it takes the newer bytes, in its place; a new file goes
// at the end.
void mergeInto(std::vector<SaveItem>& set, std::vector<SaveItem>&& newer) {
  for (SaveItem& item : newer) {
    bool found = false;
    for (SaveItem& old : set)
      if (old.file == item.file) {
        old.bytes = std::move(item.bytes);
        found = true;
      }
    if (!found) set.push_back(std::move(item));
  }
}

// A file of a set on its way to the disk.
struct Copy {
  const SaveItem* item;
  std::string target, folder, temp;
  int mode = -1;          // the permission bits of the file replaced, -1 none
  int error = 0;
  bool ok = true;
  bool written = false;   // the copy is on disk, waiting for its rename
};

// Writes the new copy of one file next to the file it will replace: made with the old file's
// permission bits, written, flushed, synced and closed. A copy that fails is removed. A folder in the
// file's place is never replaced: the set fails before it commits.
void writeCopy(Copy& c) {
  if (FileType(c.target) == 2) {
    c.ok = false;
    c.error = EISDIR;
    return;
  }
  // Anything but a regular file under the copy's name is not the game's: it is neither written
  // through (a link would carry the bytes out of the folder) nor removed. The copy is made new, so
  // nothing that stands at its name (a link, a hard link to a file elsewhere) is ever written.
  if (saverecord::Taken(c.temp) && !saverecord::PlainFile(c.temp)) {
    c.ok = false;
    c.error = EEXIST;
    return;
  }
  Step("copy", c.temp);
  errno = 0;
  // The permissions are set before any byte is written (a file made private stays private).
  StreamRef s = CreateStream(c.temp, c.mode);
  if (!s) {
    c.ok = false;
    c.error = errno;
    return;
  }
  int error = 0;
  const std::string& bytes = c.item->bytes;
  bool ok = s->write(bytes.data(), bytes.size()) == bytes.size() && !s->failed;
  ok = s->flush() && ok && !s->failed;
  Step("sync", c.temp);
  CloseStream(s);   // closing a written plain file syncs it to disk
  ok = ok && !s->failed;
  if (error == 0) error = s->error;
  if (!ok) {
    Step("discard", c.temp);
    DeleteFile(c.temp);
    c.ok = false;
    c.error = error;
    return;
  }
  c.written = true;
}

// Saves a set under the disk lock. Files judged unchanged are skipped and each file saved becomes
// known with its bytes. Returns one outcome per file written or tried.
//
// Every new copy is written and synced beside the file it replaces, then their folders synced. A
// set is saved whole or not at all: when any copy could not be written, the others are removed and
// nothing is replaced. A set of more than one copy, or of a file of a kept set, is then committed
// by its record (written, synced, renamed into place, its folder synced): up to that rename a stop
// leaves the old set, from it on the next start finishes the replacements. Then the renames, the
// folders synced, the record removed (kept where a rename failed, for the next start to finish;
// written again as the note of the kept sets' files saved, while there are any). Any other set of
// one copy commits with its own rename.
SetOutcome saveSet(const std::vector<SaveItem>& items) {
  std::vector<Copy> copies;
  for (const SaveItem& item : items) {
    if (unchanged(item.file, item.bytes)) continue;
    Copy c;
    c.item = &item;
    // A link (to a synced folder, say) stays a link: the file it names is saved, in that file's own
    // folder.
    c.target = saverecord::SaveTarget(item.file);
    c.mode = FileMode(c.target);
    c.folder = saverecord::FolderOf(c.target);
    // One temporary name per run: two copies of the game never write into one file, whatever their
    // process ids.
    c.temp = saverecord::CopyOf(c.target, RunId());
    copies.push_back(std::move(c));
  }
  for (Copy& c : copies) {
    Step("clean", c.target);
    // The copies of a set kept for a later start stay until that start.
    saverecord::RemoveLeftOvers(c.folder, c.target.substr(c.folder.size()), saverecord::SavesRemove(),
                                saverecord::KeptWriters());
  }
  for (Copy& c : copies) writeCopy(c);
  SetOutcome met;
  for (const Copy& c : copies) met.whole = met.whole && c.ok;
  std::set<std::string> copyFolders;
  for (Copy& c : copies) {
    if (met.whole) {
      copyFolders.insert(c.folder);
    } else if (c.written) {
      // Not whole: a written copy replaces nothing.
      Step("discard", c.temp);
      DeleteFile(c.temp);
      c.written = false;
      c.ok = false;
      c.error = kSetNotWhole;
    }
  }
  bool recorded = false;
  // The set's files lie in one folder (a link's own, not the folder it leads to): its record is
  // written there, where the next start looks.
  const std::string recordFolder = copies.empty() ? std::string() : saverecord::FolderOf(copies.front().item->file);
  // A file of a set kept for a later start is saved through a record even alone: from the commit
  // on, that set no longer replaces it (saverecord::IsWaitingFile).
  bool waitingFile = false;
  for (const Copy& c : copies) waitingFile = waitingFile || saverecord::IsWaitingFile(c.item->file);
  if (met.whole && (copies.size() > 1 || waitingFile)) {
    // The copies' names are on disk before the record that names them.
    for (const std::string& folder : copyFolders) saverecord::SyncFolderStep(folder);
    // Each file with what it holds now and what its copy holds, so that a later start can tell a
    // file saved again since from one still waiting for its copy; and the waiting files saved
    // before, which this process's record goes on naming.
    std::vector<saverecord::RecordFile> files;
    for (const Copy& c : copies)
      files.push_back({c.item->file, saverecord::MarkOfFile(c.target), saverecord::MarkOf(c.item->bytes)});
    for (const saverecord::RecordFile& note : saverecord::SavedSince())
      if (std::none_of(copies.begin(), copies.end(), [&](const Copy& c) { return c.item->file == note.name; }))
        files.push_back(note);
    recorded = saverecord::CommitSet(recordFolder, files);
    if (!recorded) {
      // Not committed: the old set stays, each of its files told with the reason.
      const int error = errno;
      met.whole = false;
      for (Copy& c : copies) {
        c.ok = false;
        c.error = error;
      }
    }
  }
  bool allReplaced = true;
  for (Copy& c : copies) {
    if (!c.ok) continue;
    Step("replace", c.target);
    errno = 0;
    c.ok = RenameFile(c.temp, c.target);
    c.error = c.ok ? 0 : errno;
    allReplaced = allReplaced && c.ok;
  }
  std::set<std::string> folders;
  for (Copy& c : copies) {
    // A committed copy whose rename failed stays for the next start to finish.
    if (!c.ok && c.written && !recorded) {
      Step("discard", c.temp);
      DeleteFile(c.temp);
    }
    if (c.ok) folders.insert(c.folder);
  }
  // The renames themselves reach the disk only with their folders, and only then may the record go;
  // while this process has saved waiting files, it stays, naming only them.
  for (const std::string& folder : folders) saverecord::SyncFolderStep(folder);
  for (const Copy& c : copies)
    if (c.ok && saverecord::IsWaitingFile(c.item->file))
      saverecord::NoteSavedSince(c.item->file, saverecord::MarkOf(c.item->bytes));
  const std::vector<saverecord::RecordFile> notes = saverecord::SavedSince();
  if (recorded) {
    // Its record goes once every copy is in place, or is written again naming only the notes;
    // where a rename failed, it stays with the copies not renamed, for the next start to finish.
    const saverecord::SetState end = saverecord::Renamed(allReplaced, !notes.empty());
    if (end == saverecord::SetState::finished) saverecord::FinishSet(recordFolder);
    if (end == saverecord::SetState::noting) saverecord::CommitSet(recordFolder, notes);
  }
  met.whole = met.whole && allReplaced;
  for (const Copy& c : copies) {
    if (c.ok) {
      Step("stamp", c.item->file);
      noteFile(c.item->file, c.item->bytes);
      saverecord::DropStandIn(c.item->file);
    }
    met.files.push_back({c.item->file, c.ok, c.error});
  }
  return met;
}

// A set saved where no outcome can be had (memory ran out): every file counts as failed.
SetOutcome saveSetOrFail(const std::vector<SaveItem>& items) {
  try {
    return saveSet(items);
  } catch (const std::exception&) {
    SetOutcome met;
    met.whole = false;
    for (const SaveItem& item : items) met.files.push_back({item.file, false, ENOMEM});
    return met;
  }
}

// --- telling failures -------------------------------------------------------------------------

// The failures of the open report, and how deep reports are nested. The main thread's alone.
struct PendingReport {
  int depth = 0;
  int finalDepth = 0;   // open reports of the last save (shut-down, fatal stop)
  std::vector<notices::Unsaved> failures;
  // Failures already told, by file: the same reason is not told again after every later save of
  // that file, only once it has been saved and then fails anew.
  std::map<std::string, std::set<std::string>> told;
};

PendingReport& Pending() {
  static PendingReport p;
  return p;
}

void ShowSaveFailures() {
  std::vector<notices::Unsaved> failures;
  failures.swap(Pending().failures);
  // Without a display (start-up failed, or shut down) stderr has said it all.
  if (failures.empty() || !CurrentGraphics()) return;
  NotifyWithLine(notices::NotSaved(notices::Loaded(), failures), notices::NotSaved(notices::InEnglish(), failures),
                 true);
}

void ReportSaveFailure(const std::string& file, int error) {
  notices::Unsaved unsaved{file, std::string(), 0};
  if (error == kStillBusy)
    unsaved.reason = "an earlier save was still being written";
  else if (error == kSetNotWhole)
    unsaved.reasonMessage = msg::SavedWithAFailedFile;
  else
    unsaved.error = error;
  const std::string what = notices::UnsavedText(notices::InEnglish(), unsaved);
  DebugLog("could not save " + file);
  // The last save tells everything it could not write, told before or not, but once in its notice.
  if (!Pending().told[file].insert(what).second) {
    if (Pending().finalDepth == 0) return;
    for (const notices::Unsaved& f : Pending().failures)
      if (notices::UnsavedText(notices::InEnglish(), f) == what) return;
  }
  ErrorLine("could not save " + what);
  Pending().failures.push_back(unsaved);
  if (Pending().depth == 0) ShowSaveFailures();
}

// Tells what a save met: failures reported, a file saved may fail and be told again.
void tell(const std::vector<Outcome>& met) {
  for (const Outcome& o : met) {
    if (!o.saved)
      ReportSaveFailure(o.file, o.error);
    else
      Pending().told.erase(o.file);
  }
}

// --- the saver thread -------------------------------------------------------------------------

// The sets handed to the saver thread. Never destroyed: the game ends through _Exit, and a thread
// still waiting for the disk then keeps its state.
struct Saver {
  std::mutex lock;
  std::condition_variable wake, idle;
  bool started = false;
  bool busy = false;                 // a set is being saved
  bool hasWaiting = false;
  std::vector<SaveItem> waiting;     // the next set, the newer sets merged into it
  uint64_t waitingNumber = 0;        // the number of the newest set merged into it
  uint64_t handedOver = 0;           // the number of the last set handed over
  // A set that could not be saved whole: saved again with the next set, under its bytes.
  std::vector<SaveItem> unsaved;
  std::vector<Outcome> outcomes;     // met since the last TellSaveFailures, in order
  std::atomic<bool> haveOutcomes{false};
  // The newest set number that reached the disk whole, and the newest that was saved or tried.
  std::atomic<uint64_t> lastWhole{0}, lastDone{0};
};

Saver& S() {
  static auto* saver = new Saver;
  return *saver;
}

// The set to save next: what a failed set left, with the newer set's files over it. Under s.lock.
std::vector<SaveItem> takeUnsaved(Saver& s, std::vector<SaveItem>&& newer) {
  std::vector<SaveItem> set;
  set.swap(s.unsaved);
  mergeInto(set, std::move(newer));
  return set;
}

// What a set of this number met, once saved. Under s.lock.
void settle(Saver& s, uint64_t number, std::vector<SaveItem>& set, const SetOutcome& met) {
  if (!met.whole) {
    mergeInto(set, std::move(s.unsaved));
    s.unsaved.swap(set);
  }
  if (number > s.lastDone) s.lastDone = number;
  if (met.whole && number > s.lastWhole) s.lastWhole = number;
}

void SaverLoop() {
  Saver& s = S();
  std::unique_lock<std::mutex> lock(s.lock);
  for (;;) {
    s.wake.wait(lock, [&] { return s.hasWaiting; });
    std::vector<SaveItem> waiting;
    waiting.swap(s.waiting);
    std::vector<SaveItem> set = takeUnsaved(s, std::move(waiting));
    const uint64_t number = s.waitingNumber;
    s.hasWaiting = false;
    s.busy = true;
    lock.unlock();
    SetOutcome met;
    {
      const std::lock_guard<std::timed_mutex> disk(saverecord::DiskLock());
      met = saveSetOrFail(set);
    }
    lock.lock();
    settle(s, number, set, met);
    for (Outcome& o : met.files) s.outcomes.push_back(std::move(o));
    s.haveOutcomes = !s.outcomes.empty();
    s.busy = false;
    s.idle.notify_all();
  }
}

}  // namespace

uint64_t SaveFilesInBackground(std::vector<SaveItem> items) {
  if (items.empty()) return 0;
  Saver& s = S();
  uint64_t number = 0;
  {
    const std::lock_guard<std::mutex> hold(s.lock);
    mergeInto(s.waiting, std::move(items));
    s.hasWaiting = true;
    number = s.waitingNumber = ++s.handedOver;
    if (!s.started) {
      try {
        std::thread(SaverLoop).detach();
        s.started = true;
      } catch (const std::system_error&) {
        // No thread to be had: the set is saved here and now below.
      }
    }
    if (s.started) {
      s.wake.notify_one();
      return number;
    }
    items = std::move(s.waiting);
    s.waiting.clear();
    s.hasWaiting = false;
  }
  SaveFilesNow(std::move(items), false);
  return number;
}

SetFate FateOfSet(uint64_t number) {
  const Saver& s = S();
  if (s.lastWhole >= number) return SetFate::saved;
  return s.lastDone >= number ? SetFate::failed : SetFate::pending;
}

bool WaitForSaves(int64_t timeoutMs) {
  Saver& s = S();
  std::unique_lock<std::mutex> lock(s.lock);
  return s.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                         [&] { return !s.busy && !s.hasWaiting; });
}

void SaveFilesNow(std::vector<SaveItem> items, bool last) {
  const int64_t waitMs = ForegroundWaitMs();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  Saver& s = S();
  uint64_t number = 0;
  {
    // A set the saver thread has not started is saved here with this one, under this one's bytes.
    const std::lock_guard<std::mutex> hold(s.lock);
    if (s.hasWaiting) {
      std::vector<SaveItem> older;
      older.swap(s.waiting);
      s.hasWaiting = false;
      mergeInto(older, std::move(items));
      items.swap(older);
      s.idle.notify_all();
    }
    number = ++s.handedOver;
  }
  // The set in progress goes first.
  if (ForegroundWaitHook()) ForegroundWaitHook()();
  WaitForSaves(waitMs);
  std::vector<Outcome> met;
  {
    std::unique_lock<std::timed_mutex> disk(saverecord::DiskLock(), std::defer_lock);
    if (disk.try_lock_until(deadline)) {
      std::vector<SaveItem> set;
      {
        const std::lock_guard<std::mutex> hold(s.lock);
        set = takeUnsaved(s, std::move(items));
      }
      SetOutcome outcome = saveSetOrFail(set);
      const std::lock_guard<std::mutex> hold(s.lock);
      settle(s, number, set, outcome);
      met = std::move(outcome.files);
    } else {
      // Lost with the process: the files that were to be written, not those already on disk as
      // they are.
      SetOutcome lost;
      lost.whole = false;
      for (const SaveItem& item : items)
        if (!unchanged(item.file, item.bytes)) lost.files.push_back({item.file, false, kStillBusy});
      const std::lock_guard<std::mutex> hold(s.lock);
      settle(s, number, items, lost);
      met = std::move(lost.files);
    }
  }
  // One notice for what the handed-over sets met and what this one met.
  const SaveReport outer;
  TellSaveFailures();
  const SaveReport report(last);
  tell(met);
}

void TellSaveFailures() {
  Saver& s = S();
  if (!s.haveOutcomes) return;
  std::vector<Outcome> met;
  {
    const std::lock_guard<std::mutex> hold(s.lock);
    met.swap(s.outcomes);
    s.haveOutcomes = false;
  }
  const SaveReport report;
  tell(met);
}

void NoteFileRead(const std::string& file, const std::string& bytes) {
  // Bytes read from a waiting set's copy are not the file's: its next save writes it.
  std::string copy, mark;
  if (!saverecord::StandInOf(file, copy, mark)) noteFile(file, bytes);
}

void ForgetSaveFiles() {
  WaitForSaves(kForegroundWaitMs);
  {
    const std::lock_guard<std::mutex> hold(S().lock);
    S().outcomes.clear();
    S().haveOutcomes = false;
    S().unsaved.clear();
  }
  saverecord::ForgetSets();
  {
    const std::lock_guard<std::mutex> hold(KnownLock());
    KnownFiles().clear();
  }
  Pending().told.clear();
}

SaveReport::SaveReport(bool last) : last_(last) {
  ++Pending().depth;
  if (last_) ++Pending().finalDepth;
}

SaveReport::~SaveReport() {
  if (last_) --Pending().finalDepth;
  if (--Pending().depth == 0) ShowSaveFailures();
}

void savetest::SetForegroundWaitHook(std::function<void()> hook) { ForegroundWaitHook() = std::move(hook); }

void savetest::SetLastSaveWait(int64_t ms) { ForegroundWaitMs() = ms < 0 ? kForegroundWaitMs : ms; }
