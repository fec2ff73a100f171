#include "pc/clock.h"

#include <thread>

namespace pc {

Clock::Clock(Pace pace) : pace_(pace), origin_(std::chrono::steady_clock::now()) {}

void Clock::Advance(Nanoseconds duration) {
  now_ += duration;
  if (pace_ == Pace::kWall && now_ >= next_wall_check_) HoldToWallClock();
}

Nanoseconds Clock::Lead() const {
  const auto wall = std::chrono::steady_clock::now() - origin_;
  return now_ - std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count();
}

void Clock::HoldToWallClock() {
  next_wall_check_ = now_ + kWallCheckEvery;
  const Nanoseconds lead = Lead();
  if (lead > kMaxLead) std::this_thread::sleep_for(std::chrono::nanoseconds(lead));
  // Far behind (the process was stopped, or the host stalled): go on from here rather than
  // race through the lost time.
  if (lead < -kMaxLag) origin_ += std::chrono::nanoseconds(-lead);
}

void Clock::WaitForWall() {
  if (pace_ != Pace::kWall) return;
  const Nanoseconds lead = Lead();
  if (lead > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(lead));
}

}  // namespace pc
