// When each frame of a video of the intro starts, and which pass it shows.
//
// The CRT draws 800 × 449 dots a frame at 25.175 MHz: 125,875 / 1,796 = 70.0863 frames a
// second. A video at that rate shows one pass a frame. Frame n starts at n × 1,796 / 125,875
// s, worked out from n alone, so rounding to a container's resolution (Matroska counts
// milliseconds) never adds up to a drift. A video at another rate shows, in each frame, the
// picture that is on the screen at the frame's start: that of the last pass whose CRT frame
// began at or before that instant.
#pragma once

#include <cstdint>
#include <numeric>
#include <optional>

#include "pc/timing.h"

namespace capture {

struct Rational {
  int64_t num = 0;
  int64_t den = 1;
  bool operator==(const Rational&) const = default;
};

// The CRT's own rate (pc/timing.h), in lowest terms.
inline constexpr Rational kCrtFrameRate{
    pc::kDotClockHz / std::gcd(pc::kDotClockHz, pc::kDotsPerFrame),
    pc::kDotsPerFrame / std::gcd(pc::kDotClockHz, pc::kDotsPerFrame)};

class VideoTiming {
 public:
  // `passes` CRT frames shown at the CRT's own rate, or at `fps` frames a second.
  VideoTiming(int passes, std::optional<int> fps);

  // Frames a second.
  Rational frame_rate() const { return rate_; }
  // The video's frames: as many as start before the last pass's CRT frame ends.
  int64_t frames() const { return frames_; }
  // The pass shown by `frame`, counted from 0 for the first pass.
  int64_t PassOf(int64_t frame) const;

 private:
  Rational rate_;
  int64_t frames_;
};

// When frame number `frame` of a video at `frame_rate` starts, in units of `time_base`
// seconds, to the nearest unit (a half up); negative frames (an encoder's decoding times run
// ahead of the first picture) too.
int64_t FrameStart(int64_t frame, Rational frame_rate, Rational time_base);

}  // namespace capture
