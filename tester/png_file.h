// A scanned-out picture as PNG bytes (eight-bit RGB).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/picture.h"

namespace tester {

std::vector<uint8_t> EncodePng(const pc::Picture& frame);
// Decodes a PNG written by EncodePng (or any eight-bit RGB PNG); for tests and tools.
// Returns false when the bytes are not such a PNG.
bool DecodePng(const std::vector<uint8_t>& bytes, pc::Picture& frame);

}  // namespace tester
