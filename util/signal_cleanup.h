// What a tool leaves behind when SIGINT, SIGTERM or SIGHUP ends it: none of its temporary
// files, and no child process of its own running on.
//
// util::OutputFile names here each temporary file it creates, and forgets it once the file is
// renamed or removed; util::RunChild names the child it waits for. Once CleanUpOnSignals has
// been called, such a signal removes those files, passes the signal on to the child and waits
// for it to end, then ends the process by the same signal, so that the shell sees it as usual
// (status 130 for SIGINT, 143 for SIGTERM) and a script that runs the tool stops too. The
// handler does only what is safe in a signal handler: unlink, kill, waitpid and raise, over
// tables that it only reads.
//
// SIGPIPE (a reader that went away, as `| head -1`) and SIGXFSZ (past `ulimit -f`) are
// ignored instead: the write that meets them fails with EPIPE or EFBIG, and the tool says so
// once and fails as for any other output it cannot write, its temporary files removed.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace util {

// Installs the handler for SIGINT, SIGTERM and SIGHUP, but for one that is ignored already,
// and ignores SIGPIPE and SIGXFSZ.
void CleanUpOnSignals();
// A child process gets the handling of SIGINT, SIGTERM and SIGHUP back; `all`: of SIGPIPE and
// SIGXFSZ too, for another program that it becomes.
void DefaultSignalHandling(bool all = false);

// Names a temporary file to remove on a signal, however many there are; returns its slot, or
// -1 when it could not be named (a path too long, no memory left): that one is then left on a
// signal.
int RegisterTemporary(const std::string& path);
void ForgetTemporary(int slot);

// The child process to pass a signal on to; 0: none.
void SetChildToSignal(pid_t child);

// Holds those signals back while it lives (they come when it goes): for work that must be done
// whole, such as giving a run's outputs their names.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace util
