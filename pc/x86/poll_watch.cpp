#include "pc/x86/poll_watch.h"

#include <unicorn/unicorn.h>

#include <cstdio>

namespace pc {

namespace {
constexpr std::chrono::milliseconds kWatchInterval{50};

std::string Seconds(Nanoseconds duration) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", double(duration) / 1e9);
  return text;
}
}  // namespace

PollWatch::PollWatch(uc_struct* uc, Nanoseconds start)
    : uc_(uc), last_poll_(start), watchdog_([this] { Watch(); }) {}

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

void PollWatch::Watch() {
  uint64_t polls = polls_.load(std::memory_order_relaxed);
  auto last_poll = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kWatchInterval, [this] { return finished_; })) {
    const uint64_t now_polls = polls_.load(std::memory_order_relaxed);
    const auto now = std::chrono::steady_clock::now();
    if (now_polls != polls || in_host_.load(std::memory_order_relaxed)) {
      polls = now_polls;
      last_poll = now;
    } else if (now - last_poll >= kWallTimeBudget) {
      wall_time_spent_ = true;
      uc_emu_stop(uc_);  // safe from another thread: Unicorn's own timeout does the same
      return;
    }
  }
}

std::optional<std::string> PollWatch::Verdict(Nanoseconds now) const {
  if (machine_time_spent_)
    return "the program ran " + Seconds(now - last_poll_) +
           " of machine time without polling the keyboard (int 16h)";
  if (wall_time_spent_)
    return "the program ran " + Seconds(kWallTimeBudget.count() * 1'000'000) + " of wall time (" +
           Seconds(now - last_poll_) + " of machine time) without polling the keyboard (int 16h)";
  return std::nullopt;
}

}  // namespace pc
