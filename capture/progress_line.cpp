#include "capture/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace capture {

namespace {
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
}  // namespace

ProgressLine::ProgressLine(std::string what, int total)
    : what_(std::move(what)), total_(total), to_terminal_(isatty(STDERR_FILENO) == 1) {}

void ProgressLine::Update(int done) {
  if (!to_terminal_) return;
  const auto now = Clock::now();
  const bool last = done == total_;
  if (now - start_ < kQuietStart || (!last && shown_ && now - last_shown_ < kRedrawEvery)) return;
  std::fprintf(stderr, "\r%s: %d of %d pictures", what_.c_str(), done, total_);
  std::fflush(stderr);
  shown_ = true;
  last_shown_ = now;
}

void ProgressLine::Close() {
  if (shown_) std::fputc('\n', stderr);
  shown_ = false;
}

}  // namespace capture
