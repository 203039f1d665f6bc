// The benchmarks' standard output carries their report alone (`--benchmark_format=json` reads as
// JSON): the game's own standard-output line, which the paths that start the game print, goes to
// stderr. The report keeps the descriptor the program was started with; the C stream `stdout`, which
// the game writes through, is pointed at stderr before any benchmark runs.
#include <ext/stdio_filebuf.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace {

struct StdoutApart {
  StdoutApart() {
    std::cout.flush();
    const int report = dup(STDOUT_FILENO);
    if (report < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return;
    // Never destroyed: the stream is flushed once more as the program ends, after every static.
    static auto* const buffer = new __gnu_cxx::stdio_filebuf<char>(report, std::ios::out);
    std::cout.rdbuf(buffer);
    // The library colours its console report when `stdout` is a terminal of a kind that takes
    // colours; `stdout` is stderr now, so a report sent to a file names no terminal kind.
    if (!isatty(report)) unsetenv("TERM");
  }
};

const StdoutApart apart;

}  // namespace
