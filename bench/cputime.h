// Processor time for the benchmarks that time a span of their own (UseManualTime): the process's
// time, every thread of it (the readers and decoders of the prefetch included), beside the wall time.
#pragma once
#include <ctime>

namespace benchcpu {

// Processor time used by the whole process so far, in seconds.
inline double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

}  // namespace benchcpu
