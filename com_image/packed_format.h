// The packed form of INTRO.COM's program image, as com_image/unpack.S reads it.
//
// An LZ77 stream of literal runs and matches. Bits are read one at a time, most significant
// first, from bit bytes that stand in the stream just where the unpacker needs their first
// bit; every other byte is a literal, read where it stands.
//
//   the stream           starts with a literal run
//   literal run          the number n, then n literal bytes; then a flag: 0, a match at the
//                        last offset; 1, a match at a new offset
//   match at last offset the number `length` (1 or more): copy `length` bytes from as far
//                        back as the last match did
//   match at new offset  the offset number, then the number `length` - 1 (length 2 or more):
//                        copy `length` bytes from `offset` bytes back
//   after a match        a flag: 0, a literal run; 1, a match at a new offset
//   a number v (1 or     written after its leading 1: for each further bit a stop flag 0 and
//   more)                the bit, then a stop flag 1
//   offset number        v = offset - 1 + 2^OffsetPlainBits, written after its leading 1 as
//                        its next OffsetPlainBits bits, then as the number above
//
// A match copies byte by byte, so it may overlap what it writes. The unpacker stops when the
// image is complete; the packed file gives the image's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "com_image/packed_constants.h"

namespace com_image {

inline constexpr int OffsetPlainBits = OFFSET_PLAIN_BITS;

// The packed stream for a non-empty image, at (or within a few bits of) the fewest bits this
// format allows. Time and memory grow with the square of the image's size: fine for the few
// KiB of a DOS intro.
std::vector<uint8_t> Pack(std::span<const uint8_t> image);

// What the unpacker makes of `packed` for an image of `image_size` bytes; nothing when the
// stream ends early, a match reaches back before the image, or a match at the last offset
// comes before any offset was given.
std::optional<std::vector<uint8_t>> Unpack(std::span<const uint8_t> packed, std::size_t image_size);

}  // namespace com_image
