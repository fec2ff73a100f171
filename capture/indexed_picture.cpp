#include "capture/indexed_picture.h"

#include <unordered_map>

namespace capture {

std::optional<IndexedPicture> IndexColours(const pc::Picture& frame) {
  IndexedPicture picture;
  picture.width = frame.width;
  picture.height = frame.height;
  picture.indices.resize(frame.rgb.size());
  std::unordered_map<uint32_t, uint8_t> index_of;
  // Rows of one colour are the rule here: remembering the last colour skips most look-ups.
  uint32_t last_colour = 0;
  uint8_t last_index = 0;
  bool have_last = false;
  for (size_t i = 0; i < frame.rgb.size(); ++i) {
    const uint32_t colour = frame.rgb[i];
    if (!have_last || colour != last_colour) {
      auto found = index_of.find(colour);
      if (found == index_of.end()) {
        if (picture.colours.size() == kMostColours) return std::nullopt;
        found = index_of.emplace(colour, uint8_t(picture.colours.size())).first;
        picture.colours.push_back(colour);
      }
      last_colour = colour;
      last_index = found->second;
      have_last = true;
    }
    picture.indices[i] = last_index;
  }
  return picture;
}

}  // namespace capture
