// The machine's frames on a caller's terminal, live: the front end that the door attaches to
// the emulated PC (pc/host.h), as the window and the web page attach theirs.
//
// Every other frame is shown (35 a second), and only when the connection has taken the one
// before: a frame that comes while the last is still being sent is dropped, never queued, so a
// slow caller sees the ad at most a frame behind. The connection (its reading, writing and
// waiting) is the door's.
#pragma once

#include <string>

#include "pc/host.h"
#include "pc/picture.h"
#include "terminal/terminal_stream.h"

namespace terminal {

class Connection {
 public:
  virtual ~Connection() = default;
  // Everything sent so far has been taken.
  virtual bool Drained() const = 0;
  // Sends `bytes` after what is still to send.
  virtual void Send(std::string bytes) = 0;
  // Waits up to `duration`, serving the connection (what comes in, what is still to send).
  virtual void Wait(pc::Nanoseconds duration) = 0;
  // Once a frame: serves the connection without waiting.
  virtual void Serve() = 0;
};

class TerminalHost : public pc::Host {
 public:
  TerminalHost(TerminalStream& stream, Connection& connection)
      : stream_(stream), connection_(connection) {}

  bool live() const override { return true; }
  uint32_t* ScreenBuffer(int width, int height) override;
  void FrameScanned(const pc::ScannedFrame& frame) override;
  void WaitForWall(pc::Nanoseconds lead) override { connection_.Wait(lead); }
  void FrameDue() override { connection_.Serve(); }

  int frames_shown() const { return shown_; }
  int frames_dropped() const { return dropped_; }

 private:
  TerminalStream& stream_;
  Connection& connection_;
  pc::Picture picture_;
  int scanned_ = 0;
  int shown_ = 0;
  int dropped_ = 0;
};

}  // namespace terminal
