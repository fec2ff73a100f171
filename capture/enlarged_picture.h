// A scanned-out picture enlarged with nearest-neighbour pixels: each pixel becomes a block of
// `wide` × `high` pixels of its colour.
#pragma once

#include "pc/picture.h"

namespace capture {

struct PixelSize {
  int wide = 1;
  int high = 1;
};

// 320 × 200 shown on a 4:3 screen, as a VGA monitor shows mode 13h: 1600 × 1200.
inline constexpr PixelSize kFourByThree{5, 6};

pc::Picture Enlarged(const pc::Picture& picture, PixelSize size);

}  // namespace capture
