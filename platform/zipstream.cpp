// "zip::archive//member" streams over minizip, and the per-archive password registry.
// Each member open opens the archive file, reads the member's packed bytes in one go and closes
// the file again; decryption and inflation then work on those bytes in memory. A member whose stated
// sizes the archive cannot hold or pass the size cap, or whose encryption header fails its check
// byte (wrong password), does not open. Inflation stops at the member's stated size. One that
// cannot be inflated (damaged) never throws: the read returns what it has, the stream is marked
// failed and stands at its end.
#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "platform/stream.h"
#include "platform/streamimpl.h"
#include "platform/testhooks.h"
#include "platform/zipcrypto.h"

namespace platform {
namespace {

std::map<std::string, std::string>& Passwords() {
  static std::map<std::string, std::string> passwords;
  return passwords;
}

// The watch over the archive the game reads from (WatchArchive): the archive's key, what to do when
// it fails, the thread that set it, and a failure met and not yet handed to that thread.
struct Watch {
  std::mutex lock;
  std::string key;
  std::function<void()> failed;
  std::thread::id owner;
  bool pending = false;
};
Watch& TheWatch() {
  static Watch* w = new Watch;  // loads on worker threads may outlive ordinary statics
  return *w;
}
thread_local int loadDepth = 0;

// Member names fold A-Z to a-z; every other byte, "/" and "\\" included, is compared exactly.
std::string FoldName(const std::string& name) {
  std::string r = name;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

// Where each member lies in the central directory, by folded name (the first of equal names
// wins). Kept per archive file while its size and time stamp stay, so an open does not walk the
// whole directory. An entry found is checked against the member's name before use. Used under
// the lock in locate().
using MemberIndex = std::unordered_map<std::string, unz64_file_pos>;
struct CachedIndex {
  int64_t size = -1;
  int64_t mtimeNs = 0;
  MemberIndex members;
};

const MemberIndex* IndexOf(const std::string& path, unzFile uf, bool rebuild) {
  static std::map<std::string, CachedIndex> cache;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return nullptr;
  int64_t mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  CachedIndex& c = cache[path];
  if (!rebuild && c.size == static_cast<int64_t>(st.st_size) && c.mtimeNs == mtimeNs) return &c.members;
  c = CachedIndex{};
  char name[65536];
  for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
    unz_file_info64 info;
    unz64_file_pos pos;
    if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzGetFilePos64(uf, &pos) != UNZ_OK) {
      cache.erase(path);
      return nullptr;
    }
    c.members.emplace(FoldName(std::string(name, info.size_filename < sizeof name ? info.size_filename : sizeof name - 1)), pos);
  }
  c.size = static_cast<int64_t>(st.st_size);
  c.mtimeNs = mtimeNs;
  return &c.members;
}

class ZipMemberStream final : public Stream {
 public:
  ZipMemberStream(std::string path, std::string key, std::string member)
      : path_(std::move(path)), key_(std::move(key)), member_(std::move(member)) {}
  ~ZipMemberStream() override { close(); }

  // Opens the archive, finds the member and starts reading it from its first byte. The member's
  // data is read raw; decryption and inflation happen here. A failure of the archive itself (it
  // does not open, its directory or the member's local header does not read, the member's data
  // lies past the file's end) is noted for the watch; a member not listed, or of a kind or sizes
  // that cannot be, is not.
  bool open() { return openIn(nullptr); }

  // As open, on an archive handle the caller holds open (start-up's check reads a hundred members
  // one after another, and each opening of the archive searches its end for the directory).
  bool openIn(unzFile shared) {
    closeArchive();
    uf_ = shared ? shared : unzOpen64(path_.c_str());
    borrowed_ = shared != nullptr;
    if (!uf_) return archiveFailed();
    if (!located_) {
      const Found found = locate();
      if (found == Found::broken) return archiveFailed();
      if (found == Found::no) return closeArchive(), false;
      located_ = true;
    } else if (unzGoToFilePos64(uf_, &where_) != UNZ_OK) {
      return archiveFailed();
    }
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(uf_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return archiveFailed();
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
      return closeArchive(), false;
    if (PastTheEnd(info)) return archiveFailed();
    if (!SizesPlausible(info)) return closeArchive(), false;
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(uf_, &method, &level, /*raw=*/1) != UNZ_OK) return archiveFailed();
    const uint64_t dataAt = unzGetCurrentFileZStreamPos64(uf_);
    unzCloseCurrentFile(uf_);
    if (!borrowed_) unzClose(uf_);
    uf_ = nullptr;
    if (!loadPacked(dataAt, info.compressed_size)) detail::NoteArchiveFailure(key_);
    memberOpen_ = true;
    size_ = static_cast<int64_t>(info.uncompressed_size);
    crcWanted_ = static_cast<uint32_t>(info.crc);
    crc_ = crc32(0L, Z_NULL, 0);
    deflated_ = info.compression_method == Z_DEFLATED;
    pos_ = 0;
    bufPos_ = bufLen_ = 0;
    rawDone_ = false;
    if (deflated_) {
      zs_ = z_stream{};
      if (inflateInit2(&zs_, -MAX_WBITS) != Z_OK) return closeArchive(), false;
      inflating_ = true;
    }
    // Only members whose header flags encryption are decrypted, under the archive's password.
    std::string password;
    auto it = Passwords().find(key_);
    if (it != Passwords().end()) password = it->second;
    crypt_.reset();
    if ((info.flag & 1) && !password.empty()) {
      crypt_ = std::make_unique<ZipCrypto>(password);
      uint8_t* header = nullptr;
      if (nextRaw(12, &header) != 12) {
        fail();
        return true;  // opens, and reads as a failed, empty stream
      }
      // The header's last byte repeats the checksum's top byte (the time's high byte when the
      // sizes follow the data): a wrong password shows here, before any byte is handed out.
      const uint8_t check = (info.flag & 8) ? static_cast<uint8_t>(info.dosDate >> 8)
                                             : static_cast<uint8_t>(info.crc >> 24);
      if (header[11] != check) return closeArchive(), false;
    }
    return true;
  }

  // Whether the archive lists the member, without reading it.
  bool listed() {
    closeArchive();
    uf_ = unzOpen64(path_.c_str());
    const Found found = uf_ ? locate() : Found::broken;
    closeArchive();
    if (found == Found::broken) detail::NoteArchiveFailure(key_);
    return found == Found::yes;
  }

  size_t read(void* buf, size_t n) override {
    auto* out = static_cast<uint8_t*>(buf);
    size_t done = 0;
    while (done < n && pos_ < size_) {
      if (bufPos_ == bufLen_) {
        // A whole chunk wanted and due: inflated straight into the caller's memory.
        if (deflated_ && n - done >= kChunk && size_ - pos_ >= static_cast<int64_t>(kChunk)) {
          size_t got = inflateInto(out + done);
          if (got == 0) break;
          done += got;
          pos_ += static_cast<int64_t>(got);
          continue;
        }
        if (!refill()) break;
      }
      size_t take = bufLen_ - bufPos_;
      if (take > n - done) take = n - done;
      std::memcpy(out + done, view_ + bufPos_, take);
      bufPos_ += take;
      done += take;
      pos_ += static_cast<int64_t>(take);
    }
    if (pos_ >= size_ && memberOpen_) finishMember();
    return done;
  }

  size_t write(const void*, size_t n) override {
    if (n) failed = true;
    return 0;
  }
  bool eof() override { return pos_ >= size_; }
  int64_t pos() override { return pos_; }
  int64_t size() override { return size_; }

  // Forwards by reading; backwards by opening the member again.
  bool seek(int64_t p) override {
    if (p < 0 || p > size_) return false;
    if (failed) return p == pos_;
    if (p < pos_ && !open()) {
      fail();
      return false;
    }
    uint8_t scratch[4096];
    while (pos_ < p) {
      int64_t want = p - pos_;
      size_t got = read(scratch, want > 4096 ? 4096 : static_cast<size_t>(want));
      if (got == 0) return false;
    }
    return !failed;
  }

  void close() override { closeArchive(); }

 private:
  // A member's stated sizes are believed only as far as the archive can hold them: the packed
  // data lies inside the file, a stored member is as long as its data, and deflate expands at most
  // 1032 to 1. Anything else is damage, and nothing may be sized from it. No asset is anywhere
  // near kMemberCap, so a member stated past it is refused before a byte of it is read.
  bool SizesPlausible(const unz_file_info64& info) const {
    struct stat st;
    if (stat(path_.c_str(), &st) != 0) return false;
    const uint64_t fileBytes = static_cast<uint64_t>(st.st_size);
    const uint64_t packed = info.compressed_size;
    if (packed > fileBytes) return false;
    if (info.uncompressed_size > kMemberCap || packed > kMemberCap + kPackedSlack) return false;
    const uint64_t header = (info.flag & 1) ? 12 : 0;
    const uint64_t data = packed >= header ? packed - header : 0;
    if (info.compression_method == 0) return info.uncompressed_size == data;
    return info.uncompressed_size <= data * kDeflateLimit + kDeflateLimit;
  }

  // The file is gone, or the member's packed data is stated longer than the whole file.
  bool PastTheEnd(const unz_file_info64& info) const {
    struct stat st;
    return stat(path_.c_str(), &st) != 0 || info.compressed_size > static_cast<uint64_t>(st.st_size);
  }

  bool archiveFailed() {
    closeArchive();
    detail::NoteArchiveFailure(key_);
    return false;
  }

  // Finds the member through the index; a miss or an entry that no longer matches (the file
  // was rewritten within one time-stamp tick) walks the directory afresh before giving up.
  // broken: the directory does not read, or the fresh walk's own entry does not.
  enum class Found { yes, no, broken };
  Found locate() {
    static std::mutex indexLock;  // loads may run on several threads (platform/prefetch.h)
    std::lock_guard<std::mutex> hold(indexLock);
    for (bool rebuild : {false, true}) {
      const MemberIndex* index = IndexOf(path_, uf_, rebuild);
      if (!index) return Found::broken;
      auto it = index->find(FoldName(member_));
      if (it == index->end()) continue;
      where_ = it->second;
      if (unzGoToFilePos64(uf_, &where_) != UNZ_OK) {
        if (rebuild) return Found::broken;
        continue;
      }
      char name[65536];
      unz_file_info64 info;
      if (unzGetCurrentFileInfo64(uf_, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
        if (rebuild) return Found::broken;
        continue;
      }
      if (FoldName(name) == FoldName(member_)) return Found::yes;
    }
    return Found::no;
  }

  // Reads the member's packed bytes (at most its stated packed size, which the file holds) in one
  // go. Bytes the file does not have end the readable part where the archive library's own 16 KiB
  // reads would have failed, so a damaged member fails at the same byte as before. False when the
  // file cannot be opened or does not hold them all.
  bool loadPacked(uint64_t at, uint64_t packed) {
    raw_.reset();
    rawCur_ = rawGood_ = 0;
    rawTotal_ = packed;
    size_t have = 0;
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      const size_t want = static_cast<size_t>(packed);
      raw_.reset(new (std::nothrow) uint8_t[want ? want : 1]);  // left unset: the read fills it
      while (raw_ && have < want) {
        ssize_t r = ::pread(fd, raw_.get() + have, want - have, static_cast<off_t>(at + have));
        if (r <= 0) break;
        have += static_cast<size_t>(r);
      }
      ::close(fd);
    }
    rawGood_ = have == packed ? have : have / kChunk * kChunk;
    return have == packed;
  }

  // The next at most n raw member bytes, decrypted in place; 0 at their end, negative on a read
  // error (the bytes asked for run past what the file holds).
  int nextRaw(unsigned n, uint8_t** at) {
    uint64_t rest = rawTotal_ - rawCur_;
    if (rest == 0) return 0;
    size_t take = n < rest ? n : static_cast<size_t>(rest);
    if (rawCur_ + take > rawGood_) return -1;
    *at = raw_.get() + rawCur_;
    if (crypt_) crypt_->decodeBlock(*at, take);
    rawCur_ += take;
    return static_cast<int>(take);
  }

  // One chunk of inflation into dst (kChunk bytes of room, no more than the member has left):
  // the bytes made, 0 (and the stream failed) when none come.
  size_t inflateInto(uint8_t* dst) {
    if (!memberOpen_) return fail(), 0;
    size_t produced = 0;
    while (produced == 0) {
      if (zs_.avail_in == 0 && !rawDone_) {
        uint8_t* in = nullptr;
        int got = nextRaw(kChunk, &in);
        if (got < 0) return fail(), 0;
        if (got == 0) rawDone_ = true;
        zs_.next_in = in;
        zs_.avail_in = static_cast<uInt>(got > 0 ? got : 0);
      }
      zs_.next_out = dst;
      zs_.avail_out = kChunk;
      int rc = inflate(&zs_, Z_NO_FLUSH);
      produced = kChunk - zs_.avail_out;
      if (rc == Z_STREAM_END) {
        if (produced == 0) return fail(), 0;
        break;
      }
      if (rc != Z_OK && !(rc == Z_BUF_ERROR && !rawDone_)) return fail(), 0;
      if (produced == 0 && rawDone_ && zs_.avail_in == 0) return fail(), 0;
    }
    int64_t left = size_ - pos_;
    if (static_cast<int64_t>(produced) > left) produced = static_cast<size_t>(left);
    crc_ = crc32(crc_, dst, static_cast<uInt>(produced));
    return produced;
  }

  // Fills buf_ with the next uncompressed bytes; false (and the stream failed) when none come.
  // A stored member's bytes are handed out from the packed bytes themselves.
  bool refill() {
    if (!memberOpen_) return fail(), false;
    size_t produced = 0;
    if (!deflated_) {
      int64_t left = size_ - pos_;
      unsigned want = left < static_cast<int64_t>(kChunk) ? static_cast<unsigned>(left) : kChunk;
      uint8_t* at = nullptr;
      int got = nextRaw(want, &at);
      if (got <= 0) return fail(), false;  // the data ends before its stated length
      produced = static_cast<size_t>(got);
      crc_ = crc32(crc_, at, static_cast<uInt>(produced));
      view_ = at;
    } else {
      if (buf_.empty()) buf_.resize(kChunk);
      produced = inflateInto(buf_.data());
      if (produced == 0) return false;
      view_ = buf_.data();
    }
    bufPos_ = 0;
    bufLen_ = produced;
    return true;
  }

  // The whole member has been read: a checksum mismatch (wrong password, damage) marks it failed.
  void finishMember() {
    if (crc_ != crcWanted_) failed = true;
    closeArchive();
  }

  void fail() {
    failed = true;
    pos_ = size_;
    bufPos_ = bufLen_ = 0;
    closeArchive();
  }

  void closeArchive() {
    if (inflating_) inflateEnd(&zs_);
    inflating_ = false;
    memberOpen_ = false;
    view_ = nullptr;
    raw_.reset();
    rawCur_ = rawGood_ = rawTotal_ = 0;
    if (!uf_) return;
    unzCloseCurrentFile(uf_);
    if (!borrowed_) unzClose(uf_);
    uf_ = nullptr;
  }

  static constexpr unsigned kChunk = 16384;
  static constexpr uint64_t kDeflateLimit = 1032;
  // The largest member read: 64 MiB, over 80 times the largest asset (a 0.75 MiB picture), and
  // room for six minutes of uncompressed CD-quality sound. The packed data of an incompressible
  // member is a little longer than the member (deflate's stored blocks, the encryption header).
  static constexpr uint64_t kMemberCap = uint64_t(64) << 20;
  static constexpr uint64_t kPackedSlack = uint64_t(1) << 20;
  std::string path_, key_, member_;
  unzFile uf_ = nullptr;
  bool borrowed_ = false;   // uf_ is the caller's, closed by it
  bool located_ = false;
  bool memberOpen_ = false;
  unz64_file_pos where_{};
  int64_t size_ = 0;
  int64_t pos_ = 0;
  bool deflated_ = false;
  bool inflating_ = false;
  bool rawDone_ = false;
  z_stream zs_{};
  std::unique_ptr<ZipCrypto> crypt_;
  uint32_t crc_ = 0, crcWanted_ = 0;
  std::vector<uint8_t> buf_;
  std::unique_ptr<uint8_t[]> raw_;  // the member's packed bytes, decrypted up to rawCur_
  uint64_t rawCur_ = 0, rawGood_ = 0, rawTotal_ = 0;
  const uint8_t* view_ = nullptr;  // where the bytes bufPos_..bufLen_ lie
  size_t bufPos_ = 0, bufLen_ = 0;
};

}  // namespace

namespace detail {

std::string ArchiveKey(const std::string& archive) {
  return std::filesystem::path(ResolvePath(archive)).lexically_normal().string();
}

std::string ArchivePassword(const std::string& archive) {
  auto it = Passwords().find(ArchiveKey(archive));
  return it == Passwords().end() ? std::string() : it->second;
}

void NoteArchiveFailure(const std::string& key) {
  Watch& w = TheWatch();
  std::lock_guard<std::mutex> hold(w.lock);
  if (w.failed && key == w.key) w.pending = true;
}

void ArchiveCheckpoint() {
  if (loadDepth != 0) return;
  Watch& w = TheWatch();
  std::function<void()> failed;
  {
    std::lock_guard<std::mutex> hold(w.lock);
    if (!w.pending || std::this_thread::get_id() != w.owner) return;
    // The watch runs once: it ends here, so nothing it meets while it runs comes back to it.
    failed = std::move(w.failed);
    w.failed = nullptr;
    w.key.clear();
    w.pending = false;
  }
  failed();
}

LoadScope::LoadScope() { ++loadDepth; }
LoadScope::~LoadScope() { --loadDepth; }

StreamRef OpenZipMember(const std::string& archive, const std::string& member) {
  std::string path = ResolvePath(archive);
  if (archive.empty()) return nullptr;
  if (FileType(path) != 1) {
    NoteArchiveFailure(ArchiveKey(archive));
    return nullptr;
  }
  auto s = std::make_shared<ZipMemberStream>(path, ArchiveKey(archive), member);
  if (!s->open()) return nullptr;
  return s;
}

bool ZipMemberListed(const std::string& archive, const std::string& member) {
  const std::string path = ResolvePath(archive);
  if (archive.empty()) return false;
  if (FileType(path) != 1) {
    NoteArchiveFailure(ArchiveKey(archive));
    return false;
  }
  return ZipMemberStream(path, ArchiveKey(archive), member).listed();
}

}  // namespace detail

ArchiveState CheckArchive(const std::string& archive, const std::function<bool(const std::string&)>& readWhole) {
  const std::string path = ResolvePath(archive);
  if (archive.empty() || FileType(path) != 1) return ArchiveState::Missing;
  unzFile uf = unzOpen64(path.c_str());
  if (!uf) return ArchiveState::Unreadable;
  // The whole directory must read; the smallest encrypted member is then read in full, so its
  // check byte and its checksum both prove the password.
  std::string smallest;
  uint64_t smallestSize = UINT64_MAX;
  std::vector<std::string> whole;
  int members = 0;
  char name[65536];
  int rc = unzGoToFirstFile(uf);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    ++members;
    const std::string member(name, info.size_filename < sizeof name ? info.size_filename : sizeof name - 1);
    if ((info.flag & 1) && info.uncompressed_size < smallestSize) {
      smallestSize = info.uncompressed_size;
      smallest = member;
    }
    if (readWhole && readWhole(member)) whole.push_back(member);
  }
  unzClose(uf);
  if (rc != UNZ_END_OF_LIST_OF_FILE || members == 0) return ArchiveState::Unreadable;
  if (!smallest.empty() && !ReadsSoundToEnd(detail::OpenZipMember(archive, smallest)))
    return ArchiveState::WrongPassword;
  if (whole.empty()) return ArchiveState::Ok;
  uf = unzOpen64(path.c_str());
  if (!uf) return ArchiveState::Unreadable;
  ArchiveState state = ArchiveState::Ok;
  const std::string key = detail::ArchiveKey(archive);
  for (const std::string& member : whole) {
    auto s = std::make_shared<ZipMemberStream>(path, key, member);
    if (!s->openIn(uf) || !ReadsSoundToEnd(s)) {
      state = ArchiveState::Unreadable;
      break;
    }
  }
  unzClose(uf);
  return state;
}

void WatchArchive(const std::string& archive, std::function<void()> failed) {
  Watch& w = TheWatch();
  std::lock_guard<std::mutex> hold(w.lock);
  w.key = failed ? detail::ArchiveKey(archive) : std::string();
  w.failed = std::move(failed);
  w.owner = std::this_thread::get_id();
  w.pending = false;
}

int SetZipStreamPassword(const std::string& archive, const std::string& password) {
  Passwords()[detail::ArchiveKey(archive)] = password;
  return 0;
}

namespace test {

bool ArchiveFailurePending() {
  Watch& w = TheWatch();
  std::lock_guard<std::mutex> hold(w.lock);
  return w.pending;
}

}  // namespace test

}  // namespace platform
