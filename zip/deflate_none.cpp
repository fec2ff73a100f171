// The web page's build has no zlib (emscripten's own comes from the network): its archives
// store their entries.
#include "zip/deflate.h"

namespace zip {

std::optional<std::vector<uint8_t>> Deflated(std::span<const uint8_t>) {
  return std::nullopt;
}

}  // namespace zip
