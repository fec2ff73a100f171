// Running a child process, with a time limit or none, its standard output and standard error
// kept apart: for tests that must see a crash as a signal and a hang as a hang, and for a
// tool that runs part of its work where an abort cannot take the tool with it.
//
// While the child runs, a signal that util::CleanUpOnSignals handles is passed on to it and
// waited for (signal_cleanup.h); the child itself gets the signals' default handling, and is
// killed when this process is killed outright (SIGKILL).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace util {

struct ChildEnd {
  bool started = false;    // false when no pipe or process could be made
  bool timed_out = false;  // killed when the time limit passed
  int exit_status = -1;    // when it exited, else -1
  int signal = 0;          // the signal that ended it, else 0
  std::string out;         // its standard output
  std::string err;         // its standard error, when no error_line takes it
};

struct ChildSettings {
  std::optional<std::chrono::milliseconds> limit;  // killed with SIGKILL after this
  // Takes the child's standard error as it comes, a piece ending in LF or CR (a progress
  // line) at a time, and the rest at the end; when unset, it is kept in ChildEnd::err.
  std::function<void(const std::string&)> error_line;
};

// Runs `body` in a child process (a fork of this one) that ends with the status it returns.
ChildEnd RunChild(const std::function<int()>& body, const ChildSettings& settings);

// Runs the program `argv` (argv[0] its path); status 127 when it cannot be started.
ChildEnd RunProgram(const std::vector<std::string>& argv, const ChildSettings& settings);

}  // namespace util
