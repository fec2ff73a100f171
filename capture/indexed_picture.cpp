#include "capture/indexed_picture.h"

#include <unordered_map>

namespace capture {

std::optional<IndexedPicture> IndexColours(const pc::Picture& picture) {
  IndexedPicture indexed;
  indexed.width = picture.width;
  indexed.height = picture.height;
  indexed.indices.resize(picture.rgb.size());
  std::unordered_map<uint32_t, uint8_t> index_of;
  // Rows of one colour are the rule here: remembering the last colour skips most look-ups.
  uint32_t last_colour = 0;
  uint8_t last_index = 0;
  bool have_last = false;
  for (size_t i = 0; i < picture.rgb.size(); ++i) {
    const uint32_t colour = picture.rgb[i];
    if (!have_last || colour != last_colour) {
      auto found = index_of.find(colour);
      if (found == index_of.end()) {
        if (indexed.colours.size() == kMostColours) return std::nullopt;
        found = index_of.emplace(colour, uint8_t(indexed.colours.size())).first;
        indexed.colours.push_back(colour);
      }
      last_colour = colour;
      last_index = found->second;
      have_last = true;
    }
    indexed.indices[i] = last_index;
  }
  return indexed;
}

}  // namespace capture
