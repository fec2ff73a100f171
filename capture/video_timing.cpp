#include "capture/video_timing.h"

namespace capture {

namespace {

using Wide = __int128;  // a frame number times two time bases fits, whatever they are

// a / b rounded down, for b > 0.
Wide FloorDivide(Wide a, Wide b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

VideoTiming::VideoTiming(int passes, std::optional<int> fps)
    : rate_(fps ? Rational{*fps, 1} : kCrtFrameRate) {
  // Frame k starts before the end of the last pass when k / rate < passes / CRT rate.
  const Wide numerator = Wide(passes) * kCrtFrameRate.den * rate_.num;
  const Wide denominator = Wide(kCrtFrameRate.num) * rate_.den;
  frames_ = int64_t(FloorDivide(numerator + denominator - 1, denominator));
}

int64_t VideoTiming::PassOf(int64_t frame) const {
  // The last pass p with p / CRT rate <= frame / rate.
  return int64_t(FloorDivide(Wide(frame) * rate_.den * kCrtFrameRate.num,
                             Wide(rate_.num) * kCrtFrameRate.den));
}

int64_t FrameStart(int64_t frame, Rational frame_rate, Rational time_base) {
  const Wide numerator = Wide(frame) * frame_rate.den * time_base.den;
  const Wide denominator = Wide(frame_rate.num) * time_base.num;
  return int64_t(FloorDivide(2 * numerator + denominator, 2 * denominator));
}

}  // namespace capture
