// The one way a front end (a window, a web page, the tester's pictures) attaches to the
// emulated PC, in the manner of an emulator's platform interface.
//
// Pictures: the scan-out writes each displayed frame into a buffer the host owns, in the pixel
// format the host asks for, and says which rows differ from the frame before in that buffer.
// Time: a live host (a person watches and types) has virtual time held to the wall: after each
// frame the machine asks it to wait while the emulated clock runs ahead of the wall (a sleep,
// an animation frame), then tells it that the frame is due; a run more than kMaxLag behind goes
// on from the present instead of racing through the lost time. A run behind the wall (a host
// slower than the PC) is never asked to wait, so a live host shows its frames and takes its
// events in FrameDue, which comes once a frame either way. A host that is not live is never
// waited for.
// Keys come in through Machine::PressKey and Machine::PressCtrlBreak.
//
// The machine calls a host only between the program's accesses: after a port access or a
// call has been served, or while the BIOS idles waiting for a key.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/picture.h"
#include "pc/timing.h"

namespace pc {

struct ScannedFrame {
  const uint32_t* pixels = nullptr;  // width × height, row by row, in the host's format
  int width = 0;
  int height = 0;
  // The rows that differ from what the buffer held before, top to bottom; all of them when
  // the buffer, or the picture's size, is new.
  const std::vector<int>* changed_rows = nullptr;
  uint8_t video_mode = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // A live host's machine holds its time to the wall, and its BIOS waits for keys for as
  // long as it takes; without one, a program waiting for a key that no one can type faults.
  virtual bool live() const { return false; }
  virtual PixelFormat pixel_format() const { return kRgbWord; }
  // The buffer of width × height pixels that the next frame is scanned into, asked at the
  // start of each frame; it must keep what the scan-out wrote until the next call.
  virtual uint32_t* ScreenBuffer(int width, int height) = 0;
  // The beam has scanned the last shown line of a frame.
  virtual void FrameScanned(const ScannedFrame& frame) = 0;
  // Live hosts: the emulated clock is `lead` ahead of the wall. Asked again until it is not.
  virtual void WaitForWall(Nanoseconds /*lead*/) {}
  // Live hosts: the frame just scanned is due on the wall clock, or late: show it, take events
  // (a host whose events come only when it hands its thread back does so here now and then).
  // Once a frame, whether the machine waited for the wall or not.
  virtual void FrameDue() {}
};

}  // namespace pc
