/*
 * Queues bytes for the caller in pending_ and moves them out with non-blocking writes, while what
 * comes in goes to the terminal input, which tells keys from answers. Send, Wait and Flush all
 * write through WriteSome; Wait alone also reads. Once key_ or gone_ is set it stays set. The
 * constructor saves the terminal settings, send buffer and descriptor flags that the destructor
 * puts back.
 */
#include "apps/intro-door/caller_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

namespace intro_door {

namespace {

// What a socket may hold unsent: a frame or two.
constexpr int kSendBuffer = 4096;

// Gives the flags as they were, or -1 when they cannot be read; the destructor then leaves that
// descriptor alone.
int SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  return flags;
}

volatile sig_atomic_t signal_came = 0;

// Only stores the number, as a handler may interrupt anything; ended() picks it up after poll has
// returned with EINTR.
void NoteSignal(int number) {
  signal_came = number;
}

}  // namespace

void EndOnSignals() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGHUP, SIGTERM, SIGINT}) sigaction(number, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

int SignalThatCame() {
  return signal_came;
}

CallerConnection::CallerConnection(int input, int output) : input_fd_(input), output_fd_(output) {
  termios settings;
  if (tcgetattr(input_fd_, &settings) == 0) {
    terminal_settings_ = settings;
    // Without ISIG a Ctrl-C arrives as a byte, and so counts as input instead of raising SIGINT.
    settings.c_lflag &= tcflag_t(~(ICANON | ECHO | ISIG | IEXTEN));
    settings.c_iflag &= tcflag_t(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP));
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    tcsetattr(input_fd_, TCSANOW, &settings);
  }
  int buffer = 0;
  socklen_t size = sizeof buffer;
  if (getsockopt(output_fd_, SOL_SOCKET, SO_SNDBUF, &buffer, &size) == 0) {
    send_buffer_ = buffer;
    setsockopt(output_fd_, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
  }
  input_flags_ = SetNonBlocking(input_fd_);
  output_flags_ = SetNonBlocking(output_fd_);
  last_progress_ = terminal::Clock::now();
}

CallerConnection::~CallerConnection() {
  // The input's flags go back last: when both descriptors share one open file, the output's were
  // read after O_NONBLOCK was set and still hold it.
  if (output_flags_ >= 0) fcntl(output_fd_, F_SETFL, output_flags_);
  if (input_flags_ >= 0) fcntl(input_fd_, F_SETFL, input_flags_);
  // Linux keeps twice what it is given, and reports that.
  if (send_buffer_) {
    // A buffer reported as 212992 is set to 106496, which Linux doubles back to 212992.
    const int half = *send_buffer_ / 2;
    setsockopt(output_fd_, SOL_SOCKET, SO_SNDBUF, &half, sizeof half);
  }
  if (terminal_settings_) tcsetattr(input_fd_, TCSANOW, &*terminal_settings_);
}

void CallerConnection::Send(std::string bytes) {
  if (gone_) return;
  // Restarts the stall clock on an empty queue, or an idle second would make the first refused
  // write look like a stall.
  if (pending_.empty()) last_progress_ = terminal::Clock::now();
  pending_ += bytes;
  WriteSome();
}

void CallerConnection::WriteSome() {
  while (!pending_.empty() && !gone_) {
    const ssize_t written = write(output_fd_, pending_.data(), pending_.size());
    if (written > 0) {
      pending_.erase(0, size_t(written));
      last_progress_ = terminal::Clock::now();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (terminal::Clock::now() - last_progress_ >= kStalled) gone_ = true;
      return;
    }
    gone_ = true;  // EPIPE, a hang-up, any other failure
  }
}

void CallerConnection::Read() {
  char bytes[512];
  for (;;) {
    const ssize_t got = read(input_fd_, bytes, sizeof bytes);
    if (got > 0) {
      if (input_.Take({bytes, size_t(got)}, terminal::Clock::now())) key_ = true;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    gone_ = true;  // the end of the input, or a failure
    return;
  }
}

void CallerConnection::Wait(pc::Nanoseconds duration) {
  const auto until = terminal::Clock::now() + std::chrono::nanoseconds(duration);
  // Ended: the machine goes on to its next call, where it stops.
  if (ended()) {
    // A descriptor that has hung up would make every poll return at once, so the time is slept
    // instead.
    std::this_thread::sleep_until(until);
    return;
  }
  // The body runs at least once, so Wait(0) still reads and writes what it can without blocking.
  do {
    pollfd fds[2] = {{input_fd_, POLLIN, 0},
                     {output_fd_, short(pending_.empty() ? 0 : POLLOUT), 0}};
    // Rounded up, so that a last 0.3 ms waits 1 ms instead of spinning on a timeout of 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - terminal::Clock::now());
    const int ready = poll(fds, 2, int(std::max<int64_t>(0, left.count())));
    if (ready < 0 && errno != EINTR) gone_ = true;
    const bool came_in = fds[0].revents & (POLLIN | POLLHUP | POLLERR);
    if (came_in) Read();
    if (fds[1].revents & (POLLHUP | POLLERR)) gone_ = true;
    WriteSome();
    if (input_.EscapeIsKey(terminal::Clock::now())) key_ = true;
    // What came may be the answer that a caller waits for.
    if (came_in) return;
  } while (!ended() && terminal::Clock::now() < until);
}

// Looks at gone_ and not ended(), so the closing still goes out after a key or a signal.
void CallerConnection::Flush(std::chrono::milliseconds limit) {
  const auto until = terminal::Clock::now() + limit;
  while (!pending_.empty() && !gone_ && terminal::Clock::now() < until) {
    pollfd fd = {output_fd_, POLLOUT, 0};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - terminal::Clock::now());
    poll(&fd, 1, int(std::max<int64_t>(0, left.count())));
    WriteSome();
  }
}

}  // namespace intro_door
