// The intro's colours: the bars' ramp, a colour at both ends and white in the middle, and the
// text's colour, each in the DAC's 6-bit red, green and blue. The intro's own are blue bars and
// yellow text; a maker gives INTRO.COM (IntroCom) and the native intro
// (native_intro::UseColorsInNativeIntro) a board's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace com_image {

struct Rgb {
  uint8_t red, green, blue;  // 0..63
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::size_t BarRampTriplets = 15;
using BarRamp = std::array<uint8_t, 3 * BarRampTriplets>;

// The ramp that runs from `end` at its ends to white in its middle triplet: each channel 63
// less (63 - end) x d / 8 for the triplet d away from the middle, so the outer triplets are
// near `end`, not quite it.
BarRamp RampTowardsWhite(Rgb end);

struct IntroColors {
  Rgb bar_end = {0, 0, 63};  // blue
  Rgb text = {63, 63, 0};    // yellow
  friend bool operator==(const IntroColors&, const IntroColors&) = default;
};

}  // namespace com_image
