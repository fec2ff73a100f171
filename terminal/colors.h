// The colours a terminal's cells take without a palette of their own: the 16 of the PC's text
// mode, or the 240 fixed colours of the 256-colour set (the 6 x 6 x 6 cube and the 24 greys;
// the first 16 vary from terminal to terminal, so a colour is never matched to them).
#pragma once

#include <cstdint>

namespace terminal {

enum class ColorCount { k16 = 16, k256 = 256 };

// In SGR's order: 0 black, 1 red, 2 green, 3 brown, 4 blue, 5 magenta, 6 cyan, 7 light grey,
// then 8..15 their bright forms.
inline constexpr uint32_t kTextModeColors[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

// 0xRRGGBB of colour `index` of the set (0..15, or 16..255).
uint32_t ColorValue(int index);
// The nearest colour of the set to 0xRRGGBB, by distance in RGB; the lower index on a tie.
int NearestColor(uint32_t rgb, ColorCount count);

}  // namespace terminal
