// The stop after a fatal error: settings, records and profiles are saved first, but only once start-up
// has read them (a failure during start-up must not overwrite good files with defaults), at most once.
#pragma once
#include <string>

// Start-up marks the save files read (true) once it has loaded them; shut-down clears the mark.
void MarkSaveFilesRead(bool read);
bool SaveFilesRead();

// The last save before the process ends (the shut-down, a fatal stop, a lost display): settings,
// records and profiles, when they have been read (SaveProgress(SaveMoment::last)); at most once.
void SaveBeforeEnd();
// SaveBeforeEnd, then the process ends with status 255. The caller has said on stderr, in English,
// what failed; the text is the stop's own name for it, which stderr does not get.
[[noreturn]] void FatalStop(const std::string& text);

// The stop for a data archive that does not serve: SaveBeforeEnd, then one notice saying what is
// found where the archive belongs (nothing, a folder, a file this user may not read, or a file that
// is damaged or not the game's own) and its place (stderr in English, and a box where one can show,
// in the player's language once the messages are loaded); the process ends with status 255.
// Start-up stops here before anything is saved; an archive or member found failing later, in play,
// stops here with the progress saved.
[[noreturn]] void DamagedArchiveStop();

// A member the game's own archive always holds that does not open or holds nothing the game can use
// (the layout list, a layout it names): while the archive is watched (from start-up's check on),
// the archive is damaged or not this version's, and this is the damaged-archive stop; otherwise
// (data that is no checked archive) it returns, and the caller goes on as with any data.
void NeededMemberUnusable();

// From start-up's check of the data archive until shut-down, any read that finds the archive
// itself failing (removed, emptied, cut short, unreadable) is the damaged-archive stop.
void WatchDataArchive();
void StopWatchingDataArchive();
