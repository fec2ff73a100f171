// The intro's picture as an 80 x 25 terminal shows it: each character cell split into an
// upper and a lower half (the half-block 0xDF of code page 437), each half one colour.
//
// Rows 0..17 hold the bars' rows 0..179: half-row h stands for the five rows 5h..5h+4, and
// shows their mean colour over the whole width, component by component, rounded to the
// nearest (the bars are as wide as the screen, so a half-row is one colour). Rows 20..23
// hold the scroll band (rows 185..192) magnified: one band pixel a half-cell, the band's
// newest 80 columns (x = 240..319), so that the text comes in at the right edge at once and
// moves one column a pass as the band moves one pixel a frame; a character of the font is 8
// columns by 4 rows there, and ten are in view. The other rows are black.
#pragma once

#include <array>
#include <cstdint>

#include "pc/picture.h"

namespace terminal {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
// The terminal rows of the bars, and the VGA rows a half-row stands for.
inline constexpr int kBarRows = 18;
inline constexpr int kRowsAHalfRow = 5;
// The terminal rows of the scroll band, and where the band lies in the picture.
inline constexpr int kBandFirstRow = 20;
inline constexpr int kBandRows = 4;
inline constexpr int kBandTop = 185;
inline constexpr int kBandLeft = 320 - kColumns;

struct HalfBlocks {
  uint32_t top = 0;  // 0xRRGGBB
  uint32_t bottom = 0;
  bool operator==(const HalfBlocks&) const = default;
};

// Row by row from the top, kColumns a row.
using CellPicture = std::array<HalfBlocks, kColumns * kRows>;

inline HalfBlocks& CellAt(CellPicture& cells, int row, int column) {
  return cells[size_t(row) * kColumns + size_t(column)];
}
inline const HalfBlocks& CellAt(const CellPicture& cells, int row, int column) {
  return cells[size_t(row) * kColumns + size_t(column)];
}

// The colour of half-row `half_row` (0..35) of the bars.
uint32_t HalfRowColor(const pc::Picture& picture, int half_row);
// The cells of a 320 x 200 picture; a picture of any other size (a text mode) is black.
CellPicture CellsOf(const pc::Picture& picture);

}  // namespace terminal
