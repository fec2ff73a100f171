#include "util/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>

#include "util/signal_cleanup.h"

namespace util {

namespace {

using Clock = std::chrono::steady_clock;

// The child's standard output and standard error, read as they come until both close.
class ChildOutputs {
 public:
  ChildOutputs(int out, int err, ChildEnd& end, const ChildSettings& settings)
      : fds_{{out, POLLIN, 0}, {err, POLLIN, 0}}, end_(end), settings_(settings) {}
  ~ChildOutputs() {
    for (const pollfd& fd : fds_)
      if (fd.fd >= 0) close(fd.fd);
    if (settings_.error_line && !pending_error_.empty()) settings_.error_line(pending_error_);
  }

  bool open() const { return fds_[0].fd >= 0 || fds_[1].fd >= 0; }

  // Waits at most `wait_ms` (-1: without end) for output, and takes it.
  void Read(int wait_ms) {
    if (poll(fds_, 2, wait_ms) <= 0) return;
    for (int i = 0; i < 2; ++i) {
      if (fds_[i].fd < 0 || !(fds_[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = read(fds_[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(fds_[i].fd);
        fds_[i].fd = -1;
      } else if (i == 0) {
        end_.out.append(buffer, size_t(n));
      } else {
        TakeError(buffer, size_t(n));
      }
    }
  }

 private:
  void TakeError(const char* bytes, size_t size) {
    if (!settings_.error_line) {
      end_.err.append(bytes, size);
      return;
    }
    pending_error_.append(bytes, size);
    for (size_t end; (end = pending_error_.find_first_of("\r\n")) != std::string::npos;) {
      settings_.error_line(pending_error_.substr(0, end + 1));
      pending_error_.erase(0, end + 1);
    }
  }

  pollfd fds_[2];
  ChildEnd& end_;
  const ChildSettings& settings_;
  std::string pending_error_;
};

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return int(std::max<int64_t>(0, left.count()));
}

}  // namespace

ChildEnd RunChild(const std::function<int()>& body, const ChildSettings& settings) {
  ChildEnd end;
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0) return end;
  if (pipe(err_pipe) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return end;
  }
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);  // nothing buffered is written twice
  // No signal is handled between the fork and naming the child, so none misses it.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    // Nor does it run on when this process is killed outright.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    DefaultSignalHandling();
    sigprocmask(SIG_SETMASK, &before, nullptr);
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    const int status = body();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(status);
  }
  if (child > 0) SetChildToSignal(child);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (child < 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    return end;
  }
  end.started = true;

  const auto deadline = settings.limit ? Clock::now() + *settings.limit : Clock::time_point::max();
  auto out_of_time = [&] {
    if (!settings.limit || Clock::now() < deadline) return false;
    end.timed_out = true;
    kill(child, SIGKILL);
    return true;
  };
  int status = 0;
  {
    ChildOutputs outputs(out_pipe[0], err_pipe[0], end, settings);
    while (outputs.open() && !out_of_time())
      outputs.Read(settings.limit ? MillisecondsUntil(deadline) : -1);
  }
  // Its outputs closed, it may still go on.
  if (settings.limit) {
    for (pid_t ended = 0; !end.timed_out && ended != child;) {
      ended = waitpid(child, &status, WNOHANG);
      if (ended == 0 && !out_of_time()) usleep(1000);
    }
    if (end.timed_out) waitpid(child, &status, 0);
  } else {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  SetChildToSignal(0);
  if (WIFEXITED(status)) end.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

ChildEnd RunProgram(const std::vector<std::string>& argv, const ChildSettings& settings) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  return RunChild(
      [&] {
        DefaultSignalHandling(true);  // the program starts as from a shell
        execv(args[0], args.data());
        _exit(127);
        return 127;
      },
      settings);
}

}  // namespace util
