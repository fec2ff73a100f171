// Runs a program as a child process with a time limit, keeping its standard output and
// standard error apart: for tests that must see a crash as a signal and a hang as a hang.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "util/child_process.h"

namespace testing_support {

using ProcessEnd = util::ChildEnd;

// Runs `argv` (argv[0] a path) and waits at most `limit` for it to end.
inline ProcessEnd RunProcess(const std::vector<std::string>& argv,
                             std::chrono::milliseconds limit) {
  util::ChildSettings settings;
  settings.limit = limit;
  return util::RunProgram(argv, settings);
}

}  // namespace testing_support
