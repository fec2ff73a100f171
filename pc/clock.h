// The emulated PC's clock.
//
// Virtual pace: time is only a counter, and a run goes as fast as the host can go.
// Wall pace: the counter is held to the host's monotonic clock; whenever it runs ahead by more
// than kMaxLead, the thread sleeps until the wall clock catches up. A program that polls the
// hardware therefore sleeps while it waits, instead of spinning a core. A front end that shows
// frames calls WaitForWall once a frame, so each frame leaves on time and the thread wakes
// about 70 times a second: on a virtual machine a wake-up can cost 50 us of CPU, which at
// one every 2 ms would cost more than drawing the window.
#pragma once

#include <chrono>

#include "pc/timing.h"

namespace pc {

class Clock {
 public:
  enum class Pace { kVirtual, kWall };

  explicit Clock(Pace pace = Pace::kVirtual);

  Nanoseconds Now() const { return now_; }
  Pace pace() const { return pace_; }
  void Advance(Nanoseconds duration);
  // In wall pace, sleeps until the wall clock has reached the counter; else nothing.
  void WaitForWall();

 private:
  // More than a frame of the CRT (14.3 ms), so that WaitForWall alone paces a front end.
  static constexpr Nanoseconds kMaxLead = 20'000'000;
  // Reading the wall clock costs tens of nanoseconds, and the program touches the hardware a
  // thousand times a frame: the lead is checked once a millisecond of virtual time.
  static constexpr Nanoseconds kWallCheckEvery = 1'000'000;

  // Behind the wall clock by more than this, the clock skips the lost time.
  static constexpr Nanoseconds kMaxLag = 100'000'000;

  Nanoseconds Lead() const;

  void HoldToWallClock();

  Pace pace_;
  Nanoseconds now_ = 0;
  Nanoseconds next_wall_check_ = 0;
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace pc
