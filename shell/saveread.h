// Reading the settings folder's save files: a file read whole or told apart as missing or
// unreadable; a file that is there but cannot be used (unreadable, or damaged contents) put aside
// in its folder under a name that says why and when, its bytes kept and never parsed; and the files
// that could not be put aside, which the game then never saves over while it runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/notices.h"

// What reading a save file met.
struct SaveFileRead {
  enum State {
    read,         // bytes hold the file (its first limit + 1 bytes at most)
    none,         // nothing to read: no file, or no regular file in its place (a folder, a device)
    unreadable,   // the file is there but cannot be read: error tells why
  };
  State state = none;
  std::string bytes;
  int error = 0;
};

// Reads file, at most limit + 1 bytes, so that a caller can tell a file longer than limit. While
// file's committed set waits for a later start, its new copy is read instead (saverecord::StandIn).
SaveFileRead ReadSaveFile(const std::string& file, size_t limit);

// Puts a save file that cannot be used aside in its folder (the file a symbolic link names, in that
// file's folder; the link stays): renamed to "<file>.unreadable-<date>-<time>" (error non-zero: the
// system's reason it cannot be read) or "<file>.damaged-<date>-<time>" (error 0; damage: what is
// wrong, in English, for stderr), never over a name that is taken; its bytes and permission bits are
// kept. Says so on stderr and keeps it for the start-up notice. Where it cannot be moved, the file is
// held: no save writes it while the game runs.
void PutSaveFileAside(const std::string& file, int error, const std::string& damage = std::string());
// "<date>-<time>" of the names files are put aside under (20261219-1612, in local time).
std::string AsideStamp();
// The damage of a binary save file whose size is not its format's, in words for stderr.
std::string WrongSizeText(const std::string& file, int64_t formatBytes);
// True while file must not be saved: it could not be read, nor put aside.
bool SaveFileHeld(const std::string& file);
// The files put aside (or held) since the last ForgetSetAsideFiles, in the order they were met.
const std::vector<notices::SetAside>& SetAsideFiles();
// Forgets them (a new session of the store): no file is held any more.
void ForgetSetAsideFiles();

namespace savereadtest {
// The time the names of files put aside carry (seconds since 1970, read in local time); 0: now.
void SetClock(int64_t secondsSinceEpoch);
}  // namespace savereadtest
