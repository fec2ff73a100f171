#include "capture/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace capture {

namespace {
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

// The terminal's width in columns, or 0 when it does not say.
int TerminalWidth() {
  struct winsize size {};
  return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}
}  // namespace

std::string ProgressText(const std::string& what, int done, int total, int seconds, bool last,
                         int width) {
  const std::string time = std::to_string(seconds) + (last ? " s in all" : " s left");
  const std::string count = std::to_string(done) + " of " + std::to_string(total);
  // From the whole line to the least that still tells how far it is.
  const std::string forms[] = {
      what + ": " + count + " pictures, " + time,
      count + " pictures, " + time,
      std::to_string(done) + "/" + std::to_string(total) + ", " + time,
      std::to_string(done) + "/" + std::to_string(total),
  };
  if (width <= 0) return forms[0];
  // Within the width less one: a line that fills the last column would wrap in some terminals,
  // and each redraw would then start a line of its own.
  for (const std::string& form : forms)
    if (int(form.size()) < width) return form;
  return forms[3].substr(0, size_t(width - 1));
}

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
  const std::string text = ProgressText(what_, done, total_, int(std::ceil(last ? seconds : left)),
                                        last, TerminalWidth());
  // "\033[K" clears what a longer line before it left.
  std::fprintf(stderr, "\r%s\033[K", text.c_str());
  std::fflush(stderr);
  shown_ = true;
  last_shown_ = now;
}

void ProgressLine::Close() {
  if (shown_) std::fputc('\n', stderr);
  shown_ = false;
}

}  // namespace capture
