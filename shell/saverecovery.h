// The start-up's recovery of what a stopped save left in the settings folder: the committed sets
// finished, the copies of sets that never committed removed (the records and copies as
// shell/saverecord writes and reads them).
#pragma once
#include <string>
#include <vector>

#include "shell/notices.h"

// Finishes what the saves of games that have ended left in the settings folder, before any save
// file is read, and returns the files of committed sets that could not be finished yet (each also
// told on stderr).
//
// locked: start-up holds the folder's lock (game.lock), so every record and copy there is an ended
// game's, whatever process holds its writer's id now. The committed sets' replacements are made,
// in the order the sets committed (each record names its files relative to the folder, so any path
// to the folder reads it the same). A copy is used only when it is a regular file in its own right
// holding the bytes its record names (one of another size is not read). A file a later set has
// saved since (a later record names it, or it holds other bytes than both the ones it held when the
// set committed and the set's own) is not replaced: its copy goes. A record is removed once each
// file it names holds its new bytes or a later save's; until then it and its copies stay, and a
// later start finishes it; so does the last record to name a file of a set kept before it, which
// tells that the file was saved since. A set that can never be whole (a copy gone or not the
// game's) has every file whose progress is lost told, and ends at that start, none of its files
// replaced. A record whose entries are not as the game writes them is set aside, and changes
// nothing. The files of the sets kept are the waiting files of the
// run's saves (saverecord::KeepSets; not locked: those of every record found). Then the
// copies of sets that never committed ("<file>.<digits>.tmp", beside the file a link names too),
// records never put in place and what a kill left of the renderer's note and the write probe are
// removed. A stop in between is finished by the next call.
//
// Not locked: another copy of the game may be running on the folder, in the middle of a save, even
// one whose process this one cannot see. Nothing is renamed or removed, each record found is named
// on stderr, and the saves of this process from then on remove only their own copies; a start that
// holds the lock finishes the records later, never over what was saved after them.
std::vector<notices::Waiting> RecoverSaves(const std::string& folder, bool locked);
