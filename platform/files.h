// Files and folders: listing, creating, renaming and deleting, their kinds, stamps and locks, and the
// folders the game starts from (the one holding the application bundle or the installed data, the
// user's home and the per-user data folder).
#pragma once
#include <cstdint>
#include <string>

namespace platform {

intptr_t ReadDir(const std::string& path);
void CloseFolderListing(intptr_t handle);
std::string NextFile(intptr_t handle);          // "" at the end
bool CreateDir(const std::string& path, bool recursive = false);
bool FileExists(const std::string& path);       // 0 none, file or folder
int FileType(const std::string& path);          // 0 none, 1 file, 2 folder
bool IsSymbolicLink(const std::string& path);   // the entry itself is a link (not followed)
std::string AppDir();
// Where an installed program keeps its data: for a program outside its own bundle
// (<prefix>/bin/<name>), its executable's real folder joined with `relative` ("../share/<name>"); ""
// for a program in its bundle, and while tests hand the application folder down.
std::string InstalledDataFolder(const std::string& relative);
std::string UserSupportFolder();
// The user's home folder: $HOME, else (unset or empty, as under "env -i" or in some services) the
// one the user database names; "" when neither gives one.
std::string HomeFolder();
// Why a file cannot be opened for reading: 0 when it can, else the system's error number.
int FileReadError(const std::string& path);
// The first folder on a path that this process may not enter (EACCES), as resolved; "" for none.
std::string FolderNotEntered(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Why this process may not make, rename or remove entries in a folder: 0 when it may, else the
// system's error number (EACCES, EROFS, ENOENT, ...).
int FolderWriteError(const std::string& folder);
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
// This process's id, and whether a process of that id is running.
int ProcessId();
bool ProcessRunning(int pid);
// The digits that name this run's temporary files: drawn at random once in each process (a forked
// child draws its own), 19 of them, so that no other run holds them whatever its process id (a
// program started as process 1 of a pid namespace has the same id on every run) and no process id
// is ever written so.
const std::string& RunId();
// Whether a file can be created in the folder: a new file of a fresh name beginning with prefix is
// made (never through a link, never over an existing entry) and removed again. False with errno
// telling why.
bool CanCreateFileIn(const std::string& folder, const std::string& prefix);
// An advisory lock (flock) on a file, made empty when missing and never written, held until the
// process ends (a crash included) or it locks another file. A symbolic link in the file's place is
// not followed (Unavailable). Busy: another process holds it; Unavailable: the file cannot be
// opened or locked for another reason (errno tells which).
enum class FileLock { Held, Busy, Unavailable };
FileLock LockFile(const std::string& file);
// The process that holds its lock marks it as on its way out (its quit has begun): a record lock of
// one byte past the file's end on the same file, which the flock does not see and the file's bytes
// do not hold; it goes with the process. Nothing where this process holds no lock.
void MarkLockLeaving();
// Whether the process that holds the file's lock has marked it as on its way out.
bool LockHolderLeaving(const std::string& file);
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
