#include "shell/fatalstop.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/system.h"
#include "platform/stream.h"
#include "shell/globals.h"
#include "shell/msgid.h"
#include "shell/notices.h"
#include "shell/pacing.h"
#include "shell/translation.h"
#include "shell/player.h"

namespace {
// True from the moment start-up has read settings, records and profiles until shut-down saved them.
bool filesRead = false;
}  // namespace

void MarkSaveFilesRead(bool read) { filesRead = read; }
bool SaveFilesRead() { return filesRead; }

void SaveBeforeEnd() {
  SaveProgress(SaveMoment::last);
  filesRead = false;
}

void FatalStop(const std::string& text) {
  SaveBeforeEnd();
  platform::EndAfterError(text);
}

namespace {

// True while the watch over the game's own archive is on: start-up has checked the archive, and the
// game reads from it.
bool watching = false;

// What is where the data archive belongs.
notices::DataFileFound FindDataFile() {
  notices::DataFileFound found;
  found.file = platform::ResolvePath(program.archivePath);
  const int error = platform::FileReadError(program.archivePath);
  using Kind = notices::DataFileFound::Kind;
  if (error != 0 && error != ENOENT && error != ENOTDIR) {
    found.kind = Kind::Unreadable;
    found.error = error;
    found.folderNotEntered = platform::FolderNotEntered(program.archivePath);
  } else {
    const int type = error != 0 ? 0 : platform::FileType(program.archivePath);
    found.kind = type == 0 ? Kind::Missing : type == 2 ? Kind::Folder : Kind::Damaged;
  }
  return found;
}

// The stop's English line, for stderr (and the box while no message table is loaded).
std::string EnglishLine(const notices::DataFileFound& found) {
  using Kind = notices::DataFileFound::Kind;
  switch (found.kind) {
    case Kind::Missing: return "The game data file is missing. It belongs at " + found.file + ".";
    case Kind::Folder: return "In the place of the game data file there is a folder: " + found.file + ".";
    case Kind::Unreadable:
      return "The game data file " + found.file + " cannot be read (" + platform::SystemErrorText(found.error) +
             (found.folderNotEntered.empty() ? std::string(")")
                                             : "): this user may not enter the folder " + found.folderNotEntered) +
             ".";
    case Kind::Damaged: break;
  }
  return "The game data file " + found.file +
         " cannot be read: it is damaged or does not belong to this version of the game.";
}

}  // namespace

void DamagedArchiveStop() {
  SaveBeforeEnd();
  const notices::DataFileFound found = FindDataFile();
  const std::string text = EnglishLine(found);
  WriteLog(text);
  const std::string line = text + (found.kind == notices::DataFileFound::Kind::Unreadable
                                       ? " Please reinstall the game, or ask the system's administrator to make it readable."
                                       : " Please reinstall the game.");
  // Met in the black of a fade (the next screen's loads), the box opens over the screen it left.
  ShowScreenLeftByFade();
  // Once the messages are loaded the box speaks the player's language; stderr stays English.
  if (sMsg[msg::DataFileDamaged].empty()) platform::FatalNotice(line);
  platform::FatalNotice(notices::DataFileStop(notices::Loaded(), found), line);
}

void NeededMemberUnusable() {
  if (watching) DamagedArchiveStop();
}

void WatchDataArchive() {
  watching = true;
  platform::WatchArchive(program.archivePath, [] { DamagedArchiveStop(); });
}

void StopWatchingDataArchive() {
  watching = false;
  platform::WatchArchive(program.archivePath, nullptr);
}
