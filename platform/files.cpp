// Files and folders: listing, creating, renaming and deleting, and the folders the game starts
// from (the one holding the application bundle or the installed data, the user's home and the
// per-user data folder).
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/files.h"
#include "platform/stream.h"
#include "platform/streamimpl.h"
#include "platform/system.h"
#include "platform/testhooks.h"

namespace platform {
namespace {

std::string& AppDirOverride() {
  static std::string dir;
  return dir;
}
std::string& UserFolderOverride() {
  static std::string dir;
  return dir;
}
// The home the tests give the user database in place of the system's (set: the first is true).
std::pair<bool, std::string>& UserDatabaseOverride() {
  static std::pair<bool, std::string> home;
  return home;
}

// The home folder the user database gives this process's user; "" when it has none.
std::string UserDatabaseHome() {
  if (UserDatabaseOverride().first) return UserDatabaseOverride().second;
  const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buf(hint > 0 ? static_cast<size_t>(hint) : 16384, '\0');
  for (;;) {
    passwd entry {};
    passwd* found = nullptr;
    const int rc = getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found);
    if (rc == ERANGE && buf.size() < (1u << 20)) {
      buf.resize(buf.size() * 2);
      continue;
    }
    return rc == 0 && found && found->pw_dir ? std::string(found->pw_dir) : std::string();
  }
}

std::string ExecutablePath() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "";
  return std::string(buf, static_cast<size_t>(n));
}

// Files whose moves the tests refuse, by resolved path, with the error each move gets.
std::map<std::string, int>& RefusedMoves() {
  static auto* moves = new std::map<std::string, int>;
  return *moves;
}

// Folders the tests have refuse changes, by resolved path (no trailing slash), with their error.
std::map<std::string, int>& RefusedFolders() {
  static auto* folders = new std::map<std::string, int>;
  return *folders;
}

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

int TypeOf(const std::string& resolved) {
  struct stat st;
  if (resolved.empty() || stat(resolved.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  return 1;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The program's own bundle: the folder <name>.app when the program is <name>.app/Contents/<program>
// or <name>.app/Contents/MacOS/<program>; "" for any other path. A ".app" folder higher up the path
// is a plain folder: a program installed below it is no bundle.
std::string OwnBundle(const std::string& exePath) {
  const size_t slash = exePath.rfind('/');
  if (slash == std::string::npos) return "";
  const std::string dir = exePath.substr(0, slash);
  static const std::string layouts[] = {"/Contents", "/Contents/MacOS"};
  for (const std::string& layout : layouts) {
    if (!EndsWith(dir, layout)) continue;
    const std::string bundle = dir.substr(0, dir.size() - layout.size());
    const size_t name = bundle.rfind('/') + 1;   // 0 for a relative path without a folder
    if (EndsWith(bundle, ".app") && bundle.size() - name > 4) return bundle;
  }
  return "";
}

}  // namespace

std::string AppDirFromExecutable(const std::string& exePath) {
  const std::string bundle = OwnBundle(exePath);
  const std::string& p = bundle.empty() ? exePath : bundle;
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

std::string InstalledDataFolderFor(const std::string& exePath, const std::string& relative) {
  if (relative.empty() || !OwnBundle(exePath).empty()) return "";
  const size_t slash = exePath.rfind('/');
  if (slash == std::string::npos) return "";
  std::string dir = std::filesystem::path(exePath.substr(0, slash + 1) + relative).lexically_normal().string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

namespace {

// The folder the rules name, before its length is checked; "" when neither serves.
std::string UserSupportCandidate(const std::string& xdgDataHome, const std::string& home) {
  std::string dir;
  if (!xdgDataHome.empty() && xdgDataHome[0] == '/') {
    dir = xdgDataHome;
  } else if (!home.empty() && home[0] == '/') {
    dir = home;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    dir += dir == "/" ? ".local/share" : "/.local/share";
  } else {
    return "";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

constexpr size_t kUserFolderLimit = 1023;

}  // namespace

std::string UserSupportFolderFor(const std::string& xdgDataHome, const std::string& home) {
  std::string dir = UserSupportCandidate(xdgDataHome, home);
  return dir.size() > kUserFolderLimit ? "" : dir;
}

bool UserSupportPathTooLong(const std::string& xdgDataHome, const std::string& home) {
  return UserSupportCandidate(xdgDataHome, home).size() > kUserFolderLimit;
}

std::string AppDir() {
  if (!AppDirOverride().empty()) return AppDirOverride();
  static const std::string real = AppDirFromExecutable(ExecutablePath());
  return real;
}

std::string InstalledDataFolder(const std::string& relative) {
  if (!AppDirOverride().empty()) return "";
  return InstalledDataFolderFor(ExecutablePath(), relative);
}

std::string HomeFolder() {
  const std::string home = EnvText("HOME");
  return home.empty() ? UserDatabaseHome() : home;
}

std::string UserSupportFolder() {
  if (!UserFolderOverride().empty()) return UserFolderOverride();
  return UserSupportFolderFor(EnvText("XDG_DATA_HOME"), HomeFolder());
}

int FileReadError(const std::string& path) {
  if (path.empty()) return ENOENT;
  const int fd = open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  close(fd);
  return 0;
}

std::string FolderNotEntered(const std::string& path) {
  const std::string full = ResolvePath(path);
  for (size_t slash = full.find('/', 1); slash != std::string::npos; slash = full.find('/', slash + 1)) {
    const std::string folder = full.substr(0, slash);
    if (access(folder.c_str(), X_OK) != 0 && errno == EACCES) return folder;
  }
  return "";
}

std::string ResolvePath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (!p.empty() && p[0] == '/') return p;
  std::string dir = AppDir();
  if (dir.empty()) return p;
  if (p.empty()) return dir;
  return dir.back() == '/' ? dir + p : dir + "/" + p;
}

intptr_t ReadDir(const std::string& path) {
  if (path.empty()) return 0;
  DIR* d = opendir(ResolvePath(path).c_str());
  return reinterpret_cast<intptr_t>(d);
}

void CloseFolderListing(intptr_t handle) {
  if (handle) closedir(reinterpret_cast<DIR*>(handle));
}

std::string NextFile(intptr_t handle) {
  if (!handle) return "";
  DIR* d = reinterpret_cast<DIR*>(handle);
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") return name;
  }
  return "";
}

bool CreateDir(const std::string& path, bool recursive) {
  std::string full = ResolvePath(path);
  if (full.empty()) return true;  // the working folder
  auto makeLevel = [](const std::string& level) {
    int t = TypeOf(level);
    if (t == 2) return true;
    if (t == 1) return false;
    if (mkdir(level.c_str(), 0755) == 0) return true;
    return errno == EEXIST && TypeOf(level) == 2;
  };
  if (recursive) {
    // Top-down: every missing parent first.
    for (size_t i = 1; i < full.size(); ++i) {
      if (full[i] != '/' || full[i - 1] == '/') continue;
      if (!makeLevel(full.substr(0, i))) return false;
    }
  }
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  return makeLevel(full);
}

bool FileExists(const std::string& path) { return FileType(path) != 0; }

int FileType(const std::string& path) {
  if (path.empty()) return 0;
  return TypeOf(ResolvePath(path));
}

bool IsSymbolicLink(const std::string& path) {
  struct stat st {};
  return !path.empty() && lstat(ResolvePath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int FolderWriteError(const std::string& folder) {
  if (folder.empty()) return ENOENT;
  const std::string resolved = ResolvePath(folder);
  const auto refused = RefusedFolders().find(WithoutSlash(resolved));
  if (refused != RefusedFolders().end()) return refused->second;
  return access(resolved.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  const auto refused = RefusedMoves().find(ResolvePath(from));
  if (refused != RefusedMoves().end()) {
    errno = refused->second;
    return false;
  }
  return std::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

bool MoveFileNoReplace(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) {
    errno = ENOENT;
    return false;
  }
  const std::string source = ResolvePath(from), target = ResolvePath(to);
  const auto refused = RefusedMoves().find(source);
  if (refused != RefusedMoves().end()) {
    errno = refused->second;
    return false;
  }
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot rename without replacing: a second name, then the first one dropped.
  if (link(source.c_str(), target.c_str()) == 0) {
    if (unlink(source.c_str()) == 0) return true;
    const int why = errno;
    unlink(target.c_str());
    errno = why;
    return false;
  }
  if (errno == EEXIST) return false;
  // Nor hard links: the name is checked, then taken (the settings folder's lock keeps other copies
  // of the game out of it meanwhile).
  struct stat st;
  if (lstat(target.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(source.c_str(), target.c_str()) == 0;
}

std::string FileBehindLinks(const std::string& path) {
  if (path.empty()) return "";
  std::string p = ResolvePath(path);
  // The system's own bound on the links one lookup follows.
  for (int hop = 0; hop <= 40; ++hop) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char buf[PATH_MAX + 1];
    const ssize_t n = readlink(p.c_str(), buf, PATH_MAX);
    if (n <= 0) return "";
    const std::string target(buf, static_cast<size_t>(n));
    p = target[0] == '/' ? target : p.substr(0, p.find_last_of('/') + 1) + target;
  }
  errno = ELOOP;
  return "";
}

int FileMode(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

bool SetFileMode(const std::string& path, int mode) {
  return !path.empty() && chmod(ResolvePath(path).c_str(), static_cast<mode_t>(mode & 07777)) == 0;
}

bool SyncFolder(const std::string& path) {
  if (path.empty()) return false;
  const std::string resolved = ResolvePath(path);
  int fd = open(resolved.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = detail::SyncToDisk(fd, "folder", resolved);
  const int why = errno;
  close(fd);
  errno = why;
  return ok;
}

FileStamp StampOf(const std::string& path) {
  FileStamp f;
  struct stat st {};
  if (path.empty() || stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return f;
  f.device = static_cast<uint64_t>(st.st_dev);
  f.inode = static_cast<uint64_t>(st.st_ino);
  f.size = static_cast<int64_t>(st.st_size);
  f.changeSec = static_cast<int64_t>(st.st_ctim.tv_sec);
  f.changeNsec = static_cast<int64_t>(st.st_ctim.tv_nsec);
  return f;
}

int ProcessId() { return static_cast<int>(getpid()); }

const std::string& RunId() {
  static std::mutex lock;
  static pid_t drawnIn = -1;
  static std::string id;
  const std::lock_guard<std::mutex> hold(lock);
  if (drawnIn == getpid()) return id;
  uint64_t r = 0;
  size_t got = 0;
  while (got < sizeof r) {
    const ssize_t n = getrandom(reinterpret_cast<char*>(&r) + got, sizeof r - got, 0);
    if (n > 0) got += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR) break;
  }
  if (got < sizeof r) {
    // No random source: the moment and the process id stand in, mixed.
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    r = (static_cast<uint64_t>(t.tv_sec) * 1000000000ull + static_cast<uint64_t>(t.tv_nsec)) ^
        (static_cast<uint64_t>(getpid()) << 40);
    r ^= r >> 33;
    r *= 0xff51afd7ed558ccdull;
    r ^= r >> 33;
  }
  id = std::to_string(1000000000000000000ull + r % 9000000000000000000ull);
  drawnIn = getpid();
  return id;
}

bool ProcessRunning(int pid) {
  if (pid <= 0) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool CanCreateFileIn(const std::string& folder, const std::string& prefix) {
  std::string dir = ResolvePath(folder);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  // mkostemp opens with O_CREAT | O_EXCL: no existing entry, a link least of all, is ever opened.
  std::string name = dir + prefix + ".XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  unlink(name.c_str());
  return true;
}

namespace {

// The lock this process holds (LockFile), and where.
int heldFd = -1;
std::string heldPath;

// The byte the leaving mark locks: one no lock of the whole file's (a flock as some network file
// systems make it) takes for the mark.
constexpr off_t kLeavingByte = 1;

struct flock LeavingMark(short type) {
  struct flock mark {};
  mark.l_type = type;
  mark.l_whence = SEEK_SET;
  mark.l_start = kLeavingByte;
  mark.l_len = 1;
  return mark;
}

}  // namespace

void MarkLockLeaving() {
  if (heldFd < 0) return;
  struct flock mark = LeavingMark(F_WRLCK);
  fcntl(heldFd, F_SETLK, &mark);
}

bool LockHolderLeaving(const std::string& file) {
  const std::string full = ResolvePath(file);
  const int fd = full.empty() ? -1 : open(full.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock mark = LeavingMark(F_WRLCK);
  const bool asked = fcntl(fd, F_GETLK, &mark) == 0;
  close(fd);   // this process holds no record lock on the file that the close could let go
  return asked && mark.l_type != F_UNLCK && mark.l_start == kLeavingByte && mark.l_len == 1;
}

FileLock LockFile(const std::string& file) {
  // One lock a process: locking the same file again keeps it, another file lets the first go.
  const std::string full = ResolvePath(file);
  if (full.empty()) return FileLock::Unavailable;
  if (heldFd >= 0 && full == heldPath) return FileLock::Held;
  // A link there would have the lock made or taken on a file elsewhere.
  const int fd = open(full.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return FileLock::Unavailable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    close(fd);
    errno = err;
    return err == EWOULDBLOCK ? FileLock::Busy : FileLock::Unavailable;
  }
  if (heldFd >= 0) close(heldFd);
  heldFd = fd;
  heldPath = full;
  return FileLock::Held;
}

bool DeleteFile(const std::string& path) {
  if (path.empty()) return false;
  return unlink(ResolvePath(path).c_str()) == 0;
}

namespace test {

void RefuseChangesIn(const std::string& folder, int error) {
  if (error == 0)
    RefusedFolders().erase(WithoutSlash(ResolvePath(folder)));
  else
    RefusedFolders()[WithoutSlash(ResolvePath(folder))] = error;
}

void RefuseMoving(const std::string& path, int error) {
  if (error == 0)
    RefusedMoves().erase(ResolvePath(path));
  else
    RefusedMoves()[ResolvePath(path)] = error;
}

void SetAppDir(const std::string& dir) {
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  AppDirOverride() = d;
}
void SetUserSupportFolder(const std::string& dir) { UserFolderOverride() = dir; }
void SetUserDatabaseHome(const std::string& home) { UserDatabaseOverride() = {true, home}; }
void UseTheUserDatabase() { UserDatabaseOverride() = {false, ""}; }

}  // namespace test
}  // namespace platform
