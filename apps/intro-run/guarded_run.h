// Unicorn 2.0.1, the version Debian has, aborts the whole process when it translates a far
// jump or call through a register ("tcg fatal error") instead of raising invalid opcode, and
// a DOS program may hold such code. So intro-run runs a DOS program in a child process: an
// end of that kind becomes one fault message, as for any other fault of the program.
#pragma once

#include <functional>
#include <string>

namespace intro_run {

struct GuardedEnd {
  int status = 1;
  std::string out;  // what the child printed on standard output, for the caller to print
};

// Runs `body` in a child process and returns its exit status and standard output. When the
// child dies of a signal, one fault line goes to standard error and the status is 1. The
// child's standard error is passed on as it comes, but for the emulator's own line before
// it aborts. A signal that ends intro-run is passed on to the child (util::CleanUpOnSignals).
GuardedEnd RunGuarded(const std::function<int()>& body);

}  // namespace intro_run
