// The emulated PC's clock: virtual time, a counter that only the machine advances, so a run
// goes as fast as the host can go. A live front end holds it to the wall (host.h).
#pragma once

#include "pc/timing.h"

namespace pc {

class Clock {
 public:
  Nanoseconds Now() const { return now_; }
  void Advance(Nanoseconds duration) { now_ += duration; }

 private:
  Nanoseconds now_ = 0;
};

}  // namespace pc
