// A scanned-out picture as a GIF holds it: a table of its own colours and one index a pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/picture.h"

namespace capture {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> colours;  // 0xRRGGBB, each once, in the order they first appear
  std::vector<uint8_t> indices;   // into `colours`, row by row
};

inline constexpr size_t kMostColours = 256;

// The picture with exactly its own colours, or nothing when it has more than 256 (a GIF would
// have to dither it).
std::optional<IndexedPicture> IndexColours(const pc::Picture& picture);

}  // namespace capture
