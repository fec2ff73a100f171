// Runs a program as a child process with a time limit, keeping its standard output and
// standard error apart: for tests that must see a crash as a signal and a hang as a hang.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessEnd {
  bool timed_out = false;  // killed when the time limit passed
  int exit_status = -1;    // when it exited, else -1
  int signal = 0;          // the signal that ended it, else 0
  std::string out, err;
};

// Runs `argv` (argv[0] a path) and waits at most `limit` for it to end.
ProcessEnd RunProcess(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

}  // namespace testing_support
