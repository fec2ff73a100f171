// Animated GIFs read back with giflib, for the tests of the captures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "pc/picture.h"

namespace testing_support {

struct GifPicture {
  pc::Picture frame;
  int delay = -1;
  std::vector<uint32_t> table;  // the colour table it was drawn with
};

struct Gif {
  int width = 0, height = 0;
  bool loops = false;
  std::vector<GifPicture> pictures;
};

// The GIF's pictures, each as it stands in the file, in its own colours; an empty Gif, and a
// failure of the test, when giflib cannot read it.
Gif ReadGif(const std::filesystem::path& path);

}  // namespace testing_support
