// Streams behind URLs ("zip::archive//member", "incbin::name", "littleendian::url", plain paths
// relative to AppDir); the files and folders themselves are in platform/files.h.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "platform/types.h"

namespace platform {

class Stream {
 public:
  virtual ~Stream() = default;
  virtual size_t read(void* buf, size_t n) = 0;           // returns bytes read
  virtual size_t write(const void* buf, size_t n) = 0;    // returns bytes written
  virtual bool eof() = 0;
  virtual int64_t pos() = 0;
  virtual int64_t size() = 0;
  virtual bool seek(int64_t pos) = 0;
  virtual bool flush() { return true; }
  virtual void close() {}
  bool failed = false;    // a short read or failed write happened
  int error = 0;          // the system's error number of the first failure on a file, 0 unknown
};

StreamRef OpenStream(const std::string& url, bool readable = true, bool writeable = false);
StreamRef OpenFile(const std::string& url, bool readable = true, bool writeable = false);
StreamRef ReadStream(const std::string& url);
StreamRef WriteStream(const std::string& url);
// A new plain file made at path and opened for writing: never through a symbolic link and never
// over anything already at that name (a file, a hard link, a link, a pipe: null with errno
// EEXIST), with exactly the permission bits mode (07777) where mode is 0 or more. Closing it syncs
// it, as a WriteStream.
StreamRef CreateStream(const std::string& path, int mode = -1);
// The plain file at path opened for reading only where it is itself a regular file: a symbolic link
// in its place is not followed, and a pipe or device neither opens nor holds the open (null, errno
// ELOOP or EINVAL).
StreamRef ReadPlainStream(const std::string& path);
void CloseStream(const StreamRef& s);
void CloseFile(const StreamRef& s);
bool Eof(const StreamRef& s);
std::string ReadLine(const StreamRef& s);
void WriteLine(const StreamRef& s, const std::string& text);
int32_t ReadInt(const StreamRef& s);
void WriteInt(const StreamRef& s, int32_t v);
int ReadOneByte(const StreamRef& s);
void WriteOneByte(const StreamRef& s, int v);
std::string ReadFixedText(const StreamRef& s, int n);
void WriteFixedText(const StreamRef& s, const std::string& text);
std::vector<uint8_t> LoadByteArray(const StreamRef& s);
// Reads a URL into memory, its first maxBytes at most; false (and out empty) when it cannot be
// opened or read. Memory is taken as bytes arrive, never from a size the data states.
bool LoadBytes(const std::string& url, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX);
// Reads what is left of a stream and lets it go; true when the whole stream read without a failure.
// An archive member's checksum is checked only once it has been read to its end, so a reader that
// parses only part of a member asks this before it trusts what it parsed. A null stream is false.
bool ReadsSoundToEnd(const StreamRef& s);

// Says on stderr, once for each file, that the file a URL names is there but cannot be used (its
// bytes do not read, or its reader refuses them), and what stands in its place ("instead"). A URL
// that names nothing that is there says nothing: loaders fall back from a missing file silently.
// With a reason (why), the line says what failed: "... cannot be read (<why>); <instead>".
void ReportUnusableFile(const std::string& url, const std::string& instead, const std::string& why = "");
// Says on stderr, once for each file, that an archive member a URL names is not in its archive
// (which opens and lists its members), and what stands in its place. Anything else says nothing.
void ReportMissingMember(const std::string& url, const std::string& instead);

// Whether an archive can serve its members: it exists as a file, its central directory reads
// in full, and an encrypted member decrypts under the registered password. Each member readWhole
// names is also read to its end: one that fails (its checksum, its inflation) makes the archive
// Unreadable.
enum class ArchiveState { Ok, Missing, Unreadable, WrongPassword };
ArchiveState CheckArchive(const std::string& archive,
                          const std::function<bool(const std::string& member)>& readWhole = nullptr);

// The watch over the archive the game reads from once start-up has checked it: should the archive
// then fail under the game (removed, emptied, cut short, unreadable, its directory or a member's
// data past its end), `failed` runs. It runs on the thread that set the watch, as the open or load
// that met the failure returns (a failure met on a worker thread waits for the next one there),
// and is not expected to return; it runs once, and the watch then ends. A member the archive does
// not list, or whose own bytes are damaged (checksum, inflation), is no failure of the archive: its
// reader decides. An empty function ends the watch.
void WatchArchive(const std::string& archive, std::function<void()> failed);

int SetZipStreamPassword(const std::string& archive, const std::string& password);
int RegisterEmbeddedFile(const std::string& name, const void* bytes, size_t length);

}  // namespace platform
