// The packed form of INTRO.COM's program image, as vga/dos/unpack.S reads it.
//
// An LZ77 stream of tokens. Bits are read one at a time, most significant first, from bit
// bytes that stand in the stream just where the unpacker needs their first bit; every other
// byte is a literal, read where it stands.
//
//   first token          a literal byte, with no flag (an image starts with a literal)
//   each further token   flag 0, then a literal byte; or
//                        flag 1, the offset number, the length number: copy `length` bytes
//                        from `offset` bytes back, byte by byte (so the copy may overlap)
//   offset number        v = offset - 1 + 2^OffsetPlainBits, written after its leading 1 as
//                        its next OffsetPlainBits bits, then for each further bit a stop flag
//                        0 and the bit, then a stop flag 1
//   length number        v = length (2 or more), after its leading 1 as its next bit, then
//                        the same stop flags and bits
//
// The unpacker stops when the image is complete; the packed file gives the image's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace com_image {

inline constexpr int OffsetPlainBits = 5;  // OFFSET_PLAIN_BITS in vga/dos/unpack.S
inline constexpr std::size_t MinMatchLength = 2;

// The packed stream for a non-empty image, at the fewest bits this format allows. The time
// grows with the square of the image's size: fine for the few KiB of a DOS intro.
std::vector<uint8_t> Pack(std::span<const uint8_t> image);

// What the unpacker makes of `packed` for an image of `image_size` bytes; nothing when the
// stream ends early or a match reaches back before the image.
std::optional<std::vector<uint8_t>> Unpack(std::span<const uint8_t> packed, std::size_t image_size);

}  // namespace com_image
