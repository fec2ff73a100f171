#include "apps/intro-run/guarded_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace intro_run {

namespace {

constexpr std::string_view kEmulatorAbortLine = "tcg fatal error";

void WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= size_t(n);
  }
}

// Passes the child's standard error on as it comes, a line (or a progress update ending in
// CR) at a time, leaving out the emulator's line.
void PassErrorsOn(int from) {
  std::string pending;
  char buffer[4096];
  auto pass_on = [](const std::string& line) {
    if (line.find(kEmulatorAbortLine) == std::string::npos)
      WriteAll(STDERR_FILENO, line.data(), line.size());
  };
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, size_t(n));
    size_t end;
    while ((end = pending.find_first_of("\r\n")) != std::string::npos) {
      pass_on(pending.substr(0, end + 1));
      pending.erase(0, end + 1);
    }
  }
  pass_on(pending);
}

}  // namespace

int RunGuarded(const std::function<int()>& body, const std::function<void(int pid)>& cleanup) {
  int errors[2];
  if (pipe(errors) != 0) return body();
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = fork();
  if (child < 0) {
    close(errors[0]);
    close(errors[1]);
    return body();
  }
  if (child == 0) {
    close(errors[0]);
    dup2(errors[1], STDERR_FILENO);
    close(errors[1]);
    std::exit(body());
  }
  close(errors[1]);
  PassErrorsOn(errors[0]);
  close(errors[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  cleanup(child);
  const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  std::cerr << "intro-run: the run failed: "
            << (signal == SIGABRT
                    ? std::string("the x86 emulator aborted on code of the program that it "
                                  "cannot translate (a far jump or call through a register)")
                    : "the run ended with signal " + std::to_string(signal) + " (" +
                          strsignal(signal) + ")")
            << "\n";
  return 1;
}

}  // namespace intro_run
