// A scanned-out picture enlarged with nearest-neighbour pixels: every `per` pixels across become
// `wide` and every `per` rows `high`. With `per` 1 each pixel becomes a block of `wide` ×
// `high` pixels of its colour; with more, a size between whole blocks, where some pixels are a
// column or a row larger than others.
#pragma once

#include <vector>

#include "pc/picture.h"

namespace capture {

struct PixelSize {
  int wide = 1;
  int high = 1;
  int per = 1;
};

// 320 × 200 shown on a 4:3 screen, as a VGA monitor shows mode 13h: 1600 × 1200.
inline constexpr PixelSize kFourByThree{5, 6};

// For `count` pixels (or rows) enlarged `by` times per `per`: the one each of the
// count × by / per pixels of the enlarged picture shows.
std::vector<int> SourcesOf(int count, int by, int per);

pc::Picture Enlarged(const pc::Picture& picture, PixelSize size);

}  // namespace capture
