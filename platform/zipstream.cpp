// "zip::archive//member" streams over minizip, and the per-archive password registry.
// Each member open opens the archive file and closes it with the stream. A member that cannot
// be inflated (damaged, or decrypted under the wrong password) never throws: the read returns
// what it has, the stream is marked failed and stands at its end.
#include <minizip/unzip.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/stream.h"
#include "platform/streamimpl.h"

namespace platform {
namespace {

std::map<std::string, std::string>& Passwords() {
  static std::map<std::string, std::string> passwords;
  return passwords;
}

// Letters A-Z and a-z match either way; every other byte, "/" and "\" included, exactly.
bool SameMemberName(const char* a, const std::string& b) {
  size_t n = std::strlen(a);
  if (n != b.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

class ZipMemberStream final : public Stream {
 public:
  ZipMemberStream(std::string path, std::string key, std::string member)
      : path_(std::move(path)), key_(std::move(key)), member_(std::move(member)) {}
  ~ZipMemberStream() override { close(); }

  // Opens the archive, finds the member and starts reading it from its first byte.
  bool open() {
    closeArchive();
    uf_ = unzOpen64(path_.c_str());
    if (!uf_) return false;
    if (!located_) {
      if (!locate()) return closeArchive(), false;
      located_ = true;
    } else if (unzGoToFilePos64(uf_, &where_) != UNZ_OK) {
      return closeArchive(), false;
    }
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(uf_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return closeArchive(), false;
    size_ = static_cast<int64_t>(info.uncompressed_size);
    std::string password;
    auto it = Passwords().find(key_);
    if (it != Passwords().end()) password = it->second;
    // Only members whose header flags encryption are decrypted.
    int rc = (info.flag & 1) && !password.empty()
                 ? unzOpenCurrentFilePassword(uf_, password.c_str())
                 : unzOpenCurrentFile(uf_);
    if (rc != UNZ_OK) return closeArchive(), false;
    memberOpen_ = true;
    pos_ = 0;
    bufPos_ = bufLen_ = 0;
    return true;
  }

  size_t read(void* buf, size_t n) override {
    auto* out = static_cast<uint8_t*>(buf);
    size_t done = 0;
    while (done < n && pos_ < size_) {
      if (bufPos_ == bufLen_ && !refill()) break;
      size_t take = bufLen_ - bufPos_;
      if (take > n - done) take = n - done;
      std::memcpy(out + done, buf_.data() + bufPos_, take);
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
  bool locate() {
    char name[65536];
    for (int rc = unzGoToFirstFile(uf_); rc == UNZ_OK; rc = unzGoToNextFile(uf_)) {
      unz_file_info64 info;
      if (unzGetCurrentFileInfo64(uf_, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
      if (SameMemberName(name, member_)) return unzGetFilePos64(uf_, &where_) == UNZ_OK;
    }
    return false;
  }

  bool refill() {
    if (buf_.empty()) buf_.resize(16384);
    int64_t left = size_ - pos_;
    unsigned want = left < static_cast<int64_t>(buf_.size()) ? static_cast<unsigned>(left)
                                                              : static_cast<unsigned>(buf_.size());
    int got = memberOpen_ ? unzReadCurrentFile(uf_, buf_.data(), want) : -1;
    if (got <= 0) {  // inflate error, or the data ends before its stated length
      fail();
      return false;
    }
    bufPos_ = 0;
    bufLen_ = static_cast<size_t>(got);
    return true;
  }

  // The whole member has been read: a checksum mismatch (wrong password) marks the stream failed.
  void finishMember() {
    if (unzCloseCurrentFile(uf_) != UNZ_OK) failed = true;
    memberOpen_ = false;
  }

  void fail() {
    failed = true;
    pos_ = size_;
    bufPos_ = bufLen_ = 0;
    closeArchive();
  }

  void closeArchive() {
    if (!uf_) return;
    if (memberOpen_) unzCloseCurrentFile(uf_);
    memberOpen_ = false;
    unzClose(uf_);
    uf_ = nullptr;
  }

  std::string path_, key_, member_;
  unzFile uf_ = nullptr;
  bool located_ = false;
  bool memberOpen_ = false;
  unz64_file_pos where_{};
  int64_t size_ = 0;
  int64_t pos_ = 0;
  std::vector<uint8_t> buf_;
  size_t bufPos_ = 0, bufLen_ = 0;
};

}  // namespace

namespace detail {

std::string ArchiveKey(const std::string& archive) {
  return std::filesystem::path(ResolvePath(archive)).lexically_normal().string();
}

StreamRef OpenZipMember(const std::string& archive, const std::string& member) {
  std::string path = ResolvePath(archive);
  if (archive.empty() || FileType(path) != 1) return nullptr;
  auto s = std::make_shared<ZipMemberStream>(path, ArchiveKey(archive), member);
  if (!s->open()) return nullptr;
  return s;
}

}  // namespace detail

int SetZipStreamPassword(const std::string& archive, const std::string& password) {
  Passwords()[detail::ArchiveKey(archive)] = password;
  return 0;
}

int SetZipStreamPasssword(const std::string& archive, const std::string& password) {
  return SetZipStreamPassword(archive, password);
}

}  // namespace platform
