#include "shell/fatalstop.h"

#include "platform/system.h"
#include "platform/stream.h"
#include "shell/globals.h"
#include "shell/msgid.h"
#include "shell/notices.h"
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

void DamagedArchiveStop() {
  SaveBeforeEnd();
  const std::string file = platform::ResolvePath(program.archivePath);
  const std::string text =
      "The game data file " + file + " cannot be read: it is damaged or does not belong to this version of the game.";
  WriteLog(text);
  const std::string line = text + " Please reinstall the game.";
  // Once the messages are loaded the box speaks the player's language; stderr stays English.
  if (sMsg[msg::DataFileDamaged].empty()) platform::FatalNotice(line);
  platform::FatalNotice(notices::DataFileDamaged(notices::Loaded(), file), line);
}

void WatchDataArchive() {
  platform::WatchArchive(program.archivePath, [] { DamagedArchiveStop(); });
}

void StopWatchingDataArchive() { platform::WatchArchive(program.archivePath, nullptr); }
