// The caller's connection as the board hands it to the door: standard input and output, a
// pseudo-terminal or a socket (the same one twice, or two).
//
// While the door runs, both are non-blocking (nothing waits on a caller), a terminal gives
// every byte as it comes without echoing it, and a socket holds no more than a frame or two
// (its send buffer made small), so that a caller who falls behind shows as a connection that
// takes nothing, and the door drops frames instead. All of it is put back as it was at the end.
//
// The connection is gone at the end of its input, a hang-up, a write that finds no reader
// (EPIPE), any other failure, or when it has taken nothing for kStalled while bytes wait:
// a reader that has stopped reading.
#pragma once

#include <termios.h>

#include <chrono>
#include <optional>
#include <string>

#include "terminal/terminal_host.h"
#include "terminal/terminal_input.h"

namespace intro_door {

inline constexpr std::chrono::milliseconds kStalled{400};

// SIGHUP, SIGTERM and SIGINT end the door as a connection gone does, its terminal put back;
// SIGPIPE is a write that fails. Returns the signal that came, or 0, for the door to end by it.
void EndOnSignals();
int SignalThatCame();

class CallerConnection : public terminal::Connection {
 public:
  CallerConnection(int input, int output);
  ~CallerConnection() override;
  CallerConnection(const CallerConnection&) = delete;
  CallerConnection& operator=(const CallerConnection&) = delete;

  bool Drained() const override { return pending_.empty(); }
  void Send(std::string bytes) override;
  // Returns early when something came in.
  void Wait(pc::Nanoseconds duration) override;
  void Serve() override { Wait(0); }

  // A key came (a byte that is no terminal's answer).
  bool key() const { return key_; }
  bool gone() const { return gone_; }
  // A key, the connection gone, or a signal: the door is to end (and, but when the connection
  // is gone, to send its closing).
  bool ended() const { return key_ || gone_ || SignalThatCame() != 0; }
  const terminal::TerminalAnswers& answers() const { return input_.answers(); }
  // Sends what is still to send, waiting at most `limit` for the caller to take it.
  void Flush(std::chrono::milliseconds limit);

 private:
  void Read();
  void WriteSome();

  int input_fd_;
  int output_fd_;
  int input_flags_ = -1;
  int output_flags_ = -1;
  std::optional<termios> terminal_settings_;
  std::optional<int> send_buffer_;  // as the socket had it
  terminal::TerminalInput input_;
  std::string pending_;
  terminal::Clock::time_point last_progress_{};
  bool key_ = false;
  bool gone_ = false;
};

}  // namespace intro_door
