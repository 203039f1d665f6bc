// Streams behind URLs ("zip::archive//member", "incbin::name", "littleendian::url", plain paths
// relative to AppDir) and files and folders.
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

// Files and folders.
intptr_t ReadDir(const std::string& path);
void CloseFolderListing(intptr_t handle);
std::string NextFile(intptr_t handle);          // "" at the end
bool CreateDir(const std::string& path, bool recursive = false);
bool FileExists(const std::string& path);       // 0 none, file or folder
int FileType(const std::string& path);          // 0 none, 1 file, 2 folder
std::string AppDir();
// Where an installed program keeps its data: for a program outside its own bundle
// (<prefix>/bin/<name>), its executable's real folder joined with `relative` ("../share/<name>"); ""
// for a program in its bundle, and while tests hand the application folder down.
std::string InstalledDataFolder(const std::string& relative);
std::string UserSupportFolder();
// The user's home folder: $HOME, else (unset or empty, as under "env -i" or in some services) the
// one the user database names; "" when neither gives one.
std::string HomeFolder();
// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file opened
// later takes one and receives the program's output (a launcher may start it with them closed).
void OpenClosedStandardStreams();
// Why a file cannot be opened for reading: 0 when it can, else the system's error number.
int FileReadError(const std::string& path);
// The first folder on a path that this process may not enter (EACCES), as resolved; "" for none.
std::string FolderNotEntered(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Gives a file a new name in the same file system, never over a name that is taken: false with
// errno EEXIST when to exists (errno tells any other reason). The file itself (its bytes, its
// permission bits) is untouched.
bool MoveFileNoReplace(const std::string& from, const std::string& to);
// The path a file is reached by once its symbolic links are followed (a relative link read from the
// link's own folder): the path itself when it is no link, resolved as ResolvePath does. "" when the
// links go round or run deeper than the system follows (errno tells why).
std::string FileBehindLinks(const std::string& path);
// The permission bits (07777) of the regular file a path names, links followed; -1 when it names
// no regular file.
int FileMode(const std::string& path);
// Gives a file these permission bits; false when it cannot (errno tells why).
bool SetFileMode(const std::string& path, int mode);
bool DeleteFile(const std::string& path);
// Makes a folder's entries (a rename into it) durable; false when it cannot.
bool SyncFolder(const std::string& path);
// What tells one state of a regular file from another without reading it: its device, inode, size
// and change time. Equal stamps: the file has not been replaced or written in between. A missing
// file, or one that is no regular file, has the empty stamp (size -1).
struct FileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = -1;
  int64_t changeSec = 0, changeNsec = 0;
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && changeSec == o.changeSec &&
           changeNsec == o.changeNsec;
  }
};
FileStamp StampOf(const std::string& path);
// This process's id, and whether a process of that id is running (for naming temporary files).
int ProcessId();
bool ProcessRunning(int pid);
// An advisory lock (flock) on a file, made empty when missing and never written, held until the
// process ends (a crash included) or it locks another file. Busy: another process holds it;
// Unavailable: the file cannot be opened or locked for another reason (errno tells which).
enum class FileLock { Held, Busy, Unavailable };
FileLock LockFile(const std::string& file);
// Resolves a plain path against the working folder (AppDir); "\" becomes "/".
std::string ResolvePath(const std::string& path);
// The rules behind AppDir and UserSupportFolder, as pure functions of their inputs.
// The folder that holds the program's own bundle (the program being <name>.app/Contents/<program>
// or <name>.app/Contents/MacOS/<program>), else the executable's own folder.
std::string AppDirFromExecutable(const std::string& exePath);
// The executable's folder joined with `relative`, normalised; "" for a program in its own bundle.
std::string InstalledDataFolderFor(const std::string& exePath, const std::string& relative);
// $XDG_DATA_HOME when absolute, else $HOME/.local/share; "" when neither serves or > 1023 bytes.
std::string UserSupportFolderFor(const std::string& xdgDataHome, const std::string& home);
// Whether UserSupportFolderFor gives "" only because the folder it names is over 1023 bytes.
bool UserSupportPathTooLong(const std::string& xdgDataHome, const std::string& home);

}  // namespace platform
