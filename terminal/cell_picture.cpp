/*
 * Reduces a 320 x 200 picture to character cells in two different ways: the bars are averaged over
 * whole half-rows, while the scroll band is copied pixel by pixel. CellsOf starts from black
 * cells, fills the bars through HalfRowColor and then the band, so the rows that neither loop
 * reaches stay black.
 */
#include "terminal/cell_picture.h"

#include <algorithm>

namespace terminal {

namespace {

bool IsGraphicsPicture(const pc::Picture& picture) {
  return picture.width == 320 && picture.height == 200;
}

}  // namespace

uint32_t HalfRowColor(const pc::Picture& picture, int half_row) {
  uint32_t sums[3] = {0, 0, 0};
  const auto add = [&sums](uint32_t rgb, uint32_t times) {
    sums[0] += (rgb >> 16 & 0xFF) * times;
    sums[1] += (rgb >> 8 & 0xFF) * times;
    sums[2] += (rgb & 0xFF) * times;
  };
  for (int y = half_row * kRowsAHalfRow; y < (half_row + 1) * kRowsAHalfRow; ++y) {
    const uint32_t* row = &picture.rgb[size_t(y) * size_t(picture.width)];
    // A row of one colour, as the bars' rows are, is added at once.
    if (std::all_of(row, row + picture.width, [row](uint32_t rgb) { return rgb == row[0]; })) {
      add(row[0], uint32_t(picture.width));
      continue;
    }
    for (int x = 0; x < picture.width; ++x) add(row[x], 1);
  }
  // Adding half the count before dividing rounds to the nearest: at width 320 the count is 1600,
  // so a sum of 800 gives 1 and one of 799 gives 0. A sum is then at most 1600 * 255 = 408000, far
  // inside 32 bits.
  const uint32_t count = uint32_t(kRowsAHalfRow * picture.width);
  uint32_t color = 0;
  for (uint32_t sum : sums) color = color << 8 | (sum + count / 2) / count;
  return color;
}

CellPicture CellsOf(const pc::Picture& picture) {
  CellPicture cells{};
  if (!IsGraphicsPicture(picture)) return cells;
  for (int row = 0; row < kBarRows; ++row) {
    const HalfBlocks cell{HalfRowColor(picture, 2 * row), HalfRowColor(picture, 2 * row + 1)};
    for (int column = 0; column < kColumns; ++column) CellAt(cells, row, column) = cell;
  }
  for (int row = 0; row < kBandRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      CellAt(cells, kBandFirstRow + row, column) = {
          picture.at(kBandLeft + column, kBandTop + 2 * row),
          picture.at(kBandLeft + column, kBandTop + 2 * row + 1)};
  return cells;
}

}  // namespace terminal
