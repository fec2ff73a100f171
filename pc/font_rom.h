// The 8 x 8 font of the emulated ROM, codes 0..127, eight bytes a glyph, top row first, bit 7
// the leftmost pixel. Built from font/font8x8.txt when the project builds.
#pragma once

#include <array>
#include <cstdint>

namespace pc {
extern const std::array<uint8_t, 1024> kFontRom;
}
