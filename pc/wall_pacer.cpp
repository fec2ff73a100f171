#include "pc/wall_pacer.h"

#include <time.h>

namespace pc {

namespace {
// The host's monotonic clock. POSIX's own call, which the web page's build maps to the
// browser's clock, with none of what std::chrono brings along there.
Nanoseconds WallNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return Nanoseconds(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
}  // namespace

Nanoseconds WallPacer::Lead(Nanoseconds now) {
  return Lead(now, WallNow());
}

Nanoseconds WallPacer::Lead(Nanoseconds now, Nanoseconds wall) {
  if (!started_) {
    started_ = true;
    origin_ = wall - now;
    return 0;
  }
  const Nanoseconds lead = now - (wall - origin_);
  if (lead < -kMaxLag) {
    origin_ = wall - now;
    return 0;
  }
  return lead;
}

}  // namespace pc
