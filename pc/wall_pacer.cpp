#include "pc/wall_pacer.h"

namespace pc {

Nanoseconds WallPacer::Lead(Nanoseconds now) {
  const auto wall = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    origin_ = wall - std::chrono::nanoseconds(now);
    return 0;
  }
  const Nanoseconds lead =
      now - std::chrono::duration_cast<std::chrono::nanoseconds>(wall - origin_).count();
  if (lead < -kMaxLag) {
    origin_ = wall - std::chrono::nanoseconds(now);
    return 0;
  }
  return lead;
}

}  // namespace pc
