#include "capture/enlarged_picture.h"

#include <algorithm>

namespace capture {

pc::Picture Enlarged(const pc::Picture& picture, PixelSize size) {
  pc::Picture big;
  big.width = picture.width * size.wide;
  big.height = picture.height * size.high;
  big.rgb.resize(size_t(big.width) * size_t(big.height));
  for (int y = 0; y < picture.height; ++y) {
    uint32_t* first_row = &big.rgb[size_t(y) * size_t(size.high) * size_t(big.width)];
    for (int x = 0; x < picture.width; ++x)
      std::fill_n(first_row + size_t(x) * size_t(size.wide), size.wide, picture.at(x, y));
    for (int copy = 1; copy < size.high; ++copy)
      std::copy_n(first_row, big.width, first_row + size_t(copy) * size_t(big.width));
  }
  return big;
}

}  // namespace capture
