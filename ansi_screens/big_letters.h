// Words drawn large with the 8 x 8 ROM font, a font pixel a half-block: each letter four rows
// high, as narrow as its lit columns with one column between letters.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ansi_screens/cell_screen.h"

namespace ansi_screens {

inline constexpr int kBigLetterRows = 4;

// The columns `text` takes.
int BigTextWidth(std::string_view text);

// Draws `text` with its top left at (row, column), each of its four rows in its own colour of
// `row_colours` (bright ones: the letters are then drawn in block characters alone).
void DrawBigText(Screen& screen, int row, int column, std::string_view text,
                 const std::array<uint8_t, kBigLetterRows>& row_colours);

}  // namespace ansi_screens
