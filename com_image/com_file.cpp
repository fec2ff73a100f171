#include "com_image/com_file.h"

#include <algorithm>

#include "com_image/packed_format.h"

namespace com_image {

namespace {
constexpr std::size_t ComLoadAddress = 0x100;
constexpr std::size_t SegmentSize = 0x10000;
}  // namespace

std::variant<std::vector<uint8_t>, std::string> ComFile(std::span<const uint8_t> unpacker,
                                                        std::span<const uint8_t> image,
                                                        std::size_t origin) {
  if (image.empty()) return "the program image is empty";
  const std::size_t image_end = origin + image.size();
  if (image_end >= SegmentSize) return "the program image does not fit in its segment";

  const std::vector<uint8_t> stream = Pack(image);
  const auto unpacked = Unpack(stream, image.size());
  if (!unpacked || !std::equal(unpacked->begin(), unpacked->end(), image.begin(), image.end()))
    return "the packed stream does not unpack again";

  std::vector<uint8_t> com(unpacker.begin(), unpacker.end());
  com.push_back(uint8_t(image_end & 0xFF));
  com.push_back(uint8_t(image_end >> 8));
  com.insert(com.end(), stream.begin(), stream.end());
  if (ComLoadAddress + com.size() > origin)
    return "the packed program (" + std::to_string(com.size()) +
           " bytes) reaches past where it is unpacked; link the image higher";
  return com;
}

}  // namespace com_image
