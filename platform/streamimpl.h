// Internal to the stream layer: the pieces that stream.cpp, zipstream.cpp and files.cpp share.
#pragma once
#include <string>
#include "platform/stream.h"

namespace platform::detail {

// "archive//member" of a "zip::" URL; null when the member cannot be opened.
StreamRef OpenZipMember(const std::string& archive, const std::string& member);
// Whether the archive lists the member (which may still not read).
bool ZipMemberListed(const std::string& archive, const std::string& member);
// An open plain file; null when it cannot be opened.
StreamRef OpenPlainFile(const std::string& path, bool readable, bool writeable);
// A descriptor opened on path (non-blocking) as a stream, when it names a regular file; null (the
// descriptor closed) otherwise.
StreamRef PlainFileFrom(int fd, const std::string& path, bool readable, bool writeable);
// The archive path as a registry key (resolved and normalised, so two spellings match).
std::string ArchiveKey(const std::string& archive);
// The password registered for the archive ("" when none).
std::string ArchivePassword(const std::string& archive);
// Syncs an open file or folder to disk (fsync); true when the system took it. kind ("file",
// "folder") and path are what the tests' sync hook is told of a sync that was taken.
bool SyncToDisk(int fd, const char* kind, const std::string& path);

// A failure of the archive itself (by its key) met by a read: kept for the watch, when it watches
// that archive (WatchArchive).
void NoteArchiveFailure(const std::string& key);
// Hands a failure kept for the watch to its handler, when the calling thread set the watch and is
// in no load (LoadScope): the loads catch what their readers throw, so the handler runs once the
// outermost load has returned.
void ArchiveCheckpoint();
// Marks a load in progress on this thread for as long as it lives.
struct LoadScope {
  LoadScope();
  ~LoadScope();
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;
};

}  // namespace platform::detail
