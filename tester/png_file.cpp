#include "tester/png_file.h"

#include <png.h>

#include <cstring>

namespace tester {

std::vector<uint8_t> EncodePng(const pc::Picture& frame) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(frame.width);
  image.height = png_uint_32(frame.height);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels;
  pixels.reserve(frame.rgb.size() * 3);
  for (uint32_t rgb : frame.rgb)
    pixels.insert(pixels.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
    return {};
  bytes.resize(size);
  return bytes;
}

bool DecodePng(const std::vector<uint8_t>& bytes, pc::Picture& frame) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  frame.width = int(image.width);
  frame.height = int(image.height);
  frame.rgb.resize(size_t(frame.width) * size_t(frame.height));
  for (size_t i = 0; i < frame.rgb.size(); ++i)
    frame.rgb[i] =
        uint32_t(pixels[3 * i]) << 16 | uint32_t(pixels[3 * i + 1]) << 8 | pixels[3 * i + 2];
  return true;
}

}  // namespace tester
