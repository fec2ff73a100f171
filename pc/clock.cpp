#include "pc/clock.h"

#include <thread>

namespace pc {

Clock::Clock(Pace pace) : pace_(pace), origin_(std::chrono::steady_clock::now()) {}

void Clock::Advance(Nanoseconds duration) {
  now_ += duration;
  if (pace_ == Pace::kWall) HoldToWallClock();
}

void Clock::HoldToWallClock() {
  const auto wall = std::chrono::steady_clock::now() - origin_;
  const Nanoseconds lead =
      now_ - std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count();
  if (lead > kMaxLead) std::this_thread::sleep_for(std::chrono::nanoseconds(lead));
}

}  // namespace pc
