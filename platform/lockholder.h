// Internal to platform/: who holds a file's lock, as the system lists it.
#pragma once
#include <string>

namespace platform::detail {

// The process that holds the lock (flock) on this file, as /proc/locks lists it; 0 when not told.
long LockHolder(const std::string& file);

}  // namespace platform::detail
