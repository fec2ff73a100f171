/*
 * Gives the machine a buffer to draw in and sends every second scanned frame from it, if the
 * connection is free.
 */
#include "terminal/terminal_host.h"

#include "terminal/terminal_capture.h"

namespace terminal {

uint32_t* TerminalHost::ScreenBuffer(int width, int height) {
  picture_.width = width;
  picture_.height = height;
  picture_.rgb.resize(size_t(width) * size_t(height));
  return picture_.rgb.data();
}

void TerminalHost::FrameScanned(const pc::ScannedFrame&) {
  if (++scanned_ % kPassesAFrame != 0) return;
  // This test must come before Frame, since encoding updates what the stream takes the terminal to
  // show: a frame encoded but not sent would make the later differences wrong.
  if (!connection_.Drained()) {
    ++dropped_;
    return;
  }
  connection_.Send(stream_.Frame(picture_));
  ++shown_;
}

}  // namespace terminal
