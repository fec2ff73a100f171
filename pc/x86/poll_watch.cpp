#include "pc/x86/poll_watch.h"

#include <pthread.h>
#include <unicorn/unicorn.h>

#include <cstdio>

#include "pc/fault.h"

namespace pc {

namespace {
constexpr std::chrono::milliseconds kWatchInterval{50};

std::string Seconds(Nanoseconds duration) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", double(duration) / 1e9);
  return text;
}

clockid_t CallingThreadCpuClock() {
  clockid_t clock;
  if (pthread_getcpuclockid(pthread_self(), &clock) != 0)
    throw RunFault("the X86 runner could not read its thread's CPU time");
  return clock;
}
}  // namespace

PollWatch::PollWatch(uc_struct* uc, Nanoseconds start)
    : uc_(uc),
      runner_clock_(CallingThreadCpuClock()),
      last_poll_(start),
      watchdog_([this] { Watch(); }) {}

PollWatch::~PollWatch() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  wake_.notify_one();
  watchdog_.join();
}

bool PollWatch::MachineTimeSpent(Nanoseconds now) {
  if (now - last_poll_ <= kMachineTimeBudget) return false;
  machine_time_spent_ = true;
  return true;
}

Nanoseconds PollWatch::RunnerCpuTime() const {
  timespec time{};
  clock_gettime(runner_clock_, &time);
  return Nanoseconds(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Only the polls are progress: whatever the thread did between two of them, in the CPU or in
// the host, is the program's running.
void PollWatch::Watch() {
  uint64_t polls = polls_.load(std::memory_order_relaxed);
  Nanoseconds cpu_at_poll = RunnerCpuTime();
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kWatchInterval, [this] { return finished_; })) {
    const uint64_t now_polls = polls_.load(std::memory_order_relaxed);
    const Nanoseconds cpu = RunnerCpuTime();
    if (now_polls != polls) {
      polls = now_polls;
      cpu_at_poll = cpu;
    } else if (cpu_time_spent_ || cpu - cpu_at_poll >= kCpuTimeBudget) {
      cpu_time_spent_ = true;
      if (uc_) uc_emu_stop(uc_);  // safe from another thread: Unicorn's timeout does the same
    }
  }
}

std::optional<std::string> PollWatch::Verdict(Nanoseconds now) const {
  if (machine_time_spent_)
    return "the program ran " + Seconds(now - last_poll_) +
           " of machine time without polling the keyboard (int 16h)";
  if (cpu_time_spent_)
    return "the program ran " + Seconds(kCpuTimeBudget) + " of CPU time (" +
           Seconds(now - last_poll_) + " of machine time) without polling the keyboard (int 16h)";
  return std::nullopt;
}

}  // namespace pc
