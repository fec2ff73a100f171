// A progress line on standard error for a long capture, done of total and the time left: shown
// only when standard error is a terminal and the work has already taken more than a second,
// redrawn a few times a second, and always within the terminal's width, so that a redraw
// overwrites the line rather than wrapping into a new one.
#pragma once

#include <chrono>
#include <string>

namespace capture {

// The line for `done` of `total`, with `seconds` left (or, when `last`, taken in all), in fewer
// than `width` columns where `width` is known (above 0): "GIF: 12 of 80 pictures, 3 s left", or
// shorter forms of it down to "12/80".
std::string ProgressText(const std::string& what, int done, int total, int seconds, bool last,
                         int width);

class ProgressLine {
 public:
  ProgressLine(std::string what, int total);
  // `done` of the total are done.
  void Update(int done);
  // Ends the line, if one was shown.
  void Close();
  ~ProgressLine() { Close(); }

 private:
  using Clock = std::chrono::steady_clock;
  std::string what_;
  int total_;
  bool to_terminal_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_shown_;
};

}  // namespace capture
