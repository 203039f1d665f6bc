// The process's memory as the kernel counts it, for the benchmarks and tests that read it: the resident
// size, and its peak since start-up or since the peak was last set back.
#pragma once
#include <cstdio>
#include <fstream>
#include <string>

namespace benchmem {

// Resident and peak resident memory of the process (VmRSS, VmHWM), in KiB.
inline void ReadMemory(long& rss, long& peak) {
  std::ifstream status("/proc/self/status");
  std::string key;
  rss = peak = 0;
  while (status >> key) {
    if (key == "VmRSS:") status >> rss;
    else if (key == "VmHWM:") status >> peak;
  }
}

// Sets the peak figure back to the resident size (clear_refs 5), so that the next read tells the
// peak of what came since; false where the kernel cannot, and the peak then stays the process's.
inline bool ResetPeak() {
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  bool reset = f && std::fputs("5", f) >= 0;
  if (f) reset = std::fclose(f) == 0 && reset;
  return reset;
}

}  // namespace benchmem
