// A save, or a start's recovery, in a child process killed with SIGKILL as it reaches one of its
// steps (savetest::SetStepHook): what a player's game killed at that instant leaves on disk.
#pragma once
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/saverecord.h"

namespace testsupport {

struct SaverStep {
  std::string step, what;
};

// Runs work in a child process killed as it reaches its step number killAt (never, when past its
// last); steps gets the steps it began, in order, and childPid (when given) the child's process id.
// A "read" changes nothing on the disk: it is in steps, but counts as no step, since a kill there
// leaves what a kill at the step before it does. Returns whether it was killed. No save of this process may be in flight (WaitForSaves) while it
// forks.
inline bool RunInAChildKilledAt(int killAt, const std::function<void()>& work, std::vector<SaverStep>& steps,
                                int* childPid = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    int n = 0;
    savetest::SetStepHook([&](const std::string& s, const std::string& w) {
      const std::string line = s + '\t' + w + '\n';
      if (write(fds[1], line.data(), line.size()) < 0) _exit(3);
      if (s != "read" && n++ == killAt) raise(SIGKILL);
    });
    work();
    _exit(0);
  }
  close(fds[1]);
  if (childPid) *childPid = child;
  std::string out;
  char buf[256];
  for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  steps.clear();
  for (size_t from = 0, nl; (nl = out.find('\n', from)) != std::string::npos; from = nl + 1) {
    const std::string line = out.substr(from, nl - from);
    const size_t tab = line.find('\t');
    steps.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The digits a killed save's copies and record carry (its run's), read from the name of the first
// copy or record it began; "" when it began none.
inline std::string WriterOf(const std::vector<SaverStep>& steps) {
  for (const SaverStep& s : steps) {
    if (s.step != "copy" && s.step != "record") continue;
    const size_t end = s.what.rfind(".tmp"), dot = end == std::string::npos ? end : s.what.rfind('.', end - 1);
    if (dot != std::string::npos) return s.what.substr(dot + 1, end - dot - 1);
  }
  return "";
}

// The number of the step a save takes at the nth time it begins this step (from 1); -1 when it
// never does. Found by a save run whole in a child.
inline int StepNumber(const std::function<void()>& work, const std::string& step, int nth) {
  std::vector<SaverStep> steps;
  RunInAChildKilledAt(-1, work, steps);
  int number = 0;
  for (const SaverStep& s : steps) {
    if (s.step == "read") continue;
    if (s.step == step && --nth == 0) return number;
    ++number;
  }
  return -1;
}

// A process that runs, asleep, until this object goes: a process id that a live process holds, as
// a killed game's id is held again once the ids wrap.
class LiveProcess {
 public:
  LiveProcess() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[1]);
      char c;
      while (read(fds[0], &c, 1) < 0) {
      }
      _exit(0);
    }
    close(fds[0]);
    wake_ = fds[1];
  }
  ~LiveProcess() {
    if (wake_ >= 0) close(wake_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  LiveProcess(const LiveProcess&) = delete;
  LiveProcess& operator=(const LiveProcess&) = delete;
  int pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int wake_ = -1;
};

// Gives what a killed save left in these folders (the names that carry ".<from>.": its copies and
// its record) the writer `to` (a process id, as earlier builds named them), as if that one had
// written them.
inline void GiveLeftOversTo(const std::vector<std::filesystem::path>& folders, const std::string& from,
                            const std::string& to) {
  // Appended rather than prepended, which GCC's -Wrestrict misreads once inlined.
  const std::string was = std::string(".").append(from).append(".");
  const std::string now = std::string(".").append(to).append(".");
  for (const std::filesystem::path& f : folders) {
    std::vector<std::filesystem::path> names;
    for (const auto& e : std::filesystem::directory_iterator(f)) names.push_back(e.path());
    for (const std::filesystem::path& from : names) {
      std::string name = from.filename().string();
      const size_t at = name.find(was);
      if (at == std::string::npos) continue;
      name.replace(at, was.size(), now);
      std::filesystem::rename(from, f / name);
    }
  }
}

}  // namespace testsupport
