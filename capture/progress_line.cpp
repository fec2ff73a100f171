#include "capture/progress_line.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace capture {

namespace {
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
}  // namespace

ProgressLine::ProgressLine(std::string what, int total)
    : what_(std::move(what)), total_(total), to_terminal_(isatty(STDERR_FILENO) == 1) {}

void ProgressLine::Update(int done) {
  if (!to_terminal_ || done <= 0) return;
  const auto now = Clock::now();
  const bool last = done == total_;
  if (now - start_ < kQuietStart || (!last && shown_ && now - last_shown_ < kRedrawEvery)) return;
  // The time left at the pace so far; at the end, the time it took.
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double left = seconds * double(total_ - done) / double(done);
  // "\033[K" clears what a longer line before it left.
  std::fprintf(stderr, "\r%s: %d of %d pictures, %.0f s %s\033[K", what_.c_str(), done, total_,
               std::ceil(last ? seconds : left), last ? "in all" : "left");
  std::fflush(stderr);
  shown_ = true;
  last_shown_ = now;
}

void ProgressLine::Close() {
  if (shown_) std::fputc('\n', stderr);
  shown_ = false;
}

}  // namespace capture
