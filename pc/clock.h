// The emulated PC's clock.
//
// Virtual pace: time is only a counter, and a run goes as fast as the host can go.
// Wall pace: the counter is held to the host's monotonic clock; whenever it runs ahead by more
// than kMaxLead, the thread sleeps until the wall clock catches up. A program that polls the
// hardware therefore sleeps while it waits, instead of spinning a core.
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

 private:
  static constexpr Nanoseconds kMaxLead = 2'000'000;

  void HoldToWallClock();

  Pace pace_;
  Nanoseconds now_ = 0;
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace pc
