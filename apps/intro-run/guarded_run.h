// Unicorn 2.0.1, the version Debian has, aborts the whole process when it translates a far
// jump or call through a register ("tcg fatal error") instead of raising invalid opcode, and
// a DOS program may hold such code. So intro-run runs a DOS program in a child process: an
// end of that kind becomes one fault message, as for any other fault of the program.
#pragma once

#include <functional>
#include <string>

namespace intro_run {

// Runs `body` in a child process and returns its exit status. When the child dies of a
// signal, `cleanup` gets its process id (for the temporary files it leaves), one fault line
// goes to standard error and the result is 1. The child's standard error is passed on, but
// for the emulator's own line before it aborts.
int RunGuarded(const std::function<int()>& body, const std::function<void(int pid)>& cleanup);

}  // namespace intro_run
