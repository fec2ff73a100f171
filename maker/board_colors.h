// A board's colours as a sysop gives them: one of a few names, or the DAC's 6-bit red, green
// and blue as R,G,B (0..63 each): "amber", "63,42,0". The same rules for intro-maker's
// --bar-color and --text-color and the maker page's choices.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "com_image/intro_colors.h"

namespace maker {

struct ColorChoice {
  const char* name;  // "blue"
  com_image::Rgb rgb;
};

// The named colours, the intro's own bars' and text's first.
std::span<const ColorChoice> ColorChoices();
inline constexpr char DefaultBarColor[] = "blue";
inline constexpr char DefaultTextColor[] = "yellow";

// The colour `text` names; none when it is neither a name nor R,G,B.
std::optional<com_image::Rgb> ColorOf(std::string_view text);
// An empty string when `text` names a colour; else one sentence about `what` ("the bars'
// colour").
std::string ColorError(std::string_view what, std::string_view text);
// "R,G,B" of `rgb`.
std::string RgbText(com_image::Rgb rgb);

}  // namespace maker
