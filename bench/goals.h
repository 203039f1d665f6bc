// The goal checks of the benchmarks that have them: a goal passed (or a run that could not measure
// what its goal needs) is noted while the benchmarks run and said when they are over, and the
// program ends with status 1, so a test command that runs them goes red. BENCH_SHORT=1 asks for
// the short run the test command takes: only what the goal checks need, once.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace benchgoals {

inline std::vector<std::string>& Missed() {
  static std::vector<std::string> missed;
  return missed;
}

// Notes a goal passed, or a measurement its check could not make.
inline void Miss(const std::string& why) { Missed().push_back(why); }

// BENCH_SHORT set (and not 0): the short run.
inline bool ShortRun() {
  const char* e = std::getenv("BENCH_SHORT");
  return e && *e && std::string(e) != "0";
}

// The benchmarks' main: runs them as the library's own main does, then fails when a goal was missed.
inline int Main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string& missed : Missed()) std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
  return Missed().empty() ? 0 : 1;
}

}  // namespace benchgoals
