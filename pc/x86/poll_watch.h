// Ends a run whose program has stopped polling the keyboard: one stuck in a loop, touching the
// hardware or not, would otherwise run for ever.
//
// A program of this kind polls once a displayed frame, every 14 ms of machine time, and its
// start-up takes a small part of that (docs/reference.md, "Benchmarks", has INTRO.COM's
// figures). The watch judges the program by its own progress, the polls it makes, against two
// budgets far above any real gap:
// - machine time: checked at every port access and BIOS or DOS call, so a program that keeps
//   touching the hardware is stopped at the same instruction on every run;
// - CPU time of the thread that runs the program: for a program whose machine time stands
//   still or crawls (a loop that touches nothing, or only its own interrupt handlers), a
//   watchdog thread stops the CPU. Time the thread does not run (a starved core, a front end
//   that sleeps or waits for the wall) is not the program's and does not count; the host's
//   own work for a frame, a few milliseconds at most, does.
#pragma once

#include <time.h>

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
  static constexpr Nanoseconds kCpuTimeBudget = 500'000'000;

  // Watches the CPU of `uc`, run by the calling thread, which it stops when the CPU-time
  // budget is spent, and again every little while after, should it be started again.
  PollWatch(uc_struct* uc, Nanoseconds start);
  ~PollWatch();
  PollWatch(const PollWatch&) = delete;
  PollWatch& operator=(const PollWatch&) = delete;

  void PollSeen(Nanoseconds now) {
    last_poll_ = now;
    polls_.fetch_add(1, std::memory_order_relaxed);
  }
  // True, and the verdict set, when the machine-time budget is spent by `now`.
  bool MachineTimeSpent(Nanoseconds now);
  // The engine to stop from now on, or none for a while.
  void WatchEngine(uc_struct* uc) {
    std::lock_guard lock(mutex_);
    uc_ = uc;
  }
  // Whether either budget is spent: then the CPU must not be started again.
  bool Spent() const { return machine_time_spent_ || cpu_time_spent_; }

  // Once the CPU has stopped: why the watch stopped it, or nothing.
  std::optional<std::string> Verdict(Nanoseconds now) const;

 private:
  void Watch();
  Nanoseconds RunnerCpuTime() const;

  uc_struct* uc_;
  clockid_t runner_clock_;  // the CPU-time clock of the thread that runs the program
  Nanoseconds last_poll_;
  std::atomic<uint64_t> polls_{0};
  std::atomic<bool> cpu_time_spent_{false};
  bool machine_time_spent_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::thread watchdog_;
};

}  // namespace pc
