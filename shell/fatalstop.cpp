#include "shell/fatalstop.h"

#include "platform/system.h"
#include "platform/stream.h"
#include "shell/globals.h"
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
  platform::RuntimeError(text);
}

void DamagedArchiveStop() {
  SaveBeforeEnd();
  const std::string text = "The game data file " + platform::ResolvePath(program.archivePath) +
                           " cannot be read: it is damaged or does not belong to this version of the game.";
  WriteLog(text);
  platform::FatalNotice(text + " Please reinstall the game.");
}
