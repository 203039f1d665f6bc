// Reading the save files, and putting aside the ones that cannot be used so that no save replaces
// what they hold.
#include "shell/saveread.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <set>

#include "platform/files.h"
#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/numbers.h"
#include "shell/saverecord.h"
#include "shell/saveset.h"

using namespace platform;

namespace {

struct SetAsideState {
  std::vector<notices::SetAside> files;
  std::set<std::string> held;
  int64_t clock = 0;
};

SetAsideState& State() {
  static SetAsideState state;
  return state;
}

// Errors that mean nothing is there to read: no file, or something that is no regular file in its
// place (a folder, a device, a link that goes round), which counts as no file.
bool NothingThere(int error) {
  return error == ENOENT || error == ENOTDIR || error == EISDIR || error == EINVAL || error == ELOOP;
}

// "<date>-<time>" of the names files are put aside under: 20261219-1612, in local time.
std::string Stamp() {
  const std::time_t now = State().clock != 0 ? static_cast<std::time_t>(State().clock) : std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return IntText(t.tm_year + 1900) + TwoDigits(t.tm_mon + 1) + TwoDigits(t.tm_mday) + "-" + TwoDigits(t.tm_hour) +
         TwoDigits(t.tm_min);
}

// A link whose file lies in a folder that is not there (a drive not mounted, a sync folder not up
// yet): the player's file is elsewhere, not absent, so it is not one to start afresh.
bool LinkIntoAFolderNotThere(const std::string& file) {
  const std::string target = FileBehindLinks(file);
  if (target.empty() || target == file) return false;
  const std::string folder = saverecord::FolderOf(target);
  return FileType(folder.empty() ? "." : folder) != 2;
}

}  // namespace

SaveFileRead ReadSaveFile(const std::string& file, size_t limit) {
  SaveFileRead out;
  // A file whose committed set waits is read from its new copy while the copy holds the set's bytes.
  std::string copy, mark;
  if (saverecord::StandInOf(file, copy, mark)) {
    if (saverecord::ReadPlain(copy, limit, out.bytes) == 0 && saverecord::MarkOf(out.bytes) == mark) {
      out.state = SaveFileRead::read;
      return out;
    }
    out.bytes.clear();
    saverecord::DropStandIn(file);
  }
  errno = 0;
  const StreamRef s = ReadStream(file);
  if (!s) {
    const int error = errno;
    if (!NothingThere(error) || (error == ENOENT && LinkIntoAFolderNotThere(file))) {
      out.state = SaveFileRead::unreadable;
      out.error = error != 0 ? error : EIO;
    }
    return out;
  }
  char chunk[16384];
  const size_t want = limit + 1;
  while (out.bytes.size() < want) {
    const size_t n = s->read(chunk, std::min(sizeof chunk, want - out.bytes.size()));
    if (n == 0) break;
    out.bytes.append(chunk, n);
  }
  const bool failed = s->failed;
  const int error = s->error;
  s->close();
  if (failed) {
    out.bytes.clear();
    out.state = SaveFileRead::unreadable;
    out.error = error != 0 ? error : EIO;
    return out;
  }
  out.state = SaveFileRead::read;
  return out;
}

void PutSaveFileAside(const std::string& file, int error, const std::string& damage) {
  // The bytes lie in the file a link names: that file is moved, in its own folder, and the link stays,
  // so the new file is saved where the old one was.
  std::string target = FileBehindLinks(file);
  if (target.empty()) target = file;
  const std::string base = target + (error != 0 ? ".unreadable-" : ".damaged-") + Stamp();
  notices::SetAside entry;
  entry.file = file;
  entry.error = error;
  // A link into a folder that is not there: neither the file nor its folder can be reached, and the
  // system's "no such file" says nothing of why.
  if (error == ENOENT && LinkIntoAFolderNotThere(file)) {
    entry.linkedAway = target;
    State().held.insert(file);
    ErrorLine(file + " links to " + target + ", whose folder is not there, so it can neither be read nor be put "
              "aside; the game goes on with its defaults and does not save it while it runs");
    State().files.push_back(entry);
    return;
  }
  std::string copy;
  int moveError = 0;
  for (int n = 1; n <= 99; ++n) {
    const std::string name = n == 1 ? base : base + "-" + IntText(n);
    errno = 0;
    if (MoveFileNoReplace(target, name)) {
      copy = name;
      break;
    }
    moveError = errno != 0 ? errno : EIO;
    if (moveError != EEXIST) break;
  }
  const std::string why = error != 0 ? "cannot be read (" + SystemErrorText(error) + ")" : "is damaged (" + damage + ")";
  if (!copy.empty()) {
    entry.copy = saverecord::FolderOf(copy) == saverecord::FolderOf(file) ? copy.substr(saverecord::FolderOf(copy).size()) : copy;
    ErrorLine(file + " " + why + "; it is kept as " + copy +
              ", and the game goes on with its defaults and saves a new one");
  } else {
    entry.moveError = moveError;
    State().held.insert(file);
    ErrorLine(file + " " + why + " and cannot be put aside (" + SystemErrorText(moveError) +
              "); the game goes on with its defaults and does not save it while it runs");
  }
  State().files.push_back(entry);
}

std::string AsideStamp() { return Stamp(); }

std::string WrongSizeText(const std::string& file, int64_t formatBytes) {
  return IntText(StampOf(file).size) + " bytes, not the " + IntText(formatBytes) + " of its format";
}

bool SaveFileHeld(const std::string& file) { return State().held.count(file) != 0; }

const std::vector<notices::SetAside>& SetAsideFiles() { return State().files; }

void ForgetSetAsideFiles() {
  State().files.clear();
  State().held.clear();
}

void savereadtest::SetClock(int64_t secondsSinceEpoch) { State().clock = secondsSinceEpoch; }
