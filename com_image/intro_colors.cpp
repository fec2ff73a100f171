#include "com_image/intro_colors.h"

namespace com_image {

BarRamp RampTowardsWhite(Rgb end) {
  BarRamp ramp{};
  constexpr int kMiddle = BarRampTriplets / 2;
  for (int triplet = 0; triplet < int(BarRampTriplets); ++triplet) {
    const int d = triplet < kMiddle ? kMiddle - triplet : triplet - kMiddle;
    const uint8_t channels[] = {end.red, end.green, end.blue};
    for (int c = 0; c < 3; ++c)
      // Rounded down but for a 63: blue's own ramp is 63 - 8d in red and green.
      ramp[3 * triplet + c] = uint8_t(63 - ((63 - channels[c]) * 8 * d + 31) / 63);
  }
  return ramp;
}

}  // namespace com_image
