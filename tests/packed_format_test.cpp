// The packed form of INTRO.COM's program image: what Pack writes must unpack to the image, in
// the exact layout that com_image/unpack.S reads.
#include "com_image/packed_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> RandomBytes(std::size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = uint8_t(random());
  return bytes;
}

// A random block, then the same block again 3,000 bytes on, with a few bytes changed: long
// offsets, long matches and literals between them.
std::vector<uint8_t> RepeatedAfterDistance() {
  std::vector<uint8_t> image = RandomBytes(3000, 7);
  const std::vector<uint8_t> block(image.begin(), image.begin() + 1500);
  image.insert(image.end(), block.begin(), block.end());
  image[3100] ^= 0x55;
  image[3900] ^= 0xAA;
  return image;
}

TEST(PackedFormat, UnpacksToTheImage) {
  const std::vector<std::vector<uint8_t>> images = {
      {0x42},
      Bytes("abab"),
      std::vector<uint8_t>(1000, 0x66),  // one long match overlapping what it copies
      Bytes("........ Stonegate ViRK WHQ  - 555.555.0142 - Sys: Night Keeper  * KoBaLT Distro"),
      RandomBytes(600, 1),  // nothing to match
      RepeatedAfterDistance(),
  };
  for (const auto& image : images) {
    const auto packed = com_image::Pack(image);
    EXPECT_EQ(com_image::Unpack(packed, image.size()), image) << image.size() << " bytes";
  }
}

TEST(PackedFormat, RepeatsCostFewBytes) {
  EXPECT_LE(com_image::Pack(std::vector<uint8_t>(1000, 0x66)).size(), 8u);
  const auto image = RepeatedAfterDistance();
  // 3,000 random bytes cost a byte each, in long literal runs; the repeated 1,500 bytes next
  // to nothing.
  EXPECT_LT(com_image::Pack(image).size(), 3000u + 40);
}

// "abab": a literal run of 2 (the number 2: stop 0, bit 0, stop 1) with 'a' and 'b'; flag 1,
// a new offset, 2 (v = 33: plain bits 00001, stop 1), length 2 (the number 1: stop 1). A bit
// byte stands where the unpacker needs its first bit: the first one before 'a', the second
// after 'b', once the first is used up.
const std::vector<uint8_t> kAbab = {0b0011'0000, 'a', 'b', 0b1110'0000};

TEST(PackedFormat, LaysOutBitsAndBytesInReadingOrder) {
  EXPECT_EQ(com_image::Pack(Bytes("abab")), kAbab);
}

TEST(PackedFormat, RejectsStreamsTheUnpackerWouldRunOffWith) {
  // The stream ends before the image is complete.
  EXPECT_FALSE(com_image::Unpack(std::vector<uint8_t>(kAbab.begin(), kAbab.end() - 1), 4));
  // A match from before the image's start: offset 2 with only 'a' written.
  EXPECT_FALSE(com_image::Unpack(std::vector<uint8_t>{0b1100'0011, 'a', 0b1000'0000}, 3));
  // A match at the last offset before there is one: 'a', flag 0, length 1.
  EXPECT_FALSE(com_image::Unpack(std::vector<uint8_t>{0b1010'0000, 'a'}, 2));
  // A match running past the image's end.
  EXPECT_FALSE(com_image::Unpack(kAbab, 3));
}

}  // namespace
