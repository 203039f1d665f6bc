// The holder of a file's lock, read from the system's list of locks (/proc/locks): a second copy
// of the game finds the running copy's process by the settings folder's lock.
#include "platform/lockholder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstring>

namespace platform::detail {

long LockHolder(const std::string& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return 0;
  FILE* f = std::fopen("/proc/locks", "r");
  if (!f) return 0;
  long holder = 0;
  char line[256];
  // "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF"; a waiter's line has "->" after the number.
  while (!holder && std::fgets(line, sizeof line, f)) {
    char kind[16] = {}, arrow[4] = {};
    long pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    if (std::sscanf(line, "%*d: %3s", arrow) == 1 && std::strcmp(arrow, "->") == 0) continue;
    if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%lu", kind, &pid, &major, &minor, &inode) != 5) continue;
    if (std::strcmp(kind, "FLOCK") == 0 && inode == st.st_ino && major == ::major(st.st_dev) &&
        minor == ::minor(st.st_dev))
      holder = pid;
  }
  std::fclose(f);
  return holder;
}

}  // namespace platform::detail
