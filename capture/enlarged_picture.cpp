#include "capture/enlarged_picture.h"

#include <algorithm>

namespace capture {

pc::Picture Enlarged(const pc::Picture& frame, PixelSize size) {
  pc::Picture big;
  big.width = frame.width * size.wide;
  big.height = frame.height * size.high;
  big.rgb.resize(size_t(big.width) * size_t(big.height));
  for (int y = 0; y < frame.height; ++y) {
    uint32_t* first_row = &big.rgb[size_t(y) * size_t(size.high) * size_t(big.width)];
    for (int x = 0; x < frame.width; ++x)
      std::fill_n(first_row + size_t(x) * size_t(size.wide), size.wide, frame.at(x, y));
    for (int copy = 1; copy < size.high; ++copy)
      std::copy_n(first_row, big.width, first_row + size_t(copy) * size_t(big.width));
  }
  return big;
}

}  // namespace capture
