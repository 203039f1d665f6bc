// A save, or a start's recovery, in a child process killed with SIGKILL as it reaches one of its
// steps (savetest::SetStepHook): what a player's game killed at that instant leaves on disk.
#pragma once
#include <csignal>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/saver.h"

namespace testsupport {

struct SaverStep {
  std::string step, what;
};

// Runs work in a child process killed as it reaches its step number killAt (never, when past its
// last); steps gets the steps it began, in order. Returns whether it was killed. No save of this
// process may be in flight (WaitForSaves) while it forks.
inline bool RunInAChildKilledAt(int killAt, const std::function<void()>& work, std::vector<SaverStep>& steps) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    int n = 0;
    savetest::SetStepHook([&](const std::string& s, const std::string& w) {
      const std::string line = s + '\t' + w + '\n';
      if (write(fds[1], line.data(), line.size()) < 0) _exit(3);
      if (n++ == killAt) raise(SIGKILL);
    });
    work();
    _exit(0);
  }
  close(fds[1]);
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

// The number of the step a save takes at the nth time it begins this step (from 1); -1 when it
// never does. Found by a save run whole in a child.
inline int StepNumber(const std::function<void()>& work, const std::string& step, int nth) {
  std::vector<SaverStep> steps;
  RunInAChildKilledAt(-1, work, steps);
  for (int k = 0; k < static_cast<int>(steps.size()); ++k)
    if (steps[k].step == step && --nth == 0) return k;
  return -1;
}

}  // namespace testsupport
