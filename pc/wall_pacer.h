// Where virtual time meets the wall: how far the emulated clock is ahead of the host's
// monotonic clock. The wall's origin is set at the first look, so a program's start-up does
// not keep a front end waiting; a run more than kMaxLag behind (the process was stopped, the
// page hidden) goes on from the present rather than race through the lost time.
#pragma once

#include "pc/timing.h"

namespace pc {

class WallPacer {
 public:
  static constexpr Nanoseconds kMaxLag = 100'000'000;

  // How far `now` on the emulated clock is ahead of the wall; negative when behind.
  Nanoseconds Lead(Nanoseconds now);
  // The same against a wall the front end reads itself (`wall`: its monotonic clock).
  Nanoseconds Lead(Nanoseconds now, Nanoseconds wall);

 private:
  bool started_ = false;
  Nanoseconds origin_ = 0;  // the wall clock's reading when the emulated clock was at 0
};

}  // namespace pc
