// Characters of the PC's character set, code page 437, that the screens draw with besides
// ASCII: blocks, the single lines of boxes and a dot.
#pragma once

#include <cstdint>

namespace pc::cp437 {

inline constexpr uint8_t kFullBlock = 219, kLowerHalf = 220, kUpperHalf = 223;
inline constexpr uint8_t kHorizontal = 196, kVertical = 179;
inline constexpr uint8_t kTopLeft = 218, kTopRight = 191, kBottomLeft = 192, kBottomRight = 217;
inline constexpr uint8_t kMiddleDot = 250;

}  // namespace pc::cp437
