// Ends a run whose program has stopped polling the keyboard: one stuck in a loop, touching the
// hardware or not, would otherwise run for ever.
//
// A program of this kind polls once a displayed frame, every 14 ms of machine time, and its
// start-up takes a small part of that (the README's benchmark section has INTRO.COM's
// figures). So the budgets below are far above any real gap and still end a stuck run within
// a second of wall time:
// - machine time: checked at every port access and BIOS or DOS call, so a program that keeps
//   touching the hardware is stopped at the same instruction on every run;
// - wall time: for a program that never touches the hardware, whose machine time stands
//   still, a watchdog thread stops the CPU. The host's own work inside an access (a device, or
//   a front end encoding a picture, slow on a busy machine) is not the program's running, and
//   does not count.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "pc/timing.h"

struct uc_struct;

namespace pc {

class PollWatch {
 public:
  static constexpr Nanoseconds kMachineTimeBudget = 1'000'000'000;
  static constexpr std::chrono::milliseconds kWallTimeBudget{500};

  // Watches the CPU of `uc`, which it stops when the wall-time budget is spent.
  PollWatch(uc_struct* uc, Nanoseconds start);
  ~PollWatch();
  PollWatch(const PollWatch&) = delete;
  PollWatch& operator=(const PollWatch&) = delete;

  void PollSeen(Nanoseconds now) {
    last_poll_ = now;
    polls_.fetch_add(1, std::memory_order_relaxed);
  }
  // Around the host's work for the program: a port access, a BIOS or DOS call.
  void HostWorkStarts() { in_host_.store(true, std::memory_order_relaxed); }
  void HostWorkEnds() { in_host_.store(false, std::memory_order_relaxed); }
  // True, and the verdict set, when the machine-time budget is spent by `now`.
  bool MachineTimeSpent(Nanoseconds now);

  // Once the CPU has stopped: why the watch stopped it, or nothing.
  std::optional<std::string> Verdict(Nanoseconds now) const;

 private:
  void Watch();

  uc_struct* uc_;
  Nanoseconds last_poll_;
  std::atomic<uint64_t> polls_{0};
  std::atomic<bool> wall_time_spent_{false};
  std::atomic<bool> in_host_{false};
  bool machine_time_spent_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::thread watchdog_;
};

}  // namespace pc
