// The 16 text colours as a VGA shows them, and the nearest of them to a colour.
#pragma once

#include <cstdint>

namespace ansi_screens {

// 0xRRGGBB of text colours 0..15.
inline constexpr uint32_t kTextColourRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The text colour nearest to 0xRRGGBB.
uint8_t NearestTextColour(uint32_t rgb);

}  // namespace ansi_screens
