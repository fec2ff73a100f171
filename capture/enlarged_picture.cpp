#include "capture/enlarged_picture.h"

#include <algorithm>

namespace capture {

std::vector<int> SourcesOf(int count, int by, int per) {
  std::vector<int> sources(size_t(count * by / per));
  for (size_t i = 0; i < sources.size(); ++i) sources[i] = int(i * size_t(per) / size_t(by));
  return sources;
}

pc::Picture Enlarged(const pc::Picture& picture, PixelSize size) {
  const std::vector<int> columns = SourcesOf(picture.width, size.wide, size.per);
  const std::vector<int> rows = SourcesOf(picture.height, size.high, size.per);
  pc::Picture big;
  big.width = int(columns.size());
  big.height = int(rows.size());
  big.rgb.resize(size_t(big.width) * size_t(big.height));
  for (int y = 0; y < big.height; ++y) {
    uint32_t* row = &big.rgb[size_t(y) * size_t(big.width)];
    // Rows that show one row of the picture are copies of the first.
    if (y > 0 && rows[size_t(y)] == rows[size_t(y) - 1]) {
      std::copy_n(row - big.width, big.width, row);
      continue;
    }
    for (int x = 0; x < big.width; ++x) row[x] = picture.at(columns[size_t(x)], rows[size_t(y)]);
  }
  return big;
}

}  // namespace capture
