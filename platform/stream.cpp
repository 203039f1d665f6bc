// Streams behind URLs: scheme dispatch, plain files, embedded files and the typed readers and
// writers over any stream. Reads never throw: a failed or short fixed-size read returns what it
// has, marks the stream failed and leaves it at its end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <set>

#include "platform/files.h"
#include "platform/prefetch.h"
#include "platform/stream.h"
#include "platform/streamimpl.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "platform/testhooks.h"

namespace platform {
namespace {

int64_t& WriteFailLimit() {
  static int64_t limit = -1;
  return limit;
}

test::SyncHook& SyncHookSlot() {
  static auto* hook = new test::SyncHook;
  return *hook;
}

// Files whose opening for reading the tests refuse, by resolved path, with the error each open gets.
struct ReadRefusals {
  std::mutex lock;
  std::map<std::string, int> errors;
  std::atomic<bool> any{false};
};
ReadRefusals& Refusals() {
  static auto* refusals = new ReadRefusals;
  return *refusals;
}

// Written files whose sync the tests refuse, the same way.
ReadRefusals& SyncRefusals() {
  static auto* refusals = new ReadRefusals;
  return *refusals;
}

// The error a test has an open for reading of path fail with, 0 none.
int RefusedRead(const std::string& path) {
  ReadRefusals& r = Refusals();
  if (!r.any) return 0;
  const std::lock_guard<std::mutex> hold(r.lock);
  const auto it = r.errors.find(path);
  return it == r.errors.end() ? 0 : it->second;
}

// A file on disk. Reading and writing share one position; switching direction repositions
// first, as C streams require.
class FileStream final : public Stream {
 public:
  FileStream(std::FILE* f, bool readable, bool writeable, std::string path)
      : f_(f), readable_(readable), writeable_(writeable), path_(std::move(path)) {}
  ~FileStream() override { close(); }

  size_t read(void* buf, size_t n) override {
    if (!f_ || !readable_ || n == 0) return 0;
    turn(kRead);
    errno = 0;
    size_t got = std::fread(buf, 1, n, f_);
    if (got < n && std::ferror(f_)) {
      Fail(errno != 0 ? errno : EIO);
      std::clearerr(f_);
      std::fseek(f_, 0, SEEK_END);
    }
    return got;
  }

  size_t write(const void* buf, size_t n) override {
    if (!f_ || !writeable_) {
      if (n) failed = true;
      return 0;
    }
    if (n == 0) return 0;
    turn(kWrite);
    size_t allowed = n;
    int64_t limit = WriteFailLimit();
    if (limit >= 0) {
      int64_t room = limit - written_;
      if (room < 0) room = 0;
      if (static_cast<int64_t>(n) > room) allowed = static_cast<size_t>(room);
    }
    size_t put = allowed ? std::fwrite(buf, 1, allowed, f_) : 0;
    written_ += static_cast<int64_t>(put);
    if (put < allowed) Fail(errno);
    else if (put < n) Fail(ENOSPC);   // the injected limit stands for a full disk
    return put;
  }

  bool eof() override {
    if (!f_ || !readable_) return true;
    turn(kRead);
    int c = std::fgetc(f_);
    if (c == EOF) {
      std::clearerr(f_);
      return true;
    }
    std::ungetc(c, f_);
    return false;
  }

  int64_t pos() override { return f_ ? static_cast<int64_t>(ftello(f_)) : 0; }

  int64_t size() override {
    if (!f_) return 0;
    if (writeable_) std::fflush(f_);
    struct stat st;
    if (fstat(fileno(f_), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_size);
  }

  bool seek(int64_t p) override {
    if (!f_ || p < 0) return false;
    last_ = kNone;
    return fseeko(f_, static_cast<off_t>(p), SEEK_SET) == 0;
  }

  bool flush() override {
    if (!f_) return false;
    if (std::fflush(f_) != 0) {
      Fail(errno);
      return false;
    }
    return true;
  }

  // Flushes and closes; a file written to is also synced so a save survives a crash.
  void close() override {
    if (!f_) return;
    if (std::fflush(f_) != 0) Fail(errno);
    if (writeable_ && !detail::SyncToDisk(fileno(f_), "file", path_)) Fail(errno);
    if (std::fclose(f_) != 0) Fail(errno);
    f_ = nullptr;
  }

 private:
  void Fail(int code) {
    if (!failed || error == 0) error = code;
    failed = true;
  }
  enum Op { kNone, kRead, kWrite };
  void turn(Op op) {
    if (last_ != kNone && last_ != op) std::fseek(f_, 0, SEEK_CUR);
    last_ = op;
  }
  std::FILE* f_;
  bool readable_, writeable_;
  std::string path_;
  Op last_ = kNone;
  int64_t written_ = 0;
};

// Read-only bytes in memory (embedded files); copies nothing.
class MemoryStream final : public Stream {
 public:
  MemoryStream(const void* data, size_t len) : data_(static_cast<const uint8_t*>(data)), len_(len) {}
  size_t read(void* buf, size_t n) override {
    size_t left = len_ - pos_;
    if (n > left) n = left;
    if (n) std::memcpy(buf, data_ + pos_, n);
    pos_ += n;
    return n;
  }
  size_t write(const void*, size_t n) override {
    if (n) failed = true;
    return 0;
  }
  bool eof() override { return pos_ >= len_; }
  int64_t pos() override { return static_cast<int64_t>(pos_); }
  int64_t size() override { return static_cast<int64_t>(len_); }
  bool seek(int64_t p) override {
    if (p < 0 || static_cast<uint64_t>(p) > len_) return false;
    pos_ = static_cast<size_t>(p);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t len_;
  size_t pos_ = 0;
};

struct Embedded {
  const void* bytes;
  size_t length;
};
std::map<std::string, Embedded>& EmbeddedFiles() {
  static std::map<std::string, Embedded> files;
  return files;
}

// Reads exactly n bytes; a short read marks the stream failed and leaves it at its end.
size_t ReadExactly(const StreamRef& s, void* buf, size_t n) {
  size_t got = 0;
  auto* p = static_cast<uint8_t*>(buf);
  while (got < n) {
    size_t r = s->read(p + got, n - got);
    if (r == 0) break;
    got += r;
  }
  if (got < n) {
    s->failed = true;
    s->seek(s->size());
  }
  return got;
}

}  // namespace

namespace detail {

// Only a regular file is served, and opening never waits: a named pipe or a device in a file's place
// would hold the open (or every read) until something else came to its other end. Such a file does
// not open, as a missing one; the test is made on the opened file, so nothing can be swapped in
// between.
StreamRef OpenPlainFile(const std::string& path, bool readable, bool writeable) {
  if (path.empty()) return nullptr;
  if (const int refused = writeable ? 0 : RefusedRead(path)) {
    errno = refused;
    return nullptr;
  }
  const int access = writeable ? (readable ? O_RDWR : O_WRONLY | O_CREAT | O_TRUNC) : O_RDONLY;
  const int fd = open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return detail::PlainFileFrom(fd, path, readable || !writeable, writeable);
}

// A descriptor just opened on path as a stream, when it is a regular file (a named pipe or a
// device is not one, and would hold the reads); it is taken out of the non-blocking mode it was
// opened in. Null otherwise (the descriptor closed, errno why).
StreamRef PlainFileFrom(int fd, const std::string& path, bool readable, bool writeable) {
  struct stat st {};
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = why;
    return nullptr;
  }
  std::FILE* f = fdopen(fd, writeable ? (readable ? "r+b" : "wb") : "rb");
  if (!f) {
    const int why = errno;
    close(fd);
    errno = why;
    return nullptr;
  }
  return std::make_shared<FileStream>(f, readable, writeable, path);
}

bool SyncToDisk(int fd, const char* kind, const std::string& path) {
  {
    ReadRefusals& r = SyncRefusals();
    const std::lock_guard<std::mutex> hold(r.lock);
    const auto refused = r.errors.find(path);
    if (refused != r.errors.end()) {
      errno = refused->second;
      return false;
    }
  }
  if (fsync(fd) != 0) return false;
  if (SyncHookSlot()) SyncHookSlot()(kind, path);
  return true;
}

}  // namespace detail

StreamRef OpenStream(const std::string& url, bool readable, bool writeable) {
  if (url.empty()) return nullptr;
  size_t sep = url.find("::");
  if (sep == std::string::npos)
    return detail::OpenPlainFile(ResolvePath(url), readable, writeable);
  std::string scheme = Lower(url.substr(0, sep));
  std::string arg = url.substr(sep + 2);
  if (scheme == "zip") {
    if (writeable) return nullptr;
    size_t split = arg.find("//");
    if (split == std::string::npos) return nullptr;
    std::string archive = arg.substr(0, split);
    if (archive.find("::") != std::string::npos) return nullptr;  // archives are plain files
    StreamRef s = detail::OpenZipMember(archive, arg.substr(split + 2));
    detail::ArchiveCheckpoint();
    return s;
  }
  if (scheme == "incbin") {
    if (writeable) return nullptr;
    auto it = EmbeddedFiles().find(arg);
    if (it == EmbeddedFiles().end()) return nullptr;
    return std::make_shared<MemoryStream>(it->second.bytes, it->second.length);
  }
  if (scheme == "littleendian") {
    // Our targets are little-endian: the inner stream serves as it is.
    return OpenStream(arg, readable, writeable);
  }
  return nullptr;
}

// Follows OpenStream's dispatch to the file that holds the data.
std::string detail::SourceVersion(const std::string& url) {
  std::string path, password;
  size_t sep = url.find("::");
  if (sep == std::string::npos) {
    path = ResolvePath(url);
  } else {
    std::string scheme = Lower(url.substr(0, sep));
    std::string arg = url.substr(sep + 2);
    if (scheme == "littleendian") return SourceVersion(arg);
    size_t split = arg.find("//");
    if (scheme != "zip" || split == std::string::npos) return "";
    std::string archive = arg.substr(0, split);
    if (archive.empty() || archive.find("::") != std::string::npos) return "";
    path = ResolvePath(archive);
    password = std::to_string(std::hash<std::string>{}(detail::ArchivePassword(archive)));
  }
  struct stat st;
  if (url.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  return path + "|" + std::to_string(st.st_ino) + "|" + std::to_string(st.st_size) + "|" +
         std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + "|" + password;
}

StreamRef CreateStream(const std::string& path, int mode) {
  if (path.empty()) return nullptr;
  const std::string full = ResolvePath(path);
  const int fd = open(full.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  // The bits are set on the file made, before any byte is written, whatever the umask.
  if (mode >= 0 && fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0) {
    const int why = errno;
    close(fd);
    unlink(full.c_str());
    errno = why;
    return nullptr;
  }
  return detail::PlainFileFrom(fd, full, false, true);
}

StreamRef ReadPlainStream(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string full = ResolvePath(path);
  if (const int refused = RefusedRead(full)) {
    errno = refused;
    return nullptr;
  }
  const int fd = open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return detail::PlainFileFrom(fd, full, true, false);
}

StreamRef OpenFile(const std::string& url, bool readable, bool writeable) {
  return OpenStream(url, readable, writeable);
}
StreamRef ReadStream(const std::string& url) { return OpenStream(url, true, false); }
StreamRef WriteStream(const std::string& url) { return OpenStream(url, false, true); }

void CloseStream(const StreamRef& s) {
  if (s) s->close();
}
void CloseFile(const StreamRef& s) { CloseStream(s); }

bool Eof(const StreamRef& s) { return !s || s->eof(); }

std::string ReadLine(const StreamRef& s) {
  std::string line;
  if (!s) return line;
  for (;;) {
    char c;
    if (s->read(&c, 1) != 1) break;
    if (c == '\n' || c == '\0') break;
    if (c == '\r') continue;
    line += c;
  }
  return line;
}

void WriteLine(const StreamRef& s, const std::string& text) {
  if (!s) return;
  std::string out = text + "\r\n";
  s->write(out.data(), out.size());
}

int32_t ReadInt(const StreamRef& s) {
  if (!s) return 0;
  uint8_t b[4];
  if (ReadExactly(s, b, 4) < 4) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

void WriteInt(const StreamRef& s, int32_t v) {
  if (!s) return;
  uint32_t u = static_cast<uint32_t>(v);
  uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                  static_cast<uint8_t>(u >> 24)};
  s->write(b, 4);
}

int ReadOneByte(const StreamRef& s) {
  if (!s) return 0;
  uint8_t b = 0;
  if (ReadExactly(s, &b, 1) < 1) return 0;
  return b;
}

void WriteOneByte(const StreamRef& s, int v) {
  if (!s) return;
  uint8_t b = static_cast<uint8_t>(v);
  s->write(&b, 1);
}

std::string ReadFixedText(const StreamRef& s, int n) {
  if (!s || n <= 0) return "";
  std::string text(static_cast<size_t>(n), '\0');
  text.resize(ReadExactly(s, text.data(), text.size()));
  return text;
}

void WriteFixedText(const StreamRef& s, const std::string& text) {
  if (!s || text.empty()) return;
  s->write(text.data(), text.size());
}

namespace {

// Reads up to maxBytes. The stated size only guides a first reservation of bounded size; the
// buffer grows with the bytes that really arrive. Memory running out counts as a failed read.
std::vector<uint8_t> ReadUpTo(const StreamRef& s, size_t maxBytes) {
  constexpr int64_t kFirstReserve = 16 << 20;
  std::vector<uint8_t> out;
  if (!s) return out;
  try {
    int64_t left = s->size() - s->pos();
    if (left > kFirstReserve) left = kFirstReserve;
    if (left > 0 && static_cast<uint64_t>(left) > maxBytes) left = static_cast<int64_t>(maxBytes);
    if (left > 0) out.reserve(static_cast<size_t>(left));
    // Read straight into the result, 16 KiB at a time.
    constexpr size_t kPiece = 16384;
    while (out.size() < maxBytes) {
      const size_t have = out.size();
      size_t want = maxBytes - have < kPiece ? maxBytes - have : kPiece;
      out.resize(have + want);
      size_t r = s->read(out.data() + have, want);
      out.resize(have + r);
      if (r == 0) break;
    }
  } catch (const std::bad_alloc&) {
    s->failed = true;
    out = {};
  }
  return out;
}

}  // namespace

std::vector<uint8_t> LoadByteArray(const StreamRef& s) { return ReadUpTo(s, SIZE_MAX); }

bool LoadBytes(const std::string& url, std::vector<uint8_t>& out, size_t maxBytes) {
  bool ok = false;
  {
    detail::LoadScope loading;
    if (!(maxBytes == SIZE_MAX && detail::ClaimPrefetchedBytes(url, out, ok))) ok = detail::ReadBytes(url, out, maxBytes);
  }
  detail::ArchiveCheckpoint();
  return ok;
}

bool ReadsSoundToEnd(const StreamRef& s) {
  if (!s) return false;
  uint8_t scratch[16384];
  while (!s->failed && s->read(scratch, sizeof scratch) > 0) {
  }
  return !s->failed;
}

bool detail::ReadBytes(const std::string& url, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  StreamRef s = ReadStream(url);
  if (!s) return false;
  out = ReadUpTo(s, maxBytes);
  bool ok = !s->failed;
  s->close();
  if (!ok) out.clear();
  return ok;
}

namespace {

// Where the file a URL names is, in words: "<member> in <archive>", "the built-in <name>" or the
// file's path; "" when nothing is there.
std::string WhereFileIs(const std::string& url) {
  size_t sep = url.find("::");
  if (sep == std::string::npos) {
    const std::string path = ResolvePath(url);
    return !url.empty() && FileType(path) == 1 ? path : "";
  }
  const std::string scheme = Lower(url.substr(0, sep));
  const std::string arg = url.substr(sep + 2);
  if (scheme == "littleendian") return WhereFileIs(arg);
  if (scheme == "incbin") return EmbeddedFiles().count(arg) ? "the built-in " + arg : "";
  const size_t split = arg.find("//");
  if (scheme != "zip" || split == std::string::npos) return "";
  const std::string archive = arg.substr(0, split), member = arg.substr(split + 2);
  if (archive.find("::") != std::string::npos || !detail::ZipMemberListed(archive, member)) return "";
  return member + " in " + ResolvePath(archive);
}

// One stderr line, never the same one twice.
void SayOnce(const std::string& line) {
  static std::mutex lock;
  static std::set<std::string> said;
  {
    const std::lock_guard<std::mutex> hold(lock);
    if (!said.insert(line).second) return;
  }
  ErrorLine(line);
}

}  // namespace

void ReportUnusableFile(const std::string& url, const std::string& instead, const std::string& why) {
  std::string where;
  {
    detail::LoadScope loading;
    where = WhereFileIs(url);
  }
  detail::ArchiveCheckpoint();
  if (where.empty()) return;
  SayOnce(where + " is damaged or cannot be read" + (why.empty() ? "" : " (" + why + ")") + "; " + instead);
}

void ReportMissingMember(const std::string& url, const std::string& instead) {
  std::string arg = url;
  while (Lower(arg.substr(0, 14)) == "littleendian::") arg = arg.substr(14);
  if (Lower(arg.substr(0, 5)) != "zip::") return;
  arg = arg.substr(5);
  const size_t split = arg.find("//");
  if (split == std::string::npos) return;
  const std::string archive = arg.substr(0, split), member = arg.substr(split + 2);
  if (archive.empty() || archive.find("::") != std::string::npos) return;
  bool listed = true;
  {
    detail::LoadScope loading;
    // The archive must open and list its members for a member to be missing from it.
    if (CheckArchive(archive) == ArchiveState::Ok) listed = detail::ZipMemberListed(archive, member);
  }
  detail::ArchiveCheckpoint();
  if (!listed) SayOnce(member + " is not in " + ResolvePath(archive) + "; " + instead);
}

int RegisterEmbeddedFile(const std::string& name, const void* bytes, size_t length) {
  return EmbeddedFiles().emplace(name, Embedded{bytes, length}).second ? 1 : 0;
}

namespace test {

void FailWritesAfter(int64_t bytes) { WriteFailLimit() = bytes < 0 ? -1 : bytes; }
void ClearEmbeddedFiles() { EmbeddedFiles().clear(); }
void SetSyncHook(SyncHook hook) { SyncHookSlot() = std::move(hook); }

namespace {
// Sets (error != 0) or lifts a refusal of path in r.
void SetRefusal(ReadRefusals& r, const std::string& path, int error) {
  const std::lock_guard<std::mutex> hold(r.lock);
  if (error == 0)
    r.errors.erase(ResolvePath(path));
  else
    r.errors[ResolvePath(path)] = error;
  r.any = !r.errors.empty();
}
}  // namespace

void RefuseSyncing(const std::string& path, int error) { SetRefusal(SyncRefusals(), path, error); }

void RefuseReading(const std::string& path, int error) { SetRefusal(Refusals(), path, error); }

}  // namespace test
}  // namespace platform
