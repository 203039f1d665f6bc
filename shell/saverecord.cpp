// The copies and records a save leaves on the disk, their left-overs, and the disk's steps.
#include "shell/saverecord.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "platform/files.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "shell/savefiles.h"

using namespace platform;

namespace saverecord {

namespace {

// A set is committed by its record, "save-set.<pid>.commit" in the settings folder, written through
// "save-set.<pid>.tmp": the head line, the line of the moment it was written (nanoseconds since
// 1970, which orders the sets of several records), then for each file of the set its name relative
// to the folder, the mark of what it held then and the mark of its copy (each ended by a zero
// byte), then the end line. The copies are found from the files and the writer's digits.
const char kRecordHead[] = "save set 3\n";
const char kRecordHead2[] = "save set 2\n";
const char kRecordHead1[] = "save set\n";
const char kRecordEnd[] = "end\n";

savetest::StepHook& Hook() {
  static auto* hook = new savetest::StepHook;
  return *hook;
}

bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// The zero-ended fields of bytes between from and stop; false when the last is not ended.
bool fields(const std::string& bytes, size_t from, size_t stop, std::vector<std::string>& out) {
  while (from < stop) {
    const size_t zero = bytes.find('\0', from);
    if (zero == std::string::npos || zero >= stop) return false;
    out.push_back(bytes.substr(from, zero - from));
    from = zero + 1;
  }
  return true;
}

// The moment line that follows the head at from; false when there is none.
bool moment(const std::string& bytes, size_t from, size_t stop, uint64_t& written, size_t& next) {
  const size_t line = bytes.find('\n', from);
  if (line == std::string::npos || line >= stop || line == from) return false;
  const std::string text = bytes.substr(from, line - from);
  if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19) return false;
  written = std::strtoull(text.c_str(), nullptr, 10);
  next = line + 1;
  return true;
}

}  // namespace

std::string FolderOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string SaveTarget(const std::string& file) {
  const std::string target = FileBehindLinks(file);
  if (target.empty() || (FileMode(target) < 0 && FileType(target) != 0)) return file;
  return target;
}

std::string CopyOf(const std::string& target, const std::string& writer) { return target + "." + writer + ".tmp"; }

bool PlainFile(const std::string& path) { return FileMode(path) >= 0 && FileBehindLinks(path) == ResolvePath(path); }

bool Taken(const std::string& path) { return FileType(path) != 0 || FileBehindLinks(path) != ResolvePath(path); }

namespace {

// The digits of "<head><digits><tail>" (fewer than most digits), or "" when entry is not of that form.
std::string digitsIn(const std::string& entry, const std::string& head, const std::string& tail, size_t most) {
  if (entry.size() <= head.size() + tail.size() || !startsWith(entry, head) ||
      entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
    return "";
  const std::string middle = entry.substr(head.size(), entry.size() - head.size() - tail.size());
  bool digits = !middle.empty() && middle.size() < most;
  for (char c : middle) digits = digits && c >= '0' && c <= '9';
  return digits ? middle : "";
}

}  // namespace

std::string WriterIn(const std::string& entry, const std::string& head, const std::string& tail) {
  return digitsIn(entry, head, tail, 20);
}

void RemoveLeftOvers(const std::string& folder, const std::string& name, Whose whose,
                     const std::set<std::string>& spared) {
  const intptr_t dir = ReadDir(folder.empty() ? "." : folder);
  if (!dir) return;
  std::vector<std::string> stale;
  const std::string head = name + ".";
  for (std::string entry = NextFile(dir); !entry.empty(); entry = NextFile(dir)) {
    const std::string writer = WriterIn(entry, head, ".tmp");
    if (writer.empty() || spared.count(writer)) continue;
    // Without the lock another run's file may be its own, mid-save; with it, no other run writes.
    if (whose == Whose::ownOnly && writer != RunId()) continue;
    if (PlainFile(folder + entry)) stale.push_back(entry);
  }
  CloseFolderListing(dir);
  for (const std::string& entry : stale) DeleteFile(folder + entry);
}

void RemoveMomentaryLeftOvers(const std::string& folder) {
  const intptr_t dir = ReadDir(folder.empty() ? "." : folder);
  if (!dir) return;
  const std::string note = std::string(savefiles::kRendererNote) + ".";
  const std::string probe = std::string(savefiles::kWriteProbe) + ".";
  // The probe's name ends in the six letters or digits mkostemp chose.
  const auto probed = [&](const std::string& entry) {
    if (entry.size() != probe.size() + 6 || !startsWith(entry, probe)) return false;
    for (size_t k = probe.size(); k < entry.size(); ++k) {
      const char c = entry[k];
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
  };
  std::vector<std::string> stale;
  for (std::string entry = NextFile(dir); !entry.empty(); entry = NextFile(dir))
    if ((!digitsIn(entry, note, ".new", 10).empty() || probed(entry)) && PlainFile(folder + entry))
      stale.push_back(entry);
  CloseFolderListing(dir);
  for (const std::string& entry : stale) DeleteFile(folder + entry);
}

std::string MarkOf(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;   // FNV-1a
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  static const char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int k = 15; k >= 0; --k, hash >>= 4) text[static_cast<size_t>(k)] = digits[hash & 15];
  return IntText(static_cast<int64_t>(bytes.size())) + ":" + text;
}

int64_t SizeOfMark(const std::string& mark) {
  const size_t colon = mark.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 19 || mark.find_first_not_of("0123456789") != colon) return -1;
  return std::strtoll(mark.c_str(), nullptr, 10);
}

bool WellFormedMark(const std::string& mark) {
  const size_t colon = mark.find(':');
  if (SizeOfMark(mark) < 0 || mark.size() != colon + 17) return false;
  return mark.find_first_not_of("0123456789abcdef", colon + 1) == std::string::npos;
}

namespace {

// Reads what is left of an open stream, at most limit + 1 bytes, into bytes and closes it; 0, else
// the system's error number (bytes empty).
int readOpen(const StreamRef& s, size_t limit, std::string& bytes) {
  char chunk[16384];
  while (bytes.size() <= limit) {
    const size_t n = s->read(chunk, std::min(sizeof chunk, limit + 1 - bytes.size()));
    if (n == 0) break;
    bytes.append(chunk, n);
  }
  const int error = s->failed ? (s->error != 0 ? s->error : EIO) : 0;
  s->close();
  if (error != 0) bytes.clear();
  return error;
}

// The mark of what an open stream holds where its size (the opened file's own) is one that
// expected names; of any other size, "<size>:" (which no mark equals), its bytes never read.
// kNotRead where it cannot be read. The stream is closed.
std::string markWithin(const StreamRef& s, const std::vector<std::string>& expected, const std::string& path) {
  const int64_t size = s->size();
  bool wanted = false;
  for (const std::string& mark : expected) wanted = wanted || SizeOfMark(mark) == size;
  if (!wanted) {
    s->close();
    return IntText(size) + ":";
  }
  Step("read", path);
  std::string bytes;
  if (readOpen(s, static_cast<size_t>(size), bytes) != 0) return kNotRead;
  return MarkOf(bytes);
}

}  // namespace

std::string MarkOfFile(const std::string& path) {
  if (FileType(path) == 0) return kNoFile;
  std::vector<uint8_t> raw;
  if (FileMode(path) < 0 || !LoadBytes(path, raw)) return kNotRead;
  return MarkOf(std::string(raw.begin(), raw.end()));
}

std::string MarkOfFileWithin(const std::string& path, const std::vector<std::string>& expected) {
  if (FileType(path) == 0) return kNoFile;
  const StreamRef s = FileMode(path) < 0 ? nullptr : ReadStream(path);
  return s ? markWithin(s, expected, path) : kNotRead;
}

int ReadPlain(const std::string& path, size_t limit, std::string& bytes) {
  bytes.clear();
  errno = 0;
  const StreamRef s = ReadPlainStream(path);
  if (!s) return errno != 0 ? errno : EIO;
  return readOpen(s, limit, bytes);
}

std::string MarkOfCopy(const std::string& copy, const std::string& expected) {
  errno = 0;
  const StreamRef s = ReadPlainStream(copy);
  if (!s) return Taken(copy) ? kNotRead : kNoFile;
  return markWithin(s, {expected}, copy);
}

std::string RecordPath(const std::string& folder, const std::string& writer) {
  return folder + kRecordName + "." + writer + ".commit";
}

bool CommitSet(const std::string& folder, const std::vector<RecordFile>& files) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::string bytes = kRecordHead;
  bytes += IntText(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + "\n";
  for (const RecordFile& file : files) {
    bytes += startsWith(file.name, folder) ? file.name.substr(folder.size()) : file.name;
    bytes += '\0' + file.before + '\0' + file.after + '\0';
  }
  bytes += kRecordEnd;
  const std::string temp = folder + kRecordName + "." + RunId() + ".tmp", record = RecordPath(folder, RunId());
  // A regular file this run left at the copy's name goes; anything else there is not the game's,
  // and the set does not commit (the copy is made new, never through a link nor over an entry that
  // stands).
  if (PlainFile(temp)) DeleteFile(temp);
  Step("record", temp);
  errno = 0;
  StreamRef s = CreateStream(temp);
  if (!s) return false;
  bool ok = s->write(bytes.data(), bytes.size()) == bytes.size() && !s->failed;
  ok = s->flush() && ok;
  CloseStream(s);   // synced
  int error = s->error;
  if (ok && !s->failed) {
    Step("commit", record);
    errno = 0;
    if (RenameFile(temp, record)) {
      SyncFolderStep(folder);
      return true;
    }
    error = errno;
  }
  DeleteFile(temp);
  errno = error;
  return false;
}

void FinishSet(const std::string& folder) {
  const std::string record = RecordPath(folder, RunId());
  Step("finish", record);
  DeleteFile(record);
  SyncFolderStep(folder);
}

void ReadRecord(Record& r) {
  std::string bytes;
  if (const int error = ReadPlain(r.path, size_t{1} << 20, bytes)) {
    r.readError = error;
    return;
  }
  const std::string end = kRecordEnd;
  if (bytes.size() < end.size() || bytes.compare(bytes.size() - end.size(), end.size(), end) != 0) return;
  const size_t stop = bytes.size() - end.size();
  std::vector<std::string> names;
  size_t from = 0;
  if (startsWith(bytes, kRecordHead) || startsWith(bytes, kRecordHead2)) {
    r.format = startsWith(bytes, kRecordHead) ? 3 : 2;
    if (!moment(bytes, sizeof kRecordHead - 1, stop, r.written, from) || !fields(bytes, from, stop, names)) return;
    const size_t step = r.format == 3 ? 3 : 1;
    if (names.size() % step != 0) return;
    for (size_t k = 0; k < names.size(); k += step)
      r.files.push_back(step == 3 ? RecordFile{names[k], names[k + 1], names[k + 2]} : RecordFile{names[k], "", ""});
    // The game names each file by its name in the folder, and in this format marks both what it
    // held (or kNoFile, kNotRead, kSavedSince) and what its copy holds.
    for (const RecordFile& f : r.files) {
      if (!r.oddity.empty()) break;
      const std::string name = "\"" + PrintableText(f.name) + "\"";
      if (f.name.empty() || f.name.find('/') != std::string::npos)
        r.oddity = "it names " + name + ", which is no file of its folder";
      else if (r.format == 3 && !WellFormedMark(f.after))
        r.oddity = "its mark of the new bytes of " + name + " is " + (f.after.empty() ? "empty" : "malformed");
      else if (r.format == 3 && !WellFormedMark(f.before) && f.before != kNoFile && f.before != kNotRead &&
               f.before != kSavedSince)
        r.oddity = "its mark of the old bytes of " + name + " is " + (f.before.empty() ? "empty" : "malformed");
    }
  } else if (startsWith(bytes, kRecordHead1)) {
    r.format = 1;
    if (!fields(bytes, sizeof kRecordHead1 - 1, stop, names) || names.size() % 2 != 0) return;
    for (size_t k = 0; k < names.size(); k += 2) r.pairs.emplace_back(names[k], names[k + 1]);
    const FileStamp stamp = StampOf(r.path);
    r.written = static_cast<uint64_t>(stamp.changeSec) * 1000000000ull + static_cast<uint64_t>(stamp.changeNsec);
  } else {
    return;
  }
  r.whole = true;
}

std::timed_mutex& DiskLock() {
  static auto* lock = new std::timed_mutex;
  return *lock;
}

void Step(const char* what, const std::string& where) {
  if (Hook()) Hook()(what, where);
}

void SyncFolderStep(const std::string& folder) {
  const std::string f = folder.empty() ? "." : folder;
  Step("sync folder", f);
  platform::SyncFolder(f);
}

}  // namespace saverecord

void savetest::SetStepHook(StepHook hook) { saverecord::Hook() = std::move(hook); }
