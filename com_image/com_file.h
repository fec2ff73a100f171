// A .COM program made of the unpacker and a packed program image: how pack_com makes
// INTRO.COM, and the maker another INTRO.COM, so that the two cannot differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace com_image {

// The .COM file: `unpacker` (com_image/unpack.S, linked at 0100h), the image's end address (16
// bits, little-endian) and the packed stream of `image`, which is linked at `origin`. The
// stream is unpacked again before the file is given. A message instead when the image is
// empty, does not fit in its segment, or when the file would reach up to `origin`, where the
// unpacker writes while it still reads the packed bytes below.
std::variant<std::vector<uint8_t>, std::string> ComFile(std::span<const uint8_t> unpacker,
                                                        std::span<const uint8_t> image,
                                                        std::size_t origin);

}  // namespace com_image
