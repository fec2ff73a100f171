#include "capture/gif_pacing.h"

#include <cstdint>

#include "pc/timing.h"

namespace capture {

namespace {
constexpr pc::Nanoseconds kPictureTime = kFramesPerPicture * pc::kFrameTime;
constexpr pc::Nanoseconds kHundredth = 10'000'000;

// When picture `index` starts, to the nearest hundredth of a second.
int64_t StartInHundredths(int index) {
  return (index * kPictureTime + kHundredth / 2) / kHundredth;
}
}  // namespace

bool IsKeptPass(int pass, int from) {
  return pass >= from && (pass - from) % kFramesPerPicture == 0;
}

int DelayOfPicture(int index) {
  return int(StartInHundredths(index + 1) - StartInHundredths(index));
}

}  // namespace capture
